#include "manager/basCON.h"
#include "manager/frmMain.h"
#include "manager/tests/manager_fixture.h"

#include "engine/Engine.h"

using mgrtest::ManagerTest;

TEST(QueryNumbers, OnlyPlainIntegersReadAsNumbers)
{
    const struct
    {
        const char* text;
        bool ok;
        int32_t value;
    } cases[] = {
        {"12", true, 12},        {" 12 ", true, 12}, {"-3", true, -3},    {"+7", true, 7},
        {"1,000", false, 0},     {"&H10", false, 0}, {"1e3", false, 0},   {"1.5", false, 0},
        {"", false, 0},          {"abc", false, 0},  {"12abc", false, 0}, {"99999999999", false, 0},
        {"12 or 1=1", false, 0}, {"-", false, 0},
    };
    for (const auto& c : cases) {
        int32_t v = 0;
        EXPECT_EQ(QueryNumber(QString::fromUtf8(c.text), &v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST(QueryNumbers, RangesNeedTwoNumbers)
{
    const struct
    {
        const char* text;
        bool ok;
        int32_t low, high;
    } cases[] = {
        {"4-20", true, 4, 20}, {" 4 - 20 ", true, 4, 20}, {"-5-10", true, -5, 10}, {"4", false, 0, 0},
        {"a-3", false, 0, 0},  {"4-", false, 0, 0},       {"4-2x", false, 0, 0},   {"1e3-2", false, 0, 0},
    };
    for (const auto& c : cases) {
        int32_t lo = 0, hi = 0;
        EXPECT_EQ(QueryRange(QString::fromUtf8(c.text), &lo, &hi), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(lo, c.low) << c.text;
            EXPECT_EQ(hi, c.high) << c.text;
        }
    }
}

TEST_F(ManagerTest, NumberAndTextQueriesBuildSoundStatements)
{
    fillSampleBank();
    // Keys that tell a literal _ from a one-character wildcard.
    ASSERT_TRUE(sql("update 文件表 set 检录='物体的运动_力' where 编号=30"));
    ASSERT_TRUE(sql("update 文件表 set 检录='物体的运动和力' where 编号=29"));
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    const struct
    {
        const char* choice;
        const char* typed; // nullptr: the box is left with its exit button
        int32_t shown;     // CurrentQuestionNo
        const char* prompt;
        const char* proposed;
        const char* statement; // nullptr: nothing runs
        int rows;
    } cases[] = {
        {"编号等于", "12", 0, "请输入试题等于的编号！", "", "select * from 文件表 where 编号=12", 1},
        {"编号大于", " 25 ", 0, "请输入试题大于的编号！", "", "select * from 文件表 where 编号>25", 5},
        {"编号小于", "3", 0, "请输入试题小于的编号！", "", "select * from 文件表 where 编号<3", 2},
        {"编号等于", "1,000", 0, "请输入试题等于的编号！", "", nullptr, 0},
        {"编号等于", "&H10", 0, "请输入试题等于的编号！", "", nullptr, 0},
        {"编号大于", "1e3", 0, "请输入试题大于的编号！", "", nullptr, 0},
        {"编号等于", "1 or 1=1", 0, "请输入试题等于的编号！", "", nullptr, 0},
        {"编号等于", nullptr, 0, "请输入试题等于的编号！", "", nullptr, 0},
        {"编号等于", "１２", 0, "请输入试题等于的编号！", "", nullptr, 0},
        {"编号等于", "13abc", 0, "请输入试题等于的编号！", "", nullptr, 0},
        {"编号大于", "99999999999", 0, "请输入试题大于的编号！", "", nullptr, 0},
        {"编号等于", "5-1", 0, "请输入试题等于的编号！", "", nullptr, 0},
        {"编号介于", "5-", 0, "请输入试题编号介于的范围！介于输入的方法是《4-20》！", "4-20", nullptr, 0},
        {"编号介于", "-", 0, "请输入试题编号介于的范围！介于输入的方法是《4-20》！", "4-20", nullptr, 0},
        {"编号介于", "20-4", 0, "请输入试题编号介于的范围！介于输入的方法是《4-20》！", "4-20", nullptr, 0},
        {"编号介于", "4-20", 0, "请输入试题编号介于的范围！介于输入的方法是《4-20》！", "4-20",
         "select * from 文件表 where 编号 BeTween 4 AND 20", 17},
        {"编号介于", "20-40", 30, "请输入试题编号介于的范围！介于输入的方法是《20-40》！", "20-40",
         "select * from 文件表 where 编号 BeTween 20 AND 40", 11},
        {"编号介于", "0-15", 5, "请输入试题编号介于的范围！介于输入的方法是《0-15》！", "0-15",
         "select * from 文件表 where 编号 BeTween 0 AND 15", 15},
        {"编号介于", "4", 0, "请输入试题编号介于的范围！介于输入的方法是《4-20》！", "4-20", nullptr, 0},
        {"文字查询", "牛顿", 0, "请输入试题最前面4到30以内的文字！", "",
         "select * from 文件表 Where 检录 Like '%牛顿%' ESCAPE '\\'", 1},
        {"文字查询", "It's", 0, "请输入试题最前面4到30以内的文字！", "",
         "select * from 文件表 Where 检录 Like '%It''s%' ESCAPE '\\'", 1},
        {"文字查询", "%' or ''='", 0, "请输入试题最前面4到30以内的文字！", "",
         "select * from 文件表 Where 检录 Like '%\\%'' or ''''=''%' ESCAPE '\\'", 0},
        {"文字查询", nullptr, 0, "请输入试题最前面4到30以内的文字！", "", nullptr, 0},
        // Wildcards typed are characters to find, not patterns.
        {"文字查询", "%", 0, "请输入试题最前面4到30以内的文字！", "",
         "select * from 文件表 Where 检录 Like '%\\%%' ESCAPE '\\'", 0},
        {"文字查询", "_", 0, "请输入试题最前面4到30以内的文字！", "",
         "select * from 文件表 Where 检录 Like '%\\_%' ESCAPE '\\'", 1},
        {"文字查询", "运动_力", 0, "请输入试题最前面4到30以内的文字！", "",
         "select * from 文件表 Where 检录 Like '%运动\\_力%' ESCAPE '\\'", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.choice) + " " + (c.typed ? c.typed : "(exit)"));
        basCON::ListQuery = "before";
        engine->searches.clear();
        engine->shown.clear();
        engine->inputs.clear();
        if (c.typed)
            engine->inputs << QString::fromUtf8(c.typed);
        w->CurrentQuestionNo = c.shown;
        w->FCombo1->Text(QString::fromUtf8(c.choice));
        w->FCombo1_Click();
        // What was typed but does not read as the box asks is answered with the format.
        const bool refused = c.typed && !c.statement;
        ASSERT_EQ(engine->shown.size(), refused ? 2 : 1);
        if (refused) {
            EXPECT_TRUE(
                engine->shown[1].text.startsWith("《" + QString::fromUtf8(c.typed) + "》不是有效的试题编号"))
                << engine->shown[1].text.toStdString();
            EXPECT_TRUE(engine->shown[1].text.contains(c.choice == QString("编号介于") ? "-" : "半角数字"));
        }
        EXPECT_EQ(engine->shown[0].text, QString::fromUtf8(c.prompt));
        EXPECT_EQ(engine->shown[0].proposed, QString::fromUtf8(c.proposed));
        if (c.statement) {
            EXPECT_EQ(basCON::ListQuery, QString::fromUtf8(c.statement));
            ASSERT_EQ(engine->searches.size(), 1);
            EXPECT_EQ(w->LVew->ListItems().Count(), c.rows);
        } else {
            EXPECT_EQ(basCON::ListQuery, "before");
            EXPECT_TRUE(engine->searches.isEmpty());
        }
    }
}

TEST_F(ManagerTest, TypeAndAbilityQueriesFollowTheMode)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    forms::Node* chapter = w->tvwC->Nodes().Item(2); // 第一章 运动
    ASSERT_TRUE(chapter);
    chapter->Expanded(true);
    forms::Node* section = chapter->Child(); // 第一节 速度
    ASSERT_EQ(section->Text(), "第一节 速度");
    section->Selected(true);
    w->ComboAdd(0)->Text("选择题");
    w->ComboAdd(1)->Text("识记");
    const struct
    {
        const char* mode;
        int index;
        const char* statement;
        int rows;
    } cases[] = {
        {"两者所有", 0, "select * from 文件表 where 题型 = '选择题'", 15},
        {"两者所有", 1, "select * from 文件表 where 能力 = '识记'", 15},
        {"两者之一", 0, "select * from 文件表 where 章节 = '第一节 速度' and 题型 = '选择题'", 5},
        {"两者都要", 1,
         "select * from 文件表 where 章节 = '第一节 速度' and 题型 = '选择题' and 能力 = '识记'", 2},
        {"两者所有", 2, nullptr, 0}, // choosing a mode runs nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement ? c.statement : "mode");
        basCON::ListQuery = "before";
        engine->searches.clear();
        w->ComboAdd(2)->Text(QString::fromUtf8(c.mode));
        w->ComboAdd_Click(c.index);
        if (!c.statement) {
            EXPECT_TRUE(engine->searches.isEmpty());
            continue;
        }
        EXPECT_EQ(basCON::ListQuery, QString::fromUtf8(c.statement));
        EXPECT_EQ(w->LVew->ListItems().Count(), c.rows);
        EXPECT_TRUE(engine->lastSummary.startsWith("共找到"));
        EXPECT_EQ(w->sbStatusBar->Panels().Item(2)->Text(), engine->lastSummary);
        EXPECT_EQ(w->sbStatusBar->Panels().Item(3)->Text(), "选择题@识记");
    }
}

TEST_F(ManagerTest, NodeNamesWithQuotesStayInsideTheirCondition)
{
    fillSampleBank();
    ASSERT_TRUE(sql("insert into 章节表 values ('第一篇 力学', '第三章 O''Brien', 'x'' or ''1''=''1')"));
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    forms::Node* chapter = nullptr;
    for (int i = 1; i <= w->tvwC->Nodes().Count(); ++i)
        if (w->tvwC->Nodes().Item(i)->Text() == "第三章 O'Brien")
            chapter = w->tvwC->Nodes().Item(i);
    ASSERT_TRUE(chapter);
    chapter->Expanded(true);
    ASSERT_TRUE(chapter->Child());
    w->tvwC_NodeClick(chapter->Child());
    EXPECT_EQ(basCON::ListQuery, "select * from 文件表 where 章节 = 'x'' or ''1''=''1'");
    EXPECT_EQ(w->LVew->ListItems().Count(), 0);
    chapter->Child()->Selected(true);
    w->ComboAdd(0)->Text("选择题");
    w->ComboAdd(2)->Text("两者之一");
    w->ComboAdd_Click(0);
    EXPECT_EQ(w->LVew->ListItems().Count(), 0);
}
