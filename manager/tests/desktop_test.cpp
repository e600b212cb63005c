// The teacher's windows under a window manager, as on a teacher's desktop: which window stands in
// front during and after the slide show, and the wizard's maximised window.
#include "manager/frmMain.h"
#include "manager/frmPPT.h"
#include "manager/slidedoc.h"
#include "manager/tests/manager_fixture.h"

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

} // namespace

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
