#include "platform/forms/statusbar.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace forms {

int Panel::Index() const
{
    const auto& p = bar_->panels_.panels_;
    for (size_t i = 0; i < p.size(); ++i)
        if (p[i].get() == this)
            return static_cast<int>(i) + 1;
    return 0;
}

void Panel::Text(const QString& v)
{
    text_ = v;
    bar_->update();
}

void Panel::Width(double twips)
{
    width_ = std::max(0, ToPixels(twips));
    bar_->update();
}

double Panel::Left() const
{
    int x = 0;
    for (const auto& p : bar_->panels_.panels_) {
        if (p.get() == this)
            break;
        x += p->width_;
    }
    return ToTwips(x);
}

Panel* StatusPanels::Add(int index, const QString& key, const QString& text)
{
    if ((!key.isEmpty() && Item(key)) || index < 0 || index > Count() + 1)
        return nullptr;
    auto p = std::unique_ptr<Panel>(new Panel(bar_, key));
    Panel* raw = p.get();
    raw->text_ = text;
    panels_.insert(index == 0 ? panels_.end() : panels_.begin() + (index - 1), std::move(p));
    bar_->update();
    return raw;
}

Panel* StatusPanels::Item(int index) const
{
    return index >= 1 && index <= Count() ? panels_[index - 1].get() : nullptr;
}

Panel* StatusPanels::Item(const QString& key) const
{
    for (const auto& p : panels_)
        if (!key.isEmpty() && p->key_.compare(key, Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
}

bool StatusPanels::Remove(int index)
{
    if (!Item(index))
        return false;
    panels_.erase(panels_.begin() + (index - 1));
    bar_->update();
    return true;
}

void StatusPanels::Clear()
{
    panels_.clear();
    bar_->update();
}

StatusBar::StatusBar(QWidget* parent) : Control<QWidget>(parent), panels_(this)
{
    setAttribute(Qt::WA_Hover);
    resize(parent ? parent->width() : 400, sizeHint().height());
}

QSize StatusBar::sizeHint() const
{
    return {400, fontMetrics().height() + 10};
}

void StatusBar::Align(int align)
{
    align_ = align;
    if (parentWidget()) {
        parentWidget()->removeEventFilter(this);
        if (align == 2)
            parentWidget()->installEventFilter(this);
    }
    dock();
}

void StatusBar::dock()
{
    if (align_ == 2 && parentWidget()) {
        const QWidget* p = parentWidget();
        setGeometry(0, p->height() - height(), p->width(), height());
    }
}

bool StatusBar::eventFilter(QObject* o, QEvent* e)
{
    if (o == parentWidget() && e->type() == QEvent::Resize)
        dock();
    return false;
}

Panel* StatusBar::panelAt(const QPoint& pixel) const
{
    int x = 0;
    for (const auto& p : panels_.panels_) {
        if (pixel.x() >= x && pixel.x() < x + p->width_)
            return p.get();
        x += p->width_;
    }
    return nullptr;
}

bool StatusBar::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* he = static_cast<QHelpEvent*>(e);
        const Panel* p = panelAt(he->pos());
        const QString tip = p && !p->tip_.isEmpty() ? p->tip_ : toolTip();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(he->globalPos(), tip, this);
        return true;
    }
    return Control<QWidget>::event(e);
}

void StatusBar::mouseReleaseEvent(QMouseEvent* e)
{
    if (Panel* p = panelAt(e->position().toPoint()))
        emit PanelClick(p);
}

void StatusBar::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    const QPalette pal = palette();
    QLinearGradient bg(0, 0, 0, height());
    bg.setColorAt(0, pal.color(QPalette::Window).lighter(104));
    bg.setColorAt(1, pal.color(QPalette::Window).darker(104));
    g.fillRect(rect(), bg);
    g.setPen(pal.color(QPalette::Mid));
    g.drawLine(0, 0, width(), 0);
    int x = 0;
    for (const auto& p : panels_.panels_) {
        const QRect r(x + 2, 3, std::max(0, p->width_ - 4), height() - 6);
        if (r.width() > 0) {
            g.setPen(pal.color(QPalette::Mid));
            g.drawLine(r.right() + 2, r.top(), r.right() + 2, r.bottom());
            g.setPen(pal.color(QPalette::WindowText));
            g.drawText(r.adjusted(4, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       g.fontMetrics().elidedText(p->text_, Qt::ElideRight, r.width() - 6));
        }
        x += p->width_;
    }
}

} // namespace forms
