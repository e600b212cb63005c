// EQ fields as other readers see them: the result written after the code, and LibreOffice's PDF.
#include "platform/word/docimpl.h"
#include "platform/word/docx.h"
#include "platform/word/eqparse.h"
#include "platform/word/model.h"
#include "platform/word/omml.h"
#include "platform/word/tests/app_fixture.h"
#include "platform/word/tests/docx_maker.h"
#include "platform/word/xmlutil.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace word;

namespace {

class EqResultTest : public wordtest::AppTest
{
protected:
    static QString DocumentXml(const QString& path)
    {
        DocModel m;
        QString err;
        EXPECT_TRUE(LoadDocumentFile(path, m, &err)) << err.toStdString();
        return QString::fromUtf8(m.parts.value("word/document.xml"));
    }
    // What stands between each field's separator and its end.
    static QStringList Results(const QString& xml)
    {
        static const QRegularExpression re(
            QStringLiteral("fldCharType=\"separate\"/></w:r>(.*?)fldCharType=\"end\""));
        QStringList out;
        for (const auto& m : re.globalMatch(xml))
            out << m.captured(1);
        return out;
    }
    static QStringList Codes(const Document& d)
    {
        QStringList out;
        for (int i = 1; i <= d.Fields().Count(); ++i)
            out << d.Fields().Item(i).Code().trimmed();
        return out;
    }
};

// The codes the system writes: the 公式 tools, the equation editor, the chemistry elements, the
// formula categories and stored questions; then the other switches a read document may hold.
struct Case
{
    const char* code;
    const char* inResult; // a piece of the result's XML
};
const Case kCases[] = {
    {"EQ \\F(m,V)",
     "<m:f><m:num><m:r><m:rPr><m:nor/></m:rPr><m:t xml:space=\"preserve\">m</m:t></m:r></m:num>"},
    {"EQ \\F(a\\,b\\),3)",
     "<m:num><m:r><m:rPr><m:nor/></m:rPr><m:t xml:space=\"preserve\">a,b)</m:t></m:r></m:num>"},
    {"EQ \\R(,3)", "<m:degHide m:val=\"1\"/>"},
    {"EQ \\R(3,8)", "<m:deg><m:r><m:rPr><m:nor/></m:rPr><m:t xml:space=\"preserve\">3</m:t></m:r></m:deg>"},
    {"EQ \\S(2,3)", "<m:sSubSup>"},
    {"EQ x\\S\\up(2)", "<w:vertAlign w:val=\"superscript\"/>"},
    {"EQ a\\S\\do(1)", "<w:vertAlign w:val=\"subscript\"/>"},
    {"EQ \\F(\\R(p\\S\\up(2)+q),w)",
     "<m:sSup><m:e><m:r><m:rPr><m:nor/></m:rPr><m:t xml:space=\"preserve\">p</m:t>"},
    {"EQ \\B\\lc\\{\\rc\\}(y)", "<m:begChr m:val=\"{\"/><m:endChr m:val=\"}\"/>"},
    {"EQ \\B(a+b)", "<m:begChr m:val=\"(\"/>"},
    {"eq \\s\\do2(\\d\\ba7(26))", "<w:position w:val=\"-4\"/>"},
    {"eq \\s \\do2(\\d\\ba7(26))", "<w:position w:val=\"-4\"/>"},
    {"EQ \\o\\ac(○,1)", "①"},
    {"EQ x\\sdo2(i)", "<w:position w:val=\"-4\"/>"},
    {"EQ \\s\\up4(a\\s\\up2(b))", "<w:position w:val=\"12\"/>"},
    {"EQ \\a\\al(1,2,3)", "<m:eqArr>"},
    {"EQ \\l(a,b,c)", "<m:t xml:space=\"preserve\">,</m:t>"},
    {"EQ \\x(ab)", "<w:bdr "},
    {"EQ \\i(0,1,t)", "<m:chr m:val=\"∫\"/>"},
    {"EQ \\i\\su(k=1,n,k)", "<m:chr m:val=\"∑\"/>"},
};

TEST_F(EqResultTest, EachSwitchIsWrittenWithAResultAndTheCodeAsItWas)
{
    Document d = app->Documents().Add();
    QStringList lines;
    for (size_t i = 0; i < std::size(kCases); ++i)
        lines << QStringLiteral("K%1 = Z%1").arg(i);
    d.Content().Text(lines.join('\r'));
    for (int i = int(std::size(kCases)); i >= 1; --i) {
        Range r = d.Paragraphs().Item(i).Range();
        const int at = r.Start() + int(QStringLiteral("K%1 = ").arg(i - 1).size());
        d.Fields().Add(d.Range(at, at), wdFieldEmpty, QString::fromUtf8(kCases[i - 1].code), false);
    }
    const QString text = d.Content().Text();
    const QString path = dataPath() + "/eq.docx";
    ASSERT_TRUE(d.SaveAs(path));
    const QString xml = DocumentXml(path);
    const QStringList results = Results(xml);
    ASSERT_EQ(results.size(), qsizetype(std::size(kCases))) << xml.toStdString();
    for (size_t i = 0; i < std::size(kCases); ++i) {
        const Case& c = kCases[i];
        EXPECT_TRUE(xml.contains("<w:instrText xml:space=\"preserve\"> " +
                                 EscapeText(QString::fromUtf8(c.code)) + " </w:instrText>"))
            << c.code;
        EXPECT_TRUE(results[qsizetype(i)].contains(QString::fromUtf8(c.inResult)))
            << c.code << " → " << results[qsizetype(i)].toStdString();
    }

    // Read again, the fields are drawn from their codes: the text has no result in it, and a second
    // save writes the same results, not one more.
    d.Close(wdDoNotSaveChanges);
    Document back = app->Documents().Open(path);
    ASSERT_FALSE(back.IsNull());
    EXPECT_EQ(back.Content().Text(), text);
    QStringList codes;
    for (const Case& c : kCases)
        codes << QString::fromUtf8(c.code);
    EXPECT_EQ(Codes(back), codes);
    const QString again = dataPath() + "/again.docx";
    ASSERT_TRUE(back.SaveAs(again));
    EXPECT_EQ(DocumentXml(again), xml);
}

TEST_F(EqResultTest, ADocumentReadWithEmptyOrStaleResultsGetsNewOnes)
{
    const QString run = QStringLiteral("<w:r><w:t xml:space=\"preserve\">%1</w:t></w:r>");
    const QString field =
        QStringLiteral("<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
                       "<w:r><w:instrText xml:space=\"preserve\"> EQ \\F(m,V) </w:instrText></w:r>"
                       "%1<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>");
    const QString separate = QStringLiteral("<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>");
    const QString body =
        "<w:p>" + run.arg("密度 ρ = ") + field.arg(QString()) + "</w:p><w:p>" + run.arg("速度 ") +
        field.arg(separate + run.arg("old") + MathToOmml(ParseLinearMath("x/y"))) + run.arg(" 完") +
        "</w:p><w:p>" + run.arg("又 ") + "<w:fldSimple w:instr=\" EQ \\F(m,V) \">" +
        MathToOmml(ParseLinearMath("x/y")) + "</w:fldSimple></w:p>";
    const QString path = dataPath() + "/read.docx";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(wordtest::Zip(wordtest::Parts(body)));
    }
    Document d = app->Documents().Open(path);
    ASSERT_FALSE(d.IsNull());
    EXPECT_EQ(d.Content().Text(), "密度 ρ = \r速度  完\r又 \r");
    EXPECT_EQ(Codes(d), (QStringList{"EQ \\F(m,V)", "EQ \\F(m,V)", "EQ \\F(m,V)"}));
    ASSERT_TRUE(d.Save());
    const QString xml = DocumentXml(path);
    QStringList results = Results(xml);
    const qsizetype simple = xml.indexOf("<w:fldSimple");
    ASSERT_GE(simple, 0);
    results << xml.mid(simple, xml.indexOf("</w:fldSimple>") - simple);
    ASSERT_EQ(results.size(), 3);
    for (const QString& r : results) {
        EXPECT_TRUE(r.contains("<m:f><m:num><m:r><m:rPr><m:nor/></m:rPr><m:t xml:space=\"preserve\">m</m:t>"))
            << r.toStdString();
        EXPECT_FALSE(r.contains("old"));
        EXPECT_FALSE(r.contains(">x<"));
    }
}

TEST_F(EqResultTest, FormatSwitchesAndSpacesBetweenSwitchesDrawNothing)
{
    // The valence the element table inserts: its \\* switches say how Word lays the guide out.
    const QFont font("Times New Roman", 10);
    const QImage bare = RenderEq("EQ \\o\\ad(\\s\\up 9(+3),Fe)", font);
    EXPECT_EQ(RenderEq("EQ \\* jc2 \\* \"Font:Times New Roman\" \\* hps20 \\o\\ad(\\s\\up 9(+3),Fe)", font),
              bare);
    const std::vector<eq::ResultPiece> pieces = eq::FieldResult("EQ \\F(m,V) \\* MERGEFORMAT");
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_FALSE(pieces[0].math.contains("MERGEFORMAT"));

    // The mass number the element table inserts, written with a space that LibreOffice needs.
    const QString glued = "eq \\s\\do2(\\d\\ba7(26))", spaced = "eq \\s \\do2(\\d\\ba7(26))";
    EXPECT_EQ(RenderEq(spaced, font), RenderEq(glued, font));
    const std::vector<eq::ResultPiece> lowered = eq::FieldResult(spaced);
    ASSERT_EQ(lowered.size(), 1u);
    EXPECT_EQ(lowered[0].text, "26");
    EXPECT_TRUE(lowered[0].runPr.contains("<w:position w:val=\"-4\"/>"));
}

// ---------------------------------------------------------------- LibreOffice

struct Word
{
    QString text;
    double x0, y0, x1, y1;
    double cx() const { return (x0 + x1) / 2; }
    double cy() const { return (y0 + y1) / 2; }
};

// The words of each "Kn = … Zn" line between its two labels, below the line before and above the next.
std::vector<std::vector<Word>> LinesOf(const QString& html, int count)
{
    static const QRegularExpression re(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<Word> all;
    for (const auto& m : re.globalMatch(html))
        all.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                       m.captured(3).toDouble(), m.captured(4).toDouble()});
    const auto label = [&](const QString& t) -> const Word* {
        const auto it = std::find_if(all.begin(), all.end(), [&](const Word& w) { return w.text == t; });
        return it == all.end() ? nullptr : &*it;
    };
    std::vector<std::vector<Word>> lines{size_t(count)};
    for (int i = 0; i < count; ++i) {
        const Word *k = label(QStringLiteral("K%1").arg(i)), *z = label(QStringLiteral("Z%1").arg(i));
        if (!k || !z)
            continue;
        const Word *before = label(QStringLiteral("K%1").arg(i - 1)),
                   *after = label(QStringLiteral("K%1").arg(i + 1));
        const double top = before ? before->y1 : 0;
        const double bottom = after ? after->y0 : k->cy() + 40;
        for (const Word& w : all)
            if (w.x0 >= k->x1 && w.x1 <= z->x0 + 0.5 && w.cy() > top && w.cy() < bottom && w.text != "=")
                lines[size_t(i)].push_back(w);
    }
    return lines;
}

TEST_F(EqResultTest, LibreOfficeDrawsEachSwitch)
{
    if (FindSoffice().isEmpty() || QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "LibreOffice or pdftotext is not installed";
    // What can be seen of each formula in the PDF: a piece, or a piece above another.
    struct Look
    {
        const char* code;
        std::vector<const char*> pieces;
        const char* upper = nullptr; // drawn above `lower`
        const char* lower = nullptr;
    };
    const std::vector<Look> looks = {
        {"EQ \\F(m,V)", {"m", "V"}, "m", "V"},
        {"EQ \\F(质量,体积)", {"质量", "体积"}, "质量", "体积"},
        {"EQ \\F(a\\,b\\),3)", {"a,b)", "3"}, "a,b)", "3"},
        {"EQ \\F(x_1 50%,#y)", {"x_1", "50%", "#y"}, "50%", "#y"},
        {"EQ \\R(,3)", {"√", "3"}},
        {"EQ \\R(3,8)", {"√", "3", "8"}, "3", "8"},
        {"EQ \\S(2,3)", {"2", "3"}, "2", "3"},
        {"EQ x\\S\\up(2)", {"x", "2"}, "2", "x"},
        {"EQ a\\S\\do(1)", {"a", "1"}, "a", "1"},
        {"EQ \\F(\\R(p\\S\\up(2)+q),w)", {"√", "p", "w"}, "p", "w"},
        {"EQ \\B\\lc\\{\\rc\\}(y)", {"{", "y", "}"}},
        {"EQ \\* jc2 \\* \"Font:Times New Roman\" \\* hps20 \\o\\ad(\\s\\up 9(+3),Fe)",
         {"+3", "Fe"},
         "+3",
         "Fe"},
        {"EQ \\s\\do8(lo)", {"lo"}},
        {"eq \\s \\do2(\\d\\ba7(26))", {"26"}},
        {"EQ \\o\\ac(○,1)", {"①"}},
        {"EQ \\a\\al(1,2,3)", {"1", "2", "3"}, "1", "3"},
        {"EQ \\l(a,b,c)", {"a", "b", "c"}},
        {"EQ \\x(ab)", {"ab"}},
        {"EQ \\i(0,1,t)", {"∫", "t"}, "1", "0"},
        {"EQ \\i\\su(k=1,n,k)", {"∑"}, "n", "k=1"},
    };
    Document d = app->Documents().Add();
    QStringList lines;
    for (size_t i = 0; i < looks.size(); ++i)
        lines << QStringLiteral("K%1 =  Z%1").arg(i);
    d.Content().Text(lines.join('\r'));
    for (int i = int(looks.size()); i >= 1; --i) {
        const int at =
            d.Paragraphs().Item(i).Range().Start() + int(QStringLiteral("K%1 = ").arg(i - 1).size());
        d.Fields().Add(d.Range(at, at), wdFieldEmpty, QString::fromUtf8(looks[size_t(i - 1)].code), false);
    }
    const QString path = dataPath() + "/eqlo.docx";
    ASSERT_TRUE(d.SaveAs(path));
    QString pdf, err;
    ASSERT_TRUE(ConvertWithSoffice(path, dataPath() + "/pdf", "pdf", &pdf, &err)) << err.toStdString();
    QProcess p;
    p.start("pdftotext", {"-bbox", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    const auto words = LinesOf(html, int(looks.size()));
    for (size_t i = 0; i < looks.size(); ++i) {
        const Look& l = looks[i];
        QStringList seen;
        for (const Word& w : words[i])
            seen << w.text;
        for (QString& t : seen) // a list's commas run into its items
            while (t.size() > 1 && (t.startsWith(',') || t.endsWith(',')))
                t = t.startsWith(',') ? t.mid(1) : t.chopped(1);
        const auto find = [&](const char* piece) -> const Word* {
            for (const Word& w : words[i])
                if (w.text == QString::fromUtf8(piece))
                    return &w;
            return nullptr;
        };
        // Each piece once: none is missing, none shown twice.
        for (const char* piece : l.pieces)
            EXPECT_EQ(seen.count(QString::fromUtf8(piece)), 1)
                << l.code << ": " << piece << " in " << seen.join(' ').toStdString();
        if (!l.upper)
            continue;
        const Word *u = find(l.upper), *w = find(l.lower);
        ASSERT_TRUE(u && w) << l.code;
        EXPECT_LT(u->cy() + 1, w->cy()) << l.code << ": " << l.upper << " is not above " << l.lower;
    }
}

} // namespace
