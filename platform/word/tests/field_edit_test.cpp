// Automatic field numbers after every kind of edit. The field list is kept between edits and
// checked in place, so each road a field can come, go or change by must show up in the numbers.
#include "platform/word/tests/word_fixture.h"

#include <functional>

using namespace wordtest;

namespace {

const QString kListNum =
    "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>LISTNUM LegalDefault"
    "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>9."
    "</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";

struct EditCase
{
    const char* name;
    std::function<void(Document&, Application&, const QString& dir)> edit;
    QStringList want;
};

} // namespace

class FieldEditTest : public WordTest
{
protected:
    // 一、甲 / 1.题一 / 2.题二 / 3.题三, every number a field.
    Document Paper()
    {
        Document d = NewDoc("甲\r题一\r题二\r题三");
        Range h = d.Paragraphs().Item(1).Range();
        h.Collapse(wdCollapseStart);
        h.InsertAfter("、");
        h.Collapse(wdCollapseStart);
        d.Fields().Add(h, wdFieldEmpty, "AUTONUM \\* CHINESENUM3", false);
        for (int p = 2; p <= 4; ++p) {
            Range r = d.Paragraphs().Item(p).Range();
            r.Collapse(wdCollapseStart);
            d.Fields().Add(r, wdFieldEmpty, "LISTNUM LegalDefault", false);
        }
        return d;
    }
};

TEST_F(FieldEditTest, NumbersFollowEveryEdit)
{
    const auto paraStart = [](Document& d, int p) {
        Range r = d.Paragraphs().Item(p).Range();
        r.Collapse(wdCollapseStart);
        return r;
    };
    const std::vector<EditCase> cases = {
        {"field added before the others",
         [&](Document& d, Application&, const QString&) {
             d.Fields().Add(paraStart(d, 2), wdFieldEmpty, "LISTNUM LegalDefault", false);
         },
         {"一、甲\r", "1.2.题一\r", "3.题二\r", "4.题三\r"}},
        {"heading added at the end",
         [&](Document& d, Application&, const QString&) {
             d.Content().InsertAfter("\r乙");
             d.Fields().Add(paraStart(d, 5), wdFieldEmpty, "AUTONUM \\* CHINESENUM3", false);
         },
         {"一、甲\r", "1.题一\r", "2.题二\r", "3.题三\r", "二乙\r"}},
        {"paragraph with a field deleted",
         [](Document& d, Application&, const QString&) { d.Paragraphs().Item(2).Range().Delete(); },
         {"一、甲\r", "1.题二\r", "2.题三\r"}},
        {"field deleted",
         [](Document& d, Application&, const QString&) { d.Fields().Item(2).Delete(); },
         {"一、甲\r", "题一\r", "1.题二\r", "2.题三\r"}},
        {"part of a number deleted",
         [](Document& d, Application&, const QString&) {
             Range r = d.Paragraphs().Item(3).Range();
             d.Range(r.Start(), r.Start() + 1).Delete();
         },
         {"一、甲\r", "1.题一\r", "2.题二\r", "3.题三\r"}},
        {"text typed after a field",
         [&](Document& d, Application& app, const QString&) {
             Range r = paraStart(d, 2);
             app.Selection().SetRange(r.Start() + 2, r.Start() + 2);
             app.Selection().TypeText("新");
         },
         {"一、甲\r", "1.新题一\r", "2.题二\r", "3.题三\r"}},
        {"text typed over the end of a long number",
         [&](Document& d, Application& app, const QString&) {
             d.Fields().Add(paraStart(d, 3), wdFieldEmpty, "LISTNUM LegalDefault \\l 3", false);
             Range r = paraStart(d, 3);
             app.Selection().SetRange(r.Start() + 5, r.Start() + 6);
             app.Selection().TypeText("内");
         },
         {"一、甲\r", "1.题一\r", "1.1.1.内2.题二\r", "3.题三\r"}},
        {"text typed before a field",
         [&](Document& d, Application& app, const QString&) {
             Range r = paraStart(d, 3);
             app.Selection().SetRange(r.Start(), r.Start());
             app.Selection().TypeText("前");
         },
         {"一、甲\r", "1.题一\r", "前2.题二\r", "3.题三\r"}},
        {"paragraph cut and pasted at the end",
         [](Document& d, Application&, const QString&) {
             d.Paragraphs().Item(2).Range().Cut();
             Range end = d.Content();
             end.Collapse(wdCollapseEnd);
             end.InsertParagraphAfter();
             Range at = d.Paragraphs().Item(d.Paragraphs().Count()).Range();
             at.Collapse(wdCollapseStart);
             at.Paste();
         },
         {"一、甲\r", "1.题二\r", "2.题三\r", "3.题一\r", "\r"}},
        {"paragraph copied before another",
         [&](Document& d, Application&, const QString&) {
             d.Paragraphs().Item(3).Range().Copy();
             paraStart(d, 2).Paste();
         },
         {"一、甲\r", "1.题二\r", "2.题一\r", "3.题二\r", "4.题三\r"}},
        {"file with a list number inserted",
         [&](Document& d, Application& app, const QString& dir) {
             const QString path = dir + "/q.docx";
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(Docx("<w:p>" + kListNum + "<w:r><w:t>插</w:t></w:r></w:p>"));
             f.close();
             Range r = paraStart(d, 3);
             app.Selection().SetRange(r.Start(), r.Start());
             ASSERT_TRUE(app.Selection().InsertFile(path));
         },
         {"一、甲\r", "1.题一\r", "2.插\r", "3.题二\r", "4.题三\r"}},
        {"number replaced by find",
         [](Document& d, Application&, const QString&) {
             d.Content().Find().Execute(
                 {.FindText = "2.", .Wrap = wdFindContinue, .ReplaceWith = "", .Replace = wdReplaceAll});
         },
         {"一、甲\r", "1.题一\r", "题二\r", "2.题三\r"}},
        {"text set over a field",
         [](Document& d, Application&, const QString&) { d.Paragraphs().Item(3).Range().Text("换\r"); },
         {"一、甲\r", "1.题一\r", "换\r", "2.题三\r"}},
        {"numbers made bold",
         [](Document& d, Application&, const QString&) { d.Content().Font().Bold(True); },
         {"一、甲\r", "1.题一\r", "2.题二\r", "3.题三\r"}},
        {"field added, then undone",
         [&](Document& d, Application&, const QString&) {
             d.Fields().Add(paraStart(d, 2), wdFieldEmpty, "LISTNUM LegalDefault", false);
             d.Undo();
         },
         {"一、甲\r", "1.题一\r", "2.题二\r", "3.题三\r"}},
        {"deletion undone and redone",
         [](Document& d, Application&, const QString&) {
             d.Paragraphs().Item(2).Range().Delete();
             d.Undo();
             d.Redo();
         },
         {"一、甲\r", "1.题二\r", "2.题三\r"}},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        Document d = Paper();
        ASSERT_EQ(ParaTexts(d), (QStringList{"一、甲\r", "1.题一\r", "2.题二\r", "3.题三\r"}));
        c.edit(d, *app, dataPath());
        EXPECT_EQ(ParaTexts(d), c.want);
        // The numbers a fresh open computes from the saved codes.
        const QString saved = dataPath() + "/saved.docx";
        ASSERT_TRUE(d.SaveAs(saved));
        d.Close(wdDoNotSaveChanges);
        Document back = app->Documents().Open(saved);
        EXPECT_EQ(ParaTexts(back), c.want);
        back.Close(wdDoNotSaveChanges);
    }
}

TEST_F(FieldEditTest, ALongPaperKeepsEveryNumberAndPlaceAsFieldsAreAdded)
{
    // Built as a paper is composed, always at the end: a heading every ten items. Then fields
    // come in the middle and one goes, and the end grows again. After each step every field
    // reads the number and the place its text holds.
    struct Para
    {
        QString fields; // 'H' a heading number, 'L' an item number, in order
        QString text;
    };
    std::vector<Para> model;
    Document d = NewDoc();
    Selection s = app->Selection();
    const auto expected = [&](QStringList* results) {
        QStringList paras;
        int headings = 0, items = 0;
        for (const Para& p : model) {
            QString line;
            for (QChar k : p.fields) {
                const QString n = k == 'H' ? ChineseNum3(++headings) : QString::number(++items) + '.';
                line += n;
                *results << n;
            }
            paras << line + p.text + '\r';
        }
        return paras << QStringLiteral("\r"); // the paragraph typing goes on in
    };
    const auto check = [&](const QString& when) {
        SCOPED_TRACE(when.toStdString());
        QStringList results;
        EXPECT_EQ(ParaTexts(d).join('|').toStdString(), expected(&results).join('|').toStdString());
        const QString text = d.Content().Text();
        const std::vector<Field> fields = d.Fields().all();
        ASSERT_EQ(int(fields.size()), results.size());
        for (size_t i = 0; i < fields.size(); ++i) {
            const Range r = fields[i].Result();
            const std::string want = results[qsizetype(i)].toStdString();
            EXPECT_EQ(r.Text().toStdString(), want) << i;
            EXPECT_EQ(text.mid(r.Start(), r.End() - r.Start()).toStdString(), want) << i;
        }
    };
    for (int q = 0; q < 30; ++q) {
        if (q % 10 == 0) {
            ASSERT_FALSE(s.Fields().Add(s.Range(), wdFieldEmpty, "AUTONUM \\* CHINESENUM3", false).IsNull());
            s.TypeText(QStringLiteral("、第%1组\r").arg(q / 10 + 1));
            model.push_back({"H", QStringLiteral("、第%1组").arg(q / 10 + 1)});
            check(QStringLiteral("heading %1").arg(q / 10 + 1));
        }
        ASSERT_FALSE(s.Fields().Add(s.Range(), wdFieldEmpty, "LISTNUM LegalDefault", false).IsNull());
        s.TypeText(QStringLiteral("题%1\r").arg(q + 1));
        model.push_back({"L", QStringLiteral("题%1").arg(q + 1)});
        check(QStringLiteral("item %1").arg(q + 1));
    }
    const auto paraStart = [&](int p) {
        Range r = d.Paragraphs().Item(p).Range();
        r.Collapse(wdCollapseStart);
        return r;
    };
    // A second number in item 5's paragraph, before its own.
    ASSERT_FALSE(d.Fields().Add(paraStart(7), wdFieldEmpty, "LISTNUM LegalDefault", false).IsNull());
    model[6].fields = "LL";
    check("a number added in the middle");
    // A heading put before the first item of the second group.
    Range before = paraStart(13);
    before.InsertBefore(QStringLiteral("插入的组\r"));
    Range h = paraStart(13);
    h.InsertAfter("、");
    h.Collapse(wdCollapseStart);
    ASSERT_FALSE(d.Fields().Add(h, wdFieldEmpty, "AUTONUM \\* CHINESENUM3", false).IsNull());
    model.insert(model.begin() + 12, Para{"H", QStringLiteral("、插入的组")});
    check("a heading added in the middle");
    // The number of item 20 goes.
    ASSERT_TRUE(d.Fields().Item(24).Delete());
    model[22].fields.clear();
    check("a number deleted in the middle");
    // And the end grows again.
    s.EndKey(wdStory);
    for (int q = 30; q < 35; ++q) {
        ASSERT_FALSE(s.Fields().Add(s.Range(), wdFieldEmpty, "LISTNUM LegalDefault", false).IsNull());
        s.TypeText(QStringLiteral("题%1\r").arg(q + 1));
        model.push_back({"L", QStringLiteral("题%1").arg(q + 1)});
        check(QStringLiteral("item %1 after the middle changed").arg(q + 1));
    }
    ASSERT_TRUE(d.Undo(2));
    model.pop_back();
    check("the last item undone");
}
