#include "platform/present/application.h"
#include "platform/present/frame.h"
#include "platform/present/pptx.h"
#include "platform/present/presimpl.h"

#include <QFileInfo>

namespace present {

namespace {

std::shared_ptr<Application>& TheApp()
{
    // Never destroyed: its windows must not outlive the QApplication they belong to.
    static auto* app = new std::shared_ptr<Application>();
    return *app;
}

std::shared_ptr<PresImpl> NewPresentation(const std::shared_ptr<Application>& a, bool withWindow)
{
    auto p = std::make_shared<PresImpl>();
    p->app = a;
    p->withWindow = withWindow;
    p->name = QStringLiteral("演示文稿%1").arg(a->nextUntitled());
    a->pres.push_back(p);
    if (withWindow)
        a->activate(p);
    return p;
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

std::shared_ptr<Application> GetObject(const QString& progId)
{
    if (progId.compare(QLatin1String("PowerPoint.Application"), Qt::CaseInsensitive) != 0)
        return {};
    return Application::GetObject();
}

std::shared_ptr<Application> CreateObject(const QString& progId)
{
    if (progId.compare(QLatin1String("PowerPoint.Application"), Qt::CaseInsensitive) != 0)
        return {};
    return Application::Instance();
}

Presentation Application::ActivePresentation() const
{
    auto p = active.lock();
    if (!p || p->closed || !running_) {
        const_cast<Application*>(this)->setError(QStringLiteral("没有打开的演示文稿"));
        return {};
    }
    return Presentation(p);
}

DocumentWindow Application::ActiveWindow() const
{
    auto p = active.lock();
    if (!p || p->closed || !running_ || !p->withWindow) {
        const_cast<Application*>(this)->setError(QStringLiteral("没有打开的演示文稿窗口"));
        return {};
    }
    return DocumentWindow(p);
}

void Application::Visible(bool v)
{
    if (!running_)
        return;
    visible_ = v;
    for (const auto& p : pres)
        if (p->withWindow) {
            p->ensureWindow();
            if (p->window)
                p->window->setVisible(v);
        }
}

void Application::Activate()
{
    if (auto p = active.lock(); p && p->window && visible_) {
        p->window->show();
        p->window->raise();
        p->window->activateWindow();
    }
}

void Application::Quit()
{
    for (const auto& p : pres) {
        p->closed = true;
        if (p->window)
            p->window->deleteLater();
    }
    pres.clear();
    active.reset();
    running_ = false;
    if (TheApp().get() == this)
        TheApp().reset();
}

void Application::activate(const std::shared_ptr<PresImpl>& p)
{
    active = p;
}

void Application::remove(const std::shared_ptr<PresImpl>& p)
{
    std::erase(pres, p);
    if (active.lock() == p || active.expired()) {
        active.reset();
        for (auto it = pres.rbegin(); it != pres.rend(); ++it)
            if ((*it)->withWindow) {
                active = *it;
                break;
            }
    }
}

// ---------------------------------------------------------------- Presentations

int Presentations::Count() const
{
    auto a = a_.lock();
    return a ? int(a->pres.size()) : 0;
}

Presentation Presentations::Item(int index) const
{
    auto a = a_.lock();
    if (!a || index < 1 || index > int(a->pres.size())) {
        if (a)
            a->setError(QStringLiteral("演示文稿编号超出范围"));
        return {};
    }
    return Presentation(a->pres[size_t(index - 1)]);
}

Presentation Presentations::Item(const QString& name) const
{
    auto a = a_.lock();
    if (!a)
        return {};
    for (const auto& p : a->pres)
        if (p->name.compare(name, Qt::CaseInsensitive) == 0 ||
            (!p->fullName.isEmpty() && QFileInfo(p->fullName) == QFileInfo(name)))
            return Presentation(p);
    a->setError(QStringLiteral("没有名为“%1”的演示文稿").arg(name));
    return {};
}

Presentation Presentations::Add(bool WithWindow)
{
    auto a = a_.lock();
    if (!a || !a->Running())
        return {};
    auto p = NewPresentation(a, WithWindow);
    if (WithWindow && a->Visible())
        a->Visible(true);
    return Presentation(p);
}

Presentation Presentations::Open(const QString& FileName, bool WithWindow)
{
    auto a = a_.lock();
    if (!a || !a->Running())
        return {};
    PresModel m;
    QString err;
    if (!LoadPresentationFile(FileName, m, &err)) {
        a->setError(err);
        return {};
    }
    auto p = NewPresentation(a, WithWindow);
    p->model = std::move(m);
    p->fullName = QFileInfo(FileName).absoluteFilePath();
    p->name = QFileInfo(FileName).fileName();
    p->currentSlide = p->model.slides.empty() ? 0 : p->model.slides.front().id;
    if (WithWindow && a->Visible())
        a->Visible(true);
    return Presentation(p);
}

} // namespace present
