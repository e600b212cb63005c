#include "platform/forms/doevents.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace forms {

namespace {
int depth = 0;
} // namespace

void DoEvents()
{
    ++depth;
    QCoreApplication::processEvents();
    --depth;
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

} // namespace forms
