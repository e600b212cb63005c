#include "manager/basCON.h"
#include "manager/frmMain.h"
#include "manager/tests/manager_fixture.h"

#include "engine/Engine.h"
#include "platform/win/registry.h"

#include <QCoreApplication>
#include <QTabBar>
#include <QTest>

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

void check(frmMain* w, forms::Node* n, bool on)
{
    n->Checked(on);
    w->tvwC_NodeCheck(n);
}

void check(frmMain* w, forms::ListView* list, int row, bool on)
{
    forms::ListItem* r = list->ListItems().Item(row);
    r->Checked(on);
    if (list == w->TxList)
        w->TxList_ItemCheck(r);
    else
        w->ztList_ItemCheck(r);
}

QString reg(const char* name)
{
    return win::reg::QueryValue(win::reg::HKEY_CURRENT_USER, "Software\\QuilmoTk", name).value_or("none");
}

class WizardTest : public ManagerTest
{
protected:
    frmMain* open()
    {
        fillSampleBank();
        frmMain* w = openMainWindow();
        if (w)
            w->tvwC->Checkboxes(true);
        return w;
    }
    bool marked(frmMain* w) { return w->mnuTestS->Item(1)->Checked(); }
};

} // namespace

TEST_F(WizardTest, TreeChecksSpreadDownAndToTheParent)
{
    frmMain* w = open();
    ASSERT_TRUE(w);
    forms::Node* part = findNode(w->tvwC, "第一篇 力学");
    forms::Node* one = findNode(w->tvwC, "第一章 运动");
    ASSERT_TRUE(part && one);
    check(w, part, true);
    // Every leaf, in the order the tree shows them.
    QStringList shown;
    for (forms::Node* chapter = part->Child(); chapter; chapter = chapter->Next())
        for (forms::Node* leaf = chapter->Child(); leaf; leaf = leaf->Next()) {
            EXPECT_TRUE(leaf->Checked());
            shown << leaf->Text();
        }
    EXPECT_EQ(shown.size(), 4);
    EXPECT_EQ(basCON::EIDstr, shown);
    EXPECT_TRUE(one->Checked());
    check(w, part, false);
    EXPECT_TRUE(basCON::EIDstr.isEmpty());
    // A leaf checks its chapter; the last leaf unchecked unchecks the chapter but not the part.
    forms::Node* speed = findNode(w->tvwC, "第一节 速度", "第一章 运动");
    forms::Node* accel = findNode(w->tvwC, "第二节 加速度", "第一章 运动");
    const struct
    {
        forms::Node* node;
        bool on;
        bool chapter;
        QStringList selected;
    } cases[] = {
        {speed, true, true, {"第一节 速度"}},
        {accel, true, true, {"第一节 速度", "第二节 加速度"}},
        {speed, false, true, {"第二节 加速度"}},
    };
    part->Checked(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node->Text().toStdString() + (c.on ? " on" : " off"));
        check(w, c.node, c.on);
        EXPECT_EQ(one->Checked(), c.chapter);
        EXPECT_EQ(basCON::EIDstr, c.selected);
    }
    check(w, accel, false);
    EXPECT_FALSE(one->Checked());
    EXPECT_TRUE(part->Checked());
}

TEST_F(WizardTest, MenuMarkNeedsChaptersAndAbilities)
{
    frmMain* w = open();
    ASSERT_TRUE(w);
    forms::Node* speed = findNode(w->tvwC, "第一节 速度", "第一章 运动");
    w->mnuTestS->Item(1)->Checked(false);
    check(w, speed, true);
    EXPECT_FALSE(marked(w)); // no ability array yet: unchanged
    check(w, w->ztList, 1, true);
    EXPECT_TRUE(marked(w));
    check(w, w->ztList, 1, false);
    EXPECT_FALSE(marked(w));
    check(w, w->ztList, 2, true);
    EXPECT_EQ(basCON::ZIDstr, QStringList{"理解"});
    EXPECT_TRUE(marked(w));
    check(w, speed, false);
    EXPECT_FALSE(marked(w));
}

TEST_F(WizardTest, TypeCheckAsksForPointsAndCountUntilValid)
{
    frmMain* w = open();
    ASSERT_TRUE(w);
    // A type before chapters and abilities is taken back at once.
    check(w, w->TxList, 1, true);
    EXPECT_FALSE(w->TxList->ListItems().Item(1)->Checked());
    check(w, findNode(w->tvwC, "第一章 运动"), true);
    check(w, w->ztList, 1, true);
    check(w, w->ztList, 2, true);
    const QString total =
        one("select count(*) from 文件表 where 章节 in ('第一节 速度','第二节 加速度') and 题型='选择题'");
    ASSERT_EQ(total, "10");
    const struct
    {
        QStringList inputs;
        bool checked;
        const char* points;
        const char* count;
    } cases[] = {
        {{"5-11", "5", "-10", "5-x", "5-", "0-3", ""}, false, "", ""},
        {{"5-10"}, true, "5", "10"},
        {{"2.5-10"}, true, "2.5", "10"},
        {{"100-3"}, true, "100", "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inputs.join(' ').toStdString());
        check(w, w->TxList, 1, false);
        engine->shown.clear();
        engine->inputs = c.inputs;
        check(w, w->TxList, 1, true);
        ASSERT_EQ(engine->shown.size(), c.inputs.size());
        EXPECT_EQ(engine->shown[0].text, "共找到《选择题10》个，请输入《选择题》的每小题分值和试题数！");
        EXPECT_EQ(engine->shown[0].title, "每小题分值和试题数的输入方法是5分-10个！");
        EXPECT_EQ(engine->shown[0].proposed, "5-10");
        forms::ListItem* r = w->TxList->ListItems().Item(1);
        EXPECT_EQ(r->Checked(), c.checked);
        EXPECT_EQ(r->SubItems(1), QString::fromUtf8(c.points));
        EXPECT_EQ(r->SubItems(2), QString::fromUtf8(c.count));
        if (c.checked) {
            ASSERT_EQ(basCON::TIDstr.size(), 3);
            EXPECT_EQ(basCON::TIDstr[0], QStringList({"选择题", c.count, c.points, "1"}));
            EXPECT_EQ(basCON::TIDstr[1], QStringList({"", "", "", ""}));
        }
        EXPECT_FALSE(w->vkBar1->Visible());
    }
    // A second type joins; unchecking the first moves it up.
    engine->inputs = {"3-5"};
    check(w, w->TxList, 2, true);
    EXPECT_EQ(basCON::TIDstr[1], QStringList({"填空题", "5", "3", "0"}));
    check(w, w->TxList, 1, false);
    EXPECT_EQ(w->TxList->ListItems().Item(1)->SubItems(1), "");
    EXPECT_EQ(basCON::TIDstr[0], QStringList({"填空题", "5", "3", "0"}));
    EXPECT_EQ(basCON::TIDstr[1], QStringList({"", "", "", ""}));
}

TEST_F(WizardTest, ATypeThatCannotBeCountedIsSaidAndStaysUnticked)
{
    frmMain* w = open();
    ASSERT_TRUE(w);
    check(w, findNode(w->tvwC, "第一章 运动"), true);
    check(w, w->ztList, 1, true);
    engine->CloseMdbConn();
    engine->shown.clear();
    engine->inputs = {"5-1"};
    check(w, w->TxList, 1, true);
    EXPECT_FALSE(w->TxList->ListItems().Item(1)->Checked());
    ASSERT_EQ(engine->shown.size(), 1);
    EXPECT_EQ(engine->shown[0].text, "读取题库失败，无法统计《选择题》的试题数！");
}

TEST_F(WizardTest, SettingsAreStored)
{
    frmMain* w = open();
    ASSERT_TRUE(w);
    w->ChePZ(1)->Value(1);
    w->ChePZ_Click(1);
    EXPECT_EQ(reg("chepz(1)"), "1");
    EXPECT_TRUE(Engine()->IsNotTaoTiMing());
    w->ChePZ(1)->Value(0);
    w->ChePZ_Click(1);
    EXPECT_EQ(reg("chepz(1)"), "0");
    EXPECT_FALSE(Engine()->IsNotTaoTiMing());
    w->ChePZ(2)->Value(1);
    w->ChePZ_Click(2);
    EXPECT_EQ(reg("chepz(2)"), "1");
    w->HScroll1->Value(45);
    w->HScroll1_Change();
    EXPECT_EQ(w->Label1(5)->Caption(), "同一试题导出时间差：45天");
    EXPECT_EQ(reg("m_DATA"), "45");
    w->FTextBox2(0)->Text("期末试卷");
    w->FTextBox2(1)->Text("初二物理");
    w->XPButton1_Click();
    EXPECT_EQ(Engine()->ReadIni("试卷", "试卷名", basCON::IniPath), "期末试卷");
    EXPECT_EQ(Engine()->ReadIni("试卷", "试卷头", basCON::IniPath), "初二物理");
    EXPECT_EQ(Engine()->ActivWordFile(), "期末试卷");
    EXPECT_EQ(Engine()->ActivWordbiaot(), "初二物理");
}

TEST_F(WizardTest, TypesAreTickedWithTheSpaceKeyAndMayAskForNoQuestions)
{
    frmMain* w = open();
    ASSERT_TRUE(w);
    ASSERT_TRUE(sql("insert into 题型表 (题型, 第一卷, 默认) values ('判断题', 0, '识记')"));
    w->RefillTypes();
    w->show();
    w->WindowSta(false);
    check(w, findNode(w->tvwC, "第一章 运动"), true);
    check(w, w->ztList, 1, true);
    // The space key on the row ticks it, as the teacher does.
    const auto press = [&](int row) {
        w->TxList->setFocus();
        w->TxList->SelectedItem(w->TxList->ListItems().Item(row));
        QTest::keyClick(w->TxList, Qt::Key_Space);
    };
    forms::ListItem* none = w->TxList->FindItem("判断题");
    ASSERT_TRUE(none);
    // No 判断题 in the bank: more than none is asked again, none itself is taken.
    engine->shown.clear();
    engine->inputs = {"5-1", "5-0"};
    press(none->Index());
    ASSERT_FALSE(engine->shown.isEmpty());
    EXPECT_EQ(engine->shown.size(), 2);
    EXPECT_EQ(engine->shown[0].proposed, "5-0");
    EXPECT_TRUE(none->Checked());
    EXPECT_EQ(none->SubItems(1), "5");
    EXPECT_EQ(none->SubItems(2), "0");
    EXPECT_EQ(basCON::TIDstr.value(0), QStringList({"判断题", "0", "5", "0"}));
    check(w, w->TxList, none->Index(), false);
    // Then the chapters go: unticking a type still clears its cells and its row.
    engine->inputs = {"2-4"};
    forms::ListItem* choice = w->TxList->FindItem("选择题");
    press(choice->Index());
    ASSERT_TRUE(choice->Checked());
    ASSERT_EQ(basCON::TIDstr.value(0), QStringList({"选择题", "4", "2", "1"}));
    check(w, findNode(w->tvwC, "第一章 运动"), false);
    ASSERT_TRUE(basCON::EIDstr.isEmpty());
    press(choice->Index());
    EXPECT_FALSE(choice->Checked());
    EXPECT_EQ(choice->SubItems(1), "");
    EXPECT_EQ(choice->SubItems(2), "");
    EXPECT_EQ(basCON::TIDstr.value(0), QStringList({"", "", "", ""}));
    // Ticking without chapters is still taken back at once.
    engine->shown.clear();
    press(none->Index());
    EXPECT_FALSE(none->Checked());
    EXPECT_TRUE(engine->shown.isEmpty());
}

TEST_F(WizardTest, TheWizardAndTheTabsShowTheirTextsWhole)
{
    frmMain* w = open();
    ASSERT_TRUE(w);
    w->show();
    w->WindowSta(false);
    w->FTextBox2(0)->Text("初中物理试卷");
    w->FTextBox2(1)->Text("学号：________  姓名：________  班级：________"); // as the programs ship it
    for (QSize size : {QSize(1280, 800), QSize(860, 600)}) {
        w->resize(size);
        QCoreApplication::processEvents();
        SCOPED_TRACE(size.width());
        for (int i : {0, 1}) {
            controls::FTextBox* box = w->FTextBox2(i);
            EXPECT_GE(box->height(), box->sizeHint().height()) << i;
            EXPECT_LE(box->fontMetrics().horizontalAdvance(box->Text()), box->width() - 14)
                << box->Text().toStdString();
            for (int l = 0; l <= 13; ++l)
                if (forms::Label* label = w->Label1.Item(l);
                    label && label->isVisible() && label->parentWidget() == box->parentWidget())
                    EXPECT_FALSE(label->geometry().intersects(box->geometry()))
                        << label->Caption().toStdString();
        }
        QTabBar* bar = w->TabStrip1->bar();
        for (int i = 0; i < bar->count(); ++i) {
            const int needs = bar->fontMetrics().horizontalAdvance(bar->tabText(i)) + bar->iconSize().width();
            EXPECT_GE(bar->tabRect(i).width(), needs) << bar->tabText(i).toStdString();
            EXPECT_LE(bar->tabRect(i).right(), w->TabStrip1->width()) << bar->tabText(i).toStdString();
        }
    }
}
