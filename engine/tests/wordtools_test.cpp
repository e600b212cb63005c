// The Word tools of the engine: the text clean-up, the guided find-and-replace, the editing
// commands on a pane's document and the picture layouts.
#include "engine/tests/question_fixture.h"
#include "platform/forms/script.h"
#include "platform/word/docx.h"
#include "platform/word/eqeditor.h"
#include "platform/word/pagesetup.h"
#include "platform/word/shapes.h"
#include "platform/word/tests/docx_maker.h"
#include "platform/word/view.h"
#include "platform/word/word.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>
#include <QWidget>

using namespace enginetest;

namespace {

class WordToolsTest : public OpenBankTest
{
protected:
    void SetUp() override
    {
        OpenBankTest::SetUp();
        app = word::Application::Instance();
        app->Documents().Close(word::wdDoNotSaveChanges);
        forms::script::Reset();
    }
    void TearDown() override
    {
        for (word::EquationEditor* e : editors())
            delete e;
        app->Documents().Close(word::wdDoNotSaveChanges);
        OpenBankTest::TearDown();
    }
    word::Document newDocument(const QString& text)
    {
        word::Document d = app->Documents().Add();
        d.Content().Text(text);
        return d;
    }
    static QStringList texts(const word::Document& d)
    {
        QStringList out;
        for (const word::Paragraph& p : d.Paragraphs().all())
            out << p.Range().Text().remove('\r').remove('\a');
        return out;
    }
    static std::vector<word::EquationEditor*> editors()
    {
        std::vector<word::EquationEditor*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* e = qobject_cast<word::EquationEditor*>(w); e && e->isVisible())
                out.push_back(e);
        return out;
    }
    QStringList prompts() const
    {
        QStringList out;
        for (const forms::script::Shown& s : forms::script::History())
            out << s.prompt;
        return out;
    }

    std::shared_ptr<word::Application> app;
};

TEST_F(WordToolsTest, WhiteSpaceGoesFromChineseTextAndParagraphEndsAndStaysOnceBetweenLatin)
{
    const struct
    {
        QString in, out;
    } cases[] = {
        {"物 理\t题　目", "物理题　目"}, // the full-width space is no white space
        {"  两端的空白  ", "两端的空白"},
        {"The  sum of\t3 and 4 is 7.", "The sum of 3 and 4 is 7."},
        {"Tom is a boy. He likes football.", "Tom is a boy. He likes football."},
        {"F = m a，其中 m 是质量", "F = m a，其中 m 是质量"},
        {"A. 顾恺之       B. 吴道子", "A. 顾恺之 B. 吴道子"}, // options on one line
        {"A． 顾恺之\tB、 吴道子　C．阎立本", "A． 顾恺之 B、 吴道子　C．阎立本"},
        {"apple  苹果 banana 香蕉", "apple 苹果 banana 香蕉"},
        {"1． 下列 说法，正确 的是", "1．下列说法，正确的是"},
        {"v  =  3   m/s。", "v = 3 m/s。"},
        {"x\u00A0+\u00A0y", "x\u00A0+\u00A0y"},
        {"下列说法正确的是（    ）", "下列说法正确的是（    ）"},
        {"A. 3N   B. 5N", "A. 3N B. 5N"},
        {"con\u00ADtent", "content"},
    };
    QStringList in, want;
    for (const auto& c : cases) {
        in << c.in;
        want << c.out;
    }
    in << "甲\v乙";
    want << "甲"
         << "乙";
    word::Document d = newDocument(in.join('\r'));
    word::Range listed = d.Paragraphs().Item(1).Range();
    listed.Collapse(word::wdCollapseStart);
    d.Fields().Add(listed, word::wdFieldEmpty, "LISTNUM LegalDefault", false);
    want[0].prepend("1.");
    d.Paragraphs().Item(2).Range().ParagraphFormat().Alignment(word::wdAlignParagraphCenter);
    d.Paragraphs().Item(2).Range().ParagraphFormat().LeftIndent(30);

    word::Selection s = app->Selection();
    EXPECT_FALSE(engine->DFind(&s, true));
    EXPECT_EQ(texts(d), want);
    // The whole document: numbers are text, one font, the body format everywhere.
    EXPECT_EQ(d.Fields().Count(), 0);
    EXPECT_EQ(d.Content().Font().Name(), "宋体");
    EXPECT_EQ(d.Content().Font().Size(), 10.5);
    for (const word::Paragraph& p : d.Paragraphs().all()) {
        SCOPED_TRACE(p.Range().Text().toStdString());
        const word::ParagraphFormat f = p.Format();
        EXPECT_EQ(f.Alignment(), word::wdAlignParagraphLeft);
        EXPECT_EQ(f.CharacterUnitFirstLineIndent(), 2);
        EXPECT_EQ(f.LeftIndent(), 0);
        EXPECT_EQ(f.SpaceBefore(), 0);
        EXPECT_EQ(f.LineSpacingRule(), word::wdLineSpaceSingle);
    }
    EXPECT_EQ(s.Start(), 0);
    EXPECT_EQ(s.End(), 0);
    EXPECT_TRUE(d.ActiveWindow().View().ShowObjectAnchors());
}

TEST_F(WordToolsTest, GeneratedDocumentIsCleanedBelowItsTitleLines)
{
    word::Document d = newDocument("期末 试卷\r班级    姓名\r题 目 一\r表格后");
    d.Paragraphs().Item(1).Range().ParagraphFormat().Alignment(word::wdAlignParagraphCenter);
    d.Content().Font().Name("黑体");
    // An item of a paper: its number, the hidden marker, a blank before the text.
    word::Range item = d.Paragraphs().Item(3).Range();
    item.Collapse(word::wdCollapseStart);
    item.InsertBefore("@12) ");
    word::Range marker = d.Range(item.Start(), item.Start() + 4);
    marker.Font().Hidden(word::True);
    item.Collapse(word::wdCollapseStart);
    d.Fields().Add(item, word::wdFieldEmpty, "LISTNUM LegalDefault", false);
    word::Range at = d.Paragraphs().Item(4).Range();
    at.Collapse(word::wdCollapseStart);
    word::Table t = d.Tables().Add(at, 1, 2);
    t.Cell(1, 1).Range().InsertBefore("甲 乙");
    t.Cell(1, 2).Range().InsertBefore("x  y");

    word::Selection s = app->Selection();
    engine->DFind(&s, false);
    d.ActiveWindow().View().ShowHiddenText(true);
    const QStringList ps = texts(d);
    EXPECT_EQ(ps.mid(0, 3), (QStringList{"期末 试卷", "班级    姓名", "1.@12)题目一"}));
    EXPECT_TRUE(ps.contains("甲乙")) << ps.join('|').toStdString();
    EXPECT_TRUE(ps.contains("x y")) << ps.join('|').toStdString();
    EXPECT_EQ(d.Fields().Count(), 1) << "the numbers stay fields";
    EXPECT_EQ(d.Paragraphs().Item(1).Format().Alignment(), word::wdAlignParagraphCenter);
    EXPECT_EQ(d.Paragraphs().Item(1).Format().CharacterUnitFirstLineIndent(), 0);
    EXPECT_EQ(d.Paragraphs().Item(3).Format().CharacterUnitFirstLineIndent(), 2);
    EXPECT_EQ(t.Cell(1, 1).Range().ParagraphFormat().CharacterUnitFirstLineIndent(), 0);
    EXPECT_EQ(t.Cell(1, 1).Range().ParagraphFormat().FirstLineIndent(), 0);
    EXPECT_EQ(d.Paragraphs().Last().Format().CharacterUnitFirstLineIndent(), 2);
    EXPECT_EQ(d.Paragraphs().Last().Range().Font().Name(), "黑体");
    EXPECT_EQ(s.Start(), 0);

    // Fewer than three paragraphs: the title lines are left as they were.
    word::Document small = newDocument("标题 一\r副 标题");
    word::Selection s2 = app->Selection();
    s2.HomeKey(word::wdStory);
    engine->DFind(&s2, false);
    EXPECT_EQ(texts(small).mid(0, 1), QStringList{"标题 一"});
    EXPECT_FALSE(engine->DFind(nullptr, true));
}

TEST_F(WordToolsTest, GuidedReplacementGoesRoundOnceAndTestsTheCharacterAfterTheWord)
{
    word::Document d =
        newDocument("标题\r副标题\r阅读材料，完成6～9题。\r完成下列各题。\r又一段，完成10题。\r"
                    "请阅读后作答1～3题。\r完成");
    namespace sc = forms::script;
    sc::QueueOk();   // the default word 完成
    sc::QueueOk();   // 完成6～9题: replaced
    sc::QueueOk();   // 完成下列各题: confirmed, but no number follows
    sc::QueueExit(); // 完成10题: declined
    sc::QueueOk();   // the last 完成, which ends the document: no number follows
    sc::QueueOk();   // go on
    sc::QueueTyped("阅读后作答");
    sc::QueueOk();        // a word of five characters followed by its numbers
    sc::QueueOk();        // go on
    sc::QueueTyped("^p"); // as typed, not a paragraph mark: not found
    sc::QueueOk();        // go on
    sc::QueueExit();      // no word: the end

    word::Selection s = app->Selection();
    EXPECT_FALSE(engine->WordFind(&s));
    EXPECT_TRUE(sc::Failures().isEmpty()) << sc::Failures().join('\n').toStdString();
    EXPECT_EQ(sc::Pending(), 0);
    EXPECT_EQ(texts(d), (QStringList{"标题", "副标题", "阅读材料，回答6～9题。", "完成下列各题。",
                                     "又一段，完成10题。", "请回答1～3题。", "完成"}));
    const QString more = "还需要继续进行查找替换吗？";
    EXPECT_EQ(prompts(),
              (QStringList{"请输入要查找的文字,替换成格式默认《回答》", "完成6～9题。\r", "完成下列各题。\r",
                           "完成10题。\r", "完成", more, "请输入要查找的文字,替换成格式默认《回答》",
                           "阅读后作答1～3题。\r", more, "请输入要查找的文字,替换成格式默认《回答》", more,
                           "请输入要查找的文字,替换成格式默认《回答》"}));
    const QList<sc::Shown> shown = sc::History();
    EXPECT_EQ(shown[0].text, "完成");
    EXPECT_EQ(shown[1].title, "替换《完成》为格式标准的《回答》");
    EXPECT_EQ(shown[5].title, "查找替换还要继续吗？");
    EXPECT_EQ(s.Start(), 0);
}

class PaneToolsTest : public WordToolsTest
{
protected:
    void SetUp() override
    {
        WordToolsTest::SetUp();
        ASSERT_TRUE(writeFile(dataPath() + "/pane.docx", makeDocx({"式："})));
        ASSERT_TRUE(pane.CreateEmbed(dataPath() + "/pane.docx")) << pane.LastError().toStdString();
        doc = pane.object();
    }
    // Puts the insertion point after the pane's text.
    void reset()
    {
        doc.Content().Text("式：");
        word::Selection(doc.impl()).SetRange(2, 2);
    }
    QWidget window;
    word::DocumentPane pane{&window};
    word::Document doc;
};

TEST_F(PaneToolsTest, FieldsOfFractionsRadicalsAndScriptsAreBuiltFromTheTeachersText)
{
    const struct
    {
        QString kind, left, right, code;
    } cases[] = {
        {"定义分式", "2", "3", "EQ \\F(2,3)"},
        {"定义根式", "2", "3", "EQ \\R(,3)"},
        {"定义根式", "2.0", "3", "EQ \\R(,3)"},
        {"定义根式", "02", "3", "EQ \\R(,3)"},
        {"定义根式", " 2", "3", "EQ \\R(,3)"},
        {"定义根式", "3", "8", "EQ \\R(3,8)"},
        {"定义根式", "2x", "8", "EQ \\R(2x,8)"},
        {"定义上下标", "2", "3", "EQ \\S(2,3)"},
        // The teacher's text cannot end an argument or start a switch.
        {"定义分式", "a,b)", "\\F(c;d", "EQ \\F(a\\,b\\),\\\\F\\(c\\;d)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.kind + " " + c.left + "-" + c.right).toStdString());
        reset();
        const QString left = c.left;
        engine->WordUndo(4, c.kind, left, c.right, &pane);
        ASSERT_EQ(doc.Fields().Count(), 1);
        EXPECT_EQ(doc.Fields().Item(1).Code().trimmed(), c.code);
        EXPECT_EQ(doc.Fields().Item(1).Result().Start(), 2);
        EXPECT_EQ(left, c.left);
    }
    // The escaped field keeps its two arguments when saved and read again.
    ASSERT_TRUE(doc.SaveAs(dataPath() + "/eq.docx"));
    word::Document back = app->Documents().Open(dataPath() + "/eq.docx");
    ASSERT_FALSE(back.IsNull());
    EXPECT_EQ(back.Fields().Item(1).Code().trimmed(), cases[8].code);
}

TEST_F(PaneToolsTest, UndoRedoAndTheEquationEditorWorkOnThePanesDocument)
{
    reset();
    word::Selection(doc.impl()).TypeText("乙");
    ASSERT_EQ(texts(doc).value(0), "式：乙");
    word::Document other = newDocument("另一个文档");
    engine->WordUndo(1, "", "", "", &pane);
    EXPECT_EQ(texts(doc).value(0), "式：");
    EXPECT_EQ(texts(other).value(0), "另一个文档");
    engine->WordUndo(2, "", "", "", &pane);
    EXPECT_EQ(texts(doc).value(0), "式：乙");
    for (int16_t index : {0, 5, -1}) {
        engine->WordUndo(index, "定义分式", "1", "2", &pane);
        EXPECT_EQ(texts(doc).value(0), "式：乙");
        EXPECT_EQ(doc.Fields().Count(), 0);
    }
    // Not a pane: nothing happens; an empty pane: nothing to edit.
    other.Activate();
    QLineEdit box;
    engine->WordUndo(1, "", "", "", &box);
    engine->WordUndo(1, "", "", "", nullptr);
    EXPECT_EQ(texts(doc).value(0), "式：乙");
    EXPECT_EQ(app->ActiveDocument(), other);
    word::DocumentPane empty(&window);
    engine->WordUndo(3, "", "", "", &empty);
    EXPECT_TRUE(editors().empty());

    // The equation object, filled in through the editor's own window; any other kind of field
    // asks for an equation too.
    for (const QString& kind : {QString(), QString("自定义")}) {
        SCOPED_TRACE(kind.toStdString());
        reset();
        engine->WordUndo(kind.isNull() ? 3 : 4, kind, "", "", &pane);
        EXPECT_EQ(app->ActiveDocument(), doc);
        ASSERT_EQ(editors().size(), 1u);
        word::EquationEditor* ed = editors().front();
        QTest::keyClicks(ed->input(), "x^2");
        QTest::mouseClick(ed->findChild<QPushButton*>("ok"), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(editors().empty());
        // The equation stands at the insertion point, as Office Math.
        const int id = word::EquationAt(doc.impl(), 2);
        ASSERT_NE(id, 0) << doc.Content().Text().toStdString();
        EXPECT_EQ(word::InlineShape(doc.impl(), id).Type(), word::wdInlineShapeEmbeddedOLEObject);
        EXPECT_EQ(doc.Content().Text(), QString("式：") + QChar(1) + "\r");
    }
}

TEST_F(WordToolsTest, LargePicturesFloatWithSquareWrappingAndShapesGoRight)
{
    const QString rel = "<Relationship Id=\"rIdImg\" "
                        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
                        "Target=\"media/p.png\"/>";
    // A chart floats as a picture does.
    QString body = "<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"1270000\" cy=\"1270000\"/><wp:docPr "
                   "id=\"9\" name=\"c\"/><a:graphic><a:graphicData "
                   "uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"/></a:graphic></wp:inline>"
                   "</w:drawing></w:r></w:p>";
    const double heights[] = {100, 40, 48, 60};
    for (int i = 0; i < 4; ++i)
        body += "<w:p><w:r><w:t>图" + QString::number(i) + "</w:t></w:r>" +
                wordtest::InlinePic(150, heights[i], i + 1) + "</w:p>";
    const QString file = dataPath() + "/图形.docx";
    ASSERT_TRUE(writeFile(file, wordtest::Docx(body, rel, {{"word/media/p.png", wordtest::Png(40, 30)}})));
    word::Document d = app->Documents().Open(file);
    ASSERT_FALSE(d.IsNull()) << app->LastError().toStdString();
    ASSERT_EQ(d.InlineShapes().Count(), 5);
    EXPECT_NEAR(d.InlineShapes().Item(1).Height(), 100, 0.01);
    // A shape that floats already, with other wrapping, placed from the page.
    word::Shape before = d.InlineShapes().Item(5).ConvertToShape();
    ASSERT_FALSE(before.IsNull());
    before.WrapFormat().Type(word::wdWrapTight);
    before.WrapFormat().DistanceLeft(20);
    before.WrapFormat().AllowOverlap(word::False);
    before.RelativeHorizontalPosition(word::wdRelativeHorizontalPositionPage);

    // A document without pictures is not changed.
    word::Document plain = newDocument("没有图");
    engine->picShape(&plain, true);
    engine->picShape(&plain, false);
    EXPECT_EQ(texts(plain).value(0), "没有图");
    engine->picShape(nullptr, true);

    engine->picShape(&d, true);
    ASSERT_EQ(d.InlineShapes().Count(), 2) << "40 and exactly 48 points stay inline";
    EXPECT_NEAR(d.InlineShapes().Item(1).Height(), 40, 0.01);
    EXPECT_NEAR(d.InlineShapes().Item(2).Height(), 48, 0.01);
    ASSERT_EQ(d.Shapes().Count(), 3);
    for (const word::Shape& s : d.Shapes().all()) {
        SCOPED_TRACE(s.Name().toStdString());
        const word::WrapFormat w = s.WrapFormat();
        EXPECT_EQ(w.Type(), word::wdWrapSquare);
        EXPECT_EQ(w.Side(), word::wdWrapBoth);
        EXPECT_EQ(w.AllowOverlap(), word::True);
        EXPECT_NEAR(w.DistanceTop(), 0, 0.01);
        EXPECT_NEAR(w.DistanceBottom(), 0, 0.01);
        EXPECT_NEAR(w.DistanceLeft(), 0.32 * 72 / 2.54, 0.01);
        EXPECT_NEAR(w.DistanceRight(), 0.32 * 72 / 2.54, 0.01);
    }

    engine->picShape(&d, false);
    const double column = d.PageSetup().TextColumns().Width();
    ASSERT_GT(column, 150);
    for (const word::Shape& s : d.Shapes().all()) {
        SCOPED_TRACE(s.Name().toStdString());
        EXPECT_NEAR(s.Left(), column - s.Width(), 0.01);
        EXPECT_EQ(s.RelativeHorizontalPosition(), word::wdRelativeHorizontalPositionColumn);
    }
    // The selection ends on the last shape handled.
    EXPECT_EQ(word::Selection(d.impl()).Type(), word::wdSelectionShape);
}

} // namespace

namespace {

// The paragraphs another word processor shows of a document, from its HTML conversion, which
// leaves hidden text out, with white space as HTML shows it; null when the conversion failed.
QStringList shownParagraphs(const QString& file, const QString& outDir, QString* error)
{
    QString html;
    if (!word::ConvertWithSoffice(file, outDir, "html", &html, error, 90000))
        return {};
    QString page = QString::fromUtf8(fileBytes(html));
    page.remove(QRegularExpression("<span style=\"display: none\">[^<]*</span>"));
    // The marks of the fields it keeps as field marks are no text.
    page.remove(QRegularExpression("[\\x{1}-\\x{8}]"));
    QTextDocument d;
    d.setHtml(page);
    QStringList out;
    for (const QString& line : d.toPlainText().split('\n'))
        if (const QString t = line.simplified(); !t.isEmpty())
            out << t;
    return out;
}

// A composed and cleaned paper as another word processor reads it.
TEST_F(WordToolsTest, ComposedPaperReadsRightInAnotherWordProcessor)
{
    if (word::FindSoffice().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    engine->CloseMdbConn();
    QStringList choice, blank;
    for (int i = 0; i < 2; ++i)
        choice << QString::number(addRow(
            bank, "文件表",
            {{"章节", "力"},
             {"题型", "选择题"},
             {"能力", "理解"},
             {"内容", makeDocx({QString("物体 受到 %1 N 的力（    ）").arg(i + 3), "A. 3 N   B. 5 N"})}}));
    blank << QString::number(addRow(
        bank, "文件表",
        {{"章节", "力"}, {"题型", "填空题"}, {"能力", "理解"}, {"内容", makeDocx({"力的 单位 是____。"})}}));
    ASSERT_TRUE(engine->OpenMdbConn(bank));
    engine->FileKzm(".docx");
    engine->ActivWordFile("单元测验");
    engine->ActivWordbiaot("班级    姓名");

    engine->WordActiv("");
    engine->WordTest("选择题", "选择题，2小题，每小题3分，共计6分。", false, 0);
    QStringList source = choice + QStringList{""}, ability{"理解", "理解", ""};
    engine->Gen_Paper(2, source, 2, ability, {"理解", ""});
    engine->WordTest("填空题", "填空题，1小题，每小题4分，共计4分。", false, 0);
    source = blank + QStringList{""};
    ability = QStringList{"理解", ""};
    engine->Gen_Paper(1, source, 1, ability, {"理解", ""});
    word::Selection s = app->Selection();
    engine->DFind(&s, false);
    word::Document paper = app->ActiveDocument();
    ASSERT_TRUE(paper.Save());

    // What our own view shows: the numerals, the numbers, no markers.
    paper.ActiveWindow().View().ShowHiddenText(false);
    const QStringList ours = texts(paper).filter(QRegularExpression("."));
    const QRegularExpression item(QStringLiteral("^(\\d)\\.物体受到 [34] N 的力（    ）$"));
    ASSERT_EQ(ours.size(), 9) << ours.join('\n').toStdString();
    EXPECT_EQ(ours.mid(0, 3),
              (QStringList{"单元测验", "班级    姓名", "一、选择题，2小题，每小题3分，共计6分。"}));
    EXPECT_TRUE(item.match(ours[3]).hasMatch()) << ours[3].toStdString();
    EXPECT_EQ(ours[4], "A. 3 N B. 5 N");
    EXPECT_EQ(ours.mid(7), (QStringList{"二、填空题，1小题，每小题4分，共计4分。", "3.力的单位是____。"}));

    QString error;
    const QStringList shown = shownParagraphs(paper.FullName(), dataPath(), &error);
    ASSERT_FALSE(shown.isEmpty()) << error.toStdString();
    ASSERT_EQ(shown.size(), ours.size()) << shown.join('\n').toStdString();
    for (int i = 0; i < ours.size(); ++i) {
        SCOPED_TRACE(ours[i].toStdString());
        const QString want = ours[i].simplified();
        // LibreOffice leaves AUTONUM fields empty, so its headings have no numeral.
        if (want.contains("小题，每小题"))
            EXPECT_TRUE(shown[i] == want || shown[i] == want.mid(1)) << shown[i].toStdString();
        else
            EXPECT_EQ(shown[i], want) << shown[i].toStdString();
    }
    EXPECT_FALSE(shown.join("").contains('@'));
    // The markers are there, hidden: the plain-text export, which shows hidden text, has them.
    QString txt;
    ASSERT_TRUE(word::ConvertWithSoffice(paper.FullName(), dataPath(), "txt:Text", &txt, &error, 90000))
        << error.toStdString();
    const QString plainText = QString::fromUtf8(fileBytes(txt));
    for (const QString& id : choice + blank)
        EXPECT_TRUE(plainText.contains("@" + id + ")")) << plainText.toStdString();
}

} // namespace
