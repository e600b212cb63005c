#include "manager/basCON.h"
#include "manager/frmMain.h"
#include "manager/tests/manager_fixture.h"

#include "engine/Engine.h"

using mgrtest::ManagerTest;

namespace {

int item(forms::MenuArray* menu, const QString& caption)
{
    for (int i : menu->Indexes())
        if (menu->Item(i)->Caption() == caption)
            return i;
    return -1;
}

QString listed(forms::ListView* list)
{
    QStringList out;
    for (int i = 1; i <= list->ListItems().Count(); ++i) {
        forms::ListItem* r = list->ListItems().Item(i);
        out << (list->ColumnHeaders().Count() > 1 ? r->Text() + "/" + r->SubItems(3) + "/" + r->SubItems(4)
                                                  : r->Text());
    }
    return out.join('|');
}

void select(forms::ListView* list, int row)
{
    list->SelectedItem(list->ListItems().Item(row));
}

class TypesTest : public ManagerTest
{
protected:
    frmMain* open()
    {
        fillSampleBank();
        for (const char* s : {"insert into 题型表 (题型, 第一卷, 默认) values ('判断题', 0, '识记')",
                              "insert into 能力表 (能力) values ('应用')"})
            EXPECT_TRUE(sql(s));
        frmMain* w = openMainWindow();
        EXPECT_TRUE(w);
        return w;
    }
    QString types() { return rows("select 题型||'/'||第一卷||'/'||默认 from 题型表 order by 编号"); }
};

} // namespace

TEST_F(TypesTest, NewTypeAnswersAreCheckedBeforeTheRowIsAdded)
{
    frmMain* w = open();
    ASSERT_TRUE(w);
    const QString before = types();
    const struct
    {
        const char* answer;
        const char* message; // "" when added
    } cases[] = {
        {"", "不能添加此次输入的题型，请重新输入！"},
        {"选择题理解", "不能添加此次输入的题型，请重新输入！"},
        {"选择-理解题", "不能添加此次输入的题型，请重新输入！"},
        {"选择x-理解", "不能添加此次输入的题型，请重新输入！"},
        {"选择题-理解", "题库中存在题型为：《选择题》请重新输入！"},
        {"作图题-创新", "题库中没有对应的能力：创新请重新输入！"},
        {"作图题-理解", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        select(w->TxList, 1);
        engine->shown.clear();
        engine->inputs = {c.answer};
        w->mnuTools_Click(item(w->mnuTools, "新建题型"));
        ASSERT_GE(engine->shown.size(), 1);
        EXPECT_EQ(engine->shown[0].text, "请输入三个字的题型和对应的能力默认值！");
        EXPECT_EQ(engine->shown[0].title, "添加题型和能力默认值输入方法是：选择题-识记");
        EXPECT_EQ(engine->shown[0].proposed, "选择题-识记");
        if (*c.message) {
            ASSERT_EQ(engine->shown.size(), 2);
            EXPECT_EQ(engine->shown[1].text, QString::fromUtf8(c.message));
            EXPECT_EQ(types(), before);
        } else {
            EXPECT_EQ(engine->shown.size(), 1);
            EXPECT_EQ(types(), before + "|作图题/0/理解");
            EXPECT_EQ(listed(w->TxList).split('|').last(), "作图题/否/理解");
            EXPECT_EQ(w->ComboAdd(0)->ListCount(), 4);
        }
    }
}

TEST_F(TypesTest, MovingTypesCarriesTheirAttributesAndTouchesNoQuestion)
{
    frmMain* w = open();
    ASSERT_TRUE(w);
    const struct
    {
        const char* command;
        int row;
        const char* after;
    } cases[] = {
        {"上移题型", 1, "选择题/1/识记|填空题/0/理解|判断题/0/识记"},
        {"下移题型", 3, "选择题/1/识记|填空题/0/理解|判断题/0/识记"},
        {"上移题型", 2, "填空题/0/理解|选择题/1/识记|判断题/0/识记"},
        {"下移题型", 1, "选择题/1/识记|填空题/0/理解|判断题/0/识记"},
        {"下移题型", 2, "选择题/1/识记|判断题/0/识记|填空题/0/理解"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + std::to_string(c.row));
        select(w->TxList, c.row);
        w->mnuTools_Click(item(w->mnuTools, c.command));
        EXPECT_EQ(types(), QString::fromUtf8(c.after));
        EXPECT_EQ(one("select count(*) from 题型表 where 题型='QBD'"), "0");
    }
    EXPECT_EQ(one("select count(*) from 文件表 where 题型='选择题'"), "15");
    // A refused statement changes neither the table nor the list.
    const QString list = listed(w->TxList);
    engine->failUpdateContaining = "Update 题型表";
    select(w->TxList, 2);
    w->mnuTools_Click(item(w->mnuTools, "上移题型"));
    EXPECT_EQ(types(), "选择题/1/识记|判断题/0/识记|填空题/0/理解");
    EXPECT_EQ(listed(w->TxList), list);
    // Abilities move the same way.
    engine->failUpdateContaining.clear();
    select(w->ztList, 3);
    w->mnuZuTi_Click(item(w->mnuZuTi, "上移能力"));
    EXPECT_EQ(rows("select 能力 from 能力表 order by 编号"), "识记|应用|理解");
    EXPECT_EQ(listed(w->ztList), "识记|应用|理解");
}

TEST_F(TypesTest, RenamingChecksLengthAndFollowsIntoQuestions)
{
    frmMain* w = open();
    ASSERT_TRUE(w);
    const struct
    {
        bool types;
        const char* newText;
        bool yes;
        bool accepted;
        const char* check;
        const char* after;
    } cases[] = {
        {true, "单项选择题", true, false, "select count(*) from 文件表 where 题型='选择题'", "15"},
        {true, "单选题", false, false, "select count(*) from 文件表 where 题型='选择题'", "15"},
        {true, "单选题", true, true,
         "select (select count(*) from 文件表 where 题型='单选题')||'/'||(select 题型 from 题型表 order by "
         "编号 "
         "limit 1)",
         "15/单选题"},
        {false, "记忆力", true, false, "select count(*) from 文件表 where 能力='识记'", "15"},
        {false, "记忆", true, true,
         "select (select count(*) from 文件表 where 能力='记忆')||'/'||(select 能力 from 能力表 order by "
         "编号 "
         "limit 1)",
         "15/记忆"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.newText);
        forms::ListView* list = c.types ? w->TxList : w->ztList;
        select(list, 1);
        engine->answers = {c.yes};
        int cancel = 0;
        QString text = c.newText;
        if (c.types)
            w->TxList_AfterLabelEdit(cancel, text);
        else
            w->ztList_AfterLabelEdit(cancel, text);
        EXPECT_EQ(cancel == 0, c.accepted);
        EXPECT_EQ(rows(c.check), QString::fromUtf8(c.after));
        if (!c.accepted) {
            EXPECT_EQ(w->sbStatusBar->Panels().Item(2)->Text(),
                      c.types ? "题型的长度只能更改为三个" : "能力的长度只能更改为两个");
        }
    }
}

TEST_F(TypesTest, AttributesAreEditedAfterTheConfirmation)
{
    frmMain* w = open();
    ASSERT_TRUE(w);
    const struct
    {
        const char* answer;
        QList<bool> answers;
        int boxes;
        const char* after; // the second type
    } cases[] = {
        {"是理解", {}, 1, "填空题/0/理解"},       {"对-理解", {}, 1, "填空题/0/理解"},
        {"是-理解", {false}, 2, "填空题/0/理解"}, {"是-创新", {true}, 3, "填空题/0/理解"},
        {"是-应用", {true}, 2, "填空题/1/应用"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        select(w->TxList, 2);
        engine->shown.clear();
        engine->inputs = {c.answer};
        engine->answers = c.answers;
        w->mnuTools_Click(item(w->mnuTools, "编辑属性值"));
        ASSERT_EQ(engine->shown.size(), c.boxes);
        EXPECT_EQ(engine->shown[0].title, "编辑《填空题》的属性值");
        if (c.boxes == 3) {
            EXPECT_EQ(engine->shown[2].text, "题库中没有对应的能力：是-创新");
        }
        EXPECT_EQ(rows("select 题型||'/'||第一卷||'/'||默认 from 题型表 where 题型='填空题'"),
                  QString::fromUtf8(c.after));
    }
    // The hint of a part-I row.
    w->TxList_ItemClick(w->TxList->ListItems().Item(1));
    EXPECT_EQ(w->sbStatusBar->Panels().Item(2)->Text(), "选择题：属于Ⅰ卷题型，在自动拖放时默认能力是___识记");
}

TEST_F(TypesTest, DeletingKeepsAtLeastThreeRows)
{
    frmMain* w = open();
    ASSERT_TRUE(w);
    const struct
    {
        bool types;
        const char* extra; // a fourth row, or none
        bool yes;
        const char* message;
        const char* left;
    } cases[] = {
        {true, nullptr, true, "至少要保留三个系统配置的题型，因此不能删除！", "3"},
        {true, "insert into 题型表 (题型, 第一卷, 默认) values ('解答题', 0, '应用')", false,
         "确实要删除题型《选择题》吗？", "4"},
        {true, nullptr, true, "确实要删除题型《选择题》吗？", "3"},
        {false, nullptr, true, "至少要保留三个能力，因此不能删除！", "3"},
        {false, "insert into 能力表 (能力) values ('分析')", true, "确实要删除能力《识记》吗？", "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        if (c.extra) {
            ASSERT_TRUE(sql(c.extra));
            if (c.types)
                w->RefillTypes();
            else
                w->RefillAbilities();
        }
        forms::ListView* list = c.types ? w->TxList : w->ztList;
        select(list, 1);
        engine->shown.clear();
        engine->answers = {c.yes};
        if (c.types)
            w->mnuTools_Click(item(w->mnuTools, "删除题型"));
        else
            w->mnuZuTi_Click(item(w->mnuZuTi, "删除能力"));
        ASSERT_EQ(engine->shown.size(), 1);
        EXPECT_EQ(engine->shown[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(one(c.types ? "select count(*) from 题型表" : "select count(*) from 能力表"), c.left);
        EXPECT_EQ(QString::number(list->ListItems().Count()), c.left);
    }
}

TEST_F(TypesTest, NewAbilityNeedsTwoNewCharacters)
{
    frmMain* w = open();
    ASSERT_TRUE(w);
    const struct
    {
        const char* answer;
        const char* message;
        const char* after;
    } cases[] = {
        {"", nullptr, "识记|理解|应用"},
        {"分析能力", "不能添加：分析能力", "识记|理解|应用"},
        {"理解", "题库存在能力为理解", "识记|理解|应用"},
        {"分析", nullptr, "识记|理解|应用|分析"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        engine->shown.clear();
        engine->inputs = {c.answer};
        w->mnuZuTi_Click(item(w->mnuZuTi, "新建能力"));
        ASSERT_EQ(engine->shown.size(), c.message ? 2 : 1);
        EXPECT_EQ(engine->shown[0].text, "请输入要添加的能力，要求是两个字！");
        if (c.message) {
            EXPECT_EQ(engine->shown[1].text, QString::fromUtf8(c.message));
        }
        EXPECT_EQ(rows("select 能力 from 能力表 order by 编号"), QString::fromUtf8(c.after));
        EXPECT_EQ(listed(w->ztList), QString::fromUtf8(c.after));
    }
}
