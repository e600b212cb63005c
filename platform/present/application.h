#pragma once
// The presentation application: one per program, made by the first Instance() and found
// again by GetObject() until Quit ends it.
#include "platform/present/presentation.h"
#include "platform/present/types.h"
#include "platform/present/window.h"

#include <QString>
#include <memory>
#include <vector>

namespace present {

class Presentations
{
public:
    Presentations() = default;
    explicit Presentations(std::weak_ptr<Application> a) : a_(std::move(a)) {}
    int Count() const;
    Presentation Item(int index) const;           // 1-based
    Presentation Item(const QString& name) const; // by file name or full path
    // A new, empty presentation; with a window it is shown when the application is visible.
    Presentation Add(bool WithWindow = true);
    Presentation Open(const QString& FileName, bool WithWindow = true);

private:
    std::weak_ptr<Application> a_;
};

class Application : public std::enable_shared_from_this<Application>
{
public:
    static std::shared_ptr<Application> GetObject(); // the running application, or null
    static std::shared_ptr<Application> Instance();  // the running one, else a new one

    present::Presentations Presentations() { return present::Presentations(weak_from_this()); }
    Presentation ActivePresentation() const;
    DocumentWindow ActiveWindow() const;
    bool Visible() const { return visible_; }
    void Visible(bool v);
    void Activate();
    QString Name() const { return QStringLiteral("演示"); }
    // Closes every presentation without saving and ends the application.
    void Quit();
    bool Running() const { return running_; }
    QString LastError() const { return lastError_; }

    // For the presentations and their windows.
    std::vector<std::shared_ptr<PresImpl>> pres;
    std::weak_ptr<PresImpl> active;
    void setError(const QString& e) { lastError_ = e; }
    int nextUntitled() { return ++untitled_; }
    void activate(const std::shared_ptr<PresImpl>& p);
    void remove(const std::shared_ptr<PresImpl>& p);

protected:
    Application() = default;

private:
    bool visible_ = false, running_ = true;
    int untitled_ = 0;
    QString lastError_;
};

// GetObject(, "PowerPoint.Application"): the running application; null for any other class.
std::shared_ptr<Application> GetObject(const QString& progId);
// CreateObject("PowerPoint.Application").
std::shared_ptr<Application> CreateObject(const QString& progId);

} // namespace present
