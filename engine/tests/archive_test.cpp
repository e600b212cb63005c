// Backups with the archiver, restoring them, and ending the system's own programs.
#include "engine/tests/question_fixture.h"
#include "platform/forms/script.h"
#include "platform/win/process.h"
#include "platform/win/registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <csignal>

using namespace enginetest;

namespace {

const QString kAppPaths = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\winrar.EXE";

class ArchiveTest : public OpenBankTest
{
protected:
    bool waitForArchiver()
    {
        QElapsedTimer t;
        t.start();
        while (engine->CloseExe("winrar.exe")) {
            if (t.elapsed() > 30000)
                return false;
            QThread::msleep(20);
        }
        return true;
    }
};

TEST_F(ArchiveTest, BackupRunsTheArchiverWithOneArgumentPerPath)
{
    qbtest::StubPrograms stubs;
    ASSERT_TRUE(stubs.add("7z"));
    const QString folder = dataPath() + "/备份 文件夹";
    QDir().mkpath(folder);
    struct Case
    {
        bool update;
        QString command;
    } cases[] = {{false, "a"}, {true, "u"}};
    for (const Case& c : cases) {
        engine->CoMpress(c.update, backslashed(bank), backslashed(folder + "/物理.7z"), false);
        ASSERT_TRUE(waitForArchiver());
    }
    // The record ends each run with a "--" line, as the arguments do before the file name.
    QStringList want;
    for (const Case& c : cases)
        want << c.command << "-t7z"
             << "-y" << folder + "/物理.7z"
             << "--"
             << "物理.QBD"
             << "--";
    const auto recorded = [&] {
        return QString::fromUtf8(fileBytes(stubs.folder() + "/7z.args")).split('\n', Qt::SkipEmptyParts);
    };
    EXPECT_EQ(recorded(), want) << recorded().join("|").toStdString() << " / "
                                << want.join("|").toStdString();

    // Nothing to pack: nothing starts.
    engine->CoMpress(false, backslashed(dataPath() + "/没有.QBD"), backslashed(folder + "/没有.7z"), false);
    EXPECT_EQ(recorded(), want) << recorded().join("|").toStdString() << " / "
                                << want.join("|").toStdString();
}

TEST_F(ArchiveTest, TheArchiversExitStatusDecidesWhatTheTeacherIsTold)
{
    const struct
    {
        const char* what;
        int exitCode;
        bool watched;     // the dialog's run, whose success is said too
        const char* said; // "" when nothing is said
    } cases[] = {
        {"success, watched", 0, true, "已备份到《物理.7z》！"},
        {"success, in the background", 0, false, ""},
        {"failure, watched", 2, true, "备份《物理.7z》失败：7z以代码2结束（ERROR: 不能写入）！"},
        {"failure, in the background", 7, false, "备份《物理.7z》失败：7z以代码7结束（ERROR: 不能写入）！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qbtest::StubPrograms stubs;
        ASSERT_TRUE(stubs.add("7z", c.exitCode, c.exitCode ? "echo 'ERROR: 不能写入' >&2" : ""));
        forms::script::Reset();
        engine->CoMpress(false, backslashed(bank), backslashed(dataPath() + "/物理.7z"), c.watched);
        ASSERT_TRUE(waitForArchiver());
        QStringList said;
        for (const auto& shown : forms::script::History())
            said << shown.prompt;
        EXPECT_EQ(said, *c.said ? QStringList{QString::fromUtf8(c.said)} : QStringList{});
        EXPECT_FALSE(engine->CloseExe("7z")); // told once
    }
}

TEST_F(ArchiveTest, WithoutArchiverTheUserIsToldAndNothingStarts)
{
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", rootPath().toLocal8Bit());
    EXPECT_EQ(engine->WinPath(), "");
    engine->CoMpress(false, bank, dataPath() + "/物理.7z", false);
    qputenv("PATH", oldPath);
    const auto history = forms::script::History();
    ASSERT_EQ(history.size(), 2);
    EXPECT_EQ(history[0].prompt, "系统未安装7z！");
    EXPECT_EQ(history[0].icon, 4);
    EXPECT_FALSE(history[0].exitButton);
    EXPECT_FALSE(QFile::exists(dataPath() + "/物理.7z"));
}

TEST_F(ArchiveTest, ArchiverIsFoundThroughTheRegistryFirst)
{
    qbtest::StubPrograms stubs;
    ASSERT_TRUE(stubs.add("7z"));
    QDir().mkpath(rootPath() + "/7-Zip");
    QFile::copy(stubs.folder() + "/7z", rootPath() + "/7-Zip/7zz");
    QFile::setPermissions(rootPath() + "/7-Zip/7zz", QFile::permissions(stubs.folder() + "/7z"));
    ASSERT_TRUE(win::reg::SetValue(win::reg::HKEY_LOCAL_MACHINE, kAppPaths, "Path", rootPath() + "/7-Zip"));
    EXPECT_EQ(engine->WinPath(), rootPath() + "/7-Zip/7zz");
}

TEST_F(ArchiveTest, BackupRestoresToTheSameBank)
{
    const QString archiver = qbtest::RealArchiver();
    if (archiver.isEmpty())
        GTEST_SKIP() << "no 7-Zip program installed";
    ASSERT_TRUE(
        win::reg::SetValue(win::reg::HKEY_LOCAL_MACHINE, kAppPaths, "Path", QFileInfo(archiver).path()));
    exec("Insert into 文件表(章节,题型,能力) Values('长度','选择题','理解')");
    engine->CloseMdbConn();
    const QByteArray saved = fileBytes(bank);
    const QString folder = rootPath() + "/备 份";
    QDir().mkpath(folder);
    const QString archive = folder + "/物理.7z";
    engine->CoMpress(false, backslashed(bank), backslashed(archive), false);
    ASSERT_TRUE(waitForArchiver());
    ASSERT_TRUE(QFile::exists(archive));

    ASSERT_TRUE(runSql(bank, "delete from 文件表"));
    engine->DeComPress(backslashed(dataPath() + "/"), backslashed(archive), false);
    EXPECT_EQ(fileBytes(bank), saved);
    EXPECT_EQ(QDir(dataPath()).entryList(QStringList{".restore*"}, QDir::AllEntries | QDir::Hidden),
              QStringList{});

    // An archive without this bank, or with a damaged one, leaves the bank alone.
    ASSERT_TRUE(runSql(bank, "delete from 文件表"));
    const QByteArray emptied = fileBytes(bank);
    const QString scratch = rootPath() + "/scratch";
    QDir().mkpath(scratch);
    writeFile(scratch + "/物理.QBD", "not a bank");
    writeFile(scratch + "/化学.QBD", saved);
    int code = -1;
    win::Shell(archiver, {"a", "-t7z", "-y", folder + "/坏的.7z", "物理.QBD"}, true, &code, scratch);
    win::Shell(archiver, {"a", "-t7z", "-y", folder + "/物理2.7z", "化学.QBD"}, true, &code, scratch);
    QFile::rename(folder + "/坏的.7z", folder + "/物理.7z.tmp");
    QFile::remove(archive);
    QFile::rename(folder + "/物理.7z.tmp", archive);
    for (const QString& a : {archive, folder + "/物理2.7z"}) {
        engine->DeComPress(dataPath() + "/", a, false);
        EXPECT_EQ(fileBytes(bank), emptied) << a.toStdString();
    }
    EXPECT_FALSE(QFile::exists(dataPath() + "/化学.QBD"));

    // Into a folder without files nothing happens.
    const QString emptyFolder = rootPath() + "/空/";
    QDir().mkpath(emptyFolder);
    engine->DeComPress(emptyFolder, folder + "/物理2.7z", false);
    EXPECT_TRUE(QDir(emptyFolder).entryList(QDir::Files).isEmpty());
}

// A program of ours to end: a copy of sleep under the given name.
qint64 startAs(const QString& folder, const QString& name)
{
    const QString exe = folder + "/" + name;
    QFile::copy(win::FindProgram("sleep"), exe);
    QFile::setPermissions(exe, QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
    return win::Shell(exe, {"30"});
}

bool runs(qint64 pid)
{
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray s = stat.readAll();
    const qsizetype close = s.lastIndexOf(')');
    return !(close >= 0 && close + 2 < s.size() && s[close + 2] == 'Z');
}

TEST_F(ArchiveTest, CloseExeEndsOnlyTheSystemsOwnPrograms)
{
    const QString foreign = QString("qbtest-sleeper-%1").arg(QCoreApplication::applicationPid());
    const qint64 other = startAs(rootPath(), foreign);
    ASSERT_GT(other, 0);
    EXPECT_FALSE(engine->CloseExe(foreign));
    QThread::msleep(100);
    EXPECT_TRUE(runs(other));
    ::kill(static_cast<pid_t>(other), SIGKILL);

    if (win::ProcessRuns("QuilmoZY"))
        GTEST_SKIP() << "a QuilmoZY of someone else is running";
    const qint64 own = startAs(rootPath(), "QuilmoZY");
    ASSERT_GT(own, 0);
    QElapsedTimer t;
    t.start();
    while (!win::ProcessRuns("QuilmoZY") && t.elapsed() < 5000)
        QThread::msleep(10);
    EXPECT_FALSE(engine->CloseExe("quilmozy.EXE"));
    t.restart();
    while (runs(own) && t.elapsed() < 10000)
        QThread::msleep(20);
    EXPECT_FALSE(runs(own));
    EXPECT_FALSE(engine->CloseExe("QuilmoZY"));
}

} // namespace
