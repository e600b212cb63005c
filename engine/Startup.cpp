#include "engine/Startup.h"

#include "engine/Engine.h"
#include "platform/com/com.h"
#include "platform/forms/script.h"
#include "platform/win/paths.h"
#include "platform/win/process.h"
#include "platform/word/application.h"
#include "platform/word/document.h"

#include <QCoreApplication>
#include <QDir>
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
bool closeRequested = false;

void onTerminate(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(closeRequest[1], &c, 1);
}

} // namespace

void CloseOnRequest(QCoreApplication& app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, closeRequest) != 0)
        return;
    auto* notifier = new QSocketNotifier(closeRequest[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char c;
        [[maybe_unused]] const ssize_t n = ::read(closeRequest[0], &c, 1);
        // This may run inside a box or a member that lets events through: whatever it uses stays
        // until it has returned. exit() ends the loops without closing windows (quit() would
        // close them, and their unload handlers free the engine under the running member).
        closeRequested = true;
        QCoreApplication::exit(0);
    });
    struct sigaction sa = {};
    sa.sa_handler = onTerminate;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
}

bool CloseRequested()
{
    return closeRequested;
}

void ClearCloseRequest()
{
    closeRequested = false;
}

int Exec(QCoreApplication& app)
{
    // A request that came during start-up (a box of Main) has ended only the loops open then.
    if (closeRequested)
        return 0;
    return app.exec();
}

std::vector<word::Document> UnsavedDocuments()
{
    std::vector<word::Document> out;
    if (const auto app = word::Application::GetObject())
        for (const word::Document& d : app->Documents().all())
            if (!d.Saved())
                out.push_back(d);
    return out;
}

QString DocumentNames(const std::vector<word::Document>& docs)
{
    QStringList names;
    for (const word::Document& d : docs)
        names << QStringLiteral("《") + d.Name() + QStringLiteral("》");
    return names.join(QStringLiteral("、"));
}

namespace {

// A free name in the program folder's paper folder WordFile for a document that never had a file.
QString fileForUntitled(const word::Document& d)
{
    const QString folder = win::JoinPath(win::AppPath(), QStringLiteral("WordFile"));
    QDir().mkpath(folder);
    QString base = d.Name();
    for (const QChar c : QStringLiteral("/\\:*?\"<>|"))
        base.replace(c, QLatin1Char('_'));
    if (base.trimmed().isEmpty())
        base = QStringLiteral("文档");
    QString path = win::JoinPath(folder, base + QStringLiteral(".docx"));
    for (int k = 2; QFileInfo::exists(path); ++k)
        path = win::JoinPath(folder, base + QStringLiteral("(%1).docx").arg(k));
    return path;
}

} // namespace

QStringList SaveDocuments(const std::vector<word::Document>& docs, QStringList* failed)
{
    QStringList written;
    for (word::Document d : docs) {
        const bool hasFile = QFileInfo(d.FullName()).isAbsolute();
        const QString path = hasFile ? d.FullName() : fileForUntitled(d);
        if (hasFile ? d.Save() : d.SaveAs(path)) {
            written << path;
            continue;
        }
        if (failed) {
            const auto app = word::Application::GetObject();
            const QString why = app ? app->LastError() : QString();
            *failed << QStringLiteral("《") + d.Name() + QStringLiteral("》未能保存到《") +
                           QDir::toNativeSeparators(path) + QStringLiteral("》") +
                           (why.isEmpty() ? QString() : QStringLiteral("：") + why);
        }
    }
    return written;
}

bool KeepDocumentsAtExit()
{
    const std::vector<word::Document> docs = UnsavedDocuments();
    auto& e = Engine();
    if (docs.empty())
        return true;
    if (!e) {
        // No box to ask with: kept rather than dropped unasked.
        SaveDocuments(docs);
        return true;
    }
    const bool save = e->msGBoxXP(
        DocumentNames(docs) +
            QStringLiteral("有未保存的修改。选择《确定》保存打开的文档，选择《退出》不保存打开的文档！"),
        2, true, QStringLiteral("请选择退出前对打开文档的处理！"));
    // Asked to close meanwhile: nobody chose, so nothing is dropped; the end saves them.
    if (CloseRequested() || !save)
        return true;
    QStringList failed;
    SaveDocuments(docs, &failed);
    if (failed.isEmpty())
        return true;
    e->msGBoxXP(failed.join(QStringLiteral("；")) +
                    QStringLiteral("。程序没有退出：请在文字处理窗口中另存这些文档，再退出。"),
                4, false, QString());
    return false;
}

void KeepDocumentsAtClose()
{
    SaveDocuments(UnsavedDocuments());
}

} // namespace startup
