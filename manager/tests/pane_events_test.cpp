// Real mouse events on the question pane and real drags out of the question list.
#include "manager/basCON.h"
#include "manager/frmMain.h"
#include "manager/tests/manager_fixture.h"

#include "engine/Engine.h"
#include "platform/word/view.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QTimer>

using mgrtest::ManagerTest;

namespace {

QString firstParagraph(word::DocumentPane* pane)
{
    const word::Document d = pane->object();
    return d.IsNull() ? QString() : d.Paragraphs().all().front().Range().Text();
}

// A point of the pane, given as fractions of its size, in its viewport's coordinates.
QPoint zone(word::DocumentPane* pane, double fx, double fy)
{
    const QPoint inPane(int(fx * pane->width()), int(fy * pane->height()));
    return pane->view()->viewport()->mapFrom(pane, inPane);
}

// Moves the pointer to a point of the question pane and clicks there, as the system delivers it:
// every event goes to the viewport under the pointer at that moment.
void clickQuestionPane(frmMain* w, double fx, double fy, bool doubleClick)
{
    const auto viewport = [&] { return w->OLE(1)->view() ? w->OLE(1)->view()->viewport() : nullptr; };
    QWidget* vp = viewport();
    ASSERT_TRUE(vp);
    const QPoint at = zone(w->OLE(1), fx, fy);
    QMouseEvent move(QEvent::MouseMove, at, vp->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, at);
    if (doubleClick) {
        vp = viewport();
        ASSERT_TRUE(vp);
        QTest::mouseDClick(vp, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST_F(ManagerTest, ClicksAnywhereInTheQuestionPaneNavigateWithoutHarm)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    w->show();
    engine->SearchFile("select * from 文件表 where 编号 <= 4", false);
    w->LVew->ListItems().Item(2)->Selected(true);
    w->ShowQuestion(2);
    ASSERT_EQ(w->CurrentQuestionNo, 2);
    const struct
    {
        const char* name;
        double x, y;
        bool doubleClick;
        int after; // the question shown afterwards
    } cases[] = {
        {"next zone", 0.9, 0.9, false, 3},
        {"back zone", 0.8, 0.2, false, 2},
        {"back zone, double click", 0.6, 0.1, true, 1}, // at the first row it stays there
        {"next zone, double click", 0.5, 0.95, true, 3},
        {"left of the zones", 0.1, 0.2, false, 3},
        {"next zone", 0.35, 0.7, false, 4},
        {"next zone at the last row", 0.9, 0.7, false, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clickQuestionPane(w, c.x, c.y, c.doubleClick);
        EXPECT_EQ(w->CurrentQuestionNo, c.after);
        ASSERT_TRUE(w->OLE(1)->view());
        EXPECT_TRUE(w->OLE(1)->view()->isVisible());
        EXPECT_EQ(firstParagraph(w->OLE(1)), QString("第%1题 物体的运动\r").arg(c.after));
    }
    // The answer pane has no zones: a click there changes nothing.
    word::DocumentPane* answer = w->OLE(2);
    ASSERT_TRUE(answer->view());
    QTest::mouseClick(answer->view()->viewport(), Qt::LeftButton, Qt::NoModifier, zone(answer, 0.9, 0.9));
    EXPECT_EQ(w->CurrentQuestionNo, 4);
}

TEST_F(ManagerTest, ListRowsDroppedOnTheQuestionPaneLeaveTheQuestionAlone)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    w->show();
    engine->SearchFile("select * from 文件表 where 编号 <= 3", false);
    w->LVew->ListItems().Item(1)->Selected(true);
    w->ShowQuestion(1);
    word::DocumentPane* pane = w->OLE(1);
    ASSERT_TRUE(pane->view());
    const QString before = firstParagraph(pane);
    ASSERT_EQ(before, "第1题 物体的运动\r");
    QMimeData rows;
    rows.setText("选择题");
    QWidget* viewport = pane->view()->viewport();
    const QPoint at = zone(pane, 0.5, 0.5);
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &rows, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    EXPECT_FALSE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &rows, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_EQ(firstParagraph(pane), before);
}
