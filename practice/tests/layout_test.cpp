// The student window's layout: status panels, the columns, the practice panel and the splitter.
#include "engine/Engine.h"
#include "practice/frmMainXK.h"
#include "practice/tests/practice_fixture.h"

#include <QTest>

using namespace xktest;

TEST_F(PracticeTest, LayoutKeepsFourKeyedPanelsAndItsColumnsAtEverySize)
{
    frmMainXK* w = openSample();
    ASSERT_TRUE(w);
    const char* keys[4] = {"ZhangJ", "TiShi", "TingANDZhuTi", "TaoTi"};
    const double fractions[4] = {0.3, 0.4, 0.1, 0.2};
    for (QSize size : {QSize(1200, 800), QSize(900, 600), QSize(1600, 1000), QSize(1200, 800)}) {
        SCOPED_TRACE(size.width());
        w->resize(size);
        QCoreApplication::processEvents();
        ASSERT_EQ(w->sbStatusBar->Panels().Count(), 4);
        for (int i = 0; i < 4; ++i) {
            forms::Panel* p = w->sbStatusBar->Panels().Item(i + 1);
            EXPECT_EQ(p->Key(), keys[i]);
            EXPECT_NEAR(p->Width(), fractions[i] * w->sbStatusBar->Width(), 30);
        }
        forms::TabStrip* S = w->TabStrip1;
        EXPECT_NEAR(S->Width(), 3.2 * w->tbToolBar->Buttons().Item(1)->Width(), 30);
        EXPECT_NEAR(w->LVew->Left(), S->Left() + S->Width(), 15);
        EXPECT_NEAR(w->LVew->Height(), w->FreeHeight - w->Frame2->Height() - 30, 30);
        EXPECT_NEAR(w->HSplitterBar1->Top(), 0.7 * w->sbStatusBar->Top(), 15);
        // The practice panel covers the tree and the list; the progress bar sits in panel 2.
        EXPECT_NEAR(w->FrameXK->Width(), S->Width() + w->Frame2->Width(), 15);
        EXPECT_NEAR(w->FrameXK->Top(), S->Top() + 20, 15);
        forms::Panel* p2 = w->sbStatusBar->Panels().Item(2);
        EXPECT_NEAR(w->vkBar1->Left(), p2->Left() + 40, 15);
        EXPECT_EQ(w->OLE(1)->x(), w->LVew->geometry().right() + 1);
        EXPECT_EQ(w->OLE(1)->width() + w->OLE(1)->x(), w->client()->width());
        EXPECT_NEAR(w->OLE(2)->geometry().bottom() + 1, w->sbStatusBar->y(), 2);
    }
}

TEST_F(PracticeTest, SplitterDraggedWithTheMouseStaysWhereItWasDropped)
{
    frmMainXK* w = openSample();
    ASSERT_TRUE(w);
    w->resize(1200, 800);
    QCoreApplication::processEvents();
    const int before = w->HSplitterBar1->y();
    const QPoint grip(w->HSplitterBar1->width() / 2, w->HSplitterBar1->height() / 2);
    QTest::mousePress(w->HSplitterBar1, Qt::LeftButton, {}, grip);
    const QPoint to = w->HSplitterBar1->mapTo(w->client(), grip) - QPoint(0, 120);
    QMouseEvent move(QEvent::MouseMove, to, w->client()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(w->client(), &move);
    QTest::mouseRelease(w->client(), Qt::LeftButton, {}, to);
    EXPECT_LT(w->HSplitterBar1->y(), before - 60);
    EXPECT_EQ(w->Picture2->y(), w->HSplitterBar1->y() + w->HSplitterBar1->height());
    EXPECT_NEAR(w->OLE(1)->geometry().bottom() + 1, w->Picture2->y(), 2);
    EXPECT_EQ(w->OLE(2)->y(), w->Picture2->y() + w->Picture2->height());
    EXPECT_FALSE(w->SplitterMoved);
    // A resize puts the bar back at its place.
    w->resize(1210, 800);
    QCoreApplication::processEvents();
    EXPECT_NEAR(w->HSplitterBar1->Top(), 0.7 * w->sbStatusBar->Top(), 15);
}

TEST_F(PracticeTest, ShowProgressSetsMaximumAndVisibilityOnly)
{
    frmMainXK* w = openSample();
    ASSERT_TRUE(w);
    w->vkBar1->Max(200);
    w->vkBar1->Value(40);
    w->ShowProgress(false, 100);
    EXPECT_EQ(w->vkBar1->Max(), 100);
    EXPECT_TRUE(w->vkBar1->isVisibleTo(w));
    EXPECT_EQ(w->vkBar1->Value(), 40);
    w->ShowProgress(true, 100);
    EXPECT_FALSE(w->vkBar1->isVisibleTo(w));
}
