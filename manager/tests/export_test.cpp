// 游览 and 人工 as the teacher uses them from the toolbar: questions of the list drawn into the
// paper type by type, and the shown question inserted under its type's heading.
#include "manager/basCON.h"
#include "manager/frmMain.h"
#include "manager/tests/papers_fixture.h"

#include "engine/Engine.h"
#include "platform/win/vb.h"
#include "platform/word/word.h"

#include <QDate>
#include <QTest>

using mgrtest::PaperCommandTest;

namespace {

const QString kTypeChoice = QStringLiteral("选择题");
const QString kTypeBlank = QStringLiteral("填空题");

} // namespace

TEST_F(PaperCommandTest, BrowseWritesEachTypeWithItsHeadingAndSaysWhatItWrote)
{
    basCON::ZIDstr = QStringList{QStringLiteral("理解")};
    // 40,000 points for the first type: beyond 16 bits.
    engine->inputs = {"8-5000", "3-2"};
    clickButton(QStringLiteral("游览"));
    // Asked in the paper's order of types, with the counts found in the list.
    ASSERT_EQ(engine->shown.size(), 2);
    EXPECT_EQ(engine->shown[0].text, "共找到《选择题14》个，请输入《选择题》的试题数和每小题分值！");
    EXPECT_EQ(engine->shown[0].title, "试题数和分值输入方法是14-5");
    EXPECT_EQ(engine->shown[0].proposed, "14-5");
    EXPECT_TRUE(engine->shown[1].text.startsWith("共找到《填空题15》个"));
    const QString text = paperText();
    EXPECT_TRUE(text.contains("选择题，8小题，每小题5000分，共计40000分。")) << text.toStdString();
    EXPECT_TRUE(text.contains("填空题，3小题，每小题2分，共计6分。"));
    EXPECT_LT(text.indexOf("选择题，8小题"), text.indexOf("填空题，3小题"));
    const QStringList numbers = paperNumbers();
    ASSERT_EQ(numbers.size(), 11);
    // Choice questions are the odd numbers, under their own heading.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(numbers[i].toInt() % 2, 1) << numbers[i].toStdString();
    for (int i = 8; i < 11; ++i)
        EXPECT_EQ(numbers[i].toInt() % 2, 0);
    EXPECT_EQ(status(), "自动组卷成功，写入选择题8道、填空题3道，共11道试题，现在请游览！");
    // The saved paper: the heading as written, the item markers hidden.
    ASSERT_TRUE(paper().Save());
    const QString xml = documentXml(paper().FullName());
    EXPECT_TRUE(xml.contains("共计40000分")) << paper().FullName().toStdString();
    EXPECT_TRUE(xml.contains("<w:vanish"));
    EXPECT_TRUE(xml.contains("LISTNUM"));
    // The draw recorded its use, and the wizard's own choice of abilities is untouched.
    EXPECT_FALSE(one("select mDATA from 文件表 where 编号=" + numbers[0]).isEmpty());
    EXPECT_EQ(basCON::ZIDstr, QStringList{QStringLiteral("理解")});
    EXPECT_FALSE(forms::IsTopMost(w));
    EXPECT_FALSE(w->vkBar1->Visible());
}

TEST_F(PaperCommandTest, BrowseSkipsTypesWhoseAnswersAreNotCountAndPoints)
{
    struct Case
    {
        const char* answer;
    } cases[] = {{"3"}, {"-5"}, {"5-"}, {"0-5"}, {"15-5"}, {"abc-5"}, {"5-0"}, {"5-x"}, {""}};
    for (const Case& c : cases) {
        engine->shown.clear();
        engine->inputs = {QString::fromUtf8(c.answer), QString()};
        clickButton(QStringLiteral("游览"));
        EXPECT_EQ(engine->shown.size(), 2) << c.answer;
        EXPECT_EQ(paperQuestions(), 0) << c.answer;
        EXPECT_FALSE(paperText().contains(kTypeChoice + "，")) << c.answer;
        EXPECT_TRUE(status().startsWith("没有写入试题")) << c.answer << " " << status().toStdString();
    }
    // Halves round to the even neighbour: 2.5 questions are 2.
    engine->inputs = {"2.5-3", QString()};
    clickButton(QStringLiteral("游览"));
    EXPECT_EQ(paperQuestions(), 2);
    EXPECT_TRUE(paperText().contains("选择题，2小题，每小题3分，共计6分。"));
}

TEST_F(PaperCommandTest, BrowseOfMarkedRowsOnlyAndOfAnEmptyList)
{
    // Export of the marked rows with none marked: nothing asked, nothing written, and said so.
    w->ChePZ(2)->Value(1);
    w->RunListQuery(QStringLiteral("select * from 文件表 order by 编号"), false);
    clickButton(QStringLiteral("游览"));
    EXPECT_TRUE(engine->shown.isEmpty());
    EXPECT_EQ(paperQuestions(), 0);
    EXPECT_TRUE(status().startsWith("没有写入试题"));

    // Two rows marked by double clicks: only they are candidates.
    for (int row : {3, 5}) {
        w->LVew->SelectedItem(w->LVew->ListItems().Item(row));
        w->LVew_DblClick();
    }
    engine->inputs = {"2-4"};
    clickButton(QStringLiteral("游览"));
    ASSERT_EQ(engine->shown.size(), 1);
    EXPECT_TRUE(engine->shown[0].text.startsWith("共找到《选择题2》个"));
    QStringList numbers = paperNumbers();
    numbers.sort();
    EXPECT_EQ(numbers, (QStringList{"3", "5"}));

    engine->shown.clear();
    w->RunListQuery(QStringLiteral("select * from 文件表 where 编号=-1"), false);
    clickButton(QStringLiteral("游览"));
    EXPECT_EQ(lastShown(), "游览区没有可以导出的试题，你可以去选择具体的章节或套题，再进行游览导出！");
}

TEST(CountAndPoints, WholeNumbersWithinTheFoundCount)
{
    struct Case
    {
        const char* answer;
        bool ok;
        qint64 n, s;
    } cases[] = {{"12-5", true, 12, 5},       {"13-5", false, 0, 0},   {"3", false, 0, 0},
                 {"1-40000", true, 1, 40000}, {"0.5-2", false, 0, 0},  {"1.5-2", true, 2, 2},
                 {"2--5", false, 0, 0},       {" 2 - 5 ", true, 2, 5}, {"2-99999999999", false, 0, 0}};
    for (const Case& c : cases) {
        qint64 n = 0, s = 0;
        EXPECT_EQ(frmMain::ParseCountAndPoints(QString::fromUtf8(c.answer), 12, &n, &s), c.ok) << c.answer;
        if (c.ok) {
            EXPECT_EQ(n, c.n) << c.answer;
            EXPECT_EQ(s, c.s) << c.answer;
        }
    }
}

TEST_F(PaperCommandTest, ManualInsertPutsTheShownQuestionUnderItsTypeAndDatesIt)
{
    // Question 3 (a choice question) shown by a click on its row.
    w->ShowQuestion(3);
    ASSERT_EQ(w->CurrentQuestionNo, 3);
    ASSERT_EQ(w->sbStatusBar->Tag(), "990");
    w->HScroll1->Value(30);
    clickButton(QStringLiteral("人工"));
    EXPECT_TRUE(engine->shown.isEmpty()) << lastShown().toStdString();
    EXPECT_EQ(paperNumbers(), QStringList{"3"});
    EXPECT_TRUE(paperText().contains("第3题 物体的运动"));
    EXPECT_TRUE(paperText().contains("选择题，10小题，每小题4分，共计40分。"));
    // Question 5 last, then question 9 first under the heading once the paper menu says so.
    w->ShowQuestion(5);
    clickButton(QStringLiteral("人工"));
    choose(w->mnuTestS, 5);
    EXPECT_TRUE(w->mnuTestS->Item(5)->Checked());
    w->ShowQuestion(9);
    clickButton(QStringLiteral("人工"));
    EXPECT_EQ(paperNumbers(), (QStringList{"9", "3", "5"}));
    // Another type gets a heading of its own.
    w->ShowQuestion(4);
    clickButton(QStringLiteral("人工"));
    EXPECT_TRUE(paperText().contains("填空题，10小题"));
    EXPECT_EQ(paperNumbers().last(), "4");
    EXPECT_TRUE(status().contains("第4题已插入试卷"));
    // A list filled anew since question 9 was shown: its type comes from the bank.
    w->ShowQuestion(9);
    w->RunListQuery(QStringLiteral("select * from 文件表 where 编号 in (4,6)"), false);
    ASSERT_EQ(w->CurrentQuestionNo, 9);
    engine->answers = {true}; // used today already
    clickButton(QStringLiteral("人工"));
    EXPECT_EQ(lastShown(), "该题0天前使用过，确实需要人工加入吗！");
    EXPECT_EQ(paperNumbers().count("9"), 2);
    EXPECT_LT(paperNumbers().lastIndexOf("9"), paperNumbers().indexOf("4"));
    w->RunListQuery(QStringLiteral("select * from 文件表 order by 编号"), false);
    // Shown again, question 3 reads as used today.
    w->ShowQuestion(3);
    EXPECT_EQ(w->sbStatusBar->Tag(), "0");
}

TEST_F(PaperCommandTest, ManualInsertAsksAboutARecentlyUsedQuestionAndRefusesAnEmptyPane)
{
    clickButton(QStringLiteral("人工"));
    EXPECT_EQ(lastShown(), "试题内容不能为空！");
    EXPECT_EQ(paperQuestions(), 0);

    ASSERT_TRUE(sql("update 文件表 set mDATA='" + vb::ShortDate(QDate::currentDate().addDays(-3)) +
                    "' where 编号=7"));
    w->ShowQuestion(7);
    ASSERT_EQ(w->sbStatusBar->Tag(), "3");
    w->HScroll1->Value(10);
    engine->answers = {false};
    clickButton(QStringLiteral("人工"));
    EXPECT_EQ(lastShown(), "该题3天前使用过，确实需要人工加入吗！");
    EXPECT_EQ(paperQuestions(), 0);
    // The date stays as it was when the teacher says no.
    w->ShowQuestion(7);
    EXPECT_EQ(w->sbStatusBar->Tag(), "3");
    engine->answers = {true};
    clickButton(QStringLiteral("人工"));
    EXPECT_EQ(paperNumbers(), QStringList{"7"});
    // The slider at 0 never asks.
    engine->shown.clear();
    w->HScroll1->Value(0);
    clickButton(QStringLiteral("人工"));
    EXPECT_TRUE(engine->shown.isEmpty());
    EXPECT_EQ(paperQuestions(), 2);
}
