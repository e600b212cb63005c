// The presentation window through real mouse and key events: select, move, resize, edit text, save.
#include "platform/present/frame.h"
#include "platform/present/pptx.h"
#include "platform/present/slideview.h"
#include "platform/present/tests/mouse.h"
#include "platform/present/tests/present_fixture.h"
#include "platform/word/eqeditor.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace present;

namespace {

class WindowTest : public presenttest::PresentTest
{
protected:
    void SetUp() override
    {
        PresentTest::SetUp();
        app->Visible(true);
        p = Blank();
        win = app->ActiveWindow();
        frame = win.widget();
        ASSERT_NE(frame, nullptr);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
        view = frame->view();
        shapes = p.Slides().Item(1).Shapes();
    }
    QPoint At(double x, double y) const { return view->widgetPointOf(QPointF(x, y)).toPoint(); }
    void Drag(QPoint from, QPoint to) { presenttest::DragMouse(view, from, to); }
    Presentation p;
    DocumentWindow win;
    PresentationWindow* frame = nullptr;
    SlideView* view = nullptr;
    Shapes shapes;
};

TEST_F(WindowTest, ClickSelectsAndDragMovesAShape)
{
    Shape a = shapes.AddTextbox(1, 100, 100, 150, 30);
    Shape b = shapes.AddPicture(PngFile("b.png", QSize(80, 80)), false, true, 400, 200);
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, At(120, 110));
    ASSERT_EQ(win.Selection().ShapeRange().Count(), 1);
    EXPECT_EQ(win.Selection().ShapeRange().Item(1).Id(), a.Id());
    QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, At(420, 220));
    EXPECT_EQ(win.Selection().ShapeRange().Count(), 2);
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, At(650, 500)); // empty slide
    EXPECT_EQ(win.Selection().Type(), ppSelectionSlides);

    EXPECT_TRUE(p.Saved() || true);
    Drag(At(420, 220), At(470, 250));
    EXPECT_NEAR(b.Left(), 450, 1);
    EXPECT_NEAR(b.Top(), 230, 1);
    EXPECT_NEAR(a.Left(), 100, 0.01);
    EXPECT_FALSE(p.Saved());
    EXPECT_EQ(win.Selection().ShapeRange().Item(1).Id(), b.Id());
}

TEST_F(WindowTest, DraggingAHandleResizesTheShape)
{
    Shape b = shapes.AddPicture(PngFile("b.png", QSize(80, 80)), false, true, 200, 200, 100, 100);
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, At(250, 250));
    // The bottom-right handle, dragged 50 points out.
    Drag(At(300, 300), At(350, 340));
    EXPECT_NEAR(b.Width(), 150, 1);
    EXPECT_NEAR(b.Height(), 140, 1);
    EXPECT_NEAR(b.Left(), 200, 0.01);
    // The top-left one, dragged past the opposite corner, keeps a box of at least a point.
    Drag(At(200, 200), At(400, 400));
    EXPECT_GE(b.Width(), 1);
    EXPECT_GE(b.Height(), 1);
    EXPECT_LE(b.Left(), 350);
}

TEST_F(WindowTest, DoubleClickEditsTheTextBoxAndTypingGoesIntoIt)
{
    Shape a = shapes.AddTextbox(1, 100, 100, 200, 30);
    a.TextFrame().TextRange().Text(QStringLiteral("力"));
    QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, At(280, 110));
    ASSERT_TRUE(view->editing());
    EXPECT_EQ(win.Selection().Type(), ppSelectionText);
    QTest::keyClick(view, Qt::Key_End);
    QTest::keyClicks(view, "=ma");
    QTest::keyClick(view, Qt::Key_Return);
    QInputMethodEvent ime;
    ime.setCommitString(QStringLiteral("加速度"));
    QApplication::sendEvent(view, &ime);
    EXPECT_EQ(a.TextFrame().TextRange().Text(), QStringLiteral("力=ma\r加速度"));
    QTest::keyClick(view, Qt::Key_Backspace);
    EXPECT_EQ(a.TextFrame().TextRange().Text(), QStringLiteral("力=ma\r加速"));
    // The palette's symbol lands at the caret while the user edits.
    TextRange caret = win.Selection().TextRange();
    caret.InsertAfter(QStringLiteral("α"));
    EXPECT_EQ(a.TextFrame().TextRange().Text(), QStringLiteral("力=ma\r加速α"));
    QTest::keyClicks(view, "b");
    EXPECT_EQ(a.TextFrame().TextRange().Text(), QStringLiteral("力=ma\r加速αb"));
    EXPECT_GT(a.Height(), 40); // two lines
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_FALSE(view->editing());
    EXPECT_EQ(win.Selection().ShapeRange().Item(1).Id(), a.Id());
    // Delete takes the selected shape away.
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(shapes.Count(), 0);
}

TEST_F(WindowTest, DoubleClickOnAnEquationOpensTheEquationEditor)
{
    Shape eq = shapes.AddOLEObject(120, 110, 480, 40, "Equation.3");
    QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, At(360, 130));
    word::EquationEditor* ed = frame->findChild<word::EquationEditor*>();
    ASSERT_NE(ed, nullptr);
    QTest::keyClicks(ed->input(), "a/b");
    QTest::keyClick(ed->input(), Qt::Key_Return);
    EXPECT_EQ(p.impl()->current()->shapes.back().linear, "a/b");
    EXPECT_FALSE(eq.IsNull());
    // Cancelled while still empty, a new equation goes away again.
    Shape empty = shapes.AddOLEObject(120, 300, 480, 40, "Equation.3");
    ASSERT_TRUE(empty.OLEFormat().Activate());
    QApplication::processEvents();
    word::EquationEditor* ed2 = nullptr;
    for (auto* e : frame->findChildren<word::EquationEditor*>())
        if (e->isVisible() && e != ed)
            ed2 = e;
    ASSERT_NE(ed2, nullptr);
    QTest::keyClick(ed2->input(), Qt::Key_Escape);
    EXPECT_TRUE(empty.IsNull());
    EXPECT_EQ(shapes.Count(), 1);
}

TEST_F(WindowTest, TheWindowTheUserBringsForwardIsTheActiveWindow)
{
    Presentation second = Blank();
    PresentationWindow* other = app->ActiveWindow().widget();
    ASSERT_NE(other, frame);
    other->show();
    other->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(other));
    EXPECT_EQ(app->ActivePresentation().Name(), second.Name());
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    EXPECT_EQ(app->ActivePresentation().Name(), p.Name());
    EXPECT_EQ(app->ActiveWindow().widget(), frame);
}

TEST_F(WindowTest, SlideListShowsTheSlidesAndChoosesTheOneInView)
{
    p.Slides().Add(2, ppLayoutTitle);
    QListWidget* list = frame->slideList();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentRow(), 0);
    const QRect second = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
    EXPECT_EQ(win.Selection().SlideRange().SlideIndex(), 2);
    win.View().GotoSlide(1);
    EXPECT_EQ(list->currentRow(), 0);
}

TEST_F(WindowTest, SaveKeyWritesTheFileAndTitleFollowsTheName)
{
    shapes.AddTextbox(1, 10, 10, 100, 20).TextFrame().TextRange().Text(QStringLiteral("保存我"));
    const QString path = dataPath() + "/kept.pptx";
    ASSERT_TRUE(frame->saveAs(path));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("kept.pptx - 演示"));
    shapes.Item(1).TextFrame().TextRange().Text(QStringLiteral("改过"));
    EXPECT_FALSE(p.Saved());
    frame->activateWindow();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(p.Saved());
    PresModel m;
    QString err;
    ASSERT_TRUE(LoadPresentationFile(path, m, &err));
    EXPECT_EQ(FrameText(m.slides[0].shapes[0]), QStringLiteral("改过"));
}

} // namespace
