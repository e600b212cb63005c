// Find and Replacement: sticky settings, caret codes, wrapping, replacing, extend mode; bookmarks.
#include "platform/word/tests/word_fixture.h"

#include <QElapsedTimer>

using namespace word;
using wordtest::WordTest;

namespace {

TEST_F(WordTest, FindSelectsWhatItFindsWithWordsSettings)
{
    // 甲0 乙1 甲2 ¶3 | C4 a5 t6 ␠7 c8 a9 t10 ␠11 c12 a13 t14 e15 g16 o17 r18 y19 ¶20
    const QString text = "甲乙甲\rCat cat category";
    const struct
    {
        const char* name;
        int anchor, pos;
        FindArgs args;
        bool found;
        int start, end;
    } cases[] = {
        {"forward from the insertion point",
         1,
         1,
         {.FindText = "甲", .Forward = true, .Wrap = wdFindStop},
         true,
         2,
         3},
        {"stops at the end", 3, 3, {.FindText = "甲", .Wrap = wdFindStop}, false, 3, 3},
        {"wraps to the start", 3, 3, {.FindText = "甲", .Wrap = wdFindContinue}, true, 0, 1},
        {"backwards", 3, 3, {.FindText = "甲", .Forward = false, .Wrap = wdFindStop}, true, 2, 3},
        {"ignores case", 0, 0, {.FindText = "cat", .MatchCase = false, .Forward = true}, true, 4, 7},
        {"matches case", 0, 0, {.FindText = "cat", .MatchCase = true}, true, 8, 11},
        {"whole words pass over longer words",
         9,
         9,
         {.FindText = "cat", .MatchWholeWord = true},
         false,
         9,
         9},
        {"whole words find the word",
         0,
         0,
         {.FindText = "cat", .MatchCase = true, .MatchWholeWord = true},
         true,
         8,
         11},
        {"a paragraph mark",
         0,
         0,
         {.FindText = "^p", .MatchCase = false, .MatchWholeWord = false},
         true,
         3,
         4},
        {"inside a selection first", 8, 16, {.FindText = "cat"}, true, 8, 11},
        {"not inside a selection, wrap stop", 0, 3, {.FindText = "cat", .Wrap = wdFindStop}, false, 0, 3},
        {"not inside a selection, wrap continue goes on",
         0,
         3,
         {.FindText = "cat", .Wrap = wdFindContinue},
         true,
         4,
         7},
        {"format without a format set finds the text", 0, 0, {.FindText = "乙", .Format = true}, true, 1, 2},
        {"an unknown caret code finds nothing", 0, 0, {.FindText = "^x"}, false, 0, 0},
        {"an empty text finds nothing", 0, 0, {.FindText = ""}, false, 0, 0},
    };
    Document d = NewDoc(text);
    Selection s = app->Selection();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s.SetRange(c.anchor, c.pos);
        Find f = s.Find();
        EXPECT_EQ(f.Execute(c.args), c.found);
        EXPECT_EQ(s.Start(), c.start);
        EXPECT_EQ(s.End(), c.end);
    }
    EXPECT_EQ(d.Content().Text(), text + "\r");
}

TEST_F(WordTest, FindSettingsStickFromOneSearchToTheNext)
{
    NewDoc("完成6～9题，完成下列各题。");
    Selection s = app->Selection();
    s.HomeKey(wdStory);
    ASSERT_TRUE(s.Find().Execute({.FindText = "完成",
                                  .MatchWholeWord = true,
                                  .Forward = true,
                                  .Wrap = wdFindContinue,
                                  .Format = true}));
    // A new Find object of another selection or range keeps them too.
    Find again = app->Selection().Find();
    EXPECT_EQ(again.Text(), "完成");
    EXPECT_TRUE(again.MatchWholeWord());
    EXPECT_EQ(again.Wrap(), wdFindContinue);
    EXPECT_TRUE(again.Format());
    s.Collapse(wdCollapseEnd);
    ASSERT_TRUE(again.Execute());
    EXPECT_EQ(s.Start(), 7);
    ASSERT_TRUE(again.Execute()) << "wraps as the last search said";
    EXPECT_EQ(s.Start(), 0);
    again.Replacement().Text("回答");
    EXPECT_EQ(s.Find().Replacement().Text(), "回答");
    again.ClearFormatting();
    again.Replacement().ClearFormatting();
    EXPECT_EQ(again.Text(), "完成") << "clearing formats keeps the text";
}

TEST_F(WordTest, ReplaceOneWorksFromTheSelection)
{
    // As the paper's wording is mended: find, extend to the sentence, replace the start.
    Document d = NewDoc("请完成6～9题。再完成下列各题。");
    Selection s = app->Selection();
    s.HomeKey(wdStory);
    ASSERT_TRUE(s.Find().Execute({.FindText = "完成", .Forward = true, .Format = true}));
    s.MoveRight(wdSentence, 1, wdExtend);
    EXPECT_EQ(s.Text(), "完成6～9题。");
    s.Find().Replacement().Text("回答");
    ASSERT_TRUE(s.Find().Execute({.Replace = wdReplaceOne}));
    EXPECT_EQ(d.Content().Text(), "请回答6～9题。再完成下列各题。\r");
    EXPECT_EQ(s.Text(), "回答");
    s.Move(wdWord, 1);
    EXPECT_EQ(s.Start(), 3);
    ASSERT_TRUE(d.Undo());
    EXPECT_EQ(d.Content().Text(), "请完成6～9题。再完成下列各题。\r") << "one undo step";
}

TEST_F(WordTest, ReplaceAllCoversWhatTheWrapSettingSays)
{
    // 甲0 ¶1 | 乙2 甲3 ¶4 | 甲5 ¶6
    const QString text = "甲\r乙甲\r甲";
    const struct
    {
        const char* name;
        int anchor, pos, wrap;
        bool forward;
        QString result;
    } cases[] = {
        {"from a selection, wrap stop: the selection only", 2, 4, wdFindStop, true, "甲\r乙子\r甲\r"},
        {"from a selection, wrap continue: the whole story", 2, 4, wdFindContinue, true, "子\r乙子\r子\r"},
        {"from the insertion point, wrap stop: to the end", 2, 2, wdFindStop, true, "甲\r乙子\r子\r"},
        {"backwards, wrap stop: to the start", 2, 2, wdFindStop, false, "子\r乙甲\r甲\r"},
        {"from the insertion point, wrap continue: the whole story", 4, 4, wdFindContinue, true,
         "子\r乙子\r子\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Document d = NewDoc(text);
        Selection s = app->Selection();
        s.SetRange(c.anchor, c.pos);
        EXPECT_TRUE(s.Find().Execute({.FindText = "甲",
                                      .Forward = c.forward,
                                      .Wrap = c.wrap,
                                      .ReplaceWith = "子",
                                      .Replace = wdReplaceAll}));
        EXPECT_EQ(d.Content().Text(), c.result);
        ASSERT_TRUE(d.Undo());
        EXPECT_EQ(d.Content().Text(), text + "\r") << "all replacements are one step";
        d.Close();
    }
}

TEST_F(WordTest, CaretCodesMatchAndReplaceSpecialCharacters)
{
    const QChar lineBreak(11), softHyphen(0x00AD);
    const struct
    {
        const char* name;
        QString text, find, with, result;
    } cases[] = {
        {"manual line breaks become paragraphs", QString("上") + lineBreak + "下", "^l", "^p", "上\r下\r"},
        {"optional hyphens go", QString("连") + softHyphen + "字", "^-", "", "连字\r"},
        {"white space goes, the full-width blank of an answer bracket stays", "a b\tc\u00A0 d（\u3000）",
         "^w", "", "abcd（\u3000）\r"},
        {"a caret", "x^y", "^^", "-", "x-y\r"},
        {"tabs", "a\tb", "^t", "、", "a、b\r"},
        {"paragraph marks joined", "甲\r乙", "^p", "", "甲乙\r"},
        {"the found text in the replacement", "题", "题", "^&^&", "题题\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Document d = NewDoc(c.text);
        Selection s = app->Selection();
        s.HomeKey(wdStory);
        EXPECT_TRUE(s.Find().Execute({.FindText = c.find,
                                      .Forward = true,
                                      .Wrap = wdFindContinue,
                                      .ReplaceWith = c.with,
                                      .Replace = wdReplaceAll}));
        EXPECT_EQ(d.Content().Text(), c.result);
        d.Close();
    }
}

TEST_F(WordTest, LineBreaksBecomeParagraphsWithTheBodyFormat)
{
    Document d = NewDoc(QString("上") + QChar(11) + "下");
    d.Content().ParagraphFormat().Alignment(wdAlignParagraphCenter);
    d.Content().Font().Size(10.5);
    Selection s = app->Selection();
    s.WholeStory();
    ASSERT_TRUE(s.Find().Execute({.FindText = "^l",
                                  .Forward = true,
                                  .Wrap = wdFindContinue,
                                  .ReplaceWith = "^p",
                                  .Replace = wdReplaceAll}));
    ASSERT_EQ(d.Paragraphs().Count(), 2);
    for (const Paragraph& p : d.Paragraphs().all()) {
        EXPECT_EQ(p.Format().Alignment(), wdAlignParagraphCenter);
        EXPECT_EQ(p.Range().Font().Size(), 10.5);
    }
}

TEST_F(WordTest, FindSeesHiddenTextOnlyWhileShown)
{
    Document d = NewDoc("前后");
    Range r = d.Range(1, 1);
    r.InsertAfter("@12)");
    r.Font().Hidden(True);
    Selection s = app->Selection();
    s.HomeKey(wdStory);
    EXPECT_FALSE(s.Find().Execute({.FindText = "@12)", .Wrap = wdFindContinue}));
    EXPECT_TRUE(s.Find().Execute({.FindText = "前后"})) << "across the hidden marker";
    d.ActiveWindow().View().ShowHiddenText(true);
    s.HomeKey(wdStory);
    EXPECT_TRUE(s.Find().Execute({.FindText = "@12)"}));
    EXPECT_EQ(s.Start(), 1);
}

TEST_F(WordTest, ExtendModeGrowsTheSelectionToTheFoundText)
{
    // As a question is taken out of an imported document: from its marker up to the next one.
    Document d = NewDoc("#&1@第一题\r#&2@第二题");
    Selection s = app->Selection();
    s.HomeKey(wdStory);
    ASSERT_TRUE(s.Find().Execute({.FindText = "#&1@",
                                  .Forward = true,
                                  .Wrap = wdFindContinue,
                                  .ReplaceWith = "",
                                  .Replace = wdReplaceOne}));
    EXPECT_EQ(d.Content().Text(), "第一题\r#&2@第二题\r");
    s.Extend();
    ASSERT_TRUE(s.Find().Execute({.FindText = "#&2@", .MatchWholeWord = true}));
    EXPECT_EQ(s.Text(), "第一题\r#&2@");
    s.MoveLeft(wdCharacter, 4);
    EXPECT_EQ(s.Text(), "第一题\r");
    ASSERT_TRUE(s.Cut());
    EXPECT_FALSE(s.ExtendMode()) << "cutting ends extend mode";
    EXPECT_EQ(d.Content().Text(), "#&2@第二题\r");
}

TEST_F(WordTest, RangeFindMovesTheRangeNotTheSelection)
{
    Document d = NewDoc("一二三二");
    Selection s = app->Selection();
    s.SetRange(0, 0);
    Range r = d.Range(2, 4);
    ASSERT_TRUE(r.Find().Execute({.FindText = "二", .Wrap = wdFindStop}));
    EXPECT_EQ(r.Start(), 3);
    EXPECT_EQ(r.End(), 4);
    EXPECT_EQ(s.Start(), 0);
    EXPECT_EQ(s.End(), 0);
}

TEST_F(WordTest, HugeOrInvalidFindTextsEndWithoutEffect)
{
    Document d = NewDoc("甲乙丙");
    Selection s = app->Selection();
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(s.Find().Execute({.FindText = QString(100000, QChar(0x7532)), .Wrap = wdFindContinue}));
    EXPECT_FALSE(s.Find().Execute({.FindText = QString(100000, 'a') + "^w",
                                   .Wrap = wdFindContinue,
                                   .ReplaceWith = "",
                                   .Replace = wdReplaceAll}));
    EXPECT_FALSE(s.Find().Execute({.FindText = "甲^", .Wrap = wdFindContinue}));
    EXPECT_FALSE(app->LastError().isEmpty());
    EXPECT_FALSE(s.Find().Execute({.FindText = "甲", .MatchWildcards = true}));
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_EQ(d.Content().Text(), "甲乙丙\r");
}

TEST_F(WordTest, BookmarksTakeTheNamesWordTakes)
{
    Document d = NewDoc("一、选择题\r题");
    const struct
    {
        QString name;
        bool valid;
    } cases[] = {
        {"选择题", true},
        {"Heading_1", true},
        {"填空题2", true},
        {"", false},
        {"1选择题", false},
        {"选择 题", false},
        {"选择题（多选）", false},
        {"_hidden", false},
        {QString(41, 'a'), false},
        {QString(40, 'a'), true},
        {"a-b", false},
    };
    Bookmarks marks = d.Bookmarks();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        Bookmark b = marks.Add(c.name, d.Range(0, 1));
        EXPECT_EQ(!b.IsNull(), c.valid);
        EXPECT_EQ(marks.Exists(c.name), c.valid);
    }
    EXPECT_EQ(marks.Count(), 4);
    EXPECT_TRUE(marks.Exists("HEADING_1")) << "names compare ignoring case";
    EXPECT_FALSE(marks.Exists("判断题"));

    // Adding a name again moves the bookmark; the bookmark follows edits.
    marks.Add("选择题", d.Range(0, 2));
    EXPECT_EQ(marks.Count(), 4);
    d.Range(0, 0).InsertBefore("前");
    EXPECT_EQ(marks.Item("选择题").Range().Text(), "一、");
    ASSERT_TRUE(d.SaveAs(dataPath() + "/b.docx"));
    d.Close();
    Document back = app->Documents().Open(dataPath() + "/b.docx");
    EXPECT_EQ(back.Bookmarks().Item("选择题").Range().Text(), "一、");
    EXPECT_TRUE(back.Bookmarks().Exists(QString(40, 'a')));
}

TEST_F(WordTest, HiddenBookmarksCountOnlyWhenShown)
{
    const QString path =
        Write("h.docx",
              wordtest::Docx("<w:p><w:bookmarkStart w:id=\"0\" w:name=\"_GoBack\"/><w:r><w:t>甲</w:t>"
                             "</w:r><w:bookmarkEnd w:id=\"0\"/><w:bookmarkStart w:id=\"1\" "
                             "w:name=\"可见\"/><w:r><w:t>乙</w:t></w:r><w:bookmarkEnd w:id=\"1\"/></w:p>"));
    Document d = app->Documents().Open(path);
    ASSERT_FALSE(d.IsNull());
    Selection s = app->Selection();
    s.WholeStory();
    EXPECT_EQ(d.Bookmarks().Count(), 1);
    EXPECT_EQ(s.Bookmarks().Count(), 1);
    s.Bookmarks().ShowHidden(true);
    EXPECT_EQ(d.Bookmarks().Count(), 2);
    EXPECT_EQ(d.Bookmarks().Item(1).Name(), "_GoBack");
    ASSERT_TRUE(d.Bookmarks().Item(1).Delete());
    EXPECT_FALSE(d.Bookmarks().Exists("_GoBack"));
}

} // namespace
