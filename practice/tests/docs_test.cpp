// The toolbar's document commands on the bank: deleting the selected questions.
#include "practice/tests/run_fixture.h"

#include "platform/forms/script.h"
#include "practice/frmMainXK.h"

namespace xktest {
namespace {

class XkDocsTest : public XkWindowTest
{
protected:
    QList<Question> questions() const override
    {
        return {
            {"第一节", "选择题", "识记", "A"},
            {"第一节", "选择题", "识记", "B"},
            {"第一节", "选择题", "识记", "C"},
        };
    }
    void SetUp() override
    {
        XkWindowTest::SetUp();
        listQuestions();
        for (int i : {1, 3})
            w->LVew->ListItems().Item(i)->Selected(true);
    }
};

TEST_F(XkDocsTest, DeleteNamesTheCountAndRemovesRowsOnlyOnceDeleted)
{
    xe->answers = {true};
    click("删除");
    ASSERT_FALSE(xe->shown.isEmpty());
    EXPECT_TRUE(xe->shown.first().text.contains("选择的2道试题")) << xe->shown.first().text.toStdString();
    EXPECT_EQ(xe->shown.first().icon, 5);
    EXPECT_EQ(one("select group_concat(编号) from 文件表"), "2");
    ASSERT_EQ(w->LVew->ListItems().Count(), 1);
    EXPECT_EQ(w->LVew->ListItems().Item(1)->SubItems(2), "2");
}

TEST_F(XkDocsTest, AFailedDeleteChangesNeitherBankNorList)
{
    xe->answers = {true};
    xe->failUpdateContaining = "编号=1";
    click("删除");
    ASSERT_EQ(xe->shown.size(), 2);
    EXPECT_TRUE(xe->shown[1].text.startsWith("删除试题失败，题库没有改变！"));
    EXPECT_EQ(one("select count(*) from 文件表"), "3");
    EXPECT_EQ(w->LVew->ListItems().Count(), 3);
}

TEST_F(XkDocsTest, CancelDeletesNothing)
{
    xe->answers = {false};
    click("删除");
    EXPECT_EQ(one("select count(*) from 文件表"), "3");
    EXPECT_EQ(w->LVew->ListItems().Count(), 3);
}

} // namespace
} // namespace xktest

namespace xktest {
namespace {

class XkSaveTest : public XkWindowTest
{
protected:
    QList<Question> questions() const override { return {{"第一节", "选择题", "识记", "A"}}; }
};

TEST_F(XkSaveTest, SaveInSelfStudyStoresTheQuestionShown)
{
    listQuestions();
    w->ShowQuestion(1);
    ASSERT_EQ(w->CurrentQuestionNo, 1);
    // No section chosen: refused.
    w->tvwC->SelectedItem(nullptr);
    click("保存");
    EXPECT_EQ(xe->takeShown(), QStringList{"没有选择具体的某一“节”,不能保存！"});
    w->tvwC->SelectedItem(leaf("第一节"));
    // With the set-up showing and a question on screen it is not clear what to store.
    w->tvwC->Checkboxes(true);
    click("保存");
    EXPECT_EQ(xe->takeShown(), QStringList{"情况不明,不能保存！！"});
    w->tvwC->Checkboxes(false);
    // The engine itself asks about a question without choice letters.
    forms::script::QueueOk();
    click("保存");
    EXPECT_TRUE(forms::script::Last().prompt.contains("题型好像不是"))
        << forms::script::Last().prompt.toStdString();
    EXPECT_EQ(w->sbStatusBar->Panels().Item(2)->Text(), "保存文档结束！")
        << xe->takeShown().join("|").toStdString();
    EXPECT_EQ(w->CurrentQuestionNo, 0);
    EXPECT_EQ(w->OLE(1)->OLEType(), 3);
    EXPECT_EQ(one("select count(*) from 文件表"), "1");
    // Nothing left in the pane to store.
    click("保存");
    EXPECT_EQ(xe->takeShown(), QStringList{"试题内容为空,不能保存！"});
}

} // namespace
} // namespace xktest
