// A close request (SIGTERM, as the teacher's program and the desktop send it) that comes while
// the student's program runs a nested loop: a box inside an engine member, an input box, the
// modal chooser, a long member that lets events through. The loop ends as cancelled, the code
// that ran it goes on to its end with everything it uses, and only then the program closes, keeping
// its documents.
#include "practice/tests/run_fixture.h"

#include "engine/Engine.h"
#include "engine/Startup.h"
#include "platform/forms/script.h"
#include "platform/forms/toolbar.h"
#include "platform/word/word.h"
#include "practice/basCONXK.h"
#include "practice/frmMainXK.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <unistd.h>

namespace xktest {
namespace {

class XkCloseTest : public XkWindowTest
{
protected:
    QList<Question> questions() const override
    {
        return {
            {"第一节", "选择题", "识记", "A"},
            {"第一节", "选择题", "识记", "B"},
            {"第一节", "填空题", "识记", ""},
        };
    }
    void SetUp() override
    {
        XkWindowTest::SetUp();
        xe->ActivWordFile("练习卷");
        xe->ActivWordbiaot("第一节练习");
        w->ChePZ(2)->Value(0);
        startup::ClearCloseRequest();
        static bool listening = false;
        if (!listening)
            startup::CloseOnRequest(*qApp);
        listening = true;
        // Boxes and dialogs wait for a user, as in the program.
        forms::script::SetScripted(false);
    }
    void TearDown() override
    {
        forms::script::SetScripted(true);
        startup::ClearCloseRequest();
        XkWindowTest::TearDown();
    }
    void menu(const QString& button, const QString& item)
    {
        forms::Button* b = this->button(button);
        ASSERT_TRUE(b);
        for (int i = 1; b->ButtonMenus().Item(i); ++i)
            if (forms::ButtonMenu* m = b->ButtonMenus().Item(i); m->Text() == item) {
                emit w->tbToolBar->ButtonMenuClick(m);
                return;
            }
        FAIL() << item.toStdString();
    }

    // What the run of `act` met.
    struct Outcome
    {
        bool signalInBox = false;  // a modal box or form was open when the signal came
        bool returned = false;     // act ran to its end
        bool closedInside = false; // the request had been seen before act returned
        bool sameEngine = false;   // the engine object act started with was still the program's
        bool sameWindow = false;   // and so was the window
        int code = -1;             // what the top loop returned
    };
    // Runs `act` from the program's top loop, as a click does; `afterMs` later (unless negative) a
    // real SIGTERM comes, into whatever loop then runs. The top loop runs until a request ends it.
    Outcome closeDuring(const std::function<void()>& act, int afterMs)
    {
        Outcome o;
        const _clsRegEx* engineBefore = Engine().get();
        QTimer::singleShot(0, qApp, [&] {
            if (afterMs >= 0)
                QTimer::singleShot(afterMs, qApp, [&] {
                    o.signalInBox = QApplication::activeModalWidget() != nullptr;
                    ::kill(::getpid(), SIGTERM);
                });
            act();
            o.returned = true;
            o.closedInside = startup::CloseRequested();
            o.sameEngine = Engine().get() == engineBefore;
            o.sameWindow = frmMainXK::loaded() == w;
        });
        // A request that never comes must not hang the test.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(7); });
        guard.start(20000);
        o.code = startup::Exec(*qApp);
        return o;
    }
    // The text of the paper file as the word processor reads it afresh.
    QString paperOnDisk()
    {
        const QString path = appPath() + "/WordFile/练习卷.docx";
        if (!QFileInfo::exists(path))
            return QStringLiteral("<no file>");
        if (auto app = word::Application::Instance())
            app->Quit(word::wdDoNotSaveChanges);
        word::Document d = word::Application::Instance()->Documents().Open(path);
        return d.IsNull() ? QStringLiteral("<unreadable>") : d.Content().Text();
    }
    void expectOrderly(const Outcome& o)
    {
        EXPECT_EQ(o.code, 0);
        EXPECT_TRUE(o.signalInBox);
        EXPECT_TRUE(o.returned);
        EXPECT_TRUE(o.closedInside);
        EXPECT_TRUE(o.sameEngine) << "the engine was dropped under the running code";
        EXPECT_TRUE(o.sameWindow) << "the window was unloaded under the running code";
        EXPECT_TRUE(startup::CloseRequested());
    }
};

TEST_F(XkCloseTest, BoxInsideAnEngineMemberEndsAsCancelledAndTheMemberFinishes)
{
    // 生成WORD段落答案 without an open paper: the engine's own box, shown inside TkAnserS.
    const Outcome o = closeDuring([&] { menu("答案", "生成WORD段落答案"); }, 300);
    expectOrderly(o);
    basCONXK::End();
    EXPECT_FALSE(frmMainXK::loaded());
}

TEST_F(XkCloseTest, InputBoxEndsAsCancelledAndTheComposedPaperIsKept)
{
    xe->realBoxes = true;
    listQuestions();
    // The first type's count box waits; the request cancels it, and the next type's box as well.
    const Outcome o = closeDuring([&] { menu("答案", "将组合的试卷输出到WORD"); }, 300);
    expectOrderly(o);
    ASSERT_EQ(xe->shown.size(), 2);
    EXPECT_EQ(w->sbStatusBar->Panels().Item(2)->Text(),
              "没有题型写入试卷：游览区没有选中的试题，或各题型都已取消！");
    ASSERT_FALSE(startup::UnsavedDocuments().empty());
    basCONXK::End();
    EXPECT_TRUE(startup::UnsavedDocuments().empty());
    EXPECT_TRUE(paperOnDisk().contains("第一节练习")) << paperOnDisk().toStdString();
}

TEST_F(XkCloseTest, ModalChooserEndsAndTheWindowStays)
{
    const Outcome o = closeDuring([&] { click("打开"); }, 300);
    expectOrderly(o);
    basCONXK::End();
    EXPECT_FALSE(frmMainXK::loaded());
}

TEST_F(XkCloseTest, LongMemberLettingEventsThroughRunsToItsEnd)
{
    listQuestions();
    // The request comes as the first count is given: the paper is then written question by
    // question, letting events through between them, and the request is seen there.
    bool sent = false;
    xe->onInput = [&] {
        if (!std::exchange(sent, true))
            ::kill(::getpid(), SIGTERM);
    };
    xe->inputs = {"2-5", "1-4"};
    const Outcome o = closeDuring([&] { menu("答案", "将组合的试卷输出到WORD"); }, -1);
    EXPECT_EQ(o.code, 0);
    EXPECT_TRUE(o.returned);
    EXPECT_TRUE(o.closedInside);
    EXPECT_TRUE(o.sameEngine);
    EXPECT_TRUE(o.sameWindow);
    EXPECT_EQ(w->sbStatusBar->Panels().Item(2)->Text(), "自动组卷成功，现在请游览！");
    basCONXK::End();
    const QString text = paperOnDisk();
    EXPECT_EQ(text.count("题干"), 3) << text.toStdString();
    EXPECT_TRUE(text.contains("填空题，1小题，每小题4分，共计4分。")) << text.toStdString();
}

TEST_F(XkCloseTest, WindowClosedWhileThePaperIsWrittenWaitsForIt)
{
    listQuestions();
    // The window manager closes the window as the first count is given (the window itself takes
    // no clicks meanwhile): the close comes through while the paper is written, and the exit, with
    // its question about the paper, waits until it is done.
    bool sent = false;
    xe->onInput = [&] {
        if (!std::exchange(sent, true))
            QCoreApplication::postEvent(w, new QCloseEvent);
    };
    xe->inputs = {"2-5", "1-4"};
    xe->answers = {true};
    const com::Ptr<_clsRegEx> kept = Engine();
    const Outcome o = closeDuring([&] { menu("答案", "将组合的试卷输出到WORD"); }, -1);
    EXPECT_TRUE(o.returned);
    EXPECT_TRUE(o.sameEngine) << "the exit dropped the engine under the paper being written";
    EXPECT_TRUE(o.sameWindow) << "the exit unloaded the window under the paper being written";
    EXPECT_FALSE(frmMainXK::loaded());
    EXPECT_EQ(paperOnDisk().count("题干"), 3);
}

TEST_F(XkCloseTest, DocumentsWithoutAFileAreKeptInThePaperFolder)
{
    word::Application* app = xe->GETWord();
    ASSERT_TRUE(app);
    word::Document doc = app->Documents().Add({}, false, 0, true);
    doc.Content().Text("草稿");
    const QString name = doc.Name();
    // A file of that name is there already: it stays as it is.
    ASSERT_TRUE(QDir().mkpath(appPath() + "/WordFile"));
    ASSERT_TRUE(qbtest::WriteBytes(appPath() + "/WordFile/" + name + ".docx", "theirs"));
    const Outcome o = closeDuring([] {}, 0);
    EXPECT_EQ(o.code, 0);
    basCONXK::End();
    EXPECT_EQ(qbtest::FileBytes(appPath() + "/WordFile/" + name + ".docx"), "theirs");
    const QString kept = appPath() + "/WordFile/" + name + "(2).docx";
    ASSERT_TRUE(QFileInfo::exists(kept));
    app->Quit(word::wdDoNotSaveChanges);
    word::Document again = word::Application::Instance()->Documents().Open(kept);
    ASSERT_FALSE(again.IsNull());
    EXPECT_TRUE(again.Content().Text().contains("草稿"));
}

// The student's own exit: the composed paper lives in the program's word processor and would go
// with it, so 退出 and the close box ask first.
class XkExitTest : public XkCloseTest
{
protected:
    void SetUp() override
    {
        XkCloseTest::SetUp();
        forms::script::SetScripted(true);
        listQuestions();
        xe->inputs = {"2-5", "1-4"};
        menu("答案", "将组合的试卷输出到WORD");
        xe->takeShown();
        ASSERT_EQ(startup::UnsavedDocuments().size(), 1u);
        kept = Engine(); // the exit drops the program's reference; the record stays readable
    }
    void TearDown() override
    {
        kept = {};
        XkCloseTest::TearDown();
    }
    com::Ptr<_clsRegEx> kept;
    QStringList asked() const
    {
        QStringList out;
        for (const auto& b : xe->shown)
            out << b.title + "|" + b.text;
        return out;
    }
    const QString question =
        "请选择退出前对打开文档的处理！|《练习卷.docx》有未保存的修改。选择《确定》保存打开的文档，"
        "选择《退出》不保存打开的文档！";
};

TEST_F(XkExitTest, ExitSavesTheComposedPaperOnOk)
{
    xe->answers = {true};
    click("退出");
    EXPECT_EQ(asked(), QStringList{question});
    EXPECT_FALSE(frmMainXK::loaded());
    EXPECT_EQ(paperOnDisk().count("题干"), 3);
}

TEST_F(XkExitTest, CloseBoxLeavesThePaperUnsavedOnlyWhenTold)
{
    xe->answers = {false};
    w->close();
    EXPECT_EQ(asked(), QStringList{question});
    EXPECT_FALSE(frmMainXK::loaded());
    EXPECT_EQ(paperOnDisk().count("题干"), 0);
}

TEST_F(XkExitTest, APaperThatCannotBeSavedKeepsTheProgramOpen)
{
    QFile::remove(appPath() + "/WordFile/练习卷.docx");
    ASSERT_TRUE(QDir().mkpath(appPath() + "/WordFile/练习卷.docx")); // a folder where the file was
    xe->answers = {true};
    click("退出");
    ASSERT_EQ(xe->shown.size(), 2);
    EXPECT_TRUE(xe->shown[1].text.contains("《练习卷.docx》未能保存到")) << xe->shown[1].text.toStdString();
    EXPECT_TRUE(xe->shown[1].text.contains("程序没有退出")) << xe->shown[1].text.toStdString();
    EXPECT_EQ(frmMainXK::loaded(), w);
    EXPECT_EQ(startup::UnsavedDocuments().size(), 1u);
}

} // namespace
} // namespace xktest
