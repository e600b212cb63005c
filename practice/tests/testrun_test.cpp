// A test composed from the set-up, taken and scored, driven by the student's clicks.
#include "practice/tests/run_fixture.h"

#include "engine/Engine.h"
#include "platform/forms/treeview.h"
#include "practice/basCONXK.h"
#include "practice/frmMainXK.h"

namespace xktest {
namespace {

// The set-up of a test of one type over one chapter and one ability, composed by 组卷.
class XkTestRunTest : public XkWindowTest
{
protected:
    QList<Question> questions() const override
    {
        return {
            {"第一节", "选择题", "识记", "A"}, {"第一节", "选择题", "识记", "B"},
            {"第一节", "选择题", "识记", "C"}, {"第一节", "选择题", "识记", "D"},
            {"第一节", "填空题", "识记", ""},  {"第二节", "选择题", "识记", "A"},
        };
    }
    forms::ListItem* row(forms::ListView* list, const QString& text) { return list->FindItem(text); }
    void setUpTest(int questions)
    {
        click("测试");
        ASSERT_TRUE(w->tvwC->Checkboxes());
        ASSERT_TRUE(w->Frame1->isVisibleTo(w));
        check(leaf("第一节"), true);
        check(row(w->ztList, "识记"), true);
        xe->inputs = {QString("5-%1").arg(questions)};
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
    EXPECT_EQ(xe->shown.last().text, "共找到《选择题4》个，请输入《选择题》的每小题分值和试题数！");
    xe->takeShown();
    EXPECT_EQ(basCONXK::TIDstr.value(0), (QStringList{"选择题", "3", "5", "1"}));

    click("组卷");
    ASSERT_EQ(w->LVew->ListItems().Count(), 3) << xe->takeShown().join("|").toStdString();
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
    EXPECT_EQ(xe->takeShown(), QStringList{"测试当中不能查看答案解析，请点击《自学》结束测试评分后再查看！"});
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
    EXPECT_EQ(xe->takeShown(), QStringList{"成绩有点不好喔,需多多练习！"}); // 1 of 3: 33
    EXPECT_EQ(w->sbStatusBar->Panels().Item(2)->Text(), "测试成绩：33分（共3小题，作答2小题，答对1小题）");
    EXPECT_EQ(runKind(), "F");
    EXPECT_TRUE(w->FrameXK->Visible());
    EXPECT_TRUE(w->LabAN(1)->isVisibleTo(w->FrameXK));
    EXPECT_EQ(w->LabDa(0)->ForeColor(), QColor(0, 0, 255));
    EXPECT_EQ(w->LabAN(1)->ForeColor(), QColor(255, 0, 0));

    // The review ends like a practice run: the wrong question is offered again.
    xe->answers = {true};
    click("自学");
    EXPECT_EQ(xe->takeShown(), QStringList{"是否在退出前将错的试题重做一遍呢？"});
    EXPECT_EQ(w->LVew->ListItems().Count(), 1);
}

TEST_F(XkTestRunTest, TestWithoutAnswersScoresNothing)
{
    setUpTest(2);
    xe->takeShown();
    click("组卷");
    ASSERT_EQ(w->LVew->ListItems().Count(), 2);
    click("练习");
    EXPECT_EQ(xe->takeShown(), QStringList{"正在测试当中，不能进行练习！"});
    click("自学");
    EXPECT_EQ(xe->takeShown(), QStringList{"本次测试未作答，成绩为0分！"});
    // The composition used the set-up: the next one needs a new one.
    click("组卷");
    EXPECT_EQ(xe->takeShown(), QStringList{"请通过工具栏《测试》进行设置！"});
}

TEST_F(XkTestRunTest, NothingDrawnStartsNoTest)
{
    setUpTest(0); // the type asked with no question to draw
    xe->takeShown();
    click("组卷");
    EXPECT_EQ(w->LVew->ListItems().Count(), 0);
    EXPECT_FALSE(w->FrameXK->Visible());
    EXPECT_FALSE(xe->xsHiOK());
    EXPECT_EQ(xe->takeShown().last(),
              "所选的章节、题型和能力中没有可以抽取的试题，请通过工具栏《测试》重新设置！");
}

TEST_F(XkTestRunTest, SetUpIsToggledAndLeftByPractice)
{
    click("测试");
    EXPECT_TRUE(w->tvwC->Checkboxes());
    EXPECT_TRUE(w->Frame1->isVisibleTo(w));
    click("测试");
    EXPECT_FALSE(w->tvwC->Checkboxes());
    EXPECT_FALSE(w->Frame1->isVisibleTo(w));
    EXPECT_TRUE(w->OLE(1)->isVisibleTo(w));
}

// The mode machine: from each mode, the command, the mode it leads to and the message it gives.
struct Transition
{
    const char *from, *command, *to, *message;
};

class XkModeTest : public XkTestRunTest, public ::testing::WithParamInterface<Transition>
{
protected:
    QString mode() const
    {
        if (w->tvwC->Checkboxes())
            return "set-up";
        if (!w->FrameXK->Visible())
            return xe->xsHiOK() ? "broken" : "self-study";
        if (runKind() == "T")
            return "test";
        return pairs().isEmpty() || w->LabAN(0)->isVisibleTo(w->FrameXK) ? "practice" : "broken";
    }
    // Each mode as the student reaches it; a test has one wrong answer, a review follows it.
    void reach(const QString& m)
    {
        listQuestions();
        if (m == "practice") {
            click("练习");
        } else if (m == "set-up") {
            click("测试");
        } else if (m == "test" || m == "review") {
            setUpTest(2);
            click("组卷");
            tick(0, letters(1) == "A" ? "B" : "A");
            submit(0);
            if (m == "review")
                click("自学");
        }
        xe->takeShown();
        ASSERT_EQ(mode(), m == "review" ? "practice" : m);
    }
};

TEST_P(XkModeTest, Transition)
{
    const Transition t = GetParam();
    // The set-up the composition draws from is made first; its lists stay when it is left.
    if (QString(t.command) == "组卷") {
        setUpTest(1);
        click("测试");
    }
    reach(t.from);
    xe->takeShown();
    xe->answers = {false}; // the redo offer, when it comes, is declined
    click(QString::fromUtf8(t.command));
    EXPECT_EQ(mode(), QString::fromUtf8(t.to));
    const QStringList shown = xe->takeShown();
    EXPECT_EQ(shown.value(0), QString::fromUtf8(t.message)) << shown.join("|").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Modes, XkModeTest,
    ::testing::Values(
        Transition{"self-study", "练习", "practice", ""}, Transition{"practice", "练习", "practice", ""},
        Transition{"test", "练习", "test", "正在测试当中，不能进行练习！"},
        Transition{"self-study", "组卷", "test", ""}, Transition{"practice", "组卷", "test", ""},
        Transition{"practice", "自学", "self-study", ""},
        Transition{"test", "自学", "practice", "成绩有点不好喔,需多多练习！"},
        Transition{"review", "自学", "self-study", "是否在退出前将错的试题重做一遍呢？"},
        Transition{"self-study", "自学", "self-study", ""}, Transition{"self-study", "测试", "set-up", ""},
        Transition{"set-up", "测试", "self-study", ""}, Transition{"test", "测试", "set-up", ""},
        Transition{"practice", "测试", "practice", "正在练习当中，不能进行检测！"},
        Transition{"review", "测试", "practice", "正在练习当中，不能进行检测！"}));

} // namespace
} // namespace xktest
