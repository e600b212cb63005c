// The teacher's windows under a window manager, as on a teacher's desktop: which window stands in
// front during and after the slide show, and the wizard's maximised window.
#include "manager/basCON.h"
#include "manager/frmMain.h"
#include "manager/frmPPT.h"
#include "manager/paperitems.h"
#include "manager/slidedoc.h"
#include "manager/tests/manager_fixture.h"

#include "engine/Engine.h"
#include "platform/forms/script.h"
#include "platform/forms/toolbar.h"
#include "platform/word/view.h"
#include "platform/word/word.h"
#include "tests/harness/display.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

using mgrtest::InShow;
using mgrtest::ManagerTest;

namespace {

class DesktopTest : public ManagerTest
{
protected:
    void SetUp() override
    {
        ManagerTest::SetUp();
        if (!qbtest::UnderWindowManager())
            GTEST_SKIP() << "needs a window manager (the openbox. run)";
    }
    frmMain* shownMainWindow()
    {
        fillSampleBank();
        frmMain* w = openMainWindow();
        if (w)
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }
};

// The word-processor window of a document, once it is on the screen.
QWidget* WindowOf(const word::Document& d)
{
    const QString title = d.ActiveWindow().Caption();
    for (QWidget* t : QApplication::topLevelWidgets())
        if (qobject_cast<word::WordWindow*>(t) && t->isVisible() && t->windowTitle().startsWith(d.Name()))
            return t;
    return nullptr;
}

forms::Button* ButtonOf(frmMain* w, const QString& caption)
{
    for (int i = 1; i <= w->tbToolBar->Buttons().Count(); ++i)
        if (w->tbToolBar->Buttons().Item(i)->Caption() == caption)
            return w->tbToolBar->Buttons().Item(i);
    return nullptr;
}

// Where the teacher clicks the button on the screen.
QPoint OnScreen(forms::Button* b)
{
    QWidget* at = b ? b->widget() : nullptr;
    return at ? at->mapToGlobal(at->rect().center()) : QPoint();
}

// The windows that stand above `w` and cover part of `area` (screen pixels).
QStringList Covering(QWidget* w, const QRect& area)
{
    QStringList over;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t != w && t->isVisible() && qbtest::StandsAbove(t, w) && t->frameGeometry().intersects(area))
            over << t->windowTitle();
    return over;
}

} // namespace

TEST_F(DesktopTest, ThePaperAndTheImportDocumentLeaveTheToolbarWithinReach)
{
    frmMain* w = shownMainWindow();
    ASSERT_TRUE(w);
    qbtest::SettleWindow(w);
    w->RefillTypes();
    w->RefillAbilities();
    Engine()->ActivWordFile(QStringLiteral("期末试卷"));
    w->FTextBox2(0)->Text(QStringLiteral("期末试卷"));
    w->HScroll1->Value(0);
    w->RunListQuery(QStringLiteral("select * from 文件表 order by 编号"), false);
    w->ShowQuestion(3);
    const auto toolbar = [w] { return QRect(w->tbToolBar->mapToGlobal(QPoint()), w->tbToolBar->size()); };
    std::string why;

    // 人工: the paper opens behind the main window, which stays the active one.
    ASSERT_TRUE(qbtest::RealClick(OnScreen(ButtonOf(w, "人工")), &why)) << why;
    const word::Document paper = paperitems::OpenPaper(*Engine());
    ASSERT_EQ(paper.Name(), "期末试卷.docx");
    QWidget* paperWindow = WindowOf(paper);
    ASSERT_TRUE(paperWindow);
    EXPECT_TRUE(
        qbtest::WaitForWindows([&] { return qbtest::StandsAbove(w, paperWindow) && qbtest::IsActive(w); }));
    EXPECT_EQ(Covering(w, toolbar()).join(", ").toStdString(), "");

    // 导入: the work copy stands beside the main window, 60 to 40, both whole on the screen; the
    // paper stays where it was.
    auto app = word::Application::Instance();
    word::Document source = app->Documents().Add();
    source.Content().InsertAfter(QStringLiteral("1．第一题\r2．第二题"));
    const QString path = dataPath() + "/单元测验.docx";
    ASSERT_TRUE(source.SaveAs(path));
    source.Close(word::wdDoNotSaveChanges);
    forms::script::QueueFile(path);
    ASSERT_TRUE(qbtest::RealClick(OnScreen(ButtonOf(w, "导入")), &why)) << why;
    ASSERT_EQ(basCON::ImportDocName, "单元测验.docx");
    QWidget* importWindow = WindowOf(app->Documents().Item(basCON::ImportDocName));
    ASSERT_TRUE(importWindow);
    const QRect screen = w->screen()->availableGeometry();
    const auto tiled = [&] {
        const QRect m = w->frameGeometry(), d = importWindow->frameGeometry();
        return m.topLeft() == screen.topLeft() && m.height() == screen.height() && d.top() == screen.top() &&
               d.right() == screen.right() && d.height() == screen.height() && d.left() == m.right() + 1 &&
               m.width() >= screen.width() * 0.6 - 1;
    };
    EXPECT_TRUE(qbtest::WaitForWindows(tiled))
        << "main " << w->frameGeometry().x() << "," << w->frameGeometry().y() << " "
        << w->frameGeometry().width() << "x" << w->frameGeometry().height() << ", document "
        << importWindow->frameGeometry().x() << "," << importWindow->frameGeometry().y() << " "
        << importWindow->frameGeometry().width() << "x" << importWindow->frameGeometry().height();
    QTest::qWait(300);
    EXPECT_EQ(Covering(w, toolbar()).join(", ").toStdString(), "");

    // The teacher's next click on the toolbar reaches it.
    ASSERT_FALSE(w->tvwC->Checkboxes());
    ASSERT_TRUE(qbtest::RealClick(OnScreen(ButtonOf(w, "导出")), &why)) << why;
    EXPECT_TRUE(w->tvwC->Checkboxes()) << "the wizard is on";
    w->CloseImport();
}

TEST_F(DesktopTest, TheStripStaysAboveTheShowAndTheMainWindowComesBackInFront)
{
    frmMain* w = shownMainWindow();
    ASSERT_TRUE(w);
    // A paper open in the word processor, in front of the main window.
    auto app = word::Application::Instance();
    word::Document paper = app->Documents().Add();
    paper.ActiveWindow().Visible(true);
    QWidget* paperWindow = WindowOf(paper);
    ASSERT_TRUE(paperWindow);
    ASSERT_TRUE(qbtest::WaitForWindows([&] { return qbtest::StandsAbove(paperWindow, w); }));

    InShow([] { EXPECT_TRUE(frmPPT::StartShow({"选择题:3"}, 0)); },
           [&] {
               frmPPT* strip = frmPPT::loaded();
               ASSERT_TRUE(strip);
               word::Document shown = app->Documents().Item(slides::DocumentName());
               ASSERT_FALSE(shown.IsNull());
               QWidget* show = WindowOf(shown);
               ASSERT_TRUE(show);
               EXPECT_TRUE(qbtest::WaitForWindows([&] { return show->isFullScreen(); }));
               // The teacher clicks into the show: the strip stays above it.
               QTest::mouseClick(show, Qt::LeftButton, {}, show->rect().center());
               QTest::qWait(200);
               EXPECT_TRUE(qbtest::WaitForWindows([&] { return qbtest::StandsAbove(strip, show); }));
               strip->close();
           });
    // After the show the teacher sees the main window in front of the paper, and typing goes there.
    EXPECT_TRUE(qbtest::WaitForWindows([&] { return qbtest::StandsAbove(w, paperWindow); }));
    EXPECT_TRUE(qbtest::WaitForWindows([&] { return qbtest::ActiveWindow() == w->winId(); }))
        << qbtest::ActiveWindow() << " " << w->winId() << " " << paperWindow->winId();
    paper.Close(word::wdDoNotSaveChanges);
}

TEST_F(DesktopTest, TheWizardsMaximisedWindowFillsTheScreen)
{
    frmMain* w = shownMainWindow();
    ASSERT_TRUE(w);
    forms::Button* wizard = nullptr;
    for (int i = 1; i <= w->tbToolBar->Buttons().Count(); ++i)
        if (w->tbToolBar->Buttons().Item(i)->Caption() == "导出")
            wizard = w->tbToolBar->Buttons().Item(i);
    ASSERT_TRUE(wizard);
    QTest::mouseClick(wizard->widget(), Qt::LeftButton);
    const QRect screen = w->screen()->availableGeometry();
    EXPECT_TRUE(qbtest::WaitForWindows([&] { return w->frameGeometry() == screen; }))
        << w->frameGeometry().x() << "," << w->frameGeometry().y() << " " << w->frameGeometry().width() << "x"
        << w->frameGeometry().height();
    EXPECT_TRUE(w->isMaximized());
}
