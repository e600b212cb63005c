#pragma once
// DoEvents: a long member lets pending events through between its steps. Whatever that member
// uses must outlive it, so a command that would free it (an exit, a window's close) waits until
// the member has returned.
#include <functional>

class QObject;

namespace forms {

void DoEvents();
// True while DoEvents lets events through (the member that called it is still running).
bool InDoEvents();
// Runs `f` now, or once no DoEvents runs any more when one does; nothing when `context` has gone
// by then. True when it ran now.
bool WhenNoDoEvents(QObject* context, std::function<void()> f);

} // namespace forms
