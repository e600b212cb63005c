// What documents saved by Word hold around tables and in headers survives a read and a save.
#include "platform/word/docimpl.h"
#include "platform/word/docx.h"
#include "platform/word/tables.h"
#include "platform/word/tests/app_fixture.h"
#include "platform/word/tests/docx_maker.h"

#include <QFile>
#include <gtest/gtest.h>
#include <pugixml.hpp>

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

} // namespace
