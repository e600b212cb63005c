// Papers in Word: finding, opening or creating them, and where headings and questions go.
#include "engine/libstate.h"
#include "engine/tests/paper_fixture.h"
#include "platform/forms/listview.h"
#include "platform/forms/script.h"
#include "platform/word/word.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <zip.h>

using namespace enginetest;

namespace {

TEST_F(PaperTest, NewPaperHasTitleHeaderLineAndPageHeader)
{
    engine->WordActiv("");
    word::Document d = app->ActiveDocument();
    ASSERT_FALSE(d.IsNull());
    EXPECT_EQ(d.FullName(), paper());
    EXPECT_TRUE(QFileInfo::exists(paper()));
    EXPECT_TRUE(app->Visible());
    EXPECT_EQ(paragraphs().mid(0, 2), (QStringList{"期末试卷", "（满分100分）"}));
    EXPECT_EQ(d.Sections().Item(1).Headers(word::wdHeaderFooterPrimary).Range().Text().trimmed(), "期末试卷");
    EXPECT_EQ(d.PageSetup().DifferentFirstPageHeaderFooter(), word::True);

    // The two-way table has no header line.
    engine->WordActiv("多维表");
    EXPECT_EQ(app->ActiveDocument().FullName(), paper("多维表"));
    EXPECT_EQ(paragraphs().value(0), "期末试卷多维表");
    EXPECT_FALSE(paragraphs().contains("（满分100分）"));

    // Asked again, the open paper is made active, not made anew.
    engine->WordActiv("");
    EXPECT_EQ(app->ActiveDocument().FullName(), paper());
    EXPECT_EQ(app->Documents().Count(), 2);
}

TEST_F(PaperTest, PaperOnDiskIsOpenedNotOverwritten)
{
    engine->WordActiv("");
    app->Selection().EndKey(word::wdStory);
    app->Selection().TypeText("老师改过的内容");
    ASSERT_TRUE(app->ActiveDocument().Save());
    app->Documents().Close(word::wdDoNotSaveChanges);

    engine->WordActiv("");
    EXPECT_EQ(app->ActiveDocument().FullName(), paper());
    EXPECT_TRUE(paragraphs().join("").contains("老师改过的内容"));
}

TEST_F(PaperTest, NamesThatAreNoFileNamesAreRefusedWithAMessage)
{
    for (const QString name : {"../外面", "a/b", "a\\b", "试卷:1", "试卷?", "", "  "}) {
        SCOPED_TRACE(name.toStdString());
        forms::script::Reset();
        forms::script::QueueOk();
        engine->ActivWordFile(name);
        engine->WordActiv("");
        EXPECT_TRUE(app->ActiveDocument().IsNull());
        EXPECT_TRUE(forms::script::Last().prompt.contains("不能用作文件名"))
            << forms::script::Last().prompt.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(appPath() + "/外面.docx"));
    EXPECT_TRUE(QDir(appPath() + "/WordFile").isEmpty());
}

TEST_F(PaperTest, QuestionsGoUnderTheirHeadingWhateverItsNumeralOrNameLength)
{
    engine->WordActiv("");
    // Eleven types: the last has a two-digit numeral; names of two and four characters.
    const QStringList types{"选择题", "填空",   "判断题", "实验探究题", "计算题", "作图题",
                            "简答题", "阅读题", "探究题", "综合题",     "附加题"};
    for (const QString& t : types)
        engine->WordTest(t, t + "，2小题，每小题3分，共计6分。", false, 0);
    EXPECT_TRUE(paragraphs().contains("十一、附加题，2小题，每小题3分，共计6分。"))
        << paragraphs().join("\n").toStdString();

    question("附加题内容");
    engine->WordTest("附加题", "附加题", false, 9001);
    question("填空内容甲");
    engine->WordTest("填空", "填空", false, 12345678);
    question("填空内容乙");
    engine->WordTest("填空", "填空", true, 7);

    const QStringList ps = paragraphs();
    const int blank = ps.indexOf(QRegularExpression("^二、填空.*"));
    ASSERT_GE(blank, 0) << ps.join("\n").toStdString();
    // First in the section with AfterOrBefore, else at its end, before the next heading.
    EXPECT_TRUE(ps.value(blank + 1).contains("@7)填空内容乙")) << ps.join("\n").toStdString();
    EXPECT_TRUE(ps.value(blank + 2).contains("@12345678)填空内容甲")) << ps.join("|\n").toStdString();
    EXPECT_TRUE(ps.value(blank + 3).startsWith("三、判断题"));
    const int last = ps.indexOf(QRegularExpression("^十一、附加题.*"));
    EXPECT_TRUE(ps.value(last + 1).contains("@9001)附加题内容")) << ps.join("\n").toStdString();
    // A second call for a type adds no second heading.
    EXPECT_EQ(ps.filter(QRegularExpression("、填空，")).size(), 1);

    // The saved paper holds the numbering fields, the bookmarks and the hidden markers.
    ASSERT_TRUE(app->ActiveDocument().Save());
    const QString xml = documentXml(paper());
    EXPECT_TRUE(xml.contains(QRegularExpression("<w:bookmarkStart[^>]*w:name=\"附加题\"")));
    EXPECT_TRUE(xml.contains(QRegularExpression("<w:vanish/>.*@9001\\)</w:t>")));
    EXPECT_TRUE(xml.contains("AUTONUM \\* CHINESENUM3"));
    app->Documents().Close(word::wdDoNotSaveChanges);
    word::Document back = app->Documents().Open(paper());
    ASSERT_FALSE(back.IsNull());
    int autonum = 0, listnum = 0;
    for (const word::Field& f : back.Fields().all()) {
        autonum += f.Code().contains("AUTONUM \\* CHINESENUM3");
        listnum += f.Code().contains("LISTNUM LegalDefault");
    }
    EXPECT_EQ(autonum, 11);
    EXPECT_EQ(listnum, 3);
    EXPECT_TRUE(back.Bookmarks().Exists("填空"));
}

TEST_F(PaperTest, TypeNameThatCannotBeABookmarkIsFoundByItsHeading)
{
    engine->WordActiv("");
    engine->WordTest("O'题型", "O'题型，1小题，每小题5分，共计5分。", false, 0);
    engine->WordTest("计算题", "计算题", false, 0);
    question("撇号题内容");
    engine->WordTest("O'题型", "O'题型", false, 42);
    const QStringList ps = paragraphs();
    const int h = ps.indexOf(QRegularExpression("^一、O'题型.*"));
    ASSERT_GE(h, 0) << ps.join("\n").toStdString();
    EXPECT_TRUE(ps.value(h + 1).contains("@42)撇号题内容")) << ps.join("\n").toStdString();
    EXPECT_EQ(ps.value(h + 2), "二、计算题，10小题，每小题4分，共计40分。") << ps.join("|\n").toStdString();
}

} // namespace

class DrawTest : public PaperTest
{
protected:
    // Adds questions of one ability; gives their numbers as text.
    QStringList addQuestions(int n, const QString& ability, const Row& extra = {})
    {
        engine->CloseMdbConn();
        QStringList ids;
        for (int i = 0; i < n; ++i) {
            Row row{{"章节", "力"},
                    {"题型", "选择题"},
                    {"能力", ability},
                    {"内容", makeDocx({QString("%1题%2").arg(ability).arg(i)})}};
            for (auto it = extra.begin(); it != extra.end(); ++it)
                row[it.key()] = it.value();
            ids << QString::number(addRow(bank, "文件表", row));
        }
        EXPECT_TRUE(engine->OpenMdbConn(bank));
        return ids;
    }
    // The numbers the practice list got, in its order.
    QStringList listed()
    {
        QStringList out;
        for (int i = 1; i <= list.ListItems().Count(); ++i)
            out << list.ListItems().Item(i)->SubItems(2);
        return out;
    }
    forms::ListView list;
};

TEST_F(DrawTest, PaperGetsTheFoundQuestionsByAbilityAndItsHeadingSaysHowMany)
{
    const QStringList understand = addQuestions(3, "理解"),
                      remember = addQuestions(2, "识记", {{"答案2", " @甲@乙"}});
    QStringList source = understand + remember + QStringList{"99999", "1e3", ""};
    QStringList ability{"理解", "理解", "理解", "识记", "识记", "理解", "理解", ""};
    engine->WordActiv("");
    engine->WordTest("选择题", "选择题", false, 0);
    forms::script::QueueOk();
    engine->Gen_Paper(7, source, 7, ability, {"识记", "理解", ""});

    EXPECT_TRUE(forms::script::Last().prompt.contains("99999")) << forms::script::Last().prompt.toStdString();
    EXPECT_TRUE(forms::script::Last().prompt.contains("1e3"));
    const QStringList ps = paragraphs();
    const int h = ps.indexOf("一、选择题，5小题，每小题4分，共计20分。");
    ASSERT_GE(h, 0) << ps.join("|\n").toStdString();
    QStringList items = ps.mid(h + 1, 5);
    // The remembering questions first, without list numbers; each question once.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const QRegularExpressionMatch m =
            QRegularExpression("^(\\d+\\.)?@(\\d+)\\)(.*)$").match(items.value(i));
        ASSERT_TRUE(m.hasMatch()) << items.value(i).toStdString();
        EXPECT_EQ(m.captured(1).isEmpty(), i < 2);
        EXPECT_TRUE((i < 2 ? remember : understand).contains(m.captured(2)));
        EXPECT_TRUE(m.captured(3).startsWith(i < 2 ? "识记题" : "理解题"));
        items[i] = m.captured(2);
    }
    items.removeDuplicates();
    EXPECT_EQ(items.size(), 5);
    EXPECT_FALSE(ps.join("").contains("@99999)"));
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    for (const QString& row : rows("select mDATA from 文件表"))
        EXPECT_TRUE(row.startsWith(today)) << row.toStdString();
}

TEST_F(DrawTest, EveryOrderIsDrawnAndACallTakesAtMostThirty)
{
    const QStringList ids = addQuestions(3, "理解", {{"RightTime", 3}});
    engine->xsHiOK(true);
    engine->ListVObj(&list);
    QMap<QString, int> orders;
    for (int run = 0; run < 600; ++run) {
        list.ListItems().Clear();
        QStringList source = ids + QStringList{""}, ability{"理解", "理解", "理解", ""};
        engine->Gen_Paper(3, source, 3, ability, {"理解", ""});
        ++orders[listed().join(",")];
    }
    EXPECT_EQ(orders.size(), 6);
    for (auto it = orders.begin(); it != orders.end(); ++it)
        EXPECT_GT(it.value(), 50) << it.key().toStdString();
    EXPECT_EQ(list.ListItems().Item(1)->Tag(), "0@3");

    QStringList many = addQuestions(32, "理解") + ids, ability(35, "理解");
    list.ListItems().Clear();
    engine->Gen_Paper(35, many, 35, ability, {"理解", ""});
    EXPECT_EQ(list.ListItems().Count(), 30);
}

TEST_F(PaperTest, PaperReadsBackNumbersScoresAndTypes)
{
    StringTable table{{"旧"}};
    // A closed paper is the callers' to report, in their own words.
    forms::script::Reset();
    EXPECT_FALSE(engine->TaKeAnSer(table));
    EXPECT_TRUE(forms::script::History().isEmpty());

    engine->WordActiv("");
    engine->WordTest("选择题", "选择题，1小题，每小题2.5分，共计2.5分。", false, 0);
    // A numbered sub-question inside a question is no heading, even with 每 and 分.
    ASSERT_TRUE(writeFile(qbcore::TempDoc1(), makeDocx({"题干", "一、小问一，每小题9分"})));
    engine->WordTest("选择题", "选择题", false, 1234567890);
    engine->WordTest("填空题", "填空题", false, 0);
    question("填空内容");
    engine->WordTest("填空题", "填空题", false, 8);
    // A marker typed by hand whose number is none.
    word::Selection s = app->Selection();
    s.EndKey(word::wdStory);
    s.TypeText("@abc)手写的段落\r\n");

    forms::script::QueueOk();
    ASSERT_TRUE(engine->TaKeAnSer(table));
    EXPECT_TRUE(forms::script::Last().prompt.contains("跳过了 1 个"))
        << forms::script::Last().prompt.toStdString();
    EXPECT_EQ(table, (StringTable{
                         {"1234567890", "2.5", "选择题"}, {"8", "4", "填空题"}, {"", "", ""}, {"", "", ""}}));

    // Headings and items get the chosen indent; the question's own text two characters.
    for (bool first : {true, false}) {
        ASSERT_TRUE(engine->TaKuParagraph(first));
        const auto indent = [&](const QString& part) {
            for (const word::Paragraph& p : app->ActiveDocument().Paragraphs().all())
                if (p.Range().Text().contains(part))
                    return p.Format().CharacterUnitFirstLineIndent();
            return -99.0;
        };
        EXPECT_EQ(indent("一、选择题，1小题"), first ? 2 : -2);
        EXPECT_EQ(indent("@8)填空内容"), first ? 2 : -2);
        EXPECT_EQ(indent("一、小问一，每小题9分"), 2);
    }
}
