#include "manager/basCON.h"
#include "manager/frmMain.h"
#include "manager/tests/manager_fixture.h"
#include "platform/forms/script.h"

#include "engine/Engine.h"
#include "platform/com/com.h"
#include "platform/win/paths.h"
#include "platform/win/process.h"
#include "platform/win/registry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QThread>

using mgrtest::ManagerTest;

namespace {

class Components : public qbtest::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        if (qgetenv("QB_DIST_DIR").isEmpty())
            qputenv("QB_DIST_DIR", QB_MANAGER_DIST_DIR);
        ProgramFolderTest::SetUp();
        for (const QString& f : basCON::ComponentFiles() + com::PlatformLibraries())
            ASSERT_TRUE(copyFromDist(f)) << f.toStdString();
        ASSERT_TRUE(copyFromDist("regsvr32"));
    }
    void TearDown() override
    {
        DropEngine();
        ProgramFolderTest::TearDown();
    }
};

} // namespace

TEST_F(Components, SystemFolderEndsInOneSeparator)
{
    const QString sys = basCON::GetSystemFolder();
    EXPECT_TRUE(sys.endsWith('/'));
    EXPECT_FALSE(sys.endsWith("//"));
    EXPECT_TRUE(sys.startsWith(rootPath()));
}

TEST_F(Components, MissingOnesAreCopiedAndRegisteredBeforeTheCheckReturns)
{
    const struct
    {
        const char* name;
        QStringList present;
        QStringList installed;
        bool dataWritten;
    } cases[] = {
        {"all missing", {}, {"QlmTbar.so", "QBDProBar.so", "QbCore.so", "XPmenu.so"}, true},
        {"all present", {"QlmTbar.so", "QBDProBar.so", "QbCore.so", "XPmenu.so"}, {}, false},
        {"only the engine missing", {"QlmTbar.so", "QBDProBar.so", "XPmenu.so"}, {"QbCore.so"}, false},
        {"only the menu icons missing", {"QlmTbar.so", "QBDProBar.so", "QbCore.so"}, {"XPmenu.so"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString sys = basCON::GetSystemFolder();
        for (const QString& f : basCON::ComponentFiles())
            QFile::remove(sys + f);
        win::reg::DeleteKey(win::reg::HKEY_CURRENT_USER, "Software\\QuilmoTk");
        win::reg::DeleteKey(win::reg::HKEY_LOCAL_MACHINE, "Software\\Classes");
        DropEngine();
        for (const QString& f : c.present) {
            ASSERT_TRUE(QFile::copy(appPath() + "/" + f, sys + f));
            if (f == "QbCore.so") {
                ASSERT_EQ(com::RegisterServer(sys + f, false), com::S_OK);
            }
        }
        EXPECT_EQ(basCON::InstallComponents(), c.installed);
        for (const QString& f : c.installed)
            EXPECT_TRUE(QFile::exists(sys + f)) << f.toStdString();
        // Registration was waited for: the classes are usable at once.
        EXPECT_FALSE(com::ClsidFromProgId("QbCore.clsRegEx").isEmpty());
        EXPECT_EQ(win::reg::QueryValue(win::reg::HKEY_CURRENT_USER, "Software\\QuilmoTk", "m_DATA")
                      .value_or("none"),
                  c.dataWritten ? QString("30") : QString("none"));
    }
}

TEST_F(Components, ReadOnlyComponentCountsAsPresent)
{
    const QString sys = basCON::GetSystemFolder();
    basCON::InstallComponents();
    QFile::setPermissions(sys + "QlmTbar.so", QFile::ReadOwner);
    EXPECT_TRUE(basCON::InstallComponents().isEmpty());
}

TEST_F(Components, AComponentThatCannotBeCopiedIsReportedNotListed)
{
    QFile::remove(appPath() + "/XPmenu.so");
    forms::script::Reset();
    const QStringList installed = basCON::InstallComponents();
    EXPECT_FALSE(installed.contains("XPmenu.so"));
    EXPECT_TRUE(installed.contains("QbCore.so"));
    EXPECT_FALSE(QFile::exists(basCON::GetSystemFolder() + "XPmenu.so"));
    EXPECT_FALSE(com::ClsidFromProgId("QbCore.clsRegEx").isEmpty());
    QStringList said;
    for (const auto& s : forms::script::History())
        said << s.prompt;
    ASSERT_EQ(said.size(), 1) << said.join("|").toStdString();
    EXPECT_TRUE(said[0].startsWith("组件XPmenu.so未能安装到系统文件夹")) << said[0].toStdString();
}

namespace {

class Instances : public qbtest::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        if (qgetenv("QB_DIST_DIR").isEmpty())
            qputenv("QB_DIST_DIR", QB_MANAGER_DIST_DIR);
        ProgramFolderTest::SetUp();
    }
    void TearDown() override
    {
        basCON::ReleaseInstanceLock();
        for (QProcess* p : started) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(2000);
            }
            delete p;
        }
        ProgramFolderTest::TearDown();
    }
    QProcess* start(const QString& program, const QStringList& args)
    {
        auto* p = new QProcess;
        p->start(program, args);
        started << p;
        EXPECT_TRUE(p->waitForStarted(5000));
        return p;
    }
    QList<QProcess*> started;
};

} // namespace

TEST_F(Instances, EarlierInstanceIsAskedToCloseAndTheNewOneGoesOn)
{
    const QString lock = win::JoinPath(win::PlatformRoot(), "QuilmoTK.lock");
    const QString marker = rootPath() + "/closed.txt";
    QProcess* earlier = start(QB_LOCKHOLDER, {lock, marker});
    ASSERT_TRUE(earlier->waitForReadyRead(5000));
    EXPECT_EQ(basCON::ClosePreviousInstance(), earlier->processId());
    EXPECT_TRUE(earlier->waitForFinished(5000));
    // It closed on the request (its handler wrote the marker), it was not killed.
    QFile f(marker);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "closed");
    // This instance now holds the lock and never ends itself.
    EXPECT_EQ(basCON::ClosePreviousInstance(), 0);
}

TEST_F(Instances, NoEarlierInstanceNothingIsEnded)
{
    EXPECT_EQ(basCON::ClosePreviousInstance(), 0);
    EXPECT_TRUE(QFile::exists(win::JoinPath(win::PlatformRoot(), "QuilmoTK.lock")));
}

TEST_F(Instances, OtherProgramIsAskedToCloseByItsName)
{
    // A program of a name no other program uses.
    const QString name = QString("qbtk-other-%1").arg(QCoreApplication::applicationPid());
    const QString copy = appPath() + "/" + name;
    ASSERT_TRUE(QFile::copy(QB_LOCKHOLDER, copy));
    QProcess* other = start(copy, {rootPath() + "/other.lock", rootPath() + "/other.txt"});
    ASSERT_TRUE(other->waitForReadyRead(5000));
    EXPECT_EQ(basCON::CloseOtherProgram(name + ".EXE"), 1);
    EXPECT_TRUE(other->waitForFinished(5000));
    EXPECT_TRUE(QFile::exists(rootPath() + "/other.txt"));
    EXPECT_EQ(basCON::CloseOtherProgram(name), 0);
}

TEST_F(Instances, SameNameInAnotherFolderIsLeftAlone)
{
    const QString name = QString("qbtk-elsewhere-%1").arg(QCoreApplication::applicationPid());
    const QString copy = rootPath() + "/" + name;
    ASSERT_TRUE(QFile::copy(QB_LOCKHOLDER, copy));
    QProcess* other = start(copy, {rootPath() + "/other.lock", rootPath() + "/other.txt"});
    ASSERT_TRUE(other->waitForReadyRead(5000));
    EXPECT_EQ(basCON::CloseOtherProgram(name), 0);
    EXPECT_FALSE(other->waitForFinished(300));
}

TEST_F(Instances, ProgramStartsInstallsAndClosesCleanlyOnRequest)
{
    for (const QString& f : basCON::ComponentFiles() + com::PlatformLibraries())
        ASSERT_TRUE(copyFromDist(f)) << f.toStdString();
    ASSERT_TRUE(copyFromDist("regsvr32"));
    ASSERT_TRUE(copyFromDist("QuilmoTK"));
    if (!QFile::exists(dataPath() + "/初中物理.QBD")) {
        ASSERT_TRUE(QFile::copy(qbtest::DistDir() + "/MSADOX.dll", dataPath() + "/初中物理.QBD"));
    }
    auto* program = new QProcess;
    started << program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program->setProcessEnvironment(env);
    program->setWorkingDirectory(appPath());
    program->start(appPath() + "/QuilmoTK", {});
    ASSERT_TRUE(program->waitForStarted(5000));
    const QString lock = win::JoinPath(win::PlatformRoot(), "QuilmoTK.lock");
    QElapsedTimer t;
    t.start();
    bool ready = false;
    while (!ready && t.elapsed() < 15000) {
        QThread::msleep(50);
        QFile f(lock);
        ready = f.open(QIODevice::ReadOnly) && f.readLine().trimmed().toLongLong() == program->processId() &&
                QFile::exists(basCON::GetSystemFolder() + "XPmenu.so");
    }
    ASSERT_TRUE(ready);
    for (const QString& f : basCON::ComponentFiles() + com::PlatformLibraries())
        EXPECT_TRUE(QFile::exists(basCON::GetSystemFolder() + f)) << f.toStdString();
    // Registration loaded the engine from the system folder, beside its platform libraries.
    EXPECT_FALSE(com::ClsidFromProgId("QbCore.clsRegEx").isEmpty());
    QThread::msleep(300);
    program->terminate(); // the request to close
    ASSERT_TRUE(program->waitForFinished(5000));
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_FALSE(QFile::exists(lock));
}

TEST_F(ManagerTest, TileMatchesOnlyTheImportDocument)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    const struct
    {
        const char* name;
        const char* doc;
        const char* title;
        bool parent;
        bool tiled;
    } cases[] = {
        {"five-character name, other window", "a.doc", "Terminal", false, false},
        {"five-character name, its own window", "a.doc", "a.doc - 文字处理", false, true},
        {"case ignored", "Paper.docx", "PAPER.DOCX - 文字处理", false, true},
        {"modified marker", "Paper.docx", "Paper.docx * - 文字处理", false, true},
        {"name without extension", "Paper.docx", "Paper", false, true},
        {"longer name sharing the prefix", "Paper.docx", "Paper2.docx - 文字处理", false, false},
        {"child window", "Paper.docx", "Paper.docx - 文字处理", true, false},
        {"no import document", "", "anything", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        basCON::ImportDocName = c.doc;
        QRect moved;
        basCON::TopWindow t;
        t.title = c.title;
        t.hasParent = c.parent;
        t.move = [&moved](int x, int y, int ww, int hh) { moved = QRect(x, y, ww, hh); };
        EXPECT_EQ(basCON::TileWordWindowsProc(t), !c.tiled);
        EXPECT_EQ(moved.isValid(), c.tiled);
        if (c.tiled) {
            // Whole windows, frames included, side by side across the screen.
            const QRect screen = w->screen()->availableGeometry();
            const QRect main = w->frameGeometry();
            EXPECT_EQ(main.topLeft(), screen.topLeft());
            EXPECT_EQ(main.width(), std::max(static_cast<int>(std::lround(screen.width() * 0.6)),
                                             w->minimumWidth() + main.width() - w->width()));
            EXPECT_EQ(moved,
                      QRect(main.right() + 1, screen.top(), screen.right() - main.right(), screen.height()));
        }
    }
}

TEST_F(ManagerTest, ProgressShowsAndHidesWithItsMaximum)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    basCON::ShowProgress(false, 40);
    EXPECT_TRUE(w->vkBar1->Visible());
    EXPECT_EQ(w->vkBar1->Max(), 40);
    basCON::ShowProgress(true, 100);
    EXPECT_FALSE(w->vkBar1->Visible());
    EXPECT_EQ(w->vkBar1->Max(), 100);
}

TEST(basCONColours, UntranslatableColourGives65535)
{
    EXPECT_EQ(basCON::TranslateOleColor(0x00123456), 0x00123456);
    EXPECT_EQ(basCON::TranslateOleColor(0x01000000), 65535);
    EXPECT_EQ(basCON::TranslateOleColor(static_cast<int32_t>(0x800000FF)), 65535);
    EXPECT_NE(basCON::TranslateOleColor(static_cast<int32_t>(0x8000000F)), 65535);
}
