#pragma once
#include "platform/word/wdtypes.h"

#include <QMap>
#include <QString>
#include <memory>
#include <vector>

namespace word {

class CommandBar
{
public:
    CommandBar() = default;
    CommandBar(std::weak_ptr<Application> a, QString name) : a_(std::move(a)), name_(std::move(name)) {}
    bool IsNull() const { return name_.isEmpty() || a_.expired(); }
    QString Name() const { return name_; }
    bool Visible() const;
    bool Visible(bool v);

private:
    std::weak_ptr<Application> a_;
    QString name_;
};

struct FindState;

// Application.Options: the editing options the system sets.
class Options
{
public:
    // Typing and pasting replace the selection (on by default).
    bool ReplaceSelection() const { return replaceSelection_; }
    void ReplaceSelection(bool v) { replaceSelection_ = v; }

private:
    bool replaceSelection_ = true;
};

// One application per program: the first Instance() creates it, later calls return it until
// Quit ends it.
class Application : public std::enable_shared_from_this<Application>
{
public:
    static std::shared_ptr<Application> GetObject(); // the running application, or null
    static std::shared_ptr<Application> Instance();  // the running one, else a new one

    word::Documents Documents();
    word::Document ActiveDocument() const;
    // The open document whose window was used last (activated by the program or by the user),
    // one shown on the screen before a hidden one; a pane's document is none. Null when none.
    word::Document RecentDocument() const;
    word::Selection Selection() const;
    bool Visible() const { return visible_; }
    void Visible(bool v);
    QString Version() const { return QStringLiteral("16.0"); }
    QString Name() const { return QStringLiteral("文字处理"); }
    int WindowState() const { return windowState_; }
    void WindowState(int v);
    word::Options& Options() { return options_; }
    // Unit conversions, with Word's factors; pixels at the screen's resolution (96 dpi headless).
    static double CentimetersToPoints(double cm) { return cm * 72 / 2.54; }
    static double MillimetersToPoints(double mm) { return mm * 72 / 25.4; }
    static double InchesToPoints(double in) { return in * 72; }
    static double LinesToPoints(double lines) { return lines * 12; }
    static double PointsToCentimeters(double pt) { return pt * 2.54 / 72; }
    static double PixelsToPoints(double px, bool fVertical = false);
    static double PointsToPixels(double pt, bool fVertical = false);
    // The settings Find keeps from one search to the next.
    std::shared_ptr<FindState> findState();
    // Brings the active document's window to the front when it is shown.
    void Activate();
    bool ScreenUpdating() const { return screenUpdating_; }
    void ScreenUpdating(bool v);
    void ScreenRefresh();
    bool DisplayStatusBar() const { return statusBar_; }
    void DisplayStatusBar(bool v);
    // The word-processor windows' own bars: "Standard", "Formatting", "Menu Bar", "Full Screen".
    word::CommandBar CommandBars(const QString& name);
    bool commandBarVisible(const QString& name) const;
    void commandBarVisible(const QString& name, bool v);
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
    // The user activated the document's window.
    void used(const std::shared_ptr<DocImpl>& d);
    void remove(const std::shared_ptr<DocImpl>& d);

protected:
    Application() = default;

private:
    bool visible_ = false, running_ = true, screenUpdating_ = true, statusBar_ = true;
    QMap<QString, bool> bars_;
    int windowState_ = wdWindowStateNormal;
    int untitled_ = 0;
    quint64 useClock_ = 0;
    QString lastError_;
    word::Options options_;
    std::shared_ptr<FindState> find_;
};

} // namespace word
