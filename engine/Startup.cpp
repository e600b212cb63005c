#include "engine/Startup.h"

#include "engine/Engine.h"
#include "platform/com/com.h"
#include "platform/forms/script.h"
#include "platform/win/paths.h"
#include "platform/win/process.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace startup {

QStringList ComponentFiles()
{
    return {"QlmTbar.so", "QBDProBar.so", "QbCore.so", "XPmenu.so"};
}

QString GetSystemFolder()
{
    QString sys = win::SystemFolder();
    if (sys.isEmpty())
        return {};
    while (sys.endsWith('/'))
        sys.chop(1);
    return sys + "/";
}

QStringList InstallComponents(const std::function<void(int)>& beforeEach,
                              const std::function<void(int)>& afterInstall, QStringList* failed)
{
    QStringList installed;
    QStringList missed;
    const QString sys = GetSystemFolder();
    if (sys.isEmpty())
        return installed;
    const QString app = win::AppPath();
    const QString regsvr32 = win::JoinPath(app, "regsvr32");
    // The libraries the components load from beside themselves go first, so that they are
    // there when registration loads the components.
    for (const QString& lib : com::PlatformLibraries())
        if (win::Dir(sys + lib, win::vbHidden | win::vbSystem | 1).isEmpty() &&
            !win::FileCopy(win::JoinPath(app, lib), sys + lib))
            missed << lib;
    const QStringList files = ComponentFiles();
    for (int i = 0; i < files.size(); ++i) {
        if (beforeEach)
            beforeEach(i);
        const QString& file = files[i];
        if (!win::Dir(sys + file, win::vbHidden | win::vbSystem | 1).isEmpty())
            continue;
        if (!win::FileCopy(win::JoinPath(app, file), sys + file)) {
            missed << file;
            continue;
        }
        // Waited for: the engine and the pictures are used right after.
        int code = 0;
        win::Shell(regsvr32, {"/s", sys + file}, true, &code);
        installed << file;
        if (afterInstall)
            afterInstall(i);
    }
    if (failed)
        *failed << missed;
    return installed;
}

void ReportFailedComponents(const QStringList& failed)
{
    if (failed.isEmpty())
        return;
    const QString text =
        QStringLiteral("组件") + failed.join(QStringLiteral("、")) +
        QStringLiteral("未能安装到系统文件夹《") + GetSystemFolder() +
        QStringLiteral("》：程序文件夹中缺少它或系统文件夹不能写入，程序的部分功能将无法使用！");
    if (auto& e = Engine()) {
        e->msGBoxXP(text, 5, false, QString());
        return;
    }
    // Without the engine its boxes are not there: the platform's box says it.
    forms::script::Shown shown;
    shown.kind = QStringLiteral("box");
    shown.prompt = text;
    if (forms::script::Scripted())
        forms::script::Take(shown);
    else
        QMessageBox::warning(nullptr, QStringLiteral("Quilmo"), text);
}

int CloseOtherProgram(const QString& exeName)
{
    int n = 0;
    const qint64 self = ::getpid();
    const QString folder = QFileInfo(win::AppPath()).canonicalFilePath();
    for (const auto& p : win::ProcessList()) {
        if (p.pid == self || !win::SameExeName(p.exeName, exeName))
            continue;
        // Only the suite's own program of that name, the one beside this program.
        const QFileInfo exe(QFile::symLinkTarget(QString("/proc/%1/exe").arg(p.pid)));
        if (exe.canonicalPath() != folder)
            continue;
        win::EndProcess(p.pid, 3000);
        ++n;
    }
    return n;
}

namespace {

int closeRequest[2] = {-1, -1};

void onTerminate(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(closeRequest[1], &c, 1);
}

} // namespace

void CloseOnRequest(QCoreApplication& app, std::function<void()> close)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, closeRequest) != 0)
        return;
    auto* notifier = new QSocketNotifier(closeRequest[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [close] {
        char c;
        [[maybe_unused]] const ssize_t n = ::read(closeRequest[0], &c, 1);
        if (close)
            close();
        QCoreApplication::quit();
    });
    struct sigaction sa = {};
    sa.sa_handler = onTerminate;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
}

} // namespace startup
