// View settings of a document's window and the application's screen calls.
#include "platform/word/docimpl.h"
#include "platform/word/pagesetup.h"
#include "platform/word/pageview.h"
#include "platform/word/rangeimpl.h"
#include "platform/word/view.h"

#include <QApplication>
#include <QWidget>

namespace word {

namespace {

constexpr auto Fail = &FailWith;

bool KnownViewType(int v)
{
    return v == wdNormalView || v == wdOutlineView || v == wdPrintView || v == wdWebView;
}

} // namespace

// ---------------------------------------------------------------- Zoom

int Zoom::Percentage() const
{
    auto d = Live(d_);
    if (!d)
        return 100;
    const ViewSettings& v = d->model.view;
    return type_ == 0 || type_ == v.viewType ? v.zoom : v.zooms.value(type_, 100);
}

bool Zoom::Percentage(int p)
{
    auto d = Live(d_);
    if (!d)
        return false;
    if (p < 10 || p > 500)
        return Fail(d, QStringLiteral("显示比例 %1% 超出允许范围（10% 至 500%）").arg(p));
    ViewSettings& v = d->model.view;
    if (type_ == 0 || type_ == v.viewType) {
        v.zoom = p;
        v.pageFit = wdPageFitNone;
        d->syncWindow();
    } else {
        v.zooms[type_] = p;
    }
    return true;
}

int Zoom::PageFit() const
{
    auto d = Live(d_);
    return d && (type_ == 0 || type_ == d->model.view.viewType) ? d->model.view.pageFit : wdPageFitNone;
}

bool Zoom::PageFit(int v)
{
    auto d = Live(d_);
    if (!d)
        return false;
    if (v < wdPageFitNone || v > wdPageFitTextFit)
        return Fail(d, QStringLiteral("适应页面的方式 %1 无效").arg(v));
    d->model.view.pageFit = v;
    // The window works the percentage out from its size; without one it stays.
    if (v != wdPageFitNone)
        if (auto* w = qobject_cast<WordWindow*>(d->window.data()))
            d->model.view.zoom = w->fitZoom(v);
    d->syncWindow();
    return true;
}

// ---------------------------------------------------------------- View

bool View::ShowHiddenText() const
{
    auto d = Live(d_);
    return d && d->model.view.showHidden;
}

void View::ShowHiddenText(bool v)
{
    if (auto d = Live(d_)) {
        d->model.view.showHidden = v;
        d->syncWindow();
    }
}

bool View::ShowAll() const
{
    return ShowHiddenText();
}
void View::ShowAll(bool v)
{
    ShowHiddenText(v);
}

int View::Type() const
{
    auto d = Live(d_);
    return d ? d->model.view.viewType : wdPrintView;
}

bool View::Type(int t)
{
    auto d = Live(d_);
    if (!d)
        return false;
    if (!KnownViewType(t))
        return Fail(d, QStringLiteral("视图类型 %1 无效").arg(t));
    ViewSettings& v = d->model.view;
    if (t != v.viewType) {
        // Each view type keeps its own zoom.
        v.zooms[v.viewType] = v.zoom;
        v.zoom = v.zooms.value(t, 100);
        v.viewType = t;
    }
    d->syncWindow();
    return true;
}

word::Zoom View::Zooms(int viewType) const
{
    auto d = Live(d_);
    if (!KnownViewType(viewType)) {
        Fail(d, QStringLiteral("视图类型 %1 无效").arg(viewType));
        return {};
    }
    return word::Zoom(d_, viewType);
}

bool View::FullScreen() const
{
    auto d = Live(d_);
    return d && d->model.view.fullScreen;
}

void View::FullScreen(bool v)
{
    if (auto d = Live(d_)) {
        d->model.view.fullScreen = v;
        d->syncWindow();
    }
}

int View::SeekView() const
{
    auto d = Live(d_);
    return d ? d->model.view.seekView : wdSeekMainDocument;
}

bool View::SeekView(int v)
{
    auto d = Live(d_);
    if (!d)
        return false;
    if (v != wdSeekMainDocument && v != wdSeekCurrentPageHeader && v != wdSeekCurrentPageFooter)
        return Fail(d, QStringLiteral("不能移到视图位置 %1").arg(v));
    if (v != wdSeekMainDocument && d->model.view.viewType != wdPrintView)
        return Fail(d, QStringLiteral("只有在页面视图中才能编辑页眉和页脚"));
    if (v != wdSeekMainDocument && d->model.view.seekView == wdSeekMainDocument)
        d->seekPage = PageOfPosition(d, d->selection.selectionStart());
    d->model.view.seekView = v;
    d->syncWindow();
    return true;
}

bool View::ShowObjectAnchors() const
{
    auto d = Live(d_);
    return d && d->model.view.showAnchors;
}

void View::ShowObjectAnchors(bool v)
{
    if (auto d = Live(d_)) {
        d->model.view.showAnchors = v;
        d->syncWindow();
    }
}

bool View::DisplayPageBoundaries() const
{
    auto d = Live(d_);
    return d && d->model.view.pageBoundaries;
}

void View::DisplayPageBoundaries(bool v)
{
    if (auto d = Live(d_)) {
        d->model.view.pageBoundaries = v;
        d->syncWindow();
    }
}

// ---------------------------------------------------------------- Application

namespace {

const QStringList& BarNames()
{
    static const QStringList names = {"Standard", "Formatting", "Menu Bar", "Full Screen"};
    return names;
}

} // namespace

bool CommandBar::Visible() const
{
    auto a = a_.lock();
    return a && a->commandBarVisible(name_);
}

bool CommandBar::Visible(bool v)
{
    auto a = a_.lock();
    if (!a || name_.isEmpty())
        return false;
    a->commandBarVisible(name_, v);
    return true;
}

CommandBar Application::CommandBars(const QString& name)
{
    for (const QString& n : BarNames())
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return CommandBar(weak_from_this(), n);
    setError(QStringLiteral("没有名为“%1”的工具栏").arg(name));
    return {};
}

bool Application::commandBarVisible(const QString& name) const
{
    // The full-screen bar shows only in full screen; the others show unless hidden.
    return bars_.value(name, name != QLatin1String("Full Screen"));
}

void Application::commandBarVisible(const QString& name, bool v)
{
    bars_[name] = v;
    for (const auto& d : docs)
        d->syncWindow();
}

void Application::DisplayStatusBar(bool v)
{
    statusBar_ = v;
    for (const auto& d : docs)
        d->syncWindow();
}

void Application::ScreenUpdating(bool v)
{
    screenUpdating_ = v;
    for (const auto& d : docs)
        if (d->window) {
            d->window->setUpdatesEnabled(v);
            if (auto* w = qobject_cast<WordWindow*>(d->window.data()))
                w->view()->holdLayout(!v);
            if (v)
                d->syncWindow();
        }
}

void Application::ScreenRefresh()
{
    for (const auto& d : docs)
        if (d->window) {
            const bool was = d->window->updatesEnabled();
            auto* w = qobject_cast<WordWindow*>(d->window.data());
            const bool held = w && w->view()->layoutHeld();
            if (held)
                w->view()->holdLayout(false);
            d->window->setUpdatesEnabled(true);
            d->window->repaint();
            d->window->setUpdatesEnabled(was);
            if (held)
                w->view()->holdLayout(true);
        }
}

} // namespace word
