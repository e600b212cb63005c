#include "manager/basCON.h"

#include "engine/Engine.h"
#include "engine/Startup.h"
#include "manager/frmMain.h"
#include "manager/frmReg.h"
#include "platform/com/com.h"
#include "platform/forms/form.h"
#include "platform/forms/twips.h"
#include "platform/win/paths.h"
#include "platform/win/process.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLockFile>
#include <QScreen>
#include <QThread>
#include <memory>
#include <unistd.h>

namespace basCON {

QString IniPath;
QString ImportDocName;
QString ImportDocPath;
word::Application* WordApp = nullptr;
QString TreeMode;
QString ListQuery;
QString ZipMode;
QString DocKzm;
QStringList EIDstr, ZIDstr;
QList<QStringList> TIDstr;

namespace {

std::unique_ptr<QLockFile>& instanceLock()
{
    static std::unique_ptr<QLockFile> lock;
    return lock;
}

QString lockPath()
{
    return win::JoinPath(win::PlatformRoot(), QString::fromLatin1(kProgramName) + ".lock");
}

} // namespace

QStringList ComponentFiles()
{
    return startup::ComponentFiles();
}

QString GetSystemFolder()
{
    return startup::GetSystemFolder();
}

QStringList InstallComponents()
{
    // The engine object exists from the last component on, as the later steps expect; a newly
    // registered engine starts the teacher's export interval.
    QStringList failed;
    const QStringList installed = startup::InstallComponents(
        [](int i) {
            if (i == 3)
                Engine();
        },
        [](int i) {
            if (i == 3) {
                if (auto& e = Engine())
                    e->SaveString("Software\\QuilmoTk", "m_DATA", "30");
            }
        },
        &failed);
    startup::ReportFailedComponents(failed);
    return installed;
}

qint64 ClosePreviousInstance()
{
    auto& lock = instanceLock();
    if (lock && lock->isLocked())
        return 0;
    QDir().mkpath(win::PlatformRoot());
    lock = std::make_unique<QLockFile>(lockPath());
    lock->setStaleLockTime(0);
    if (lock->tryLock(0))
        return 0;
    qint64 pid = 0;
    QString host, app;
    if (!lock->getLockInfo(&pid, &host, &app) || pid == ::getpid() || pid <= 0)
        pid = 0;
    if (pid) {
        win::EndProcess(pid, 3000);
    }
    lock->removeStaleLockFile();
    lock->tryLock(1000);
    return pid;
}

void ReleaseInstanceLock()
{
    if (auto& lock = instanceLock()) {
        lock->unlock();
        lock.reset();
    }
}

void End()
{
    if (startup::CloseRequested())
        startup::KeepDocumentsAtClose();
    frmMain::UnloadWindow();
    if (auto& e = Engine())
        e->CloseMdbConn();
    DropEngine();
    ReleaseInstanceLock();
}

int CloseOtherProgram(const QString& exeName)
{
    return startup::CloseOtherProgram(exeName);
}

void Main()
{
    ClosePreviousInstance();
    CloseOtherProgram(QString::fromLatin1(kStudentProgram));
    IniPath = win::AppPath() + "\\data\\sysFile.ini";
    InstallComponents();
    auto* chooser = new frmReg;
    chooser->show();
}

void ShowProgress(bool hide, int max)
{
    if (auto* w = frmMain::loaded())
        w->ShowProgress(hide, max);
}

namespace {

QString titleName(QString title)
{
    static const QString suffix = QStringLiteral(" - 文字处理");
    if (title.endsWith(suffix))
        title.chop(suffix.size());
    if (title.endsWith(" *"))
        title.chop(2);
    return title;
}

} // namespace

bool TileWordWindowsProc(const TopWindow& w, intptr_t)
{
    if (w.hasParent)
        return true;
    const QString name = ImportDocName;
    if (name.isEmpty())
        return true;
    const QString shown = titleName(w.title.left(79));
    const int dot = name.lastIndexOf('.');
    const QString bare = dot > 0 ? name.left(dot) : name;
    const bool match =
        shown.compare(name, Qt::CaseInsensitive) == 0 || shown.compare(bare, Qt::CaseInsensitive) == 0;
    if (!match)
        return true;
    frmMain* main = frmMain::loaded();
    if (!main || w.window == main || !w.move)
        return true;
    // The screen less the desktop's panels, so that no panel covers either window.
    const QScreen* screen = main->screen() ? main->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int H = area.height();
    // The main window keeps its minimum width on a small screen; the document takes the rest.
    // Both widths are those of the whole window, frame included.
    const QMargins frame = forms::FrameMargins(main);
    const int L = std::max(static_cast<int>(std::lround(area.width() * 0.6)),
                           main->minimumWidth() + frame.left() + frame.right());
    const int R = std::max(0, area.width() - L);
    forms::MoveWindow(main, QRect(area.x(), area.y(), L, H));
    w.move(area.x() + L, area.y(), R, H);
    return false;
}

void EnumWindows(intptr_t lParam)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isWindow() || !top->isVisible())
            continue;
        TopWindow w;
        w.window = top;
        w.title = top->windowTitle();
        w.hasParent = top->parentWidget() != nullptr;
        w.move = [top](int x, int y, int width, int height) {
            forms::MoveWindow(top, QRect(x, y, width, height));
        };
        if (!TileWordWindowsProc(w, lParam))
            return;
    }
}

} // namespace basCON
