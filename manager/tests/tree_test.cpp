#include "manager/basCON.h"
#include "manager/frmMain.h"
#include "manager/tests/manager_fixture.h"

#include "engine/Engine.h"

using mgrtest::FindNode;
using mgrtest::ManagerTest;

TEST_F(ManagerTest, TabsSwitchTheModeMenuAndTree)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    const struct
    {
        int tab;
        const char* mode;
        const char* title;
        const char* item2;
        const char* item11;
        bool partItem;
        const char* firstNode;
    } cases[] = {
        {3, "知识", "知识管理(&Z)", "新建知识", "收缩知识", false, "第一篇 力学"},
        {2, "套题", "套题管理(&Z)", "新建套题", "收缩套题", false, "初中物理-拖放到此取消套题"},
        {1, "章节", "章节管理(&Z)", "新建章节", "收缩章节", true, "第一篇 力学"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        w->TabStrip1->Tabs().Item(c.tab)->Selected(true);
        EXPECT_EQ(basCON::TreeMode, QString::fromUtf8(c.mode));
        EXPECT_EQ(w->mnuEditS->title(), QString::fromUtf8(c.title));
        EXPECT_EQ(w->mnuEdit->Item(2)->Caption(), QString::fromUtf8(c.item2));
        EXPECT_EQ(w->mnuEdit->Item(11)->Caption(), QString::fromUtf8(c.item11));
        EXPECT_EQ(w->mnuEdit->Item(0)->Visible(), c.partItem);
        EXPECT_EQ(w->tvwC->Nodes().Item(1)->Text(), QString::fromUtf8(c.firstNode));
    }
}

TEST_F(ManagerTest, MiddleNodesAreFilledOnceWhenFirstExpanded)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    // Built collapsed, the chapters wait with their placeholder.
    w->mnuEdit->Item(11)->Checked(false);
    w->TabStrip1_Click();
    EXPECT_EQ(w->mnuEdit->Item(11)->Caption(), "展开章节");
    forms::Node* chapter = FindNode(w->tvwC, "第一章 运动");
    ASSERT_TRUE(chapter);
    ASSERT_EQ(chapter->Children(), 1);
    EXPECT_EQ(chapter->Child()->Text(), "***");
    engine->leafReads = 0;
    chapter->Expanded(true);
    chapter->Expanded(false);
    chapter->Expanded(true);
    EXPECT_EQ(engine->leafReads, 1);
    EXPECT_EQ(chapter->Children(), 2);
    EXPECT_EQ(chapter->Child()->Text(), "第一节 速度");
}

TEST_F(ManagerTest, ClickingNodesListsTheirQuestions)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    // A part lists by the name of its first chapter, which names no section.
    forms::Node* part = w->tvwC->Nodes().Item(1);
    part->Selected(true);
    w->tvwC_NodeClick(part);
    ASSERT_TRUE(part->Child());
    EXPECT_EQ(basCON::ListQuery, "select * from 文件表 where 章节 = '" + part->Child()->Text() + "'");
    EXPECT_EQ(w->LVew->ListItems().Count(), 0);
    EXPECT_EQ(w->sbStatusBar->Panels().Item(1)->Text(), "");
    forms::Node* chapter = FindNode(w->tvwC, "第一章 运动");
    chapter->Expanded(true);
    forms::Node* leaf = FindNode(w->tvwC, "第二节 加速度");
    leaf->Selected(true);
    w->tvwC_NodeClick(leaf);
    EXPECT_EQ(basCON::ListQuery, "select * from 文件表 where 章节 = '第二节 加速度'");
    EXPECT_EQ(w->LVew->ListItems().Count(), 10);
    EXPECT_EQ(w->sbStatusBar->Panels().Item(1)->Text(), "章节名是：第二节 加速度");
    EXPECT_EQ(w->sbStatusBar->Panels().Item(2)->Text(), "共找到5个填空题5个选择题"); // sorted by type
}

TEST_F(ManagerTest, MovingALeafMovesOnlyTheRowsUnderItsOwnChapter)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    forms::Node* first = FindNode(w->tvwC, "第一章 运动");
    forms::Node* second = FindNode(w->tvwC, "第二章 力");
    first->Expanded(true);
    second->Expanded(true);
    forms::Node* leaf = FindNode(w->tvwC, "第一节 速度", second);
    ASSERT_TRUE(leaf);
    // Another section of the same name stays under 第一章 运动.
    ASSERT_TRUE(sql("insert into 章节表 values ('第二篇 热学', '第三章 温度', '第一节 温度')"));
    w->TabStrip1_Click();
    first = FindNode(w->tvwC, "第一章 运动");
    second = FindNode(w->tvwC, "第二章 力");
    forms::Node* third = FindNode(w->tvwC, "第三章 温度");
    second->Expanded(true);
    third->Expanded(true);
    leaf = FindNode(w->tvwC, "第一节 速度", second);
    ASSERT_TRUE(leaf && third);
    EXPECT_TRUE(w->MoveLeaf(leaf, third));
    EXPECT_EQ(FindNode(w->tvwC, "第一节 速度", second), nullptr);
    EXPECT_TRUE(FindNode(w->tvwC, "第一节 速度", third));
    EXPECT_EQ(one("select count(*) from 章节表 where 章节 = '第一节 速度' and 章 = '第三章 温度' and 篇 = "
                  "'第二篇 热学'"),
              "1");
    EXPECT_EQ(one("select count(*) from 章节表 where 章节 = '第一节 速度' and 章 = '第一章 运动' and 篇 = "
                  "'第一篇 力学'"),
              "1");
    // A refused statement leaves tree and table as they were.
    forms::Node* back = FindNode(w->tvwC, "第一节 速度", third);
    engine->failUpdateContaining = "Update 章节表";
    ASSERT_TRUE(back);
    EXPECT_FALSE(w->MoveLeaf(back, second));
    EXPECT_EQ(back->Parent(), third);
    EXPECT_EQ(one("select count(*) from 章节表 where 章 = '第三章 温度'"), "2");
}

TEST_F(ManagerTest, LeafDropAsksFirstAndOnlyLeavesGoUnderMiddleNodes)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    forms::Node* first = FindNode(w->tvwC, "第一章 运动");
    forms::Node* second = FindNode(w->tvwC, "第二章 力");
    first->Expanded(true);
    forms::Node* leaf = FindNode(w->tvwC, "第二节 加速度");
    const struct
    {
        const char* name;
        forms::Node* target;
        bool yes;
        bool asked;
        forms::Node* parentAfter;
    } cases[] = {
        {"onto a top node", w->tvwC->Nodes().Item(1), true, false, first},
        {"onto a leaf", FindNode(w->tvwC, "第一节 速度", first), true, false, first},
        {"answered no", second, false, true, first},
        {"answered yes", second, true, true, second},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine->shown.clear();
        engine->answers = {c.yes};
        leaf->Selected(true);
        w->DragNode = leaf;
        w->tvwC->DropHighlight(c.target);
        w->tvwC_DragDrop(w->tvwC, 0, 0);
        EXPECT_EQ(engine->shown.size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(engine->shown[0].text, "确定要将[第二节 加速度]拖放到[第二章 力]吗？");
            EXPECT_EQ(engine->shown[0].title, "提示:选择“是”将会被更改");
        }
        leaf = FindNode(w->tvwC, "第二节 加速度");
        ASSERT_TRUE(leaf);
        EXPECT_EQ(leaf->Parent(), c.parentAfter);
    }
    EXPECT_EQ(one("select 章 from 章节表 where 章节 = '第二节 加速度'"), "第二章 力");
}

TEST_F(ManagerTest, DroppedRowsAreReclassifiedTogetherOrNotAtAll)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    forms::Node* first = FindNode(w->tvwC, "第一章 运动");
    first->Expanded(true);
    forms::Node* target = FindNode(w->tvwC, "第二节 加速度");
    forms::Node* listed = FindNode(w->tvwC, "第一节 速度", first);
    listed->Selected(true);
    w->tvwC_NodeClick(listed); // 10 questions of 第一节 速度
    ASSERT_EQ(w->LVew->ListItems().Count(), 10);
    for (int i : {2, 4})
        w->LVew->ListItems().Item(i)->Selected(true);
    const QString moved2 = w->LVew->ListItems().Item(2)->SubItems(2);
    // A failing statement: nothing changes, the rows stay listed.
    engine->failUpdateContaining = "Where 编号=" + moved2;
    engine->answers = {true};
    w->tvwC->DropHighlight(target);
    int effect = 0;
    w->tvwC_OLEDragDrop(nullptr, effect, 1, 0, 0, 0);
    EXPECT_EQ(w->LVew->ListItems().Count(), 10);
    EXPECT_EQ(one("select count(*) from 文件表 where 章节 = '第二节 加速度'"), "10");
    // Then it succeeds: both rows move and leave the list.
    engine->failUpdateContaining.clear();
    engine->answers = {true};
    w->tvwC->DropHighlight(target);
    w->tvwC_OLEDragDrop(nullptr, effect, 1, 0, 0, 0);
    EXPECT_EQ(w->LVew->ListItems().Count(), 8);
    EXPECT_EQ(one("select count(*) from 文件表 where 章节 = '第二节 加速度'"), "12");
    EXPECT_EQ(one("select 章节 from 文件表 where 编号 = " + moved2), "第二节 加速度");
    EXPECT_EQ(w->tvwC->DropHighlight(), nullptr);
}

TEST_F(ManagerTest, DroppingOntoTheSetRootEndsTheTestSet)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    engine->SearchFile("select * from 文件表 where 编号 <= 3", false);
    w->TabStrip1->Tabs().Item(2)->Selected(true);
    engine->SearchFile("select * from 文件表 where 编号 <= 3", false);
    w->LVew->ListItems().Item(1)->Selected(true);
    forms::Node* root = w->tvwC->Nodes().Item(1);
    const struct
    {
        bool yes;
        const char* set;
        int rows;
    } cases[] = {{false, "期中卷", 3}, {true, "", 2}};
    for (const auto& c : cases) {
        engine->answers = {c.yes};
        w->tvwC->DropHighlight(root);
        int effect = 0;
        w->tvwC_OLEDragDrop(nullptr, effect, 1, 0, 0, 0);
        EXPECT_EQ(one("select 套题 from 文件表 where 编号 = 1"), QString::fromUtf8(c.set));
        EXPECT_EQ(w->LVew->ListItems().Count(), c.rows);
        EXPECT_EQ(engine->shown.last().text, "确实要取消该试题的套题吗？");
    }
}

TEST_F(ManagerTest, DragHintTellsWhetherTheDropIsAllowed)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    w->resize(1200, 800);
    forms::Node* first = FindNode(w->tvwC, "第一章 运动");
    first->Expanded(true);
    forms::Node* leaf = FindNode(w->tvwC, "第二节 加速度");
    forms::Node* second = FindNode(w->tvwC, "第二章 力");
    const struct
    {
        forms::Node* selected;
        forms::Node* over;
        const char* hint;
    } cases[] = {
        {leaf, second, "可以将《第二节 加速度》拖动到《第二章 力》的下面！"},
        {leaf, w->tvwC->Nodes().Item(1), "不能将《第二节 加速度》拖动到《第一篇 力学》的下面！"},
        {first, second, "不能将《第一章 运动》拖动到《第二章 力》的下面！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hint);
        c.selected->Selected(true);
        const QRect r = w->tvwC->visualItemRect(c.over->item());
        ASSERT_TRUE(r.isValid());
        w->tvwC_DragOver(w->tvwC, forms::ToTwips(r.center().x()), forms::ToTwips(r.center().y()), 2);
        EXPECT_EQ(w->tvwC->DropHighlight(), c.over);
        EXPECT_EQ(w->sbStatusBar->Panels().Item(2)->Text(), QString::fromUtf8(c.hint));
    }
}

TEST_F(ManagerTest, TabSwitchSelectsTheShownQuestionsPlace)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    w->sbStatusBar->Panels().Item(4)->Text("套题名是：必修二");
    w->TabStrip1->Tabs().Item(2)->Selected(true);
    ASSERT_TRUE(w->tvwC->SelectedItem());
    EXPECT_EQ(w->tvwC->SelectedItem()->Text(), "必修二");
}
