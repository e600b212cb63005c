#include "platform/present/window.h"
#include "platform/present/application.h"
#include "platform/present/frame.h"
#include "platform/present/presimpl.h"
#include "platform/present/slideview.h"

namespace present {

namespace {

std::shared_ptr<PresImpl> Windowed(const std::weak_ptr<PresImpl>& w)
{
    auto p = Live(w);
    if (p && !p->withWindow) {
        p->fail(QStringLiteral("演示文稿没有窗口"));
        return {};
    }
    return p;
}

} // namespace

// ---------------------------------------------------------------- DocumentWindow

bool DocumentWindow::IsNull() const
{
    auto p = Live(p_);
    return !p || !p->withWindow;
}

bool DocumentWindow::Activate()
{
    auto p = Windowed(p_);
    if (!p)
        return false;
    auto a = p->app.lock();
    if (a)
        a->activate(p);
    p->ensureWindow();
    if (p->window && a && a->Visible()) {
        p->window->show();
        p->window->raise();
        p->window->activateWindow();
    }
    return true;
}

PresentationWindow* DocumentWindow::widget() const
{
    auto p = Windowed(p_);
    if (!p)
        return nullptr;
    p->ensureWindow();
    return p->window;
}

double DocumentWindow::PointsToScreenPixelsX(double points) const
{
    PresentationWindow* w = widget();
    return w ? w->view()->screenPointOf(QPointF(points, 0)).x() : 0;
}

double DocumentWindow::PointsToScreenPixelsY(double points) const
{
    PresentationWindow* w = widget();
    return w ? w->view()->screenPointOf(QPointF(0, points)).y() : 0;
}

// ---------------------------------------------------------------- View

bool View::GotoSlide(int Index)
{
    auto p = Windowed(p_);
    if (!p)
        return false;
    if (Index < 1 || Index > int(p->model.slides.size()))
        return p->fail(QStringLiteral("幻灯片编号超出范围：%1").arg(Index));
    p->currentSlide = p->model.slides[size_t(Index - 1)].id;
    p->clearSelection();
    if (p->window)
        p->window->refresh();
    return true;
}

int View::Zoom() const
{
    auto p = Windowed(p_);
    return p ? p->zoom : 0;
}

bool View::Zoom(int percent)
{
    auto p = Windowed(p_);
    if (!p)
        return false;
    if (percent < 10 || percent > 400)
        return p->fail(QStringLiteral("显示比例超出范围：%1").arg(percent));
    p->zoom = percent;
    if (p->window)
        p->window->refresh();
    return true;
}

bool View::Paste()
{
    auto p = Windowed(p_);
    if (!p)
        return false;
    if (!p->current())
        return p->fail(QStringLiteral("没有可以粘贴到的幻灯片"));
    ShapeRange r = Slide(p, p->currentSlide).Shapes().Paste();
    if (r.IsNull())
        return false;
    r.Select(true);
    return true;
}

// ---------------------------------------------------------------- Selection

int Selection::Type() const
{
    auto p = Windowed(p_);
    if (!p || !p->current())
        return ppSelectionNone;
    if (p->textShape)
        return ppSelectionText;
    return p->selection.empty() ? ppSelectionSlides : ppSelectionShapes;
}

Slide Selection::SlideRange() const
{
    auto p = Windowed(p_);
    if (!p)
        return {};
    if (!p->current()) {
        p->fail(QStringLiteral("没有选定的幻灯片"));
        return {};
    }
    return Slide(p, p->currentSlide);
}

ShapeRange Selection::ShapeRange() const
{
    auto p = Windowed(p_);
    if (!p)
        return {};
    std::vector<int> ids = p->selection;
    if (ids.empty() && p->textShape)
        ids = {p->textShape};
    if (ids.empty() || !p->current()) {
        p->fail(QStringLiteral("没有选定的形状"));
        return {};
    }
    return present::ShapeRange(p, p->currentSlide, ids);
}

TextRange Selection::TextRange() const
{
    auto p = Windowed(p_);
    if (!p)
        return {};
    SlideItem* slide = p->current();
    if (slide && p->textShape)
        if (ShapeItem* s = FindShape(*slide, p->textShape); s && s->hasTextFrame())
            return present::TextRange(p, p->currentSlide, p->textShape, p->textStart, p->textLength);
    if (slide && p->selection.size() == 1)
        if (ShapeItem* s = FindShape(*slide, p->selection.front()); s && s->hasTextFrame())
            return present::TextRange(p, p->currentSlide, s->id, 0, FrameLength(*s));
    p->fail(QStringLiteral("没有选定文本"));
    return {};
}

} // namespace present
