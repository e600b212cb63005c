// Content moved between documents takes the styles, lists and relationships it names along, by
// every road: FormattedText, InsertFile and the clipboard.
#include "platform/word/tests/docx_maker.h"
#include "platform/word/tests/package_check.h"
#include "platform/word/tests/saving_fixture.h"
#include "platform/word/view.h"
#include "platform/word/word.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>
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

namespace {

// A picture of one colour in an image format Qt writes.
QByteArray Picture(const QColor& c, const char* format)
{
    QImage img(6, 4, QImage::Format_RGB32);
    img.fill(c);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return b;
}

// A question whose picture is word/media/image1.<ext> in its own package, the type given by an
// override when the extension has no default; with `link`, a hyperlink to that address too.
QByteArray PictureQuestion(const QString& text, const QString& ext, const QByteArray& bytes,
                           const QString& link = {})
{
    const QString rel = "<Relationship Id=\"rIdImg\" "
                        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
                        "Target=\"media/image1." +
                        ext + "\"/>";
    QString linkRel, linked;
    if (!link.isEmpty()) {
        linkRel = "<Relationship Id=\"rIdLink\" "
                  "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink\" "
                  "Target=\"" +
                  link.toHtmlEscaped() + "\" TargetMode=\"External\"/>";
        linked = "<w:p><w:hyperlink r:id=\"rIdLink\"><w:r><w:t>网址</w:t></w:r></w:hyperlink></w:p>";
    }
    QMap<QString, QByteArray> parts = Parts(Para({}, text) + "<w:p>" + InlinePic(20, 10) + "</w:p>" + linked,
                                            rel + linkRel, {{"word/media/image1." + ext, bytes}});
    if (ext != "png")
        parts["[Content_Types].xml"].replace("</Types>", "<Override PartName=\"/word/media/image1." +
                                                             ext.toUtf8() + "\" ContentType=\"image/" +
                                                             ext.toUtf8() + "\"/></Types>");
    return Zip(parts);
}

// Every element of a part by its local name, with its namespace and attributes.
struct Element
{
    QString name, ns;
    QXmlStreamAttributes attrs;
};
std::vector<Element> ElementsOf(const QByteArray& xml)
{
    std::vector<Element> out;
    QXmlStreamReader r(xml);
    r.setNamespaceProcessing(true);
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement)
            out.push_back({r.name().toString(), r.namespaceUri().toString(), r.attributes()});
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return out;
}

constexpr const char* kRelsNs = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char* kTypesNs = "http://schemas.openxmlformats.org/package/2006/content-types";

} // namespace

TEST_F(CarryTest, ManyInsertedPicturesEachKeepTheirPartTypeAndRelationship)
{
    // Fifty questions whose pictures all come as image1 of their own package; every third a
    // BMP, which the paper's package knows no type for by its extension.
    constexpr int kQuestions = 50;
    Document paper = app->Documents().Open(write("试卷.docx", DestinationDocx()));
    ASSERT_FALSE(paper.IsNull());
    paper.Activate();
    Selection s = app->Selection();
    std::vector<QColor> colours;
    std::vector<QByteArray> pictures;
    for (int i = 0; i < kQuestions; ++i) {
        const QColor c = QColor::fromHsv(i * 360 / kQuestions, 255, 220);
        const char* ext = i % 3 == 2 ? "bmp" : "png";
        colours.push_back(c);
        pictures.push_back(Picture(c, ext));
        s.EndKey(wdStory);
        ASSERT_TRUE(
            s.InsertFile(write(QStringLiteral("题%1.docx").arg(i),
                               PictureQuestion(QStringLiteral("第%1题").arg(i), ext, pictures.back()))));
    }
    const Saved saved = save(paper, "图多的试卷.docx");

    // One relationship per id and one type per part.
    QMap<QString, QString> targets; // id → part
    for (const Element& e : ElementsOf(saved.parts.value("word/_rels/document.xml.rels"))) {
        if (e.name != "Relationship")
            continue;
        const QString id = e.attrs.value("Id").toString();
        EXPECT_FALSE(targets.contains(id)) << "id given twice: " << id.toStdString();
        targets.insert(id, DocModel::ResolveTarget("word", e.attrs.value("Target").toString()));
    }
    QMap<QString, QString> overrides, defaults;
    for (const Element& e : ElementsOf(saved.parts.value("[Content_Types].xml"))) {
        if (e.name == "Override") {
            const QString p = e.attrs.value("PartName").toString();
            EXPECT_FALSE(overrides.contains(p)) << "part typed twice: " << p.toStdString();
            overrides.insert(p, e.attrs.value("ContentType").toString());
        } else if (e.name == "Default") {
            defaults.insert(e.attrs.value("Extension").toString().toLower(),
                            e.attrs.value("ContentType").toString());
        }
    }
    // Each picture leads to a part of its own holding that question's bytes, typed as what it is.
    QStringList embeds;
    for (const Element& e : ElementsOf(saved.parts.value("word/document.xml")))
        if (e.name == "blip")
            embeds << e.attrs
                          .value("http://schemas.openxmlformats.org/officeDocument/2006/relationships",
                                 "embed")
                          .toString();
    ASSERT_EQ(embeds.size(), kQuestions);
    QSet<QString> partsUsed;
    for (int i = 0; i < kQuestions; ++i) {
        SCOPED_TRACE(i);
        const QString part = targets.value(embeds[i]);
        ASSERT_FALSE(part.isEmpty()) << embeds[i].toStdString();
        EXPECT_FALSE(partsUsed.contains(part)) << part.toStdString();
        partsUsed.insert(part);
        EXPECT_EQ(saved.parts.value(part), pictures[size_t(i)]) << part.toStdString();
        const QString type = overrides.value('/' + part, defaults.value(part.section('.', -1).toLower()));
        EXPECT_EQ(type, i % 3 == 2 ? "image/bmp" : "image/png") << part.toStdString();
    }

    // Opened again, every picture shows in its own colour.
    QFile f(dataPath() + "/图多的试卷.docx");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    DocModel m;
    QString err;
    ASSERT_TRUE(ReadDocx(f.readAll(), m, &err)) << err.toStdString();
    std::vector<int> shown;
    for (auto it = m.objects.cbegin(); it != m.objects.cend(); ++it)
        if (!it->mediaPart.isEmpty())
            shown.push_back(it.key());
    ASSERT_EQ(shown.size(), size_t(kQuestions));
    for (int i = 0; i < kQuestions; ++i) {
        const QImage img = m.objectImage(shown[size_t(i)]);
        ASSERT_FALSE(img.isNull()) << i;
        EXPECT_EQ(img.pixelColor(1, 1).rgb(), colours[size_t(i)].rgb()) << i;
    }
    paper.Close(wdDoNotSaveChanges);
}

TEST_F(CarryTest, RelationshipsAndTypesAddedLeaveTheRestOfTheirPartsAsWritten)
{
    struct Case
    {
        const char* name;
        QByteArray rels, types;
        bool verbatim; // whether what stood there stays byte for byte
    };
    const QByteArray styles =
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
        "Target=\"styles.xml\"/>";
    const QByteArray mainType =
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>";
    const QByteArray defaults = "<Default Extension=\"rels\" "
                                "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                                "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
    const Case cases[] = {
        {"prefixes, comments and spaces",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<!-- 手工写的 -->\r\n"
         "<pr:Relationships xmlns:pr=\"" +
             QByteArray(kRelsNs) + "\">\r\n  <pr:Relationship Id=\"rIdS\" " + styles +
             "\r\n  <!-- 备注 & 说明 -->\r\n</pr:Relationships >\r\n",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ct:Types xmlns:ct=\"" + QByteArray(kTypesNs) +
             "\">\n  " + QByteArray(defaults).replace("<Default", "<ct:Default") +
             "\n  <!-- 没有 bmp -->\n  <ct:Override PartName=\"/word/document.xml\" " + mainType +
             "\n</ct:Types>\n\n",
         true},
        {"a default namespace, one element a line",
         "<?xml version=\"1.0\"?>\n<Relationships xmlns=\"" + QByteArray(kRelsNs) +
             "\">\n\t<Relationship Id=\"rIdS\"\n\t\t" + styles + "\n</Relationships>",
         "<Types xmlns=\"" + QByteArray(kTypesNs) + "\">" + defaults +
             "\n<Override PartName=\"/word/document.xml\" " + mainType + "</Types>",
         true},
        {"a comment after the root",
         "<?xml version=\"1.0\"?><Relationships xmlns=\"" + QByteArray(kRelsNs) +
             "\"><Relationship Id=\"rIdS\" " + styles + "</Relationships><!-- 尾注 -->",
         "<Types xmlns=\"" + QByteArray(kTypesNs) + "\">" + defaults +
             "<Override PartName=\"/word/document.xml\" " + mainType + "</Types><?pi 尾?>",
         false},
    };
    const QByteArray bmp = Picture(Qt::blue, "bmp");
    // The link's address needs escaping in the relationship that leads to it.
    const QString address = "http://example.com/?a=1&b=\"2\"";
    const QString question = write("题.docx", PictureQuestion("带图的题", "bmp", bmp, address));
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMap<QString, QByteArray> parts = Parts(Para({}, "试卷"), {}, {{"word/styles.xml", StylesXml({})}});
        parts["word/_rels/document.xml.rels"] = c.rels;
        parts["[Content_Types].xml"] = c.types;
        Document paper = app->Documents().Open(write(QStringLiteral("卷%1.docx").arg(++n), Zip(parts)));
        ASSERT_FALSE(paper.IsNull());
        paper.Activate();
        Selection s = app->Selection();
        for (int i = 0; i < 2; ++i) {
            s.EndKey(wdStory);
            ASSERT_TRUE(s.InsertFile(question));
        }
        const Saved saved = save(paper, QStringLiteral("卷%1存.docx").arg(n));
        const QByteArray rels = saved.parts.value("word/_rels/document.xml.rels");
        const QByteArray types = saved.parts.value("[Content_Types].xml");
        // What was there stays, in its own namespace, with two pictures, two links and the
        // pictures' types added.
        const std::vector<Element> relEls = ElementsOf(rels);
        QStringList ids, media, links;
        for (const Element& e : relEls)
            if (e.name == "Relationship") {
                EXPECT_EQ(e.ns, QString::fromLatin1(kRelsNs));
                ids << e.attrs.value("Id").toString();
                if (e.attrs.value("Type").endsWith(QLatin1String("/image")))
                    media << DocModel::ResolveTarget("word", e.attrs.value("Target").toString());
                if (e.attrs.value("TargetMode") == QLatin1String("External"))
                    links << e.attrs.value("Target").toString();
            }
        ASSERT_FALSE(ids.isEmpty()) << rels.toStdString();
        EXPECT_EQ(ids.first(), "rIdS");
        EXPECT_EQ(ids.size(), 5) << rels.toStdString();
        EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), 5);
        EXPECT_EQ(links, (QStringList{address, address}));
        ASSERT_EQ(media.size(), 2) << rels.toStdString();
        QStringList typed;
        for (const Element& e : ElementsOf(types))
            if (e.name == "Override") {
                EXPECT_EQ(e.ns, QString::fromLatin1(kTypesNs));
                typed << e.attrs.value("PartName").toString();
            }
        EXPECT_EQ(typed, (QStringList{"/word/document.xml", '/' + media[0], '/' + media[1]}))
            << types.toStdString();
        for (const QString& p : media)
            EXPECT_EQ(saved.parts.value(p), bmp);
        if (c.verbatim) {
            // The old bytes around one run of added elements.
            const auto expectAddedBefore = [](const QByteArray& before, const QByteArray& after,
                                              const char* end, const QString& element, int count) {
                const qsizetype at = before.lastIndexOf(end);
                ASSERT_GT(at, 0);
                EXPECT_TRUE(after.startsWith(before.left(at))) << after.toStdString();
                EXPECT_TRUE(after.endsWith(before.mid(at))) << after.toStdString();
                const QString added = QString::fromUtf8(after.mid(at, after.size() - before.size()));
                const QRegularExpression run("^(<" + element + " [^<>]*/>){" + QString::number(count) + "}$");
                EXPECT_TRUE(run.match(added).hasMatch()) << added.toStdString();
            };
            const bool prefixed = c.rels.contains("<pr:");
            expectAddedBefore(c.rels, rels, prefixed ? "</pr:Relationships" : "</Relationships",
                              prefixed ? "pr:Relationship" : "Relationship", 4);
            expectAddedBefore(c.types, types, prefixed ? "</ct:Types" : "</Types",
                              prefixed ? "ct:Override" : "Override", 2);
        }
        // And the paper opens again with both pictures.
        Document again = app->Documents().Open(dataPath() + QStringLiteral("/卷%1存.docx").arg(n));
        ASSERT_FALSE(again.IsNull());
        EXPECT_EQ(again.InlineShapes().Count(), 2);
        again.Close(wdDoNotSaveChanges);
        paper.Close(wdDoNotSaveChanges);
    }
}
