#include "controls/FTextBox.h"

#include "platform/forms/vbtypes.h"

#include <QKeyEvent>

namespace controls {

FTextBox::FTextBox(QWidget* parent) : forms::Control<QLineEdit>(parent)
{
    setStyleSheet("QLineEdit { border: 1px solid #9db4d0; border-radius: 4px; padding: 1px 5px;"
                  " background: #ffffff; selection-background-color: #3d8ee6; }"
                  "QLineEdit:focus { border: 1px solid #2f7bd8; background: #fbfdff; }"
                  "QLineEdit:read-only { background: #f3f5f8; color: #505a66; }"
                  "QLineEdit:disabled { background: #eeeeee; color: #9a9a9a; }");
    connect(this, &QLineEdit::textChanged, this, [this] { emit Change(); });
}

void FTextBox::keyPressEvent(QKeyEvent* e)
{
    int code = forms::KeyCodeOf(e);
    if (code) {
        emit KeyDown(code, forms::ShiftOf(e->modifiers()));
        if (code == 0)
            return;
    }
    int ascii = forms::KeyAsciiOf(e);
    if (ascii) {
        emit KeyPress(ascii);
        if (ascii == 0)
            return;
    }
    forms::Control<QLineEdit>::keyPressEvent(e);
}

} // namespace controls
