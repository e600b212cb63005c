#include "platform/win/process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace win {

namespace {

QByteArray readSmall(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(4096);
}

// Name of the executable: the target of /proc/<pid>/exe, else argv[0], else comm.
QString exeNameOf(const QString& pidDir)
{
    QString target = QFile::symLinkTarget(pidDir + "/exe");
    if (!target.isEmpty()) {
        if (target.endsWith(" (deleted)"))
            target.chop(10);
        return QFileInfo(target).fileName();
    }
    const QByteArray cmd = readSmall(pidDir + "/cmdline");
    if (!cmd.isEmpty()) {
        const QByteArray argv0 = cmd.left(cmd.indexOf('\0'));
        if (!argv0.isEmpty())
            return QFileInfo(QString::fromLocal8Bit(argv0)).fileName();
    }
    return QString::fromLocal8Bit(readSmall(pidDir + "/comm")).trimmed();
}

uid_t ownerOf(const QString& pidDir)
{
    const QFileInfo fi(pidDir);
    return static_cast<uid_t>(fi.ownerId());
}

bool isGone(qint64 pid)
{
    // Reap it when it is our own child; a zombie counts as ended.
    ::waitpid(static_cast<pid_t>(pid), nullptr, WNOHANG);
    if (::kill(static_cast<pid_t>(pid), 0) != 0)
        return true;
    const QByteArray stat = readSmall(QString("/proc/%1/stat").arg(pid));
    const qsizetype close = stat.lastIndexOf(')');
    return close >= 0 && close + 2 < stat.size() && stat[close + 2] == 'Z';
}

QString stripExe(const QString& name)
{
    QString n = QFileInfo(name).fileName();
    if (n.endsWith(".exe", Qt::CaseInsensitive))
        n.chop(4);
    return n;
}

} // namespace

QList<ProcessEntry> ProcessList()
{
    QList<ProcessEntry> out;
    const QDir proc("/proc");
    const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& e : entries) {
        bool ok = false;
        const qint64 pid = e.toLongLong(&ok);
        if (!ok)
            continue;
        const QString name = exeNameOf("/proc/" + e);
        if (!name.isEmpty())
            out.append({pid, name});
    }
    std::sort(out.begin(), out.end(),
              [](const ProcessEntry& a, const ProcessEntry& b) { return a.pid < b.pid; });
    return out;
}

bool SameExeName(const QString& a, const QString& b)
{
    return stripExe(a).compare(stripExe(b), Qt::CaseInsensitive) == 0;
}

bool ProcessRuns(const QString& exeName)
{
    const qint64 self = ::getpid();
    for (const ProcessEntry& p : ProcessList())
        if (p.pid != self && SameExeName(p.exeName, exeName) && !isGone(p.pid))
            return true;
    return false;
}

bool TerminateFirstProcess(const QString& exeName)
{
    const qint64 self = ::getpid();
    const uid_t me = ::getuid();
    for (const ProcessEntry& p : ProcessList()) {
        if (p.pid == self || !SameExeName(p.exeName, exeName))
            continue;
        // Only the user's own processes are ours to end.
        if (me != 0 && ownerOf(QString("/proc/%1").arg(p.pid)) != me)
            continue;
        if (isGone(p.pid))
            continue;
        return EndProcess(p.pid);
    }
    return false;
}

bool EndProcess(qint64 pid, int graceMs)
{
    if (pid <= 0 || pid == ::getpid())
        return false;
    if (::kill(static_cast<pid_t>(pid), SIGTERM) != 0)
        return false;
    for (int waited = 0; waited < graceMs; waited += 20) {
        if (isGone(pid))
            return true;
        QThread::msleep(20);
    }
    return TerminateProcess(pid);
}

bool TerminateProcess(qint64 pid)
{
    if (pid <= 0 || pid == ::getpid())
        return false;
    if (::kill(static_cast<pid_t>(pid), SIGKILL) != 0)
        return false;
    for (int i = 0; i < 100 && !isGone(pid); ++i)
        QThread::msleep(10);
    return true;
}

bool CloseProgram(const QString& programFile, int graceMs)
{
    // /proc names the real file: resolve the folder's links the same way.
    const QFileInfo info(programFile);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        return true;
    const QString target = folder + "/" + info.fileName();
    const qint64 self = ::getpid();
    const uid_t me = ::getuid();
    bool allGone = true;
    const QDir proc("/proc");
    for (const QString& e : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const qint64 pid = e.toLongLong(&ok);
        if (!ok || pid == self)
            continue;
        QString exe = QFile::symLinkTarget("/proc/" + e + "/exe");
        if (exe.endsWith(" (deleted)"))
            exe.chop(10);
        if (exe != target)
            continue;
        if (me != 0 && ownerOf("/proc/" + e) != me)
            continue;
        if (!isGone(pid) && !EndProcess(pid, graceMs))
            allGone = false;
    }
    return allGone;
}

qint64 Shell(const QString& program, const QStringList& args, bool wait, int* exitCode,
             const QString& workingDir)
{
    if (program.isEmpty())
        return -1;
    if (!wait) {
        qint64 pid = -1;
        if (!QProcess::startDetached(program, args, workingDir, &pid))
            return -1;
        return pid;
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    if (!workingDir.isEmpty())
        p.setWorkingDirectory(workingDir);
    p.start(program, args);
    if (!p.waitForStarted(-1))
        return -1;
    const qint64 pid = p.processId();
    p.waitForFinished(-1);
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return pid;
}

bool ShellExecuteOpen(const QString& fileOrUrl)
{
    const QString opener = FindProgram("xdg-open");
    if (opener.isEmpty() || fileOrUrl.isEmpty())
        return false;
    return Shell(opener, {fileOrUrl}) > 0;
}

QString FindProgram(const QString& name)
{
    return QStandardPaths::findExecutable(name);
}

} // namespace win
