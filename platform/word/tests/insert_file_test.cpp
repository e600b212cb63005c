// An inserted file is read straight into the document where it lands at the end of a paragraph;
// elsewhere its body is built and copied in. Both must land the same package, byte for byte.
#include "platform/word/docimpl.h"
#include "platform/word/docx.h"
#include "platform/word/fragment.h"
#include "platform/word/tests/word_fixture.h"

#include <QFile>
#include <QTemporaryDir>

using namespace word;
using wordtest::Docx;
using wordtest::kNumberingRel;
using wordtest::kStylesRel;

namespace {

QString P(const QString& inner, const QString& pPr = {})
{
    return "<w:p>" + (pPr.isEmpty() ? QString() : "<w:pPr>" + pPr + "</w:pPr>") + inner + "</w:p>";
}
QString R(const QString& text, const QString& rPr = {})
{
    return "<w:r>" + (rPr.isEmpty() ? QString() : "<w:rPr>" + rPr + "</w:rPr>") +
           "<w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
}
QString Field(const QString& code, const QString& result)
{
    return "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\">" + code +
           "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>" + R(result) +
           "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
}
QString Table(const QStringList& cells, const QString& tblPr = "<w:tblStyle w:val=\"TableGrid\"/>")
{
    QString grid, row;
    for (const QString& c : cells) {
        grid += "<w:gridCol w:w=\"2000\"/>";
        row += "<w:tc>" + c + "</w:tc>";
    }
    return "<w:tbl><w:tblPr>" + tblPr + "</w:tblPr><w:tblGrid>" + grid + "</w:tblGrid><w:tr>" + row +
           "</w:tr></w:tbl>";
}

const QString kImageRel =
    "<Relationship Id=\"rIdImg\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
    "Target=\"media/image1.png\"/>";
const QString kLinkRel = "<Relationship Id=\"rIdLink\" "
                         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                         "hyperlink\" Target=\"http://127.0.0.1/a\" TargetMode=\"External\"/>";
const char* kW = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";

QByteArray Styles()
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:styles %1>"
                          "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"a\"><w:name "
                          "w:val=\"Normal\"/></w:style>"
                          "<w:style w:type=\"paragraph\" w:styleId=\"Q1\"><w:name w:val=\"题干\"/>"
                          "<w:basedOn w:val=\"a\"/><w:pPr><w:ind w:left=\"420\"/></w:pPr></w:style>"
                          "<w:style w:type=\"paragraph\" w:styleId=\"Q2\"><w:name w:val=\"选项\"/>"
                          "<w:pPr><w:jc w:val=\"center\"/></w:pPr></w:style>"
                          "<w:style w:type=\"character\" w:styleId=\"E1\"><w:name w:val=\"强调\"/>"
                          "<w:rPr><w:b/></w:rPr></w:style>"
                          "<w:style w:type=\"table\" w:styleId=\"TableGrid\"><w:name w:val=\"格子\"/>"
                          "</w:style></w:styles>")
        .arg(QLatin1String(kW))
        .toUtf8();
}

QByteArray Numbering()
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:numbering %1>"
                          "<w:abstractNum w:abstractNumId=\"3\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/>"
                          "<w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"LEVEL\"/></w:lvl></w:abstractNum>"
                          "<w:num w:numId=\"7\"><w:abstractNumId w:val=\"3\"/></w:num></w:numbering>")
        .arg(QLatin1String(kW))
        .replace("LEVEL", "%1.")
        .toUtf8();
}

struct Source
{
    const char* name;
    QString body;
    bool straight; // read straight in where it lands at the end of a paragraph
};

std::vector<Source> Sources()
{
    const QString pic = wordtest::InlinePic(40, 20);
    return {
        {"paragraphs with styles",
         P(R("第一段", "<w:rStyle w:val=\"E1\"/>"), "<w:pStyle w:val=\"Q1\"/>") +
             P(R("第二段"), "<w:pStyle w:val=\"Q2\"/><w:jc w:val=\"right\"/>") + P(R("末段")),
         true},
        {"empty first paragraph", P({}, "<w:pStyle w:val=\"Q2\"/>") + P(R("正文")), true},
        {"one paragraph with unknown children",
         P(R("唯一") + "<x:mark a=\"1\"/>", "<w:pStyle w:val=\"Q1\"/>") + "<x:after/>", true},
        {"table in the middle",
         P(R("题目")) + Table({P(R("甲")), P(R("乙"), "<w:pStyle w:val=\"Q2\"/>")}) + P(R("其后")), true},
        {"table at the end", P(R("题目")) + Table({P(R("甲")), P(R("乙"))}), true},
        {"two tables of two styles",
         P(R("一")) + Table({P(R("甲"))}) + P(R("二")) +
             Table({P(R("乙"))}, "<w:tblStyle w:val=\"TableGrid\"/><w:tblW w:w=\"0\" w:type=\"auto\"/>") +
             P(R("三")),
         true},
        {"merged and nested cells",
         P(R("题")) +
             "<w:tbl><w:tblPr/><w:tblGrid><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"2000\"/></w:tblGrid>"
             "<w:tr><w:tc><w:tcPr><w:gridSpan w:val=\"2\"/></w:tcPr>" +
             P(R("并")) + "</w:tc></w:tr><w:tr><w:tc>" + Table({P(R("内"))}) + P({}) + "</w:tc><w:tc>" +
             P(R("右")) + "</w:tc></w:tr></w:tbl>" + P(R("完")),
         true},
        {"picture and link",
         P(R("图：") + pic) + P("<w:hyperlink r:id=\"rIdLink\">" + R("链接") + "</w:hyperlink>" + pic), true},
        {"fields",
         P(Field("LISTNUM LegalDefault", "1.") + R("题") + Field("PAGE", "3")) +
             P("<w:fldSimple w:instr=\"NUMPAGES\">" + R("9") + "</w:fldSimple>"),
         true},
        {"list paragraphs",
         P(R("甲"), "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"7\"/></w:numPr>") +
             P(R("乙"), "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"7\"/></w:numPr>"),
         true},
        {"bookmarks",
         P("<w:bookmarkStart w:id=\"0\" w:name=\"甲\"/>" + R("标") + "<w:bookmarkEnd w:id=\"0\"/>"), true},
        {"table first", Table({P(R("甲"))}) + P(R("后")), false},
        {"bookmark before the first paragraph",
         "<w:bookmarkStart w:id=\"0\" w:name=\"乙\"/>" + P(R("文")) + "<w:bookmarkEnd w:id=\"0\"/>", false},
    };
}

// Where the file lands: the destination is made anew for each road.
struct Landing
{
    const char* name;
    std::function<void(Application&, Document&)> make; // leaves the selection where the file goes
    bool atParagraphEnd;
};

std::vector<Landing> Landings()
{
    return {
        {"end of a numbered line, as papers are composed",
         [](Application& app, Document&) {
             Selection s = app.Selection();
             s.TypeText("试卷\r");
             s.Fields().Add(s.Range(), wdFieldEmpty, "LISTNUM LegalDefault", false);
             s.Font().Hidden(True);
             s.TypeText("@1000)");
             s.Font().Hidden(False);
         },
         true},
        {"end of a paragraph before others",
         [](Application&, Document& d) {
             d.Content().Text("一\r二\r");
             d.Range(1, 1).Select();
         },
         true},
        {"empty paragraph between others",
         [](Application&, Document& d) {
             d.Content().Text("一\r\r三\r");
             d.Range(2, 2).Select();
         },
         true},
        {"inside a paragraph",
         [](Application&, Document& d) {
             d.Content().Text("前后\r");
             d.Range(1, 1).Select();
         },
         false},
        {"start of the document", [](Application&, Document&) {}, false},
        {"in a table cell",
         [](Application&, Document& d) {
             d.Content().Text("表\r");
             d.Tables().Add(d.Range(2, 2), 1, 2);
             d.Range(3, 3).Select();
         },
         false},
    };
}

class InsertFileTest : public wordtest::WordTest
{
protected:
    QTemporaryDir dir;

    // Inserts the file as Selection.InsertFile does, reading it straight in or not.
    bool Insert(Document& d, const QString& path, bool straight, bool* pending)
    {
        auto impl = d.impl();
        DocModel src;
        src.bodyToCopy = straight;
        QString err;
        if (!LoadDocumentFile(path, src, &err)) {
            ADD_FAILURE() << err.toStdString();
            return false;
        }
        const int from = impl->selection.selectionStart();
        const bool ok = impl->edit(
            [&] {
                QTextCursor& c = impl->selection;
                c.removeSelectedText();
                if (!ImportModel(impl, src, c))
                    return false;
                DocImpl::InsertWordText(c, QStringLiteral("\r"), DocImpl::PlainFormat(c.charFormat()));
                impl->syncWindow();
                return true;
            },
            from);
        *pending = src.bodyPending();
        return ok;
    }

    QMap<QString, QByteArray> Saved(Document& d, const QString& name)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(d.SaveAs(path));
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        QMap<QString, QByteArray> parts;
        QString err;
        EXPECT_TRUE(ReadZip(f.readAll(), parts, &err)) << err.toStdString();
        return parts;
    }

    // Inserts the file at the landing by both roads: the same package comes out, the straight
    // road was taken where `straightThere`, and one step takes the insertion back.
    void ExpectSameLanding(const QString& path, const Landing& at, bool straightThere)
    {
        Document straight = NewDoc(), copied = NewDoc();
        straight.Activate();
        at.make(*app, straight);
        copied.Activate();
        at.make(*app, copied);
        const QString before = copied.Content().Text();
        bool pendingStraight = false, pendingCopied = false;
        ASSERT_TRUE(Insert(straight, path, true, &pendingStraight));
        ASSERT_TRUE(Insert(copied, path, false, &pendingCopied));
        EXPECT_EQ(pendingStraight, straightThere);
        EXPECT_FALSE(pendingCopied);
        EXPECT_EQ(straight.Content().Text(), copied.Content().Text());
        const QMap<QString, QByteArray> a = Saved(straight, "a.docx"), b = Saved(copied, "b.docx");
        EXPECT_EQ(a.keys(), b.keys());
        for (auto it = a.cbegin(); it != a.cend(); ++it)
            EXPECT_EQ(it.value().toStdString(), b.value(it.key()).toStdString()) << it.key().toStdString();
        ASSERT_TRUE(straight.Undo());
        EXPECT_EQ(straight.Content().Text(), before);
        straight.Close(wdDoNotSaveChanges);
        copied.Close(wdDoNotSaveChanges);
    }
};

TEST_F(InsertFileTest, ReadingStraightInLandsWhatCopyingTheBuiltBodyLands)
{
    const QString rels = kImageRel + kLinkRel + kStylesRel + kNumberingRel;
    const QMap<QString, QByteArray> extra = {{"word/media/image1.png", wordtest::Png(8, 4)},
                                             {"word/styles.xml", Styles()},
                                             {"word/numbering.xml", Numbering()}};
    int n = 0;
    for (const Source& src : Sources())
        for (const Landing& at : Landings()) {
            SCOPED_TRACE(std::string(src.name) + " / " + at.name);
            const QString path = dir.filePath(QStringLiteral("q%1.docx").arg(++n));
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(Docx(src.body, rels, extra));
            f.close();
            ExpectSameLanding(path, at, src.straight && at.atParagraphEnd);
        }
}

// A question saved by another program, with what it holds that this one does not model.
TEST_F(InsertFileTest, ADocumentAnotherProgramWroteLandsAsByCopying)
{
    const QString path = qbtest::SourceDir() + "/platform/word/tests/fixtures/lo_question.docx";
    for (const Landing& at : Landings()) {
        SCOPED_TRACE(at.name);
        ExpectSameLanding(path, at, at.atParagraphEnd);
    }
}

} // namespace
