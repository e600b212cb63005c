// Browsing the bank through the student window's own controls: the tree, the list, the keys,
// the tabs and the locked combos.
#include "engine/Engine.h"
#include "practice/frmMainXK.h"
#include "practice/tests/practice_fixture.h"
#include "tests/harness/harness.h"

#include <QTest>
#include <QToolButton>

using namespace xktest;

namespace {

QString panelText(frmMainXK* w, int i)
{
    forms::Panel* p = w->sbStatusBar->Panels().Item(i);
    return p ? p->Text() : QString();
}

void clickNode(frmMainXK* w, forms::Node* n)
{
    n->EnsureVisible();
    const QRect r = w->tvwC->visualItemRect(n->item());
    QTest::mouseClick(w->tvwC->viewport(), Qt::LeftButton, {}, r.center());
}

void clickRow(frmMainXK* w, forms::ListItem* row, Qt::KeyboardModifiers mods = {})
{
    const QRect r = w->LVew->visualItemRect(row->item());
    QTest::mouseClick(w->LVew->viewport(), Qt::LeftButton, mods, r.center());
}

// A click where the combo's padlock shows, delivered to the window as the user's click is.
void clickPadlock(controls::FCombo* box)
{
    ASSERT_TRUE(qbtest::ClickAt(box, box->lockButton()->geometry().center()));
}

// The chapter holding questions 1 and 2 of the sample bank, listed by a click on its node.
void listFirstSection(frmMainXK* w)
{
    forms::Node* chapter = FindNode(w->tvwC, "第一章 声现象");
    ASSERT_TRUE(chapter);
    chapter->Expanded(true);
    forms::Node* leaf = FindNode(w->tvwC, "声音的产生与传播");
    ASSERT_TRUE(leaf);
    clickNode(w, leaf);
}

} // namespace

TEST_F(PracticeTest, TreeClickListsTheSectionAndARowClickShowsItsQuestion)
{
    frmMainXK* w = openSample();
    ASSERT_TRUE(w);
    // A chapter not opened yet holds only its placeholder; opening it fills it from the bank,
    // opening it again changes nothing.
    forms::Node* chapter = FindNode(w->tvwC, "第一章 声现象");
    ASSERT_TRUE(chapter);
    chapter->Expanded(false);
    while (forms::Node* c = chapter->Child())
        w->tvwC->Nodes().Remove(c);
    ASSERT_TRUE(w->tvwC->Nodes().Add(chapter->Index(), forms::tvwChild, {}, "***"));
    chapter->Expanded(true);
    EXPECT_GT(chapter->Children(), 1);
    EXPECT_NE(chapter->Child()->Text(), "***");
    const int nodes = w->tvwC->Nodes().Count();
    chapter->Expanded(false);
    chapter->Expanded(true);
    EXPECT_EQ(w->tvwC->Nodes().Count(), nodes);
    listFirstSection(w);
    EXPECT_EQ(w->ListQuery, "select * from 文件表 where 章节 = '声音的产生与传播'");
    EXPECT_EQ(panelText(w, 1), "章节名是：声音的产生与传播");
    ASSERT_EQ(w->LVew->ListItems().Count(), 2);
    forms::ListItem* second = w->LVew->ListItems().Item(2);
    clickRow(w, second);
    EXPECT_EQ(w->CurrentListItem, second);
    EXPECT_EQ(w->CurrentQuestionNo, second->SubItems(2).toInt());
    EXPECT_EQ(w->ComboAdd(0)->Text(), second->Text());
    EXPECT_EQ(w->ComboAdd(1)->Text(), second->SubItems(1));
    EXPECT_EQ(w->OLE(1)->OLEType(), word::DocumentPane::OLEEmbedded);
    EXPECT_TRUE(panelText(w, 2).startsWith("《声音的产生与传播》"));
    ASSERT_TRUE(w->tvwC->SelectedItem());
    EXPECT_EQ(w->tvwC->SelectedItem()->Text(), "声音的产生与传播");
}

TEST_F(PracticeTest, ArrowKeysInTheListShowTheNextQuestionAndStopAtTheEnds)
{
    frmMainXK* w = openSample();
    ASSERT_TRUE(w);
    listFirstSection(w);
    ASSERT_EQ(w->LVew->ListItems().Count(), 2);
    clickRow(w, w->LVew->ListItems().Item(1));
    const int first = w->LVew->ListItems().Item(1)->SubItems(2).toInt();
    const int second = w->LVew->ListItems().Item(2)->SubItems(2).toInt();
    ASSERT_EQ(w->CurrentQuestionNo, first);
    const struct
    {
        Qt::Key key;
        int shown;
    } steps[] = {{Qt::Key_Down, second}, {Qt::Key_Down, second}, {Qt::Key_Up, first}, {Qt::Key_Up, first}};
    for (const auto& s : steps) {
        QTest::keyClick(w->LVew, s.key);
        EXPECT_EQ(w->CurrentQuestionNo, s.shown);
    }
}

TEST_F(PracticeTest, TestSetTabBuildsTheSetTreeAndLeavesTheSetUp)
{
    frmMainXK* w = openSample();
    ASSERT_TRUE(w);
    w->tvwC->Checkboxes(true);
    w->WindowSta(false);
    ASSERT_TRUE(w->Frame1->isVisibleTo(w));
    w->TabStrip1->Tabs().Item(2)->Selected(true);
    EXPECT_EQ(w->TreeMode, "套题");
    EXPECT_FALSE(w->tvwC->Checkboxes());
    EXPECT_FALSE(w->Frame1->isVisibleTo(w));
    EXPECT_TRUE(w->OLE(1)->isVisibleTo(w));
    EXPECT_TRUE(FindNode(w->tvwC, "模块一 基础训练"));
    EXPECT_FALSE(FindNode(w->tvwC, "第一篇 声和光"));
    // A leaf names its set in panel 4.
    forms::Node* module = FindNode(w->tvwC, "模块一 基础训练");
    module->Expanded(true);
    forms::Node* set = FindNode(w->tvwC, "第一套 声现象");
    ASSERT_TRUE(set);
    clickNode(w, set);
    EXPECT_EQ(panelText(w, 4), "套题名是：第一套 声现象");
    EXPECT_GT(w->LVew->ListItems().Count(), 0);
}

TEST_F(PracticeTest, LockingAComboReclassifiesTheSelectedQuestions)
{
    frmMainXK* w = openSample();
    ASSERT_TRUE(w);
    listFirstSection(w);
    ASSERT_EQ(w->LVew->ListItems().Count(), 2);
    clickRow(w, w->LVew->ListItems().Item(1));
    clickRow(w, w->LVew->ListItems().Item(2), Qt::ControlModifier);
    const QString a = w->LVew->ListItems().Item(1)->SubItems(2),
                  b = w->LVew->ListItems().Item(2)->SubItems(2);
    w->ComboAdd(1)->Text("综合");
    // Cancelled: nothing changes.
    engine->answers = {false};
    clickPadlock(w->ComboAdd(1));
    ASSERT_TRUE(w->ComboAdd(1)->Locked());
    EXPECT_EQ(engine->lastText(), "确实需要将选择的《查询能力或难度》更改为《综合》吗？");
    EXPECT_EQ(one("select 能力 from 文件表 where 编号=" + a), "识记");
    // Unlocking asks nothing and changes nothing.
    const int asked = engine->shown.size();
    clickPadlock(w->ComboAdd(1));
    EXPECT_FALSE(w->ComboAdd(1)->Locked());
    EXPECT_EQ(engine->shown.size(), asked);
    // A refused update leaves bank and rows as they were, and says so.
    engine->answers = {true};
    engine->failUpdateContaining = "编号=" + b;
    clickPadlock(w->ComboAdd(1));
    EXPECT_TRUE(engine->lastText().startsWith("没有更改所选的2道试题的能力"))
        << engine->lastText().toStdString();
    EXPECT_EQ(one("select 能力 from 文件表 where 编号=" + a), "识记");
    EXPECT_EQ(w->LVew->ListItems().Item(1)->SubItems(1), "识记");
    // Accepted: both questions, each by its own number, and their rows.
    clickPadlock(w->ComboAdd(1));
    engine->failUpdateContaining.clear();
    engine->answers = {true};
    clickPadlock(w->ComboAdd(1));
    EXPECT_EQ(one("select 能力 from 文件表 where 编号=" + a), "综合");
    EXPECT_EQ(one("select 能力 from 文件表 where 编号=" + b), "综合");
    EXPECT_EQ(w->LVew->ListItems().Item(1)->SubItems(1), "综合");
    EXPECT_EQ(w->LVew->ListItems().Item(2)->SubItems(1), "综合");
    // While locked, showing another question keeps the combo's text.
    w->ComboAdd(1)->Text("综合");
    w->ShowQuestion(1);
    EXPECT_EQ(w->ComboAdd(1)->Text(), "综合");
}

TEST_F(PracticeTest, DroppedTextQueriesByItsFirstEightCharactersSafely)
{
    frmMainXK* w = openSample();
    ASSERT_TRUE(w);
    listFirstSection(w);
    const QString before = w->ListQuery;
    w->DropSearch("选择题");
    EXPECT_EQ(w->ListQuery, before);
    w->DropSearch("声 音的'产生与传播条件");
    EXPECT_EQ(w->ListQuery, "select * from 文件表 Where 检录 Like '%声音的''产生与传%' ESCAPE '\\'");
}
