// Practice and test runs driven by the student's clicks: the toolbar, the answer boxes, the
// submit buttons and the question pane.
#include "practice/tests/run_fixture.h"

#include "engine/Engine.h"
#include "platform/forms/treeview.h"
#include "practice/basCONXK.h"
#include "practice/frmMainXK.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMouseEvent>
#include <QTest>
#include <sys/inotify.h>
#include <unistd.h>

namespace xktest {
namespace {

// Which of the watched files were opened since the last call, by file name.
class OpenedFiles
{
public:
    explicit OpenedFiles(const QStringList& paths) : fd_(inotify_init1(IN_NONBLOCK))
    {
        for (const QString& p : paths)
            names_[inotify_add_watch(fd_, QFile::encodeName(p).constData(), IN_OPEN)] =
                QFileInfo(p).fileName();
    }
    ~OpenedFiles() { ::close(fd_); }
    QStringList take()
    {
        QStringList out;
        alignas(inotify_event) char buf[4096];
        for (ssize_t n; (n = ::read(fd_, buf, sizeof buf)) > 0;)
            for (char* p = buf; p < buf + n;
                 p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
                out << names_.value(reinterpret_cast<inotify_event*>(p)->wd);
        return out;
    }

private:
    int fd_;
    QHash<int, QString> names_;
};

class XkRunTest : public XkWindowTest
{
protected:
    QList<Question> questions() const override
    {
        return {
            {"第一节", "选择题", "识记", "A"}, {"第一节", "选择题", "识记", "@B@AC"},
            {"第一节", "填空题", "理解", ""},  {"第二节", "选择题", "理解", "BA"},
            {"第二节", "选择题", "识记", "C"}, {"第二节", "选择题", "识记", "@A@B@C@D@A"},
        };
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
    EXPECT_TRUE(xe->xsHiOK());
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
    EXPECT_EQ(xe->takeShown(),
              (QStringList{"第1小题没有勾选，不能提交答案！", "第1小题没有提交答案，请先提交前面的答案！"}));
    // Moving on before every sub-question is in names the first one left.
    submit(0);
    paneClick(false);
    EXPECT_EQ(xe->takeShown(), QStringList{"2小题没有提交答案，不能再向下！"});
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
    tick(0, "C");
    submit(0);
    paneClick(false);
    // Five boxes, five buttons: the fifth below the first.
    ASSERT_EQ(w->CurrentQuestionNo, 6);
    ASSERT_EQ(w->AnswerBoxes.size(), 5);
    ASSERT_TRUE(w->XPButtOK(4));
    EXPECT_EQ(w->XPButtOK(4)->Left(), w->XPButtOK(0)->Left());
    EXPECT_NEAR(w->XPButtOK(4)->Top(), w->AnswerBoxes[4]->Top() + 30, 15);
    paneClick(false);
    EXPECT_EQ(xe->takeShown(), QStringList{"已经到最后一个了，不能再向下！"});

    // Back on question 4 its answer is in its box again, its pair red and the others green.
    paneClick(true);
    paneClick(true);
    ASSERT_EQ(w->CurrentQuestionNo, 4);
    EXPECT_EQ(w->AnswerBoxes[0]->Value(), "AB");
    EXPECT_EQ(w->LabDa(3)->ForeColor(), QColor(255, 0, 0));
    EXPECT_EQ(w->LabDa(0)->ForeColor(), QColor(0, 255, 0));
    // ... and moving on needs no new submission.
    paneClick(false);
    EXPECT_EQ(w->CurrentQuestionNo, 5);
    // The left fifth of the pane is no zone.
    QTest::mouseMove(w->OLE(1)->view()->viewport(), QPoint(5, 5));
    QTest::mouseClick(w->OLE(1)->view()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(w->CurrentQuestionNo, 5);

    // Ending the run offers the wrong ones (1, and 2 for its second sub-question) again.
    xe->answers = {true};
    click("自学");
    EXPECT_EQ(xe->shown.first().text, "是否在退出前将错的试题重做一遍呢？");
    EXPECT_EQ(xe->shown.first().title, "确实要退出吗？");
    xe->takeShown();
    EXPECT_EQ(w->ListQuery, "select * from 文件表 where  编号=1 or 编号=2");
    EXPECT_EQ(w->LVew->ListItems().Count(), 2);
    EXPECT_TRUE(w->FrameXK->Visible());
    EXPECT_TRUE(pairs().isEmpty());
    EXPECT_EQ(w->CurrentQuestionNo, 1);

    // All right this time: the run ends in self-study without asking.
    tick(0, "A");
    submit(0);
    click("自学");
    EXPECT_TRUE(xe->takeShown().isEmpty());
    EXPECT_FALSE(w->FrameXK->Visible());
    EXPECT_FALSE(xe->xsHiOK());
    EXPECT_EQ(w->LVew->ListItems().Count(), 0);
    EXPECT_EQ(w->ListQuery, "");
}

TEST_F(XkRunTest, RightAndWrongAnswersPlayTheirOwnSound)
{
    OpenedFiles sounds({dataPath() + "/对.WAV", dataPath() + "/错.WAV"});
    ASSERT_TRUE(sounds.take().isEmpty());
    listQuestions("编号=1 or 编号=5");
    click("练习");
    const struct
    {
        const char* ticked;
        const char* plays;
    } cases[] = {{"A", "对.WAV"}, {"B", "错.WAV"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ticked);
        tick(0, c.ticked);
        submit(0);
        EXPECT_EQ(sounds.take(), QStringList{c.plays});
        paneClick(false);
    }
    // A test plays nothing.
    xe->answers = {false};
    click("自学");
    listQuestions("编号=1");
    button("组卷")->Tag("T");
    w->FrameXK->Visible(true);
    tick(0, "A");
    submit(0);
    EXPECT_TRUE(sounds.take().isEmpty());
}

TEST_F(XkRunTest, MovingPastEitherEndOfTheListIsRefused)
{
    listQuestions("编号=1 or 编号=4");
    click("练习");
    ASSERT_EQ(w->CurrentQuestionNo, 1);
    paneClick(true);
    EXPECT_EQ(xe->takeShown(), QStringList{"已经到第一个了，不能再向上！"});
    EXPECT_EQ(w->CurrentQuestionNo, 1);
    tick(0, "A");
    submit(0);
    paneClick(false);
    ASSERT_EQ(w->CurrentQuestionNo, 4);
    tick(0, "B");
    submit(0);
    paneClick(false);
    EXPECT_EQ(xe->takeShown(), QStringList{"已经到最后一个了，不能再向下！"});
    paneClick(true);
    EXPECT_EQ(w->CurrentQuestionNo, 1);
    // A one-row list never moves.
    xe->answers = {false};
    click("自学");
    xe->takeShown();
    listQuestions("编号=4");
    click("练习");
    tick(0, "B");
    submit(0);
    paneClick(true);
    paneClick(false);
    EXPECT_EQ(xe->takeShown(),
              (QStringList{"已经到第一个了，不能再向上！", "已经到最后一个了，不能再向下！"}));
    EXPECT_EQ(w->CurrentQuestionNo, 4);
}

TEST_F(XkRunTest, DecliningTheRedoEndsInSelfStudy)
{
    listQuestions("编号=1");
    click("练习");
    tick(0, "C");
    submit(0);
    xe->answers = {false};
    click("自学");
    EXPECT_EQ(xe->takeShown(), QStringList{"是否在退出前将错的试题重做一遍呢？"});
    EXPECT_FALSE(w->FrameXK->Visible());
    EXPECT_FALSE(xe->xsHiOK());
    EXPECT_EQ(w->LVew->ListItems().Count(), 0);
    EXPECT_EQ(w->CurrentQuestionNo, 0);
}

TEST_F(XkRunTest, AnswerDocumentOfAPartOneQuestionAfterItsAnswer)
{
    listQuestions("编号=1");
    click("练习");
    click("答案");
    EXPECT_EQ(xe->takeShown(), QStringList{"请先提交本题的答案，再查看答案解析！"});
    EXPECT_EQ(w->OLE(2)->OLEType(), 3);
    tick(0, "A");
    submit(0);
    click("答案");
    EXPECT_TRUE(xe->takeShown().isEmpty());
    EXPECT_NE(w->OLE(2)->OLEType(), 3);
}

TEST_F(XkRunTest, AnswerDocumentWaitsForEverySubQuestion)
{
    listQuestions("编号=2");
    click("练习");
    ASSERT_EQ(w->AnswerBoxes.size(), 2);
    tick(0, "B");
    submit(0);
    click("答案");
    EXPECT_EQ(xe->takeShown(), QStringList{"请先提交本题的答案，再查看答案解析！"});
    EXPECT_EQ(w->OLE(2)->OLEType(), 3);
    tick(1, "AC");
    submit(1);
    click("答案");
    EXPECT_TRUE(xe->takeShown().isEmpty());
    EXPECT_NE(w->OLE(2)->OLEType(), 3);
}

TEST_F(XkRunTest, AnswerBarTooltipOnlyOutsideRuns)
{
    listQuestions("编号=2");
    w->ShowQuestion(1);
    QTest::mouseMove(w->Picture2, QPoint(w->Picture2->width() - 5, 5));
    QMouseEvent move(QEvent::MouseMove, QPointF(w->Picture2->width() - 4, 5), QPointF(), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w->Picture2, &move);
    EXPECT_EQ(w->Picture2->ToolTipText(), "第1题答案B：第2题答案AC：");
    click("练习");
    QApplication::sendEvent(w->Picture2, &move);
    EXPECT_EQ(w->Picture2->ToolTipText(), "");
}

TEST_F(XkRunTest, GuardsOfTheCommands)
{
    click("练习");
    EXPECT_EQ(xe->takeShown(), QStringList{"请选择某个章节或是某个套题，然后再进行练习！"});
    EXPECT_FALSE(w->FrameXK->Visible());
    click("组卷");
    EXPECT_EQ(xe->takeShown(), QStringList{"请通过工具栏《测试》进行设置！"});
    EXPECT_EQ(xe->tikuOutCalls, 0);
    listQuestions();
    click("练习");
    click("测试");
    EXPECT_EQ(xe->takeShown(), QStringList{"正在练习当中，不能进行检测！"});
    EXPECT_FALSE(w->tvwC->Checkboxes());
    // Deleting and saving belong to self-study, even with a section chosen.
    w->tvwC->SelectedItem(leaf("第一节"));
    click("删除");
    click("保存");
    const QStringList shown = xe->takeShown();
    EXPECT_EQ(shown.value(0), "只能在自学模式下进行删除,不能删除！");
    EXPECT_EQ(shown.value(1), "只能在自学模式下进行保存,不能保存！");
    EXPECT_EQ(one("select count(*) from 文件表"), "6");
}

} // namespace
} // namespace xktest
