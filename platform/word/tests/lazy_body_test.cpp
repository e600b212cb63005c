// A document opened through the object model waits to build its text document until something
// needs it. Reading its paragraphs and saving it must give what the built document gives.
#include "platform/word/docimpl.h"
#include "platform/word/tests/body_xml.h"
#include "platform/word/tests/word_fixture.h"
#include "tests/harness/office.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace word;
using wordtest::Docx;
using namespace wordtest::bodyxml;

namespace {

using wordtest::bodyxml::Field;
using wordtest::bodyxml::Table;

struct Reading
{
    bool waited = false; // the body was not built while the text was read and saved
    int count = 0;
    QStringList texts, withHidden;
    QByteArray saved; // the package SaveAs wrote
};

class LazyBodyTest : public wordtest::PackageTest
{
protected:
    QByteArray Package(const QString& body)
    {
        return Docx(body, kRelImg, {{"word/media/image1.png", wordtest::Png(20, 10)}});
    }

    // Opens `path`, building the body first when asked, reads every paragraph's text with and
    // without hidden text, and saves.
    Reading Read(const QString& path, bool buildFirst)
    {
        Reading r;
        Document d = app->Documents().Open(path);
        EXPECT_FALSE(d.IsNull()) << path.toStdString();
        if (d.IsNull())
            return r;
        if (buildFirst)
            d.Content();
        r.count = d.Paragraphs().Count();
        for (const Paragraph& p : d.Paragraphs().all())
            r.texts << p.Range().Text();
        View view(d.impl());
        view.ShowHiddenText(true);
        for (int i = 1; i <= r.count; ++i)
            r.withHidden << d.Paragraphs().Item(i).Range().Text();
        view.ShowHiddenText(false);
        EXPECT_TRUE(d.Saved());
        const QString out = path + ".saved.docx";
        EXPECT_TRUE(d.SaveAs(out));
        r.waited = d.impl()->model.bodyPending();
        d.Close(wdDoNotSaveChanges);
        QFile f(out);
        f.open(QIODevice::ReadOnly);
        r.saved = f.readAll();
        return r;
    }
    // The main part a package gives when it is opened, built, and saved again.
    QByteArray Resaved(const QByteArray& package)
    {
        Document d = app->Documents().Open(Write(package));
        if (d.IsNull())
            return {};
        d.Content();
        const QString out = dir.filePath(QStringLiteral("r%1.docx").arg(++files));
        d.SaveAs(out);
        d.Close(wdDoNotSaveChanges);
        QFile f(out);
        f.open(QIODevice::ReadOnly);
        return PartOf(f.readAll(), "word/document.xml");
    }
    // Reads the package without and with building first: the text, and what its saved copy
    // reads as, are the same. Gives whether the body waited.
    bool Same(const QByteArray& package, const std::string& what)
    {
        const QString path = Write(package);
        const Reading lazy = Read(path, false), built = Read(path, true);
        EXPECT_FALSE(built.waited) << what;
        EXPECT_EQ(lazy.count, built.count) << what;
        EXPECT_EQ(lazy.texts, built.texts) << what;
        EXPECT_EQ(lazy.withHidden, built.withHidden) << what;
        EXPECT_EQ(Resaved(lazy.saved).toStdString(), Resaved(built.saved).toStdString()) << what;
        return lazy.waited;
    }
};

TEST_F(LazyBodyTest, ReadingAndSavingWithoutBuildingGivesWhatTheBuiltDocumentGives)
{
    const QString one = T("1."), seven = T("7."), two = T("2") + T(".") + T("x"), empty;
    const QString hiddenResult = Wr("<w:t>5.</w:t>", "<w:vanish/>");
    const QString partlyHidden = T("1") + Wr("<w:t>.</w:t>", "<w:vanish/>"),
                  split = T("1") + Wr("<w:t>.</w:t>", "<w:b/>");
    struct Case
    {
        const char* name;
        QString body;
        bool waits;
    };
    const std::vector<Case> cases = {
        {"text, tabs, breaks and control characters",
         P(T("甲 乙\t丙") + Wr("<w:t>a</w:t><w:tab/><w:t>b</w:t><w:br/><w:t>c</w:t><w:cr/>")) +
             P(Wr("<w:t>页</w:t><w:br w:type=\"page\"/><w:t>栏</w:t><w:br w:type=\"column\"/>")) +
             P(Wr("<w:noBreakHyphen/><w:softHyphen/><w:t>x&#x200B;y&#xFFFC;z\xE2\x80\xA9</w:t>")) + P({}),
         true},
        {"hidden runs and objects",
         P(T("可见") + Wr("<w:t>@12)</w:t>", "<w:vanish/>") + Wr("<w:t>不</w:t>", "<w:vanish w:val=\"0\"/>") +
           Wr(kPicture) + Wr(kPicture, "<w:vanish/>") + Wr("<w:sym w:font=\"Symbol\" w:char=\"F0B7\"/>")),
         true},
        {"links, smart tags, content controls and kept elements",
         P("<w:hyperlink w:anchor=\"a\">" + T("链接") + "</w:hyperlink><w:smartTag>" + T("标") +
           "</w:smartTag><w:sdt><w:sdtContent>" + T("控") + "</w:sdtContent></w:sdt><w:proofErr/>" +
           "<w:del><w:r><w:delText>删</w:delText></w:r></w:del><w:ins>" + T("插") + "</w:ins>" +
           "<m:oMath><m:r><m:t>x</m:t></m:r></m:oMath>"),
         true},
        {"numbering fields numbered anew",
         P(Field(" AUTONUM \\* CHINESENUM3 ", nullptr) + T("、选择题")) +
             P(Field(" LISTNUM LegalDefault ", &one) + T("甲")) + P(Field(" LISTNUM LegalDefault ", &seven)) +
             P(Field(" LISTNUM LegalDefault \\l 2 ", &two)) + P(Field(" AUTONUMLGL ", &empty, "<w:b/>")) +
             P(Field(" AUTONUM ", nullptr) + T("、填空题")) + P(Field(" LISTNUM LegalDefault ", &one)),
         true},
        {"other fields keep their results",
         P(Field(" SEQ AutoNr ", &seven) + T("题") + Field(" PAGE ", nullptr) + Field(" DATE ", &one)) +
             P(Wr("<w:fldChar w:fldCharType=\"begin\"/>") + Wr("<w:instrText> QUOTE </w:instrText>") +
               Field(" PAGE ", &one) + Wr("<w:fldChar w:fldCharType=\"separate\"/>") + T("引") +
               Field(" PAGE ", &seven) + Wr("<w:fldChar w:fldCharType=\"end\"/>")) +
             P(Field(" REF x ", &hiddenResult)),
         true},
        {"a hidden number is built", P(Field(" LISTNUM LegalDefault ", &hiddenResult)), false},
        {"a number hidden in part is built", P(Field(" LISTNUM LegalDefault ", &partlyHidden)), false},
        {"a number right already over runs of its own", P(Field(" LISTNUM LegalDefault ", &split)), true},
        {"tables, and one that ends the body",
         P(T("前")) + Table(2, 3) + P(T("中")) + Table(1, 2, P(T("第二段"))) + P({}) + Table(2, 2), true},
        {"bookmarks, around numbers and within their code",
         P("<w:bookmarkStart w:id=\"0\" w:name=\"书签\"/>" + T("标") + "<w:bookmarkEnd w:id=\"0\"/>") +
             P("<w:bookmarkStart w:id=\"1\" w:name=\"号\"/>" + Field(" LISTNUM LegalDefault ", &seven) +
               "<w:bookmarkEnd w:id=\"1\"/>" + T("甲")) +
             P(Wr("<w:fldChar w:fldCharType=\"begin\"/>") + "<w:bookmarkStart w:id=\"2\" w:name=\"码\"/>" +
               Wr("<w:instrText> LISTNUM LegalDefault </w:instrText>") + "<w:bookmarkEnd w:id=\"2\"/>" +
               Wr("<w:fldChar w:fldCharType=\"separate\"/>") + T("9.") +
               Wr("<w:fldChar w:fldCharType=\"end\"/>")),
         true},
        {"a bookmark where a number without a result stands is built",
         P("<w:bookmarkStart w:id=\"0\" w:name=\"题\"/>" + Field(" AUTONUM \\* CHINESENUM3 ", nullptr) +
           "<w:bookmarkEnd w:id=\"0\"/>" + T("、选择题")),
         false},
        {"a bookmark without a name is built",
         P("<w:bookmarkStart w:id=\"0\"/>" + T("无名") + "<w:bookmarkEnd w:id=\"0\"/>"), false},
        {"a bookmark among a number's result runs is built",
         P(Wr("<w:fldChar w:fldCharType=\"begin\"/>") +
           Wr("<w:instrText> LISTNUM LegalDefault </w:instrText>") +
           Wr("<w:fldChar w:fldCharType=\"separate\"/>") + T("3") +
           "<w:bookmarkStart w:id=\"0\" w:name=\"中\"/>" + T(".") + "<w:bookmarkEnd w:id=\"0\"/>" +
           Wr("<w:fldChar w:fldCharType=\"end\"/>")),
         false},
        {"equations are built", P(Field(" EQ \\f(1,2) ", &one)), false},
        {"a simple field is built", P("<w:fldSimple w:instr=\" PAGE \">" + T("1") + "</w:fldSimple>"), false},
        {"a field going on into the next paragraph is built",
         P(Wr("<w:fldChar w:fldCharType=\"begin\"/>") + Wr("<w:instrText> SEQ a </w:instrText>") +
           Wr("<w:fldChar w:fldCharType=\"separate\"/>") + T("1")) +
             P(T("2") + Wr("<w:fldChar w:fldCharType=\"end\"/>")),
         false},
        {"merged cells are built",
         "<w:tbl><w:tblGrid><w:gridCol w:w=\"2000\"/><w:gridCol "
         "w:w=\"2000\"/></w:tblGrid><w:tr><w:tc><w:tcPr>"
         "<w:gridSpan w:val=\"2\"/></w:tcPr>" +
             P(T("合")) + "</w:tc></w:tr></w:tbl>" + P({}),
         false},
        {"a table that starts the body is built", Table(1, 1) + P({}), false},
        {"a number between runs of other kinds is built",
         P(Wr("<w:fldChar w:fldCharType=\"begin\"/>") +
           Wr("<w:instrText> LISTNUM LegalDefault </w:instrText>") +
           Wr("<w:fldChar w:fldCharType=\"separate\"/>") + "<w:proofErr/>" + T("3.") +
           Wr("<w:fldChar w:fldCharType=\"end\"/>")),
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Same(Package(c.body), c.name), c.waits) << c.name;
}

// Random bodies of the kinds the case table names, in random arrangements.
TEST_F(LazyBodyTest, RandomBodiesReadAndSaveAsBuilt)
{
    QRandomGenerator rng(20261230);
    const QStringList codes = {" LISTNUM LegalDefault ",
                               " LISTNUM LegalDefault \\l 3 ",
                               " AUTONUM ",
                               " AUTONUM \\* CHINESENUM3 ",
                               " AUTONUMLGL ",
                               " SEQ q ",
                               " PAGE "};
    const auto runOf = [&]() -> QString {
        const QString rPr = rng.bounded(4) == 0 ? "<w:vanish/>" : rng.bounded(3) == 0 ? "<w:b/>" : QString();
        switch (rng.bounded(6)) {
        case 0:
            return Wr("<w:tab/>", rPr);
        case 1:
            return Wr(kPicture, rPr);
        case 2:
            return Wr("<w:br/>", rPr);
        default:
            return Wr(QStringLiteral("<w:t xml:space=\"preserve\">文%1 </w:t>").arg(rng.bounded(100)), rPr);
        }
    };
    const auto paragraph = [&]() {
        QString inner;
        for (int i = 0, n = int(rng.bounded(5)); i < n; ++i) {
            if (rng.bounded(6) == 0) {
                // Bookmarks begin and end anywhere between runs and fields, some never closed.
                const int id = int(rng.bounded(4));
                inner += rng.bounded(2)
                             ? QStringLiteral("<w:bookmarkStart w:id=\"%1\" w:name=\"签%1\"/>").arg(id)
                             : QStringLiteral("<w:bookmarkEnd w:id=\"%1\"/>").arg(id);
            }
            if (rng.bounded(4) == 0) {
                QString result;
                for (int k = 0, m = int(rng.bounded(3)); k < m; ++k)
                    result += T(QString::number(rng.bounded(9)) + ".");
                const bool withResult = rng.bounded(3) != 0;
                inner += Field(codes[int(rng.bounded(codes.size()))], withResult ? &result : nullptr,
                               rng.bounded(5) == 0 ? "<w:vanish/>" : QString());
            } else {
                inner += runOf();
            }
        }
        return P(inner);
    };
    int waited = 0;
    for (int doc = 0; doc < 60; ++doc) {
        QString body = paragraph();
        for (int i = 0, n = 3 + int(rng.bounded(12)); i < n; ++i)
            body +=
                rng.bounded(8) == 0 ? Table(1 + int(rng.bounded(3)), 1 + int(rng.bounded(3))) : paragraph();
        waited += Same(Package(body), "random document " + std::to_string(doc));
    }
    EXPECT_GT(waited, 30); // most of them take the road without building
}

TEST_F(LazyBodyTest, ALibreOfficeDocumentReadsAndSavesAsBuilt)
{
    QFile f(qbtest::SourceDir() + "/platform/word/tests/fixtures/lo_question.docx");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(Same(f.readAll(), "lo_question.docx"));
}

TEST_F(LazyBodyTest, ParagraphsTakenBeforeTheBodyIsBuiltFollowLaterEdits)
{
    const QString one = T("1.");
    const QString path = Write(
        Package(P(T("第一段")) + P(Field(" LISTNUM LegalDefault ", &one) + T("第二段")) + P(T("第三段"))));
    Document d = app->Documents().Open(path);
    ASSERT_TRUE(d.impl()->model.bodyPending());
    const Paragraph second = d.Paragraphs().Item(2), third = d.Paragraphs().Item(3);
    const word::Range thirdRange = third.Range();
    EXPECT_EQ(second.Range().Text(), "1.第二段\r");
    EXPECT_TRUE(d.impl()->model.bodyPending());
    // An edit builds the body; the ranges made before follow it.
    d.Paragraphs().Item(1).Range().InsertBefore("新\r");
    EXPECT_FALSE(d.impl()->model.bodyPending());
    EXPECT_EQ(d.Paragraphs().Count(), 4);
    EXPECT_EQ(second.Range().Text(), "1.第二段\r");
    EXPECT_EQ(thirdRange.Text(), "第三段\r");
    EXPECT_EQ(third.Range().Start(), d.Paragraphs().Item(4).Range().Start());
    EXPECT_FALSE(d.Saved());
    // Saved with the edit, the number reads as the body gave it.
    ASSERT_TRUE(d.SaveAs(dir.filePath("edited.docx")));
    d.Close(wdDoNotSaveChanges);
    Document again = app->Documents().Open(dir.filePath("edited.docx"));
    EXPECT_EQ(ParaTexts(again), QStringList({"新\r", "第一段\r", "1.第二段\r", "第三段\r"}));
    again.Close(wdDoNotSaveChanges);
}

TEST_F(LazyBodyTest, TheSelectionMovedBeforeTheBodyIsBuiltTypesWhereItWasMoved)
{
    struct Move
    {
        const char* name;
        std::function<void(Selection&)> move;
        QStringList want;
    };
    const std::vector<Move> moves = {
        {"end of the story", [](Selection& s) { s.EndKey(wdStory); }, {"甲\r", "乙尾\r"}},
        {"start and end set", [](Selection& s) { s.SetRange(1, 1); }, {"甲尾\r", "乙\r"}},
        {"down a paragraph", [](Selection& s) { s.MoveDown(wdParagraph, 1); }, {"甲\r", "尾乙\r"}},
    };
    for (const Move& m : moves) {
        Document d = app->Documents().Open(Write(Package(P(T("甲")) + P(T("乙")))));
        ASSERT_TRUE(d.impl()->model.bodyPending());
        Selection s = app->Selection();
        m.move(s);
        s.TypeText("尾");
        EXPECT_EQ(ParaTexts(d), m.want) << m.name;
        d.Close(wdDoNotSaveChanges);
    }
}

TEST_F(LazyBodyTest, ClosingAndSavingAnUnbuiltDocumentLeaveItAsItWas)
{
    const QString path =
        Write(Package(P(T("题")) + P(Field(" AUTONUM \\* CHINESENUM3 ", nullptr) + T("、题"))));
    Document d = app->Documents().Open(path);
    EXPECT_TRUE(d.Saved());
    ASSERT_TRUE(d.Close(wdSaveChanges)); // nothing changed: nothing written
    EXPECT_TRUE(d.impl() == nullptr || d.impl()->closed);
    Document again = app->Documents().Open(path);
    ASSERT_TRUE(again.impl()->model.bodyPending());
    ASSERT_TRUE(again.Save());
    EXPECT_TRUE(again.impl()->model.bodyPending());
    again.Close(wdDoNotSaveChanges);
    // The number the reader gives is in the file for other programs.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray xml = PartOf(f.readAll(), "word/document.xml");
    EXPECT_TRUE(xml.contains(
        "<w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t xml:space=\"preserve\">一</w:t>"))
        << xml.toStdString();
    Document third = app->Documents().Open(path);
    EXPECT_EQ(ParaTexts(third), QStringList({"题\r", "一、题\r"}));
    third.Close(wdDoNotSaveChanges);
}

TEST_F(LazyBodyTest, LibreOfficeShowsTheNumbersOfAPaperSavedWithoutBuilding)
{
    QB_REQUIRE_OFFICE();
    // Every number stored as 1., as a paper copied together holds them.
    const QString one = T("1.");
    QString body = P(Field(" AUTONUM \\* CHINESENUM3 ", nullptr) + T("、选择题"));
    for (int q = 0; q < 4; ++q)
        body += P(Field(" LISTNUM LegalDefault ", &one) + Wr("<w:t>@q)</w:t>", "<w:vanish/>") +
                  T(QStringLiteral("题%1").arg(q)));
    body += Table(1, 2) + P(T("完"));
    const QString path = Write(Package(body));
    Document d = app->Documents().Open(path);
    ASSERT_EQ(ParaTexts(d).mid(1, 4), QStringList({"1.题0\r", "2.题1\r", "3.题2\r", "4.题3\r"}));
    const QString saved = dir.filePath("试卷.docx");
    ASSERT_TRUE(d.SaveAs(saved));
    ASSERT_TRUE(d.impl()->model.bodyPending());
    d.Close(wdDoNotSaveChanges);

    const qbtest::OfficePdf pdf(saved);
    ASSERT_TRUE(pdf.ok()) << pdf.error().toStdString();
    Document back = app->Documents().Open(saved);
    EXPECT_EQ(qbtest::FirstNotShown(qbtest::ExpectedTexts(back), pdf.text()), QString());
    EXPECT_TRUE(qbtest::NoSpaces(pdf.text()).contains("4.题3")) << pdf.text().toStdString();
    back.Close(wdDoNotSaveChanges);
}

} // namespace
