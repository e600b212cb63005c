// Content moved between documents takes the styles, lists and relationships it names along, by
// every road: FormattedText, InsertFile and the clipboard.
#include "platform/word/tests/docx_maker.h"
#include "platform/word/tests/package_check.h"
#include "platform/word/tests/saving_fixture.h"
#include "platform/word/view.h"
#include "platform/word/word.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <functional>

using namespace word;
using namespace wordtest;

namespace {

const char* kW = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";

QByteArray StylesXml(const QString& styles)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:styles %1>"
                          "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"a\"><w:name "
                          "w:val=\"Normal\"/></w:style>%2</w:styles>")
        .arg(QLatin1String(kW), styles)
        .toUtf8();
}

QByteArray NumberingXml(const QString& lvlStyle, int abstractId, int numId)
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:numbering %1>"
               "<w:abstractNum w:abstractNumId=\"%2\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/>"
               "<w:numFmt w:val=\"decimal\"/>%3<w:lvlText w:val=\"LEVEL\"/></w:lvl></w:abstractNum>"
               "<w:num w:numId=\"%4\"><w:abstractNumId w:val=\"%2\"/></w:num></w:numbering>")
        .arg(QLatin1String(kW))
        .arg(abstractId)
        .arg(lvlStyle)
        .arg(numId)
        .replace("LEVEL", "%1.")
        .toUtf8();
}

QString Para(const QString& pPr, const QString& text, const QString& rPr = {})
{
    return "<w:p><w:pPr>" + pPr + "</w:pPr><w:r><w:rPr>" + rPr + "</w:rPr><w:t>" + text +
           "</w:t></w:r></w:p>";
}


// An imported paper as Chinese Word writes it: heading 2 is "2" and numbered through its style,
// the question style is a custom one, a character style links to the heading.
QByteArray SourceDocx()
{
    const QString body =
        Para("<w:pStyle w:val=\"2\"/>", "一、选择题") + Para("<w:pStyle w:val=\"a3\"/>", "题干文字") +
        Para("<w:pStyle w:val=\"zz\"/>", "未定义的样式") +
        Para("<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr>", "编号的选项") +
        Para("<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"7\"/></w:numPr>", "未定义的编号") +
        Para({}, "强调的字", "<w:rStyle w:val=\"20\"/>") +
        "<w:p><w:hyperlink r:id=\"rIdLink\"><w:r><w:t>网址</w:t></w:r></w:hyperlink></w:p>" + "<w:p>" +
        InlinePic(20, 10) + "</w:p>" +
        "<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"254000\" cy=\"127000\"/><wp:docPr id=\"2\" "
        "name=\"图表 2\"/><a:graphic><a:graphicData "
        "uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><c:chart "
        "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" r:id=\"rIdChart\"/>"
        "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>" +
        "<w:tbl><w:tblPr><w:tblStyle w:val=\"ab\"/><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr><w:tblGrid>"
        "<w:gridCol w:w=\"2000\"/></w:tblGrid><w:tr><w:tc><w:p><w:r><w:t>格</w:t></w:r></w:p></w:tc></w:tr>"
        "</w:tbl><w:p/>";
    const QString styles =
        "<w:style w:type=\"paragraph\" w:styleId=\"2\"><w:name w:val=\"heading 2\"/><w:basedOn w:val=\"a\"/>"
        "<w:next w:val=\"a\"/><w:link w:val=\"20\"/><w:pPr><w:numPr><w:numId w:val=\"1\"/></w:numPr>"
        "<w:outlineLvl w:val=\"1\"/></w:pPr><w:rPr><w:b/></w:rPr></w:style>"
        "<w:style w:type=\"character\" w:styleId=\"20\"><w:name w:val=\"标题 2 字符\"/><w:link w:val=\"2\"/>"
        "<w:rPr><w:b/></w:rPr></w:style>"
        "<w:style w:type=\"paragraph\" w:customStyle=\"1\" w:styleId=\"a3\"><w:name w:val=\"试题\"/>"
        "<w:basedOn w:val=\"a\"/><w:rPr><w:color w:val=\"C00000\"/></w:rPr></w:style>"
        "<w:style w:type=\"table\" w:styleId=\"ab\"><w:name w:val=\"Table Grid\"/></w:style>";
    const QString rels =
        kStylesRel + kNumberingRel +
        "<Relationship Id=\"rIdLink\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink\" "
        "Target=\"http://example.com/\" TargetMode=\"External\"/>"
        "<Relationship Id=\"rIdImg\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
        "Target=\"media/image1.png\"/>"
        "<Relationship Id=\"rIdChart\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/chart\" "
        "Target=\"charts/chart1.xml\"/>";
    // The chart keeps its numbers in a workbook of its own, named by the chart's relationships.
    const QByteArray chart =
        "<?xml version=\"1.0\"?><c:chartSpace "
        "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<c:externalData r:id=\"rId1\"/></c:chartSpace>";
    const QByteArray chartRels =
        "<?xml version=\"1.0\"?><Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/package\" "
        "Target=\"../embeddings/Book1.xlsx\"/></Relationships>";
    return Docx(body, rels,
                {{"word/styles.xml", StylesXml(styles)},
                 {"word/numbering.xml", NumberingXml("<w:pStyle w:val=\"2\"/>", 0, 1)},
                 {"word/media/image1.png", Png()},
                 {"word/charts/chart1.xml", chart},
                 {"word/charts/_rels/chart1.xml.rels", chartRels},
                 {"word/embeddings/Book1.xlsx", "workbook"}});
}

// The paper it goes into: the question style under another id and with its own colour, "2" taken
// by a style of another name, and a list of its own.
QByteArray DestinationDocx()
{
    const QString styles =
        "<w:style w:type=\"paragraph\" w:customStyle=\"1\" w:styleId=\"a5\"><w:name w:val=\"试题\"/>"
        "<w:rPr><w:color w:val=\"0070C0\"/></w:rPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"2\"><w:name w:val=\"批注文字\"/></w:style>";
    return Docx("<w:p/>" +
                    Para("<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr>", "试卷的编号"),
                kStylesRel + kNumberingRel,
                {{"word/styles.xml", StylesXml(styles)}, {"word/numbering.xml", NumberingXml({}, 0, 1)}});
}

struct Saved
{
    QMap<QString, QByteArray> parts;
    QString part(const char* name) const { return QString::fromUtf8(parts.value(QLatin1String(name))); }
    // The pPr of the paragraph holding `text`.
    QString pPrOf(const QString& text) const
    {
        const QString doc = part("word/document.xml");
        const qsizetype at = doc.indexOf(text);
        const qsizetype p = doc.lastIndexOf("<w:p>", at), q = doc.lastIndexOf("<w:p ", at);
        return doc.mid(std::max(p, q), at - std::max(p, q));
    }
    static QString Attr(const QString& xml, const QString& element, const QString& attr = "w:val")
    {
        const QRegularExpression re("<" + element + "\\b[^>]*\\b" + attr + "=\"([^\"]*)\"");
        return re.match(xml).captured(1);
    }
    QString styleXml(const QString& id) const
    {
        const QRegularExpression re("<w:style [^>]*w:styleId=\"" + QRegularExpression::escape(id) +
                                    "\"[^>]*>.*?</w:style>");
        return re.match(part("word/styles.xml")).captured(0);
    }
    QString styleName(const QString& id) const { return Attr(styleXml(id), "w:name"); }
};

struct Road
{
    const char* name;
    std::function<bool(Document& dst, Document& src, const QString& srcPath)> move;
};

class CarryTest : public SavingTest
{
protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString p = dataPath() + "/" + name;
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return p;
    }
    Saved save(Document& d, const QString& name)
    {
        const QString p = dataPath() + "/" + name;
        EXPECT_TRUE(d.SaveAs(p));
        QFile f(p);
        f.open(QIODevice::ReadOnly);
        const QByteArray bytes = f.readAll();
        ExpectSelfContained(bytes, name);
        Saved s;
        QString err;
        EXPECT_TRUE(ReadZip(bytes, s.parts, &err));
        return s;
    }
};

} // namespace

TEST_F(CarryTest, MovedContentBringsItsStylesListsAndRelationshipsByEveryRoad)
{
    const Road roads[] = {
        {"FormattedText",
         [](Document& dst, Document& src, const QString&) {
             return dst.Range(0, 0).FormattedText(src.Range(0, src.Content().End() - 1));
         }},
        {"InsertFile",
         [this](Document& dst, Document&, const QString& path) {
             dst.Activate();
             dst.Range(0, 0).Select();
             return app->Selection().InsertFile(path);
         }},
        {"clipboard",
         [](Document& dst, Document& src, const QString&) {
             return src.Range(0, src.Content().End() - 1).Copy() && dst.Range(0, 0).Paste();
         }},
    };
    const QString srcPath = write("导入的试卷.docx", SourceDocx());
    int n = 0;
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        Document src = app->Documents().Open(srcPath);
        Document dst =
            app->Documents().Open(write(QStringLiteral("试卷%1.docx").arg(++n), DestinationDocx()));
        ASSERT_FALSE(src.IsNull());
        ASSERT_FALSE(dst.IsNull());
        ASSERT_TRUE(road.move(dst, src, srcPath));
        const Saved s = save(dst, QStringLiteral("存%1.docx").arg(n));

        // Heading 2 is copied under a free id, with the styles it names and its list.
        const QString heading = Saved::Attr(s.pPrOf("一、选择题"), "w:pStyle");
        EXPECT_NE(heading, "2");
        EXPECT_EQ(s.styleName(heading), "heading 2");
        EXPECT_EQ(s.styleName("2"), "批注文字") << "the paper's own style stays";
        const QString linked = Saved::Attr(s.styleXml(heading), "w:link");
        EXPECT_EQ(s.styleName(linked), "标题 2 字符");
        EXPECT_EQ(Saved::Attr(s.styleXml(linked), "w:link"), heading);
        EXPECT_EQ(Saved::Attr(s.styleXml(heading), "w:basedOn"), "a");
        EXPECT_EQ(Saved::Attr(s.pPrOf("强调的字"), "w:rStyle"), linked);
        // The question style has the same name in the paper: the paper's definition wins.
        EXPECT_EQ(Saved::Attr(s.pPrOf("题干文字"), "w:pStyle"), "a5");
        EXPECT_EQ(s.part("word/styles.xml").count("w:val=\"试题\""), 1);
        EXPECT_TRUE(s.styleXml("a5").contains("0070C0"));
        EXPECT_EQ(s.styleName(Saved::Attr(s.part("word/document.xml"), "w:tblStyle")), "Table Grid");
        // What the source names but does not define is left out.
        EXPECT_FALSE(s.pPrOf("未定义的样式").contains("w:pStyle"));
        EXPECT_FALSE(s.pPrOf("未定义的编号").contains("w:numPr"));

        // The list comes as a list of its own; the paper's list is untouched.
        EXPECT_EQ(Saved::Attr(s.pPrOf("试卷的编号"), "w:numId"), "1");
        const QString num = Saved::Attr(s.pPrOf("编号的选项"), "w:numId");
        EXPECT_NE(num, "1");
        EXPECT_EQ(Saved::Attr(s.styleXml(heading), "w:numId"), num);
        const QString numbering = s.part("word/numbering.xml");
        const QString abs =
            QRegularExpression("<w:num w:numId=\"" + num + "\"><w:abstractNumId w:val=\"(\\d+)\"")
                .match(numbering)
                .captured(1);
        ASSERT_FALSE(abs.isEmpty()) << numbering.toStdString();
        EXPECT_NE(abs, "0");
        EXPECT_TRUE(numbering.contains(QRegularExpression("<w:abstractNum w:abstractNumId=\"" + abs +
                                                          "\">.*<w:pStyle w:val=\"" + heading)));
        EXPECT_LT(numbering.lastIndexOf("<w:abstractNum "), numbering.indexOf("<w:num "))
            << "every abstractNum before the first num";

        // The link still leads to its address.
        const QString rid = Saved::Attr(s.part("word/document.xml"), "w:hyperlink", "r:id");
        const QString rels = s.part("word/_rels/document.xml.rels");
        EXPECT_TRUE(rels.contains(
            QRegularExpression("Id=\"" + rid + "\"[^>]*Target=\"http://example.com/\"[^>]*External")))
            << rels.toStdString();
        EXPECT_EQ(dst.Hyperlinks().Count(), 1);
        // The chart comes with its workbook (the package check follows the chart's relationships).
        const QString chartRid = Saved::Attr(s.part("word/document.xml"), "c:chart", "r:id");
        const QString chartPart =
            QRegularExpression("Id=\"" + chartRid + "\"[^>]*Target=\"([^\"]*)\"").match(rels).captured(1);
        ASSERT_FALSE(chartPart.isEmpty()) << rels.toStdString();
        const QString chartRelsPart = "word/charts/_rels/" + chartPart.section('/', -1) + ".rels";
        EXPECT_TRUE(s.part(chartRelsPart.toUtf8().constData()).contains("Book"))
            << chartRelsPart.toStdString();
        src.Close(wdDoNotSaveChanges);
        dst.Close(wdDoNotSaveChanges);
    }
}

TEST_F(CarryTest, AReferenceThePackageDoesNotDefineIsDroppedAndTheRestStays)
{
    // An old stored question: its paragraphs name styles and a list its package never had.
    const QString body =
        Para({}, "题目") +
        Para("<w:pStyle w:val=\"2\"/><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"3\"/></w:numPr>"
             "<w:jc w:val=\"center\"/>",
             "旧的试题", "<w:rStyle w:val=\"20\"/><w:b/>");
    const QString q = write("旧试题.docx", Docx(body, kStylesRel, {{"word/styles.xml", StylesXml({})}}));
    Document paper = app->Documents().Add();
    paper.Activate();
    paper.Content().Text("试卷\r");
    Selection s = app->Selection();
    s.EndKey(wdStory);
    ASSERT_TRUE(s.InsertFile(q));
    const Saved saved = save(paper, "试卷.docx");
    const QString pPr = saved.pPrOf("旧的试题");
    EXPECT_FALSE(pPr.contains("w:pStyle"));
    EXPECT_FALSE(pPr.contains("w:numPr"));
    EXPECT_TRUE(pPr.contains("<w:jc w:val=\"center\"/>")) << pPr.toStdString();
    EXPECT_TRUE(pPr.contains("<w:b/>")) << pPr.toStdString();
    EXPECT_FALSE(saved.part("word/document.xml").contains("w:rStyle"));

    // Opened and saved again, the old question itself is mended the same way.
    Document old = app->Documents().Open(q);
    ASSERT_FALSE(old.IsNull());
    const Saved again = save(old, "旧试题存.docx");
    const QString oldPPr = again.pPrOf("旧的试题");
    EXPECT_FALSE(oldPPr.contains("w:pStyle"));
    EXPECT_FALSE(oldPPr.contains("w:numPr"));
    EXPECT_TRUE(oldPPr.contains("<w:jc w:val=\"center\"/>")) << oldPPr.toStdString();
}

TEST_F(CarryTest, KeysCopyingBetweenPanesCarryTheStyles)
{
    // The teacher selects a question in one pane and pastes it into another with the keys.
    DocumentPane source, target;
    ASSERT_TRUE(source.CreateEmbed(write("导入的试卷.docx", SourceDocx())));
    ASSERT_TRUE(target.CreateEmbed(write("试卷.docx", DestinationDocx())));
    source.resize(400, 300);
    target.resize(400, 300);
    source.show();
    target.show();
    // Opened for editing, as a double click opens a pane.
    ASSERT_TRUE(target.DoVerb(DocumentPane::vbOLEPrimary));
    source.view()->setFocus();
    QTest::keyClick(source.view(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(source.view(), Qt::Key_C, Qt::ControlModifier);
    target.view()->setFocus();
    QTest::keyClick(target.view(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(target.view(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(target.object().Content().Text().contains("题干文字"));
    Document pasted = target.object();
    const Saved s = save(pasted, "粘贴后.docx");
    EXPECT_EQ(Saved::Attr(s.pPrOf("题干文字"), "w:pStyle"), "a5");
    EXPECT_EQ(s.styleName(Saved::Attr(s.pPrOf("强调的字"), "w:rStyle")), "标题 2 字符");
}
