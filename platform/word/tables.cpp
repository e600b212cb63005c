// Tables, cells, rows and columns over Qt's text tables.
#include "platform/word/tables.h"
#include "platform/word/rangeimpl.h"
#include "platform/word/xmlrules.h"
#include "platform/word/xmlutil.h"

#include <QPoint>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <algorithm>
#include <functional>
#include <optional>

namespace word {

namespace {

constexpr int kMaxColumns = kMaxTableColumns, kMaxRows = 32767; // Word's own limits

bool Fail(const std::shared_ptr<DocImpl>& d, const QString& message)
{
    if (d)
        if (auto a = d->app.lock())
            a->setError(message);
    return false;
}

// Word's cells of one row: the Qt column where each begins, grid offsets left out.
std::vector<int> RowSlots(QTextTable* t, int row)
{
    std::vector<int> out;
    const QVariantList grid = t->format().property(P_RowGrid).toList();
    const QPoint off = row < grid.size() ? grid[row].toPoint() : QPoint();
    const int end = t->columns() - std::max(0, off.y());
    for (int col = std::max(0, off.x()); col < end;) {
        const QTextTableCell cell = t->cellAt(row, col);
        out.push_back(col);
        col = cell.column() + std::max(1, cell.columnSpan());
    }
    return out;
}

// Word's (row, column) of a Qt cell, both from 1.
QPoint WordIndex(QTextTable* t, const QTextTableCell& cell)
{
    const std::vector<int> s = RowSlots(t, cell.row());
    const auto it = std::find(s.begin(), s.end(), cell.column());
    return {cell.row() + 1, it == s.end() ? 0 : int(it - s.begin()) + 1};
}

// The innermost table that holds both positions, or null.
QTextTable* TableOf(QTextDocument* doc, int a, int b)
{
    QTextCursor c(doc);
    c.setPosition(std::clamp(a, 0, doc->characterCount() - 1));
    for (QTextFrame* f = c.currentFrame(); f; f = f->parentFrame())
        if (auto* t = qobject_cast<QTextTable*>(f); t && t->firstPosition() <= b && b <= t->lastPosition())
            return t;
    return nullptr;
}

// Rows, cells: the rectangle of cells that [start, end) covers in its table.
struct Span
{
    QTextTable* t = nullptr;
    int r0 = 0, r1 = -1, c0 = 0, c1 = -1;
};

Span Covered(QTextDocument* doc, int start, int end)
{
    int last = std::max(start, end - 1);
    {
        // A span that ends at a cell's end covers that cell (an empty last cell included).
        QTextCursor probe(doc);
        probe.setPosition(std::clamp(end, 0, doc->characterCount() - 1));
        if (QTextTable* t = probe.currentTable(); t && end > start && t->cellAt(end).lastPosition() == end)
            last = end;
    }
    {
        // Qt widens a selection that leaves a table to begin just before it.
        QTextCursor probe(doc);
        probe.setPosition(std::clamp(start + 1, 0, doc->characterCount() - 1));
        QTextTable* t = probe.currentTable();
        if (start < last && t && t->firstPosition() == start + 1)
            ++start;
    }
    Span s;
    s.t = TableOf(doc, start, last);
    if (!s.t) {
        // A selection from inside a table to past its end covers the rest of that table.
        QTextCursor c(doc);
        c.setPosition(std::clamp(start, 0, doc->characterCount() - 1));
        s.t = c.currentTable();
        if (!s.t)
            return s;
    }
    const QTextTableCell a = s.t->cellAt(std::clamp(start, s.t->firstPosition(), s.t->lastPosition()));
    const QTextTableCell b = s.t->cellAt(std::clamp(last, s.t->firstPosition(), s.t->lastPosition()));
    s.r0 = std::min(a.row(), b.row());
    s.r1 = std::max(a.row() + a.rowSpan(), b.row() + b.rowSpan()) - 1;
    s.c0 = std::min(a.column(), b.column());
    s.c1 = std::max(a.column() + a.columnSpan(), b.column() + b.columnSpan()) - 1;
    return s;
}

QString VAlignName(int v)
{
    switch (v) {
    case wdCellAlignVerticalCenter:
        return QStringLiteral("center");
    case wdCellAlignVerticalBottom:
        return QStringLiteral("bottom");
    default:
        return QStringLiteral("top");
    }
}

void SetVAlign(QTextTableCell cell, int v)
{
    QTextTableCellFormat cf = cell.format().toTableCellFormat();
    cf.setProperty(P_VAlign, VAlignName(v));
    cf.setVerticalAlignment(v == wdCellAlignVerticalCenter   ? QTextCharFormat::AlignMiddle
                            : v == wdCellAlignVerticalBottom ? QTextCharFormat::AlignBottom
                                                             : QTextCharFormat::AlignTop);
    cell.setFormat(cf);
}

int VAlignOf(const QTextTableCell& cell)
{
    const QString v = cell.format().property(P_VAlign).toString();
    return v == "center"   ? wdCellAlignVerticalCenter
           : v == "bottom" ? wdCellAlignVerticalBottom
                           : wdCellAlignVerticalTop;
}

// The per-row lists of a table format follow its rows.
constexpr int kRowProps[] = {P_TrPrXml, P_RowGrid, P_RowLead, P_RowInner, P_RowTail};

void EditRowProps(QTextTable* t, const std::function<void(QVariantList&)>& change)
{
    QTextTableFormat tf = t->format();
    for (int p : kRowProps) {
        if (!tf.hasProperty(p))
            continue;
        QVariantList l = tf.property(p).toList();
        change(l);
        tf.setProperty(p, l);
    }
    t->setFormat(tf);
}

// With `keepAround`, what stood around the removed rows (wrappers' openings and closings,
// comment ranges) stays where they were, between the rows left on either side.
void RemoveRows(QTextTable* t, int row, int n, bool keepAround = true)
{
    if (n <= 0)
        return;
    QTextTableFormat tf = t->format();
    const QStringList lead = tf.property(P_RowLead).toStringList(),
                      tail = tf.property(P_RowTail).toStringList();
    QString around;
    for (int r = row; r < row + n; ++r)
        around += (r < lead.size() ? lead[r] : QString()) + (r < tail.size() ? tail[r] : QString());
    t->removeRows(row, n);
    EditRowProps(t, [&](QVariantList& l) {
        for (int k = 0; k < n && row < l.size(); ++k)
            l.removeAt(row);
    });
    if (!keepAround || around.isEmpty() || t->rows() == 0)
        return;
    tf = t->format();
    QVariantList l = tf.property(P_RowLead).toList(), tl = tf.property(P_RowTail).toList();
    while (l.size() < t->rows())
        l << QString();
    while (tl.size() < t->rows())
        tl << QString();
    if (row < t->rows())
        l[row] = around + l[row].toString();
    else
        tl[row - 1] = tl[row - 1].toString() + around;
    tf.setProperty(P_RowLead, l);
    tf.setProperty(P_RowTail, tl);
    if (!tf.hasProperty(P_RowInner))
        tf.setProperty(P_RowInner, QVariantList());
    t->setFormat(tf);
}

// Removes rows that merging left wholly covered by the cells above them, as Word does.
void DropCoveredRows(QTextTable* t, int from, int to)
{
    for (int r = std::min(to, t->rows() - 1); r > from; --r) {
        bool covered = true;
        for (int c = 0; c < t->columns() && covered; ++c)
            covered = t->cellAt(r, c).row() < r;
        if (!covered)
            continue;
        RemoveRows(t, r, 1);
        // Qt counts its rows again only when cells come or go; shrinking spans is neither.
        t->appendRows(1);
        t->removeRows(t->rows() - 1, 1);
    }
}

QTextDocumentFragment CellContent(const QTextTableCell& cell)
{
    QTextCursor c = cell.firstCursorPosition();
    c.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return c.selection();
}

// A copy of some rows of a table, to put them back as a table of their own.
struct RowsCopy
{
    QTextTableFormat format;
    int rows = 0, cols = 0;
    struct Item
    {
        int row, col, rowSpan, colSpan;
        QTextCharFormat format;
        QTextDocumentFragment content;
    };
    std::vector<Item> cells;
};

RowsCopy CopyRows(QTextTable* t, int first, int last)
{
    RowsCopy out;
    out.format = t->format();
    out.rows = last - first + 1;
    out.cols = t->columns();
    for (int p : kRowProps) {
        if (!out.format.hasProperty(p))
            continue;
        const QVariantList l = out.format.property(p).toList();
        out.format.setProperty(p, l.mid(first, out.rows));
    }
    out.format.clearProperty(P_BlockLead);
    for (int r = first; r <= last; ++r)
        for (int c = 0; c < t->columns(); ++c) {
            const QTextTableCell cell = t->cellAt(r, c);
            if (cell.row() != r || cell.column() != c)
                continue;
            out.cells.push_back({r - first, c, std::min(cell.rowSpan(), last - r + 1), cell.columnSpan(),
                                 cell.format(), CellContent(cell)});
        }
    return out;
}

QTextTable* PasteRows(QTextCursor& c, const RowsCopy& copy)
{
    QTextTable* t = c.insertTable(copy.rows, copy.cols, copy.format);
    for (const RowsCopy::Item& it : copy.cells) {
        t->cellAt(it.row, it.col).setFormat(it.format);
        QTextCursor cc = t->cellAt(it.row, it.col).firstCursorPosition();
        cc.insertFragment(it.content);
    }
    for (const RowsCopy::Item& it : copy.cells)
        if (it.rowSpan > 1 || it.colSpan > 1)
            t->mergeCells(it.row, it.col, it.rowSpan, it.colSpan);
    return t;
}

// The block that starts at `pos` takes a paragraph's look again (Qt gives it a blank one).
void RestoreBlock(QTextDocument* doc, int pos, const QTextBlockFormat& bf, const QTextCharFormat& mark)
{
    QTextCursor c(doc);
    c.setPosition(pos);
    c.setBlockFormat(bf);
    c.setBlockCharFormat(mark);
}

struct Piece
{
    QTextBlockFormat format;
    QTextDocumentFragment content;
    QString plain; // used instead of content when not empty
};

// Writes the pieces as paragraphs from `c`, the first into the block `c` stands in.
void WritePieces(QTextCursor& c, const std::vector<Piece>& pieces)
{
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            c.insertBlock(pieces[i].format);
        else
            c.setBlockFormat(pieces[i].format);
        if (!pieces[i].plain.isEmpty())
            c.insertText(pieces[i].plain);
        else if (!pieces[i].content.isEmpty())
            c.insertFragment(pieces[i].content);
    }
}

QTextBlockFormat Cleaned(QTextBlockFormat f)
{
    for (int p : {int(P_Phantom), int(P_BlockLead), int(P_BlockTrailer)})
        f.clearProperty(p);
    return f;
}

std::pair<int, int> Convert(QTextDocument* doc, QTextTable* t, int r0, int r1, int sep, bool nested)
{
    if (nested) {
        // Inner tables first, innermost before outer, so that their text joins the cell's.
        std::vector<QPointer<QTextTable>> inner;
        for (int r = r0; r <= r1; ++r)
            for (int col = 0; col < t->columns(); ++col) {
                const QTextTableCell cell = t->cellAt(r, col);
                if (cell.row() != r || cell.column() != col)
                    continue;
                for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it)
                    if (auto* n = qobject_cast<QTextTable*>(it.currentFrame()))
                        inner.push_back(n);
            }
        for (const QPointer<QTextTable>& n : inner)
            if (n)
                Convert(doc, n, 0, n->rows() - 1, sep, true);
    }
    const int rows = t->rows();
    std::vector<Piece> pieces;
    const QChar joiner = sep == wdSeparateByTabs     ? QChar('\t')
                         : sep == wdSeparateByCommas ? QChar(',')
                                                     : QChar(',');
    for (int r = r0; r <= r1; ++r) {
        QStringList rowText;
        QTextBlockFormat rowFormat;
        for (int col : RowSlots(t, r)) {
            const QTextTableCell cell = t->cellAt(r, col);
            if (cell.row() != r)
                continue; // belongs to the row it starts in
            if (sep == wdSeparateByParagraphs) {
                pieces.push_back({Cleaned(cell.firstCursorPosition().blockFormat()), CellContent(cell), {}});
            } else {
                rowText << CellContent(cell)
                               .toPlainText()
                               .replace(QChar::ParagraphSeparator, ' ')
                               .replace('\n', ' ');
                if (rowText.size() == 1)
                    rowFormat = Cleaned(cell.firstCursorPosition().blockFormat());
            }
        }
        if (sep != wdSeparateByParagraphs)
            pieces.push_back({rowFormat, {}, rowText.join(joiner)});
    }
    // The paragraph after the table, whose look Qt does not keep when blocks go in before it.
    QTextCursor after(doc);
    after.setPosition(t->lastPosition() + 1);
    const QTextBlockFormat afterFormat = after.blockFormat();
    const QTextCharFormat afterMark = after.blockCharFormat();
    QTextCursor before(doc);
    before.setPosition(t->firstPosition() - 1);
    const bool phantomBefore =
        before.blockFormat().property(P_Phantom).toBool() && before.block().length() <= 1;

    int start = 0;
    QTextCursor c(doc);
    if (r0 == 0 && r1 == rows - 1) {
        const int tb = t->firstPosition() - 1;
        c.setPosition(tb);
        c.setPosition(t->lastPosition() + 1, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        if (!phantomBefore)
            c.insertBlock(afterFormat, afterMark);
        start = c.position();
        WritePieces(c, pieces);
        const int end = c.position();
        c.insertBlock(afterFormat, afterMark);
        return {start, end};
    }
    if (r0 == 0) {
        RemoveRows(t, 0, r1 + 1);
        c.setPosition(t->firstPosition() - 1);
        if (!phantomBefore)
            c.insertBlock();
        start = c.position();
        WritePieces(c, pieces);
        return {start, c.position()};
    }
    std::optional<RowsCopy> rest;
    if (r1 < rows - 1)
        rest = CopyRows(t, r1 + 1, rows - 1);
    if (rest)
        RemoveRows(t, r1 + 1, rows - r1 - 1, false); // they go to the new table
    RemoveRows(t, r0, r1 - r0 + 1);
    c.setPosition(t->lastPosition() + 1);
    start = c.position();
    WritePieces(c, pieces);
    const int end = c.position();
    if (rest) {
        QTextTable* n = PasteRows(c, *rest);
        RestoreBlock(doc, n->lastPosition() + 1, afterFormat, afterMark);
    } else {
        c.insertBlock(afterFormat, afterMark);
    }
    return {start, end};
}

// The properties of a table made here: Word's single borders and the fitting asked for.
QString NewTblPr(int autoFit)
{
    QString borders;
    for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"})
        borders += QStringLiteral("<w:%1 w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>")
                       .arg(QLatin1String(side));
    const QString width = autoFit == wdAutoFitWindow ? QStringLiteral("<w:tblW w:w=\"5000\" w:type=\"pct\"/>")
                                                     : QStringLiteral("<w:tblW w:w=\"0\" w:type=\"auto\"/>");
    const QString layout =
        autoFit == wdAutoFitFixed ? QStringLiteral("<w:tblLayout w:type=\"fixed\"/>") : QString();
    return "<w:tblPr>" + width + "<w:tblBorders>" + borders + "</w:tblBorders>" + layout +
           "<w:tblLook w:val=\"04A0\" w:firstRow=\"1\" w:lastRow=\"0\" w:firstColumn=\"1\" "
           "w:lastColumn=\"0\" "
           "w:noHBand=\"0\" w:noVBand=\"1\"/></w:tblPr>";
}

int TblPrRank(const QString& local)
{
    const int r = SchemaRank(u"tblPr", local);
    return r < 0 ? INT_MAX : r;
}

// Replaces (or with an empty `xml` removes) one child of a kept w:tblPr, in schema order.
QString WithTblPrChild(const QString& tblPr, const QString& local, const QString& xml)
{
    pugi::xml_document d;
    const QByteArray src = (tblPr.isEmpty() ? QStringLiteral("<w:tblPr/>") : tblPr).toUtf8();
    if (!d.load_buffer(src.constData(), size_t(src.size())))
        return tblPr;
    pugi::xml_node root = d.document_element();
    for (pugi::xml_node k = root.first_child(); k;) {
        pugi::xml_node next = k.next_sibling();
        if (LocalName(k) == local)
            root.remove_child(k);
        k = next;
    }
    if (!xml.isEmpty()) {
        pugi::xml_document add;
        const QByteArray a = xml.toUtf8();
        if (add.load_buffer(a.constData(), size_t(a.size()))) {
            pugi::xml_node at;
            for (pugi::xml_node k : root.children())
                if (k.type() == pugi::node_element && TblPrRank(LocalName(k)) > TblPrRank(local)) {
                    at = k;
                    break;
                }
            if (at)
                root.insert_copy_before(add.document_element(), at);
            else
                root.append_copy(add.document_element());
        }
    }
    return NodeXml(root);
}

double UsableWidth(const DocModel& m)
{
    return std::max(36.0, m.pageSetup.pageWidth - m.pageSetup.left - m.pageSetup.right); // points
}

void ApplyAutoFit(DocModel& m, QTextTable* t, int behavior)
{
    QTextTableFormat tf = t->format();
    const int cols = t->columns();
    const double usable = UsableWidth(m);
    QList<QTextLength> widths;
    QVariantList grid;
    for (int c = 0; c < cols; ++c) {
        grid << qRound(usable * 20 / cols);
        widths << (behavior == wdAutoFitWindow ? QTextLength(QTextLength::PercentageLength, 100.0 / cols)
                   : behavior == wdAutoFitFixed
                       ? QTextLength(QTextLength::FixedLength, usable / cols * 96 / 72)
                       : QTextLength());
    }
    tf.setColumnWidthConstraints(widths);
    if (behavior == wdAutoFitWindow)
        tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    else
        tf.setWidth(QTextLength());
    if (behavior != wdAutoFitContent || tf.property(P_TblGrid).toList().size() != cols)
        tf.setProperty(P_TblGrid, grid);
    QString pr = tf.property(P_TblPrXml).toString();
    pr = WithTblPrChild(pr, "tblW",
                        behavior == wdAutoFitWindow ? QStringLiteral("<w:tblW w:w=\"5000\" w:type=\"pct\"/>")
                                                    : QStringLiteral("<w:tblW w:w=\"0\" w:type=\"auto\"/>"));
    pr = WithTblPrChild(pr, "tblLayout",
                        behavior == wdAutoFitFixed ? QStringLiteral("<w:tblLayout w:type=\"fixed\"/>")
                                                   : QString());
    tf.setProperty(P_TblPrXml, pr);
    t->setFormat(tf);
    // Cell widths written as they came would fight the new fitting.
    for (int r = 0; r < t->rows(); ++r)
        for (int c = 0; c < cols; ++c) {
            QTextTableCell cell = t->cellAt(r, c);
            if (cell.row() != r || cell.column() != c || !cell.format().hasProperty(P_TcWidth))
                continue;
            QTextCharFormat f = cell.format();
            f.clearProperty(P_TcWidth);
            cell.setFormat(f);
        }
}

// The grid's widths scaled to add up to `total`, each at least one twip.
QList<int> Scaled(const QList<int>& grid, int total)
{
    qint64 sum = 0;
    for (int w : grid)
        sum += w;
    QList<int> out;
    qint64 cum = 0;
    int before = 0;
    for (int w : grid) {
        cum += w;
        const qint64 of = std::max<qint64>(1, sum);
        const int at = int((cum * total + of / 2) / of);
        out << std::max(1, at - before);
        before = at;
    }
    return out;
}

} // namespace

void InsertGridColumn(const DocModel& m, QTextTable* t, int col)
{
    QTextTableFormat tf = t->format();
    const int cols = t->columns(), usable = qRound(UsableWidth(m) * 20);
    QList<int> grid;
    for (const QVariant& v : tf.property(P_TblGrid).toList())
        grid << v.toInt();
    if (grid.size() != cols)
        grid = QList<int>(cols, std::max(1, usable / std::max(1, cols)));
    col = std::clamp(col, 0, cols - 1);
    int before = 0;
    for (int w : grid)
        before += w;
    t->insertColumns(col + 1, 1);
    grid.insert(col + 1, grid[col]);
    // Word keeps the table within the text width, or within its own width when it was wider.
    const int limit = std::max(usable, before);
    const bool fitted = before + grid[col + 1] > limit;
    if (fitted)
        grid = Scaled(grid, limit);
    int total = 0;
    QVariantList gl;
    for (int w : grid) {
        gl << w;
        total += w;
    }
    tf = t->format(); // with the constraints Qt gave the new column
    tf.setProperty(P_TblGrid, gl);
    // The view follows the grid where it draws fixed or relative widths.
    QList<QTextLength> widths = tf.columnWidthConstraints();
    if (widths.size() == grid.size()) {
        for (int c = 0; c < widths.size(); ++c) {
            if (widths[c].type() == QTextLength::FixedLength)
                widths[c] = QTextLength(QTextLength::FixedLength, grid[c] / 15.0);
            else if (widths[c].type() == QTextLength::PercentageLength)
                widths[c] = QTextLength(QTextLength::PercentageLength, 100.0 * grid[c] / std::max(1, total));
        }
        tf.setColumnWidthConstraints(widths);
    }
    // A width given in twips names the grid's sum; auto and percentage widths still hold.
    const QString pr = tf.property(P_TblPrXml).toString();
    pugi::xml_document x;
    const QByteArray src = pr.toUtf8();
    if (!pr.isEmpty() && x.load_buffer(src.constData(), size_t(src.size()))) {
        pugi::xml_node w;
        for (pugi::xml_node k : x.document_element().children())
            if (LocalName(k) == "tblW")
                w = k;
        const QString type = w ? QString::fromUtf8(w.attribute("w:type").value()) : QString();
        if (w && (type.isEmpty() || type == "dxa"))
            tf.setProperty(
                P_TblPrXml,
                WithTblPrChild(pr, "tblW", QStringLiteral("<w:tblW w:w=\"%1\" w:type=\"dxa\"/>").arg(total)));
    }
    t->setFormat(tf);
    // The new cells came with their neighbours' widths; after a fitting no written width holds.
    // Without one the writer gives each cell its columns' share of the grid.
    for (int r = 0; r < t->rows(); ++r)
        for (int c = 0; c < t->columns(); ++c) {
            QTextTableCell cell = t->cellAt(r, c);
            if (cell.row() != r || cell.column() != c || !cell.format().hasProperty(P_TcWidth))
                continue;
            const bool covers = c <= col + 1 && c + cell.columnSpan() > col + 1;
            if (!fitted && !covers)
                continue;
            QTextCharFormat f = cell.format();
            f.clearProperty(P_TcWidth);
            cell.setFormat(f);
        }
}

// ---------------------------------------------------------------- Cell

QTextTableCell Cell::qtCell() const
{
    if (!Live(d_) || !t_ || row_ < 1 || row_ > t_->rows() || col_ < 1)
        return {};
    const std::vector<int> s = RowSlots(t_, row_ - 1);
    if (col_ > int(s.size()))
        return {};
    const QTextTableCell cell = t_->cellAt(row_ - 1, s[size_t(col_ - 1)]);
    return cell.row() == row_ - 1 ? cell : QTextTableCell(); // covered by a cell merged from above
}

bool Cell::IsNull() const
{
    return !qtCell().isValid();
}

word::Range Cell::Range() const
{
    auto d = Live(d_);
    const QTextTableCell cell = qtCell();
    if (!cell.isValid())
        return word::Range();
    return word::Range(d->range(cell.firstPosition(), cell.lastPosition() + 1));
}

bool Cell::Select()
{
    auto d = Live(d_);
    const QTextTableCell cell = qtCell();
    if (!cell.isValid())
        return Fail(d, QStringLiteral("要选定的单元格不存在"));
    // Its text without the end mark: a selection to past the mark would take the next cell too.
    // The active end is the start, so that HomeKey and EndKey go to the cell's first line.
    d->selection.setPosition(cell.lastPosition());
    d->selection.setPosition(cell.firstPosition(), QTextCursor::KeepAnchor);
    d->syncWindow();
    return true;
}

bool Cell::Merge(const word::Cell& to)
{
    auto d = Live(d_);
    const QTextTableCell a = qtCell(), b = to.qtCell();
    if (!a.isValid() || !b.isValid())
        return Fail(d, QStringLiteral("要合并的单元格不存在"));
    if (to.t_ != t_)
        return Fail(d, QStringLiteral("只能合并同一表格中的单元格"));
    const int r0 = std::min(a.row(), b.row()), c0 = std::min(a.column(), b.column());
    const int r1 = std::max(a.row() + a.rowSpan(), b.row() + b.rowSpan()) - 1;
    const int c1 = std::max(a.column() + a.columnSpan(), b.column() + b.columnSpan()) - 1;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            const QTextTableCell x = t_->cellAt(r, c);
            if (x.row() < r0 || x.column() < c0 || x.row() + x.rowSpan() - 1 > r1 ||
                x.column() + x.columnSpan() - 1 > c1)
                return Fail(d, QStringLiteral("所选单元格不成矩形，无法合并"));
        }
    if (a.row() == b.row() && a.column() == b.column())
        return true;
    QTextTable* t = t_;
    const bool ok = d->edit([&] {
        // Word keeps each merged cell's text as paragraphs of its own (Qt would join them with
        // spaces), and drops the empty ones.
        std::vector<QTextDocumentFragment> texts;
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                const QTextTableCell x = t->cellAt(r, c);
                if (x.row() != r || x.column() != c || (r == r0 && c == c0))
                    continue;
                QTextCursor cc = x.firstCursorPosition();
                cc.setPosition(x.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                if (!cc.hasSelection())
                    continue;
                texts.push_back(cc.selection());
                cc.removeSelectedText();
            }
        t->mergeCells(r0, c0, r1 - r0 + 1, c1 - c0 + 1);
        const QTextTableCell merged = t->cellAt(r0, c0);
        QTextCursor end = merged.lastCursorPosition();
        bool empty = merged.firstPosition() == merged.lastPosition();
        for (const QTextDocumentFragment& f : texts) {
            if (!empty)
                end.insertBlock();
            end.insertFragment(f);
            empty = false;
        }
        DropCoveredRows(t, r0, r1);
        return true;
    });
    const QPoint w = WordIndex(t, t->cellAt(r0, c0));
    row_ = w.x();
    col_ = w.y();
    return ok;
}

int Cell::VerticalAlignment() const
{
    const QTextTableCell cell = qtCell();
    return cell.isValid() ? VAlignOf(cell) : wdCellAlignVerticalTop;
}

void Cell::VerticalAlignment(int v)
{
    auto d = Live(d_);
    const QTextTableCell cell = qtCell();
    if (!cell.isValid())
        return;
    d->edit([&] {
        SetVAlign(cell, v);
        return true;
    });
}

// ---------------------------------------------------------------- Cells

std::vector<Cell> Cells::all() const
{
    std::vector<Cell> out;
    auto d = Live(d_);
    if (!d)
        return out;
    const Span s = Covered(d->body(), start_, end_);
    if (!s.t)
        return out;
    for (int r = s.r0; r <= s.r1; ++r)
        for (int c = s.c0; c <= s.c1; ++c) {
            const QTextTableCell cell = s.t->cellAt(r, c);
            if (cell.row() != r || cell.column() != c)
                continue;
            const QPoint w = WordIndex(s.t, cell);
            if (w.y() > 0)
                out.emplace_back(d, QPointer<QTextTable>(s.t), w.x(), w.y());
        }
    return out;
}

int Cells::Count() const
{
    return int(all().size());
}

Cell Cells::Item(int index) const
{
    const std::vector<Cell> cells = all();
    return index >= 1 && index <= int(cells.size()) ? cells[size_t(index - 1)] : Cell();
}

int Cells::VerticalAlignment() const
{
    int v = wdUndefined;
    for (const Cell& c : all()) {
        const int x = c.VerticalAlignment();
        if (v != wdUndefined && v != x)
            return wdUndefined;
        v = x;
    }
    return v;
}

void Cells::VerticalAlignment(int v)
{
    auto d = Live(d_);
    const std::vector<Cell> cells = all();
    if (!d || cells.empty())
        return;
    d->edit([&] {
        for (const Cell& c : cells)
            SetVAlign(c.qtCell(), v);
        return true;
    });
}

// ---------------------------------------------------------------- Rows, Columns

int Rows::Count() const
{
    if (!Live(d_) || !t_)
        return 0;
    const int last = last_ < 0 ? t_->rows() - 1 : std::min(last_, t_->rows() - 1);
    return std::max(0, last - first_ + 1);
}

word::Range Rows::ConvertToText(int sep, bool nested)
{
    auto d = Live(d_);
    if (!d || !t_ || Count() == 0) {
        Fail(d, QStringLiteral("没有可转换为文字的表格行"));
        return word::Range();
    }
    const int r0 = first_, r1 = last_ < 0 ? t_->rows() - 1 : std::min(last_, t_->rows() - 1);
    std::pair<int, int> span{0, 0};
    QTextTable* t = t_;
    d->edit([&] {
        span = Convert(d->body(), t, r0, r1, sep, nested);
        return true;
    });
    t_ = nullptr; // the rows are text now
    return word::Range(d->range(span.first, span.second + 1));
}

int Columns::Count() const
{
    return Live(d_) && t_ ? t_->columns() : 0;
}

// ---------------------------------------------------------------- Table

bool Table::IsNull() const
{
    return !Live(d_) || !t_;
}

QTextTable* Table::qtTable() const
{
    return IsNull() ? nullptr : t_.data();
}

word::Cell Table::Cell(int row, int col) const
{
    return IsNull() ? word::Cell() : word::Cell(d_, t_, row, col);
}

word::Rows Table::Rows() const
{
    return IsNull() ? word::Rows() : word::Rows(d_, t_, 0, -1);
}

word::Columns Table::Columns() const
{
    return IsNull() ? word::Columns() : word::Columns(d_, t_);
}

word::Range Table::Range() const
{
    auto d = Live(d_);
    if (!d || !t_)
        return word::Range();
    return word::Range(d->range(t_->firstPosition(), t_->lastPosition() + 1));
}

bool Table::Select()
{
    auto d = Live(d_);
    if (!d || !t_)
        return Fail(d, QStringLiteral("要选定的表格已不存在"));
    // Inside the table at both ends (Qt would widen a selection that leaves it to the
    // paragraph before), the active end first.
    d->selection.setPosition(t_->lastPosition());
    d->selection.setPosition(t_->firstPosition(), QTextCursor::KeepAnchor);
    d->syncWindow();
    return true;
}

bool Table::AutoFitBehavior(int behavior)
{
    auto d = Live(d_);
    if (!d || !t_)
        return Fail(d, QStringLiteral("要调整的表格已不存在"));
    if (behavior < wdAutoFitFixed || behavior > wdAutoFitWindow)
        return Fail(d, QStringLiteral("表格的自动调整方式无效"));
    QTextTable* t = t_;
    return d->edit([&] {
        ApplyAutoFit(d->model, t, behavior);
        return true;
    });
}

// ---------------------------------------------------------------- Tables

std::vector<Table> Tables::all() const
{
    std::vector<Table> out;
    auto d = Live(d_);
    if (!d)
        return out;
    const int s = start_, e = std::max(end_ < 0 ? d->storyEnd() : end_, start_ + 1);
    // A range inside a table gives that table (the outermost one that holds it).
    std::function<void(QTextFrame*)> walk = [&](QTextFrame* f) {
        for (QTextFrame* child : f->childFrames()) {
            if (child->firstPosition() > e)
                break;
            if (auto* t = qobject_cast<QTextTable*>(child)) {
                if (s <= t->lastPosition() && e > t->firstPosition())
                    out.emplace_back(d, QPointer<QTextTable>(t));
            } else {
                walk(child);
            }
        }
    };
    walk(d->body()->rootFrame());
    return out;
}

int Tables::Count() const
{
    return int(all().size());
}

Table Tables::Item(int index) const
{
    const std::vector<Table> t = all();
    if (index >= 1 && index <= int(t.size()))
        return t[size_t(index - 1)];
    Fail(Live(d_), QStringLiteral("集合中没有第 %1 个表格").arg(index));
    return Table();
}

Table Tables::Add(const word::Range& range, int rows, int cols, int behavior, int autoFit)
{
    auto d = range.Document().impl();
    if (!d || d->closed || range.IsNull())
        return Table();
    if (rows < 1 || cols < 1 || rows > kMaxRows || cols > kMaxColumns) {
        Fail(d, QStringLiteral("表格的行数应在 1 到 %1 之间，列数应在 1 到 %2 之间")
                    .arg(kMaxRows)
                    .arg(kMaxColumns));
        return Table();
    }
    if (autoFit < wdAutoFitFixed || autoFit > wdAutoFitWindow)
        autoFit = wdAutoFitFixed;
    QPointer<QTextTable> made;
    d->edit([&] {
        QTextCursor c(d->body());
        int end = std::min(range.End(), d->storyEnd() - 1);
        c.setPosition(range.Start());
        if (QTextTable* in = c.currentTable())
            end = std::min(end, in->cellAt(c).lastPosition()); // a cell's range: its text, not its mark
        c.setPosition(std::max(end, range.Start()), QTextCursor::KeepAnchor);
        if (c.hasSelection())
            c.removeSelectedText();
        const QTextBlockFormat bf = Cleaned(c.blockFormat());
        const QTextCharFormat mark = c.blockCharFormat();
        const bool atStart = c.atBlockStart();
        QTextTableFormat tf;
        tf.setCellPadding(3);
        tf.setCellSpacing(0);
        tf.setBorder(1);
        tf.setBorderCollapse(true);
        tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        tf.setBorderBrush(QColor(Qt::black));
        tf.setProperty(P_TblPrXml,
                       NewTblPr(behavior == wdWord9TableBehavior || behavior == wdWord8TableBehavior
                                    ? autoFit
                                    : wdAutoFitFixed));
        QTextTable* t = c.insertTable(rows, cols, tf);
        ApplyAutoFit(d->model, t, autoFit);
        RestoreBlock(d->body(), t->lastPosition() + 1, bf, mark);
        if (atStart) {
            // Qt keeps an empty block in front of the table that Word has no paragraph for.
            QTextCursor b(d->body());
            b.setPosition(t->firstPosition() - 1);
            if (b.block().length() <= 1) {
                QTextBlockFormat pf = b.blockFormat();
                pf.setProperty(P_Phantom, true);
                b.setBlockFormat(pf);
            }
        }
        made = t;
        return true;
    });
    if (!made)
        return Table();
    d->selection = QTextCursor(d->body());
    d->selection.setPosition(made->cellAt(0, 0).firstPosition());
    d->syncWindow();
    return Table(d, made);
}

// ---------------------------------------------------------------- entry points

word::Tables Range::Tables() const
{
    auto d = r_ ? Live(r_->doc) : nullptr;
    return d ? word::Tables(d, Start(), End()) : word::Tables();
}

word::Tables Selection::Tables() const
{
    auto d = Live(d_);
    return d ? word::Tables(d, Start(), End()) : word::Tables();
}

word::Cells Selection::Cells() const
{
    auto d = Live(d_);
    return d ? word::Cells(d, Start(), End()) : word::Cells();
}

word::Rows Selection::Rows() const
{
    auto d = Live(d_);
    if (!d)
        return word::Rows();
    const Span s = Covered(d->body(), Start(), End());
    return s.t ? word::Rows(d, QPointer<QTextTable>(s.t), s.r0, s.r1) : word::Rows();
}

word::Tables Document::Tables() const
{
    auto d = Live(d_);
    return d ? word::Tables(d, 0, -1) : word::Tables();
}

} // namespace word
