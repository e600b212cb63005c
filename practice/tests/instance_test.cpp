// The program as a process: one instance per installation, and the teacher's program and this
// one asking each other to close.
#include "engine/Startup.h"
#include "platform/com/com.h"
#include "platform/win/paths.h"
#include "tests/harness/harness.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

namespace {

class Instances : public qbtest::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        if (qgetenv("QB_DIST_DIR").isEmpty())
            qputenv("QB_DIST_DIR", QB_PRACTICE_DIST_DIR);
        ProgramFolderTest::SetUp();
        for (const QString& f : startup::ComponentFiles() + com::PlatformLibraries())
            ASSERT_TRUE(copyFromDist(f)) << f.toStdString();
        ASSERT_TRUE(copyFromDist("regsvr32"));
        ASSERT_TRUE(copyFromDist("QuilmoXK"));
    }
    void TearDown() override
    {
        for (QProcess* p : started) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(2000);
            }
            delete p;
        }
        ProgramFolderTest::TearDown();
    }
    QProcess* start(const QString& program, const QStringList& args = {})
    {
        auto* p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(appPath());
        p->start(program, args);
        started << p;
        EXPECT_TRUE(p->waitForStarted(5000));
        return p;
    }
    // Waits until the student's program holds its instance lock and shows its chooser.
    bool running(QProcess* p)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 15000 && p->state() == QProcess::Running) {
            const QStringList locks = QDir(win::PlatformRoot()).entryList({"QuilmoXK-*.lock"}, QDir::Files);
            QFile f(locks.isEmpty() ? QString() : win::PlatformRoot() + "/" + locks.first());
            if (f.open(QIODevice::ReadOnly) && f.readLine().trimmed().toLongLong() == p->processId() &&
                QFile::exists(startup::GetSystemFolder() + "XPmenu.so")) {
                QThread::msleep(300);
                return true;
            }
            QThread::msleep(50);
        }
        return false;
    }
    QList<QProcess*> started;
};

} // namespace

TEST_F(Instances, SecondStudentProgramBringsTheFirstForwardAndEnds)
{
    QProcess* first = start(appPath() + "/QuilmoXK");
    ASSERT_TRUE(running(first));
    QProcess* second = start(appPath() + "/QuilmoXK");
    ASSERT_TRUE(second->waitForFinished(10000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    // The first goes on; asked to close as the teacher's program asks it, it closes in order: its
    // instance lock goes with it. (The exit status is not ours to read: the asking reaps it.)
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_EQ(startup::CloseOtherProgram("QuilmoXK.EXE"), 1);
    ASSERT_TRUE(first->waitForFinished(8000));
    EXPECT_TRUE(QDir(win::PlatformRoot()).entryList({"QuilmoXK-*.lock"}, QDir::Files).isEmpty());
}

TEST_F(Instances, StudentProgramAsksTheTeachersProgramOfItsFolderToClose)
{
    // Stand-ins for the teacher's program: one in this program folder, one elsewhere.
    ASSERT_TRUE(QFile::copy(QB_LOCKHOLDER, appPath() + "/QuilmoTK"));
    QDir().mkpath(rootPath() + "/other");
    ASSERT_TRUE(QFile::copy(QB_LOCKHOLDER, rootPath() + "/other/QuilmoTK"));
    QProcess* teacher = start(appPath() + "/QuilmoTK", {rootPath() + "/tk.lock", rootPath() + "/tk.txt"});
    QProcess* elsewhere =
        start(rootPath() + "/other/QuilmoTK", {rootPath() + "/tk2.lock", rootPath() + "/tk2.txt"});
    ASSERT_TRUE(teacher->waitForReadyRead(5000));
    ASSERT_TRUE(elsewhere->waitForReadyRead(5000));
    QProcess* student = start(appPath() + "/QuilmoXK");
    ASSERT_TRUE(teacher->waitForFinished(8000));
    QFile marker(rootPath() + "/tk.txt");
    ASSERT_TRUE(marker.open(QIODevice::ReadOnly));
    EXPECT_EQ(marker.readAll(), "closed"); // asked, not killed
    EXPECT_TRUE(running(student));
    EXPECT_EQ(elsewhere->state(), QProcess::Running);
}
