// The documents the teacher's program writes, made through its window from the sample bank and
// read back through LibreOffice's PDF: the paper, the answers, the answer sheet, the two-way
// table and a paper of questions imported from a document saved by another office suite.
#include "manager/basCON.h"
#include "manager/frmMain.h"
#include "manager/tests/import_fixture.h"
#include "manager/tests/papers_fixture.h"

#include "engine/Engine.h"
#include "platform/forms/script.h"
#include "platform/word/fields.h"
#include "platform/word/shapes.h"
#include "platform/word/tables.h"
#include "platform/word/word.h"
#include "tests/harness/office.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// A column narrower than this (0.64 cm) cannot hold "10." at the answer tables' size.
constexpr int kReadableTwips = 360;

int listNumbers(const word::Document& d)
{
    int n = 0;
    for (const word::Field& f : d.Fields().all())
        n += f.Code().trimmed().startsWith("LISTNUM");
    return n;
}

class OfficeDocumentsTest : public mgrtest::PaperCommandTest
{
protected:
    void SetUp() override
    {
        PaperCommandTest::SetUp();
        if (!HasFatalFailure())
            QB_REQUIRE_OFFICE();
    }
    // The sample bank the program ships, as the teacher first opens it.
    void fillBank() override
    {
        QFile::remove(bank);
        ASSERT_TRUE(QFile::copy(qbtest::ShippedDir() + "/data/初中物理.QBD", bank));
        QFile(bank).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(Engine()->OpenMdbConn(bank));
    }
    // Every question of the bank into the paper through 游览, type by type.
    void writeWholeBank()
    {
        w->RunListQuery(QStringLiteral("select * from 文件表 order by 编号"), false);
        QStringList inputs;
        for (int t = 1; t <= w->TxList->ListItems().Count(); ++t) {
            const QString type = w->TxList->ListItems().Item(t)->Text();
            int n = 0;
            for (int i = 1; i <= w->LVew->ListItems().Count(); ++i)
                n += w->LVew->ListItems().Item(i)->Text() == type;
            if (n > 0)
                inputs << QStringLiteral("%1-3").arg(n);
        }
        engine->inputs = inputs;
        clickButton(QStringLiteral("游览"));
        ASSERT_EQ(paperQuestions(), one("select count(*) from 文件表").toInt()) << status().toStdString();
        ASSERT_TRUE(paper().Save());
    }
    word::Document opened(const QString& suffix) const
    {
        return word::Application::Instance()->Documents().Item(QStringLiteral("期末试卷") + suffix +
                                                               basCON::DocKzm);
    }
};

} // namespace

TEST_F(OfficeDocumentsTest, PaperOfEveryTypeWithPicturesAndFormulas)
{
    writeWholeBank();
    const word::Document d = paper();
    const QString text = d.Content().Text();
    for (const QString& type : rows("select 题型 from 题型表").split('|'))
        EXPECT_TRUE(text.contains(type + "，")) << type.toStdString();
    int eqs = 0;
    for (const word::Field& f : d.Fields().all())
        eqs += f.Code().trimmed().startsWith("EQ");
    EXPECT_GE(eqs, 3) << "the bank's formulas";
    EXPECT_GE(qbtest::Pictures(d), 3) << "the bank's pictures";
    EXPECT_GE(d.Tables().Count(), 2) << "the bank's tables";
    EXPECT_GE(qbtest::ExpectReadsAlike(d, QStringLiteral("试卷")), 3);
    qbtest::ExpectTablesReadable(d, kReadableTwips, QStringLiteral("试卷"));
}

TEST_F(OfficeDocumentsTest, TableAnswers)
{
    writeWholeBank();
    ASSERT_TRUE(qbtest::ClickMenuItem(w->munAnserS->Item(1)->action()));
    const word::Document answers = opened(QStringLiteral("答题"));
    ASSERT_FALSE(answers.IsNull());
    qbtest::ExpectReadsAlike(answers, QStringLiteral("表格答案"));
    qbtest::ExpectTablesReadable(answers, kReadableTwips, QStringLiteral("表格答案"));
    // Every choice answer of the bank, and each of a composite question, has its cell.
    QStringList cells = qbtest::CellTexts(answers);
    for (const QString& answer :
         rows("select 答案2 from 文件表 where 题型 in ('选择题','多选题')").split('|'))
        for (const QString& unit : answer.split('@', Qt::SkipEmptyParts))
            EXPECT_TRUE(cells.removeOne(unit)) << unit.toStdString() << " of " << answer.toStdString();
}

TEST_F(OfficeDocumentsTest, ParagraphAnswers)
{
    writeWholeBank();
    ASSERT_TRUE(qbtest::ClickMenuItem(w->munAnserS->Item(3)->action()));
    const word::Document answers = opened(QStringLiteral("答题"));
    ASSERT_FALSE(answers.IsNull());
    qbtest::ExpectReadsAlike(answers, QStringLiteral("段落答案"));
}

TEST_F(OfficeDocumentsTest, AnswerSheet)
{
    writeWholeBank();
    // One number for each answer the sheet asks for: the choice letters in the table, each
    // sub-question of a composite answer, and one for a question without an answer of items.
    int expected = 0;
    for (const QString& id : paperNumbers()) {
        const QString type = one("select 题型 from 文件表 where 编号=" + id);
        const QString answer = one("select ifnull(答案2,'<null>') from 文件表 where 编号=" + id);
        if (one("select count(*) from 题型表 where 第一卷<>0 and 题型='" + type + "'") == "1")
            expected += answer.startsWith('@') ? int(answer.count('@')) : 1;
        else if (one("select count(*) from 文件表 where 答案1 is not null and 编号=" + id) == "1")
            expected += answer.startsWith('@') ? int(answer.count('@')) : answer == "<null>" ? 1 : 0;
    }
    ASSERT_TRUE(qbtest::ClickMenuItem(w->munAnserS->Item(5)->action()));
    const word::Document sheet = opened(QStringLiteral("答案卷"));
    ASSERT_FALSE(sheet.IsNull());
    EXPECT_EQ(listNumbers(sheet), expected);
    qbtest::ExpectReadsAlike(sheet, QStringLiteral("答题卷"));
    qbtest::ExpectTablesReadable(sheet, kReadableTwips, QStringLiteral("答题卷"));
    const qbtest::OfficePdf pdf(sheet.FullName());
    const QString shown = qbtest::NoSpaces(pdf.text());
    QStringList absent;
    for (int k = 1; k <= expected; ++k)
        if (!shown.contains(QString::number(k) + "."))
            absent << QString::number(k);
    EXPECT_TRUE(absent.isEmpty()) << "numbers not shown: " << absent.join(' ').toStdString();
}

TEST_F(OfficeDocumentsTest, TwoWayTable)
{
    writeWholeBank();
    w->TabStrip1->Tabs().Item(2)->Selected(true);
    ASSERT_TRUE(qbtest::ClickMenuItem(w->munAnserS->Item(7)->action()));
    const word::Document table = opened(QStringLiteral("多维表"));
    ASSERT_FALSE(table.IsNull());
    qbtest::ExpectReadsAlike(table, QStringLiteral("多维表"));
    EXPECT_GE(table.Tables().Count(), 1);
    const QStringList narrow =
        qbtest::NarrowColumns(table.FullName(), kReadableTwips, qbtest::TextTwips(table));
    EXPECT_TRUE(narrow.isEmpty()) << narrow.join('\n').toStdString();
}

namespace {

class OfficeImportTest : public mgrtest::ImportTestBase
{
protected:
    void SetUp() override
    {
        ImportTestBase::SetUp();
        if (!HasFatalFailure())
            QB_REQUIRE_OFFICE();
    }
    void click(const QString& caption)
    {
        for (int i = 1; i <= w->tbToolBar->Buttons().Count(); ++i)
            if (forms::Button* b = w->tbToolBar->Buttons().Item(i); b->Caption() == caption) {
                QTest::mouseClick(b->widget(), Qt::LeftButton, {}, QPoint(10, 10));
                return;
            }
        ADD_FAILURE() << "no button " << caption.toStdString();
    }
};

} // namespace

TEST_F(OfficeImportTest, QuestionsImportedFromAnotherSuitesDocument)
{
    ASSERT_TRUE(sql("insert into 题型表 (题型, 第一卷, 默认) values ('阅读题', 1, '理解')"));
    w->RefillTypes();
    const QString source = dataPath() + "/高二物理期末.docx";
    ASSERT_TRUE(mgrtest::WriteImportPaper(source)) << "saved through LibreOffice";
    forms::script::QueueFile(source);
    click(QStringLiteral("导入"));
    engine->answers = {true, true};
    click(QStringLiteral("格式"));
    engine->answers.clear();
    click(QStringLiteral("分解"));
    forms::Node* chapter = mgrtest::FindNode(w->tvwC, QStringLiteral("第一章 运动"));
    ASSERT_TRUE(chapter);
    chapter->Expanded(true);
    forms::Node* leaf = mgrtest::FindNode(w->tvwC, QStringLiteral("第一节 速度"), chapter);
    ASSERT_TRUE(leaf);
    leaf->Selected(true);
    w->tvwC_NodeClick(leaf);
    for (int q = 1; q <= 7 && !basCON::ImportDocName.isEmpty(); ++q) {
        engine->answers = {true, true, true};
        click(QStringLiteral("保存"));
    }
    ASSERT_TRUE(basCON::ImportDocName.isEmpty());
    ASSERT_EQ(one("select count(*) from 文件表 where 编号>30"), "6");

    // The stored question with the formula, as the bank holds it.
    const QString id = one("select 编号 from 文件表 where 编号>30 and 检录 like '%推导出公式%'");
    ASSERT_FALSE(id.isEmpty()) << rows("select 检录 from 文件表 where 编号>30").toStdString();
    Engine()->strSQL("select 内容 from 文件表 where 编号=" + id);
    auto rs = Engine()->TkRecord();
    ASSERT_TRUE(rs && !rs->EOF());
    const QString stored = dataPath() + "/题" + id + ".docx";
    ado::Field content = rs->Fields(QStringLiteral("内容"));
    Engine()->ReadWriteStream(stored, content, true);
    rs->Close();
    word::Document question = word::Application::Instance()->Documents().Open(stored);
    ASSERT_FALSE(question.IsNull());
    qbtest::ExpectReadsAlike(question, QStringLiteral("导入试题"));
    // The document's formula, ½, came through the other suite and the import.
    const qbtest::OfficePdf shown(stored);
    EXPECT_TRUE(qbtest::StandsAbove(shown.words(), "1", "2")) << shown.text().toStdString();
    question.Close(word::wdDoNotSaveChanges);

    // The imported questions in a paper.
    Engine()->ActivWordFile(QStringLiteral("期末试卷"));
    w->FTextBox2(0)->Text(QStringLiteral("期末试卷"));
    w->ChePZ(2)->Value(0);
    w->RunListQuery(QStringLiteral("select * from 文件表 where 编号>30 order by 编号"), false);
    engine->inputs = {"3-3", "2-2", "1-3"};
    click(QStringLiteral("游览"));
    word::Document paper = word::Application::Instance()->ActiveDocument();
    ASSERT_FALSE(paper.IsNull());
    ASSERT_TRUE(paper.Content().Text().contains("推导出公式")) << paper.Content().Text().toStdString();
    qbtest::ExpectReadsAlike(paper, QStringLiteral("导入试卷"));
}
