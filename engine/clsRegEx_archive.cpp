// Backups with the archiver, restoring them, and ending the system's own programs.
#include "engine/clsRegEx_impl.h"
#include "platform/ado/ado.h"
#include "platform/win/paths.h"
#include "platform/win/process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <unistd.h>

namespace {

const QString kAppPathsKey =
    QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\winrar.EXE");
// Debian's 7zip installs 7zz, p7zip-full 7z and 7za.
const QStringList kArchivers{QStringLiteral("7z"), QStringLiteral("7zz"), QStringLiteral("7za")};
const QStringList kOwnPrograms{QStringLiteral("QuilmoTK"), QStringLiteral("QuilmoXK"),
                               QStringLiteral("QuilmoZY"), QStringLiteral("Upload")};

// The archiver started last by this program, so its end is waited on, not guessed from names.
struct StartedArchiver
{
    qint64 pid = -1;
    QByteArray started; // the process's start time, which tells it from a later one of the same id
};

StartedArchiver& startedArchiver()
{
    static StartedArchiver a;
    return a;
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

// The fields of /proc/<pid>/stat after the command name; empty when the process is gone.
QList<QByteArray> statFields(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray s = stat.read(4096);
    const qsizetype close = s.lastIndexOf(')');
    return close < 0 ? QList<QByteArray>{} : s.mid(close + 2).split(' ');
}

QByteArray startTime(qint64 pid)
{
    const QList<QByteArray> f = statFields(pid);
    return f.size() > 19 ? f[19] : QByteArray();
}

bool startedArchiverRuns()
{
    StartedArchiver& a = startedArchiver();
    if (a.pid <= 0)
        return false;
    const QList<QByteArray> f = statFields(a.pid);
    if (f.size() <= 19 || f[0] == "Z" || f[19] != a.started) {
        a.pid = -1;
        return false;
    }
    return true;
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

void clsRegEx::CoMpress(bool mFiLBo, const QString& mFiLPath, const QString& mFiLname, bool)
{
    const QString archiver = WinPath();
    const QFileInfo file(win::FixPath(mFiLPath));
    if (archiver.isEmpty() || !file.isFile())
        return;
    const QString archive = QFileInfo(win::FixPath(mFiLname)).absoluteFilePath();
    // Run from the file's folder with the bare name, so the archive holds the name alone;
    // every path is one argument, whatever it contains.
    const QStringList args{mFiLBo ? QStringLiteral("u") : QStringLiteral("a"),
                           QStringLiteral("-t7z"),
                           QStringLiteral("-y"),
                           archive,
                           QStringLiteral("--"),
                           file.fileName()};
    const qint64 pid = win::Shell(archiver, args, false, nullptr, file.absolutePath());
    if (pid > 0)
        startedArchiver() = {pid, startTime(pid)};
}

void clsRegEx::DeComPress(const QString& mFiLPath, const QString& mFiLname, bool)
{
    const QString archiver = WinPath();
    const QString folder = win::FixPath(mFiLPath);
    const QFileInfo archive(win::FixPath(mFiLname));
    if (archiver.isEmpty() || !folderHoldsFile(folder) || !archive.isFile())
        return;
    // The archive of <name> holds the bank <name>.QBD; it replaces the bank only once it is
    // out whole and opens.
    const QString expected = archive.completeBaseName() + ".QBD";
    QTemporaryDir scratch(QDir(folder).absoluteFilePath(".restore-XXXXXX"));
    if (!scratch.isValid())
        return;
    int exitCode = -1;
    const QStringList args{QStringLiteral("x"), QStringLiteral("-y"), "-o" + scratch.path(),
                           QStringLiteral("--"), archive.absoluteFilePath()};
    if (win::Shell(archiver, args, true, &exitCode) < 0 || exitCode != 0)
        return;
    QString restored;
    for (const QString& name : QDir(scratch.path()).entryList(QDir::Files))
        if (name.compare(expected, Qt::CaseInsensitive) == 0)
            restored = scratch.filePath(name);
    if (restored.isEmpty() || !opensAsBank(restored))
        return;
    const QString target = win::JoinPath(QDir(folder).absolutePath(), QFileInfo(restored).fileName());
    if (QFileInfo::exists(target))
        QFile::setPermissions(restored, QFile::permissions(target));
    ado::ReplaceFile(restored, target);
}

bool clsRegEx::CloseExe(const QString& CloseStr)
{
    // The archiver: is the one this program started still at work?
    if (isArchiverName(CloseStr))
        return startedArchiverRuns();
    // Only the system's own programs are ended, never this process.
    bool own = false;
    for (const QString& p : kOwnPrograms)
        own = own || win::SameExeName(CloseStr, p);
    if (own)
        win::TerminateFirstProcess(CloseStr);
    return false;
}
