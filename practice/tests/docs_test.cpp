// The toolbar's document commands on the bank: deleting the selected questions.
#include "practice/tests/run_fixture.h"

#include "practice/frmMainXK.h"

namespace xktest {
namespace {

class XkDocsTest : public XkWindowTest
{
protected:
    void SetUp() override
    {
        XkWindowTest::SetUp();
        fillBank({
            {"第一节", "选择题", "识记", "A"},
            {"第一节", "选择题", "识记", "B"},
            {"第一节", "选择题", "识记", "C"},
        });
        openWindow();
        listQuestions();
        for (int i : {1, 3})
            w->LVew->ListItems().Item(i)->Selected(true);
    }
};

TEST_F(XkDocsTest, DeleteNamesTheCountAndRemovesRowsOnlyOnceDeleted)
{
    engine->answers = {true};
    click("删除");
    ASSERT_FALSE(engine->shown.isEmpty());
    EXPECT_TRUE(engine->shown.first().text.contains("选择的2道试题")) << engine->shown.first().text.toStdString();
    EXPECT_EQ(engine->shown.first().icon, 5);
    EXPECT_EQ(one("select group_concat(编号) from 文件表"), "2");
    ASSERT_EQ(w->LVew->ListItems().Count(), 1);
    EXPECT_EQ(w->LVew->ListItems().Item(1)->SubItems(2), "2");
}

TEST_F(XkDocsTest, AFailedDeleteChangesNeitherBankNorList)
{
    engine->answers = {true};
    engine->failUpdateContaining = "编号=1";
    click("删除");
    ASSERT_EQ(engine->shown.size(), 2);
    EXPECT_TRUE(engine->shown[1].text.startsWith("删除试题失败，题库没有改变！"));
    EXPECT_EQ(one("select count(*) from 文件表"), "3");
    EXPECT_EQ(w->LVew->ListItems().Count(), 3);
}

TEST_F(XkDocsTest, CancelDeletesNothing)
{
    engine->answers = {false};
    click("删除");
    EXPECT_EQ(one("select count(*) from 文件表"), "3");
    EXPECT_EQ(w->LVew->ListItems().Count(), 3);
}

} // namespace
} // namespace xktest
