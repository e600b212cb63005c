// A close request (SIGTERM, as the student's program sends it at its start) that comes while the
// teacher's exit box asks what to do with the open documents: the box ends unanswered, and an
// unanswered box drops nothing; the program's end saves them.
#include "manager/tests/manager_fixture.h"

#include "engine/Engine.h"
#include "engine/Startup.h"
#include "manager/basCON.h"
#include "manager/frmMain.h"
#include "platform/forms/script.h"
#include "platform/word/word.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <csignal>
#include <unistd.h>

namespace mgrtest {
namespace {

// Its boxes wait in a loop of their own as the real ones do, and the request comes meanwhile;
// their answer is then the cancelling one.
class RequestDuringBoxes : public ScriptedEngine
{
public:
    using ScriptedEngine::ScriptedEngine;
    bool msGBoxXP(const QString& strM, int16_t msGIcon, bool BLoOx, const QString& strTitle) override
    {
        ScriptedEngine::msGBoxXP(strM, msGIcon, BLoOx, strTitle);
        QEventLoop box;
        QTimer::singleShot(0, [] { ::kill(::getpid(), SIGTERM); });
        QTimer::singleShot(10000, &box, &QEventLoop::quit);
        box.exec();
        return false;
    }
};

TEST_F(ManagerTest, CloseRequestDuringTheExitBoxKeepsTheDocuments)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    startup::ClearCloseRequest();
    startup::CloseOnRequest(*qApp);
    const QString path = appPath() + "/WordFile/讲义.docx";
    word::Document doc = word::Application::Instance()->Documents().Add({}, false, 0, true);
    ASSERT_TRUE(doc.SaveAs(path));
    doc.Content().Text("第一节 讲义");
    ASSERT_FALSE(doc.Saved());
    const com::Ptr<_clsRegEx> real = engine->real;
    const com::Ptr<_clsRegEx> scripted = Engine(); // the fixture's, kept for its TearDown
    Engine() = com::Ptr<_clsRegEx>(new RequestDuringBoxes(real));
    closeWordCalls.clear();
    for (int item : {15, 16}) {
        SCOPED_TRACE(item);
        if (!frmMain::loaded())
            ASSERT_TRUE(openMainWindow());
        QTimer::singleShot(0, qApp, [item] { frmMain::loaded()->mnuFile_Click(item); });
        EXPECT_EQ(startup::Exec(*qApp), 0);
        ASSERT_TRUE(startup::CloseRequested());
        // The unanswered box told Word nothing: 退出 would have closed the documents unsaved.
        EXPECT_TRUE(closeWordCalls.isEmpty());
        EXPECT_FALSE(frmMain::loaded());
        startup::ClearCloseRequest();
        Engine() = com::Ptr<_clsRegEx>(new RequestDuringBoxes(real));
    }
    QTimer::singleShot(0, [] { ::kill(::getpid(), SIGTERM); });
    startup::Exec(*qApp);
    basCON::End();
    EXPECT_TRUE(doc.Saved());
    word::Application::Instance()->Quit(word::wdDoNotSaveChanges);
    word::Document again = word::Application::Instance()->Documents().Open(path);
    ASSERT_FALSE(again.IsNull());
    EXPECT_TRUE(again.Content().Text().contains("第一节 讲义"));
    word::Application::Instance()->Quit(word::wdDoNotSaveChanges);
}

TEST_F(ManagerTest, CloseRequestDuringAFileDialogEndsItAsCancelled)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    startup::ClearCloseRequest();
    startup::CloseOnRequest(*qApp);
    forms::script::SetScripted(false); // the dialog waits for a user, as in the program
    const _clsRegEx* before = Engine().get();
    bool dialogOpen = false, returned = false, sameEngine = false, sameWindow = false;
    QTimer::singleShot(0, qApp, [&] {
        QTimer::singleShot(300, qApp, [&] {
            dialogOpen = QApplication::activeModalWidget() != nullptr;
            ::kill(::getpid(), SIGTERM);
        });
        w->mnuFile_Click(4); // 导入: the file dialog of the file to import
        returned = true;
        sameEngine = Engine().get() == before;
        sameWindow = frmMain::loaded() == w;
    });
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(7); });
    guard.start(20000);
    EXPECT_EQ(startup::Exec(*qApp), 0);
    forms::script::SetScripted(true);
    EXPECT_TRUE(dialogOpen);
    EXPECT_TRUE(returned);
    EXPECT_TRUE(sameEngine);
    EXPECT_TRUE(sameWindow);
    EXPECT_TRUE(engine->shown.isEmpty()); // cancelled: nothing imported, nothing asked
    startup::ClearCloseRequest();
}

} // namespace
} // namespace mgrtest
