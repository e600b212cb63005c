#include "manager/basCON.h"
#include "manager/frmMain.h"
#include "manager/tests/manager_fixture.h"

#include "engine/Engine.h"

#include <QMimeData>

using mgrtest::ManagerTest;

namespace {

QString panelText(frmMain* w, int i)
{
    return w->sbStatusBar->Panels().Item(i)->Text();
}

} // namespace

TEST_F(ManagerTest, ShownQuestionFillsPanesPanelsAndTree)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    w->tvwC->Nodes().Item(2)->Expanded(true); // 第一章 运动 with its sections
    engine->SearchFile("select * from 文件表 where 编号 <= 6", false);
    w->LVew->ListItems().Item(3)->Selected(true);
    w->LVew_Click();
    EXPECT_EQ(w->CurrentQuestionNo, 3);
    EXPECT_EQ(w->CurrentListItem, w->LVew->ListItems().Item(3));
    EXPECT_EQ(w->ComboAdd(0)->Text(), "选择题");
    EXPECT_EQ(panelText(w, 1), "章节名是：第一节 速度");
    EXPECT_EQ(w->OLE(1)->OLEType(), word::DocumentPane::OLEEmbedded);
    EXPECT_EQ(w->OLE(2)->OLEType(), word::DocumentPane::OLEEmbedded);
    ASSERT_TRUE(w->tvwC->SelectedItem());
    EXPECT_EQ(w->tvwC->SelectedItem()->Text(), "第一节 速度");
    EXPECT_EQ(panelText(w, 2), "《第一节 速度》，你可按键盘Enter选择它进行人工导出！");
    // A question without an answer document leaves the answer pane empty.
    w->ShowQuestion(5);
    EXPECT_EQ(w->CurrentQuestionNo, 5);
    EXPECT_EQ(w->OLE(2)->OLEType(), word::DocumentPane::OLENone);
}

TEST_F(ManagerTest, RefusedQuestionLeavesNothingOfThePreviousOne)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    engine->SearchFile("select * from 文件表 where 编号 between 12 and 14", false);
    w->ShowQuestion(1); // 12
    ASSERT_EQ(panelText(w, 1), "章节名是：第一节 速度");
    w->ShowQuestion(2); // 13 has no stored document
    EXPECT_EQ(w->CurrentQuestionNo, 0);
    for (int i : {1, 3, 4, 5})
        EXPECT_EQ(panelText(w, i), "") << i;
    EXPECT_TRUE(panelText(w, 2).startsWith("无法显示编号为13的试题！"));
    EXPECT_EQ(w->OLE(1)->OLEType(), word::DocumentPane::OLENone);
    EXPECT_EQ(w->OLE(2)->OLEType(), word::DocumentPane::OLENone);
}

TEST_F(ManagerTest, ArrowKeysWalkTheListAndStopAtItsEnds)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    engine->SearchFile("select * from 文件表 where 编号 <= 3", false);
    const struct
    {
        int selected;
        int key;
        int32_t shown;
    } cases[] = {{1, 40, 2}, {2, 38, 1}, {1, 38, 1}, {3, 40, 3}};
    for (const auto& c : cases) {
        for (int i = 1; i <= 3; ++i)
            w->LVew->ListItems().Item(i)->Selected(i == c.selected);
        w->CurrentListItem = w->LVew->ListItems().Item(c.selected);
        int key = c.key;
        w->LVew_KeyDown(key, 0);
        EXPECT_EQ(w->CurrentQuestionNo, c.shown) << c.selected << " " << c.key;
    }
}

TEST_F(ManagerTest, DoubleClickMarksRowsOnlyInBrowseExport)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    engine->SearchFile("select * from 文件表 where 编号 <= 2", true);
    forms::ListItem* row = w->LVew->ListItems().Item(1);
    row->Selected(true);
    w->ChePZ(2)->Value(0);
    w->LVew_DblClick();
    EXPECT_EQ(row->SmallIcon(), 5);
    w->ChePZ(2)->Value(1);
    w->LVew_DblClick();
    EXPECT_EQ(row->SmallIcon(), 3);
    w->LVew_DblClick();
    EXPECT_EQ(row->SmallIcon(), 5);
}

TEST_F(ManagerTest, ClearingTheAnswerBarForgetsTheShownQuestion)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    engine->SearchFile("select * from 文件表 where 编号 = 1", false);
    w->ShowQuestion(1);
    ASSERT_EQ(w->CurrentQuestionNo, 1);
    w->Label1_DblClick(3); // another label: ignored
    EXPECT_EQ(w->CurrentQuestionNo, 1);
    w->Picture2_DblClick();
    EXPECT_EQ(w->CurrentQuestionNo, 0);
    EXPECT_EQ(w->OLE(1)->OLEType(), word::DocumentPane::OLENone);
    EXPECT_EQ(w->OLE(2)->y(), w->Picture2->y() + w->Picture2->height());
}

TEST_F(ManagerTest, DroppedTextSearchesByItsFirstEightCharacters)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    const struct
    {
        const char* text;
        const char* statement; // nullptr: ignored
        int rows;
    } cases[] = {
        {"选择题", nullptr, 0},
        {"牛顿 第二 定律 的 内容", "select * from 文件表 Where 检录 Like '%牛顿第二定律的内%' ESCAPE '\\'",
         1},
        {"", "select * from 文件表 Where 检录 Like '%%' ESCAPE '\\'", 30},
        {"It's 牛顿", "select * from 文件表 Where 检录 Like '%It''s牛顿%' ESCAPE '\\'", 0},
        {"物体的运动", "select * from 文件表 Where 检录 Like '%物体的运动%' ESCAPE '\\'", 29},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        basCON::ListQuery = "before";
        w->LVew->ListItems().Clear();
        QMimeData mime;
        mime.setText(QString::fromUtf8(c.text));
        forms::DataObject data(&mime);
        int effect = 0;
        w->LVew_OLEDragDrop(&data, effect, 1, 0, 0, 0);
        if (!c.statement) {
            EXPECT_EQ(basCON::ListQuery, "before");
            continue;
        }
        EXPECT_EQ(basCON::ListQuery, QString::fromUtf8(c.statement));
        EXPECT_EQ(w->LVew->ListItems().Count(), c.rows);
    }
}

TEST_F(ManagerTest, QuestionPaneHotZonesNeedRows)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    word::DocumentPane* pane = w->OLE(1);
    const double W = pane->width(), H = pane->height();
    w->LVew->ListItems().Clear();
    w->OLE_MouseMove(1, 0, 0, 0.9 * W, 0.1 * H);
    EXPECT_FALSE(w->paneShowsCustomCursor());
    engine->SearchFile("select * from 文件表 where 编号 <= 3", false);
    const struct
    {
        int pane;
        double x, y;
        bool custom, back;
    } cases[] = {{1, 0.9, 0.1, true, true},
                 {1, 0.9, 0.9, true, false},
                 {1, 0.1, 0.1, false, false},
                 {2, 0.9, 0.1, false, false}};
    for (const auto& c : cases) {
        w->OLE_MouseMove(1, 0, 0, 0.1 * W, 0.5 * H); // reset to the default cursor
        w->OLE_MouseMove(c.pane, 0, 0, c.x * W, c.y * H);
        EXPECT_EQ(w->paneShowsCustomCursor(), c.custom) << c.x << "," << c.y;
        if (c.custom) {
            EXPECT_EQ(w->NavigateBack, c.back);
        }
    }
    // A click in the "next" zone shows the next row.
    w->LVew->ListItems().Item(1)->Selected(true);
    w->ShowQuestion(1);
    w->OLE_MouseMove(1, 0, 0, 0.9 * W, 0.9 * H);
    w->OLE_Click(1);
    EXPECT_EQ(w->CurrentQuestionNo, 2);
    w->OLE_MouseMove(1, 0, 0, 0.9 * W, 0.1 * H);
    w->OLE_Click(1);
    EXPECT_EQ(w->CurrentQuestionNo, 1);
}
