// Backups with the archiver, restoring them, and ending the system's own programs.
#include "engine/clsRegEx_impl.h"
#include "platform/ado/ado.h"
#include "platform/forms/doevents.h"
#include "platform/win/paths.h"
#include "platform/win/process.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

namespace {

const QString kAppPathsKey =
    QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\winrar.EXE");
// Debian's 7zip installs 7zz, p7zip-full 7z and 7za.
const QStringList kArchivers{QStringLiteral("7z"), QStringLiteral("7zz"), QStringLiteral("7za")};
const QStringList kOwnPrograms{QStringLiteral("QuilmoTK"), QStringLiteral("QuilmoXK"),
                               QStringLiteral("QuilmoZY"), QStringLiteral("Upload")};

// The archiver started last by this program: its end is waited on, not guessed from names, and
// its exit status tells whether the archive was written.
struct StartedArchiver
{
    std::unique_ptr<QProcess> process;
    QString archive;        // the archive written
    bool report = false;    // a run the teacher watches: its success is said too
    bool restoring = false; // DeComPress is waiting for this run
};

StartedArchiver& startedArchiver()
{
    static StartedArchiver a;
    return a;
}

// What the archiver said about its failure: its last line of error output, if any.
QString archiverComplaint(QProcess& p)
{
    const QStringList lines =
        QString::fromLocal8Bit(p.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (!lines[i].trimmed().isEmpty())
            return lines[i].trimmed();
    return QString();
}

// Why a finished run failed, "" when it succeeded; the archiver's own words are cut short so the
// message still fits its box.
QString runFailure(QProcess& p, bool withComplaint = true)
{
    if (p.error() == QProcess::FailedToStart)
        return QStringLiteral("7z不能启动");
    if (p.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("7z意外中止");
    if (p.exitCode() == 0)
        return QString();
    const QString said = withComplaint ? archiverComplaint(p).left(24) : QString();
    return QStringLiteral("7z以代码%1结束").arg(p.exitCode()) +
           (said.isEmpty() ? QString() : QStringLiteral("（") + said + QStringLiteral("）"));
}

// Starts the archiver with its output kept for the failure message; the listing goes nowhere,
// so a long one never fills a pipe nobody reads.
std::unique_ptr<QProcess> startArchiver(const QString& archiver, const QStringList& args,
                                        const QString& folder)
{
    auto p = std::make_unique<QProcess>();
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setStandardInputFile(QProcess::nullDevice());
    if (!folder.isEmpty())
        p->setWorkingDirectory(folder);
    p->start(archiver, args);
    p->waitForStarted(-1);
    return p;
}

bool isArchiverName(const QString& name)
{
    if (win::SameExeName(name, QStringLiteral("WINRAR.EXE")))
        return true;
    for (const QString& a : kArchivers)
        if (win::SameExeName(name, a))
            return true;
    return false;
}

bool folderHoldsFile(const QString& folder)
{
    const QDir dir(folder);
    return dir.exists() && !dir.entryList(QDir::Files | QDir::Hidden).isEmpty();
}

// A bank or library that opens and holds one of the tables it must hold.
bool opensAsBank(const QString& file)
{
    ado::Connection c;
    if (!c.Open(file, ado::adModeShareDenyNone))
        return false;
    bool ok = false;
    ado::Recordset rs = c.Execute("select name from sqlite_master where type='table'", nullptr, &ok);
    bool found = false;
    for (; ok && !rs.EOF(); rs.MoveNext()) {
        const QString t = rs.Fields(0).Value().toString();
        if (t == QStringLiteral("文件表") || t == QStringLiteral("作图表") || t == QStringLiteral("文档表"))
            found = true;
    }
    rs.Close();
    c.Close();
    return found;
}

} // namespace

QString clsRegEx::WinPath()
{
    const QString folder = GetString(kAppPathsKey, QStringLiteral("Path"), false);
    if (!folder.isEmpty()) {
        for (const QString& name : kArchivers) {
            const QString candidate = win::FixPath(folder + "/" + name);
            const QFileInfo info(candidate);
            if (info.isFile() && info.isExecutable())
                return candidate;
        }
    }
    for (const QString& name : kArchivers) {
        const QString found = win::FindProgram(name);
        if (!found.isEmpty())
            return found;
    }
    msGBoxXP(QStringLiteral("系统未安装7z！"), 4, false, QString());
    return QString();
}

void clsRegEx::CoMpress(bool mFiLBo, const QString& mFiLPath, const QString& mFiLname, bool QBDBlo)
{
    const QString archiver = WinPath();
    const QFileInfo file(win::FixPath(mFiLPath));
    if (archiver.isEmpty())
        return;
    const QString archive = QFileInfo(win::FixPath(mFiLname)).absoluteFilePath();
    const QString archiveName = QFileInfo(archive).fileName();
    if (!file.isFile()) {
        msGBoxXP(QStringLiteral("备份失败：要备份的文件《") + file.fileName() + QStringLiteral("》不存在！"),
                 5, false, QString());
        return;
    }
    StartedArchiver& started = startedArchiver();
    if (started.process && started.process->state() != QProcess::NotRunning) {
        msGBoxXP(QStringLiteral("上一次备份还没有结束，请稍后再备份《") + file.fileName() +
                     QStringLiteral("》！"),
                 5, false, QString());
        return;
    }
    // Run from the file's folder with the bare name, so the archive holds the name alone;
    // every path is one argument, whatever it contains.
    const QStringList args{mFiLBo ? QStringLiteral("u") : QStringLiteral("a"),
                           QStringLiteral("-t7z"),
                           QStringLiteral("-y"),
                           archive,
                           QStringLiteral("--"),
                           file.fileName()};
    started.process = startArchiver(archiver, args, file.absolutePath());
    started.archive = archive;
    started.report = QBDBlo;
    started.restoring = false;
    if (started.process->state() == QProcess::NotRunning) {
        const QString why = runFailure(*started.process);
        started.process.reset();
        msGBoxXP(QStringLiteral("备份《") + archiveName + QStringLiteral("》失败：") + why +
                     QStringLiteral("！"),
                 5, false, QString());
    }
}

void clsRegEx::DeComPress(const QString& mFiLPath, const QString& mFiLname, bool QBDBlo)
{
    const QString archiver = WinPath();
    const QString folder = win::FixPath(mFiLPath);
    const QFileInfo archive(win::FixPath(mFiLname));
    if (archiver.isEmpty())
        return;
    const auto fail = [&](const QString& why) {
        msGBoxXP(QStringLiteral("恢复失败：") + why + QStringLiteral("题库没有改变。"), 5, false, QString());
    };
    if (!archive.isFile()) {
        fail(QStringLiteral("找不到备份文件《") + archive.fileName() + QStringLiteral("》，"));
        return;
    }
    if (!folderHoldsFile(folder)) {
        fail(QStringLiteral("题库文件夹《") + folder + QStringLiteral("》不存在或是空的，"));
        return;
    }
    // The archive of <name> holds the bank <name>.QBD; it replaces the bank only once it is
    // out whole and opens.
    const QString expected = archive.completeBaseName() + ".QBD";
    QTemporaryDir scratch(QDir(folder).absoluteFilePath(".restore-XXXXXX"));
    if (!scratch.isValid()) {
        fail(QStringLiteral("不能在题库文件夹中建立临时文件夹，"));
        return;
    }
    const QStringList args{QStringLiteral("x"), QStringLiteral("-y"), "-o" + scratch.path(),
                           QStringLiteral("--"), archive.absoluteFilePath()};
    // The run is this program's archiver while it lasts, so the dialog's wait sees it; the
    // window keeps painting meanwhile, and what the teacher types waits for its end.
    StartedArchiver& started = startedArchiver();
    if (started.process && started.process->state() != QProcess::NotRunning) {
        fail(QStringLiteral("上一次备份还没有结束，"));
        return;
    }
    started.process = startArchiver(archiver, args, QString());
    started.archive = archive.absoluteFilePath();
    started.report = false;
    started.restoring = true;
    QProcess& p = *started.process;
    if (p.state() != QProcess::NotRunning) {
        QEventLoop wait;
        QObject::connect(&p, &QProcess::finished, &wait, &QEventLoop::quit);
        QObject::connect(&p, &QProcess::errorOccurred, &wait, &QEventLoop::quit);
        const forms::LettingEventsThrough waiting;
        if (p.state() != QProcess::NotRunning)
            wait.exec(QEventLoop::ExcludeUserInputEvents);
        p.waitForFinished(-1);
    }
    const QString why = runFailure(p, false);
    started.process.reset();
    started.restoring = false;
    if (!why.isEmpty()) {
        fail(QStringLiteral("《") + archive.fileName() + QStringLiteral("》已损坏或不能解压（") + why +
             QStringLiteral("），"));
        return;
    }
    QString restored;
    const QStringList held = QDir(scratch.path()).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : held)
        if (name.compare(expected, Qt::CaseInsensitive) == 0)
            restored = scratch.filePath(name);
    if (restored.isEmpty()) {
        fail(QStringLiteral("《") + archive.fileName() + QStringLiteral("》中没有《") + expected +
             QStringLiteral("》") +
             (held.isEmpty()
                  ? QString()
                  : QStringLiteral("（只有《") + held.join(QStringLiteral("》《")) + QStringLiteral("》）")) +
             QStringLiteral("，"));
        return;
    }
    if (!opensAsBank(restored)) {
        fail(QStringLiteral("《") + archive.fileName() + QStringLiteral("》中的《") + expected +
             QStringLiteral("》不是有效的题库，"));
        return;
    }
    const QString target = win::JoinPath(QDir(folder).absolutePath(), QFileInfo(restored).fileName());
    if (QFileInfo::exists(target))
        QFile::setPermissions(restored, QFile::permissions(target));
    if (!ado::ReplaceFile(restored, target)) {
        fail(QStringLiteral("题库《") + expected + QStringLiteral("》正被使用或不能写入，"));
        return;
    }
    if (QBDBlo)
        msGBoxXP(QStringLiteral("已从备份文件《") + archive.fileName() + QStringLiteral("》恢复题库《") +
                     QFileInfo(target).completeBaseName() + QStringLiteral("》！"),
                 4, false, QString());
}

bool clsRegEx::CloseExe(const QString& CloseStr)
{
    // The archiver: is the one this program started still at work? Once it has ended, its exit
    // status says whether the archive was written, and the teacher is told.
    if (isArchiverName(CloseStr)) {
        StartedArchiver& started = startedArchiver();
        if (!started.process)
            return false;
        // A restore waits for its own run and reads its end itself.
        if (started.restoring)
            return true;
        QProcess& p = *started.process;
        if (p.state() != QProcess::NotRunning && !p.waitForFinished(0))
            return true;
        const QString why = runFailure(p);
        const QString name = QFileInfo(started.archive).fileName();
        const bool report = started.report;
        started.process.reset();
        if (!why.isEmpty())
            msGBoxXP(QStringLiteral("备份《") + name + QStringLiteral("》失败：") + why +
                         QStringLiteral("！"),
                     5, false, QString());
        else if (report)
            msGBoxXP(QStringLiteral("已备份到《") + name + QStringLiteral("》！"), 4, false, QString());
        return false;
    }
    // Only the system's own programs are ended, never this process.
    bool own = false;
    for (const QString& p : kOwnPrograms)
        own = own || win::SameExeName(CloseStr, p);
    if (own)
        win::TerminateFirstProcess(CloseStr);
    return false;
}
