#include "platform/forms/menuarray.h"

namespace forms {

QString ActionCaption(const QAction* a)
{
    return a->isSeparator() ? QStringLiteral("-") : a->text();
}

void SetActionCaption(QAction* a, const QString& caption)
{
    a->setSeparator(caption == "-");
    a->setText(caption == "-" ? QString() : caption);
}

QString MenuItem::Caption() const
{
    return ActionCaption(action_);
}

void MenuItem::Caption(const QString& v)
{
    SetActionCaption(action_, v);
}

void MenuItem::Checked(bool v)
{
    action_->setCheckable(true);
    action_->setChecked(v);
}

MenuArray::MenuArray(QMenu* menu, QObject* parent) : QObject(parent), menu_(menu) {}

MenuArray::~MenuArray()
{
    for (auto& [i, e] : items_)
        delete e.item;
}

MenuItem* MenuArray::insert(int index, const QString& caption, bool design)
{
    if (!menu_ || items_.count(index))
        return nullptr;
    auto next = items_.upper_bound(index);
    QAction* before = next == items_.end() ? nullptr : next->second.item->action_;
    auto* a = new QAction(menu_);
    SetActionCaption(a, caption);
    menu_->insertAction(before, a);
    auto* item = new MenuItem(a, index);
    items_[index] = {item, design};
    // A menu item's tick is its handler's to set: the toggle Qt makes on a click is undone first,
    // so a handler that flips the tick turns it once.
    connect(a, &QAction::triggered, this, [this, a, index] {
        if (a->isCheckable())
            a->setChecked(!a->isChecked());
        emit Click(index);
    });
    return item;
}

MenuItem* MenuArray::Add(int index, const QString& caption, bool visible)
{
    MenuItem* m = insert(index, caption, true);
    if (m)
        m->Visible(visible);
    return m;
}

MenuItem* MenuArray::Load(int index)
{
    if (items_.empty() || index < 0)
        return nullptr;
    const QString caption = items_.begin()->second.item->Caption();
    MenuItem* m = insert(index, caption, false);
    if (m)
        m->Visible(false);
    return m;
}

bool MenuArray::Unload(int index)
{
    auto it = items_.find(index);
    if (it == items_.end() || it->second.design)
        return false;
    MenuItem* m = it->second.item;
    items_.erase(it);
    if (menu_)
        menu_->removeAction(m->action_);
    m->action_->deleteLater();
    delete m;
    return true;
}

MenuItem* MenuArray::Item(int index) const
{
    auto it = items_.find(index);
    return it == items_.end() ? nullptr : it->second.item;
}

int MenuArray::LBound() const
{
    return items_.empty() ? 0 : items_.begin()->first;
}

int MenuArray::UBound() const
{
    return items_.empty() ? -1 : items_.rbegin()->first;
}

QList<int> MenuArray::Indexes() const
{
    QList<int> out;
    for (const auto& [i, e] : items_)
        out << i;
    return out;
}

} // namespace forms
