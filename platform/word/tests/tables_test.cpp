// Tables through the object model: adding, addressing cells, merging, fitting, converting rows.
#include "platform/word/docx.h"
#include "platform/word/tables.h"
#include "platform/word/tests/app_fixture.h"
#include "platform/word/tests/docx_maker.h"
#include "tests/harness/harness.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <numeric>

using namespace word;

namespace {

class TablesTest : public wordtest::AppTest
{
protected:
    // A document "前\r\r后" with a rows × cols table in its empty middle paragraph.
    Table Made(Document& d, int rows, int cols, int fit = wdAutoFitContent)
    {
        d = app->Documents().Add();
        d.Content().Text("前\r\r后");
        d.Range(2, 2).Select();
        return app->Selection().Tables().Add(app->Selection().Range(), rows, cols, wdWord9TableBehavior, fit);
    }
    // Fills every cell with "r,c" as Word numbers it.
    static void Fill(Table& t)
    {
        for (int r = 1; r <= t.Rows().Count(); ++r)
            for (int c = 1; c <= t.Columns().Count(); ++c)
                t.Cell(r, c).Range().InsertBefore(QStringLiteral("%1%2").arg(r).arg(c));
    }
    static QStringList Paras(const Document& d)
    {
        QStringList out;
        for (const Paragraph& p : d.Paragraphs().all())
            out << p.Range().Text();
        return out;
    }
    QByteArray SavedXml(Document& d)
    {
        const QString path = dataPath() + "/t.docx";
        EXPECT_TRUE(d.SaveAs(path));
        DocModel m;
        QString err;
        EXPECT_TRUE(LoadDocumentFile(path, m, &err)) << err.toStdString();
        return m.parts.value("word/document.xml");
    }
};

TEST_F(TablesTest, AddLeavesTheInsertionPointInTheFirstCellWithWordsBorders)
{
    Document d;
    Table t = Made(d, 2, 1);
    ASSERT_FALSE(t.IsNull());
    EXPECT_EQ(app->Selection().Start(), t.Cell(1, 1).Range().Start());
    EXPECT_EQ(app->Selection().Tables().Count(), 1);
    app->Selection().TypeText("题号");
    // Text put into the last cell does not take the look of the paragraph after the table.
    d.Range(t.Range().End(), t.Range().End()).InsertBefore("粗");
    d.Range(t.Range().End(), t.Range().End() + 1).Font().Bold(True);
    t.Cell(2, 1).Range().InsertBefore("答案");
    EXPECT_EQ(t.Cell(2, 1).Range().Font().Bold(), False);
    d.Range(t.Range().End(), t.Range().End() + 1).Delete();
    EXPECT_EQ(Paras(d), (QStringList{"前\r", "题号\r\a\r\a", "答案\r\a\r\a", "\r", "后\r"}));
    EXPECT_EQ(t.Rows().Count(), 2);
    EXPECT_EQ(t.Columns().Count(), 1);
    EXPECT_TRUE(t.Cell(1, 1).Range().Text().startsWith("题号\r\a"));
    const QByteArray xml = SavedXml(d);
    EXPECT_TRUE(xml.contains("<w:insideH w:val=\"single\"")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<w:tblW w:w=\"0\" w:type=\"auto\"/>"));
    // Nothing stands between the first paragraph and the table.
    EXPECT_TRUE(xml.contains("前</w:t></w:r></w:p><w:tbl>")) << xml.toStdString();

    Document back = app->Documents().Open(dataPath() + "/t.docx");
    EXPECT_EQ(Paras(back), Paras(d));
}

TEST_F(TablesTest, AddAtTheStartOfTheStoryAndInsideAParagraph)
{
    struct Case
    {
        int at;
        QStringList paras;
    } cases[] = {
        {0, {"\r\a\r\a", "前\r", "\r", "后\r"}},
        {3, {"前\r", "\r", "\r\a\r\a", "后\r"}},
        {1, {"前\r", "\r\a\r\a", "\r", "\r", "后\r"}},
    };
    for (const Case& k : cases) {
        Document d = app->Documents().Add();
        d.Content().Text("前\r\r后");
        Table t = d.Tables().Add(d.Range(k.at, k.at), 1, 1);
        ASSERT_FALSE(t.IsNull());
        EXPECT_EQ(Paras(d), k.paras) << k.at;
        EXPECT_EQ(d.Tables().Count(), 1);
    }
}

TEST_F(TablesTest, CellsAreCountedAsWordCountsThemAfterMerges)
{
    // The paper's answer grid: two columns merged down three rows, then row-wise merges.
    Document d;
    Table t = Made(d, 4, 5);
    Fill(t);
    ASSERT_TRUE(t.Cell(1, 1).Merge(t.Cell(3, 1)));
    ASSERT_TRUE(t.Cell(1, 2).Merge(t.Cell(3, 2)));
    ASSERT_TRUE(t.Cell(1, 3).Merge(t.Cell(1, 5)));
    ASSERT_TRUE(t.Cell(2, 3).Merge(t.Cell(2, 4)));
    EXPECT_EQ(t.Rows().Count(), 4);
    EXPECT_EQ(t.Columns().Count(), 5);
    struct Case
    {
        int r, c;
        const char* text; // nullptr: no such cell
    } cases[] = {
        {1, 1, "11\r21\r31"}, {1, 2, "12\r22\r32"}, {1, 3, "13\r14\r15"}, {1, 4, nullptr},  {2, 1, nullptr},
        {2, 3, "23\r24"},     {2, 4, "25"},         {2, 5, nullptr},      {3, 5, "35"},     {4, 1, "41"},
        {0, 0, nullptr},      {5, 1, nullptr},      {1, 64, nullptr},     {-1, 2, nullptr},
    };
    for (const Case& k : cases) {
        const Cell c = t.Cell(k.r, k.c);
        if (!k.text) {
            EXPECT_TRUE(c.IsNull()) << k.r << "," << k.c;
            EXPECT_TRUE(c.Range().IsNull());
            continue;
        }
        ASSERT_FALSE(c.IsNull()) << k.r << "," << k.c;
        EXPECT_TRUE(c.Range().Text().startsWith(QString::fromUtf8(k.text) + "\r\a"))
            << k.r << "," << k.c << " " << c.Range().Text().replace('\r', '|').toStdString();
    }
}

TEST_F(TablesTest, MergingARowPairLeavesOneRowWithTwoParagraphs)
{
    Document d;
    Table t = Made(d, 2, 3);
    Fill(t);
    for (int j = 1; j <= t.Columns().Count(); ++j)
        ASSERT_TRUE(t.Cell(1, j).Merge(t.Cell(2, j)));
    EXPECT_EQ(t.Rows().Count(), 1);
    EXPECT_TRUE(t.Cell(1, 2).Range().Text().startsWith("12\r22\r\a"));
    // Undo brings the second row back in one step per merge.
    EXPECT_TRUE(d.Undo(3));
    EXPECT_EQ(t.Rows().Count(), 2);
}

TEST_F(TablesTest, BadCellsAndMergesFailWithoutChange)
{
    Document d;
    Table t = Made(d, 3, 3);
    Fill(t);
    const QString before = d.Content().Text();
    ASSERT_TRUE(t.Cell(2, 2).Merge(t.Cell(2, 3)));
    EXPECT_TRUE(d.Undo());
    struct Case
    {
        int r1, c1, r2, c2;
    } cases[] = {
        {0, 0, 1, 1}, {1, 1, 1, 4}, {3, 3, 4, 4}, {1, 1, 0, 1}, {1, 4, 1, 1},
    };
    for (const Case& k : cases) {
        Cell a = t.Cell(k.r1, k.c1);
        EXPECT_FALSE(a.Merge(t.Cell(k.r2, k.c2))) << k.r1 << k.c1 << k.r2 << k.c2;
        EXPECT_FALSE(app->LastError().isEmpty());
    }
    // (2,2)-(2,3) merged, then (1,2)-(3,2) would cut through it.
    ASSERT_TRUE(t.Cell(2, 2).Merge(t.Cell(2, 3)));
    EXPECT_FALSE(t.Cell(1, 3).Merge(t.Cell(3, 3)));
    EXPECT_TRUE(d.Undo());
    EXPECT_EQ(d.Content().Text(), before);
    // Another table's cell is refused.
    Table other = d.Tables().Add(d.Range(0, 0), 1, 1);
    EXPECT_FALSE(t.Cell(1, 1).Merge(other.Cell(1, 1)));
    for (const auto& [rows, cols] : {std::pair{0, 1}, {1, 0}, {1, 64}, {40000, 1}, {-5, -5}}) {
        EXPECT_TRUE(d.Tables().Add(d.Range(0, 0), rows, cols).IsNull()) << rows << "x" << cols;
        EXPECT_FALSE(app->LastError().isEmpty());
    }
    EXPECT_TRUE(d.Tables().Item(9).IsNull());
}

TEST_F(TablesTest, SelectionCellsRowsAndTablesFollowTheSelection)
{
    Document d;
    Table t = Made(d, 3, 2);
    Fill(t);
    ASSERT_TRUE(t.Cell(2, 2).Select());
    EXPECT_EQ(app->Selection().Text(), "22");
    EXPECT_EQ(app->Selection().Cells().Count(), 1);
    EXPECT_EQ(app->Selection().Rows().Count(), 1);
    ASSERT_TRUE(t.Select());
    EXPECT_EQ(app->Selection().Cells().Count(), 6);
    EXPECT_EQ(app->Selection().Rows().Count(), 3);
    app->Selection().Cells().VerticalAlignment(wdCellAlignVerticalCenter);
    EXPECT_EQ(t.Cell(3, 1).VerticalAlignment(), wdCellAlignVerticalCenter);
    EXPECT_EQ(app->Selection().Cells().VerticalAlignment(), wdCellAlignVerticalCenter);
    // A paragraph's range inside the table gives the table; one outside gives none.
    EXPECT_EQ(d.Paragraphs().Item(3).Range().Tables().Item(1).qtTable(), t.qtTable());
    EXPECT_EQ(d.Paragraphs().Item(1).Range().Tables().Count(), 0);
    EXPECT_EQ(d.Content().Tables().Count(), 1);
    d.Range(0, 0).Select();
    EXPECT_EQ(app->Selection().Cells().Count(), 0);
    EXPECT_TRUE(app->Selection().Rows().ConvertToText(wdSeparateByParagraphs).IsNull());
    EXPECT_EQ(SavedXml(d).count("<w:vAlign w:val=\"center\"/>"), 6);
}

TEST_F(TablesTest, AutoFitIsWrittenAsWordWritesIt)
{
    struct Case
    {
        int fit;
        const char* width;
        bool fixed;
    } cases[] = {
        {wdAutoFitContent, "<w:tblW w:w=\"0\" w:type=\"auto\"/>", false},
        {wdAutoFitWindow, "<w:tblW w:w=\"5000\" w:type=\"pct\"/>", false},
        {wdAutoFitFixed, "<w:tblW w:w=\"0\" w:type=\"auto\"/>", true},
    };
    for (const Case& k : cases) {
        Document d;
        Table t = Made(d, 2, 2, wdAutoFitContent);
        ASSERT_TRUE(t.AutoFitBehavior(k.fit));
        const QByteArray xml = SavedXml(d);
        EXPECT_TRUE(xml.contains(k.width)) << k.fit;
        EXPECT_EQ(xml.contains("<w:tblLayout w:type=\"fixed\"/>"), k.fixed) << k.fit;
        // Schema order: the width before the borders, the layout after them.
        EXPECT_LT(xml.indexOf("<w:tblW"), xml.indexOf("<w:tblBorders>"));
        d.Close();
    }
    Document d;
    Table t = Made(d, 1, 1);
    EXPECT_FALSE(t.AutoFitBehavior(7));
}

TEST_F(TablesTest, ConvertToTextTurnsTheCoveredRowsIntoParagraphs)
{
    struct Case
    {
        int first, last; // rows selected, from 1
        QStringList paras;
        int tablesLeft;
    } cases[] = {
        {1, 3, {"前\r", "11\r", "12\r", "21\r", "22\r", "31\r", "32\r", "\r", "后\r"}, 0},
        {3, 3, {"前\r", "11\r\a", "12\r\a\r\a", "21\r\a", "22\r\a\r\a", "31\r", "32\r", "\r", "后\r"}, 1},
        {1, 1, {"前\r", "11\r", "12\r", "21\r\a", "22\r\a\r\a", "31\r\a", "32\r\a\r\a", "\r", "后\r"}, 1},
        {2, 2, {"前\r", "11\r\a", "12\r\a\r\a", "21\r", "22\r", "31\r\a", "32\r\a\r\a", "\r", "后\r"}, 2},
    };
    for (const Case& k : cases) {
        Document d;
        Table t = Made(d, 3, 2);
        Fill(t);
        d.Range(t.Cell(k.first, 1).Range().Start(), t.Cell(k.last, 2).Range().End() - 1).Select();
        const Range r = app->Selection().Rows().ConvertToText(wdSeparateByParagraphs, true);
        ASSERT_FALSE(r.IsNull()) << k.first;
        EXPECT_EQ(Paras(d), k.paras) << k.first << "-" << k.last;
        EXPECT_EQ(d.Tables().Count(), k.tablesLeft);
        EXPECT_TRUE(r.Text().startsWith(QStringLiteral("%1").arg(k.first) + "1\r")) << r.Text().toStdString();
        // The document still saves and reads back the same.
        SavedXml(d);
        Document back = app->Documents().Open(dataPath() + "/t.docx");
        EXPECT_EQ(Paras(back), k.paras);
        back.Close();
        d.Close();
    }
}

TEST_F(TablesTest, ConvertingAMergedAnswerTableWithANestedTable)
{
    Document d;
    Table t = Made(d, 2, 2);
    Fill(t);
    Table inner = d.Tables().Add(t.Cell(2, 2).Range(), 1, 2);
    ASSERT_FALSE(inner.IsNull());
    inner.Cell(1, 1).Range().InsertBefore("甲");
    inner.Cell(1, 2).Range().InsertBefore("乙");
    ASSERT_TRUE(t.Select());
    Range r = app->Selection().Rows().ConvertToText(wdSeparateByParagraphs, true);
    ASSERT_FALSE(r.IsNull());
    EXPECT_EQ(d.Tables().Count(), 0);
    const QString text = d.Content().Text();
    for (const char* s : {"11\r", "12\r", "21\r", "甲\r", "乙\r"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << " in " << text.toStdString();
}

} // namespace

namespace {

TEST_F(TablesTest, AnAnswerTableBecomesNumberedAnswerLines)
{
    // Number over answer in each column: merged pairwise, joined with 、, then made text.
    Document d;
    Table t = Made(d, 2, 4);
    const QStringList top{"题号", "1", "2", "3"}, bottom{"答案", "A", "C", "B"};
    for (int c = 1; c <= 4; ++c) {
        t.Cell(1, c).Range().InsertBefore(top[c - 1]);
        t.Cell(2, c).Range().InsertBefore(bottom[c - 1]);
    }
    Selection sel = app->Selection();
    ASSERT_TRUE(t.Select());
    EXPECT_EQ(sel.Information(wdWithInTable), True);
    const int pairs = t.Rows().Count() / 2;
    for (int i = 1; i <= pairs; ++i)
        for (int j = 1; j <= t.Columns().Count(); ++j) {
            ASSERT_TRUE(t.Cell(i, j).Select());
            const QString text = sel.Text();
            if (text.size() >= 1 && text[0].isDigit() && (text.size() < 2 || !text[1].isDigit())) {
                sel.EndKey(wdLine);
                sel.TypeText("、");
            }
            ASSERT_TRUE(t.Cell(i, j).Merge(t.Cell(i + 1, j)));
            ASSERT_TRUE(t.Cell(i, j).Select());
            sel.HomeKey(wdLine);
            sel.EndKey(wdLine);
            sel.Delete(wdWord, 1);
        }
    EXPECT_EQ(t.Rows().Count(), 1);
    ASSERT_FALSE(sel.Rows().ConvertToText(wdSeparateByParagraphs, true).IsNull());
    EXPECT_EQ(Paras(d), (QStringList{"前\r", "题号答案\r", "1、A\r", "2、C\r", "3、B\r", "\r", "后\r"}));
}

} // namespace

namespace {

// The widths a saved table states: its grid, its cells row by row, and w:tblW.
struct Widths
{
    QList<int> grid;
    QList<QList<int>> cells;
    QString table;
};

Widths WidthsOf(const QByteArray& xml)
{
    Widths w;
    const QString s = QString::fromUtf8(xml);
    for (const auto& m : QRegularExpression("<w:gridCol w:w=\"(\\d+)\"").globalMatch(s))
        w.grid << m.captured(1).toInt();
    for (const auto& row : QRegularExpression("<w:tr>.*?</w:tr>").globalMatch(s)) {
        QList<int> cells;
        for (const auto& m :
             QRegularExpression("<w:tcW w:w=\"(\\d+)\" w:type=\"dxa\"/>").globalMatch(row.captured(0)))
            cells << m.captured(1).toInt();
        w.cells << cells;
    }
    w.table = QRegularExpression("<w:tblW [^>]*/>").match(s).captured(0);
    return w;
}

TEST_F(TablesTest, InsertedColumnTakesItsNeighboursWidthWithinTheTextWidth)
{
    // A4 with Word's margins: 8306 twips of text width.
    const auto cellsOf = [](const QList<int>& widths) {
        QString tcs;
        for (int w : widths)
            tcs += QString("<w:tc><w:tcPr><w:tcW w:w=\"%1\" w:type=\"dxa\"/></w:tcPr><w:p/></w:tc>").arg(w);
        return tcs;
    };
    const auto read = [&](const QList<int>& grid, const QString& tblW) {
        QString cols;
        for (int w : grid)
            cols += QString("<w:gridCol w:w=\"%1\"/>").arg(w);
        return wordtest::Docx("<w:tbl><w:tblPr>" + tblW + "</w:tblPr><w:tblGrid>" + cols +
                              "</w:tblGrid><w:tr>" + cellsOf(grid) + "</w:tr><w:tr>" + cellsOf(grid) +
                              "</w:tr></w:tbl><w:p/>");
    };
    struct Case
    {
        const char* name;
        QByteArray docx; // empty: a 2 × 1 table added as the answer documents add it
        int beside;      // the column, counted from 1, the new ones go right of
        int inserts;
        QList<int> grid; // empty: twelve even columns over the text width
        QString tblW;
    } cases[] = {
        {"added table, eleven answers", {}, 0, 11, {}, "<w:tblW w:w=\"0\" w:type=\"auto\"/>"},
        {"narrow table grows",
         read({1000, 2000}, "<w:tblW w:w=\"3000\" w:type=\"dxa\"/>"),
         1,
         1,
         {1000, 1000, 2000},
         "<w:tblW w:w=\"4000\" w:type=\"dxa\"/>"},
        {"table at the margin is fitted",
         read({4000, 4000}, "<w:tblW w:w=\"8000\" w:type=\"dxa\"/>"),
         2,
         1,
         {2769, 2768, 2769},
         "<w:tblW w:w=\"8306\" w:type=\"dxa\"/>"},
        {"wider table keeps its width",
         read({6000, 6000}, "<w:tblW w:w=\"12000\" w:type=\"dxa\"/>"),
         1,
         1,
         {4000, 4000, 4000},
         "<w:tblW w:w=\"12000\" w:type=\"dxa\"/>"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Document d;
        Table t;
        if (k.docx.isEmpty()) {
            t = Made(d, 2, 1);
        } else {
            const QString path = dataPath() + "/in.docx";
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(k.docx);
            f.close();
            d = app->Documents().Open(path);
            t = d.Content().Tables().Item(1);
        }
        ASSERT_FALSE(t.IsNull());
        for (int i = 0; i < k.inserts; ++i) {
            ASSERT_TRUE(t.Cell(1, k.beside ? k.beside : t.Columns().Count()).Select());
            ASSERT_TRUE(app->Selection().InsertColumnsRight());
        }
        const Widths w = WidthsOf(SavedXml(d));
        if (k.grid.isEmpty()) {
            ASSERT_EQ(w.grid.size(), 12);
            EXPECT_EQ(std::accumulate(w.grid.begin(), w.grid.end(), 0), 8306);
            const auto [lo, hi] = std::minmax_element(w.grid.begin(), w.grid.end());
            EXPECT_LE(*hi - *lo, 10) << "every column as wide as the others, up to rounding";
        } else {
            EXPECT_EQ(w.grid, k.grid);
        }
        ASSERT_EQ(w.cells.size(), 2);
        EXPECT_EQ(w.cells[0], w.grid) << "cell widths follow the grid";
        EXPECT_EQ(w.cells[1], w.grid);
        EXPECT_EQ(w.table, k.tblW);
        d.Close(wdDoNotSaveChanges);
    }
}

TEST_F(TablesTest, ColumnsStopAtWordsLimit)
{
    Document d;
    Table t = Made(d, 1, 62);
    ASSERT_TRUE(t.Cell(1, 1).Select());
    EXPECT_TRUE(app->Selection().InsertColumnsRight());
    EXPECT_FALSE(app->Selection().InsertColumnsRight());
    EXPECT_TRUE(app->LastError().contains("63")) << app->LastError().toStdString();
    EXPECT_EQ(t.Columns().Count(), 63);
}

} // namespace
