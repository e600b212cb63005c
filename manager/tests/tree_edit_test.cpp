// Renames, deletes and leaf drags on the classification tree and the type and ability lists, as
// the teacher does them: label edits typed into the control, menu commands, drops on the tree.
#include "manager/basCON.h"
#include "manager/frmMain.h"
#include "manager/tests/manager_fixture.h"

#include "engine/Engine.h"
#include "platform/forms/dataobject.h"

#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

using mgrtest::ChildTexts;
using mgrtest::FindNode;
using mgrtest::ManagerTest;

namespace {

// Types the new label into the control's own editor and presses Enter.
template <class View> void typeLabel(View* view, const QString& text)
{
    view->StartLabelEdit();
    auto* line = view->template findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    line->setText(text);
    QTest::keyClick(line, Qt::Key_Return);
    QTest::qWait(20);
}

// A drag of the tree's selected node over `target`, dropped there, as the tree receives it.
void dropOnNode(forms::TreeView* tree, forms::Node* target)
{
    std::unique_ptr<QMimeData> mime(forms::MakeControlDrag(tree));
    target->EnsureVisible();
    const QPoint at = tree->visualItemRect(target->item()).center();
    QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &enter);
    QDragMoveEvent move(at, Qt::MoveAction | Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &move);
    QDropEvent drop(at, Qt::MoveAction | Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &drop);
}

// Presses on a node, as the drag starts.
void pressOn(forms::TreeView* tree, forms::Node* node)
{
    node->EnsureVisible();
    const QPoint at = tree->visualItemRect(node->item()).center();
    QTest::mousePress(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace

TEST_F(ManagerTest, RenamingOntoANameOfTheSameLevelIsRefused)
{
    fillSampleBank();
    for (const char* s : {"insert into 章节表 values ('第二篇 热学', '第三章 温度', '第一节 温度')",
                          "insert into 套题表 values ('必修一', '期末考')",
                          "insert into 知识表 values ('第一章 运动', '变速运动')"})
        ASSERT_TRUE(sql(s));
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    w->show();
    const struct
    {
        const char* name;
        int tab;
        const char* node;
        const char* parent; // "" for a top node
        const char* to;
        const char* level; // the rows of that level
    } cases[] = {
        {"section", 1, "第一节 速度", "第一章 运动", "第二节 加速度",
         "select 章节 from 章节表 where 章 = '第一章 运动' order by _rowid_"},
        {"chapter", 1, "第一章 运动", "第一篇 力学", "第二章 力",
         "select 章 from 章节表 where 篇 = '第一篇 力学' order by _rowid_"},
        {"part", 1, "第二篇 热学", "", "第一篇 力学", "select 篇 from 章节表 order by _rowid_"},
        {"part, trailing blank", 1, "第二篇 热学", "", "第一篇 力学 ",
         "select 篇 from 章节表 order by _rowid_"},
        {"test set", 2, "期中卷", "必修一", "期末考", "select 套题 from 套题表 order by _rowid_"},
        {"module", 2, "必修一", "初中物理-拖放到此取消套题", "必修二",
         "select 模块 from 套题表 order by _rowid_"},
        {"knowledge point", 3, "匀速运动", "第一章 运动", "变速运动",
         "select 知识 from 知识表 order by _rowid_"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        w->TabStrip1->Tabs().Item(c.tab)->Selected(true);
        forms::Node* parent = *c.parent ? FindNode(w->tvwC, c.parent) : nullptr;
        if (parent)
            parent->Expanded(true);
        forms::Node* node = FindNode(w->tvwC, c.node, parent);
        ASSERT_TRUE(node);
        const QString before = rows(c.level);
        ASSERT_TRUE(before.contains(QString(c.to).trimmed()));
        const QString questions = rows("select 章节 || 套题 || 知识 from 文件表 order by 编号");
        node->Selected(true);
        engine->shown.clear();
        engine->answers = {true, true};
        typeLabel(w->tvwC, c.to);
        // The clash is found before the user is asked to confirm a rename that cannot be.
        ASSERT_EQ(engine->shown.size(), 1);
        EXPECT_EQ(engine->shown.last().text,
                  "同一级中已有《" + QString(c.to).trimmed() + "》，不能重名，请重新输入！");
        EXPECT_EQ(node->Text(), c.node);
        EXPECT_EQ(rows(c.level), before);
        EXPECT_EQ(rows("select 章节 || 套题 || 知识 from 文件表 order by 编号"), questions);
    }
    // A name of another level is free: the section takes the name of a section elsewhere.
    w->TabStrip1->Tabs().Item(1)->Selected(true);
    forms::Node* first = FindNode(w->tvwC, "第一章 运动");
    first->Expanded(true);
    forms::Node* speed = FindNode(w->tvwC, "第一节 速度", first);
    speed->Selected(true);
    engine->answers = {true};
    typeLabel(w->tvwC, "第一节 温度");
    EXPECT_EQ(speed->Text(), "第一节 温度");
    EXPECT_EQ(rows("select 章节 from 章节表 where 章 = '第一章 运动' order by _rowid_"),
              "第一节 温度|第二节 加速度");
}

TEST_F(ManagerTest, RenamingATypeOrAbilityOntoAnotherOneIsRefused)
{
    fillSampleBank();
    ASSERT_TRUE(sql("insert into 题型表 (题型, 第一卷, 默认) values ('判断题', 0, '识记')"));
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    w->show();
    w->WindowSta(false); // the wizard frame with the two lists
    w->RefillTypes();
    w->RefillAbilities();
    const struct
    {
        const char* name;
        forms::ListView* list;
        const char* row;
        const char* to;
        const char* message;
        const char* table;
    } cases[] = {
        {"type", w->TxList, "判断题", "填空题", "题库中存在题型为：《填空题》请重新输入！",
         "select 题型 from 题型表 order by 编号"},
        {"ability", w->ztList, "理解", "识记", "题库存在能力为识记", "select 能力 from 能力表 order by 编号"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        forms::ListItem* row = c.list->FindItem(c.row);
        ASSERT_TRUE(row);
        const QString before = rows(c.table);
        const QString questions = rows("select 题型 || 能力 from 文件表 order by 编号");
        c.list->SelectedItem(row);
        engine->shown.clear();
        engine->answers = {true};
        typeLabel(c.list, c.to);
        ASSERT_FALSE(engine->shown.isEmpty());
        EXPECT_EQ(engine->shown.last().text, c.message);
        EXPECT_EQ(rows(c.table), before);
        EXPECT_EQ(rows("select 题型 || 能力 from 文件表 order by 编号"), questions);
        ASSERT_TRUE(c.list->FindItem(c.row));
    }
}

TEST_F(ManagerTest, DeleteRemovesExactlyTheChosenSection)
{
    fillSampleBank();
    // An older bank may hold one section twice under one chapter.
    ASSERT_TRUE(sql("insert into 章节表 values ('第一篇 力学', '第一章 运动', '第一节 速度')"));
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    w->show();
    forms::Node* first = FindNode(w->tvwC, "第一章 运动");
    first->Expanded(true);
    ASSERT_EQ(ChildTexts(first), (QStringList{"第一节 速度", "第一节 速度", "第二节 加速度"}));
    first->Child()->Selected(true);
    engine->answers = {true};
    w->mnuEdit->Item(3)->action()->trigger(); // 删除
    EXPECT_EQ(ChildTexts(first), (QStringList{"第一节 速度", "第二节 加速度"}));
    EXPECT_EQ(one("select count(*) from 章节表 where 章 = '第一章 运动' and 章节 = '第一节 速度'"), "1");
    EXPECT_EQ(one("select count(*) from 章节表 where 章 = '第二章 力' and 章节 = '第一节 速度'"), "1");
    // The other node still lists the section's questions.
    EXPECT_EQ(one("select count(*) from 文件表 where 章节 = '第一节 速度'"), "10");
}

TEST_F(ManagerTest, LeafDragMovesOnlyTheRowOfItsOwnPartAndChapter)
{
    fillSampleBank();
    // The same chapter and section names under another part.
    ASSERT_TRUE(sql("insert into 章节表 values ('第二篇 热学', '第一章 运动', '第一节 速度')"));
    ASSERT_TRUE(sql("insert into 章节表 values ('第二篇 热学', '第一章 运动', '第二节 分子')"));
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    w->show();
    forms::Node* heat = FindNode(w->tvwC, "第二篇 热学");
    ASSERT_TRUE(heat);
    forms::Node* chapter = FindNode(w->tvwC, "第一章 运动", heat);
    chapter->Expanded(true);
    // The chapter shows the sections of its own part only.
    EXPECT_EQ(ChildTexts(chapter), (QStringList{"第一节 速度", "第二节 分子"}));
    forms::Node* force = FindNode(w->tvwC, "第二章 力");
    force->Expanded(true);
    forms::Node* leaf = FindNode(w->tvwC, "第一节 速度", chapter);
    pressOn(w->tvwC, leaf);
    ASSERT_EQ(w->DragNode, leaf);
    engine->answers = {true};
    dropOnNode(w->tvwC, force);
    ASSERT_FALSE(engine->shown.isEmpty());
    EXPECT_EQ(engine->shown.last().text, "确定要将[第一节 速度]拖放到[第二章 力]吗？");
    EXPECT_EQ(rows("select 篇 || '/' || 章 from 章节表 where 章节 = '第一节 速度' order by 1"),
              "第一篇 力学/第一章 运动|第一篇 力学/第二章 力|第一篇 力学/第二章 力");
    EXPECT_EQ(ChildTexts(chapter), (QStringList{"第二节 分子"}));
    EXPECT_EQ(ChildTexts(FindNode(w->tvwC, "第一章 运动", FindNode(w->tvwC, "第一篇 力学"))),
              (QStringList{"第一节 速度", "第二节 加速度"}));
}

TEST_F(ManagerTest, DragAndRenameOnUnexpandedChaptersLeaveTheTreeAsAFreshFill)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    w->show();
    w->mnuEdit->Item(11)->Checked(false); // chapters built collapsed
    w->TabStrip1_Click();
    const auto freshChildren = [&](const QString& chapter) {
        w->TabStrip1_Click();
        forms::Node* n = FindNode(w->tvwC, chapter);
        n->Expanded(true);
        return ChildTexts(n);
    };
    // Drop a leaf onto a chapter that was never expanded.
    forms::Node* first = FindNode(w->tvwC, "第一章 运动");
    first->Expanded(true);
    forms::Node* force = FindNode(w->tvwC, "第二章 力");
    ASSERT_EQ(ChildTexts(force), QStringList{"***"});
    pressOn(w->tvwC, FindNode(w->tvwC, "第二节 加速度", first));
    engine->answers = {true};
    dropOnNode(w->tvwC, force);
    const QStringList shown = ChildTexts(force);
    EXPECT_FALSE(shown.contains("***"));
    EXPECT_EQ(shown, freshChildren("第二章 力"));
    EXPECT_EQ(shown, (QStringList{"第一节 速度", "第二节 加速度", "第三节 摩擦"}));
    EXPECT_EQ(one("select 章 from 章节表 where 章节 = '第二节 加速度'"), "第二章 力");
    // Rename a chapter that was never expanded; it then expands with its own sections.
    w->TabStrip1_Click();
    force = FindNode(w->tvwC, "第二章 力");
    ASSERT_EQ(ChildTexts(force), QStringList{"***"});
    force->Selected(true);
    engine->answers = {true};
    typeLabel(w->tvwC, "第二章 相互作用");
    ASSERT_EQ(force->Text(), "第二章 相互作用");
    force->Expanded(true);
    const QStringList renamed = ChildTexts(force);
    EXPECT_EQ(renamed, (QStringList{"第一节 速度", "第二节 加速度", "第三节 摩擦"}));
    EXPECT_EQ(renamed, freshChildren("第二章 相互作用"));
}

TEST_F(ManagerTest, ADropThatIsDeclinedLeavesNoHighlight)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    w->show();
    const struct
    {
        const char* name;
        const char* target;
        QList<bool> answers;
    } cases[] = {
        {"the user says no", "第二章 力", {false}},
        {"a part takes no section", "第一篇 力学", {}},
        {"onto the section itself", "第一节 速度", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        forms::Node* chapter = FindNode(w->tvwC, "第一章 运动");
        chapter->Expanded(true);
        FindNode(w->tvwC, "第二章 力")->Expanded(true);
        forms::Node* leaf = FindNode(w->tvwC, "第一节 速度", chapter);
        ASSERT_TRUE(leaf);
        pressOn(w->tvwC, leaf);
        engine->answers = c.answers;
        dropOnNode(w->tvwC, FindNode(w->tvwC, c.target));
        EXPECT_EQ(w->tvwC->DropHighlight(), nullptr);
        EXPECT_EQ(one("select 章 from 章节表 where 章节 = '第一节 速度'"), "第一章 运动");
    }
}

TEST_F(ManagerTest, ARenamedSectionIsNamedAnewInTheStatusBar)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    w->show();
    forms::Node* chapter = FindNode(w->tvwC, "第一章 运动");
    chapter->Expanded(true);
    forms::Node* leaf = FindNode(w->tvwC, "第一节 速度", chapter);
    pressOn(w->tvwC, leaf);
    ASSERT_GT(w->LVew->ListItems().Count(), 0);
    const QRect row = w->LVew->visualItemRect(w->LVew->ListItems().Item(1)->item());
    QTest::mouseClick(w->LVew->viewport(), Qt::LeftButton, {}, row.center());
    ASSERT_EQ(w->panel(1)->Text(), "章节名是：第一节 速度");
    ASSERT_TRUE(w->panel(2)->Text().startsWith("《第一节 速度》"));
    engine->shown.clear();
    engine->answers = {true};
    leaf->Selected(true);
    typeLabel(w->tvwC, "第一节 快慢");
    ASSERT_EQ(leaf->Text(), "第一节 快慢")
        << (engine->shown.isEmpty() ? "" : engine->shown.last().text.toStdString());
    EXPECT_EQ(w->panel(1)->Text(), "章节名是：第一节 快慢");
    EXPECT_TRUE(w->panel(2)->Text().startsWith("《第一节 快慢》")) << w->panel(2)->Text().toStdString();
}
