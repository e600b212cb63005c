#pragma once
// DoEvents: a long member lets pending events through between its steps. Whatever that member
// uses must outlive it, so a command that would free it (an exit, a window's close) waits until
// the member has returned.
#include <functional>

class QCloseEvent;
class QObject;
class QWidget;

namespace forms {

void DoEvents();
// A member's own loop that lets events through while it waits (for a program it started): the
// same as DoEvents for the commands that wait for it.
class LettingEventsThrough
{
public:
    LettingEventsThrough();
    ~LettingEventsThrough();
    LettingEventsThrough(const LettingEventsThrough&) = delete;
    LettingEventsThrough& operator=(const LettingEventsThrough&) = delete;
};
// True while DoEvents or such a loop lets events through (the member is still running).
bool InDoEvents();
// Runs `f` now, or once no DoEvents runs any more when one does; nothing when `context` has gone
// by then. True when it ran now.
bool WhenNoDoEvents(QObject* context, std::function<void()> f);

// For a window's close event: while a member lets events through, the close is put off until the
// member has returned (what the window's unload frees is in use there). True when it was.
bool PutOffClose(QWidget* window, QCloseEvent* e);

} // namespace forms
