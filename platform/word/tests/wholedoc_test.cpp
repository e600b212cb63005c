// Whole-document operations: numbers to text, paragraph reset and character units, hyperlinks,
// the application's units, options and name, and the clipboard through the window and the panes.
#include "platform/word/docimpl.h"
#include "platform/word/docx.h"
#include "platform/word/fragment.h"
#include "platform/word/tests/word_fixture.h"
#include "platform/word/view.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <QTextEdit>

using namespace word;
using wordtest::WordTest;

namespace {

QString ListNum()
{
    return "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>LISTNUM "
           "LegalDefault</w:instrText>"
           "</w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>9.</w:t></w:r><w:r>"
           "<w:fldChar w:fldCharType=\"end\"/></w:r>";
}

QString ListPara(int numId, int ilvl, const QString& text)
{
    return QStringLiteral(
               "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"%1\"/><w:numId w:val=\"%2\"/></w:numPr></w:pPr>"
               "<w:r><w:t>%3</w:t></w:r></w:p>")
        .arg(ilvl)
        .arg(numId)
        .arg(text);
}

TEST_F(WordTest, ConvertNumbersToTextMakesListNumbersLiteral)
{
    const QByteArray numbering =
        "<?xml version=\"1.0\"?><w:numbering "
        "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt "
        "w:val=\"decimal\"/><w:lvlText w:val=\"%1．\"/><w:suff w:val=\"nothing\"/></w:lvl>"
        "<w:lvl w:ilvl=\"1\"><w:start w:val=\"1\"/><w:numFmt w:val=\"upperLetter\"/><w:lvlText "
        "w:val=\"%2.\"/></w:lvl></w:abstractNum>"
        "<w:abstractNum w:abstractNumId=\"1\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt "
        "w:val=\"chineseCounting\"/><w:lvlText w:val=\"%1、\"/><w:suff w:val=\"nothing\"/></w:lvl>"
        "</w:abstractNum>"
        "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"
        "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"1\"/></w:num>"
        "<w:num w:numId=\"3\"><w:abstractNumId w:val=\"1\"/><w:lvlOverride w:ilvl=\"0\"><w:startOverride "
        "w:val=\"5\"/></w:lvlOverride></w:num></w:numbering>";
    const QString body = ListPara(2, 0, "选择题") + ListPara(1, 0, "甲") + ListPara(1, 1, "选项") +
                         ListPara(1, 1, "选项") + ListPara(1, 0, "乙") + "<w:p>" + ListNum() +
                         "<w:r><w:t>丙</w:t></w:r></w:p>" + ListPara(2, 0, "填空题") + ListPara(0, 0, "无号");
    const QString path = Write("list.docx", wordtest::Docx(body, {}, {{"word/numbering.xml", numbering}}));
    Document d = app->Documents().Open(path);
    ASSERT_FALSE(d.IsNull());
    ASSERT_TRUE(d.ConvertNumbersToText());
    EXPECT_EQ(ParaTexts(d), (QStringList{"一、选择题\r", "1．甲\r", "A.\t选项\r", "B.\t选项\r", "2．乙\r",
                                         "1.丙\r", "二、填空题\r", "无号\r"}));
    EXPECT_EQ(d.Fields().Count(), 0) << "the LISTNUM field is text now";

    // What was converted stays as it is when the document changes and is saved.
    d.Content().InsertBefore("前言\r");
    ASSERT_TRUE(d.SaveAs(dataPath() + "/converted.docx"));
    d.Close();
    Document back = app->Documents().Open(dataPath() + "/converted.docx");
    EXPECT_EQ(back.Paragraphs().Item(3).Range().Text(), "1．甲\r");
    ASSERT_TRUE(back.ConvertNumbersToText());
    EXPECT_EQ(back.Paragraphs().Item(3).Range().Text(), "1．甲\r") << "no second number";
}

TEST_F(WordTest, ConvertNumbersToTextLeavesHeadingNumbersToTheirFields)
{
    Document d = NewDoc("选择题\r题");
    d.Fields().Add(d.Range(0, 0), wdFieldEmpty, "AUTONUM \\* CHINESENUM3");
    Range item = d.Paragraphs().Item(2).Range();
    item.Collapse(wdCollapseStart);
    d.Fields().Add(item, wdFieldEmpty, "LISTNUM LegalDefault");
    ASSERT_TRUE(d.ConvertNumbersToText());
    EXPECT_EQ(ParaTexts(d), (QStringList{"一选择题\r", "1.题\r"}));
    EXPECT_EQ(d.Fields().Count(), 1);
    EXPECT_EQ(d.Fields().Item(1).Type(), wdFieldAutoNum);
    ASSERT_TRUE(d.Undo());
    EXPECT_EQ(d.Fields().Count(), 2) << "one undo step brings the field back";
}

TEST_F(WordTest, ResetAndCharacterUnitIndentsAsTheIndexingPassSetsThem)
{
    const struct
    {
        const char* name;
        double firstLineChars;
        double leftChars, hangingPt, firstPt;
        const char* xml;
    } cases[] = {
        {"two characters first line", 2, 0, 0, 21, "w:firstLineChars=\"200\""},
        {"a hanging indent of two characters", -2, 2, 21, -21, "w:hangingChars=\"200\""},
        {"no indent", 0, 0, 0, 0, "w:firstLineChars=\"0\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Document d = NewDoc("1.题目很长很长\r");
        Paragraph p = d.Paragraphs().Item(1);
        ParagraphFormat f = p.Format();
        f.Alignment(wdAlignParagraphCenter);
        f.LeftIndent(30);
        f.SpaceBefore(12);
        f.LineSpacingRule(wdLineSpaceDouble);
        ASSERT_TRUE(p.Reset());
        EXPECT_EQ(f.LeftIndent(), 0);
        EXPECT_EQ(f.SpaceBefore(), 0);
        EXPECT_EQ(f.LineSpacingRule(), wdLineSpaceSingle);
        f.Alignment(wdAlignParagraphLeft);
        f.FirstLineIndent(0);
        f.CharacterUnitLeftIndent(0);
        f.CharacterUnitFirstLineIndent(c.firstLineChars);
        EXPECT_EQ(f.CharacterUnitFirstLineIndent(), c.firstLineChars);
        EXPECT_EQ(f.CharacterUnitLeftIndent(), c.leftChars);
        EXPECT_NEAR(f.FirstLineIndent(), c.firstPt, 0.01);
        EXPECT_NEAR(f.LeftIndent(), c.hangingPt, 0.01);
        ASSERT_TRUE(d.SaveAs(dataPath() + "/reset.docx"));
        QFile file(dataPath() + "/reset.docx");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        DocModel m;
        QString err;
        ASSERT_TRUE(ReadDocx(file.readAll(), m, &err)) << err.toStdString();
        EXPECT_TRUE(QString::fromUtf8(m.parts.value("word/document.xml")).contains(QLatin1String(c.xml)));
        d.Close();
    }
}

TEST_F(WordTest, ApplicationUnitsOptionsAndName)
{
    const struct
    {
        const char* name;
        double value, expected;
    } cases[] = {
        {"1 cm", Application::CentimetersToPoints(1), 28.3465},
        {"0.35 cm", Application::CentimetersToPoints(0.35), 9.9213},
        {"4 lines", Application::LinesToPoints(4), 48},
        {"96 pixels at 96 dpi", Application::PixelsToPoints(96), 72},
        {"72 points in pixels", Application::PointsToPixels(72), 96},
        {"1 inch", Application::InchesToPoints(1), 72},
        {"10 mm", Application::MillimetersToPoints(10), 28.3465},
        {"back to cm", Application::PointsToCentimeters(28.3465), 1},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.value, c.expected, 0.001) << c.name;
    EXPECT_TRUE(app->Options().ReplaceSelection());
    EXPECT_FALSE(app->Name().contains("Microsoft")) << "the stand-in names itself";
    Document d = NewDoc("x");
    EXPECT_FALSE(d.ActiveWindow().Caption().contains("Microsoft"));
    EXPECT_TRUE(d.ActiveWindow().Caption().contains("文字处理"));
}

TEST_F(WordTest, HyperlinksCanBeWalkedClearedAndRemoved)
{
    const QString rel =
        "<Relationship Id=\"rIdLink\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink\" "
        "Target=\"http://example.com/q\" TargetMode=\"External\"/>";
    const QString path = Write(
        "links.docx", wordtest::Docx("<w:p><w:hyperlink r:id=\"rIdLink\"><w:r><w:t>网页</w:t></w:r>"
                                     "</w:hyperlink><w:r><w:t>与</w:t></w:r><w:hyperlink "
                                     "w:anchor=\"选择题\"><w:r><w:t>书签</w:t></w:r></w:hyperlink></w:p>",
                                     rel));
    Document d = app->Documents().Open(path);
    ASSERT_FALSE(d.IsNull());
    Hyperlinks links = d.Hyperlinks();
    ASSERT_EQ(links.Count(), 2);
    EXPECT_EQ(links.Item(1).Address(), "http://example.com/q");
    EXPECT_EQ(links.Item(1).TextToDisplay(), "网页");
    EXPECT_EQ(links.Item(2).SubAddress(), "选择题");
    // Clearing each address in turn keeps the count, so a walk by index sees every link.
    for (int i = 1; i <= links.Count(); ++i)
        EXPECT_TRUE(links.Item(i).Address(""));
    EXPECT_EQ(links.Count(), 2);
    EXPECT_EQ(links.Item(1).Address(), "");
    EXPECT_EQ(links.Item(2).SubAddress(), "");
    EXPECT_FALSE(links.Item(1).Address("http://other")) << "only clearing is offered";
    ASSERT_TRUE(links.Item(1).Delete());
    EXPECT_EQ(links.Count(), 1);
    EXPECT_EQ(d.Content().Text(), "网页与书签\r");
    ASSERT_TRUE(d.SaveAs(dataPath() + "/links2.docx"));
    d.Close();
    Document back = app->Documents().Open(dataPath() + "/links2.docx");
    EXPECT_EQ(back.Hyperlinks().Count(), 1);
    EXPECT_EQ(back.Content().Text(), "网页与书签\r");
}

TEST_F(WordTest, CopyInTheWindowPutsFragmentTextAndPictureOnTheClipboard)
{
    Document d = NewDoc("复制这段");
    app->Visible(true);
    auto* w = qobject_cast<WordWindow*>(d.impl()->window.data());
    ASSERT_TRUE(w);
    DocumentView* view = w->view();
    view->selectAll();
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime);
    EXPECT_TRUE(mime->hasFormat(kFragmentMime));
    EXPECT_EQ(mime->text(), "复制这段");
    EXPECT_TRUE(mime->hasImage());
}

TEST_F(WordTest, PanesPasteFragmentsPicturesAndText)
{
    const QString file = Write("temp1.doc", wordtest::Docx("<w:p><w:r><w:t>题</w:t></w:r></w:p>"));
    Document src = NewDoc("带格式");
    src.Range(0, 3).Font().Bold(True);
    DocumentPane pane;
    ASSERT_TRUE(pane.CreateEmbed(file));
    const auto paneText = [&] { return pane.object().Content().Text(); };

    src.Range(0, 3).Copy();
    ASSERT_TRUE(pane.Paste());
    EXPECT_TRUE(paneText().contains("带格式"));
    EXPECT_EQ(pane.object().Range(0, 3).Font().Bold(), True) << "the fragment keeps its format";

    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QApplication::clipboard()->setImage(img);
    const int before = pane.object().Content().End();
    ASSERT_TRUE(pane.Paste());
    EXPECT_EQ(pane.object().Content().End(), before + 1) << "a picture is one object character";

    QApplication::clipboard()->setText("纯文本");
    ASSERT_TRUE(pane.Paste());
    EXPECT_TRUE(paneText().contains("纯文本"));
}

} // namespace
