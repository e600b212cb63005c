#pragma once
#include "platform/word/wdtypes.h"

#include <QString>
#include <memory>
#include <vector>

namespace word {

// One application per program: the first Instance() creates it, later calls return it until
// Quit ends it.
class Application : public std::enable_shared_from_this<Application>
{
public:
    static std::shared_ptr<Application> GetObject(); // the running application, or null
    static std::shared_ptr<Application> Instance();  // the running one, else a new one

    word::Documents Documents();
    word::Document ActiveDocument() const;
    word::Selection Selection() const;
    bool Visible() const { return visible_; }
    void Visible(bool v);
    QString Version() const { return QStringLiteral("16.0"); }
    QString Name() const { return QStringLiteral("Microsoft Word"); }
    int WindowState() const { return windowState_; }
    void WindowState(int v);
    bool ScreenUpdating() const { return screenUpdating_; }
    void ScreenUpdating(bool v) { screenUpdating_ = v; }
    // Closes every document, saving the changed ones that have a file with wdSaveChanges.
    bool Quit(int SaveChanges = wdDoNotSaveChanges);
    bool Running() const { return running_; }
    QString LastError() const { return lastError_; }

    // For the documents and the panes.
    std::vector<std::shared_ptr<DocImpl>> docs;
    std::weak_ptr<DocImpl> active;
    void setError(const QString& e) { lastError_ = e; }
    int nextUntitled() { return ++untitled_; }
    void activate(const std::shared_ptr<DocImpl>& d);
    void remove(const std::shared_ptr<DocImpl>& d);

protected:
    Application() = default;

private:
    bool visible_ = false, running_ = true, screenUpdating_ = true;
    int windowState_ = wdWindowStateNormal;
    int untitled_ = 0;
    QString lastError_;
};

} // namespace word
