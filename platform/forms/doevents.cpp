#include "platform/forms/doevents.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace forms {

namespace {
int depth = 0;
} // namespace

LettingEventsThrough::LettingEventsThrough()
{
    ++depth;
}

LettingEventsThrough::~LettingEventsThrough()
{
    --depth;
}

void DoEvents()
{
    const LettingEventsThrough scope;
    QCoreApplication::processEvents();
}

bool InDoEvents()
{
    return depth > 0;
}

bool WhenNoDoEvents(QObject* context, std::function<void()> f)
{
    if (!InDoEvents()) {
        f();
        return true;
    }
    // Looked at again on every pass of the events, the member's own included, until it has returned.
    QPointer<QObject> guard(context);
    QTimer::singleShot(0, context, [guard, f = std::move(f)]() mutable {
        if (guard)
            WhenNoDoEvents(guard, std::move(f));
    });
    return false;
}

bool PutOffClose(QWidget* window, QCloseEvent* e)
{
    if (!InDoEvents())
        return false;
    e->ignore();
    WhenNoDoEvents(window, [window] { window->close(); });
    return true;
}

} // namespace forms
