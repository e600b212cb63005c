#pragma once
// Drop-down list whose text code can also set freely; a small padlock inside lets the user lock
// it (Locked), which tells the window to leave the shown text alone. Click is raised when the
// user chooses an entry.
#include "platform/forms/control.h"

#include <QComboBox>

class QToolButton;

namespace controls {

class FCombo : public forms::Control<QComboBox>
{
    Q_OBJECT
public:
    explicit FCombo(QWidget* parent = nullptr);
    void Clear() { clear(); }
    void AddItem(const QString& text, int index = -1);
    void RemoveItem(int index) { removeItem(index); }
    int ListCount() const { return count(); }
    QString List(int index) const { return itemText(index); }
    int ListIndex() const { return currentIndex(); }
    void ListIndex(int index); // -1 clears the choice and the text
    QString Text() const { return currentText(); }
    void Text(const QString& v); // an entry of that text is chosen; any other text is shown as it is
    bool Locked() const { return locked_; }
    QToolButton* lockButton() const { return lock_; }

signals:
    void Click();
    void LockChanged(bool locked);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void setLocked(bool v);
    QToolButton* lock_;
    bool locked_ = false;
};

} // namespace controls
