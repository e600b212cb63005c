// The test set-up lists as the student ticks them: the arrays, the count per type and the
// score-and-number answers.
#include "practice/tests/run_fixture.h"

#include "platform/forms/treeview.h"
#include "practice/basCONXK.h"
#include "practice/frmMainXK.h"

namespace xktest {
namespace {

class XkSetupTest : public XkWindowTest
{
protected:
    QList<Question> questions() const override
    {
        return {
            {"第一节", "选择题", "识记", "A"}, {"第一节", "选择题", "理解", "A"},
            {"第一节", "选择题", "理解", "A"}, {"第二节", "选择题", "识记", "A"},
            {"第二节", "填空题", "识记", ""},
        };
    }
    void SetUp() override
    {
        XkWindowTest::SetUp();
        for (int i = 1; i <= w->tvwC->Nodes().Count(); ++i)
            if (forms::Node* n = w->tvwC->Nodes().Item(i); n->Children() > 0)
                n->Expanded(true);
        click("测试");
    }
    forms::Node* node(const QString& text)
    {
        for (int i = 1; i <= w->tvwC->Nodes().Count(); ++i)
            if (forms::Node* n = w->tvwC->Nodes().Item(i); n->Text() == text)
                return n;
        return nullptr;
    }
    forms::ListItem* type() { return w->TxList->FindItem("选择题"); }
};

TEST_F(XkSetupTest, ATypeIsCountedOverTheTickedChaptersAndAbilities)
{
    // No chapter yet: the type cannot be taken.
    check(type(), true);
    EXPECT_FALSE(type()->Checked());
    EXPECT_TRUE(xe->shown.isEmpty());

    check(node("第一章 运动"), true); // both sections below it
    EXPECT_TRUE(node("第一节")->Checked());
    EXPECT_TRUE(node("第一篇 力学")->Checked());
    EXPECT_EQ(basCONXK::EIDstr, (QStringList{"第一节", "第二节", ""}));
    check(w->ztList->FindItem("识记"), true);
    check(w->ztList->FindItem("理解"), true);
    EXPECT_EQ(basCONXK::ZIDstr, (QStringList{"识记", "理解", ""}));

    // Too many, no dash, not a number, a fraction: asked again until the answer fits.
    xe->inputs = {"5-5", "35", "a-3", "2.5-3", "100-4"};
    check(type(), true);
    ASSERT_EQ(xe->shown.size(), 5);
    EXPECT_EQ(xe->shown[0].text, "共找到《选择题4》个，请输入《选择题》的每小题分值和试题数！");
    EXPECT_EQ(xe->shown[0].title, "每小题分值和试题数的输入方法是5分-4个！");
    EXPECT_EQ(xe->proposed.value(0), "5-4");
    xe->takeShown();
    EXPECT_TRUE(type()->Checked());
    EXPECT_EQ(type()->SubItems(1), "100");
    EXPECT_EQ(type()->SubItems(2), "4");
    ASSERT_EQ(basCONXK::TIDstr.size(), 3);
    EXPECT_EQ(basCONXK::TIDstr[0], (QStringList{"选择题", "4", "100", "1"}));
    EXPECT_EQ(basCONXK::TIDstr[1], (QStringList{"", "", "", ""}));

    // Fewer chapters: the four no longer fit, so the number is asked again; Cancel drops the type.
    check(node("第二节"), false);
    EXPECT_EQ(xe->takeShown(), QStringList{"共找到《选择题3》个，请输入《选择题》的每小题分值和试题数！"});
    EXPECT_FALSE(type()->Checked());
    EXPECT_EQ(type()->SubItems(2), "");
    EXPECT_TRUE(basCONXK::TIDstr[0].value(0).isEmpty());
}

TEST_F(XkSetupTest, UntickingTheLastAbilityDropsTheTypes)
{
    check(node("第一节"), true);
    check(w->ztList->FindItem("理解"), true);
    xe->inputs = {"3-2"};
    check(type(), true);
    EXPECT_EQ(basCONXK::TIDstr[0], (QStringList{"选择题", "2", "3", "1"}));
    check(w->ztList->FindItem("理解"), false);
    EXPECT_EQ(basCONXK::ZIDstr, QStringList{""});
    EXPECT_FALSE(type()->Checked());
    EXPECT_TRUE(basCONXK::TIDstr[0].value(0).isEmpty());
    // Cancel on a new tick leaves the type out.
    check(w->ztList->FindItem("识记"), true);
    xe->inputs.clear();
    check(type(), true);
    EXPECT_FALSE(type()->Checked());
}

} // namespace
} // namespace xktest
