// Results, scores and the test set-up, on plain values and on a bank made from the template.
#include "practice/core/xkResults.h"
#include "practice/core/xkWizard.h"

#include "platform/com/com.h"
#include "platform/forms/listview.h"
#include "platform/forms/treeview.h"
#include "tests/harness/harness.h"

#include <QFile>

namespace {

using xk::ResultPair;

TEST(XkResults, LettersCompareAsSets)
{
    struct Case
    {
        const char16_t *correct, *given;
        bool right;
    } cases[] = {
        {u"AB", u"AB", true},   {u"BA", u"AB", true}, {u"AB", u"A", false}, {u"A", u"AB", false},
        {u"C", u"C", true},     {u"C", u"D", false},  {u"", u"A", false},   {u"ABCD", u"DCBA", true},
        {u"AB", u"ＡＢ", true}, {u"A", u"a", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(xk::SameLetters(QString::fromUtf16(c.correct), QString::fromUtf16(c.given)), c.right)
            << QString::fromUtf16(c.correct).toStdString() << " / "
            << QString::fromUtf16(c.given).toStdString();
    EXPECT_EQ(xk::LettersOf(xk::CorrectCaption("BA")), "BA");
    EXPECT_EQ(xk::LettersOf(xk::GivenCaption("")), "");
}

TEST(XkResults, ScoreCountsEverySubQuestionOfTheTest)
{
    const ResultPair right{"A", "A", 1}, wrong{"B", "C", 2};
    struct Case
    {
        QList<ResultPair> pairs;
        int subQuestions;
        int percent;
        QString grade;
    } cases[] = {
        // 6 of 7 right: 600 / 7 rounded down.
        {{right, right, right, right, right, right, wrong}, 7, 85, "成绩良好,还需继续努力"},
        {{right, right, right, right, right, right, right}, 7, 100, "成绩优秀,需继续保持"},
        // Unanswered sub-questions lower the score: 7 right of 10.
        {{right, right, right, right, right, right, right}, 10, 70, "成绩良好,还需继续努力"},
        {{right, wrong}, 2, 50, "成绩有点不好喔,需多多练习！"},
        {{}, 5, 0, "本次测试未作答，成绩为0分！"},
        {{}, 0, 0, "本次测试未作答，成绩为0分！"},
        // More answers than counted sub-questions never give more than 100.
        {{right, right}, 1, 100, "成绩优秀,需继续保持"},
    };
    for (const Case& c : cases) {
        const xk::TestScore s = xk::ScoreTest(c.pairs, c.subQuestions);
        EXPECT_EQ(s.percent, c.percent) << c.subQuestions;
        EXPECT_EQ(xk::GradeText(s), c.grade) << c.subQuestions;
    }
    // The thresholds: 86 and 61 are the lower ends of the two better grades.
    for (auto [percent, grade] :
         std::initializer_list<std::pair<int, const char*>>{{86, "成绩优秀,需继续保持"},
                                                            {85, "成绩良好,还需继续努力"},
                                                            {61, "成绩良好,还需继续努力"},
                                                            {60, "成绩有点不好喔,需多多练习！"}}) {
        xk::TestScore s;
        s.answered = 1;
        s.percent = percent;
        EXPECT_EQ(xk::GradeText(s), QString::fromUtf8(grade)) << percent;
    }
}

TEST(XkResults, RedoQueryNamesEachWrongQuestionOnce)
{
    const QList<ResultPair> pairs = {
        {"A", "B", 7}, {"C", "C", 8}, {"AB", "B", 7}, {"D", "A", 12}, {"A", "A", 3}};
    EXPECT_EQ(xk::WrongQuestions(pairs), (QList<int32_t>{7, 12}));
    EXPECT_EQ(xk::RedoQuery({7, 12}), "select * from 文件表 where  编号=7 or 编号=12");
    EXPECT_EQ(xk::RedoQuery({}), "");
    // Pairs never recorded carry no question.
    EXPECT_TRUE(xk::WrongQuestions({{"", "", 0}}).isEmpty());
}

TEST(XkResults, SubQuestionsOfAStoredAnswer)
{
    EXPECT_EQ(xk::SubQuestionCount("A"), 1);
    EXPECT_EQ(xk::SubQuestionCount(" @A@BC@D "), 3);
    EXPECT_EQ(xk::SubQuestionCount(""), 1);
    EXPECT_EQ(xk::SubQuestionCount("@A"), 1);
}

TEST(XkResults, SubmittingInOrder)
{
    // Sub-question 3 with sub-question 2 unticked, then ticked but not submitted.
    EXPECT_EQ(xk::SubmitRefusal({"A", "", "C"}, {false, true, true}, 2), "第2小题没有勾选，不能提交答案！");
    EXPECT_EQ(xk::SubmitRefusal({"A", "B", "C"}, {false, true, true}, 2),
              "第2小题没有提交答案，请先提交前面的答案！");
    EXPECT_EQ(xk::SubmitRefusal({"A", "B", "C"}, {false, false, true}, 2), "");
    EXPECT_EQ(xk::SubmitRefusal({""}, {true}, 0), "第1小题没有勾选，不能提交答案！");

    // Moving on from a part-I question.
    EXPECT_EQ(xk::MoveOnRefusal(false, {false, true, true}), "2小题没有提交答案，不能再向下！");
    EXPECT_EQ(xk::MoveOnRefusal(false, {true}), "没有提交答案，不能再向下！");
    EXPECT_EQ(xk::MoveOnRefusal(false, {false, false}), "");
    EXPECT_EQ(xk::MoveOnRefusal(true, {true, true}), "");

    // A repeated submission overwrites the pair of the same sub-question.
    EXPECT_EQ(xk::ReusedPair({false, true, false, true}, 0), 1);
    EXPECT_EQ(xk::ReusedPair({false, true, false, true}, 1), 3);
    EXPECT_EQ(xk::ReusedPair({false, true, false, true}, 2), -1);

    EXPECT_EQ(xk::PairTooltip(3, 2, 1), "第3题第2小题答案");
    EXPECT_EQ(xk::PairTooltip(1, 1, 0), "第1题答案");
    EXPECT_EQ(xk::AnswerBarTooltip({"A", "BD"}), "第1题答案A：第2题答案BD：");
}

TEST(XkWizard, AnswersAreWholeNumbersInRange)
{
    struct Case
    {
        const char* answer;
        qint64 available;
        bool valid;
        int score, count;
    } cases[] = {
        {"3-5", 12, true, 3, 5},     {"3-13", 12, false, 0, 0},
        {"35", 12, false, 0, 0},     {"a-5", 12, false, 0, 0},
        {"2.5-3", 12, false, 0, 0},  {"100-3", 12, true, 100, 3},
        {"101-3", 12, false, 0, 0},  {"5-100", 200, true, 5, 100},
        {"0-3", 12, false, 0, 0},    {"5--3", 12, false, 0, 0},
        {" 5 - 3 ", 12, true, 5, 3}, {"5-", 12, false, 0, 0},
        {"5-0", 0, true, 5, 0},      {"5-99999999999", 1LL << 40, false, 0, 0},
    };
    for (const Case& c : cases) {
        const auto v = xk::ParseScoreCount(QString::fromUtf8(c.answer), c.available);
        EXPECT_EQ(v.has_value(), c.valid) << c.answer;
        if (v && c.valid) {
            EXPECT_EQ(v->score, c.score) << c.answer;
            EXPECT_EQ(v->count, c.count) << c.answer;
        }
    }
    // The paper's answer is count first: more than the listed questions, none, or no dash fail.
    EXPECT_FALSE(xk::ParseCountScore("3-5", 2));
    EXPECT_FALSE(xk::ParseCountScore("0-5", 2));
    EXPECT_FALSE(xk::ParseCountScore("35", 40));
    ASSERT_TRUE(xk::ParseCountScore("2-4", 2));
    EXPECT_EQ(xk::ParseCountScore("2-4", 2)->score, 4);
}

TEST(XkWizard, HeadingTotalsBeyondSixteenBits)
{
    EXPECT_EQ(xk::TypeHeading("选择题", 10, 4), "选择题，10小题，每小题4分，共计40分。");
    EXPECT_EQ(xk::TypeHeading("填空题", 400, 100), "填空题，400小题，每小题100分，共计40000分。");
}

TEST(XkWizard, TicksGoDownAndToTheParent)
{
    forms::TreeView tree;
    tree.Checkboxes(true);
    auto& n = tree.Nodes();
    n.Add({}, forms::tvwLast, "p", "第一篇", 1);
    n.Add("p", forms::tvwChild, "c1", "第一章", 4);
    n.Add("c1", forms::tvwChild, "s1", "第一节", 2);
    n.Add("c1", forms::tvwChild, "s2", "第二节", 2);
    n.Add("p", forms::tvwChild, "c2", "第二章", 4);
    n.Add("c2", forms::tvwChild, "s3", "第一节", 2); // same name under another chapter
    n.Add("c2", forms::tvwChild, "ph", "***", 0);

    forms::Node* c1 = n.Item("c1");
    c1->Checked(true);
    xk::PropagateTick(c1);
    EXPECT_TRUE(n.Item("s1")->Checked());
    EXPECT_TRUE(n.Item("s2")->Checked());
    EXPECT_TRUE(n.Item("p")->Checked());
    EXPECT_EQ(xk::TickedLeaves(&tree), (QStringList{"第一节", "第二节", ""}));

    forms::Node* c2 = n.Item("c2");
    c2->Checked(true);
    xk::PropagateTick(c2);
    // The placeholder is no chapter, and a name is handed over once.
    EXPECT_EQ(xk::TickedLeaves(&tree), (QStringList{"第一节", "第二节", ""}));

    c1->Checked(false);
    xk::PropagateTick(c1);
    EXPECT_TRUE(n.Item("p")->Checked()); // c2 is still ticked below it
    c2->Checked(false);
    xk::PropagateTick(c2);
    EXPECT_FALSE(n.Item("p")->Checked());
    EXPECT_EQ(xk::TickedLeaves(&tree), QStringList{""});
}

TEST(XkWizard, TypeTableHasARowPerListRow)
{
    forms::ListView types;
    types.Checkboxes(true);
    for (const char* name : {"选择题", "填空题", "计算题"}) {
        forms::ListItem* r = types.ListItems().Add(QString::fromUtf8(name));
        r->SubItems(3, name == std::string("选择题") ? "是" : "否");
    }
    types.ListItems().Item(3)->Checked(true);
    types.ListItems().Item(3)->SubItems(1, "5");
    types.ListItems().Item(3)->SubItems(2, "2");
    types.ListItems().Item(1)->Checked(true);
    types.ListItems().Item(1)->SubItems(1, "3");
    types.ListItems().Item(1)->SubItems(2, "4");
    const StringTable t = xk::TypeTable(&types);
    ASSERT_EQ(t.size(), 4);
    EXPECT_EQ(t[0], (QStringList{"选择题", "4", "3", "1"}));
    EXPECT_EQ(t[1], (QStringList{"计算题", "2", "5", "0"}));
    EXPECT_EQ(t[2], (QStringList{"", "", "", ""}));
    EXPECT_EQ(xk::TickedRows(&types), (QStringList{"选择题", "计算题", ""}));
}

class XkBankTest : public qbtest::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        if (qgetenv("QB_DIST_DIR").isEmpty())
            qputenv("QB_DIST_DIR", QB_XK_DIST_DIR);
        if (qgetenv("QB_SOURCE_DIR").isEmpty())
            qputenv("QB_SOURCE_DIR", QB_XK_SOURCE_DIR);
        ProgramFolderTest::SetUp();
        QString error;
        ASSERT_EQ(com::RegisterServer(qbtest::DistDir() + "/QbCore.so", false, &error), com::S_OK)
            << error.toStdString();
        engine = com::CreateObject<_clsRegEx>("QbCore.clsRegEx", &error);
        ASSERT_TRUE(engine) << error.toStdString();
        const QString bank = dataPath() + "/自定学科.QBD";
        ASSERT_TRUE(QFile::copy(appPath() + "/MSADOX.dll", bank));
        QFile(bank).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(engine->OpenMdbConn(bank));
    }
    void TearDown() override
    {
        if (engine)
            engine->CloseMdbConn();
        engine = {};
        ProgramFolderTest::TearDown();
    }
    void insert(const QString& chapter, const QString& type, const QString& ability, int times)
    {
        for (int i = 0; i < times; ++i)
            ASSERT_TRUE(engine->TkUpdate("insert into 文件表 (章节, 题型, 能力, 答案2) values (" +
                                         sql(chapter) + ", " + sql(type) + ", " + sql(ability) + ", 'A')"));
    }
    static QString sql(const QString& s) { return "'" + QString(s).replace("'", "''") + "'"; }
    com::Ptr<_clsRegEx> engine;
};

TEST_F(XkBankTest, CountIsTheSumOverChaptersAndAbilities)
{
    insert("第一节", "选择题", "识记", 2);
    insert("第一节", "选择题", "理解", 3);
    insert("第二节", "选择题", "识记", 4);
    insert("第二节", "填空题", "识记", 5);
    insert("O'Neil节", "选择题", "识记", 1); // a quote in a stored name
    insert("Unit 1", "Choice", "识记", 2);
    insert("第一节 ", "选择题", "识记", 7); // trailing blanks are ignored
    insert("Ünit 2", "选择题", "识记", 1);
    const QStringList abilities{"识记", "理解", ""};
    EXPECT_EQ(xk::CountQuestions(*engine, {"第一节", "第二节", ""}, abilities, "选择题"), 16);
    EXPECT_EQ(xk::CountQuestions(*engine, {"O'Neil节", ""}, abilities, "选择题"), 1);
    EXPECT_EQ(xk::CountQuestions(*engine, {"第一节", ""}, {"", ""}, "选择题"), 0);
    // Names compare as the bank's statements compare them: case and trailing blanks ignored.
    EXPECT_EQ(xk::CountQuestions(*engine, {"UNIT 1", ""}, abilities, "choice"), 2);
    EXPECT_EQ(xk::CountQuestions(*engine, {"ünit 2  ", ""}, abilities, "选择题"), 1);
    EXPECT_EQ(xk::CountQuestions(*engine, {"第一节  ", ""}, {"识记", ""}, "选择题"), 9);
    // A name made to break out of the quotes finds nothing and changes nothing.
    EXPECT_EQ(xk::CountQuestions(*engine, {"x' or '1'='1", ""}, abilities, "选择题"), 0);
    engine->CloseMdbConn();
    EXPECT_FALSE(xk::CountQuestions(*engine, {"第一节", ""}, abilities, "选择题").has_value());
}

TEST_F(XkBankTest, RedoQueryListsTheWrongQuestions)
{
    insert("第一节", "选择题", "识记", 5);
    forms::ListView list;
    engine->ListVObj(&list);
    engine->SearchFile(xk::RedoQuery({4, 2}), false);
    ASSERT_EQ(list.ListItems().Count(), 2);
    QStringList numbers;
    for (int i = 1; i <= 2; ++i)
        numbers << list.ListItems().Item(i)->SubItems(2);
    numbers.sort();
    EXPECT_EQ(numbers, (QStringList{"2", "4"}));
    engine->ListVObj(nullptr);
}

} // namespace

namespace {

TEST_F(XkBankTest, DrawingForARunLeavesTheDateOfUseAlone)
{
    insert("第一节", "选择题", "识记", 3);
    forms::ListView list;
    engine->ListVObj(&list);
    engine->xsHiOK(true);
    QStringList numbers{"1", "2", "3", ""}, abilities{"识记", "识记", "识记", ""};
    engine->Gen_Paper(3, numbers, 3, abilities, {"识记", ""});
    EXPECT_EQ(list.ListItems().Count(), 3);
    engine->strSQL("select count(*) from 文件表 where mDATA is not null");
    auto rs = engine->TkRecord();
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Fields(0).Value().toInt(), 0);
    engine->ListVObj(nullptr);
}

} // namespace
