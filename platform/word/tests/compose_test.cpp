// A paper composed as the paper engine does it, read back through Range.Text and, when
// LibreOffice is installed, through its own conversions.
#include "platform/word/docx.h"
#include "platform/word/tests/compose_paper.h"
#include "platform/word/tests/word_fixture.h"

#include <QDir>

using namespace word;
using wordtest::WordTest;

namespace {

class ComposeTest : public WordTest
{
protected:
    void SetUp() override
    {
        WordTest::SetUp();
        questions = wordtest::MakeQuestionFiles(dataPath(), 20);
        ASSERT_EQ(questions.size(), 20);
        paper = dataPath() + "/试卷.docx";
        numbered = dataPath() + "/试卷编号.docx";
        ASSERT_TRUE(wordtest::ComposePaper(*app, questions, paper, numbered))
            << app->LastError().toStdString();
    }
    // LibreOffice's conversion of `file`, read as UTF-8; empty without LibreOffice.
    QString Converted(const QString& file, const QString& filter)
    {
        QString out, err;
        const QString dir = dataPath() + "/lo-" + filter.section(':', 0, 0);
        QDir().mkpath(dir);
        if (!ConvertWithSoffice(file, dir, filter, &out, &err))
            return {};
        QFile f(out);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QStringList questions;
    QString paper, numbered;
};

TEST_F(ComposeTest, ThePaperReadsAsComposed)
{
    Document d = app->Documents().Open(paper);
    ASSERT_FALSE(d.IsNull());
    const QStringList paras = ParaTexts(d);
    ASSERT_GT(paras.size(), 20);
    EXPECT_EQ(paras[0], "2026年春季期末考试物理试卷\r");
    EXPECT_EQ(paras[1], "（考试时间：90分钟　满分：100分）\r");
    EXPECT_EQ(paras[2], "一、选择题，10个小题，每小题4分，共计40分。\r");
    EXPECT_TRUE(paras[3].startsWith("1.第1题：")) << paras[3].toStdString();
    const QString all = d.Content().Text();
    EXPECT_TRUE(all.contains("\r二、填空题，"));
    EXPECT_TRUE(all.contains("\r11.第11题："));
    EXPECT_TRUE(all.contains("\r20.第20题："));
    EXPECT_FALSE(all.contains("@1000)")) << "markers are hidden";
    EXPECT_TRUE(all.contains("数据2-1\r\a")) << "tables came with their questions";
    EXPECT_TRUE(all.contains(QChar(1))) << "pictures came with theirs";
    EXPECT_EQ(d.Fields().Count(), 22);
    EXPECT_EQ(d.Bookmarks().Count(), 2);
    EXPECT_EQ(d.Bookmarks().Item("填空题").Range().Text(), "二");
    EXPECT_EQ(d.Sections().Item(1).Headers(1).Range().Text(), "2026年春季期末考试　物理\r");
    d.ActiveWindow().View().ShowHiddenText(true);
    EXPECT_TRUE(d.Content().Text().contains("1.@1000)第1题"));

    Document copy = app->Documents().Open(numbered);
    ASSERT_FALSE(copy.IsNull());
    int listnums = 0;
    for (const Field& f : copy.Fields())
        listnums += f.Type() == wdFieldListNum;
    EXPECT_EQ(listnums, 0) << "the copy's numbers are text";
    EXPECT_EQ(copy.Fields().Count(), 2) << "the headings keep their fields";
    EXPECT_TRUE(copy.Content().Text().contains("\r20.第20题："));
}

TEST_F(ComposeTest, LibreOfficeReadsThePaperAsComposed)
{
    if (FindSoffice().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    // Its text export shows hidden text and leaves AUTONUM empty (it has no such field of its own),
    // so the headings read from their "、" on and the markers are looked at in its HTML.
    const QString text = Converted(paper, "txt:Text (encoded):UTF8");
    ASSERT_FALSE(text.isEmpty());
    const int first = text.indexOf("、选择题，10个小题"), second = text.indexOf("、填空题，10个小题");
    EXPECT_GE(first, 0) << text.left(300).toStdString();
    EXPECT_GT(second, first);
    EXPECT_TRUE(text.contains("\n1.@1000)第1题")) << "list numbers, and the markers it shows";
    EXPECT_TRUE(text.contains("\n20.@1019)第20题"));
    EXPECT_TRUE(text.contains("数据2-1"));
    const QString html = Converted(paper, "html:HTML (StarWriter)");
    EXPECT_EQ(html.count("@10"), 20);
    EXPECT_EQ(html.count("display: none\">@10"), 20) << "every marker hidden";
    EXPECT_GE(html.count("<img"), 10) << "every picture";
    EXPECT_GE(html.count("<table"), 10) << "every table";
    const QString copy = Converted(numbered, "txt:Text (encoded):UTF8");
    EXPECT_TRUE(copy.contains("\n20.@1019)第20题")) << "the numbers made text";
}

} // namespace
