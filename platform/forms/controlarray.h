#pragma once
// Control arrays: elements by index with gaps, loaded and unloaded at run time. A loaded element
// starts hidden, at the place and size of element 0 (the lowest element when 0 is gone), with its
// font. Design elements (added with Add) cannot be unloaded.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>

namespace forms {

template <class T> class ControlArray
{
public:
    using Factory = std::function<T*(QWidget* parent)>;
    using Init = std::function<void(T* element, int index)>;

    explicit ControlArray(Factory factory = {}) : factory_(std::move(factory)) {}

    // Runs for every element, those there now and those loaded later (to connect events).
    void OnEach(Init init)
    {
        init_ = std::move(init);
        for (auto& [i, e] : items_)
            if (e.control)
                init_(e.control, i);
    }
    bool Add(int index, T* control)
    {
        if (!control || items_.count(index))
            return false;
        items_[index] = {control, true};
        if (init_)
            init_(control, index);
        return true;
    }
    // nullptr when the index is taken or there is no element to copy from.
    T* Load(int index)
    {
        if (items_.count(index) || index < 0)
            return nullptr;
        T* model = lowest();
        if (!model)
            return nullptr;
        QWidget* parent = model->parentWidget();
        T* c = factory_ ? factory_(parent) : new T(parent);
        c->setGeometry(model->geometry());
        c->setFont(model->font());
        c->hide();
        items_[index] = {c, false};
        if (init_)
            init_(c, index);
        return c;
    }
    bool Unload(int index)
    {
        auto it = items_.find(index);
        if (it == items_.end() || it->second.design)
            return false;
        if (T* c = it->second.control) {
            c->hide();
            c->deleteLater(); // it may be running one of its own handlers
        }
        items_.erase(it);
        return true;
    }
    T* Item(int index) const
    {
        auto it = items_.find(index);
        return it == items_.end() ? nullptr : it->second.control.data();
    }
    T* operator()(int index) const { return Item(index); }
    int Count() const { return static_cast<int>(items_.size()); }
    int LBound() const { return items_.empty() ? 0 : items_.begin()->first; }
    int UBound() const { return items_.empty() ? -1 : items_.rbegin()->first; }
    bool Contains(int index) const { return items_.count(index) != 0; }
    QList<int> Indexes() const
    {
        QList<int> out;
        for (const auto& [i, e] : items_)
            out << i;
        return out;
    }
    // The index of an element, -1 when it is not in the array.
    int IndexOf(const T* control) const
    {
        for (const auto& [i, e] : items_)
            if (e.control == control)
                return i;
        return -1;
    }

private:
    struct Entry
    {
        QPointer<T> control;
        bool design = false;
    };
    T* lowest() const
    {
        auto zero = items_.find(0);
        if (zero != items_.end() && zero->second.control)
            return zero->second.control;
        for (const auto& [i, e] : items_)
            if (e.control)
                return e.control;
        return nullptr;
    }
    Factory factory_;
    Init init_;
    std::map<int, Entry> items_;
};

} // namespace forms
