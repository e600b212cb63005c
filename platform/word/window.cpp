#include "platform/word/docimpl.h"
#include "platform/word/range.h"
#include "platform/word/rangeimpl.h"
#include "platform/word/selection.h"
#include "platform/word/shapes.h"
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

QWidget* Window::widget() const
{
    auto d = Live(d_);
    return d ? d->window.data() : nullptr;
}

View Window::View() const
{
    return word::View(d_);
}

Selection Window::Selection() const
{
    auto d = Live(d_);
    return d ? word::Selection(d) : word::Selection();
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

bool Window::screenRect(int start, int end, int shapeId, int& l, int& t, int& w, int& h)
{
    auto d = Live(d_);
    auto* win = d ? qobject_cast<WordWindow*>(d->window.data()) : nullptr;
    if (!win || !win->isVisible())
        return FailWith(d, QStringLiteral("文档窗口没有显示，无法取得屏幕位置"));
    const QRect r = win->screenRectOf(start, end, shapeId);
    if (r.isNull())
        return FailWith(d, QStringLiteral("该对象不在文档窗口中显示，无法取得屏幕位置"));
    l = r.left();
    t = r.top();
    w = r.width();
    h = r.height();
    return true;
}

bool Window::GetPoint(int& l, int& t, int& w, int& h, const word::Shape& obj)
{
    auto d = Live(d_);
    const word::Range anchor = obj.Anchor();
    if (anchor.IsNull())
        return FailWith(d, QStringLiteral("该图形已不存在"));
    // A shape of another document is not in this window.
    if (anchor.data()->doc.lock() != d)
        return FailWith(d, QStringLiteral("该图形不在这个文档窗口中"));
    return screenRect(0, 0, obj.Id(), l, t, w, h);
}

bool Window::GetPoint(int& l, int& t, int& w, int& h, const word::Range& obj)
{
    auto d = Live(d_);
    if (obj.IsNull() || obj.data()->doc.lock() != d)
        return FailWith(d, QStringLiteral("区域不在这个文档窗口中，无法取得屏幕位置"));
    return screenRect(obj.Start(), obj.End(), 0, l, t, w, h);
}

} // namespace word
