// Practice and test runs driven by the student's clicks: the toolbar, the answer boxes, the
// submit buttons and the question pane.
#include "practice/tests/run_fixture.h"

#include "engine/Engine.h"
#include "practice/basCONXK.h"
#include "practice/frmMainXK.h"
#include "platform/forms/treeview.h"

#include <QFile>

namespace xktest {
namespace {

class XkRunTest : public XkWindowTest
{
protected:
    void SetUp() override
    {
        XkWindowTest::SetUp();
        fillBank({
            {"第一节", "选择题", "识记", "A"},
            {"第一节", "选择题", "识记", "@B@AC"},
            {"第一节", "填空题", "理解", ""},
            {"第二节", "选择题", "理解", "BA"},
            {"第二节", "选择题", "识记", "C"},
        });
        openWindow();
    }
    QString runKind() const { return w->tbToolBar->Buttons().Item(8)->Tag(); }
};

TEST_F(XkRunTest, PracticeMarksEachAnswerAndRedoesTheWrongQuestions)
{
    // Without the sound files practice goes on silently.
    QFile::remove(dataPath() + "/对.WAV");
    QFile::remove(dataPath() + "/错.WAV");
    listQuestions();
    click("练习");
    ASSERT_TRUE(w->FrameXK->Visible());
    EXPECT_EQ(runKind(), "F");
    EXPECT_TRUE(engine->xsHiOK());
    EXPECT_EQ(w->CurrentQuestionNo, 1);
    EXPECT_TRUE(w->XPButtOK(0)->isVisibleTo(w->Picture2));
    EXPECT_EQ(w->tbToolBar->Buttons().Item(9)->ToolTipText(), "有答案解析");

    tick(0, "B");
    submit(0);
    EXPECT_EQ(pairs(), QStringList{"正确答案是：A/你的答案是：B"});
    EXPECT_TRUE(w->LabAN(0)->isVisibleTo(w->FrameXK)); // practice shows the correct letters at once
    EXPECT_FALSE(w->XPButtOK(0)->isEnabled());

    paneClick(false);
    ASSERT_EQ(w->CurrentQuestionNo, 2);
    ASSERT_EQ(w->AnswerBoxes.size(), 2);
    ASSERT_TRUE(w->XPButtOK(1));
    EXPECT_EQ(w->XPButtOK(1)->ToolTipText(), "第2题确定键");
    submit(1);
    tick(0, "B");
    tick(1, "A");
    submit(1);
    EXPECT_EQ(engine->takeShown(),
              (QStringList{"第1小题没有勾选，不能提交答案！", "第1小题没有提交答案，请先提交前面的答案！"}));
    // Moving on before every sub-question is in names the first one left.
    submit(0);
    paneClick(false);
    EXPECT_EQ(engine->takeShown(), QStringList{"2小题没有提交答案，不能再向下！"});
    EXPECT_EQ(w->CurrentQuestionNo, 2);
    submit(1);
    EXPECT_EQ(pairs().size(), 3);
    EXPECT_NEAR(w->LabAN(1)->Top(), w->LabAN(0)->Top() + 1.2 * w->LabAN(0)->Height(), 16);
    EXPECT_EQ(w->LabDa(2)->ToolTipText(), "第2题第2小题答案");

    paneClick(false); // 3: not part I, no submit button
    EXPECT_EQ(w->CurrentQuestionNo, 3);
    EXPECT_FALSE(w->XPButtOK(0)->isVisibleTo(w->Picture2));
    paneClick(false); // 4: stored BA, ticked AB is right
    ASSERT_EQ(w->CurrentQuestionNo, 4);
    tick(0, "AB");
    submit(0);
    EXPECT_EQ(pairs().last(), "正确答案是：BA/你的答案是：AB");
    paneClick(false);
    ASSERT_EQ(w->CurrentQuestionNo, 5);
    paneClick(false);
    EXPECT_EQ(engine->takeShown(), QStringList{"已经到最后一个了，不能再向下！"});

    // Back on question 4 its answer is in its box again, its pair red and the others green.
    paneClick(true);
    ASSERT_EQ(w->CurrentQuestionNo, 4);
    EXPECT_EQ(w->AnswerBoxes[0]->Value(), "AB");
    EXPECT_EQ(w->LabDa(3)->ForeColor(), QColor(255, 0, 0));
    EXPECT_EQ(w->LabDa(0)->ForeColor(), QColor(0, 255, 0));
    // ... and moving on needs no new submission.
    paneClick(false);
    EXPECT_EQ(w->CurrentQuestionNo, 5);

    // Ending the run offers the wrong ones (1, and 2 for its second sub-question) again.
    engine->answers = {true};
    click("自学");
    EXPECT_EQ(engine->shown.first().text, "是否在退出前将错的试题重做一遍呢？");
    EXPECT_EQ(engine->shown.first().title, "确实要退出吗？");
    engine->takeShown();
    EXPECT_EQ(w->ListQuery, "select * from 文件表 where  编号=1 or 编号=2");
    EXPECT_EQ(w->LVew->ListItems().Count(), 2);
    EXPECT_TRUE(w->FrameXK->Visible());
    EXPECT_TRUE(pairs().isEmpty());
    EXPECT_EQ(w->CurrentQuestionNo, 1);

    // All right this time: the run ends in self-study without asking.
    tick(0, "A");
    submit(0);
    click("自学");
    EXPECT_TRUE(engine->takeShown().isEmpty());
    EXPECT_FALSE(w->FrameXK->Visible());
    EXPECT_FALSE(engine->xsHiOK());
    EXPECT_EQ(w->LVew->ListItems().Count(), 0);
    EXPECT_EQ(w->ListQuery, "");
}

TEST_F(XkRunTest, DecliningTheRedoEndsInSelfStudy)
{
    listQuestions("编号=1");
    click("练习");
    tick(0, "C");
    submit(0);
    engine->answers = {false};
    click("自学");
    EXPECT_EQ(engine->takeShown(), QStringList{"是否在退出前将错的试题重做一遍呢？"});
    EXPECT_FALSE(w->FrameXK->Visible());
    EXPECT_FALSE(engine->xsHiOK());
    EXPECT_EQ(w->LVew->ListItems().Count(), 0);
    EXPECT_EQ(w->CurrentQuestionNo, 0);
}

TEST_F(XkRunTest, AnswerDocumentOfAPartOneQuestionAfterItsAnswer)
{
    listQuestions("编号=1");
    click("练习");
    click("答案");
    EXPECT_EQ(engine->takeShown(), QStringList{"请先提交本题的答案，再查看答案解析！"});
    EXPECT_EQ(w->OLE(2)->OLEType(), 3);
    tick(0, "A");
    submit(0);
    click("答案");
    EXPECT_TRUE(engine->takeShown().isEmpty());
    EXPECT_NE(w->OLE(2)->OLEType(), 3);
}

TEST_F(XkRunTest, GuardsOfTheCommands)
{
    click("练习");
    EXPECT_EQ(engine->takeShown(), QStringList{"请选择某个章节或是某个套题，然后再进行练习！"});
    EXPECT_FALSE(w->FrameXK->Visible());
    click("组卷");
    EXPECT_EQ(engine->takeShown(), QStringList{"请通过工具栏《测试》进行设置！"});
    EXPECT_EQ(engine->tikuOutCalls, 0);
    listQuestions();
    click("练习");
    click("测试");
    EXPECT_EQ(engine->takeShown(), QStringList{"正在练习当中，不能进行检测！"});
    EXPECT_FALSE(w->tvwC->Checkboxes());
    // Deleting and saving belong to self-study, even with a section chosen.
    w->tvwC->SelectedItem(leaf("第一节"));
    click("删除");
    click("保存");
    const QStringList shown = engine->takeShown();
    EXPECT_EQ(shown.value(0), "只能在自学模式下进行删除,不能删除！");
    EXPECT_EQ(shown.value(1), "只能在自学模式下进行保存,不能保存！");
    EXPECT_EQ(one("select count(*) from 文件表"), "5");
}

// The set-up of a test of one type over one chapter and one ability, composed by 组卷.
class XkTestRunTest : public XkWindowTest
{
protected:
    void SetUp() override
    {
        XkWindowTest::SetUp();
        fillBank({
            {"第一节", "选择题", "识记", "A"},
            {"第一节", "选择题", "识记", "B"},
            {"第一节", "选择题", "识记", "C"},
            {"第一节", "选择题", "识记", "D"},
            {"第一节", "填空题", "识记", ""},
            {"第二节", "选择题", "识记", "A"},
        });
        openWindow();
    }
    forms::ListItem* row(forms::ListView* list, const QString& text)
    {
        return list->FindItem(text);
    }
    void setUpTest(int questions)
    {
        click("测试");
        ASSERT_TRUE(w->tvwC->Checkboxes());
        ASSERT_TRUE(w->Frame1->isVisibleTo(w));
        check(leaf("第一节"), true);
        check(row(w->ztList, "识记"), true);
        engine->inputs = {QString("5-%1").arg(questions)};
        check(row(w->TxList, "选择题"), true);
    }
    // The letters of a listed question.
    QString letters(int position)
    {
        return one("select 答案2 from 文件表 where 编号=" + w->LVew->ListItems().Item(position)->SubItems(2));
    }
    QString runKind() const { return w->tbToolBar->Buttons().Item(8)->Tag(); }
};

TEST_F(XkTestRunTest, TestIsScoredOverEverySubQuestionAndLocksItsAnswers)
{
    setUpTest(3);
    EXPECT_EQ(engine->shown.last().text, "共找到《选择题4》个，请输入《选择题》的每小题分值和试题数！");
    engine->takeShown();
    EXPECT_EQ(basCONXK::TIDstr.value(0), (QStringList{"选择题", "3", "5", "1"}));

    click("组卷");
    ASSERT_EQ(w->LVew->ListItems().Count(), 3) << engine->takeShown().join("|").toStdString();
    EXPECT_EQ(runKind(), "T");
    EXPECT_TRUE(w->FrameXK->Visible());
    EXPECT_FALSE(w->tvwC->Checkboxes());
    EXPECT_FALSE(row(w->TxList, "选择题")->Checked());
    // The student's test leaves the teacher's record of use alone.
    EXPECT_EQ(one("select count(*) from 文件表 where mDATA is not null"), "0");

    // First right, second wrong, third left out.
    tick(0, letters(1));
    submit(0);
    EXPECT_FALSE(w->LabAN(0)->isVisibleTo(w->FrameXK)); // hidden until scored
    click("答案");
    EXPECT_EQ(engine->takeShown(), QStringList{"测试当中不能查看答案解析，请点击《自学》结束测试评分后再查看！"});
    EXPECT_EQ(w->OLE(2)->OLEType(), 3);
    paneClick(false);
    tick(0, letters(2) == "A" ? "B" : "A");
    submit(0);
    paneClick(true);
    // A given answer stands: its button stays locked on a revisit.
    EXPECT_EQ(w->AnswerBoxes[0]->Value(), letters(1));
    EXPECT_FALSE(w->XPButtOK(0)->isEnabled());
    paneClick(false);
    paneClick(false);
    EXPECT_EQ(pairs().size(), 2);

    click("自学");
    EXPECT_EQ(engine->takeShown(), QStringList{"成绩有点不好喔,需多多练习！"}); // 1 of 3: 33
    EXPECT_EQ(w->sbStatusBar->Panels().Item(2)->Text(), "测试成绩：33分（共3小题，作答2小题，答对1小题）");
    EXPECT_EQ(runKind(), "F");
    EXPECT_TRUE(w->FrameXK->Visible());
    EXPECT_TRUE(w->LabAN(1)->isVisibleTo(w->FrameXK));
    EXPECT_EQ(w->LabDa(0)->ForeColor(), QColor(0, 0, 255));
    EXPECT_EQ(w->LabAN(1)->ForeColor(), QColor(255, 0, 0));

    // The review ends like a practice run: the wrong question is offered again.
    engine->answers = {true};
    click("自学");
    EXPECT_EQ(engine->takeShown(), QStringList{"是否在退出前将错的试题重做一遍呢？"});
    EXPECT_EQ(w->LVew->ListItems().Count(), 1);
}

TEST_F(XkTestRunTest, TestWithoutAnswersScoresNothing)
{
    setUpTest(2);
    engine->takeShown();
    click("组卷");
    ASSERT_EQ(w->LVew->ListItems().Count(), 2);
    click("练习");
    EXPECT_EQ(engine->takeShown(), QStringList{"正在测试当中，不能进行练习！"});
    click("自学");
    EXPECT_EQ(engine->takeShown(), QStringList{"本次测试未作答，成绩为0分！"});
    // The composition used the set-up: the next one needs a new one.
    click("组卷");
    EXPECT_EQ(engine->takeShown(), QStringList{"请通过工具栏《测试》进行设置！"});
}

} // namespace
} // namespace xktest
