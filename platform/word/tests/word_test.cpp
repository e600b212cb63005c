// The object model: application and documents, positions and text, fields, formatting, undo.
#include "platform/word/docx.h"
#include "platform/word/tests/app_fixture.h"
#include "platform/word/tests/docx_maker.h"
#include "platform/word/tests/word_fixture.h"
#include "platform/word/word.h"
#include "tests/harness/harness.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace word;
using wordtest::WordTest;

namespace {

TEST_F(WordTest, OneApplicationPerProgramUntilQuit)
{
    EXPECT_EQ(Application::Instance(), app);
    EXPECT_EQ(Application::GetObject(), app);
    EXPECT_GE(app->Version().left(2).toInt(), 12);
    Document d = NewDoc("内容");
    const QString path = dataPath() + "/已存.docx";
    ASSERT_TRUE(d.SaveAs(path));
    d.Content().InsertAfter("追加");
    Document other = NewDoc("不保存");
    EXPECT_TRUE(app->Quit(wdSaveChanges));
    EXPECT_FALSE(app->Running());
    EXPECT_EQ(Application::GetObject(), nullptr);
    EXPECT_TRUE(d.IsNull());
    EXPECT_EQ(d.Content().Text(), "");
    EXPECT_FALSE(d.SaveAs(path));
    EXPECT_EQ(app->Documents().Count(), 0);
    EXPECT_TRUE(app->Documents().Add().IsNull()) << "an ended application makes nothing";
    EXPECT_FALSE(app->Quit());
    // The changed document with a file was saved; a second application is a new one.
    auto next = Application::Instance();
    EXPECT_NE(next, app);
    Document back = next->Documents().Open(path);
    ASSERT_FALSE(back.IsNull());
    EXPECT_EQ(back.Content().Text(), "内容追加\r");
    app = next;
}

TEST_F(WordTest, DocumentsAreFoundByPathOrName)
{
    const QString path = Write("temp1.doc", wordtest::Docx("<w:p><w:r><w:t>题一</w:t></w:r></w:p>"));
    Document a = app->Documents().Open(path);
    Document b = NewDoc();
    ASSERT_FALSE(a.IsNull());
    EXPECT_EQ(a.Name(), "temp1.doc");
    EXPECT_EQ(a.FullName(), path);
    EXPECT_TRUE(b.Name().startsWith("文档"));
    EXPECT_EQ(app->Documents().Count(), 2);
    EXPECT_TRUE(app->Documents().Item("TEMP1.DOC") == a);
    EXPECT_TRUE(app->Documents().Item(path) == a);
    EXPECT_TRUE(app->Documents().Item(2) == b);
    EXPECT_TRUE(app->Documents().Item(3).IsNull());
    EXPECT_TRUE(app->Documents().Open(path) == a) << "an open document is returned again";
    EXPECT_TRUE(app->ActiveDocument() == a);
    b.Activate();
    EXPECT_TRUE(app->ActiveDocument() == b);
    EXPECT_TRUE(a.Close(wdDoNotSaveChanges));
    EXPECT_EQ(app->Documents().Count(), 1);
    EXPECT_TRUE(a.IsNull());
    EXPECT_FALSE(a.Close());
    EXPECT_TRUE(app->Documents().Open(dataPath() + "/无此文件.docx").IsNull());
    EXPECT_FALSE(app->LastError().isEmpty());
}

TEST_F(WordTest, SavedFollowsEditsSaveAndUndo)
{
    Document d = NewDoc();
    EXPECT_TRUE(d.Saved()) << "a new, empty document has nothing to save";
    d.Content().InsertAfter("新");
    EXPECT_FALSE(d.Saved());
    ASSERT_TRUE(d.SaveAs(dataPath() + "/s.docx"));
    EXPECT_TRUE(d.Saved());
    EXPECT_EQ(d.Name(), "s.docx");
    d.Content().InsertBefore("改");
    EXPECT_FALSE(d.Saved());
    d.Undo();
    EXPECT_TRUE(d.Saved());
}

TEST_F(WordTest, TextAndPositionsFollowWordsRules)
{
    const struct
    {
        const char* name;
        QString typed;
        QStringList paragraphs;
    } cases[] = {
        {"\\r ends a paragraph", "甲\r乙", {"甲\r", "乙\r"}},
        {"\\n ends a paragraph", "甲\n乙", {"甲\r", "乙\r"}},
        {"\\r\\n ends one paragraph", "甲\r\n乙", {"甲\r", "乙\r"}},
        {"\\v breaks the line", QString("甲") + QChar(11) + "乙", {QString("甲") + QChar(11) + "乙\r"}},
        {"empty paragraphs count", "\r\r", {"\r", "\r", "\r"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Document d = NewDoc();
        d.Content().InsertAfter(c.typed);
        EXPECT_EQ(ParaTexts(d), c.paragraphs);
        int pos = 0;
        for (const Paragraph& p : d.Paragraphs().all()) {
            EXPECT_EQ(p.Range().Start(), pos);
            pos = p.Range().End();
        }
        EXPECT_EQ(pos, d.Content().End());
        d.Close();
    }
    Document d = NewDoc("一二三四\r五六");
    EXPECT_EQ(d.Range(1, 3).Text(), "二三");
    EXPECT_EQ(d.Range(3, 6).Text(), "四\r五");
    EXPECT_EQ(d.Content().Start(), 0);
    EXPECT_EQ(d.Content().End(), 8);
}

TEST_F(WordTest, TableCellsEndWithCellMarks)
{
    const QString path =
        Write("t.docx", wordtest::Docx("<w:p><w:r><w:t>前</w:t></w:r></w:p><w:tbl><w:tblGrid>"
                                       "<w:gridCol w:w=\"100\"/><w:gridCol w:w=\"100\"/></w:tblGrid>"
                                       "<w:tr><w:tc><w:p><w:r><w:t>甲</w:t></w:r></w:p></w:tc>"
                                       "<w:tc><w:p><w:r><w:t>乙</w:t></w:r></w:p></w:tc></w:tr>"
                                       "</w:tbl><w:p><w:r><w:t>后</w:t></w:r></w:p>"));
    Document d = app->Documents().Open(path);
    ASSERT_FALSE(d.IsNull());
    EXPECT_EQ(ParaTexts(d), (QStringList{"前\r", "甲\r\a", "乙\r\a\r\a", "后\r"}));
}

TEST_F(WordTest, HiddenTextCountsOnlyWhileShown)
{
    Document d = NewDoc("前后");
    Range r = d.Range(1, 1);
    r.InsertAfter("@12)");
    r.Font().Hidden(True);
    EXPECT_EQ(d.Range(1, 5).Font().Hidden(), True);
    EXPECT_EQ(d.Range(0, 5).Font().Hidden(), wdUndefined);
    EXPECT_EQ(d.Paragraphs().Item(1).Range().Text(), "前后\r");
    d.ActiveWindow().View().ShowHiddenText(true);
    EXPECT_EQ(d.Paragraphs().Item(1).Range().Text(), "前@12)后\r");
    // Saved and read back, the marker is still hidden.
    ASSERT_TRUE(d.SaveAs(dataPath() + "/h.docx"));
    d.Close();
    Document back = app->Documents().Open(dataPath() + "/h.docx");
    EXPECT_EQ(back.Paragraphs().Item(1).Range().Text(), "前后\r");
}

TEST_F(WordTest, AutomaticFieldsKeepTheirNumbersCurrent)
{
    Document d = NewDoc("选择题\r题甲\r题乙\r填空题\r题丙");
    Fields fields = d.Fields();
    const auto heading = [&](int para) {
        Range r = d.Paragraphs().Item(para).Range();
        r.Collapse(wdCollapseStart);
        r.InsertAfter("、");
        r.Collapse(wdCollapseStart);
        return fields.Add(r, wdFieldEmpty, "AUTONUM \\* CHINESENUM3", false);
    };
    const auto item = [&](int para) {
        Range r = d.Paragraphs().Item(para).Range();
        r.Collapse(wdCollapseStart);
        return fields.Add(r, wdFieldEmpty, "LISTNUM LegalDefault", false);
    };
    Field h1 = heading(1);
    item(2);
    item(3);
    heading(4);
    item(5);
    EXPECT_EQ(ParaTexts(d),
              (QStringList{"一、选择题\r", "1.题甲\r", "2.题乙\r", "二、填空题\r", "3.题丙\r"}));
    EXPECT_EQ(h1.Type(), wdFieldAutoNum);
    EXPECT_EQ(d.Fields().Count(), 5);
    EXPECT_EQ(d.Fields().Item(2).Type(), wdFieldListNum);

    // A heading inserted before the others renumbers them.
    d.Content().InsertBefore("判断题\r");
    heading(1);
    EXPECT_EQ(d.Paragraphs().Item(1).Range().Text(), "一、判断题\r");
    EXPECT_EQ(d.Paragraphs().Item(2).Range().Text(), "二、选择题\r");
    EXPECT_EQ(d.Paragraphs().Item(5).Range().Text(), "三、填空题\r");

    // Deleting a field or its paragraph renumbers too.
    d.Paragraphs().Item(3).Range().Delete();
    EXPECT_EQ(d.Paragraphs().Item(3).Range().Text(), "1.题乙\r");
    EXPECT_EQ(d.Paragraphs().Item(5).Range().Text(), "2.题丙\r");
    ASSERT_TRUE(d.Fields().Item(1).Delete());
    EXPECT_EQ(d.Paragraphs().Item(1).Range().Text(), "、判断题\r");
    EXPECT_EQ(d.Paragraphs().Item(2).Range().Text(), "一、选择题\r");

    // Undo brings the numbers back with the field.
    ASSERT_TRUE(d.Undo());
    EXPECT_EQ(d.Paragraphs().Item(2).Range().Text(), "二、选择题\r");
    ASSERT_TRUE(d.Redo());
    EXPECT_EQ(d.Paragraphs().Item(2).Range().Text(), "一、选择题\r");

    // The fields are written with their codes and read back with their numbers.
    ASSERT_TRUE(d.SaveAs(dataPath() + "/paper.docx"));
    d.Close();
    Document back = app->Documents().Open(dataPath() + "/paper.docx");
    EXPECT_EQ(ParaTexts(back),
              (QStringList{"、判断题\r", "一、选择题\r", "1.题乙\r", "二、填空题\r", "2.题丙\r"}));
    EXPECT_EQ(back.Fields().Count(), 4);
}

TEST_F(WordTest, ListNumbersRunThroughTables)
{
    const QString lnum =
        "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>LISTNUM LegalDefault"
        "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>9.</w:t>"
        "</w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
    const QString path = Write(
        "t.docx", wordtest::Docx("<w:p>" + lnum + "<w:r><w:t>甲</w:t></w:r></w:p><w:tbl><w:tr><w:tc><w:p>" +
                                 lnum + "<w:r><w:t>乙</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p>" + lnum +
                                 "<w:r><w:t>丙</w:t></w:r></w:p>"));
    Document d = app->Documents().Open(path);
    ASSERT_FALSE(d.IsNull());
    EXPECT_EQ(ParaTexts(d), (QStringList{"1.甲\r", "2.乙\r\a\r\a", "3.丙\r"}));
    int listnums = 0;
    for (const Field& f : d.Fields())
        listnums += f.Type() == wdFieldListNum;
    EXPECT_EQ(listnums, 3);
}

TEST_F(WordTest, FieldTypesFollowTheirCodes)
{
    const struct
    {
        int type;
        QString text;
        int expected;
    } cases[] = {
        {wdFieldEmpty, "AUTONUM \\* CHINESENUM3", wdFieldAutoNum},
        {wdFieldEmpty, "LISTNUM LegalDefault", wdFieldListNum},
        {wdFieldEmpty, "EQ \\F(1,2)", wdFieldFormula},
        {wdFieldEmpty, "PAGE", wdFieldPage},
        {wdFieldEmpty, "NOSUCHFIELD", wdFieldEmpty},
        {wdFieldAutoNum, "\\* CHINESENUM3", wdFieldAutoNum},
        {wdFieldListNum, "LegalDefault", wdFieldListNum},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        Document d = NewDoc("x");
        Field f = d.Fields().Add(d.Range(0, 0), c.type, c.text, false);
        ASSERT_FALSE(f.IsNull());
        EXPECT_EQ(f.Type(), c.expected);
        EXPECT_TRUE(f.Select());
        EXPECT_EQ(app->Selection().Start(), 0);
        EXPECT_EQ(app->Selection().End(), f.Result().End());
        EXPECT_TRUE(f.Delete());
        EXPECT_TRUE(f.IsNull());
        EXPECT_FALSE(f.Delete());
        EXPECT_EQ(d.Content().Text(), "x\r");
        d.Close();
    }
}

TEST_F(WordTest, ChineseNumerals)
{
    const struct
    {
        int n;
        const char* text;
    } cases[] = {{1, "一"},    {9, "九"},      {10, "十"},    {11, "十一"},
                 {20, "二十"}, {21, "二十一"}, {100, "一百"}, {105, "一百零五"}};
    for (const auto& c : cases)
        EXPECT_EQ(ChineseNum3(c.n), QString::fromUtf8(c.text)) << c.n;
}

TEST_F(WordTest, RangeEditsAreOneUndoStepEach)
{
    Document d = NewDoc("中间");
    Range r = d.Range(0, 2);
    r.InsertBefore("前");
    EXPECT_EQ(r.Text(), "前中间");
    r.InsertAfter("后");
    EXPECT_EQ(r.Text(), "前中间后");
    d.Range(1, 3).Text("间隔");
    EXPECT_EQ(d.Content().Text(), "前间隔后\r");
    d.Range(0, 1).Delete();
    EXPECT_EQ(d.Content().Text(), "间隔后\r");
    const QStringList history = {"前间隔后\r", "前中间后\r", "前中间\r", "中间\r"};
    for (const QString& t : history) {
        ASSERT_TRUE(d.Undo());
        EXPECT_EQ(d.Content().Text(), t);
    }
    ASSERT_TRUE(d.Redo(2));
    EXPECT_EQ(d.Content().Text(), "前中间后\r");
    // The last paragraph mark cannot be deleted.
    d.Content().Delete();
    EXPECT_EQ(d.Content().Text(), "\r");
}

TEST_F(WordTest, FontAndParagraphFormatReadAndWrite)
{
    Document d = NewDoc("标题\r正文");
    Range title = d.Paragraphs().Item(1).Range();
    title.Font().Size(14);
    title.Font().Bold(True);
    title.Font().NameFarEast("黑体");
    title.Font().Color(0x0000FF); // red in BGR
    title.ParagraphFormat().Alignment(wdAlignParagraphCenter);
    d.Paragraphs().Item(2).Range().ParagraphFormat().CharacterUnitFirstLineIndent(2);
    EXPECT_EQ(title.Font().Size(), 14);
    EXPECT_EQ(d.Content().Font().Size(), wdUndefined);
    EXPECT_EQ(title.Font().Bold(), True);
    EXPECT_EQ(d.Paragraphs().Item(2).Range().Font().Bold(), False);
    ASSERT_TRUE(d.SaveAs(dataPath() + "/f.docx"));
    d.Close();
    Document back = app->Documents().Open(dataPath() + "/f.docx");
    Range t = back.Paragraphs().Item(1).Range();
    EXPECT_EQ(t.Font().Size(), 14);
    EXPECT_EQ(t.Font().Bold(), True);
    EXPECT_EQ(t.Font().NameFarEast(), "黑体");
    EXPECT_EQ(t.Font().Color(), 0x0000FF);
    EXPECT_EQ(t.ParagraphFormat().Alignment(), wdAlignParagraphCenter);
    EXPECT_EQ(back.Paragraphs().Item(2).Range().ParagraphFormat().CharacterUnitFirstLineIndent(), 2);
}

TEST_F(WordTest, SelectionMovesByWords)
{
    Document d = NewDoc("一、选择题 ABC12 x。");
    Selection s = app->Selection();
    ASSERT_FALSE(s.IsNull());
    s.HomeKey(wdStory);
    const QStringList words = {"一", "、", "选择题 ", "ABC12 ", "x", "。"};
    for (const QString& w : words) {
        const int start = s.End();
        s.MoveRight(wdWord, 1, wdExtend);
        EXPECT_EQ(d.Range(start, s.End()).Text(), w);
    }
    s.HomeKey(wdStory);
    EXPECT_EQ(s.MoveRight(wdWord, 4, wdExtend), 4);
    EXPECT_EQ(s.Text(), "一、选择题 ABC12 ");
    s.Collapse(wdCollapseEnd);
    s.MoveLeft(wdWord, 1);
    EXPECT_EQ(s.Start(), 6);
    s.TypeText("新");
    EXPECT_EQ(d.Content().Text(), "一、选择题 新ABC12 x。\r");
}

TEST_F(WordTest, HandlesToDeletedThingsFail)
{
    Document d = NewDoc("甲乙");
    Range r = d.Range(0, 1);
    Field f = d.Fields().Add(d.Range(2, 2), wdFieldEmpty, "LISTNUM LegalDefault");
    Paragraph p = d.Paragraphs().Item(1);
    d.Close();
    EXPECT_TRUE(r.IsNull());
    EXPECT_FALSE(r.InsertAfter("x"));
    EXPECT_EQ(r.Text(), "");
    EXPECT_TRUE(f.IsNull());
    EXPECT_FALSE(f.Select());
    EXPECT_EQ(p.Range().Text(), "");
    EXPECT_EQ(d.Paragraphs().Count(), 0);
    EXPECT_FALSE(d.Undo());
    EXPECT_TRUE(Selection().IsNull());
}

} // namespace
