#include "platform/word/docimpl.h"
#include "platform/word/find.h"
#include "platform/word/rangeimpl.h"
#include "platform/word/view.h"

#include <QGuiApplication>
#include <QScreen>

namespace word {

// ---------------------------------------------------------------- Application

namespace {
std::shared_ptr<Application>& TheApp()
{
    // Never destroyed: its windows must not outlive the QApplication they belong to.
    static auto* app = new std::shared_ptr<Application>();
    return *app;
}
} // namespace

std::shared_ptr<Application> Application::GetObject()
{
    return TheApp();
}

std::shared_ptr<Application> Application::Instance()
{
    if (!TheApp()) {
        struct Make : Application
        {
        };
        TheApp() = std::make_shared<Make>();
    }
    return TheApp();
}

word::Documents Application::Documents()
{
    return word::Documents(weak_from_this());
}

word::Document Application::ActiveDocument() const
{
    auto d = active.lock();
    return d && !d->closed && running_ ? word::Document(d) : word::Document();
}

word::Document Application::RecentDocument() const
{
    if (!running_)
        return {};
    std::shared_ptr<DocImpl> best;
    const auto shown = [](const std::shared_ptr<DocImpl>& d) { return d->window && d->window->isVisible(); };
    for (const auto& d : docs) {
        if (d->closed || d->embedded)
            continue;
        if (!best || shown(d) > shown(best) || (shown(d) == shown(best) && d->used > best->used))
            best = d;
    }
    return best ? word::Document(best) : word::Document();
}

word::Selection Application::Selection() const
{
    auto d = active.lock();
    return d && !d->closed && running_ ? word::Selection(d) : word::Selection();
}

void Application::Activate()
{
    auto d = active.lock();
    if (d && !d->closed && d->window && d->window->isVisible()) {
        d->window->raise();
        d->window->activateWindow();
    }
}

void Application::Visible(bool v)
{
    if (!running_)
        return;
    visible_ = v;
    for (const auto& d : docs)
        ShowDocumentWindow(d, v);
}

void Application::WindowState(int v)
{
    windowState_ = v;
    if (auto d = active.lock())
        word::Window(d).WindowState(v);
}

void Application::activate(const std::shared_ptr<DocImpl>& d)
{
    active = d;
    used(d);
}

void Application::used(const std::shared_ptr<DocImpl>& d)
{
    d->used = ++useClock_;
}

void Application::remove(const std::shared_ptr<DocImpl>& d)
{
    docs.erase(std::remove(docs.begin(), docs.end(), d), docs.end());
    if (active.lock() == d)
        active = docs.empty() ? std::weak_ptr<DocImpl>() : std::weak_ptr<DocImpl>(docs.back());
}

bool Application::Quit(int SaveChanges)
{
    if (!running_)
        return false;
    bool ok = true;
    for (const auto& d : std::vector<std::shared_ptr<DocImpl>>(docs))
        ok &= word::Document(d).Close(SaveChanges == wdSaveChanges ? wdSaveChanges : wdDoNotSaveChanges);
    docs.clear();
    running_ = false;
    if (TheApp().get() == this) {
        // Callers may still hold a plain pointer to it: it stays, ended, and every call fails.
        static std::vector<std::shared_ptr<Application>> ended;
        ended.push_back(TheApp());
        TheApp().reset();
    }
    return ok;
}

namespace {
double Dpi(bool vertical)
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            return vertical ? screen->logicalDotsPerInchY() : screen->logicalDotsPerInchX();
    return 96;
}
} // namespace

double Application::PixelsToPoints(double px, bool vertical)
{
    return px * 72 / Dpi(vertical);
}

double Application::PointsToPixels(double pt, bool vertical)
{
    return pt * Dpi(vertical) / 72;
}

std::shared_ptr<FindState> Application::findState()
{
    if (!find_)
        find_ = std::make_shared<FindState>();
    return find_;
}

} // namespace word
