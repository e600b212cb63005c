// The answer panel, answer letters and the first-paper lookup.
#include "controls/TestAn.h"
#include "engine/tests/question_fixture.h"
#include "platform/forms/listview.h"

#include <QWidget>

using namespace enginetest;

namespace {

class AnswerTest : public OpenBankTest
{
protected:
    void SetUp() override
    {
        OpenBankTest::SetUp();
        panel.resize(700, 400);
        auto* first = new controls::TestAn(&panel);
        first->Move(0, 0, 1785, 435);
        first->TitleText("旧标题");
        boxes = {first};
    }
    QStringList state() const
    {
        QStringList out;
        for (controls::TestAn* b : boxes)
            out << b->TitleText() + "=" + b->Value() + "/" + b->Tag();
        return out;
    }
    QWidget panel;
    TestAnArray boxes;
};

TEST_F(AnswerTest, FirsTFrmLaysOutTheAnswerString)
{
    struct Case
    {
        QString answer;
        QStringList want;
    } cases[] = {
        {"", {"旧标题=/"}},
        {"ab", {"旧标题=AB/"}},
        {" AB", {"旧标题=/"}},
        {"略", {"旧标题=/"}},
        {"@", {"旧标题=/"}},
        {"@A@略", {"第1题答案=A/", "=/"}},
        {"@A@@C", {"第1题答案=A/", "=/", "第3题答案=C/"}},
        {"@A@B@C@D@A", {"第1题答案=A/", "第2题答案=B/", "第3题答案=C/", "第4题答案=D/", "第5题答案=A/"}},
    };
    for (const Case& c : cases) {
        boxes.first()->TitleText("旧标题");
        engine->FirsTFrm("@A@B", boxes); // leftovers of an earlier question must go
        boxes.first()->TitleText("旧标题");
        engine->FirsTFrm(c.answer, boxes);
        EXPECT_EQ(state(), c.want) << c.answer.toStdString();
        EXPECT_EQ(panel.findChildren<controls::TestAn*>().size(), boxes.size());
    }
}

TEST_F(AnswerTest, BoxesStandFourToARow)
{
    engine->FirsTFrm("@A@B@C@D@A@B@C@D@A", boxes);
    ASSERT_EQ(boxes.size(), 9);
    const double w = boxes[0]->Width(), h = boxes[0]->Height();
    for (int i = 0; i < boxes.size(); ++i) {
        const int col = i % 4, row = i / 4;
        EXPECT_NEAR(boxes[i]->Left(), col * 1.4 * w, 20) << i;
        EXPECT_NEAR(boxes[i]->Top(), row * (h + 50), 20) << i;
        EXPECT_TRUE(boxes[i]->Visible()) << i;
    }
}

TEST_F(AnswerTest, PracticeModeKeepsAnswersInTags)
{
    engine->xsHiOK(true);
    engine->FirsTFrm("BC", boxes);
    EXPECT_EQ(state(), QStringList{"旧标题=/BC"});
    engine->FirsTFrm("@A@D", boxes);
    EXPECT_EQ(state(), (QStringList{"第1题答案=/A", "第2题答案=/D"}));
}

TEST_F(AnswerTest, FindABCDCutsAndNormalises)
{
    struct Case
    {
        QString source, letters, cut;
    } cases[] = {
        {"ABCDABCDABCD", "ABCDABCDAB", "ABCDABCDAB"},
        {"", "", ""},
        {"ｂｄ", "BD", "ｂｄ"},
        {"Bad", "BAD", "Bad"},
        {"1.B 2.C", "BC", "1.B 2.C"},
        {"Ａ、Ｃ", "AC", "Ａ、Ｃ"},
        {"E F 甲乙", "", "E F 甲乙"},
    };
    for (const Case& c : cases) {
        QString s = c.source;
        EXPECT_EQ(engine->FindABCD(s), c.letters) << c.source.toStdString();
        EXPECT_EQ(s, c.cut);
    }
}

TEST_F(AnswerTest, FindFirstTxMatchesTheWholeTypeName)
{
    EXPECT_FALSE(engine->FindFirstTx("选择题")); // no list handed over yet
    forms::ListView types;
    struct Row
    {
        const char* type;
        const char* first;
    } rows[] = {{"选择题组", "否"}, {"选择题", "是"}, {"填空题", "否"}};
    for (const Row& r : rows)
        types.ListItems().Add(QString::fromUtf8(r.type))->SubItems(3, QString::fromUtf8(r.first));
    engine->TxListObj(&types);
    EXPECT_TRUE(engine->FindFirstTx("选择题"));
    EXPECT_FALSE(engine->FindFirstTx("选择题组"));
    EXPECT_FALSE(engine->FindFirstTx("填空题"));
    EXPECT_FALSE(engine->FindFirstTx("选择"));
    EXPECT_FALSE(engine->FindFirstTx("实验题"));
}

} // namespace
