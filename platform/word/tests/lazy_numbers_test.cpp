// Making the numbers text in a document opened and not yet built is done in its XML where that
// gives what building it first and converting the text document gives; read back, the two
// must not be told apart.
#include "platform/word/docimpl.h"
#include "platform/word/tests/body_xml.h"
#include "platform/word/tests/compose_paper.h"
#include "platform/word/tests/word_fixture.h"
#include "tests/harness/office.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <functional>

using namespace word;
using namespace wordtest::bodyxml;

namespace {

using wordtest::bodyxml::Field;
using wordtest::bodyxml::Table;

const QString kHeaderRel =
    "<Relationship Id=\"rIdH\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header\" "
    "Target=\"header1.xml\"/>";
const QString kSectPr = "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rIdH\"/></w:sectPr>";
const QByteArray kNumbering =
    "<?xml version=\"1.0\"?><w:numbering xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/"
    "main\"><w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt "
    "w:val=\"decimal\"/><w:lvlText w:val=\"%1．\"/><w:suff w:val=\"nothing\"/></w:lvl></w:abstractNum>"
    "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num></w:numbering>";
const QString kListNum = " LISTNUM LegalDefault ";

QString Bm(int id, const QString& name)
{
    return QStringLiteral("<w:bookmarkStart w:id=\"%1\" w:name=\"%2\"/>").arg(id).arg(name);
}
QString BmEnd(int id)
{
    return QStringLiteral("<w:bookmarkEnd w:id=\"%1\"/>").arg(id);
}
QString ListPara(int numId, const QString& text)
{
    return QStringLiteral(
               "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"%1\"/></w:numPr></w:pPr>")
               .arg(numId) +
           T(text) + "</w:p>";
}

// Bookmark ids the main part and the header both use.
QStringList CollidingIds(const QByteArray& package)
{
    const QRegularExpression id("<w:bookmarkStart w:id=\"(-?\\d+)\"");
    const auto ids = [&](const char* part) {
        QSet<QString> out;
        for (const auto& m : id.globalMatch(QString::fromUtf8(PartOf(package, part))))
            out.insert(m.captured(1));
        return out;
    };
    QStringList both = ids("word/document.xml").intersect(ids("word/header1.xml")).values();
    both.sort();
    return both;
}

// What a document shows after its numbers are made text, and what its saved file reads as.
struct Converted
{
    bool waited = false; // the body was not built to convert and save it
    bool saved = true;   // Document.Saved after the conversion
    QStringList texts;   // the paragraphs after the conversion
    QStringList reread;  // the saved file's paragraphs
    QStringList bookmarks, fields;
    QStringList formats; // bold, hidden and size of each paragraph's first characters
    QByteArray package;
};

class LazyNumbersTest : public wordtest::PackageTest
{
protected:
    QString CopyOf(const QString& path)
    {
        const QString copy = dir.filePath(QStringLiteral("c%1.docx").arg(++files));
        EXPECT_TRUE(QFile::copy(path, copy));
        return copy;
    }
    // A package with a header holding a bookmark of its own, and a list.
    QByteArray Package(const QString& body)
    {
        const QByteArray header = QStringLiteral("<?xml version=\"1.0\"?><w:hdr %1><w:p>%2%3%4</w:p></w:hdr>")
                                      .arg(wordtest::kNs, Bm(0, "眉"), T("页眉"), BmEnd(0))
                                      .toUtf8();
        return wordtest::Docx(body + kSectPr, kRelImg + kHeaderRel,
                              {{"word/media/image1.png", wordtest::Png(20, 10)},
                               {"word/numbering.xml", kNumbering},
                               {"word/header1.xml", header}});
    }
    QStringList Formats(const Document& d)
    {
        QStringList out;
        for (const Paragraph& p : d.Paragraphs().all()) {
            const word::Range r = p.Range();
            QString f;
            for (int i = r.Start(); i < std::min(r.Start() + 3, r.End() - 1); ++i) {
                const Font font = d.Range(i, i + 1).Font();
                f += QStringLiteral("%1%2%3 ")
                         .arg(font.Bold() ? "B" : "")
                         .arg(font.Hidden() ? "H" : "")
                         .arg(font.Size());
            }
            out << f;
        }
        return out;
    }
    // Opens a copy of `path`, building its body first when asked, makes its numbers text,
    // saves it and reads the saved file back.
    Converted Convert(const QString& path, bool buildFirst)
    {
        Converted out;
        const QString copy = CopyOf(path);
        {
            Document d = app->Documents().Open(copy);
            EXPECT_FALSE(d.IsNull());
            if (d.IsNull())
                return out;
            if (buildFirst)
                d.Content();
            EXPECT_TRUE(d.ConvertNumbersToText());
            out.saved = d.Saved();
            out.texts = ParaTexts(d);
            EXPECT_TRUE(d.Save());
            out.waited = d.impl()->model.bodyPending();
            d.Close(wdDoNotSaveChanges);
        }
        QFile f(copy);
        f.open(QIODevice::ReadOnly);
        out.package = f.readAll();
        Document back = app->Documents().Open(copy);
        back.Content();
        out.reread = ParaTexts(back);
        back.Bookmarks().ShowHidden(true);
        for (const Bookmark& b : back.Bookmarks().all())
            out.bookmarks << QStringLiteral("%1 %2-%3 %4")
                                 .arg(b.Name())
                                 .arg(b.Start())
                                 .arg(b.End())
                                 .arg(b.Range().Text());
        for (const word::Field& fl : back.Fields().all())
            out.fields
                << QStringLiteral("%1 %2 = %3").arg(fl.Type()).arg(fl.Code().trimmed(), fl.Result().Text());
        out.formats = Formats(back);
        back.Close(wdDoNotSaveChanges);
        return out;
    }
    // Converts without and with building first: gives whether the first stayed unbuilt.
    bool Same(const QString& path, const std::string& what)
    {
        const Converted lazy = Convert(path, false), built = Convert(path, true);
        EXPECT_FALSE(built.waited) << what;
        EXPECT_EQ(lazy.saved, built.saved) << what;
        EXPECT_EQ(lazy.texts.join(" | ").toStdString(), built.texts.join(" | ").toStdString()) << what;
        EXPECT_EQ(lazy.reread.join(" | ").toStdString(), built.reread.join(" | ").toStdString()) << what;
        EXPECT_EQ(lazy.bookmarks.join(" | ").toStdString(), built.bookmarks.join(" | ").toStdString())
            << what;
        EXPECT_EQ(lazy.fields.join(" | ").toStdString(), built.fields.join(" | ").toStdString()) << what;
        EXPECT_EQ(lazy.formats.join(" | ").toStdString(), built.formats.join(" | ").toStdString()) << what;
        EXPECT_EQ(CollidingIds(lazy.package).join(' ').toStdString(), "") << what;
        return lazy.waited;
    }
};

TEST_F(LazyNumbersTest, NumbersMadeTextWithoutBuildingReadBackAsWhenBuilt)
{
    const QString one = T("1."), seven = T("7."), empty, yi = T("一");
    const QString split = T("1") + Wr("<w:t>.</w:t>", "<w:b/>"),
                  big = Wr("<w:t>9.</w:t>", "<w:b/><w:sz w:val=\"32\"/>"),
                  partlyHidden = T("1") + Wr("<w:t>.</w:t>", "<w:vanish/>");
    const auto marker = [](int n) { return Wr(QStringLiteral("<w:t>@%1)</w:t>").arg(n), "<w:vanish/>"); };
    const QString begin = Wr("<w:fldChar w:fldCharType=\"begin\"/>"),
                  code = Wr("<w:instrText xml:space=\"preserve\">" + kListNum + "</w:instrText>"),
                  separate = Wr("<w:fldChar w:fldCharType=\"separate\"/>"),
                  end = Wr("<w:fldChar w:fldCharType=\"end\"/>");
    struct Case
    {
        const char* name;
        QString body;
        bool waits; // converted and saved without building
    };
    const std::vector<Case> cases = {
        {"numbers with results, without, empty, a level down, and right already over two runs",
         P(Field(kListNum, &split) + T("甲")) + P(Field(kListNum, nullptr) + T("乙")) +
             P(Field(" LISTNUM LegalDefault \\l 2 ", &seven)) +
             P(Field(kListNum, &empty, "<w:b/>") + T("丙")) + P(Field(kListNum, &big) + T("丁")),
         true},
        {"a hidden marker after each number, as a paper holds them",
         P(Field(kListNum, &one) + marker(1000) + T("题一")) +
             P(Field(kListNum, &one) + marker(1001) + T("题二")) +
             P(Field(kListNum, &one) + marker(1002) + T("题三")),
         true},
        {"a number hidden in part", P(Field(kListNum, &partlyHidden) + T("甲")) + P(Field(kListNum, &one)),
         false},
        {"bookmarks around numbers and across paragraphs",
         P(Bm(0, "整号") + Field(kListNum, &one) + BmEnd(0) + T("甲")) +
             P(Bm(1, "起") + Field(kListNum, &seven) + T("乙") + BmEnd(1)) +
             P(T("丙") + Bm(2, "空") + BmEnd(2) + Field(kListNum, &one) + Bm(3, "后") + T("丁") + BmEnd(3)) +
             P(T("戊") + Bm(5, "跨")) + P(Field(kListNum, &one) + BmEnd(5) + T("己")),
         true},
        {"a bookmark within a number's code",
         P(begin + Bm(0, "码") + code + BmEnd(0) + separate + one + end + T("甲")), false},
        {"heading numerals under bookmarks stay fields",
         P(Bm(0, "选择题") + Field(" AUTONUM \\* CHINESENUM3 ", &yi) + BmEnd(0) + T("、选择题")) +
             P(Field(kListNum, &one) + T("甲")) +
             P(Bm(1, "填空题") + Field(" AUTONUM \\* CHINESENUM3 ", &yi) + BmEnd(1) + T("、填空题")) +
             P(Field(kListNum, &one) + T("乙")),
         true},
        {"numbers in tables",
         P(T("前")) + Table(2, 2, P(Field(kListNum, &one) + T("格"))) + P(Field(kListNum, &one) + T("后")),
         true},
        {"list paragraphs are numbered in the text document",
         ListPara(1, "甲") + P(Field(kListNum, &one) + T("乙")) + ListPara(1, "丙"), false},
        {"a paragraph taken out of its list", ListPara(0, "甲") + P(Field(kListNum, &one) + T("乙")), true},
        {"a number begun in a run with text",
         P(Wr("<w:t>前</w:t><w:fldChar w:fldCharType=\"begin\"/>") + code + separate + one + end + T("甲")),
         false},
        {"a number begun in a link and ended after it",
         P("<w:hyperlink w:anchor=\"a\">" + begin + code + "</w:hyperlink>" + separate + one + end + T("甲")),
         false},
        {"nothing to make text", P(T("甲")) + P(Field(" AUTONUM ", &one) + T("乙")), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Same(Write(Package(c.body)), c.name), c.waits) << c.name;
}

// Undoing, saving and building after a conversion of an unbuilt body do what they do after the
// conversion of a built one.
TEST_F(LazyNumbersTest, AfterAConversionWithoutBuildingUndoSaveAndCloseActAsWhenBuilt)
{
    const QString one = T("1.");
    const QString path =
        Write(Package(P(Bm(0, "题") + Field(" AUTONUM \\* CHINESENUM3 ", &one) + BmEnd(0) + T("、选择题")) +
                      P(Field(kListNum, &one) + T("甲")) + P(Field(kListNum, nullptr) + T("乙"))));
    struct Step
    {
        const char* name;
        std::function<void(Document&)> act;
    };
    const std::vector<Step> steps = {
        {"undo", [](Document& d) { d.Undo(1); }},
        {"save, then undo", [](Document& d) { d.Save(), d.Undo(1); }},
        {"save, then build", [](Document& d) { d.Save(), d.Content(); }},
        {"undo, redo", [](Document& d) { d.Undo(1), d.Redo(1); }},
        {"close saving the changes", [](Document& d) { d.Close(wdSaveChanges); }},
    };
    for (const Step& s : steps) {
        QStringList seen[2];
        for (const bool buildFirst : {false, true}) {
            QStringList& out = seen[buildFirst];
            const QString copy = CopyOf(path);
            Document d = app->Documents().Open(copy);
            if (buildFirst)
                d.Content();
            d.ConvertNumbersToText();
            if (!buildFirst)
                EXPECT_TRUE(d.impl()->model.bodyPending()) << s.name;
            s.act(d);
            if (const auto impl = d.impl(); impl && !impl->closed) {
                out << (d.Saved() ? "saved" : "changed") << ParaTexts(d);
                for (const word::Field& f : d.Fields().all())
                    out << f.Code().trimmed() + " = " + f.Result().Text();
                d.Close(wdDoNotSaveChanges);
            }
            // What the file holds now.
            Document back = app->Documents().Open(copy);
            out << "file:" << ParaTexts(back) << QString::number(back.Fields().Count());
            back.Close(wdDoNotSaveChanges);
        }
        EXPECT_EQ(seen[0].join(" | ").toStdString(), seen[1].join(" | ").toStdString()) << s.name;
    }
}

TEST_F(LazyNumbersTest, BookmarksOfAnUnbuiltBodyAnswerAsWhenBuilt)
{
    const QString one = T("1.");
    const QString path =
        Write(Package(P(T("前")) + P(Bm(4, "乙号") + Field(kListNum, &one) + BmEnd(4) + T("乙")) +
                      P(Bm(2, "_隐") + T("丙") + BmEnd(2) + Bm(3, "丁") + T("丁") + BmEnd(3))));
    struct Query
    {
        const char* name;
        std::function<QString(Document&)> ask;
    };
    const std::vector<Query> queries = {
        {"exists", [](Document& d) { return QString::number(d.Bookmarks().Exists("乙号")); }},
        {"by name", [](Document& d) { return d.Bookmarks().Item("丁").Range().Text(); }},
        {"by index", [](Document& d) { return d.Bookmarks().Item(1).Name(); }},
        {"count", [](Document& d) { return QString::number(d.Bookmarks().Count()); }},
        {"in a paragraph",
         [](Document& d) { return QString::number(d.Paragraphs().Item(3).Range().Bookmarks().Count()); }},
        {"deleted", [](Document& d) { return QString::number(d.Bookmarks().Item("乙号").Delete()); }},
    };
    for (const Query& q : queries) {
        QString answers[2];
        for (const bool buildFirst : {false, true}) {
            Document d = app->Documents().Open(path);
            if (buildFirst)
                d.Content();
            else
                ASSERT_TRUE(d.impl()->model.bodyPending());
            answers[buildFirst] = q.ask(d);
            d.Close(wdDoNotSaveChanges);
        }
        EXPECT_EQ(answers[0], answers[1]) << q.name;
    }
}

class ComposedNumbersTest : public LazyNumbersTest
{
protected:
    QString paper, numbered;
    void SetUp() override
    {
        LazyNumbersTest::SetUp();
        const QStringList questions = wordtest::MakeQuestionFiles(dir.path(), 20);
        ASSERT_EQ(questions.size(), 20);
        paper = dir.filePath("试卷.docx");
        numbered = dir.filePath("试卷编号.docx");
        ASSERT_TRUE(wordtest::ComposePaper(*app, questions, paper, numbered))
            << app->LastError().toStdString();
    }
};

TEST_F(ComposedNumbersTest, TheComposedPaperIsNumberedWithoutBuildingAsWhenBuilt)
{
    EXPECT_TRUE(Same(paper, "the composed paper"));
}

TEST_F(ComposedNumbersTest, LibreOfficeShowsTheNumbersMadeTextInFrontOfTheQuestions)
{
    QB_REQUIRE_OFFICE();
    const qbtest::OfficePdf pdf(numbered);
    ASSERT_TRUE(pdf.ok()) << pdf.error().toStdString();
    const QString shown = qbtest::NoSpaces(pdf.text());
    for (int q = 1; q <= 20; ++q)
        EXPECT_TRUE(shown.contains(QStringLiteral("%1.第%1题：").arg(q))) << q << shown.toStdString();
    EXPECT_FALSE(shown.contains("@10")) << "the markers stay hidden";
}

} // namespace
