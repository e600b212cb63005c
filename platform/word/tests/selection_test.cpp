// The selection: moving and extending by every unit, editing, inserting files, the clipboard.
#include "platform/word/fragment.h"
#include "platform/word/tests/word_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMimeData>
#include <climits>
#include <functional>

using namespace word;
using wordtest::WordTest;

namespace {

// Positions: 甲0 乙1 。2 丙3 丁4 ！5 ¶6 | 第7 二8 段9 ␠10 a11 b12 ␠13 c14 d15 .16 ¶17 | ¶18 | 末19 段20 ¶21
const QString kText = QStringLiteral("甲乙。丙丁！\r第二段 ab cd.\r\r末段");

TEST_F(WordTest, SelectionMovesAndExtendsByEveryUnit)
{
    using Op = std::function<int(Selection&)>;
    const struct
    {
        const char* name;
        int anchor, pos; // the selection before
        Op op;
        int start, end, result;
    } cases[] = {
        {"right 3 characters", 0, 0, [](Selection& s) { return s.MoveRight(wdCharacter, 3); }, 3, 3, 3},
        {"right past the end stops before the last mark", 20, 20,
         [](Selection& s) { return s.MoveRight(wdCharacter, 5); }, 21, 21, 1},
        {"a word of Han characters", 0, 0, [](Selection& s) { return s.MoveRight(wdWord, 1); }, 2, 2, 1},
        {"three words extended", 0, 0, [](Selection& s) { return s.MoveRight(wdWord, 3, wdExtend); }, 0, 5,
         3},
        {"a word takes its spaces", 7, 7, [](Selection& s) { return s.MoveRight(wdWord, 1, wdExtend); }, 7,
         11, 1},
        {"the paragraph mark is a word", 5, 5, [](Selection& s) { return s.MoveRight(wdWord, 2); }, 7, 7, 2},
        {"a Chinese sentence extended", 0, 0,
         [](Selection& s) { return s.MoveRight(wdSentence, 1, wdExtend); }, 0, 3, 1},
        {"a sentence at the paragraph end takes the mark", 3, 3,
         [](Selection& s) { return s.MoveRight(wdSentence, 1, wdExtend); }, 3, 7, 1},
        {"a full stop without a space does not end a sentence", 7, 7,
         [](Selection& s) { return s.MoveRight(wdSentence, 1, wdExtend); }, 7, 18, 1},
        {"right one paragraph", 1, 1, [](Selection& s) { return s.MoveRight(wdParagraph, 1); }, 7, 7, 1},
        {"right by story", 0, 0, [](Selection& s) { return s.MoveRight(wdStory, 1); }, 21, 21, 1},
        {"a selection collapses to its end as the first move", 2, 5,
         [](Selection& s) { return s.MoveRight(wdCharacter, 1); }, 5, 5, 1},
        {"a selection collapses to its start moving left", 2, 5,
         [](Selection& s) { return s.MoveLeft(wdCharacter, 1); }, 2, 2, 1},
        {"left a word goes over the paragraph mark", 7, 7, [](Selection& s) { return s.MoveLeft(wdWord, 1); },
         5, 5, 1},
        {"left to the sentence start", 5, 5, [](Selection& s) { return s.MoveLeft(wdSentence, 1); }, 3, 3, 1},
        {"left from a sentence start", 3, 3, [](Selection& s) { return s.MoveLeft(wdSentence, 1); }, 0, 0, 1},
        {"left to the paragraph start, then the one before", 9, 9,
         [](Selection& s) { return s.MoveLeft(wdParagraph, 2); }, 0, 0, 2},
        {"left extended shrinks from the active end", 0, 5,
         [](Selection& s) { return s.MoveLeft(wdCharacter, 2, wdExtend); }, 0, 3, 2},
        {"left before the start", 1, 1, [](Selection& s) { return s.MoveLeft(wdCharacter, 9); }, 0, 0, 1},
        {"down a paragraph", 1, 1, [](Selection& s) { return s.MoveDown(wdParagraph, 1); }, 7, 7, 1},
        {"down two paragraphs", 1, 1, [](Selection& s) { return s.MoveDown(wdParagraph, 2); }, 18, 18, 2},
        {"down a line is the next paragraph", 1, 1, [](Selection& s) { return s.MoveDown(wdLine, 1); }, 7, 7,
         1},
        {"down extended", 1, 1, [](Selection& s) { return s.MoveDown(wdLine, 1, wdExtend); }, 1, 7, 1},
        {"up to the start of the paragraph", 9, 9, [](Selection& s) { return s.MoveUp(wdParagraph, 1); }, 7,
         7, 1},
        {"up a line", 19, 19, [](Selection& s) { return s.MoveUp(wdLine, 1); }, 18, 18, 1},
        {"move a word collapses a selection", 0, 2, [](Selection& s) { return s.Move(wdWord, 1); }, 2, 2, 1},
        {"move two paragraphs", 0, 0, [](Selection& s) { return s.Move(wdParagraph, 2); }, 18, 18, 2},
        {"move back a paragraph", 9, 9, [](Selection& s) { return s.Move(wdParagraph, -1); }, 7, 7, -1},
        {"move end to the paragraph's end", 7, 7, [](Selection& s) { return s.MoveEnd(wdParagraph, 1); }, 7,
         18, 1},
        {"move start back a word", 12, 14, [](Selection& s) { return s.MoveStart(wdWord, -1); }, 11, 14, -1},
        {"end of the story extended", 9, 9, [](Selection& s) { return s.EndOf(wdStory, wdExtend); }, 9, 21,
         12},
        {"end of a word", 12, 12, [](Selection& s) { return s.EndOf(wdWord, wdMove); }, 14, 14, 2},
        {"start of the paragraph", 12, 12, [](Selection& s) { return s.StartOf(wdParagraph, wdMove); }, 7, 7,
         -5},
        {"home of the line", 12, 12, [](Selection& s) { return s.HomeKey(wdLine); }, 7, 7, 1},
        {"end of the line stops before the mark", 12, 12, [](Selection& s) { return s.EndKey(wdLine); }, 17,
         17, 1},
        {"home of the story extended", 12, 12, [](Selection& s) { return s.HomeKey(wdStory, wdExtend); }, 0,
         12, 1},
        {"end of the story", 0, 0, [](Selection& s) { return s.EndKey(wdStory); }, 21, 21, 1},
        {"whole story", 3, 3, [](Selection& s) { return int(s.WholeStory()); }, 0, 21, 1},
        {"extend mode makes moves extend", 0, 0,
         [](Selection& s) {
             s.Extend();
             return s.MoveRight(wdCharacter, 2);
         },
         0, 2, 2},
        {"extend again selects the word, then the sentence", 1, 1,
         [](Selection& s) {
             s.Extend();
             s.Extend();
             s.Extend();
             return int(s.ExtendMode());
         },
         0, 3, 1},
        {"collapse leaves extend mode", 0, 0,
         [](Selection& s) {
             s.Extend();
             s.Collapse(wdCollapseEnd);
             s.MoveRight(wdCharacter, 1);
             return int(s.ExtendMode());
         },
         1, 1, 0},
        {"a huge count stops at the end", 0, 0, [](Selection& s) { return s.MoveRight(wdWord, INT_MAX); }, 21,
         21, 12},
    };
    Document d = NewDoc(kText);
    Selection s = app->Selection();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s.ExtendMode(false);
        s.SetRange(c.anchor, c.pos);
        EXPECT_EQ(c.op(s), c.result);
        EXPECT_EQ(s.Start(), c.start);
        EXPECT_EQ(s.End(), c.end);
    }
    EXPECT_EQ(d.Content().Text(), kText + "\r") << "moving changes nothing";
}

TEST_F(WordTest, NextGivesTheFollowingUnitOrNothing)
{
    NewDoc(kText);
    Selection s = app->Selection();
    s.SetRange(1, 1);
    EXPECT_EQ(s.Next(wdParagraph, 1).Text(), "第二段 ab cd.\r");
    EXPECT_EQ(s.Next(wdParagraph, 2).Text(), "\r");
    EXPECT_EQ(s.Next(wdWord, 1).Text(), "。");
    EXPECT_EQ(s.Previous(wdWord, 1).Text(), "") << "nothing before the first word";
    s.SetRange(7, 18);
    EXPECT_EQ(s.Next(wdParagraph, 1).Text(), "\r") << "a selected paragraph is passed";
    s.SetRange(19, 19);
    EXPECT_TRUE(s.Next(wdParagraph, 1).IsNull()) << "the last paragraph has no next";
    EXPECT_EQ(s.Start(), 19);
}

TEST_F(WordTest, SelectionMovesThroughTableCells)
{
    const QString cell = "<w:tc><w:p><w:r><w:t>%1</w:t></w:r></w:p></w:tc>";
    const QString path = Write(
        "t.docx", wordtest::Docx("<w:p><w:r><w:t>前</w:t></w:r></w:p><w:tbl>"
                                 "<w:tblGrid><w:gridCol w:w=\"900\"/><w:gridCol "
                                 "w:w=\"900\"/></w:tblGrid><w:tr>" +
                                 cell.arg("甲") + cell.arg("乙") + "</w:tr><w:tr>" + cell.arg("丙") +
                                 cell.arg("丁") + "</w:tr></w:tbl><w:p><w:r><w:t>后</w:t></w:r></w:p>"));
    Document d = app->Documents().Open(path);
    ASSERT_FALSE(d.IsNull());
    Selection s = app->Selection();
    s.HomeKey(wdStory);
    EXPECT_EQ(s.Information(wdWithInTable), False);
    EXPECT_EQ(s.MoveDown(wdLine, 1), 1);
    EXPECT_EQ(s.Information(wdWithInTable), True);
    const auto extendOne = [&] {
        s.MoveRight(wdCharacter, 1, wdExtend);
        const QString t = s.Text();
        s.Collapse(wdCollapseStart);
        return t;
    };
    EXPECT_EQ(extendOne(), "甲");
    EXPECT_EQ(s.MoveRight(wdCell, 1), 1);
    EXPECT_EQ(s.Text(), "乙") << "moving by cells selects the cell's contents";
    EXPECT_EQ(s.MoveRight(wdCell, 1), 1);
    EXPECT_EQ(s.Text(), "丙") << "the next row's first cell";
    EXPECT_EQ(s.MoveLeft(wdCell, 1), 1);
    EXPECT_EQ(s.Text(), "乙");
    s.Collapse(wdCollapseStart);
    EXPECT_EQ(s.MoveDown(wdLine, 1), 1);
    EXPECT_EQ(extendOne(), "丁") << "a line down goes to the cell below";
    EXPECT_EQ(s.MoveUp(wdLine, 1), 1);
    EXPECT_EQ(extendOne(), "乙");
    s.MoveDown(wdLine, 2);
    EXPECT_EQ(extendOne(), "后") << "below the last row is the paragraph after the table";
    EXPECT_EQ(s.Information(wdWithInTable), False);
    s.EndKey(wdStory);
    EXPECT_EQ(s.MoveRight(wdCell, 1), 0) << "no cells outside a table";
}

TEST_F(WordTest, SelectionDeletesByUnitAndCount)
{
    const struct
    {
        const char* name;
        int anchor, pos, unit, count, deleted;
        QString text;
    } cases[] = {
        {"two characters", 0, 0, wdCharacter, 2, 2, "。丙丁！\r第二段 ab cd.\r\r末段\r"},
        {"one word", 0, 0, wdWord, 1, 1, "。丙丁！\r第二段 ab cd.\r\r末段\r"},
        {"backwards", 3, 3, wdCharacter, -1, 1, "甲乙丙丁！\r第二段 ab cd.\r\r末段\r"},
        {"a word at the paragraph mark joins the paragraphs", 6, 6, wdWord, 1, 1,
         "甲乙。丙丁！第二段 ab cd.\r\r末段\r"},
        {"the selection counts as one", 7, 11, wdCharacter, 5, 1, "甲乙。丙丁！\rab cd.\r\r末段\r"},
        {"2^31 characters stop before the last mark", 19, 19, wdCharacter, INT_MAX, 2,
         "甲乙。丙丁！\r第二段 ab cd.\r\r\r"},
        {"a paragraph", 7, 7, wdParagraph, 1, 1, "甲乙。丙丁！\r\r末段\r"},
        {"nothing after the end", 21, 21, wdCharacter, 1, 0, kText + "\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Document d = NewDoc(kText);
        Selection s = app->Selection();
        s.SetRange(c.anchor, c.pos);
        EXPECT_EQ(s.Delete(c.unit, c.count), c.deleted);
        EXPECT_EQ(d.Content().Text(), c.text);
        if (c.deleted) {
            ASSERT_TRUE(d.Undo());
            EXPECT_EQ(d.Content().Text(), kText + "\r") << "one undo step";
        }
        d.Close();
    }
}

TEST_F(WordTest, TypingReplacesTheSelectionUnlessTheOptionIsOff)
{
    Document d = NewDoc("甲乙丙");
    Selection s = app->Selection();
    s.SetRange(1, 2);
    EXPECT_EQ(s.Type(), wdSelectionNormal);
    s.TypeText("子\n丑");
    EXPECT_EQ(d.Content().Text(), "甲子\r丑丙\r");
    EXPECT_EQ(s.Type(), wdSelectionIP);
    EXPECT_EQ(s.Start(), 4);

    app->Options().ReplaceSelection(false);
    s.SetRange(4, 5);
    s.TypeText("新");
    EXPECT_EQ(d.Content().Text(), "甲子\r丑新丙\r") << "typed before the selection";
    EXPECT_EQ(s.Text(), "丙") << "which stays selected";
    app->Options().ReplaceSelection(true);

    // InsertAfter and InsertBefore grow the selection over what they add.
    s.SetRange(0, 1);
    s.InsertAfter("后");
    EXPECT_EQ(s.Text(), "甲后");
    s.InsertBefore("前");
    EXPECT_EQ(s.Text(), "前甲后");
    s.Collapse(wdCollapseStart);
    s.InsertParagraphBefore();
    EXPECT_EQ(d.Paragraphs().Item(1).Range().Text(), "\r");
    EXPECT_EQ(s.Text(), "\r");
}

TEST_F(WordTest, InsertFileBringsTheWholeBodyAndEndsInANewParagraph)
{
    const QString rel = "<Relationship Id=\"rIdImg\" "
                        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
                        "Target=\"media/image1.png\"/>";
    const QString picture =
        "<w:r><w:drawing><wp:inline><wp:extent cx=\"127000\" cy=\"127000\"/><wp:docPr id=\"1\" name=\"图\"/>"
        "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic>"
        "<pic:nvPicPr><pic:cNvPr id=\"1\" name=\"图\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip "
        "r:embed=\"rIdImg\"/></pic:blipFill><pic:spPr/></pic:pic></a:graphicData></a:graphic></wp:inline>"
        "</w:drawing></w:r>";
    // Named .doc: the content decides, not the extension.
    const QString q = Write("temp2.doc", wordtest::Docx("<w:p><w:r><w:t>题干</w:t></w:r>" + picture +
                                                            "</w:p><w:tbl><w:tr><w:tc><w:p><w:r><w:t>格"
                                                            "</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
                                                            "<w:p><w:r><w:t>末行</w:t></w:r></w:p>",
                                                        rel, {{"word/media/image1.png", wordtest::Png()}}));
    Document d = NewDoc("标题");
    Selection s = app->Selection();
    s.EndKey(wdStory);
    s.TypeParagraph();
    ASSERT_TRUE(s.InsertFile(q));
    ASSERT_TRUE(s.InsertFile(q));
    s.TypeText("下一题");
    QStringList paras;
    for (const Paragraph& p : d.Paragraphs().all())
        paras << p.Range().Text();
    const QStringList one = {"题干" + QString(QChar(1)) + "\r", "格\r\a\r\a", "末行\r"};
    EXPECT_EQ(paras, QStringList{"标题\r"} + one + one + QStringList{"下一题\r"});
    ASSERT_TRUE(d.Undo());
    ASSERT_TRUE(d.Undo());
    EXPECT_EQ(d.Paragraphs().Count(), 5) << "each insertion is one step";
    ASSERT_TRUE(d.Redo(2));

    // The picture travels with its media into the saved file.
    ASSERT_TRUE(d.SaveAs(dataPath() + "/paper.docx"));
    d.Close();
    Document back = app->Documents().Open(dataPath() + "/paper.docx");
    ASSERT_FALSE(back.IsNull());
    EXPECT_EQ(back.Paragraphs().Item(2).Range().Text(), "题干" + QString(QChar(1)) + "\r");
}

TEST_F(WordTest, InsertFileRefusesBadFilesAndChangesNothing)
{
    const QString big = dataPath() + "/big.doc";
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(200LL << 20)); // sparse: 200 MB of zeros
    }
    QByteArray truncated = wordtest::Docx("<w:p><w:r><w:t>题</w:t></w:r></w:p>");
    truncated.truncate(truncated.size() / 2);
    const struct
    {
        const char* name;
        QString path;
    } cases[] = {
        {"missing", dataPath() + "/无此文件.docx"},
        {"a folder", dataPath()},
        {"not a document", Write("junk.doc", QByteArray(5000, 'x'))},
        {"a broken package", Write("broken.docx", truncated)},
        {"200 MB of nothing", big},
    };
    Document d = NewDoc("原文");
    Selection s = app->Selection();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QElapsedTimer t;
        t.start();
        EXPECT_FALSE(s.InsertFile(c.path));
        EXPECT_LT(t.elapsed(), 5000);
        EXPECT_FALSE(app->LastError().isEmpty());
        EXPECT_EQ(d.Content().Text(), "原文\r");
    }
}

TEST_F(WordTest, CopyCutAndPasteCarryFormattingFieldsAndText)
{
    Document a = NewDoc("题目\r答案");
    Range marker = a.Range(2, 2);
    marker.InsertAfter("@7)");
    marker.Font().Hidden(True);
    a.Fields().Add(a.Range(0, 0), wdFieldEmpty, "LISTNUM LegalDefault");
    Selection s = app->Selection();
    s.SetRange(0, a.Paragraphs().Item(1).Range().End());
    ASSERT_TRUE(s.Copy());
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime);
    EXPECT_TRUE(mime->hasFormat(kFragmentMime));
    EXPECT_EQ(mime->text(), "1.题目") << "plain text without the hidden marker";
    EXPECT_TRUE(mime->hasImage());

    Document b = NewDoc("尾");
    s = app->Selection(); // the new document's
    s.HomeKey(wdStory);
    ASSERT_TRUE(s.Paste());
    EXPECT_EQ(b.Paragraphs().Item(1).Range().Text(), "1.题目\r");
    EXPECT_EQ(b.Fields().Count(), 1);
    b.ActiveWindow().View().ShowHiddenText(true);
    EXPECT_EQ(b.Paragraphs().Item(1).Range().Text(), "1.题目@7)\r");
    EXPECT_EQ(b.Range(4, 7).Font().Hidden(), True);

    // Cut takes the text away in one step; the clipboard then holds it.
    a.Activate();
    s = app->Selection();
    s.SetRange(a.Paragraphs().Item(2).Range().Start(), a.Content().End());
    ASSERT_TRUE(s.Cut());
    EXPECT_EQ(QApplication::clipboard()->text(), "答案");
    EXPECT_EQ(a.Paragraphs().Count(), 2);
    ASSERT_TRUE(a.Undo());
    EXPECT_EQ(a.Paragraphs().Item(2).Range().Text(), "答案\r");

    // Copying as a picture leaves a picture only; pasting it gives an inline picture.
    s.SetRange(0, 2);
    ASSERT_TRUE(s.CopyAsPicture());
    mime = QApplication::clipboard()->mimeData();
    EXPECT_TRUE(mime->hasImage());
    EXPECT_FALSE(mime->hasFormat(kFragmentMime));
    EXPECT_FALSE(mime->hasText());
    b.Activate();
    s = app->Selection();
    s.HomeKey(wdStory);
    ASSERT_TRUE(s.Paste());
    s.SetRange(0, 1);
    EXPECT_EQ(s.Type(), wdSelectionInlineShape);

    // A range pastes over itself.
    QApplication::clipboard()->setText("文字");
    Range r = b.Range(0, 1);
    ASSERT_TRUE(r.Paste());
    EXPECT_EQ(r.Text(), "文字");

    // Nothing to cut, nothing to paste: refused with a message.
    s.SetRange(1, 1);
    EXPECT_FALSE(s.Cut());
    QApplication::clipboard()->clear();
    EXPECT_FALSE(s.Paste());
    EXPECT_FALSE(app->LastError().isEmpty());
}

TEST_F(WordTest, FormattedTextCopiesBetweenDocumentsWithoutTheClipboard)
{
    QApplication::clipboard()->setText("老师的剪贴板");
    Document a = NewDoc("题目\r答案");
    Range marker = a.Range(2, 2);
    marker.InsertAfter("@7)");
    marker.Font().Hidden(True);
    a.Fields().Add(a.Range(0, 0), wdFieldEmpty, "LISTNUM LegalDefault");
    a.Range(0, 1).Font().Color(wdColorRed);

    Document b = NewDoc("尾");
    Range to = b.Range(0, 0);
    ASSERT_TRUE(to.FormattedText(a.Paragraphs().Item(1).Range()));
    EXPECT_EQ(to.Start(), 0);
    EXPECT_EQ(b.Paragraphs().Item(1).Range().Text(), "1.题目\r");
    EXPECT_EQ(b.Paragraphs().Item(2).Range().Text(), "尾\r");
    EXPECT_EQ(b.Fields().Count(), 1);
    b.ActiveWindow().View().ShowHiddenText(true);
    EXPECT_EQ(b.Paragraphs().Item(1).Range().Text(), "1.题目@7)\r");
    EXPECT_EQ(QApplication::clipboard()->text(), "老师的剪贴板");
    EXPECT_EQ(a.Content().Text(), "1.题目\r答案\r") << "the source stays";

    // A range copied over itself, and an empty source empties the target.
    Range whole = b.Content();
    ASSERT_TRUE(whole.FormattedText(b.Range(0, 2)));
    Range none = b.Range(0, 0);
    ASSERT_TRUE(b.Range(0, 1).FormattedText(none));
    // A closed source is refused.
    Range gone = a.Content();
    a.Close();
    EXPECT_FALSE(b.Range(0, 0).FormattedText(gone));
}

} // namespace

namespace {

TEST_F(WordTest, AnswerTableFillsColumnByColumn)
{
    // As the paper writes its answer table: a new column per answer, number above, letters below.
    Document d = NewDoc("答案");
    Selection s = app->Selection();
    s.EndKey(wdStory);
    Table t = s.Tables().Add(s.Range(), 2, 1, wdWord9TableBehavior, wdAutoFitContent);
    ASSERT_FALSE(t.IsNull());
    t.Cell(1, 1).Range().InsertBefore("题号");
    t.Cell(2, 1).Range().InsertBefore("答案");
    for (const QString letters : {"A", "BC", "D"}) {
        ASSERT_TRUE(s.InsertColumnsRight());
        ASSERT_EQ(s.MoveRight(wdCell, 1), 1);
        ASSERT_FALSE(s.Fields().Add(s.Range(), wdFieldEmpty, "LISTNUM LegalDefault").IsNull());
        ASSERT_EQ(s.MoveDown(wdLine, 1), 1);
        s.Text(letters);
        EXPECT_EQ(s.Information(wdWithInTable), True) << "the selection stays in the table";
    }
    ASSERT_EQ(t.Columns().Count(), 4);
    const QStringList top = {"题号", "1.", "2.", "3."}, bottom = {"答案", "A", "BC", "D"};
    for (int c = 1; c <= 4; ++c) {
        EXPECT_TRUE(t.Cell(1, c).Range().Text().startsWith(top[c - 1])) << c;
        EXPECT_TRUE(t.Cell(2, c).Range().Text().startsWith(bottom[c - 1])) << c;
    }
    s.EndKey(wdStory);
    EXPECT_FALSE(s.InsertColumnsRight()) << "outside a table";
    EXPECT_FALSE(app->LastError().isEmpty());
}

} // namespace
