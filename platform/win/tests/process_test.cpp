#include "platform/win/process.h"
#include "tests/harness/harness.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <unistd.h>

using namespace win;

namespace {

// A copy of sleep under a name no other program uses.
QString uniqueSleeper(const QString& folder)
{
    const QString name = QString("qbsleep%1x%2").arg(::getpid()).arg(rand() % 100000);
    const QString path = folder + "/" + name;
    if (!QFile::copy(FindProgram("sleep"), path))
        return {};
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
    return path;
}

bool waitFor(const std::function<bool()>& cond, int ms = 5000)
{
    for (int i = 0; i < ms / 20; ++i) {
        if (cond())
            return true;
        QThread::msleep(20);
    }
    return cond();
}

} // namespace

using Processes = qbtest::ProgramFolderTest;

TEST(ProcessNames, CompareIgnoringCaseAndExe)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"QuilmoXK", "QUILMOXK.EXE", true}, {"quilmoxk.exe", "QuilmoXK", true},
        {"QuilmoXK", "QuilmoX", false},     {"/opt/q/QuilmoTK", "quilmotk.EXE", true},
        {"Upload", "Upload.exep", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SameExeName(c.a, c.b), c.same) << c.a << " " << c.b;
}

TEST_F(Processes, ListsFindsAndEndsAProcessByName)
{
    const QString exe = uniqueSleeper(appPath());
    ASSERT_FALSE(exe.isEmpty());
    const QString name = QFileInfo(exe).fileName();
    EXPECT_FALSE(ProcessRuns(name));
    EXPECT_FALSE(TerminateFirstProcess(name));

    const qint64 pid = Shell(exe, {"30"});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(waitFor([&] { return ProcessRuns(name + ".EXE"); }));
    bool listed = false;
    for (const ProcessEntry& p : ProcessList())
        listed = listed || (p.pid == pid && p.exeName == name);
    EXPECT_TRUE(listed);

    EXPECT_TRUE(TerminateFirstProcess(name.toUpper()));
    EXPECT_TRUE(waitFor([&] { return !ProcessRuns(name); }));
}

TEST_F(Processes, EndsByIdAndNeverItself)
{
    const QString exe = uniqueSleeper(appPath());
    const qint64 pid = Shell(exe, {"30"});
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(EndProcess(pid, 2000));
    EXPECT_FALSE(EndProcess(::getpid()));
    EXPECT_FALSE(TerminateProcess(::getpid()));
    EXPECT_FALSE(EndProcess(-1));
}

TEST_F(Processes, ClosesOnlyTheProgramOfThatFile)
{
    // Two copies of one program under the same name in two folders: closing the one of this
    // installation leaves the other running.
    const QString mine = uniqueSleeper(appPath());
    ASSERT_FALSE(mine.isEmpty());
    QTemporaryDir other;
    const QString theirs = other.path() + "/" + QFileInfo(mine).fileName();
    ASSERT_TRUE(QFile::copy(mine, theirs));
    QFile::setPermissions(theirs, QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
    const qint64 a = Shell(mine, {"30"}), b = Shell(theirs, {"30"});
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    const auto runsFrom = [](qint64 pid, const QString& file) {
        return QFile::symLinkTarget(QString("/proc/%1/exe").arg(pid)) == QFileInfo(file).canonicalFilePath();
    };
    ASSERT_TRUE(waitFor([&] { return runsFrom(a, mine) && runsFrom(b, theirs); }));
    EXPECT_TRUE(CloseProgram(mine, 2000));
    EXPECT_TRUE(waitFor([&] { return ::kill(pid_t(a), 0) != 0; }));
    EXPECT_EQ(::kill(pid_t(b), 0), 0);
    EXPECT_TRUE(CloseProgram(mine, 2000)); // none left is success
    EXPECT_TRUE(EndProcess(b, 2000));
}

TEST_F(Processes, StartsWithAnArgumentVector)
{
    qbtest::StubPrograms stubs;
    ASSERT_TRUE(stubs.add("qbstubrec", 3));
    int code = -99;
    const QStringList args{"a b", "\"quoted\"", "$(echo no)", "中文 参数", "; rm -rf x"};
    ASSERT_GT(Shell(FindProgram("qbstubrec"), args, true, &code), 0);
    EXPECT_EQ(code, 3);
    ASSERT_EQ(stubs.runs("qbstubrec").size(), 1);
    EXPECT_EQ(stubs.runs("qbstubrec")[0], args);
    EXPECT_EQ(Shell(appPath() + "/no-such-program", {}, true), -1);
    EXPECT_EQ(Shell("", {}), -1);
}

TEST_F(Processes, OpenHandlerIsStartedWithTheFile)
{
    qbtest::StubPrograms stubs;
    ASSERT_TRUE(stubs.add("xdg-open"));
    ASSERT_TRUE(ShellExecuteOpen(dataPath() + "/Quilmo帮助.html"));
    ASSERT_TRUE(waitFor([&] { return stubs.runs("xdg-open").size() == 1; }));
    EXPECT_EQ(stubs.runs("xdg-open")[0], QStringList{dataPath() + "/Quilmo帮助.html"});
}
