// The toolbar's document commands on the bank: deleting the selected questions.
#include "practice/tests/run_fixture.h"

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
