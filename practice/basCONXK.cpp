#include "practice/basCONXK.h"

#include "engine/Engine.h"
#include "engine/Startup.h"
#include "platform/win/paths.h"
#include "platform/win/sound.h"
#include "practice/frmMainXK.h"
#include "practice/frmRegXK.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSocketNotifier>
#include <csignal>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace basCONXK {

QString IniPath;
QStringList EIDstr, ZIDstr;
QList<QStringList> TIDstr;
bool hasEID = false, hasZID = false, hasTID = false;

namespace {

std::unique_ptr<QLockFile>& instanceLock()
{
    static std::unique_ptr<QLockFile> lock;
    return lock;
}

// One lock per platform root and program folder: another installation is another program.
QString lockPath()
{
    const QByteArray folder = QFileInfo(win::AppPath()).canonicalFilePath().toUtf8();
    return win::JoinPath(win::PlatformRoot(), QString::fromLatin1(kProgramName) + "-" +
                                                  QString::number(qHash(folder), 16) + ".lock");
}

// Whether the process runs this program's file from this program folder.
bool isOurs(qint64 pid)
{
    const QFileInfo exe(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid)));
    const QFileInfo self(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")));
    return exe.exists() && exe.canonicalFilePath() == self.canonicalFilePath();
}

int forwardRequest[2] = {-1, -1};

void onForward(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(forwardRequest[1], &c, 1);
}

// SIGUSR1 from a later instance brings the window forward.
void listenForForward()
{
    if (forwardRequest[0] >= 0 || !qApp || ::socketpair(AF_UNIX, SOCK_STREAM, 0, forwardRequest) != 0)
        return;
    auto* notifier = new QSocketNotifier(forwardRequest[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        char c;
        [[maybe_unused]] const ssize_t n = ::read(forwardRequest[0], &c, 1);
        ComeForward();
    });
    struct sigaction sa = {};
    sa.sa_handler = onForward;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGUSR1, &sa, nullptr);
}

} // namespace

bool BringEarlierInstanceForward()
{
    auto& lock = instanceLock();
    if (lock && lock->isLocked())
        return false;
    QDir().mkpath(win::PlatformRoot());
    lock = std::make_unique<QLockFile>(lockPath());
    lock->setStaleLockTime(0);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (lock->tryLock(0)) {
            listenForForward();
            return false;
        }
        qint64 pid = 0;
        QString host, app;
        if (lock->getLockInfo(&pid, &host, &app) && pid > 0 && pid != ::getpid() && isOurs(pid)) {
            ::kill(static_cast<pid_t>(pid), SIGUSR1);
            lock.reset();
            return true;
        }
        // Left by an instance that has gone, or by another program: ours from now on.
        lock->removeStaleLockFile();
        QFile::remove(lockPath());
    }
    listenForForward();
    return false;
}

void ReleaseInstanceLock()
{
    if (auto& lock = instanceLock()) {
        lock->unlock();
        lock.reset();
    }
}

void ComeForward()
{
    QWidget* w = frmMainXK::loaded();
    if (!w)
        w = frmRegXK::loaded();
    if (!w)
        return;
    if (w->isMinimized())
        w->showNormal();
    w->show();
    w->raise();
    w->activateWindow();
}

bool Main()
{
    if (BringEarlierInstanceForward())
        return false;
    startup::CloseOtherProgram(QString::fromLatin1(kTeacherProgram));
    IniPath = win::AppPath() + "\\data\\sysFile.ini";
    QStringList failed;
    startup::InstallComponents({}, {}, &failed);
    startup::ReportFailedComponents(failed);
    auto* chooser = new frmRegXK;
    chooser->show();
    return true;
}

void End()
{
    if (startup::CloseRequested())
        startup::KeepDocumentsAtClose();
    frmMainXK::UnloadWindow();
    if (auto& e = Engine())
        e->CloseMdbConn();
    DropEngine();
    ReleaseInstanceLock();
}

void PlaySound(const QString& path)
{
    win::PlaySoundAsync(path);
}

} // namespace basCONXK
