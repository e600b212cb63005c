#include "platform/word/docimpl.h"
#include "platform/word/rangeimpl.h"
#include "platform/word/view.h"

namespace word {

// ---------------------------------------------------------------- Window

bool Window::IsNull() const
{
    return !Live(d_);
}

bool Window::Visible() const
{
    auto d = Live(d_);
    return d && d->window && d->window->isVisible();
}

void Window::Visible(bool v)
{
    if (auto d = Live(d_))
        ShowDocumentWindow(d, v);
}

QString Window::Caption() const
{
    auto d = Live(d_);
    return d ? d->name() + QStringLiteral(" - 文字处理") : QString();
}

bool Window::Activate()
{
    auto d = Live(d_);
    if (!d)
        return false;
    if (auto a = d->app.lock())
        a->activate(d);
    if (d->window)
        d->window->activateWindow();
    return true;
}

View Window::View() const
{
    return word::View(d_);
}

int Window::WindowState() const
{
    auto d = Live(d_);
    if (!d || !d->window)
        return wdWindowStateNormal;
    const Qt::WindowStates s = d->window->windowState();
    return s & Qt::WindowMaximized   ? wdWindowStateMaximize
           : s & Qt::WindowMinimized ? wdWindowStateMinimize
                                     : wdWindowStateNormal;
}

void Window::WindowState(int v)
{
    auto d = Live(d_);
    if (!d || !d->window)
        return;
    d->window->setWindowState(v == wdWindowStateMaximize   ? Qt::WindowMaximized
                              : v == wdWindowStateMinimize ? Qt::WindowMinimized
                                                           : Qt::WindowNoState);
}

} // namespace word
