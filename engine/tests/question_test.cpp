// Loading a question into the exchange documents and panels, and saving one from the panes.
#include "controls/TestAn.h"
#include "engine/libstate.h"
#include "engine/tests/question_fixture.h"
#include "platform/forms/listview.h"
#include "platform/forms/script.h"
#include "platform/forms/statusbar.h"
#include "platform/word/view.h"
#include "platform/word/word.h"

#include <QDate>
#include <QFile>
#include <QWidget>
#include <memory>

using namespace enginetest;

namespace {

const QStringList kChoice{"下列哪个是长度的单位？", "A.米 B.千克 C.秒 D.牛"};
const QStringList kWorked{"一个物体的质量为2千克，求它受到的重力。"};
const QStringList kLongAnswer{"解：重力等于质量乘以九点八牛每千克，得十九点六牛。"};

QString documentText(const QString& file)
{
    auto app = word::Application::Instance();
    word::Document d = app->Documents().Open(file, false, true, false, false);
    if (d.IsNull())
        return "<unreadable>";
    const QString text = d.Content().Text();
    d.Close(word::wdDoNotSaveChanges);
    return text;
}

class QuestionTest : public OpenBankTest
{
protected:
    void SetUp() override
    {
        OpenBankTest::SetUp();
        for (int i = 0; i < 5; ++i)
            bar.Panels().Add();
        window.resize(800, 600);
        boxes = {new controls::TestAn(&window)};
        boxes.first()->Move(0, 0, 1785, 435);
        engine->ListVObj(&list);
    }
    void panels(const QString& chapter, const QString& typeAbility, const QString& set = {},
                const QString& point = {})
    {
        bar.Panels().Item(1)->Text("章节名是：" + chapter);
        bar.Panels().Item(3)->Text(typeAbility);
        bar.Panels().Item(4)->Text(set.isEmpty() ? QString() : "套题名是：" + set);
        bar.Panels().Item(5)->Text(point.isEmpty() ? QString() : "知识点是：" + point);
    }
    QStringList panelTexts()
    {
        QStringList out{bar.Tag()};
        for (int i = 1; i <= 5; ++i)
            out << bar.Panels().Item(i)->Text();
        return out;
    }
    // A pane showing a document with these paragraphs; null for an empty pane.
    std::unique_ptr<word::DocumentPane> pane(const QStringList& paragraphs, int listNums = 0)
    {
        auto p = std::make_unique<word::DocumentPane>(&window);
        if (paragraphs.isEmpty())
            return p;
        const QString file = dataPath() + QString("/pane%1.docx").arg(++panes_);
        EXPECT_TRUE(writeFile(file, makeDocx(paragraphs, listNums)));
        EXPECT_TRUE(p->CreateEmbed(file)) << p->LastError().toStdString();
        return p;
    }
    void setBoxes(const QStringList& values)
    {
        while (boxes.size() > 1)
            delete boxes.takeLast();
        for (int i = 0; i < values.size(); ++i) {
            if (i > 0)
                boxes << new controls::TestAn(&window);
            boxes[i]->Value(values[i]);
        }
    }

    QWidget window;
    forms::StatusBar bar;
    forms::ListView list;
    TestAnArray boxes;
    int panes_ = 0;
};

TEST_F(QuestionTest, ReadToFileWritesDocumentsPanelAndStatusBar)
{
    const QByteArray content = makeDocx(kChoice), answer = makeDocx(kLongAnswer);
    const qint64 id = addQuestion({{"章节", "长度"},
                                   {"套题", "第一套"},
                                   {"知识", "速度"},
                                   {"题型", "选择题"},
                                   {"能力", "理解"},
                                   {"内容", content},
                                   {"答案1", answer},
                                   {"答案2", " @A@C "}});
    EXPECT_TRUE(engine->ReadToFile(id, boxes, &bar));
    EXPECT_FALSE(engine->ReadRefused());
    EXPECT_EQ(fileBytes(qbcore::TempDoc1()), content);
    EXPECT_EQ(fileBytes(qbcore::TempDoc2()), answer);
    EXPECT_EQ(panelTexts(), (QStringList{"990", "章节名是：长度", "", "选择题@理解", "套题名是：第一套",
                                         "知识点是：速度"}));
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[1]->Value(), "C");

    // Without an answer document: False, and temp2.doc stays as it was.
    const qint64 bare = addQuestion({{"章节", "长度"},
                                     {"题型", "填空题"},
                                     {"能力", "识记"},
                                     {"内容", content},
                                     {"mDATA", QDateTime(QDate::currentDate().addDays(-1), QTime(8, 0))}});
    EXPECT_FALSE(engine->ReadToFile(bare, boxes, &bar));
    EXPECT_FALSE(engine->ReadRefused());
    EXPECT_EQ(fileBytes(qbcore::TempDoc2()), answer);
    EXPECT_EQ(panelTexts(), (QStringList{"1", "章节名是：长度", "", "填空题@识记", "", ""}));
    EXPECT_EQ(boxes.size(), 1);

    // Without a status bar everything else still happens.
    EXPECT_TRUE(engine->ReadToFile(id, boxes, nullptr));
}

TEST_F(QuestionTest, ReadToFileLeavesTheTestSetLabel)
{
    const QByteArray content = makeDocx(kChoice);
    struct Case
    {
        bool withSet;
        QVariant set, answer, content;
        QString label;
    } cases[] = {
        {true, "第一套", "A", content, "[第一套]&"},
        {true, "一套", "A", content, "&"},
        {false, "第一套", "@A@B", content, "@"},
        {true, "第一套", " @A", content, "[第一套]@"},
        {true, QVariant(), QVariant(), content, "&"},
        {true, "第二套", "@A", QByteArray(), "[第二套]@"}, // set before the refusal
    };
    for (const Case& c : cases) {
        const qint64 id = addQuestion({{"章节", "长度"},
                                       {"题型", "选择题"},
                                       {"能力", "理解"},
                                       {"内容", c.content},
                                       {"套题", c.set},
                                       {"答案2", c.answer}});
        engine->IsNotTaoTiMing(c.withSet);
        engine->ReadToFile(id, boxes, &bar);
        EXPECT_EQ(engine->TaoTiPrefix(), c.label) << c.set.toString().toStdString();
    }
}

TEST_F(QuestionTest, UnreadableQuestionsAreRefusedAndSaidToBe)
{
    const QByteArray good = makeDocx(kChoice), answer = makeDocx(kLongAnswer);
    const qint64 shown = addQuestion({{"章节", "长度"},
                                      {"题型", "选择题"},
                                      {"能力", "理解"},
                                      {"内容", good},
                                      {"答案1", answer},
                                      {"答案2", "B"}});
    struct Case
    {
        const char* name;
        QVariant content;
    } cases[] = {
        {"no content", QVariant()},
        {"empty", QByteArray()},
        {"a zip that is no document", QByteArray("PK\x03\x04garbage", 12)},
        {"a Word 97 file", QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(20000, '\0')},
        {"truncated", good.left(good.size() / 2)},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(engine->ReadToFile(shown, boxes, &bar));
        const QStringList before = panelTexts();
        const qint64 id = addQuestion({{"章节", "光的反射"},
                                       {"题型", "作图题"},
                                       {"能力", "应用"},
                                       {"内容", c.content},
                                       {"答案1", makeDocx({"另一道题的答案"})},
                                       {"答案2", "@A@B"}});
        EXPECT_FALSE(engine->ReadToFile(id, boxes, &bar)) << c.name;
        EXPECT_TRUE(engine->ReadRefused()) << c.name;
        EXPECT_EQ(panelTexts(), before) << c.name;
        EXPECT_EQ(fileBytes(qbcore::TempDoc2()), answer) << c.name;
        EXPECT_EQ(boxes.first()->Value(), "B") << c.name;
    }
    EXPECT_FALSE(engine->ReadToFile(999999, boxes, &bar));
    EXPECT_TRUE(engine->ReadRefused());
    EXPECT_TRUE(fileBytes(qbcore::TempDoc1()).isEmpty());
}

TEST_F(QuestionTest, SearchKeySkipsALeadingQuestionNumberOnly)
{
    const QString options = "A.米 B.千克 C.秒 D.牛";
    const struct
    {
        const char* what;
        QString first;
        int listNums;
        const char* key;
    } cases[] = {
        {"no number", "下列哪个是长度的单位？", 0, "下列哪个是长度的单位A.米B.千克C"},
        {"number and point", "12.下列哪个是长度？", 0, "下列哪个是长度A.米B.千克C"},
        {"number and comma mark", "3、质量为2千克的物体", 0, "质量为2千克的物A.米B.千克C"},
        {"bracketed full-width number", "（１２）哪个是单位", 0, "哪个是单位A.米B.千克C"},
        {"numbering fields", "下列哪个是长度的单位？", 2, "下列哪个是长度的2.A.米B.千克"},
        {"digits that are text", "20牛的力作用在物体上", 0, "20牛的力作用在物体A.米B.千克C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        exec("delete from 文件表");
        panels("长度", "选择题@理解");
        auto q = pane({c.first, options}, c.listNums);
        auto a = pane({});
        setBoxes(c.listNums ? QStringList{"A", "B"} : QStringList{"A"});
        EXPECT_EQ(engine->SaveToMdb(boxes, q.get(), a.get(), &bar, true, 0), "");
        EXPECT_EQ(rows("select 检录 from 文件表"), QStringList{QString::fromUtf8(c.key)});
    }
}

TEST_F(QuestionTest, KeysStoredWithoutTheirFirstTwoCharactersStillFindTheSameQuestion)
{
    // Stored by earlier versions: the first two characters of the text were dropped.
    exec("Insert into 文件表(章节,题型,能力,检录) "
         "Values('长度','选择题','理解','哪个是长度的单位A.米B.千克C')");
    exec("Insert into 文件表(章节,题型,能力,检录) Values('长度','选择题','理解','百分之%50_的力')");
    panels("长度", "选择题@理解");
    auto q = pane(kChoice);
    auto a = pane({});
    setBoxes({"A"});
    forms::script::Reset();
    forms::script::QueueExit(); // look at the similar question first
    EXPECT_EQ(engine->SaveToMdb(boxes, q.get(), a.get(), &bar, true, 0), "QBD");
    ASSERT_EQ(list.ListItems().Count(), 1);
    EXPECT_EQ(list.ListItems().Item(1)->SubItems(2), "1");
}

TEST_F(QuestionTest, SavedQuestionLoadsBackTheSame)
{
    panels("长度", "选择题@理解", "第一套", "速度");
    auto q = pane(kChoice);
    auto a = pane(kLongAnswer);
    setBoxes({"AB"});
    EXPECT_EQ(engine->SaveToMdb(boxes, q.get(), a.get(), &bar, true, 0), "");
    const QStringList stored = rows("select 编号,章节,套题,知识,题型,能力,答案2,检录,TypeBlo from 文件表");
    ASSERT_EQ(stored.size(), 1);
    const QString id = stored.first().section('|', 0, 0);
    EXPECT_EQ(stored.first().section('|', 1),
              "长度|第一套|速度|选择题|理解|AB|下列哪个是长度的单位A.米B.千克C|1");
    ASSERT_EQ(list.ListItems().Count(), 1);
    EXPECT_EQ(list.ListItems().Item(1)->SubItems(2), id);
    EXPECT_EQ(boxes.first()->Value(), ""); // the panel is reset

    // Another window state, then the question comes back as it was saved.
    panels("电流", "填空题@识记");
    writeFile(qbcore::TempDoc1(), QByteArray());
    writeFile(qbcore::TempDoc2(), QByteArray());
    EXPECT_TRUE(engine->ReadToFile(id.toInt(), boxes, &bar));
    EXPECT_EQ(documentText(qbcore::TempDoc1()), q->object().Content().Text());
    EXPECT_EQ(documentText(qbcore::TempDoc2()), a->object().Content().Text());
    EXPECT_EQ(boxes.first()->Value(), "AB");
    EXPECT_EQ(panelTexts(), (QStringList{"990", "章节名是：长度", "", "选择题@理解", "套题名是：第一套",
                                         "知识点是：速度"}));

    // Saved again as an edit: the same row changes, nothing is searched.
    panels("机械运动", "选择题@应用");
    setBoxes({"C"});
    list.ListItems().Add("留着");
    EXPECT_EQ(engine->SaveToMdb(boxes, q.get(), a.get(), &bar, true, id.toInt()), "");
    EXPECT_EQ(rows("select 编号,章节,能力,答案2 from 文件表"), QStringList{id + "|机械运动|应用|C"});
    ASSERT_EQ(list.ListItems().Count(), 2);
    EXPECT_EQ(list.ListItems().Item(2)->Text(), "留着");
}

TEST_F(QuestionTest, SimilarQuestionsAreListedAndTheUserDecides)
{
    panels("长度", "选择题@理解");
    auto q = pane({"小明说'尺子'是测量长度的工具。", "A.对 B.错"});
    auto a = pane({});
    setBoxes({"A"});
    ASSERT_EQ(engine->SaveToMdb(boxes, q.get(), a.get(), &bar, true, 0), "");

    // The same question again: listed, and the user looks first.
    forms::script::QueueExit();
    setBoxes({"A"});
    EXPECT_EQ(engine->SaveToMdb(boxes, q.get(), a.get(), &bar, true, 0), "QBD");
    EXPECT_EQ(rows("select count(*) from 文件表"), QStringList{"1"});
    ASSERT_EQ(list.ListItems().Count(), 1);
    EXPECT_EQ(forms::script::Last().title, "查询到相似或相同试题在列表框当中！");

    forms::script::QueueOk();
    EXPECT_EQ(engine->SaveToMdb(boxes, q.get(), a.get(), &bar, true, 0), "");
    EXPECT_EQ(rows("select count(*) from 文件表"), QStringList{"2"});
}

TEST_F(QuestionTest, AShortTextIsComparedWholeAndIsSimilarToNothingElse)
{
    // A bank of questions whose keys hold every short piece of the texts below.
    for (int i = 1; i <= 6; ++i)
        exec(QString("Insert into 文件表(章节,题型,能力,检录) "
                     "Values('长度','填空题','理解','第%1题综合探究题和判断题')")
                 .arg(i));
    panels("长度", "填空题@理解");
    auto a = pane({"答案：略去的解答过程较长"});
    setBoxes({""});
    const struct
    {
        const char* what;
        QStringList text;
    } cases[] = {{"a cut heading", {"究题"}}, {"one word", {"判断题"}}, {"only blanks", {"  "}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto q = pane(c.text);
        forms::script::Reset();
        EXPECT_EQ(engine->SaveToMdb(boxes, q.get(), a.get(), &bar, false, 0), "");
        EXPECT_TRUE(forms::script::History().isEmpty()) << forms::script::Last().title.toStdString();
        EXPECT_EQ(list.ListItems().Count(), 1) << "only the saved question is listed";
    }
    // The same short text again is still caught as a copy.
    auto again = pane({"究题"});
    forms::script::Reset();
    forms::script::QueueExit();
    EXPECT_EQ(engine->SaveToMdb(boxes, again.get(), a.get(), &bar, false, 0), "QBD");
    EXPECT_EQ(forms::script::Last().title, "查询到相似或相同试题在列表框当中！");
    EXPECT_EQ(list.ListItems().Count(), 1);
}

TEST_F(QuestionTest, DecisionTableSetsAnswersOrRefuses)
{
    struct Case
    {
        const char* name;
        bool firstTx;
        QStringList question;
        int questionMarks;
        QStringList answer; // empty: the answer pane holds nothing
        int answerMarks;
        QStringList boxValues;
        QList<bool> prompts; // OK (true) or 退出 per prompt
        QString result;
        QString answerString; // 答案2 of the stored row
        bool answerDocument;  // 答案1 holds the answer pane's document
    } cases[] = {
        {"single answer", true, kChoice, 0, kLongAnswer, 0, {"A"}, {}, "", "A", true},
        {"single answer, short answer text", true, kChoice, 0, {"略"}, 0, {"D"}, {}, "", "D", false},
        {"single answer missing",
         true,
         kChoice,
         0,
         {},
         0,
         {""},
         {},
         "不存在单题的第一卷答案,因此不能保存！",
         "",
         false},
        {"item list", true, kChoice, 3, {}, 0, {"A", "", "C"}, {}, "", "@A@@C", false},
        {"item list of the wrong length",
         true,
         kChoice,
         3,
         {},
         0,
         {"A", "B"},
         {},
         "试题数与答案数不匹配,因此不能保存！",
         "",
         false},
        {"second paper with sub-questions", false, kWorked, 2, kLongAnswer, 2, {""}, {}, "", "@", true},
        {"choice type without letters, confirmed", true, kWorked, 0, {}, 0, {"B"}, {true}, "", "B", false},
        {"choice type without letters, declined", true, kWorked, 0, {}, 0, {"B"}, {false}, "QBD", "", false},
        {"second paper", false, kWorked, 0, {"略"}, 0, {""}, {}, "", "<null>", true},
        {"more questions than answers",
         false,
         kWorked,
         3,
         kLongAnswer,
         2,
         {""},
         {},
         "试题数多于答案数不匹配,因此不能保存！",
         "",
         false},
        {"more answers than questions",
         false,
         kWorked,
         2,
         kLongAnswer,
         3,
         {""},
         {},
         "答案数多于试题数不匹配,因此不能保存！",
         "",
         false},
        {"second paper without answer",
         false,
         kWorked,
         0,
         {},
         0,
         {""},
         {},
         "不存在第二卷答案,因此不能保存！",
         "",
         false},
        {"unclear, declined",
         true,
         kChoice,
         1,
         kLongAnswer,
         0,
         {"A"},
         {false},
         "情况不明,因此不能保存！",
         "",
         false},
        {"unclear, confirmed, no answer pane", true, kChoice, 1, {}, 0, {"A"}, {true}, "", "<null>", false},
    };
    // A stale answer of an earlier question lies in temp2.doc throughout.
    const QByteArray stale = makeDocx({"上一道题的答案，不属于这道题。"});
    for (const Case& c : cases) {
        exec("Delete * From 文件表");
        writeFile(qbcore::TempDoc2(), stale);
        forms::script::Reset();
        for (bool ok : c.prompts)
            ok ? forms::script::QueueOk() : forms::script::QueueExit();
        panels("长度", c.firstTx ? "选择题@理解" : "计算题@应用");
        auto q = pane(c.question, c.questionMarks);
        auto a = pane(c.answer, c.answerMarks);
        setBoxes(c.boxValues);
        EXPECT_EQ(engine->SaveToMdb(boxes, q.get(), a.get(), &bar, c.firstTx, 0), c.result) << c.name;
        EXPECT_EQ(forms::script::Pending(), 0) << c.name;
        const QStringList stored = rows("select 答案2,答案1 from 文件表");
        if (!c.result.isEmpty()) {
            EXPECT_TRUE(stored.isEmpty()) << c.name;
            continue;
        }
        ASSERT_EQ(stored.size(), 1) << c.name;
        EXPECT_EQ(stored.first().section('|', 0, 0), c.answerString) << c.name;
        engine->CloseMdbConn();
        ado::Connection check;
        ASSERT_TRUE(check.Open(bank));
        ado::Recordset rs = check.Execute("select 答案1 from 文件表");
        const QVariant doc = rs.Fields(0).Value();
        if (c.answerDocument)
            EXPECT_EQ(doc.toByteArray(), fileBytes(qbcore::TempDoc2())) << c.name;
        else
            EXPECT_TRUE(ado::IsNull(doc)) << c.name;
        rs.Close();
        check.Close();
        ASSERT_TRUE(engine->OpenMdbConn(bank));
    }
}

TEST_F(QuestionTest, FailuresAreNeverReportedAsSaved)
{
    auto q = pane(kChoice);
    auto empty = pane({});
    setBoxes({"A"});
    panels("", "选择题@理解");
    EXPECT_EQ(engine->SaveToMdb(boxes, q.get(), empty.get(), &bar, true, 0), "没有选择章节,因此不能保存！");
    EXPECT_FALSE(QFile::exists(qbcore::TempDoc1()));

    panels("长度", "选择题@理解");
    struct Case
    {
        const char* name;
        std::function<QString()> save;
    } cases[] = {
        {"empty question pane",
         [&] { return engine->SaveToMdb(boxes, empty.get(), empty.get(), &bar, true, 0); }},
        {"no such question",
         [&] { return engine->SaveToMdb(boxes, q.get(), empty.get(), &bar, true, 4711); }},
        {"no status bar", [&] { return engine->SaveToMdb(boxes, q.get(), empty.get(), nullptr, true, 0); }},
        {"no bank open",
         [&] {
             engine->CloseMdbConn();
             return engine->SaveToMdb(boxes, q.get(), empty.get(), &bar, true, 0);
         }},
    };
    for (const Case& c : cases) {
        const QString result = c.save();
        EXPECT_FALSE(result.isEmpty()) << c.name;
        EXPECT_TRUE(result.endsWith(",因此不能保存！")) << c.name << " " << result.toStdString();
    }
    ASSERT_TRUE(engine->OpenMdbConn(bank));
    EXPECT_EQ(rows("select count(*) from 文件表"), QStringList{"0"});
}

} // namespace

namespace {

class ServerQuestionTest : public EngineTest
{
};

// The panes and bars of a program reach the engine loaded through its class server.
TEST_F(ServerQuestionTest, QuestionSavedThroughTheServerLoadsBack)
{
    const QString bank = makeBank("物理");
    auto engine = newEngine();
    ASSERT_TRUE(engine);
    ASSERT_TRUE(engine->OpenMdbConn(bank));
    QWidget window;
    forms::StatusBar bar;
    for (int i = 0; i < 5; ++i)
        bar.Panels().Add();
    bar.Panels().Item(1)->Text("章节名是：长度");
    bar.Panels().Item(3)->Text("选择题@理解");
    forms::ListView list;
    engine->ListVObj(&list);
    ASSERT_TRUE(writeFile(dataPath() + "/q.docx", makeDocx(kChoice)));
    ASSERT_TRUE(writeFile(dataPath() + "/a.docx", makeDocx(kLongAnswer)));
    word::DocumentPane q(&window), a(&window);
    ASSERT_TRUE(q.CreateEmbed(dataPath() + "/q.docx"));
    ASSERT_TRUE(a.CreateEmbed(dataPath() + "/a.docx"));
    TestAnArray boxes{new controls::TestAn(&window)};
    boxes.first()->Value("C");
    ASSERT_EQ(engine->SaveToMdb(boxes, &q, &a, &bar, true, 0), "");
    ASSERT_EQ(list.ListItems().Count(), 1);
    const int id = list.ListItems().Item(1)->SubItems(2).toInt();
    bar.Panels().Item(1)->Text(QString());
    EXPECT_TRUE(engine->ReadToFile(id, boxes, &bar));
    EXPECT_FALSE(engine->ReadRefused());
    EXPECT_EQ(boxes.first()->Value(), "C");
    EXPECT_EQ(bar.Panels().Item(1)->Text(), "章节名是：长度");
    // The server keeps its own exchange paths: the bank folder's temp1.doc.
    EXPECT_EQ(documentText(dataPath() + "/temp1.doc"), q.object().Content().Text());
}

} // namespace
