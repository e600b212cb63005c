#include "platform/forms/toolbar.h"

#include "platform/forms/imagelist.h"
#include "platform/forms/menuarray.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

namespace forms {

// ---- ButtonMenu ----

int ButtonMenu::Index() const
{
    const auto& m = button_->menus_.menus_;
    for (size_t i = 0; i < m.size(); ++i)
        if (m[i].get() == this)
            return static_cast<int>(i) + 1;
    return 0;
}

QString ButtonMenu::Text() const
{
    return ActionCaption(action_);
}

void ButtonMenu::Text(const QString& v)
{
    SetActionCaption(action_, v);
}

bool ButtonMenu::Visible() const
{
    return action_->isVisible();
}

void ButtonMenu::Visible(bool v)
{
    action_->setVisible(v);
}

bool ButtonMenu::Enabled() const
{
    return action_->isEnabled();
}

void ButtonMenu::Enabled(bool v)
{
    action_->setEnabled(v);
}

ButtonMenu* ButtonMenuCollection::Add(int index, const QString& key, const QString& text)
{
    if ((!key.isEmpty() && Item(key)) || index < 0 || index > Count() + 1)
        return nullptr;
    if (!button_->menu_) {
        button_->menu_ = new QMenu(button_->bar_);
        button_->rebuild();
    }
    QAction* before = index == 0 || index > Count() ? nullptr : menus_[index - 1]->action_;
    auto* a = new QAction(button_->menu_);
    SetActionCaption(a, text);
    button_->menu_->insertAction(before, a);
    auto m = std::unique_ptr<ButtonMenu>(new ButtonMenu(button_, a, key));
    ButtonMenu* raw = m.get();
    menus_.insert(index == 0 ? menus_.end() : menus_.begin() + (index - 1), std::move(m));
    Toolbar* bar = button_->bar_;
    QObject::connect(a, &QAction::triggered, bar, [bar, raw] { emit bar->ButtonMenuClick(raw); });
    return raw;
}

ButtonMenu* ButtonMenuCollection::Item(int index) const
{
    return index >= 1 && index <= Count() ? menus_[index - 1].get() : nullptr;
}

ButtonMenu* ButtonMenuCollection::Item(const QString& key) const
{
    for (const auto& m : menus_)
        if (!key.isEmpty() && m->key_ == key)
            return m.get();
    return nullptr;
}

// ---- Button ----

Button::Button(Toolbar* bar, const QString& key) : bar_(bar), key_(key), menus_(this)
{
    button_ = new QToolButton(bar);
    button_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button_->setAutoRaise(true);
    button_->setIconSize(QSize(32, 32));
    separator_ = new QFrame(bar);
    static_cast<QFrame*>(separator_)->setFrameShape(QFrame::VLine);
    static_cast<QFrame*>(separator_)->setFrameShadow(QFrame::Sunken);
    separator_->setFixedWidth(8);
    QObject::connect(button_, &QToolButton::clicked, bar, [this] { emit bar_->ButtonClick(this); });
}

int Button::Index() const
{
    const auto& b = bar_->buttons_.buttons_;
    for (size_t i = 0; i < b.size(); ++i)
        if (b[i].get() == this)
            return static_cast<int>(i) + 1;
    return 0;
}

QString Button::Caption() const
{
    return button_->text();
}

void Button::Caption(const QString& v)
{
    button_->setText(v);
    rebuild();
}

QString Button::ToolTipText() const
{
    return button_->toolTip();
}

void Button::ToolTipText(const QString& v)
{
    button_->setToolTip(v);
}

void Button::Image(int index)
{
    image_ = index;
    rebuild();
}

void Button::Style(int v)
{
    style_ = v;
    rebuild();
}

bool Button::Enabled() const
{
    return button_->isEnabled();
}

void Button::Enabled(bool v)
{
    button_->setEnabled(v);
}

bool Button::Visible() const
{
    return widget()->isVisibleTo(bar_);
}

void Button::Visible(bool v)
{
    widget()->setVisible(v);
}

bool Button::Value() const
{
    return button_->isChecked();
}

void Button::Value(bool v)
{
    button_->setChecked(v);
}

double Button::Left() const
{
    return ToTwips(widget()->x());
}

double Button::Top() const
{
    return ToTwips(widget()->y());
}

double Button::Width() const
{
    return ToTwips(widget()->sizeHint().width() > widget()->width() ? widget()->sizeHint().width()
                                                                    : widget()->width());
}

double Button::Height() const
{
    return ToTwips(widget()->height());
}

QWidget* Button::widget() const
{
    return style_ == tbrSeparator ? separator_ : static_cast<QWidget*>(button_);
}

void Button::rebuild()
{
    const bool sep = style_ == tbrSeparator;
    button_->setVisible(!sep);
    separator_->setVisible(sep);
    button_->setCheckable(style_ == tbrCheck || style_ == tbrButtonGroup);
    button_->setIcon(bar_->images_ && image_ > 0 ? bar_->images_->icon(image_) : QIcon());
    if (menu_) {
        button_->setMenu(menu_);
        button_->setPopupMode(QToolButton::MenuButtonPopup);
    }
    bar_->relayout();
}

// ---- ToolButtons ----

Button* ToolButtons::Add(int index, const QString& key, const QString& caption, int style, int image)
{
    if ((!key.isEmpty() && Item(key)) || index < 0 || index > Count() + 1)
        return nullptr;
    auto b = std::unique_ptr<Button>(new Button(bar_, key));
    Button* raw = b.get();
    buttons_.insert(index == 0 ? buttons_.end() : buttons_.begin() + (index - 1), std::move(b));
    raw->button_->setText(caption);
    raw->style_ = style;
    raw->image_ = image;
    raw->rebuild();
    return raw;
}

Button* ToolButtons::Item(int index) const
{
    return index >= 1 && index <= Count() ? buttons_[index - 1].get() : nullptr;
}

Button* ToolButtons::Item(const QString& key) const
{
    for (const auto& b : buttons_)
        if (!key.isEmpty() && b->key_ == key)
            return b.get();
    return nullptr;
}

// ---- Toolbar ----

Toolbar::Toolbar(QWidget* parent) : Control<QWidget>(parent), buttons_(this)
{
    layout_ = new QHBoxLayout(this);
    layout_->setContentsMargins(2, 2, 2, 2);
    layout_->setSpacing(1);
    layout_->addStretch(1);
}

Toolbar::~Toolbar() = default;

void Toolbar::ImageList(forms::ImageList* list)
{
    if (images_)
        disconnect(images_, nullptr, this, nullptr);
    images_ = list;
    auto refresh = [this] {
        for (const auto& b : buttons_.buttons_)
            b->button_->setIcon(images_ && b->image_ > 0 ? images_->icon(b->image_) : QIcon());
    };
    if (list)
        connect(list, &forms::ImageList::changed, this, refresh);
    refresh();
}

void Toolbar::Align(int align)
{
    align_ = align;
    if (parentWidget()) {
        parentWidget()->removeEventFilter(this);
        if (align == 1)
            parentWidget()->installEventFilter(this);
    }
    dock();
}

void Toolbar::dock()
{
    if (align_ == 1 && parentWidget()) {
        const QRect r(0, 0, parentWidget()->width(), sizeHint().height());
        if (geometry() != r)
            setGeometry(r);
    }
}

void Toolbar::Pattern(const QImage& image)
{
    pattern_ = image;
    update();
}

bool Toolbar::eventFilter(QObject* o, QEvent* e)
{
    if (o == parentWidget() && e->type() == QEvent::Resize)
        dock();
    return false;
}

bool Toolbar::event(QEvent* e)
{
    const bool done = Control<QWidget>::event(e);
    // Pictures and buttons arriving after docking change the height the bar needs.
    if (e->type() == QEvent::LayoutRequest)
        dock();
    return done;
}

void Toolbar::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    if (!pattern_.isNull()) {
        g.drawTiledPixmap(rect(), QPixmap::fromImage(pattern_));
        return;
    }
    QLinearGradient bg(0, 0, 0, height());
    bg.setColorAt(0, palette().color(QPalette::Window).lighter(108));
    bg.setColorAt(1, palette().color(QPalette::Window).darker(106));
    g.fillRect(rect(), bg);
}

void Toolbar::relayout()
{
    while (layout_->count())
        delete layout_->takeAt(0);
    for (const auto& b : buttons_.buttons_) {
        layout_->addWidget(b->button_);
        layout_->addWidget(b->separator_);
    }
    layout_->addStretch(1);
    layout_->activate();
}

} // namespace forms
