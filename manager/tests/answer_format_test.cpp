// The answer formatter: answer tables and run-together answer lines into one answer a line.
#include "manager/basWGeShi.h"
#include "manager/tests/manager_fixture.h"

#include "engine/Engine.h"
#include "platform/word/tables.h"
#include "platform/word/word.h"

using mgrtest::ManagerTest;

namespace {

QStringList texts(const word::Document& d)
{
    QStringList out;
    for (const word::Paragraph& p : d.Paragraphs().all())
        out << basWGeShi::ParagraphText(p);
    return out;
}

word::Document table(const QList<QStringList>& rows)
{
    auto app = word::Application::Instance();
    word::Document d = app->Documents().Add({}, false, 0, false);
    d.Activate();
    d.Content().Text("参考答案\r");
    word::Selection s = app->Selection();
    s.EndKey(word::wdStory);
    word::Table t =
        d.Tables().Add(s.Range(), static_cast<int>(rows.size()), static_cast<int>(rows[0].size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            t.Cell(r + 1, c + 1).Range().InsertBefore(rows[r][c]);
    return d;
}

} // namespace

TEST_F(ManagerTest, AnswerTablesBecomeOneAnswerAParagraphEveryRowPair)
{
    struct Case
    {
        const char* name;
        QList<QStringList> rows;
        QStringList expected;
    } cases[] = {
        {"one pair",
         {{"题号", "1", "2", "3"}, {"答案", "A", "C", "B"}},
         {"题号答案", "1、A", "2、C", "3、B"}},
        {"two pairs: both converted",
         {{"题号", "1", "2"}, {"答案", "A", "D"}, {"题号", "11", "12"}, {"答案", "BC", "b"}},
         {"题号答案", "1、A", "2、D", "题号答案", "11、BC", "12、b"}},
        {"one row: no pair, the cells as they are", {{"1", "2"}}, {"1", "2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        word::Document d = table(c.rows);
        word::Selection s = word::Application::Instance()->Selection();
        d.Tables().Item(1).Cell(1, 1).Select();
        basWGeShi::ConvertAnswerTable(s);
        EXPECT_EQ(d.Tables().Count(), 0);
        QStringList got = texts(d);
        got.removeFirst(); // 参考答案
        while (!got.isEmpty() && got.last().isEmpty())
            got.removeLast();
        EXPECT_EQ(got, c.expected);
        d.Close();
    }
}

TEST_F(ManagerTest, AnswerLinesAreSplitAndRunTogetherAnswersRewritten)
{
    struct Case
    {
        const char* name;
        QString text;
        QStringList expected;
    } cases[] = {
        {"numbered answers on one line", "1.A 2.B 3.C", {"1.A ", "2.B ", "3.C"}},
        {"run together", "1A2B3C", {"1.A", "2.B", "3.C"}},
        {"lower case and full width kept", "1a2ｂ3Ｃ", {"1.A", "2.B", "3.C"}},
        {"two digits", "12C13D", {"12.C", "13.D"}},
        {"three digits", "101．A 102．B", {"101．A ", "102．B"}},
        {"an explanation stays one line", "5．解：由公式可知", {"5．解：由公式可知"}},
        {"the end marker stops", "1.A 2.B\r#&@\r3.C 4.D", {"1.A ", "2.B", "#&@", "3.C 4.D"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto app = word::Application::Instance();
        word::Document d = app->Documents().Add({}, false, 0, false);
        d.Content().Text(c.text);
        d.Activate();
        word::Selection s = app->Selection();
        s.HomeKey(word::wdStory);
        basWGeShi::FormatAnswerLines(s);
        QStringList got = texts(d);
        while (!got.isEmpty() && got.last().isEmpty())
            got.removeLast();
        EXPECT_EQ(got, c.expected);
        d.Close();
    }
}
