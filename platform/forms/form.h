#pragma once
// A window of the system: caption, persistent picture, modal display, the twips scale, and the
// window helpers (topmost, borderless, not in the task bar, centred, mouse pointers, pop-up
// menus, handles for the members that take an hWnd).
#include "platform/forms/picturebox.h"

#include <QCursor>
#include <QPointer>
#include <QWidget>
#include <cstdint>

class QMenu;

namespace forms {

class Form : public QWidget, public DrawSurface
{
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    QString Caption() const { return windowTitle(); }
    void Caption(const QString& v) { setWindowTitle(v); }
    // Client area size in twips; the window is resized to it.
    double ScaleWidth() const { return ToTwips(width()); }
    double ScaleHeight() const { return ToTwips(height()); }
    void ClientSize(double widthTwips, double heightTwips);
    QImage Picture() const { return layer_.Picture(); }
    void Picture(const QImage& image) { layer_.Picture(image, this); }
    QImage Image() const { return layer_.Image(this); }
    void Cls() { layer_.Cls(this); }
    QColor BackColor() const { return layer_.BackColor(); }
    void BackColor(const QColor& c) { layer_.BackColor(c, this); }
    void MousePointer(int pointer);
    int MousePointer() const { return pointer_; }
    void MouseIcon(const QCursor& c);

    // Shows the window and returns when it has been hidden or closed; the other windows take
    // no input meanwhile.
    void ShowModal();
    void Unload(); // hides the window, ends a modal display
    bool isModalShowing() const { return modal_; }

    QSize pixelSize() const override { return size(); }
    QImage picture() const override { return Image(); }
    void setPicture(const QImage& image) override { layer_.draw(image, this); }

signals:
    void unloaded();
    // Mouse events of the client area, in twips.
    void MouseDown(int Button, int Shift, double X, double Y);
    void MouseMove(int Button, int Shift, double X, double Y);
    void MouseUp(int Button, int Shift, double X, double Y);

protected:
    void paintEvent(QPaintEvent*) override;
    void hideEvent(QHideEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    // Escape closes a modal window as its close button does.
    void keyPressEvent(QKeyEvent* e) override;

private:
    PictureLayer layer_;
    int pointer_ = 0;
    QCursor icon_;
    bool modal_ = false;
};

// Notes the window and control that have the keyboard when a modal box or dialog opens, and
// gives the keyboard back to them when it closes, so the window's keys work again at once.
class FocusReturn
{
public:
    FocusReturn();
    ~FocusReturn();
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

private:
    QPointer<QWidget> window_, widget_;
};

void TopMost(QWidget* window, bool on);
bool IsTopMost(const QWidget* window);
void Borderless(QWidget* window, bool on);
void ShowInTaskbar(QWidget* window, bool on);
void CenterOnScreen(QWidget* window);
// The decoration a window manager puts around a normal window like `window`: the widest of those
// around the program's framed windows (a maximised window, or one just made normal, has lost its
// borders), else none.
QMargins FrameMargins(const QWidget* window);
// Places a top-level window so that its outer rectangle, title bar and borders included, is
// `outer` (pixels), as Windows' MoveWindow does; a maximised or full-screen window is made
// normal first, since a window manager keeps those where they are.
void MoveWindow(QWidget* window, const QRect& outer);
// Fixed single border without minimise and maximise buttons.
void FixedDialogBorder(QWidget* window);

// Shows `menu` at the mouse and returns when it has closed. In a scripted run (forms/script.h)
// it picks the queued item instead and returns at once.
void PopupMenu(QMenu* menu, QWidget* over = nullptr);

// Window handles for the members that take an hWnd: stable small numbers, 0 for none.
int32_t hWnd(QWidget* window);
QWidget* WindowFromHandle(int32_t handle);
// The items of a window's system menu, as the system counts them (DelSysMenu removes some).
QStringList SystemMenu(QWidget* window);
bool DeleteSystemMenuItem(QWidget* window, int position);

// Fonts the system names (宋体, 黑体, 隶书) map to the installed CJK fonts.
void InstallFontSubstitutes();
// Qt's own texts (file dialogs, standard buttons, edit menus) in Chinese; false when the
// translation files are missing.
bool InstallChineseTranslations();

} // namespace forms
