#pragma once
// One-line text box with a soft rounded frame. KeyPress is raised per typed character with its
// code (13 Enter, 27 Escape, 8 Backspace); a handler that sets the code to 0 swallows the key.
#include "platform/forms/control.h"

#include <QLineEdit>

namespace controls {

class FTextBox : public forms::Control<QLineEdit>
{
    Q_OBJECT
public:
    explicit FTextBox(QWidget* parent = nullptr);
    QString Text() const { return text(); }
    // A text set by code shows from its start, as the system's text boxes show it.
    void Text(const QString& v)
    {
        setText(v);
        setCursorPosition(0);
    }
    bool Locked() const { return isReadOnly(); }
    void Locked(bool v) { setReadOnly(v); }
    int MaxLength() const { return maxLength(); }
    void MaxLength(int v) { setMaxLength(v > 0 ? v : 32767); }

signals:
    void KeyPress(int& KeyAscii);
    void KeyDown(int& KeyCode, int Shift);
    void Change();

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

} // namespace controls
