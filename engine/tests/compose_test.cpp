// Whole papers composed from the wizard's choice, their answer documents and answer sheets, and
// the two-way table of a paper; checked through the text, the saved .docx and LibreOffice.
#include "engine/tests/paper_fixture.h"
#include "platform/forms/listview.h"
#include "platform/forms/progressbar.h"
#include "platform/forms/script.h"
#include "platform/forms/treeview.h"
#include "platform/word/docx.h"
#include "platform/word/tables.h"
#include "tests/harness/office.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace enginetest;

namespace {

class Bar : public forms::ProgressBar
{
public:
    int32_t Max() const override { return max; }
    void Max(int32_t v) override { max = v; }
    int32_t Value() const override { return value; }
    void Value(int32_t v) override { value = v; }
    bool Visible() const override { return visible; }
    void Visible(bool v) override
    {
        visible = v;
        shown |= v;
    }
    int32_t max = 0, value = 0;
    bool visible = false, shown = false;
};

class ComposeTest : public PaperTest
{
protected:
    void SetUp() override
    {
        PaperTest::SetUp();
        engine->VaBarObj(&bar);
        engine->TxListObj(&types);
        for (const auto& [name, first] : {std::pair{"选择题", "是"}, {"填空题", "否"}, {"计算题", "否"}}) {
            forms::ListItem* it = types.ListItems().Add(0, {}, name);
            it->SubItems(3, first);
        }
    }
    // A question; gives its number as text.
    QString add(const QString& type, const QString& chapter, const QString& ability, const Row& extra = {})
    {
        Row row{{"章节", chapter},
                {"题型", type},
                {"能力", ability},
                {"内容", makeDocx({QString("%1%2题干%3").arg(type, chapter).arg(++made)})}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            row[it.key()] = it.value();
        return QString::number(addQuestion(row));
    }
    // The question numbers of the paper's items, in paper order.
    QStringList markers() const
    {
        QStringList out;
        static const QRegularExpression re("@(\\d+)\\)");
        for (const QString& p : paragraphs())
            if (const auto m = re.match(p); m.hasMatch())
                out << m.captured(1);
        return out;
    }
    // A paper of the given types, each with its questions, written as the paper members write it.
    void writePaper(const QList<std::pair<QString, QStringList>>& sections)
    {
        engine->WordActiv("");
        for (const auto& [heading, ids] : sections) {
            const QString type = heading.section("，", 0, 0);
            engine->WordTest(type, heading, false, 0);
            for (const QString& id : ids) {
                question("题目" + id);
                engine->WordTest(type, type, false, id.toInt());
            }
        }
    }
    // The cell texts of the active document's first table, rows of columns, marks removed.
    QList<QStringList> cells(int table = 1) const
    {
        QList<QStringList> out;
        const word::Table t = app->ActiveDocument().Content().Tables().Item(table);
        for (int r = 1; r <= t.Rows().Count(); ++r) {
            QStringList row;
            for (int c = 1; !t.Cell(r, c).IsNull() || c <= t.Columns().Count(); ++c) {
                if (t.Cell(r, c).IsNull()) {
                    row << "<merged>";
                    continue;
                }
                row << t.Cell(r, c).Range().Text().remove(QRegularExpression("[\\r\\a\\x07]")).trimmed();
            }
            out << row;
        }
        return out;
    }

    Bar bar;
    forms::ListView types;
    int made = 0;
};

StringTable typeTable(const QList<QStringList>& rows)
{
    StringTable t(rows.begin(), rows.end());
    t << QStringList{"", "", "", ""};
    return t;
}

} // namespace

TEST_F(ComposeTest, TheHoldBackReadsTheDateOfEitherWayOfMarkingAQuestionUsed)
{
    // A composed paper stores the day as 2026-12-29, an insert by double-click as 2026/12/29.
    const auto iso = [](int d) { return QDate::currentDate().addDays(-d).toString(Qt::ISODate); };
    const auto slashed = [](int d) { return QDate::currentDate().addDays(-d).toString("yyyy/M/d"); };
    const struct
    {
        const char* name;
        QString stored;
        bool taken;
    } cases[] = {
        {"composed 3 days ago", iso(3), false},        {"inserted 3 days ago", slashed(3), false},
        {"inserted today", slashed(0), false},         {"inserted 30 days ago", slashed(30), false},
        {"composed 31 days ago", iso(31), true},       {"inserted 31 days ago", slashed(31), true},
        {"inserted 200 days ago", slashed(200), true}, {"never used", QString(), true},
    };
    QStringList numbers;
    for (const auto& c : cases) {
        numbers << add("选择题", "力", "理解");
        // Marked as the programs mark it, through the bank's own statement.
        if (!c.stored.isEmpty())
            ASSERT_TRUE(
                engine->TkUpdate("Update 文件表 set mDATA='" + c.stored + "' Where 编号=" + numbers.last()))
                << c.name;
    }
    StringTable tid = typeTable({{"选择题", "20", "2", "1"}, {"", "", "", ""}});
    QStringList eid{"力", ""};
    const QStringList zid{"理解", ""};
    forms::script::QueueOk();
    engine->TikuOut(tid, eid, zid, 30);
    const QStringList got = markers();
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(got.contains(numbers[int(i)]), cases[i].taken) << cases[i].name;
    forms::script::Reset();
}

TEST_F(ComposeTest, PaperTakesUnusedQuestionsOfTheChosenChaptersAndAbilities)
{
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const auto daysAgo = [](int d) { return QDate::currentDate().addDays(-d).toString(Qt::ISODate); };
    QStringList fresh;
    fresh << add("选择题", "力", "理解") << add("选择题", "力", "识记", {{"mDATA", daysAgo(31)}})
          << add("选择题", "热", "理解");
    const QString recent = add("选择题", "力", "理解", {{"mDATA", daysAgo(30)}}),
                  usedToday = add("选择题", "力", "理解", {{"mDATA", today}}),
                  otherChapter = add("选择题", "光", "理解"), otherAbility = add("选择题", "力", "应用");
    QStringList apostrophe{add("O'题", "力", "理解"), add("O'题", "热", "识记")};
    // A blank wanted count or type name writes nothing; a type with nothing to take is named.
    StringTable tid = typeTable(
        {{"选择题", "10", "2.5", "1"}, {"计算题", "3", "5", "0"}, {"O'题", "1", "6", "0"}, {"", "", "", ""}});
    QStringList eid{"力", "热", ""};
    const QStringList zid{"识记", "理解", ""};
    forms::script::QueueOk();
    engine->TikuOut(tid, eid, zid, 30);

    EXPECT_TRUE(forms::script::Last().prompt.contains("计算题"))
        << forms::script::Last().prompt.toStdString();
    EXPECT_TRUE(tid.isEmpty());
    EXPECT_TRUE(eid.isEmpty());
    EXPECT_TRUE(bar.shown);
    EXPECT_FALSE(bar.visible);
    ASSERT_EQ(app->ActiveDocument().FullName(), paper());
    const QStringList ps = paragraphs();
    // Fewer found than wanted: the heading states what went in.
    EXPECT_TRUE(ps.contains("一、选择题，3个小题，每小题2.5分，共计7.5分。")) << ps.join("\n").toStdString();
    EXPECT_TRUE(ps.contains("二、O'题，1个小题，每小题6分，共计6分。")) << ps.join("\n").toStdString();
    EXPECT_FALSE(ps.join("").contains("计算题"));
    const QStringList got = markers();
    ASSERT_EQ(got.size(), 4) << ps.join("\n").toStdString();
    // Grouped by ability in the wizard's order: the remembering question first.
    EXPECT_EQ(got[0], fresh[1]);
    EXPECT_EQ(QSet<QString>(got.begin(), got.begin() + 3), QSet<QString>(fresh.begin(), fresh.end()));
    EXPECT_TRUE(apostrophe.contains(got[3]));
    for (const QString& no : {recent, usedToday, otherChapter, otherAbility})
        EXPECT_FALSE(got.contains(no)) << no.toStdString();

    ASSERT_TRUE(app->ActiveDocument().Save());
    const QString xml = documentXml(paper());
    EXPECT_EQ(xml.count("AUTONUM \\* CHINESENUM3"), 2);
    EXPECT_EQ(xml.count("LISTNUM LegalDefault"), 4);
    EXPECT_TRUE(xml.contains(QRegularExpression("<w:vanish/>.*@" + got[0] + "\\)</w:t>")));
    // The marks of use reached the bank file, and Word's screen shows again.
    engine->CloseMdbConn();
    ASSERT_TRUE(engine->OpenMdbConn(bank));
    EXPECT_EQ(rows("select count(*) from 文件表 where mDATA >= '" + today + "'").value(0), "5");
    EXPECT_TRUE(app->ScreenUpdating());

    // A second call without the wizard's lists says what is missing.
    forms::script::QueueOk();
    engine->TikuOut(tid, eid, zid, 30);
    EXPECT_TRUE(forms::script::Last().prompt.contains("请先")) << forms::script::Last().prompt.toStdString();
}

TEST_F(ComposeTest, LargeChapterIsDrawnFromAndListModeWritesNoPaper)
{
    add("填空题", "力", "理解");
    engine->CloseMdbConn();
    ASSERT_TRUE(runSql(bank,
                       "with recursive n(i) as (select 1 union all select i + 1 from n where i < 4999) "
                       "insert into 文件表(章节,题型,能力,内容) select 章节,题型,能力,内容 from 文件表, n"));
    ASSERT_TRUE(engine->OpenMdbConn(bank));
    forms::ListView list;
    engine->ListVObj(&list);
    engine->xsHiOK(true);
    StringTable tid = typeTable({{"填空题", "20", "3", "0"}});
    QStringList eid{"力", ""};
    engine->TikuOut(tid, eid, {"理解", ""}, 30);
    EXPECT_EQ(list.ListItems().Count(), 20);
    EXPECT_TRUE(app->ActiveDocument().IsNull());
    EXPECT_TRUE(QDir(appPath() + "/WordFile").isEmpty());
}

TEST_F(ComposeTest, FailedQueryIsReportedAndTheOtherDocumentIsLeftAlone)
{
    add("选择题", "力", "理解");
    word::Document other = app->Documents().Add(QString(), false, 0);
    other.Content().Text("别的文档  a  b\v第二行");
    const QString before = other.Content().Text();

    // Nothing to take: no paper, and the active document is not tidied.
    StringTable tid = typeTable({{"选择题", "5", "4", "1"}});
    QStringList eid{"电", ""};
    forms::script::QueueOk();
    engine->TikuOut(tid, eid, {"理解", ""}, 30);
    EXPECT_EQ(app->ActiveDocument().FullName(), other.FullName());
    EXPECT_EQ(other.Content().Text(), before);
    EXPECT_FALSE(QFileInfo::exists(paper()));

    engine->CloseMdbConn();
    tid = typeTable({{"选择题", "5", "4", "1"}});
    eid = QStringList{"力", ""};
    forms::script::QueueOk();
    engine->TikuOut(tid, eid, {"理解", ""}, 30);
    EXPECT_TRUE(forms::script::Last().prompt.contains("读题库失败"))
        << forms::script::Last().prompt.toStdString();
    // The lists stay for another try, and nothing was written.
    EXPECT_EQ(tid.size(), 2);
    EXPECT_EQ(eid.size(), 2);
    EXPECT_FALSE(bar.visible);
    EXPECT_FALSE(QFileInfo::exists(paper()));
    EXPECT_EQ(other.Content().Text(), before);
}

class AnswerPaperTest : public ComposeTest
{
protected:
    void SetUp() override
    {
        ComposeTest::SetUp();
        const auto answerDoc = [](const QString& t) { return makeDocx({t}); };
        choice = {add("选择题", "力", "理解", {{"答案2", "B"}}),
                  add("选择题", "力", "理解", {{"答案2", "AC"}}),
                  add("选择题", "力", "理解", {{"答案2", "d"}, {"答案1", answerDoc("d的解析")}}),
                  add("选择题", "力", "理解", {{"答案2", "@A@C"}}),
                  add("选择题", "力", "理解", {{"答案2", "@A@文字"}}),
                  add("选择题", "力", "理解", {{"答案2", "E"}}),
                  add("选择题", "力", "理解")};
        blank = {add("填空题", "力", "理解", {{"答案1", answerDoc("填空答案一")}}),
                 add("填空题", "力", "理解", {{"答案2", "@x@y"}, {"答案1", answerDoc("填空答案二")}}),
                 add("填空题", "力", "理解")};
        calc = add("计算题", "力", "理解", {{"答案2", "@1@2@3"}, {"答案1", answerDoc("计算答案")}});
        writePaper({{"选择题，7小题，每小题3分，共计21分。", choice},
                    {"填空题，3小题，每小题2分，共计6分。", blank},
                    {"计算题，2小题，每小题10分，共计20分。", {calc}}});
        // A marker typed by hand whose question is not in the bank.
        app->Selection().EndKey(word::wdStory);
        app->Selection().TypeText("@99999)手写的题\r\n");
    }
    void answers(int16_t index)
    {
        forms::script::QueueOk();
        engine->TkAnserS(index);
        ASSERT_TRUE(forms::script::Last().prompt.contains("99999"))
            << forms::script::Last().prompt.toStdString();
        ASSERT_FALSE(bar.visible);
        ASSERT_EQ(bar.max, 12);
        ASSERT_TRUE(app->ScreenUpdating());
    }
    QStringList choice, blank;
    QString calc;
};

TEST_F(AnswerPaperTest, TableAnswersHaveAColumnPerChoiceAndTheAnswerDocuments)
{
    answers(1);
    ASSERT_EQ(app->ActiveDocument().FullName(), paper("答题"));
    const QStringList ps = paragraphs();
    EXPECT_TRUE(ps.contains("一、选择题，7个小题，每小题3分，共计21分")) << ps.join("\n").toStdString();
    EXPECT_TRUE(ps.contains("三、计算题，2个小题，每小题10分，共计20分")) << ps.join("\n").toStdString();
    const QList<QStringList> t = cells();
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t[0], (QStringList{"题号", "1.", "2.", "3.", "4.", "5.", "6."}));
    EXPECT_EQ(t[1], (QStringList{"答案", "B", "AC", "d", "A", "C", "A"}));
    // Other types: a number unless the answer text is a list of items, then the document.
    const int first = ps.indexOf(QRegularExpression("^7\\.填空答案一$"));
    EXPECT_GE(first, 0) << ps.join("\n").toStdString();
    EXPECT_EQ(ps.value(first + 1), "填空答案二");
    EXPECT_TRUE(ps.contains("计算答案"));
    EXPECT_FALSE(ps.join("").contains("d的解析"));

    ASSERT_TRUE(app->ActiveDocument().Save());
    const QString xml = documentXml(paper("答题"));
    EXPECT_EQ(xml.count("<w:tbl>"), 1);
    EXPECT_EQ(xml.count("LISTNUM LegalDefault"), 7);
    EXPECT_EQ(xml.count("AUTONUM \\* CHINESENUM3"), 3);
}

TEST_F(AnswerPaperTest, ParagraphAnswersNumberEveryChoice)
{
    answers(3);
    const QStringList ps = paragraphs();
    const int h = ps.indexOf("一、选择题，7个小题，每小题3分，共计21分");
    ASSERT_GE(h, 0) << ps.join("\n").toStdString();
    EXPECT_EQ(ps.mid(h + 1, 7), (QStringList{"1.B", "2.AC", "3.d", "d的解析", "4.A", "5.C", "6.A"}))
        << ps.join("\n").toStdString();
    EXPECT_EQ(app->ActiveDocument().Content().Tables().Count(), 0);
}

TEST_F(AnswerPaperTest, AnswerSheetHasEmptyCellsAndBlankAreas)
{
    answers(5);
    ASSERT_EQ(app->ActiveDocument().FullName(), paper("答案卷"));
    const QList<QStringList> t = cells();
    EXPECT_EQ(t.value(0), (QStringList{"题号", "1.", "2.", "3.", "4.", "5.", "6."}));
    EXPECT_EQ(t.value(1), (QStringList{"答案", "", "", "", "", "", ""}));
    const QStringList ps = paragraphs();
    const QString line = QString(23, ' ') + "  、 " + QString(23, ' ');
    // A question without an answer text gets one number; a composite one a number per item,
    // not one per character.
    const int two = ps.indexOf(QRegularExpression("^二、填空题.*"));
    EXPECT_EQ(ps.value(two + 1), "7." + line) << ps.join("|\n").toStdString();
    EXPECT_EQ(ps.mid(two + 3, 3), (QStringList{"8.", "9.", line})) << ps.join("|\n").toStdString();
    const int three = ps.indexOf(QRegularExpression("^三、计算题.*"));
    EXPECT_EQ(ps.mid(three + 1, 4), (QStringList{"10.", "11.", "12.", "解："}))
        << ps.join("|\n").toStdString();
    EXPECT_FALSE(ps.join("").contains("计算答案"));

    ASSERT_TRUE(app->ActiveDocument().Save());
    const QString xml = documentXml(paper("答案卷"));
    EXPECT_EQ(xml.count("LISTNUM LegalDefault"), 12);
    EXPECT_TRUE(
        xml.contains(QRegularExpression("<w:u w:val=\"single\"/>.*<w:t xml:space=\"preserve\"> {23}</w:t>")))
        << xml.toStdString().substr(0, 3000);
}

TEST_F(ComposeTest, AnswerDocumentThatWillNotOpenIsNamed)
{
    const QString bad = add("填空题", "力", "理解", {{"答案1", QByteArray("这不是文档")}}),
                  good = add("填空题", "力", "理解", {{"答案1", makeDocx({"好的答案"})}});
    writePaper({{"填空题，2小题，每小题2分，共计4分。", {bad, good}}});
    forms::script::QueueOk();
    engine->TkAnserS(3);
    EXPECT_TRUE(forms::script::Last().prompt.contains("读不出"))
        << forms::script::Last().prompt.toStdString();
    EXPECT_TRUE(forms::script::Last().prompt.contains(bad));
    EXPECT_TRUE(paragraphs().join("|").contains("好的答案")) << paragraphs().join("|").toStdString();
}

TEST_F(AnswerPaperTest, PaperThatIsNotOpenOrHoldsNoQuestionIsReported)
{
    app->Documents().Close(word::wdDoNotSaveChanges);
    forms::script::QueueOk();
    engine->TkAnserS(1);
    EXPECT_TRUE(forms::script::Last().prompt.contains("没有打开"))
        << forms::script::Last().prompt.toStdString();
    EXPECT_FALSE(QFileInfo::exists(paper("答题")));
    EXPECT_FALSE(bar.shown);

    engine->ActivWordFile("空白试卷");
    engine->WordActiv("");
    forms::script::QueueOk();
    engine->TkAnserS(5);
    EXPECT_TRUE(forms::script::Last().prompt.contains("没有找到题目"))
        << forms::script::Last().prompt.toStdString();
    EXPECT_EQ(app->Documents().Count(), 1);
}

class TwoWayTableTest : public ComposeTest
{
protected:
    void SetUp() override
    {
        ComposeTest::SetUp();
        engine->TreeVObj(&tree);
    }
    void sections(const QList<QStringList>& rows)
    {
        engine->CloseMdbConn();
        for (const QStringList& r : rows)
            ASSERT_GE(addRow(bank, "章节表", {{"篇", r[0]}, {"章", r[1]}, {"章节", r[2]}}), 0);
        ASSERT_TRUE(engine->OpenMdbConn(bank));
        engine->AddTvwc(true, true);
    }
    forms::TreeView tree;
};

TEST_F(TwoWayTableTest, RowPerSubQuestionColumnPerSectionAndTotals)
{
    // A section name that also stands in another chapter, and a chapter without questions.
    sections({{"第一篇", "A力学", "力"},
              {"第一篇", "A力学", "压强"},
              {"第一篇", "第二章 热学", "热"},
              {"第一篇", "C光学", "力"},
              {"第一篇", "D电学", "电"}});
    const QStringList choice{add("选择题", "力", "理解"), add("选择题", "力", "识记"),
                             add("选择题", "力", "应用")};
    const QStringList blank{add("填空题", "热", "理解"), add("填空题", "无此节", "理解", {{"答案2", "x"}})};
    const QString composite = add("计算题", "压强", "综合", {{"答案2", "@1@2@3"}});
    writePaper({{"选择题，3小题，每小题3分，共计9分。", choice},
                {"填空题，2小题，每小题2.5分，共计5分。", blank},
                {"计算题，1小题，每小题10分，共计10分。", {composite}}});
    app->Selection().EndKey(word::wdStory);
    app->Selection().TypeText("@99999)手写的题\r\n");

    forms::script::QueueOk();
    engine->DoWeiTable();
    EXPECT_TRUE(forms::script::Last().prompt.contains("99999")) << forms::script::Last().prompt.toStdString();
    ASSERT_EQ(app->ActiveDocument().FullName(), paper("多维表"));
    EXPECT_FALSE(bar.visible);
    const QList<QStringList> t = cells();
    // Seven questions, one of them with three sub-questions: nine body rows, no spare ones.
    ASSERT_EQ(t.size(), 9 + 4);
    const QString m = "<merged>";
    EXPECT_EQ(t[0], (QStringList{"题号", "学科能力", "考查范围及主考知识点", m, m}));
    EXPECT_EQ(t[1], (QStringList{m, m, "力学", "第二章 热学", m}));
    EXPECT_EQ(t[2], (QStringList{m, m, "力", "压强", "热"}));
    EXPECT_EQ(t[3], (QStringList{"1/" + choice[0], "理", "选择/3", "", ""}));
    EXPECT_EQ(t[5], (QStringList{"3/" + choice[2], "应", "选择/3", "", ""}));
    EXPECT_EQ(t[6], (QStringList{"4/" + blank[0], "理", "", "", "填空/2.5"}));
    EXPECT_EQ(t[7], (QStringList{"5/" + blank[1], "理", "", "", ""}));
    for (int r = 8; r <= 10; ++r)
        EXPECT_EQ(t[r], (QStringList{QString("%1/").arg(r - 2) + composite, "综", "", "计算/10", ""}));
    EXPECT_EQ(t[11], (QStringList{"9/", "", "", "", ""}));
    EXPECT_EQ(t[12], (QStringList{"总分", "41.5", "9", "30", "2.5"}));

    ASSERT_TRUE(app->ActiveDocument().Save());
    const QString xml = documentXml(paper("多维表"));
    EXPECT_TRUE(xml.contains("<w:gridSpan w:val=\"3\"/>"));
    EXPECT_TRUE(xml.contains("<w:gridSpan w:val=\"2\"/>"));
    EXPECT_EQ(xml.count("<w:vMerge w:val=\"restart\"/>"), 2);
    EXPECT_EQ(xml.count("<w:vMerge/>"), 4);
    EXPECT_TRUE(xml.contains("<w:vAlign w:val=\"center\"/>"));
}

TEST_F(TwoWayTableTest, WideTreeIsCutToWordsColumnLimitWithAMessage)
{
    QList<QStringList> leaves;
    for (int i = 1; i <= 70; ++i)
        leaves << QStringList{"第一篇", "A力学", QString("节%1").arg(i)};
    sections(leaves);
    QStringList ids;
    for (int i = 1; i <= 70; ++i)
        ids << add("选择题", QString("节%1").arg(i), "理解");
    writePaper({{"选择题，70小题，每小题1分，共计70分。", ids}});
    forms::script::QueueOk();
    engine->DoWeiTable();
    EXPECT_TRUE(forms::script::Last().prompt.contains("节62、"))
        << forms::script::Last().prompt.toStdString();
    const word::Table t = app->ActiveDocument().Content().Tables().Item(1);
    EXPECT_EQ(t.Columns().Count(), 63);
    EXPECT_EQ(t.Rows().Count(), 74);
}

TEST_F(ComposeTest, DocumentsReadInLibreOffice)
{
    QB_REQUIRE_OFFICE();
    forms::TreeView tree;
    engine->TreeVObj(&tree);
    engine->CloseMdbConn();
    ASSERT_GE(addRow(bank, "章节表", {{"篇", "第一篇"}, {"章", "A力学"}, {"章节", "力"}}), 0);
    ASSERT_TRUE(engine->OpenMdbConn(bank));
    engine->AddTvwc(true, true);
    const QString a = add("选择题", "力", "理解", {{"答案2", "B"}}),
                  b = add("填空题", "力", "理解", {{"答案1", makeDocx({"填空的答案"})}});
    writePaper({{"选择题，1小题，每小题3分，共计3分。", {a}}, {"填空题，1小题，每小题2分，共计2分。", {b}}});
    ASSERT_TRUE(app->ActiveDocument().Save());
    engine->TkAnserS(1);
    ASSERT_TRUE(app->ActiveDocument().Save());
    engine->TkAnserS(5);
    ASSERT_TRUE(app->ActiveDocument().Save());
    engine->DoWeiTable();
    ASSERT_TRUE(app->ActiveDocument().Save());

    // LibreOffice shows no result for AUTONUM and writes hidden text into plain text, so the
    // numerals and the hidden markers are checked in the saved XML.
    const QString xml = documentXml(paper());
    EXPECT_TRUE(xml.contains(QRegularExpression("AUTONUM .*<w:t xml:space=\"preserve\">一</w:t>.*AUTONUM "
                                                ".*<w:t xml:space=\"preserve\">二</w:t>")));
    EXPECT_TRUE(
        xml.contains(QRegularExpression("<w:vanish/></w:rPr><w:t xml:space=\"preserve\">@" + a + "\\)")));
    const QString text = qbtest::OfficeText(paper());
    EXPECT_TRUE(text.contains("、选择题，1小题，每小题3分，共计3分。")) << text.toStdString();
    EXPECT_TRUE(text.contains("、填空题，1小题，每小题2分，共计2分。")) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("\\n1\\.[^\\n]*题目" + a))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("\\n2\\.[^\\n]*题目" + b))) << text.toStdString();
    const QString answers = qbtest::OfficeText(paper("答题"));
    EXPECT_TRUE(answers.contains(QRegularExpression("题号\\s+1\\.\\s+答案\\s+B"))) << answers.toStdString();
    EXPECT_TRUE(answers.contains(QRegularExpression("2\\.\\s*填空的答案"))) << answers.toStdString();
    const QString sheet = qbtest::OfficeText(paper("答案卷"));
    EXPECT_TRUE(sheet.contains(QRegularExpression("题号\\s+1\\.\\s+答案"))) << sheet.toStdString();
    const QString table = qbtest::OfficeText(paper("多维表"));
    EXPECT_TRUE(table.contains(
        QRegularExpression("考查范围及主考知识点\\s+力学\\s+力\\s+1/" + a + "\\s+理\\s+选择/3")))
        << table.toStdString();
    EXPECT_TRUE(table.contains(QRegularExpression("总分\\s+5\\s+5"))) << table.toStdString();
}

namespace {

TEST_F(ComposeTest, AnswerSheetNumbersAQuestionWithoutAnswerTextButNotAnEmptyOne)
{
    const auto doc = [](const QString& t) { return makeDocx({t}); };
    const QVariant null;
    const QStringList blank{add("填空题", "力", "理解", {{"答案2", null}, {"答案1", doc("空一")}}),
                            add("填空题", "力", "理解", {{"答案2", ""}, {"答案1", doc("空二")}}),
                            add("实验题", "力", "理解", {{"答案2", null}, {"答案1", doc("实验")}})};
    const QStringList calc{add("计算题", "力", "理解", {{"答案2", ""}, {"答案1", doc("算一")}}),
                           add("计算题", "力", "理解", {{"答案2", null}, {"答案1", doc("算二")}})};
    writePaper(
        {{"填空题，3小题，每小题2分，共计6分。", blank}, {"计算题，2小题，每小题10分，共计20分。", calc}});

    engine->TkAnserS(5);
    const QStringList ps = paragraphs();
    const QString line = QString(23, ' ') + "  、 " + QString(23, ' ');
    const int two = ps.indexOf(QRegularExpression("^一、填空题.*"));
    ASSERT_GE(two, 0) << ps.join("|\n").toStdString();
    EXPECT_EQ(ps.mid(two + 1, 6), (QStringList{"1." + line, "", line, "", "2." + line, ""}))
        << ps.join("|\n").toStdString();
    const int three = ps.indexOf(QRegularExpression("^二、计算题.*"));
    ASSERT_GT(three, two);
    EXPECT_EQ(ps.value(three + 1), "解：") << ps.join("|\n").toStdString();
    EXPECT_EQ(ps.value(three + 6), "3.解：") << ps.join("|\n").toStdString();
    ASSERT_TRUE(app->ActiveDocument().Save());
    EXPECT_EQ(documentXml(paper("答案卷")).count("LISTNUM LegalDefault"), 3);
    if (qbtest::OfficeMissing().isEmpty()) {
        const QString text = qbtest::OfficeText(paper("答案卷"));
        EXPECT_TRUE(text.contains(QRegularExpression("1\\. +、\\s+、\\s+2\\. +、"))) << text.toStdString();
    }

    // The answers themselves number both: neither text begins with "@".
    engine->TkAnserS(1);
    const QStringList as = paragraphs();
    for (const QString p : {"1.空一", "2.空二", "3.实验", "4.算一", "5.算二"})
        EXPECT_TRUE(as.contains(p)) << p.toStdString() << "\n" << as.join("|\n").toStdString();
}

} // namespace

namespace {

TEST_F(ComposeTest, AnswerTablesOfManyAnswersFitThePageInLibreOffice)
{
    QB_REQUIRE_OFFICE();
    for (const char* type : {"单选题", "多选题"})
        types.ListItems().Add(0, {}, type)->SubItems(3, "是");
    const QStringList letters{"A", "BC", "D", "ABCD", "c"};
    QStringList answers;
    QList<std::pair<QString, QStringList>> sections;
    for (const auto& [type, n] : {std::pair{"单选题", 5}, {"多选题", 20}, {"选择题", 100}}) {
        QStringList ids;
        for (int i = 0; i < n; ++i) {
            answers << letters[answers.size() % letters.size()];
            ids << add(type, "力", "理解", {{"答案2", answers.last()}});
        }
        sections << std::pair{QString("%1，%2小题，每小题1分，共计%2分。").arg(type).arg(n), ids};
    }
    writePaper(sections);
    ASSERT_TRUE(app->ActiveDocument().Save());

    // Text width of the answer documents: A4 less Word's margins of 90 points.
    const double textWidth = 595.3 - 180;
    for (const int index : {1, 5}) {
        SCOPED_TRACE(index);
        engine->TkAnserS(index);
        ASSERT_TRUE(app->ActiveDocument().Save());
        const QString file = paper(index == 1 ? "答题" : "答案卷");

        // Each table within the text width, no column narrower than a number of three digits needs.
        const QString xml = documentXml(file);
        int tables = 0;
        for (const auto& t : QRegularExpression("<w:tblGrid>.*?</w:tblGrid>").globalMatch(xml)) {
            int sum = 0;
            for (const auto& c : QRegularExpression("w:w=\"(\\d+)\"").globalMatch(t.captured(0))) {
                EXPECT_GE(c.captured(1).toInt(), 600) << t.captured(0).toStdString();
                sum += c.captured(1).toInt();
            }
            EXPECT_LE(sum, qRound(textWidth * 20));
            ++tables;
        }
        EXPECT_GE(tables, 4) << "the long runs of answers in several tables";
        EXPECT_FALSE(xml.contains("</w:tbl><w:tbl>")) << "tables that touch read as one";

        const qbtest::OfficePdf pdf(file);
        ASSERT_TRUE(pdf.ok()) << pdf.error().toStdString();
        const QList<qbtest::PdfWord> words = pdf.words();
        ASSERT_FALSE(words.isEmpty());
        const double pageWidth = 595.3;
        const qbtest::PdfWord* previous = nullptr;
        for (int k = 1; k <= answers.size(); ++k) {
            SCOPED_TRACE(k);
            QList<const qbtest::PdfWord*> found;
            for (const qbtest::PdfWord& w : words)
                if (w.text == QString("%1.").arg(k))
                    found << &w;
            ASSERT_EQ(found.size(), 1) << "each number once, whole";
            const qbtest::PdfWord& number = *found[0];
            EXPECT_GE(number.box.left(), 90 - 6);
            EXPECT_LE(number.box.right(), pageWidth - 90 + 6);
            if (previous && previous->page == number.page &&
                qAbs(previous->box.top() - number.box.top()) < 2) {
                EXPECT_GE(number.box.left() - previous->box.left(), 30) << "columns a hand can write in";
            }
            previous = &number;
            if (index != 1)
                continue;
            // The answer stands whole in the cell below its number.
            const auto below = std::find_if(words.begin(), words.end(), [&](const qbtest::PdfWord& w) {
                return w.page == number.page && w.text == answers[k - 1] &&
                       qAbs(w.box.left() - number.box.left()) < 3 && w.box.top() > number.box.bottom() &&
                       w.box.top() < number.box.bottom() + 30;
            });
            EXPECT_NE(below, words.end()) << answers[k - 1].toStdString();
            if (below != words.end()) {
                EXPECT_LE(below->box.right(), pageWidth - 90 + 6);
            }
        }
    }
}

} // namespace
