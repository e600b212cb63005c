#pragma once
// Small pieces of the forms runtime's vocabulary: mouse buttons and shift state of mouse and
// key events, key codes, colours as the system stores them (a Long with red in the low byte).
#include <QColor>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <cstdint>

namespace forms {

enum MouseButton { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };
enum ShiftState { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };
enum DragState { vbEnter = 0, vbLeave = 1, vbOver = 2 };
enum DropEffect { vbDropEffectNone = 0, vbDropEffectCopy = 1, vbDropEffectMove = 2 };
enum ClipFormat { vbCFText = 1, vbCFBitmap = 2, vbCFDIB = 8, vbCFFiles = 15, vbCFFragment = 0x7F00 };
enum MousePointer {
    vbDefault = 0,
    vbArrow = 1,
    vbCrosshair = 2,
    vbIbeam = 3,
    vbSizeNESW = 6,
    vbSizeNS = 7,
    vbSizeNWSE = 8,
    vbSizeWE = 9,
    vbUpArrow = 10,
    vbHourglass = 11,
    vbNoDrop = 12,
    vbSizeAll = 15,
    vbCustom = 99
};

int ButtonOf(Qt::MouseButtons buttons); // the buttons held, as 1, 2, 4 combined
int ButtonOf(Qt::MouseButton button);
int ShiftOf(Qt::KeyboardModifiers mods);
// Key code of KeyDown/KeyUp (13 Enter, 27 Escape, 38 Up, 40 Down, 65 'A' ...); 0 when none.
int KeyCodeOf(const QKeyEvent* e);
// Character code of KeyPress (13 Enter, 27 Escape, 8 Backspace, the character otherwise); 0 when none.
int KeyAsciiOf(const QKeyEvent* e);

QColor FromRGBValue(int32_t value); // &H00BBGGRR
int32_t RGBValue(const QColor& c);
QCursor CursorOf(int pointer, const QCursor& custom = QCursor());

} // namespace forms
