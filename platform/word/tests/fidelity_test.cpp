// What documents saved by Word hold around tables and in headers survives a read and a save.
#include "platform/word/docimpl.h"
#include "platform/word/docx.h"
#include "platform/word/tables.h"
#include "platform/word/tests/app_fixture.h"
#include "platform/word/tests/docx_maker.h"

#include <QFile>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <sstream>

using namespace word;

namespace {

QString Cell(const QString& text, const QString& pr = {})
{
    return "<w:tc><w:tcPr><w:tcW w:w=\"1000\" w:type=\"dxa\"/>" + pr + "</w:tcPr><w:p><w:r><w:t>" + text +
           "</w:t></w:r></w:p></w:tc>";
}

// A table as Word writes one: grid offsets, wrappers around rows and cells, marks between rows.
QString WordTable()
{
    const QString grid = "<w:tblGrid><w:gridCol w:w=\"1000\"/><w:gridCol w:w=\"1000\"/>"
                         "<w:gridCol w:w=\"1000\"/></w:tblGrid>";
    return "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr>" + grid +
           "<w:bookmarkStart w:id=\"7\" w:name=\"表前\"/>"
           "<w:tr><w:trPr><w:gridBefore w:val=\"1\"/></w:trPr>" +
           Cell("甲") + Cell("乙") +
           "</w:tr>"
           "<w:commentRangeStart w:id=\"3\"/>"
           "<w:sdt><w:sdtPr><w:alias w:val=\"行控件\"/><w:id w:val=\"11\"/></w:sdtPr><w:sdtContent>"
           "<w:tr>" +
           Cell("丙") + Cell("丁") + Cell("戊") +
           "</w:tr></w:sdtContent></w:sdt>"
           "<w:bookmarkEnd w:id=\"7\"/>"
           "<w:customXml w:uri=\"urn:x\" w:element=\"行\"><w:tr><w:trPr><w:gridAfter w:val=\"2\"/></w:trPr>" +
           Cell("己") +
           "</w:tr></w:customXml>"
           "<w:tr>"
           "<w:sdt><w:sdtPr><w:id w:val=\"12\"/></w:sdtPr><w:sdtContent>" +
           Cell("庚") + "</w:sdtContent></w:sdt>" + Cell("辛", "<w:gridSpan w:val=\"2\"/>") +
           "<w:bookmarkStart w:id=\"8\" w:name=\"行末\"/><w:bookmarkEnd w:id=\"8\"/>"
           "</w:tr><w:commentRangeEnd w:id=\"3\"/></w:tbl>";
}

QString BareTable()
{
    return "<w:tbl><w:tblGrid><w:gridCol w:w=\"2000\"/></w:tblGrid><w:tr>" + Cell("无属性") +
           "</w:tr></w:tbl>";
}

QByteArray WordDocument()
{
    const QString header =
        QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:hdr ") + wordtest::kNs +
        "><w:p><w:bookmarkStart w:id=\"20\" w:name=\"页眉书签\"/><w:r><w:t>页眉</w:t></w:r>"
        "<w:bookmarkEnd w:id=\"20\"/></w:p></w:hdr>";
    return wordtest::Docx(
        "<w:p><w:r><w:t>前</w:t></w:r></w:p>" + WordTable() + "<w:p/>" + BareTable() +
            "<w:p><w:bookmarkStart w:id=\"9\" w:name=\"正文\"/><w:r><w:t>后</w:t></w:r>"
            "<w:bookmarkEnd w:id=\"9\"/></w:p>"
            "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId9\"/></w:sectPr>",
        "<Relationship Id=\"rId9\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header\" "
        "Target=\"header1.xml\"/>",
        {{"word/header1.xml", header.toUtf8()}});
}

QStringList Texts(pugi::xml_node n, const char* path)
{
    QStringList out;
    for (const pugi::xpath_node& x : n.select_nodes(path))
        out << QString::fromUtf8(x.node().child_value());
    return out;
}

class FidelityTest : public wordtest::AppTest
{
};

TEST_F(FidelityTest, TablesKeepGridOffsetsWrappersAndMarks)
{
    DocModel m;
    QString err;
    ASSERT_TRUE(ReadDocx(WordDocument(), m, &err)) << err.toStdString();
    const QString text = m.body()->toPlainText();
    for (const char* s : {"甲", "丙", "戊", "己", "庚", "辛", "无属性"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
    const QByteArray once = WriteDocx(m);
    DocModel again;
    ASSERT_TRUE(ReadDocx(once, again, &err)) << err.toStdString();
    const QByteArray twice = WriteDocx(again);
    // A second round changes nothing more.
    EXPECT_EQ(QString::fromUtf8(again.parts.value("word/document.xml")).toStdString(),
              QString::fromUtf8(m.parts.value("word/document.xml")).toStdString());
    EXPECT_EQ(again.parts.value("word/header1.xml"), m.parts.value("word/header1.xml"));
    (void)twice;

    pugi::xml_document d;
    const QByteArray xml = m.parts.value("word/document.xml");
    ASSERT_TRUE(d.load_buffer(xml.constData(), size_t(xml.size()))) << xml.toStdString();
    pugi::xml_node tbl = d.select_node("//w:tbl").node();
    ASSERT_TRUE(tbl);
    // Every row keeps its cells, and only them.
    struct Row
    {
        const char* path;
        QStringList texts;
    } rows[] = {
        {"w:tr", {"甲", "乙", "庚", "辛"}},
        {"w:sdt/w:sdtContent/w:tr", {"丙", "丁", "戊"}},
        {"w:customXml/w:tr", {"己"}},
    };
    for (const Row& r : rows) {
        QStringList got;
        for (const pugi::xpath_node& tr : tbl.select_nodes(r.path))
            got << Texts(tr.node(), ".//w:tc//w:t");
        EXPECT_EQ(got, r.texts) << r.path;
    }
    EXPECT_EQ(tbl.select_nodes("w:tr[1]/w:tc").size(), 2u);
    EXPECT_STREQ(tbl.select_node("w:tr[1]/w:trPr/w:gridBefore").node().attribute("w:val").value(), "1");
    EXPECT_STREQ(tbl.select_node("w:customXml/w:tr/w:trPr/w:gridAfter").node().attribute("w:val").value(),
                 "2");
    EXPECT_STREQ(tbl.select_node("w:sdt/w:sdtPr/w:alias").node().attribute("w:val").value(), "行控件");
    EXPECT_STREQ(tbl.select_node("w:customXml").node().attribute("w:element").value(), "行");
    EXPECT_TRUE(tbl.select_node("w:tr[2]/w:sdt/w:sdtContent/w:tc"));
    EXPECT_TRUE(tbl.select_node("w:commentRangeStart[@w:id='3']"));
    EXPECT_TRUE(tbl.select_node("w:commentRangeEnd[@w:id='3']"));
    EXPECT_EQ(tbl.select_node("w:tr[2]/w:tc/w:tcPr/w:gridSpan").node().attribute("w:val").as_int(), 2);
    // The bare table stays bare.
    pugi::xml_node bare = d.select_node("//w:tbl[2]").node();
    if (!bare)
        bare = d.select_nodes("//w:tbl")[1].node();
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare.child("w:tblPr"));
    // Bookmarks: by name, with ids unique across the parts and every start ended.
    QStringList names;
    for (const pugi::xpath_node& b : d.select_nodes("//w:bookmarkStart"))
        names << QString::fromUtf8(b.node().attribute("w:name").value());
    QStringList expected{"正文", "表前", "行末"};
    names.sort();
    expected.sort();
    EXPECT_EQ(names, expected);
    EXPECT_EQ(d.select_nodes("//w:bookmarkEnd").size(), 3u);
    pugi::xml_document h;
    const QByteArray hx = m.parts.value("word/header1.xml");
    ASSERT_TRUE(h.load_buffer(hx.constData(), size_t(hx.size())));
    pugi::xml_node hb = h.select_node("//w:bookmarkStart").node();
    EXPECT_STREQ(hb.attribute("w:name").value(), "页眉书签");
    const QString hid = QString::fromUtf8(hb.attribute("w:id").value());
    EXPECT_TRUE(h.select_node(("//w:bookmarkEnd[@w:id='" + hid + "']").toUtf8().constData()));
    for (const pugi::xpath_node& b : d.select_nodes("//w:bookmarkStart"))
        EXPECT_NE(QString::fromUtf8(b.node().attribute("w:id").value()), hid);
}

TEST_F(FidelityTest, CellsSkipTheGridOffsetsAndRowsConvertWithTheirWrappers)
{
    const QString path = dataPath() + "/word.docx";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(WordDocument());
    }
    Document d = app->Documents().Open(path);
    ASSERT_FALSE(d.IsNull());
    Table t = d.Tables().Item(1);
    ASSERT_FALSE(t.IsNull());
    EXPECT_EQ(t.Rows().Count(), 4);
    EXPECT_TRUE(t.Cell(1, 1).Range().Text().startsWith("甲"));
    EXPECT_TRUE(t.Cell(1, 3).IsNull());
    EXPECT_TRUE(t.Cell(3, 1).Range().Text().startsWith("己"));
    EXPECT_TRUE(t.Cell(3, 2).IsNull());
    EXPECT_TRUE(t.Cell(4, 2).Range().Text().startsWith("辛"));
    // The wrapped row goes to text; the wrapper's opening and closing leave with it, and
    // what is left still saves as a valid table.
    t.Cell(2, 1).Select();
    ASSERT_FALSE(app->Selection().Rows().ConvertToText(wdSeparateByParagraphs).IsNull());
    EXPECT_EQ(d.Tables().Count(), 3);
    ASSERT_TRUE(d.SaveAs(path));
    DocModel m;
    QString err;
    ASSERT_TRUE(LoadDocumentFile(path, m, &err)) << err.toStdString();
    pugi::xml_document x;
    const QByteArray xml = m.parts.value("word/document.xml");
    ASSERT_TRUE(x.load_buffer(xml.constData(), size_t(xml.size()))) << xml.toStdString();
    EXPECT_EQ(x.select_nodes("//w:tbl").size(), 3u);
    EXPECT_TRUE(x.select_node("//w:p/w:r/w:t[text()='丁']"));
}

// A document as another program saves one: theme colours on text, shading and borders, and a
// text box in a choice with a VML fallback.
const char kForeignRoot[] =
    "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
    "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\" "
    "xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
    "xmlns:w10=\"urn:schemas-microsoft-com:office:word\" mc:Ignorable=\"\">";

const char kThemeColour[] = "<w:color w:val=\"2F5496\" w:themeColor=\"accent1\" w:themeShade=\"BF\"/>";
const char kThemeUnderline[] = "<w:u w:val=\"wave\" w:color=\"ED7D31\" w:themeColor=\"accent2\"/>";
const char kThemeShading[] = "<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"DEEAF6\" "
                             "w:themeFill=\"accent5\" w:themeFillTint=\"33\"/>";
const char kThemeBorder[] = "<w:top w:val=\"single\" w:sz=\"4\" w:space=\"1\" w:color=\"4472C4\" "
                            "w:themeColor=\"accent1\" w:themeTint=\"99\"/>";

QString TextBoxInAChoice()
{
    return "<mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing><wp:anchor distT=\"0\" distB=\"0\" "
           "distL=\"114300\" distR=\"114300\" simplePos=\"0\" relativeHeight=\"251659264\" behindDoc=\"0\" "
           "locked=\"0\" layoutInCell=\"1\" allowOverlap=\"1\"><wp:simplePos x=\"0\" y=\"0\"/>"
           "<wp:positionH relativeFrom=\"column\"><wp:posOffset>127000</wp:posOffset></wp:positionH>"
           "<wp:positionV relativeFrom=\"paragraph\"><wp:posOffset>508000</wp:posOffset></wp:positionV>"
           "<wp:extent cx=\"1828800\" cy=\"914400\"/><wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/>"
           "<wp:wrapNone/><wp:docPr id=\"1\" name=\"文本框 1\"/><wp:cNvGraphicFramePr/><a:graphic>"
           "<a:graphicData uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\">"
           "<wps:wsp><wps:cNvSpPr txBox=\"1\"/><wps:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext "
           "cx=\"1828800\" cy=\"914400\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom>"
           "<a:solidFill><a:srgbClr val=\"FFFFFF\"/></a:solidFill><a:ln w=\"6350\"><a:solidFill>"
           "<a:srgbClr val=\"000000\"/></a:solidFill></a:ln></wps:spPr><wps:txbx><w:txbxContent><w:p>"
           "<w:r><w:t>框中文字</w:t></w:r></w:p></w:txbxContent></wps:txbx><wps:bodyPr rot=\"0\" "
           "vert=\"horz\" wrap=\"square\" lIns=\"91440\" tIns=\"45720\" rIns=\"91440\" bIns=\"45720\" "
           "anchor=\"t\"><a:noAutofit/></wps:bodyPr></wps:wsp></a:graphicData></a:graphic></wp:anchor>"
           "</w:drawing></mc:Choice><mc:Fallback><w:pict><v:shapetype id=\"_x0000_t202\" "
           "coordsize=\"21600,21600\" o:spt=\"202\" path=\"m,l,21600r21600,l21600,xe\"><v:stroke "
           "joinstyle=\"miter\"/><v:path gradientshapeok=\"t\" o:connecttype=\"rect\"/></v:shapetype>"
           "<v:shape id=\"文本框 1\" o:spid=\"_x0000_s1026\" type=\"#_x0000_t202\" "
           "style=\"position:absolute;margin-left:10pt;margin-top:40pt;width:2in;height:1in;"
           "z-index:251659264\" fillcolor=\"white\" strokeweight=\".5pt\"><v:textbox><w:txbxContent>"
           "<w:p><w:r><w:t>框中文字</w:t></w:r></w:p></w:txbxContent></v:textbox><w10:wrap "
           "anchorx=\"margin\"/></v:shape></w:pict></mc:Fallback></mc:AlternateContent>";
}

QByteArray ForeignDocument()
{
    const QString body =
        QString("<w:p><w:pPr><w:pBdr>") + kThemeBorder + "</w:pBdr>" + kThemeShading +
        "</w:pPr><w:r><w:rPr>" + kThemeColour + kThemeUnderline +
        "</w:rPr><w:t>主题色</w:t></w:r><w:r><w:rPr>" + kThemeShading + "</w:rPr><w:t>底纹</w:t></w:r><w:r>" +
        TextBoxInAChoice() + "</w:r></w:p><w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblBorders>" +
        kThemeBorder +
        "</w:tblBorders></w:tblPr><w:tblGrid><w:gridCol w:w=\"2000\"/></w:tblGrid><w:tr><w:tc><w:tcPr>"
        "<w:tcW w:w=\"2000\" w:type=\"dxa\"/><w:tcBorders>" +
        kThemeBorder + "</w:tcBorders>" + kThemeShading +
        "</w:tcPr><w:p><w:r><w:t>格</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/>";
    QMap<QString, QByteArray> parts = wordtest::Parts("");
    parts["word/document.xml"] = (QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + kForeignRoot +
                                  "<w:body>" + body + "</w:body></w:document>")
                                     .toUtf8();
    return wordtest::Zip(parts);
}

// The element at `path` of a part, as XML.
QString NodeAt(const QByteArray& xml, const char* path)
{
    pugi::xml_document d;
    if (!d.load_buffer(xml.constData(), size_t(xml.size())))
        return {};
    std::ostringstream os;
    d.select_node(path).node().print(os, "", pugi::format_raw);
    return QString::fromStdString(os.str());
}

QByteArray SavedDocumentXml(const QString& path)
{
    QMap<QString, QByteArray> parts;
    QString err;
    ReadZip(qbtest::FileBytes(path), parts, &err);
    return parts.value("word/document.xml");
}

TEST_F(FidelityTest, ForeignThemeColoursAndFallbacksSurviveASave)
{
    const QString path = dataPath() + "/外来.docx";
    ASSERT_TRUE(qbtest::WriteBytes(path, ForeignDocument()));
    const QByteArray original =
        NodeAt("<?xml version=\"1.0\"?>" + QByteArray(kForeignRoot) + "<w:body><w:p><w:r>" +
                   TextBoxInAChoice().toUtf8() + "</w:r></w:p></w:body></w:document>",
               "//mc:AlternateContent")
            .toUtf8();
    ASSERT_FALSE(original.isEmpty());

    Document d = app->Documents().Open(path);
    ASSERT_FALSE(d.IsNull()) << app->LastError().toStdString();
    ASSERT_EQ(d.Shapes().Count(), 1);
    const QString kept = dataPath() + "/外来-保存.docx";
    ASSERT_TRUE(d.SaveAs(kept)) << app->LastError().toStdString();
    const QString xml = QString::fromUtf8(SavedDocumentXml(kept));
    EXPECT_TRUE(xml.contains(QString(kThemeColour) + kThemeUnderline)) << xml.toStdString();
    EXPECT_EQ(xml.count(kThemeShading), 3) << xml.toStdString();
    EXPECT_EQ(xml.count(kThemeBorder), 3) << xml.toStdString();
    // The unchanged text box goes back with its fallback, as it came.
    EXPECT_EQ(NodeAt(xml.toUtf8(), "//mc:AlternateContent"), QString::fromUtf8(original))
        << xml.toStdString();

    // A colour given to the text replaces the theme's; the edited text box loses its fallback.
    Range first = d.Paragraphs().Item(1).Range();
    first.SetRange(first.Start(), first.Start() + 3);
    first.Font().Color(0x0000FF);
    ASSERT_TRUE(d.Shapes().Item(1).TextFrame().TextRange().Text("新的文字"));
    const QString edited = dataPath() + "/外来-改过.docx";
    ASSERT_TRUE(d.SaveAs(edited)) << app->LastError().toStdString();
    const QString changed = QString::fromUtf8(SavedDocumentXml(edited));
    EXPECT_TRUE(changed.contains("<w:color w:val=\"FF0000\"/>")) << changed.toStdString();
    EXPECT_FALSE(changed.contains("w:themeColor=\"accent1\" w:themeShade")) << changed.toStdString();
    EXPECT_FALSE(changed.contains("mc:Fallback")) << changed.toStdString();
    EXPECT_EQ(changed.count(kThemeShading), 3);
    d.Close(wdDoNotSaveChanges);

    Document again = app->Documents().Open(edited);
    ASSERT_FALSE(again.IsNull()) << app->LastError().toStdString();
    ASSERT_EQ(again.Shapes().Count(), 1);
    EXPECT_EQ(again.Shapes().Item(1).TextFrame().TextRange().Text(), "新的文字");
    again.Close(wdDoNotSaveChanges);
}

// Content inserted from another document may use prefixes that only its root declared: the
// saved document declares them, or Word would refuse it.
TEST_F(FidelityTest, ContentFromAnotherDocumentBringsItsNamespaces)
{
    const QString source = dataPath() + "/来源.docx";
    QMap<QString, QByteArray> parts =
        wordtest::Parts("<w:p w14:paraId=\"1A2B3C4D\"><w:pPr><w15:collapsed w:val=\"1\"/></w:pPr>"
                        "<w:r><w:rPr><x:mark x:v=\"1\"/></w:rPr><w:t>带扩展</w:t></w:r></w:p>");
    parts["word/document.xml"].replace("xmlns:x=",
                                       "xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\" "
                                       "xmlns:w15=\"http://schemas.microsoft.com/office/word/2012/wordml\" "
                                       "xmlns:x=");
    ASSERT_TRUE(qbtest::WriteBytes(source, wordtest::Zip(parts)));
    Document d = app->Documents().Add();
    ASSERT_TRUE(app->Selection().InsertFile(source)) << app->LastError().toStdString();
    const QString saved = dataPath() + "/插入后.docx";
    ASSERT_TRUE(d.SaveAs(saved)) << app->LastError().toStdString();
    d.Close(wdDoNotSaveChanges);
    const QString xml = QString::fromUtf8(SavedDocumentXml(saved));
    EXPECT_TRUE(xml.contains("<x:mark x:v=\"1\"/>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<w15:collapsed")) << xml.toStdString();
    Document back = app->Documents().Open(saved);
    ASSERT_FALSE(back.IsNull()) << app->LastError().toStdString();
    EXPECT_TRUE(back.Content().Text().contains("带扩展"));
    back.Close(wdDoNotSaveChanges);
}

} // namespace
