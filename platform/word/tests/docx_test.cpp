// Reading and writing .docx packages: round trips keep content, bad input is refused.
#include "platform/word/docx.h"
#include "platform/word/tests/docx_maker.h"
#include "platform/word/xmlrules.h"
#include "tests/harness/harness.h"

#include <QDir>
#include <QFile>
#include <QTextBlock>
#include <QTextTable>
#include <functional>
#include <gtest/gtest.h>

using namespace word;
using wordtest::Docx;

namespace {

QStringList Blocks(DocModel& m)
{
    QStringList out;
    for (QTextBlock b = m.body()->begin(); b.isValid(); b = b.next())
        if (!(b.blockFormat().property(P_Phantom).toBool() && b.length() <= 1))
            out << b.text();
    return out;
}

// The char format at the first occurrence of `text`.
QTextCharFormat FormatAt(DocModel& m, const QString& text)
{
    QTextCursor c = m.body()->find(text);
    if (c.isNull())
        return {};
    QTextCursor at(m.body());
    at.setPosition(c.selectionStart() + 1);
    return at.charFormat();
}

QTextBlockFormat BlockOf(DocModel& m, const QString& text)
{
    QTextCursor c = m.body()->find(text);
    return c.isNull() ? QTextBlockFormat() : c.block().blockFormat();
}

QTextTable* FirstTable(DocModel& m)
{
    for (QTextFrame* f : m.body()->rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f))
            return t;
    return nullptr;
}

struct RoundTrip
{
    const char* name;
    QString body;
    QString rels;
    QMap<QString, QByteArray> extra;
    std::function<void(DocModel&)> check;
    QStringList keep; // written document.xml must contain these
};

const QString kRelImg = "<Relationship Id=\"rIdImg\" "
                        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
                        "Target=\"media/image1.png\"/>";

std::vector<RoundTrip> Cases()
{
    std::vector<RoundTrip> cases;
    cases.push_back(
        {"run formatting",
         "<w:p><w:r><w:rPr><w:rFonts w:ascii=\"Arial\" w:eastAsia=\"黑体\" w:hint=\"eastAsia\"/><w:b/><w:i/>"
         "<w:color w:val=\"FF0000\"/><w:sz w:val=\"28\"/><w:u "
         "w:val=\"double\"/></w:rPr><w:t>粗体标题</w:t></w:r>"
         "<w:r><w:rPr><w:vertAlign w:val=\"superscript\"/></w:rPr><w:t>2</w:t></w:r>"
         "<w:r><w:rPr><w:vertAlign w:val=\"subscript\"/><w:position w:val=\"-4\"/></w:rPr><w:t>n</w:t></w:r>"
         "<w:r><w:rPr><w:vanish/></w:rPr><w:t>@12)</w:t></w:r>"
         "<w:r><w:rPr><w:highlight w:val=\"yellow\"/><x:mystery/></w:rPr><w:t xml:space=\"preserve\"> 尾 "
         "</w:t></w:r></w:p>",
         {},
         {},
         [](DocModel& m) {
             EXPECT_EQ(Blocks(m), QStringList{"粗体标题2n@12) 尾 "});
             const QTextCharFormat t = FormatAt(m, "粗体");
             EXPECT_EQ(t.property(P_EastAsiaFont).toString(), "黑体");
             EXPECT_EQ(t.property(P_AsciiFont).toString(), "Arial");
             EXPECT_EQ(t.fontWeight(), QFont::Bold);
             EXPECT_TRUE(t.fontItalic());
             EXPECT_DOUBLE_EQ(t.fontPointSize(), 14);
             EXPECT_EQ(t.property(P_Underline).toString(), "double");
             EXPECT_EQ(t.foreground().color(), QColor(Qt::red));
             EXPECT_EQ(FormatAt(m, "2n").verticalAlignment(), QTextCharFormat::AlignSuperScript);
             EXPECT_EQ(FormatAt(m, "n@").verticalAlignment(), QTextCharFormat::AlignSubScript);
             EXPECT_EQ(FormatAt(m, "n@").property(P_Position).toInt(), -4);
             EXPECT_TRUE(FormatAt(m, "@12").property(P_Hidden).toBool());
             EXPECT_FALSE(t.property(P_Hidden).toBool());
         },
         {"w:hint=\"eastAsia\"", "<w:highlight w:val=\"yellow\"/>", "<x:mystery/>", "<w:vanish/>"}});
    cases.push_back(
        {"paragraph formatting",
         "<w:p><w:pPr><w:pStyle w:val=\"2\"/><w:keepNext/><w:spacing w:before=\"120\" w:after=\"60\" "
         "w:line=\"360\" w:lineRule=\"auto\"/><w:ind w:firstLineChars=\"200\" w:firstLine=\"420\"/><w:jc "
         "w:val=\"center\"/></w:pPr><w:r><w:t>居中段落</w:t></w:r></w:p>"
         "<w:p><w:pPr><w:spacing w:line=\"400\" w:lineRule=\"exact\"/><w:ind w:left=\"720\" w:right=\"360\" "
         "w:hanging=\"360\"/><w:jc w:val=\"distribute\"/></w:pPr><w:r><w:t>悬挂缩进</w:t></w:r></w:p>",
         {},
         {},
         [](DocModel& m) {
             const QTextBlockFormat a = BlockOf(m, "居中"), b = BlockOf(m, "悬挂");
             EXPECT_EQ(a.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
             EXPECT_EQ(a.property(P_FirstLineChars).toInt(), 200);
             EXPECT_DOUBLE_EQ(a.textIndent(), 21);
             EXPECT_DOUBLE_EQ(a.topMargin(), 6);
             EXPECT_DOUBLE_EQ(a.bottomMargin(), 3);
             EXPECT_EQ(a.lineHeightType(), QTextBlockFormat::ProportionalHeight);
             EXPECT_DOUBLE_EQ(a.lineHeight(), 150);
             EXPECT_EQ(a.property(P_PStyle).toString(), "2");
             EXPECT_DOUBLE_EQ(b.leftMargin(), 36);
             EXPECT_DOUBLE_EQ(b.rightMargin(), 18);
             EXPECT_DOUBLE_EQ(b.textIndent(), -18);
             EXPECT_EQ(b.lineHeightType(), QTextBlockFormat::FixedHeight);
             EXPECT_DOUBLE_EQ(b.lineHeight(), 20);
             EXPECT_EQ(b.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
         },
         {"<w:keepNext/>", "w:firstLineChars=\"200\"", "<w:jc w:val=\"distribute\"/>",
          "w:lineRule=\"exact\""}});
    cases.push_back(
        {"simple and complex fields",
         "<w:p><w:fldSimple w:instr=\" AUTONUM \\* CHINESENUM3 \"><w:r><w:t>一</w:t></w:r></w:fldSimple>"
         "<w:r><w:t>、选择题</w:t></w:r></w:p>"
         "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\"> "
         "LISTNUM "
         "</w:instrText></w:r><w:r><w:instrText>LegalDefault </w:instrText></w:r><w:r><w:fldChar "
         "w:fldCharType=\"separate\"/></w:r><w:r><w:t>1.</w:t></w:r><w:r><w:fldChar "
         "w:fldCharType=\"end\"/></w:r>"
         "<w:r><w:t>题目</w:t></w:r><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> PAGE "
         "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>",
         {},
         {},
         [](DocModel& m) {
             EXPECT_EQ(Blocks(m), (QStringList{"一、选择题", QString("1.题目") + QChar(0x200B)}));
             const QTextCharFormat a = FormatAt(m, "一"), b = FormatAt(m, "1.");
             EXPECT_EQ(a.property(P_FieldCode).toString(), "AUTONUM \\* CHINESENUM3");
             EXPECT_TRUE(a.property(P_FieldSimple).toBool());
             EXPECT_EQ(b.property(P_FieldCode).toString(), "LISTNUM LegalDefault");
             EXPECT_NE(a.property(P_FieldId).toInt(), b.property(P_FieldId).toInt());
             EXPECT_EQ(FormatAt(m, "题目").property(P_FieldId).toInt(), 0);
             EXPECT_EQ(FormatAt(m, QString(QChar(0x200B))).property(P_FieldCode).toString(), "PAGE");
         },
         {"w:fldSimple w:instr=\" AUTONUM \\* CHINESENUM3 \"", "LISTNUM LegalDefault", " PAGE "}});
    cases.push_back(
        {"table with merged cells",
         "<w:tbl><w:tblPr><w:tblStyle w:val=\"TableGrid\"/><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr>"
         "<w:tblGrid><w:gridCol w:w=\"1000\"/><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"3000\"/></w:tblGrid>"
         "<w:tr><w:trPr><w:trHeight w:val=\"500\"/></w:trPr><w:tc><w:tcPr><w:tcW w:w=\"3000\" "
         "w:type=\"dxa\"/>"
         "<w:gridSpan w:val=\"2\"/></w:tcPr><w:p><w:r><w:t>横向合并</w:t></w:r></w:p></w:tc>"
         "<w:tc><w:tcPr><w:vMerge w:val=\"restart\"/><w:vAlign w:val=\"center\"/><w:shd w:val=\"clear\" "
         "w:fill=\"FFFF00\"/></w:tcPr><w:p><w:r><w:t>纵向合并</w:t></w:r></w:p></w:tc></w:tr>"
         "<w:tr><w:tc><w:p><w:r><w:t>甲</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>乙</w:t></w:r></w:p>"
         "<w:p><w:r><w:t>乙二</w:t></w:r></w:p></w:tc><w:tc><w:tcPr><w:vMerge/></w:tcPr><w:p/></w:tc></w:tr>"
         "</w:tbl><w:p><w:r><w:t>表后</w:t></w:r></w:p>",
         {},
         {},
         [](DocModel& m) {
             QTextTable* t = FirstTable(m);
             ASSERT_NE(t, nullptr);
             EXPECT_EQ(t->rows(), 2);
             EXPECT_EQ(t->columns(), 3);
             EXPECT_EQ(t->cellAt(0, 0).columnSpan(), 2);
             EXPECT_EQ(t->cellAt(0, 2).rowSpan(), 2);
             EXPECT_EQ(t->cellAt(1, 2).row(), 0);
             EXPECT_EQ(t->cellAt(0, 2).format().toTableCellFormat().property(P_VAlign).toString(), "center");
             EXPECT_EQ(Blocks(m), (QStringList{"横向合并", "纵向合并", "甲", "乙", "乙二", "表后"}));
         },
         {"<w:gridSpan w:val=\"2\"/>", "<w:vMerge w:val=\"restart\"/>", "<w:vMerge/>", "w:fill=\"FFFF00\"",
          "<w:trHeight w:val=\"500\"/>", "<w:gridCol w:w=\"3000\"/>", "<w:vAlign w:val=\"center\"/>",
          "TableGrid"}});
    cases.push_back(
        {"pictures, objects and equations",
         "<w:p><w:r><w:t>图</w:t></w:r><w:r><w:drawing><wp:inline><wp:extent cx=\"127000\" cy=\"254000\"/>"
         "<wp:docPr id=\"1\" name=\"P\"/><a:graphic><a:graphicData><pic:pic><pic:blipFill><a:blip "
         "r:embed=\"rIdImg\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></"
         "w:r>"
         "<w:r><w:object><v:shape style=\"width:30pt;height:20pt\"><v:imagedata r:id=\"rIdImg\"/></v:shape>"
         "<o:OLEObject Type=\"Embed\" ProgID=\"Equation.3\"/></w:object></w:r>"
         "<m:oMath><m:r><m:t>x</m:t></m:r><m:r><m:t>+1</m:t></m:r></m:oMath><w:r><w:t>完</w:t></w:r></w:p>",
         kRelImg,
         {{"word/media/image1.png", wordtest::Png()}},
         [](DocModel& m) {
             const QString obj(QChar::ObjectReplacementCharacter);
             EXPECT_EQ(Blocks(m), QStringList{"图" + obj + obj + obj + "完"});
             QTextCursor c(m.body());
             c.setPosition(2);
             const QTextCharFormat pic = c.charFormat();
             EXPECT_EQ(pic.property(P_ObjKind).toInt(), Obj_Picture);
             EXPECT_EQ(m.objectImage(pic.property(P_ObjId).toInt()).size(), QSize(4, 3));
             EXPECT_NEAR(pic.toImageFormat().width(), 10 * 96 / 72.0, 0.01);
             c.setPosition(3);
             EXPECT_EQ(c.charFormat().property(P_ObjKind).toInt(), Obj_Ole);
             EXPECT_FALSE(m.objectImage(c.charFormat().property(P_ObjId).toInt()).isNull());
             c.setPosition(4);
             EXPECT_EQ(c.charFormat().property(P_ObjKind).toInt(), Obj_Math);
             EXPECT_EQ(c.charFormat().property(P_ObjText).toString(), "x+1");
             EXPECT_EQ(m.parts.value("word/media/image1.png"), wordtest::Png());
         },
         {"r:embed=\"rIdImg\"", "ProgID=\"Equation.3\"", "<m:oMath><m:r><m:t>x</m:t>"}});
    cases.push_back(
        {"bookmarks, hyperlinks and unknown elements",
         "<x:blockThing a=\"1\"/><w:p><w:bookmarkStart w:id=\"0\" "
         "w:name=\"选择题\"/><w:r><w:t>标题</w:t></w:r>"
         "<w:bookmarkEnd w:id=\"0\"/><w:hyperlink w:anchor=\"top\"><w:r><w:t>链接</w:t></w:r></w:hyperlink>"
         "<x:inlineThing/><w:r><w:t>后</w:t></w:r><x:tail/></w:p>",
         {},
         {},
         [](DocModel& m) {
             ASSERT_EQ(m.bookmarks.size(), 1u);
             EXPECT_EQ(m.bookmarks[0].name, "选择题");
             EXPECT_EQ(m.bookmarks[0].range.selectedText(), "标题");
             EXPECT_EQ(FormatAt(m, "链接").anchorHref(), "#top");
             EXPECT_EQ(Blocks(m), QStringList{"标题链接后"});
         },
         {"<x:blockThing a=\"1\"/><w:p>", "w:name=\"选择题\"/><w:r>", "<w:hyperlink w:anchor=\"top\">",
          "<x:inlineThing/><w:r>", "<x:tail/></w:p>"}});
    cases.push_back(
        {"section, headers and footers",
         "<w:p><w:r><w:t>正文</w:t></w:r></w:p><w:sectPr><w:headerReference w:type=\"default\" "
         "r:id=\"rIdH\"/>"
         "<w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/><w:pgMar w:top=\"1000\" "
         "w:right=\"1100\" "
         "w:bottom=\"1200\" w:left=\"1300\" w:header=\"500\" w:footer=\"600\" w:gutter=\"0\"/><w:titlePg/>"
         "</w:sectPr>",
         "<Relationship Id=\"rIdH\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header\" "
         "Target=\"header1.xml\"/>",
         {{"word/header1.xml",
           QString("<?xml version=\"1.0\"?><w:hdr %1><w:p><w:r><w:t>页眉文字</w:t></w:r></w:p></w:hdr>")
               .arg(wordtest::kNs)
               .toUtf8()},
          {"word/styles.xml", "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/"
                              "main\"><w:style w:styleId=\"2\"/></w:styles>"}},
         [](DocModel& m) {
             EXPECT_DOUBLE_EQ(m.pageSetup.pageWidth, 16838 / 20.0);
             EXPECT_DOUBLE_EQ(m.pageSetup.left, 65);
             EXPECT_DOUBLE_EQ(m.pageSetup.top, 50);
             EXPECT_TRUE(m.pageSetup.differentFirstPage);
             EXPECT_TRUE(m.pageSetup.landscape);
             ASSERT_EQ(m.headersFooters.size(), 1u);
             EXPECT_EQ(m.headersFooters[0].doc->toPlainText(), "页眉文字");
             EXPECT_TRUE(m.parts.value("word/styles.xml").contains("w:styleId=\"2\""));
         },
         {"<w:headerReference w:type=\"default\" r:id=\"rIdH\"/>", "<w:titlePg/>", "w:left=\"1300\""}});
    return cases;
}

class DocxRoundTrip : public qbtest::ProgramFolderTest
{
};

TEST_F(DocxRoundTrip, KeepsContentFormattingAndUnknownParts)
{
    for (const RoundTrip& rt : Cases()) {
        SCOPED_TRACE(rt.name);
        DocModel m;
        QString err;
        ASSERT_TRUE(ReadDocx(Docx(rt.body, rt.rels, rt.extra), m, &err)) << err.toStdString();
        rt.check(m);
        const QByteArray saved = WriteDocx(m);
        ASSERT_FALSE(saved.isEmpty());
        const QString xml = QString::fromUtf8(m.parts.value("word/document.xml"));
        for (const QString& k : rt.keep)
            EXPECT_TRUE(xml.contains(k)) << "lost: " << k.toStdString() << "\n" << xml.toStdString();
        DocModel again;
        ASSERT_TRUE(ReadDocx(saved, again, &err)) << err.toStdString();
        rt.check(again);
        WriteDocx(again);
        EXPECT_EQ(QString::fromUtf8(again.parts.value("word/document.xml")), xml) << "second save differs";
        for (const QString& part : m.parts.keys())
            EXPECT_TRUE(again.parts.contains(part)) << part.toStdString();
    }
}

TEST_F(DocxRoundTrip, EditedFormattingIsWrittenInSchemaOrder)
{
    DocModel m;
    QString err;
    ASSERT_TRUE(ReadDocx(Docx("<w:p><w:pPr><w:jc w:val=\"left\"/><w:ind w:left=\"100\"/></w:pPr><w:r><w:rPr>"
                              "<w:u w:val=\"single\"/></w:rPr><w:t>改</w:t></w:r></w:p>"),
                         m, &err));
    QTextCursor c(m.body());
    c.select(QTextCursor::BlockUnderCursor);
    QTextCharFormat f;
    f.setFontPointSize(16);
    f.setFontWeight(QFont::Bold);
    c.mergeCharFormat(f);
    QTextBlockFormat bf;
    bf.setAlignment(Qt::AlignRight);
    bf.setLeftMargin(10);
    c.mergeBlockFormat(bf);
    WriteDocx(m);
    const QString xml = QString::fromUtf8(m.parts.value("word/document.xml"));
    EXPECT_TRUE(xml.contains("<w:rPr><w:b/><w:sz w:val=\"32\"/><w:u w:val=\"single\"/></w:rPr>"))
        << xml.toStdString();
    EXPECT_TRUE(
        xml.contains("<w:ind w:left=\"200\" w:right=\"0\" w:firstLine=\"0\"/><w:jc w:val=\"right\"/>"))
        << xml.toStdString();
}

TEST_F(DocxRoundTrip, PageSetupIsWrittenWhereTheSchemaWantsIt)
{
    DocModel m;
    QString err;
    ASSERT_TRUE(ReadDocx(Docx("<w:p/><w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId9\"/>"
                              "<w:type w:val=\"nextPage\"/><w:docGrid w:linePitch=\"312\"/></w:sectPr>"),
                         m, &err));
    m.pageSetup.pageWidth = 500;
    m.pageSetup.top = 36;
    m.pageSetup.differentFirstPage = true;
    WriteDocx(m);
    const QString xml = QString::fromUtf8(m.parts.value("word/document.xml"));
    EXPECT_TRUE(xml.contains("<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId9\"/><w:type "
                             "w:val=\"nextPage\"/><w:pgSz w:w=\"10000\""))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains("w:top=\"720\""));
    EXPECT_TRUE(xml.contains("<w:titlePg/><w:docGrid")) << xml.toStdString();
}

TEST_F(DocxRoundTrip, TextThatXmlCannotCarryIsDropped)
{
    DocModel m;
    m.makeEmpty();
    QTextCursor(m.body()).insertText(QString("a") + QChar(1) + "<&>" + QChar(0xD800) + "b");
    QString err;
    DocModel again;
    ASSERT_TRUE(ReadDocx(WriteDocx(m), again, &err)) << err.toStdString();
    EXPECT_EQ(Blocks(again), QStringList{"a<&>b"});
}

// Characters that came to carry an object's format beside its replacement character: the
// object is written once, the other characters as text.
TEST_F(DocxRoundTrip, OnlyTheObjectCharacterIsWrittenAsTheObject)
{
    const QString pic =
        "<w:drawing><wp:inline><wp:extent cx=\"127000\" cy=\"127000\"/><a:graphic><a:graphicData>"
        "<pic:pic><pic:blipFill><a:blip r:embed=\"rIdImg\"/></pic:blipFill></pic:pic>"
        "</a:graphicData></a:graphic></wp:inline></w:drawing>";
    const QString floating =
        "<w:drawing><wp:anchor><wp:extent cx=\"127000\" cy=\"127000\"/><a:graphic>"
        "<a:graphicData><pic:pic><pic:blipFill><a:blip r:embed=\"rIdImg\"/></pic:blipFill>"
        "</pic:pic></a:graphicData></a:graphic></wp:anchor></w:drawing>";
    const struct
    {
        const char* name;
        QString object; // a paragraph child
        QString mark;   // what the written object holds once
        int kind;
    } cases[] = {
        {"inline picture", "<w:r>" + pic + "</w:r>", "<wp:inline>", Obj_Picture},
        {"floating picture", "<w:r>" + floating + "</w:r>", "<wp:anchor>", Obj_Anchor},
        {"equation", "<m:oMath><m:r><m:t>x</m:t></m:r></m:oMath>", "<m:oMath>", Obj_Math},
        {"page break", "<w:r><w:br w:type=\"page\"/></w:r>", "w:type=\"page\"", Obj_Break},
    };
    const QString obj(QChar::ObjectReplacementCharacter);
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        DocModel m;
        QString err;
        ASSERT_TRUE(ReadDocx(Docx("<w:p><w:r><w:t>前</w:t></w:r>" + tc.object + "</w:p>", kRelImg,
                                  {{"word/media/image1.png", wordtest::Png()}}),
                             m, &err))
            << err.toStdString();
        QTextCursor c(m.body());
        c.setPosition(2);
        const QTextCharFormat f = c.charFormat();
        ASSERT_EQ(f.property(P_ObjKind).toInt(), tc.kind);
        c.insertText("ABC", f);
        c.setPosition(1);
        c.insertText("xy", f);
        ASSERT_EQ(Blocks(m), QStringList{"前xy" + obj + "ABC"});
        WriteDocx(m);
        const QString xml = QString::fromUtf8(m.parts.value("word/document.xml"));
        EXPECT_EQ(xml.count(tc.mark), 1) << xml.toStdString();
        EXPECT_TRUE(xml.contains(">xy</w:t>")) << xml.toStdString();
        EXPECT_TRUE(xml.contains(">ABC</w:t>")) << xml.toStdString();
        EXPECT_LT(xml.indexOf(">xy<"), xml.indexOf(tc.mark));
        EXPECT_LT(xml.indexOf(tc.mark), xml.indexOf(">ABC<"));
        DocModel again;
        ASSERT_TRUE(ReadDocx(WriteDocx(m), again, &err)) << err.toStdString();
        EXPECT_EQ(Blocks(again), QStringList{"前xy" + obj + "ABC"});
        QTextCursor a(again.body());
        a.setPosition(6);
        EXPECT_FALSE(a.charFormat().hasProperty(P_ObjKind)) << "what is read back as text is text";
    }
}

TEST_F(DocxRoundTrip, NewDocumentIsAValidPackage)
{
    DocModel m;
    m.makeEmpty();
    QTextCursor(m.body()).insertText("第一段\n第二段");
    QString err;
    DocModel again;
    ASSERT_TRUE(ReadDocx(WriteDocx(m), again, &err)) << err.toStdString();
    EXPECT_EQ(Blocks(again), (QStringList{"第一段", "第二段"}));
    EXPECT_TRUE(again.parts.contains("word/styles.xml"));
}

QByteArray Truncated()
{
    return Docx("<w:p><w:r><w:t>x</w:t></w:r></w:p>").left(100);
}

TEST_F(DocxRoundTrip, BadInputIsRefusedWithAMessage)
{
    QByteArray bomb;
    {
        QMap<QString, QByteArray> p = wordtest::Parts("<w:p/>");
        p["word/media/huge.bin"] = QByteArray(kMaxPartSize + 1, '\0');
        bomb = wordtest::Zip(p);
    }
    QMap<QString, QByteArray> noMain = wordtest::Parts("<w:p/>");
    noMain.remove("word/document.xml");
    QMap<QString, QByteArray> notWord = wordtest::Parts("<w:p/>");
    notWord["word/document.xml"] = "<html><body/></html>";
    const struct
    {
        const char* name;
        QByteArray data;
    } cases[] = {
        {"empty", {}},
        {"plain text", "这不是文档"},
        {"truncated zip", Truncated()},
        {"zip without the main part", wordtest::Zip(noMain)},
        {"malformed xml", Docx("<w:p><w:r><w:t>x</w:t></w:p>")},
        {"other xml", wordtest::Zip(notWord)},
        {"zip bomb", bomb},
        {"legacy header only", QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(100, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DocModel m;
        QString err;
        EXPECT_FALSE(ReadDocx(c.data, m, &err));
        EXPECT_FALSE(err.isEmpty());
        EXPECT_EQ(m.body()->toPlainText(), "");
    }
}

TEST_F(DocxRoundTrip, DamagedPartsAreRefusedAsDamaged)
{
    const QString header = QString("<?xml version=\"1.0\"?><w:hdr ") + wordtest::kNs + ">%1</w:hdr>";
    const QString headerRel = "<Relationship Id=\"rIdH\" "
                              "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                              "header\" Target=\"header1.xml\"/>";
    const struct
    {
        const char* name;
        QString body;
        QString part; // the damaged part, when not the main one
        QByteArray bytes;
    } cases[] = {
        {"unbound element prefix", "<w:p><w:r><y:t>x</y:t></w:r></w:p>", {}, {}},
        {"unbound attribute prefix", "<w:p w14:paraId=\"1\"><w:r><w:t>x</w:t></w:r></w:p>", {}, {}},
        {"mismatched tags", "<w:p><w:r><w:t>x</w:r></w:t></w:p>", {}, {}},
        {"name with two colons", "<w:p><w:r:x/></w:p>", {}, {}},
        {"name starting with a digit", "<w:p><w:1r/></w:p>", {}, {}},
        {"attribute name ending in a colon", "<w:p><w:r w:=\"1\"/></w:p>", {}, {}},
        {"local name starting with a dot", "<w:p><w:.r/></w:p>", {}, {}},
        {"namespace declared empty", "<w:p><w:r xmlns:y=\"\"/></w:p>", {}, {}},
        {"attribute given twice", "<w:p w:rsidR=\"1\" w:rsidR=\"2\"/>", {}, {}},
        {"attribute given twice among many",
         [] {
             QString attrs;
             for (int i = 0; i < 30; ++i)
                 attrs += QString(" w:a%1=\"%1\"").arg(i);
             return "<w:p" + attrs + " w:a7=\"x\"/>";
         }(),
         {},
         {}},
        {"undefined entity", "<w:p><w:r><w:t>a&nbsp;b</w:t></w:r></w:p>", {}, {}},
        {"bare ampersand", "<w:p><w:r><w:t>a & b</w:t></w:r></w:p>", {}, {}},
        {"reference to a character XML cannot hold", "<w:p><w:r><w:t>a&#1;b</w:t></w:r></w:p>", {}, {}},
        {"control character", QString("<w:p><w:r><w:t>a") + QChar(1) + "</w:t></w:r></w:p>", {}, {}},
        {"broken encoding",
         {},
         "word/document.xml",
         QByteArray("<?xml version=\"1.0\"?><w:document ") + wordtest::kNs +
             "><w:body><w:p><w:r><w:t>\xE4\xB8</w:t></w:r></w:p></w:body></w:document>"},
        {"damaged header", "<w:p/>", "word/header1.xml", header.arg("<w:p><w:r><w:t>页眉</w:p>").toUtf8()},
        {"damaged styles", "<w:p/>", "word/styles.xml",
         "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
         "<w:style w:styleId=\"a\"><w:name w:val=\"Normal\"/></w:styles>"},
        {"unbound prefix in the relationships", "<w:p/>", "word/_rels/document.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"t\" Target=\"x.xml\" r:x=\"1\"/></Relationships>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QMap<QString, QByteArray> parts = wordtest::Parts(c.body, headerRel);
        if (!c.part.isEmpty())
            parts[c.part] = c.bytes;
        DocModel m;
        QString err;
        EXPECT_FALSE(ReadDocx(wordtest::Zip(parts), m, &err));
        QString checked;
        EXPECT_FALSE(IsSoundDocx(wordtest::Zip(parts), &checked));
        EXPECT_EQ(checked, err);
        EXPECT_TRUE(err.startsWith("文档已损坏，无法打开：")) << err.toStdString();
        EXPECT_TRUE(err.contains(c.part.isEmpty() ? QStringLiteral("word/document.xml") : c.part))
            << err.toStdString();
        EXPECT_EQ(m.body()->toPlainText(), "");
        // Opening the file says the same.
        const QString path = dataPath() + "/损坏.docx";
        ASSERT_TRUE(qbtest::WriteBytes(path, wordtest::Zip(parts)));
        QString opened;
        EXPECT_FALSE(LoadDocumentFile(path, m, &opened));
        EXPECT_EQ(opened, err);
    }
    // A part of the size of one found sound before is still checked.
    DocModel m;
    QString err;
    ASSERT_TRUE(ReadDocx(Docx("<w:p><w:r><w:t>x</w:t></w:r></w:p>"), m, &err));
    EXPECT_FALSE(ReadDocx(Docx("<w:p><w:r><y:t>x</y:t></w:r></w:p>"), m, &err));
    EXPECT_TRUE(err.contains("y:t")) << err.toStdString();
    ASSERT_TRUE(ReadDocx(Docx("<w:p><w:r><w:t>x</w:t></w:r></w:p>"), m, &err));
    // Namespaces declared on the element itself or an ancestor are bound.
    EXPECT_TRUE(ReadDocx(Docx("<w:p><w:r><y:t xmlns:y=\"urn:y\">x</y:t></w:r></w:p><w:p/>"), m, &err))
        << err.toStdString();
    EXPECT_TRUE(IsSoundDocx(Docx("<w:p><w:r><y:t xmlns:y=\"urn:y\">x</y:t></w:r></w:p><w:p/>")));
    // References XML defines, and a bare "&" where XML allows one, are sound.
    EXPECT_TRUE(ReadDocx(Docx("<w:p><w:r><w:t>&amp;&lt;&#20013;&#x4E2D;</w:t></w:r></w:p><!-- a & b -->"
                              "<w:p><w:r><w:t><![CDATA[c & d]]></w:t></w:r></w:p>"),
                         m, &err))
        << err.toStdString();
    EXPECT_EQ(m.body()->toPlainText(), "&<中中\nc & d");
}

TEST_F(DocxRoundTrip, ControlCharactersAreFoundWhereverTheyStand)
{
    // The part is looked at eight bytes at a time: a character is put at every place of a word,
    // after text of one, two and three bytes a character, and in the part's last bytes.
    const struct
    {
        const char* name;
        QChar c;
        bool sound;
    } chars[] = {{"start of heading", QChar(1), false},  {"vertical tab", QChar(11), false},
                 {"unit separator", QChar(0x1F), false}, {"tab", QChar('\t'), true},
                 {"line feed", QChar('\n'), true},       {"carriage return", QChar('\r'), true},
                 {"delete", QChar(0x7F), true}};
    for (const auto& c : chars)
        for (const QString lead : {QStringLiteral("a"), QStringLiteral("é"), QStringLiteral("中")})
            for (int at = 0; at < 10; ++at) {
                SCOPED_TRACE(QStringLiteral("%1 after %2 × %3").arg(c.name, lead).arg(at).toStdString());
                DocModel m;
                QString err;
                const QString text = lead.repeated(at) + c.c + "b";
                EXPECT_EQ(
                    ReadDocx(Docx("<w:p><w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>"), m,
                             &err),
                    c.sound)
                    << err.toStdString();
                if (!c.sound)
                    EXPECT_TRUE(err.contains("控制字符")) << err.toStdString();
                // At the very end of the part, where no whole word is left.
                QMap<QString, QByteArray> parts = wordtest::Parts("<w:p/>");
                parts["word/document.xml"] += (lead.repeated(at) + c.c).toUtf8();
                const bool ok = ReadDocx(wordtest::Zip(parts), m, &err);
                EXPECT_EQ(ok || !err.contains("控制字符"), c.sound) << err.toStdString();
            }
}

// The children of property elements stand in the schema's order, or the check names the first
// that does not.
TEST(SchemaOrder, TheCheckFindsChildrenOutOfOrder)
{
    const QString ns = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                       "xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\" "
                       "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    const struct
    {
        const char* name;
        QString xml;
        QString fault; // empty when in order
    } cases[] = {
        {"paragraph", "<w:p><w:pPr><w:snapToGrid w:val=\"0\"/><w:spacing/><w:kinsoku/></w:pPr></w:p>",
         "w:pPr: w:kinsoku after w:spacing"},
        {"run", "<w:r><w:rPr><w:sz w:val=\"2\"/><w:b/></w:rPr></w:r>", "w:rPr: w:b after w:sz"},
        {"mark of a paragraph", "<w:p><w:pPr><w:rPr><w:color w:val=\"0\"/><w:ins/></w:rPr></w:pPr></w:p>",
         "w:rPr: w:ins after w:color"},
        {"table", "<w:tbl><w:tblPr><w:tblBorders/><w:tblW/></w:tblPr></w:tbl>",
         "w:tblPr: w:tblW after w:tblBorders"},
        {"cell", "<w:tc><w:tcPr><w:vAlign/><w:tcW/></w:tcPr></w:tc>", "w:tcPr: w:tcW after w:vAlign"},
        {"section", "<w:sectPr><w:pgMar/><w:pgSz/></w:sectPr>", "w:sectPr: w:pgSz after w:pgMar"},
        {"borders", "<w:tblBorders><w:bottom/><w:top/></w:tblBorders>", "w:tblBorders: w:top after w:bottom"},
        {"references in any order",
         "<w:sectPr><w:footerReference r:id=\"a\"/><w:headerReference r:id=\"b\"/><w:pgSz/><w:titlePg/>"
         "<w:docGrid/></w:sectPr>",
         {}},
        {"row properties in any order", "<w:tr><w:trPr><w:jc/><w:cantSplit/></w:trPr></w:tr>", {}},
        {"extensions of other namespaces",
         "<w:r><w:rPr><w14:glow/><w:b/><w:lang/><w14:shadow/></w:rPr></w:r>",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray xml =
            ("<w:document " + ns + "><w:body>" + c.xml + "</w:body></w:document>").toUtf8();
        pugi::xml_document d;
        ASSERT_TRUE(d.load_buffer(xml.constData(), size_t(xml.size())));
        EXPECT_EQ(OrderFault(d), c.fault);
    }
    // Children the writer merges, its own and kept ones, come out in order.
    EXPECT_EQ(InSchemaOrder(u"pPr", {"<w:jc w:val=\"left\"/>", "<w14:x/>", "<w:spacing/>", "<w:kinsoku/>"}),
              "<w:kinsoku/><w:spacing/><w:jc w:val=\"left\"/><w14:x/>");
    EXPECT_EQ(InSchemaOrder(u"rPr", {"<w14:shadow/>", "<w:lang/>", "<w:b/>"}),
              "<w:b/><w:lang/><w14:shadow/>");
}

TEST(SchemaOrderDeathTest, AWrittenPartOutOfOrderStopsTheTest)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_TRUE(CheckingWrittenXml());
    const QByteArray bad =
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:body><w:p><w:pPr><w:spacing/><w:kinsoku/></w:pPr></w:p></w:body></w:document>";
    EXPECT_DEATH(CheckWrittenPart("word/document.xml", bad), "w:kinsoku after w:spacing");
    EXPECT_DEATH(CheckWrittenPart("word/header1.xml", "<w:hdr><w:p/></w:hdr>"), "header1");
}

TEST_F(DocxRoundTrip, HostileStructuresStayBounded)
{
    QString nested;
    for (int i = 0; i < 20000; ++i)
        nested += "<w:hyperlink>";
    nested += "<w:r><w:t>深</w:t></w:r>";
    for (int i = 0; i < 20000; ++i)
        nested += "</w:hyperlink>";
    QString wide = "<w:tbl>";
    for (int r = 0; r < 2000; ++r)
        wide += "<w:tr><w:tc><w:tcPr><w:gridSpan w:val=\"63\"/></w:tcPr><w:p/></w:tc>"
                "<w:tc><w:tcPr><w:gridSpan w:val=\"63\"/></w:tcPr><w:p/></w:tc>"
                "<w:tc><w:tcPr><w:gridSpan w:val=\"63\"/></w:tcPr><w:p/></w:tc></w:tr>";
    wide += "</w:tbl>";
    const struct
    {
        const char* name;
        QString body;
    } cases[] = {{"deep nesting", "<w:p>" + nested + "</w:p>"}, {"sparse wide table", wide + "<w:p/>"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DocModel m;
        QString err;
        ASSERT_TRUE(ReadDocx(Docx(c.body), m, &err)) << err.toStdString();
        EXPECT_LT(m.body()->characterCount(), 100000);
        DocModel again;
        ASSERT_TRUE(ReadDocx(WriteDocx(m), again, &err)) << err.toStdString();
        // What was kept as XML comes back as it went.
        EXPECT_EQ(QString::fromUtf8(again.parts.value("word/document.xml")).size(),
                  QString::fromUtf8(m.parts.value("word/document.xml")).size());
    }
}

TEST_F(DocxRoundTrip, HugePicturesAreKeptWithoutPreview)
{
    // A PNG header that claims 100000 × 100000 pixels.
    QByteArray png = wordtest::Png();
    png[16] = 0x00, png[17] = 0x01, png[18] = char(0x86), png[19] = char(0xA0);
    png[20] = 0x00, png[21] = 0x01, png[22] = char(0x86), png[23] = char(0xA0);
    DocModel m;
    QString err;
    ASSERT_TRUE(ReadDocx(Docx("<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"1\" cy=\"1\"/><a:blip "
                              "r:embed=\"rIdImg\"/></wp:inline></w:drawing></w:r></w:p>",
                              kRelImg, {{"word/media/image1.png", png}}),
                         m, &err));
    QTextCursor c(m.body());
    c.setPosition(1);
    EXPECT_TRUE(m.objectImage(c.charFormat().property(P_ObjId).toInt()).isNull());
    DocModel again;
    ASSERT_TRUE(ReadDocx(WriteDocx(m), again, &err));
    EXPECT_EQ(again.parts.value("word/media/image1.png"), png);
}

TEST_F(DocxRoundTrip, UndecodablePreviewsShowAFramedBox)
{
    const QString rel = "<Relationship Id=\"rIdW\" "
                        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
                        "Target=\"media/image1.wmf\"/>";
    DocModel m;
    QString err;
    ASSERT_TRUE(
        ReadDocx(Docx("<w:p><w:r><w:object><v:shape style=\"width:30pt;height:15pt\"><v:imagedata "
                      "r:id=\"rIdW\"/></v:shape><o:OLEObject ProgID=\"Equation.3\"/></w:object></w:r></w:p>",
                      rel, {{"word/media/image1.wmf", QByteArray("\xd7\xcd\xc6\x9a not decodable")}}),
                 m, &err));
    QTextCursor c(m.body());
    c.setPosition(1);
    const QTextImageFormat f = c.charFormat().toImageFormat();
    EXPECT_TRUE(m.objectImage(f.property(P_ObjId).toInt()).isNull());
    const QImage shown = m.body()->resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
    EXPECT_EQ(shown.size(), QSize(40, 20));
    EXPECT_EQ(m.objects.value(f.property(P_ObjId).toInt()).label, "公式");
}

TEST_F(DocxRoundTrip, LargeDocumentsRead)
{
    QString body;
    for (int i = 0; i < 10000; ++i)
        body += QStringLiteral("<w:p><w:r><w:t>第%1页</w:t></w:r><w:r><w:br w:type=\"page\"/></w:r></w:p>")
                    .arg(i);
    DocModel m;
    QString err;
    ASSERT_TRUE(ReadDocx(Docx(body), m, &err));
    EXPECT_EQ(m.body()->blockCount(), 10000);
    DocModel again;
    ASSERT_TRUE(ReadDocx(WriteDocx(m), again, &err));
    EXPECT_EQ(again.body()->blockCount(), 10000);
    EXPECT_EQ(again.body()->lastBlock().text(), "第9999页" + QString(QChar::ObjectReplacementCharacter));
}

TEST_F(DocxRoundTrip, FilesAreSniffedByContent)
{
    DocModel m;
    QString err;
    const QString docx = dataPath() + "/temp1.doc";
    QFile f(docx);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Docx("<w:p><w:r><w:t>交换文件</w:t></w:r></w:p>"));
    f.close();
    ASSERT_TRUE(LoadDocumentFile(docx, m, &err)) << err.toStdString();
    EXPECT_EQ(Blocks(m), QStringList{"交换文件"});
    ASSERT_TRUE(SaveDocumentFile(dataPath() + "/另存.doc", m, &err));
    DocModel again;
    ASSERT_TRUE(LoadDocumentFile(dataPath() + "/另存.doc", again, &err));
    EXPECT_EQ(Blocks(again), QStringList{"交换文件"});

    QFile t(dataPath() + "/text.docx");
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("plain");
    t.close();
    EXPECT_FALSE(LoadDocumentFile(dataPath() + "/text.docx", m, &err));
    EXPECT_FALSE(LoadDocumentFile(dataPath() + "/missing.docx", m, &err));
    EXPECT_TRUE(err.contains("missing.docx"));
}

TEST_F(DocxRoundTrip, FuzzSeedsRoundTrip)
{
    // Main parts the fuzzer starts from (and any input that once found a fault), in a package.
    const QDir dir(qbtest::SourceDir() + "/fuzz/word/corpus");
    const QStringList files = dir.entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QMap<QString, QByteArray> parts = wordtest::Parts("");
        parts["word/document.xml"] = f.readAll();
        DocModel m;
        QString err;
        if (!ReadDocx(wordtest::Zip(parts), m, &err))
            continue; // a refusal is a fine answer to bad input
        DocModel again;
        EXPECT_TRUE(ReadDocx(WriteDocx(m), again, &err)) << err.toStdString();
        EXPECT_EQ(again.body()->toPlainText(), m.body()->toPlainText());
    }
}

} // namespace
