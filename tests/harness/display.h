#pragma once
// A display of the test program's own, and what tests ask of the windows on it.
#include <QList>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <string>
#include <sys/types.h>

namespace qbtest {

// Xvfb on a free display, with openbox on it when asked; both end with the object (only these
// two processes, by their ids).
class OwnDisplay
{
public:
    ~OwnDisplay();
    bool start(bool withWindowManager, std::string* why);
    const std::string& name() const { return name_; }

private:
    pid_t server_ = 0, manager_ = 0;
    std::string name_;
};

// True when the tests run on an X display (QB_TEST_DISPLAY=xvfb or openbox) and, for the second,
// under a window manager that stacks, focuses and maximises.
bool OnX11();
bool UnderWindowManager();

// The managed top-level windows of the display, lowest first; empty when not on X.
QList<WId> StackingOrder();
// True when top-level window `upper` stands above `lower` on the screen.
bool StandsAbove(const QWidget* upper, const QWidget* lower);
// The window the window manager has made the active one (0 when none or not on X).
WId ActiveWindow();
// True when the window manager has made the window of `w` the active one.
bool IsActive(const QWidget* w);
// Waits up to `ms` for the window manager to have done what `done` asks, letting events run.
bool WaitForWindows(const std::function<bool()>& done, int ms = 3000);
// A click of the left mouse button at `global` (screen pixels) by the X server's own pointer
// (xdotool), so that it reaches whatever window the user sees there; false with the reason when
// it cannot be given.
bool RealClick(QPoint global, std::string* why = nullptr);
// Waits until a window manager has framed the shown window and no longer moves or sizes it
// (at once when there is none).
void SettleWindow(QWidget* w);

} // namespace qbtest
