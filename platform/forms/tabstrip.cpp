#include "platform/forms/tabstrip.h"

#include "platform/forms/imagelist.h"

#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

namespace forms {

namespace {

// A fixed tab width through the size hint: a style-sheet width lets the icon cover the caption.
class FixedTabBar final : public QTabBar
{
public:
    using QTabBar::QTabBar;
    int fixedWidth = 0;

protected:
    QSize tabSizeHint(int index) const override
    {
        QSize s = QTabBar::tabSizeHint(index);
        // The fixed width is a least width: a caption that needs more is never cut.
        if (fixedWidth > 0)
            s.setWidth(std::max(fixedWidth, s.width()));
        return s;
    }
};

} // namespace

int Tab::Index() const
{
    const auto& t = strip_->tabs_.tabs_;
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i].get() == this)
            return static_cast<int>(i) + 1;
    return 0;
}

QString Tab::Caption() const
{
    return strip_->bar_->tabText(Index() - 1);
}

void Tab::Caption(const QString& v)
{
    strip_->bar_->setTabText(Index() - 1, v);
}

bool Tab::Selected() const
{
    return strip_->bar_->currentIndex() == Index() - 1;
}

void Tab::Selected(bool v)
{
    if (v)
        strip_->SelectedItem(this);
}

void Tab::Image(int v)
{
    image_ = v;
    strip_->refreshIcons();
}

QString Tab::ToolTipText() const
{
    return strip_->bar_->tabToolTip(Index() - 1);
}

void Tab::ToolTipText(const QString& v)
{
    strip_->bar_->setTabToolTip(Index() - 1, v);
}

Tab* TabCollection::Add(int index, const QString& key, const QString& caption, int image)
{
    if ((!key.isEmpty() && Item(key)) || index < 0 || index > Count() + 1)
        return nullptr;
    const int at = index == 0 ? Count() : index - 1;
    auto t = std::unique_ptr<Tab>(new Tab(strip_, key));
    Tab* raw = t.get();
    raw->image_ = image;
    tabs_.insert(tabs_.begin() + at, std::move(t));
    strip_->internal_ = true;
    strip_->bar_->insertTab(at, caption);
    strip_->internal_ = false;
    strip_->refreshIcons();
    strip_->applyWidth();
    return raw;
}

Tab* TabCollection::Item(int index) const
{
    return index >= 1 && index <= Count() ? tabs_[index - 1].get() : nullptr;
}

Tab* TabCollection::Item(const QString& key) const
{
    for (const auto& t : tabs_)
        if (!key.isEmpty() && t->key_ == key)
            return t.get();
    return nullptr;
}

bool TabCollection::Remove(int index)
{
    if (!Item(index))
        return false;
    strip_->internal_ = true;
    strip_->bar_->removeTab(index - 1);
    strip_->internal_ = false;
    tabs_.erase(tabs_.begin() + (index - 1));
    return true;
}

void TabCollection::Clear()
{
    while (Count())
        Remove(Count());
}

TabStrip::TabStrip(QWidget* parent) : Control<QWidget>(parent), bar_(new FixedTabBar(this)), tabs_(this)
{
    bar_->setDrawBase(false);
    bar_->setExpanding(false);
    connect(bar_, &QTabBar::currentChanged, this, [this](int) {
        if (!internal_)
            emit Click();
    });
}

Tab* TabStrip::SelectedItem() const
{
    return tabs_.Item(bar_->currentIndex() + 1);
}

void TabStrip::SelectedItem(Tab* tab)
{
    if (!tab)
        return;
    const int i = tab->Index() - 1;
    if (bar_->currentIndex() == i) {
        emit Click(); // selecting the selected tab by code still runs the handler
        return;
    }
    bar_->setCurrentIndex(i);
}

double TabStrip::ClientLeft() const
{
    return ToTwips(x() + 2);
}

double TabStrip::ClientTop() const
{
    return ToTwips(y() + bar_->sizeHint().height() + 2);
}

double TabStrip::ClientWidth() const
{
    return ToTwips(std::max(0, width() - 4));
}

double TabStrip::ClientHeight() const
{
    return ToTwips(std::max(0, height() - bar_->sizeHint().height() - 4));
}

void TabStrip::TabFixedWidth(double twips)
{
    fixedWidth_ = std::max(0, ToPixels(twips));
    applyWidth();
}

void TabStrip::applyWidth()
{
    if (auto* fixed = dynamic_cast<FixedTabBar*>(bar_)) {
        fixed->fixedWidth = fixedWidth_;
        // Narrow fixed tabs keep their caption beside the icon with a compact padding.
        fixed->setStyleSheet(fixedWidth_ > 0 ? QStringLiteral("QTabBar::tab { padding: 3px 2px; }")
                                             : QString());
        fixed->setElideMode(Qt::ElideNone);
        fixed->updateGeometry();
    }
    bar_->resize(width(), bar_->sizeHint().height());
}

void TabStrip::ImageList(forms::ImageList* list)
{
    images_ = list;
    refreshIcons();
}

void TabStrip::refreshIcons()
{
    for (const auto& t : tabs_.tabs_)
        bar_->setTabIcon(t->Index() - 1, images_ && t->image_ > 0 ? images_->icon(t->image_) : QIcon());
}

void TabStrip::resizeEvent(QResizeEvent*)
{
    bar_->setGeometry(0, 0, width(), bar_->sizeHint().height());
}

void TabStrip::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    const int top = bar_->sizeHint().height() - 1;
    g.setPen(palette().color(QPalette::Mid));
    g.setBrush(palette().color(QPalette::Base));
    g.drawRect(QRect(0, top, width() - 1, height() - top - 1));
}

} // namespace forms
