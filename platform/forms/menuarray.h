#pragma once
// Menus whose items are a control array: items keep their design indexes, gaps included, and
// stand in the menu in index order; elements are loaded and unloaded at run time.
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <map>

namespace forms {

// Menu captions as the system writes them: "-" makes the entry a separator, which carries no
// text (styles draw the text of a separator as a section title beside its line).
QString ActionCaption(const QAction* a);
void SetActionCaption(QAction* a, const QString& caption);

class MenuArray;

class MenuItem
{
public:
    int Index() const { return index_; }
    QString Caption() const;
    void Caption(const QString& v); // "-" makes a separator line; "&" marks the access key
    bool Checked() const { return action_->isChecked(); }
    void Checked(bool v);
    bool Visible() const { return action_->isVisible(); }
    void Visible(bool v) { action_->setVisible(v); }
    bool Enabled() const { return action_->isEnabled(); }
    void Enabled(bool v) { action_->setEnabled(v); }
    QKeySequence Shortcut() const { return action_->shortcut(); }
    void Shortcut(const QKeySequence& k) { action_->setShortcut(k); }
    QString Tag() const { return tag_; }
    void Tag(const QString& v) { tag_ = v; }
    QAction* action() const { return action_; }

private:
    friend class MenuArray;
    MenuItem(QAction* a, int index) : action_(a), index_(index) {}
    QAction* action_;
    int index_;
    QString tag_;
};

class MenuArray : public QObject
{
    Q_OBJECT
public:
    // The items go into `menu`, which the caller owns (a menu of the bar or a pop-up).
    explicit MenuArray(QMenu* menu, QObject* parent = nullptr);
    ~MenuArray() override;
    QMenu* menu() const { return menu_; }
    // A design item; false when the index is taken.
    MenuItem* Add(int index, const QString& caption, bool visible = true);
    // A run-time item: caption of the lowest item, unchecked, hidden until made visible.
    MenuItem* Load(int index);
    bool Unload(int index); // design items stay
    MenuItem* Item(int index) const;
    MenuItem* operator()(int index) const { return Item(index); }
    int Count() const { return static_cast<int>(items_.size()); }
    int LBound() const;
    int UBound() const;
    QList<int> Indexes() const;

signals:
    void Click(int Index);

private:
    MenuItem* insert(int index, const QString& caption, bool design);
    QPointer<QMenu> menu_;
    struct Entry
    {
        MenuItem* item;
        bool design;
    };
    std::map<int, Entry> items_;
};

} // namespace forms
