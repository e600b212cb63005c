#include "manager/basCON.h"
#include "manager/frmMain.h"
#include "manager/tests/manager_fixture.h"

#include "engine/Engine.h"

using mgrtest::ManagerTest;

namespace {

forms::Node* findNode(forms::TreeView* t, const QString& text, const QString& parent = {})
{
    for (int i = 1; i <= t->Nodes().Count(); ++i) {
        forms::Node* n = t->Nodes().Item(i);
        if (n->Text() == text && (parent.isEmpty() || (n->Parent() && n->Parent()->Text() == parent)))
            return n;
    }
    return nullptr;
}

// The index of the edit menu's item with that caption.
int item(frmMain* w, const QString& caption)
{
    for (int i : w->mnuEdit->Indexes())
        if (w->mnuEdit->Item(i)->Caption() == caption)
            return i;
    return -1;
}

const char kChapterOne[] = "select 章节 from 章节表 where 章='第一章 运动'";
const char kChapterTwo[] = "select 章节 from 章节表 where 章='第二章 力'";

} // namespace

TEST_F(ManagerTest, NewNodesAskTheirNameAndWriteOnlyLeaves)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    const struct
    {
        int tab;
        const char* node;
        const char* answer;
        const char* label;
        const char* title;
        const char* check; // statement whose rows show the result
        const char* after;
        int newImage; // 0: no node added
    } cases[] = {
        {1, "第一章 运动", "第三节 位移", "请输入要添加《第一章 运动》的节！", "新建节！",
         "select 篇||'/'||章节 from 章节表 where 章='第一章 运动'",
         "第一篇 力学/第一节 速度|第一篇 力学/第二节 加速度|第一篇 力学/第三节 位移", 2},
        {1, "第一篇 力学", "第九章 光", "请输入要添加《第一篇 力学》的章！", "新建章！请用ABCD...进行排序！",
         "select count(*) from 章节表 where 章='第九章 光'", "0", 4},
        {1, "第一章 运动", "", "请输入要添加《第一章 运动》的节！", "新建节！",
         "select count(*) from 章节表 where 章='第一章 运动'", "3", 0},
        {1, "第一章 运动", "O'Brien 节", "请输入要添加《第一章 运动》的节！", "新建节！",
         "select count(*) from 章节表 where 章节='O''Brien 节'", "1", 2},
        {2, "必修一", "期末卷二", "请输入要添加《必修一》的套题！", "新建套题！",
         "select 套题 from 套题表 where 模块='必修一'", "期中卷|期末卷二", 2},
        {2, "初中物理-拖放到此取消套题", "必修三", "请输入要添加《初中物理》的套题！",
         "新建套题！请用ABCD...进行排序！", "select count(*) from 套题表 where 模块='必修三'", "0", 4},
        {3, "第一章 运动", "变速运动", "请输入要添加到《第一章 运动》的知识点", "新建知识点",
         "select 知识 from 知识表 where 章节='第一章 运动'", "匀速运动|变速运动", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        w->TabStrip1->Tabs().Item(c.tab)->Selected(true);
        forms::Node* n = findNode(w->tvwC, c.node);
        ASSERT_TRUE(n);
        n->Selected(true);
        const int before = n->Children();
        engine->shown.clear();
        engine->inputs = {c.answer};
        w->mnuEdit_Click(2);
        ASSERT_EQ(engine->shown.size(), 1);
        EXPECT_EQ(engine->shown[0].text, QString::fromUtf8(c.label));
        EXPECT_EQ(engine->shown[0].title, QString::fromUtf8(c.title));
        EXPECT_EQ(rows(c.check), QString::fromUtf8(c.after));
        n = findNode(w->tvwC, c.node);
        const QStringList kids = mgrtest::ChildTexts(n);
        if (c.newImage) {
            EXPECT_EQ(kids.size(), before + 1);
            ASSERT_TRUE(findNode(w->tvwC, c.answer, c.node));
            EXPECT_EQ(findNode(w->tvwC, c.answer, c.node)->Image(), c.newImage);
        } else {
            EXPECT_EQ(kids.size(), before);
        }
    }
    // A new part is a tree node only.
    w->TabStrip1->Tabs().Item(1)->Selected(true);
    engine->inputs = {"第三篇 光学"};
    w->mnuEdit_Click(0);
    forms::Node* part = findNode(w->tvwC, "第三篇 光学");
    ASSERT_TRUE(part);
    EXPECT_EQ(part->Image(), 1);
    EXPECT_FALSE(part->Parent());
}

TEST_F(ManagerTest, MovingASectionSwapsOnlyTheRowsOfItsChapter)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    const QString two = rows(kChapterTwo);
    const struct
    {
        const char* command;
        const char* leaf;
        const char* chapterOne; // rows afterwards
        const char* selected;
    } cases[] = {
        {"上移", "第一节 速度", "第一节 速度|第二节 加速度", "第一节 速度"},     // first leaf: no move
        {"下移", "第二节 加速度", "第一节 速度|第二节 加速度", "第二节 加速度"}, // last leaf
        {"上移", "第二节 加速度", "第二节 加速度|第一节 速度", "第二节 加速度"},
        {"下移", "第二节 加速度", "第一节 速度|第二节 加速度", "第二节 加速度"}, // and back
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.leaf);
        forms::Node* leaf = findNode(w->tvwC, c.leaf, "第一章 运动");
        ASSERT_TRUE(leaf);
        leaf->Selected(true);
        w->mnuEdit_Click(item(w, QString::fromUtf8(c.command)));
        EXPECT_EQ(rows(kChapterOne), QString::fromUtf8(c.chapterOne));
        EXPECT_EQ(mgrtest::ChildTexts(findNode(w->tvwC, "第一章 运动")).join('|'),
                  QString::fromUtf8(c.chapterOne));
        ASSERT_TRUE(w->tvwC->SelectedItem());
        EXPECT_EQ(w->tvwC->SelectedItem()->Text(), QString::fromUtf8(c.selected));
        // 第二章 力 has a section of the same name; its rows keep their order.
        EXPECT_EQ(rows(kChapterTwo), two);
        EXPECT_EQ(one("select count(*) from 章节表 where 章节='QBD'"), "0");
    }
    // Questions keep their sections.
    EXPECT_EQ(one("select count(*) from 文件表 where 章节='第二节 加速度'"), "10");
    // A refused statement leaves tree and table as they were.
    engine->failUpdateContaining = "Update 章节表";
    findNode(w->tvwC, "第二节 加速度", "第一章 运动")->Selected(true);
    w->mnuEdit_Click(item(w, "上移"));
    EXPECT_EQ(rows(kChapterOne), "第一节 速度|第二节 加速度");
    EXPECT_EQ(mgrtest::ChildTexts(findNode(w->tvwC, "第一章 运动")).join('|'), "第一节 速度|第二节 加速度");
}

TEST_F(ManagerTest, MovingTestSetsAndKnowledgePointsStaysUnderTheirParent)
{
    fillSampleBank();
    ASSERT_TRUE(sql("insert into 套题表 values ('必修一', '月考卷')"));
    ASSERT_TRUE(sql("insert into 知识表 values ('第一章 运动', '变速运动')"));
    ASSERT_TRUE(sql("insert into 知识表 values ('第二章 力', '匀速运动')"));
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    const struct
    {
        int tab;
        const char* parent;
        const char* leaf;
        const char* check;
        const char* after;
        const char* untouched;
        const char* untouchedRows;
    } cases[] = {
        {2, "必修一", "月考卷", "select 套题 from 套题表 where 模块='必修一'", "月考卷|期中卷",
         "select 套题 from 套题表 where 模块='必修二'", "期末卷"},
        {3, "第一章 运动", "变速运动", "select 知识 from 知识表 where 章节='第一章 运动'",
         "变速运动|匀速运动", "select 知识 from 知识表 where 章节='第二章 力'", "匀速运动"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leaf);
        w->TabStrip1->Tabs().Item(c.tab)->Selected(true);
        forms::Node* leaf = findNode(w->tvwC, c.leaf, c.parent);
        ASSERT_TRUE(leaf);
        leaf->Selected(true);
        w->mnuEdit_Click(item(w, "上移"));
        EXPECT_EQ(rows(c.check), QString::fromUtf8(c.after));
        EXPECT_EQ(rows(c.untouched), QString::fromUtf8(c.untouchedRows));
    }
}

TEST_F(ManagerTest, RenamingFollowsIntoQuestionsAndKnowledgePoints)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    const struct
    {
        const char* name;
        int tab;
        const char* node;
        const char* parent;
        const char* newText;
        bool yes;
        bool kept; // the label keeps its old text
        const char* check;
        const char* after;
    } cases[] = {
        {"declined", 1, "第二节 加速度", "第一章 运动", "第二节 新名", false, true,
         "select count(*) from 文件表 where 章节='第二节 加速度'", "10"},
        {"empty", 1, "第二节 加速度", "第一章 运动", "  ", true, true,
         "select count(*) from 章节表 where 章节='第二节 加速度'", "1"},
        {"section", 1, "第二节 加速度", "第一章 运动", "第二节 新名", true, false,
         "select (select count(*) from 文件表 where 章节='第二节 新名')||'/'||(select count(*) from 章节表 "
         "where 章节='第二节 新名')",
         "10/1"},
        // Another chapter keeps the old section name, and the questions with it.
        {"shared section", 1, "第一节 速度", "第二章 力", "第一节 静力", true, false,
         "select (select count(*) from 文件表 where 章节='第一节 速度')||'/'||(select 章 from 章节表 where "
         "章节='第一节 静力')",
         "10/第二章 力"},
        {"chapter", 1, "第一章 运动", "第一篇 力学", "第一章 运动学", true, false,
         "select (select count(*) from 章节表 where 章='第一章 运动学')||'/'||(select 章节 from 知识表 where "
         "知识='匀速运动')",
         "2/第一章 运动学"},
        {"part", 1, "第一篇 力学", "", "第一篇 经典力学", true, false,
         "select count(*) from 章节表 where 篇='第一篇 经典力学'", "4"},
        {"module", 2, "必修一", "", "选修一", true, false, "select 套题 from 套题表 where 模块='选修一'",
         "期中卷"},
        {"test set", 2, "期中卷", "选修一", "期中考试", true, false,
         "select count(*) from 文件表 where 套题='期中考试'", "30"},
        {"knowledge", 3, "匀速运动", "第一章 运动学", "匀速直线", true, false,
         "select count(*) from 文件表 where 知识='匀速直线'", "30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        w->TabStrip1->Tabs().Item(c.tab)->Selected(true);
        forms::Node* n = findNode(w->tvwC, c.node, c.parent);
        ASSERT_TRUE(n);
        n->Selected(true);
        engine->shown.clear();
        engine->answers = {c.yes};
        int cancel = 0;
        QString text = c.newText;
        w->tvwC_AfterLabelEdit(cancel, text);
        EXPECT_EQ(cancel != 0, c.kept);
        EXPECT_EQ(rows(c.check), QString::fromUtf8(c.after));
        if (!QString(c.newText).trimmed().isEmpty()) {
            ASSERT_EQ(engine->shown.size(), 1);
            EXPECT_EQ(engine->shown[0].text,
                      "确信将《" + QString(c.node) + "》改为《" + c.newText + "》吗？");
            EXPECT_EQ(engine->shown[0].title, "提示:选择“是”将会被更改");
        }
        if (!c.kept)
            n->Text(text); // as the tree does after the edit
    }
    // A failing statement keeps label and tables.
    w->TabStrip1->Tabs().Item(1)->Selected(true);
    engine->failUpdateContaining = "Update 文件表";
    forms::Node* leaf = findNode(w->tvwC, "第三节 摩擦");
    ASSERT_TRUE(leaf);
    leaf->Selected(true);
    engine->answers = {true};
    int cancel = 0;
    QString text = "第三节 滑动";
    w->tvwC_AfterLabelEdit(cancel, text);
    EXPECT_NE(cancel, 0);
    EXPECT_EQ(one("select count(*) from 章节表 where 章节='第三节 摩擦'"), "1");
}

TEST_F(ManagerTest, DeletingALeafAsksWhatBecomesOfItsQuestions)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    const struct
    {
        const char* name;
        const char* leaf;
        const char* parent;
        QList<bool> answers;
        int boxes;
        bool removed;
        const char* questions; // questions still named by the leaf / with no section
    } cases[] = {
        {"declined", "第三节 摩擦", "第二章 力", {false}, 1, false, "10/0"},
        {"questions kept", "第三节 摩擦", "第二章 力", {true, false}, 2, false, "10/0"},
        {"questions released", "第三节 摩擦", "第二章 力", {true, true}, 2, true, "0/10"},
        // Another chapter still lists the questions of this name: nothing to ask.
        {"shared name", "第一节 速度", "第二章 力", {true}, 1, true, "10/10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        forms::Node* leaf = findNode(w->tvwC, c.leaf, c.parent);
        ASSERT_TRUE(leaf);
        leaf->Selected(true);
        engine->shown.clear();
        engine->answers = c.answers;
        w->mnuEdit_Click(item(w, "删除"));
        ASSERT_EQ(engine->shown.size(), c.boxes);
        EXPECT_EQ(engine->shown[0].text, "确定要删除《" + QString(c.parent) + "》——《" + c.leaf + "》吗？");
        EXPECT_EQ(engine->shown[0].icon, 5);
        if (c.boxes == 2) {
            EXPECT_TRUE(engine->shown[1].text.contains("10道试题"));
        }
        EXPECT_EQ(findNode(w->tvwC, c.leaf, c.parent) == nullptr, c.removed);
        EXPECT_EQ(
            one("select count(*) from 章节表 where 章节='" + QString(c.leaf) + "' and 章='" + c.parent + "'"),
            c.removed ? "0" : "1");
        EXPECT_EQ(one("select count(*) from 文件表 where 章节='" + QString(c.leaf) + "'") + "/" +
                      one("select count(*) from 文件表 where 章节=''"),
                  QString::fromUtf8(c.questions));
    }
    // Middle and top nodes are not deleted.
    engine->shown.clear();
    findNode(w->tvwC, "第一章 运动")->Selected(true);
    w->mnuEdit_Click(item(w, "删除"));
    EXPECT_TRUE(engine->shown.isEmpty());
    EXPECT_TRUE(findNode(w->tvwC, "第一章 运动"));
}

TEST_F(ManagerTest, CollapseAndExpandToggleTheMarkAndRebuild)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    const struct
    {
        int tab;
        const char* after;
        bool checked;
    } cases[] = {{1, "展开章节", false}, {1, "收缩章节", true}, {2, "展开套题", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after);
        w->TabStrip1->Tabs().Item(c.tab)->Selected(true);
        const int fills = engine->treeFills;
        w->mnuEdit_Click(11);
        EXPECT_EQ(w->mnuEdit->Item(11)->Caption(), QString::fromUtf8(c.after));
        EXPECT_EQ(w->mnuEdit->Item(11)->Checked(), c.checked);
        EXPECT_EQ(engine->treeFills, fills + 1);
    }
}
