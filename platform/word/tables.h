#pragma once
// Tables, cells, rows and columns. Handles follow the table itself, so they stay valid while
// the text around it changes and report failure once it is gone.
#include "platform/word/word.h"

#include <QPointer>
#include <QTextTable>
#include <memory>
#include <vector>

namespace word {

enum WdDefaultTableBehavior { wdWord8TableBehavior = 0, wdWord9TableBehavior = 1 };
enum WdAutoFitBehavior { wdAutoFitFixed = 0, wdAutoFitContent = 1, wdAutoFitWindow = 2 };
enum WdCellVerticalAlignment {
    wdCellAlignVerticalTop = 0,
    wdCellAlignVerticalCenter = 1,
    wdCellAlignVerticalBottom = 3
};
enum WdTableFieldSeparator {
    wdSeparateByParagraphs = 0,
    wdSeparateByTabs = 1,
    wdSeparateByCommas = 2,
    wdSeparateByDefaultListSeparator = 3
};

class Table;

class Cell
{
public:
    Cell() = default;
    Cell(std::weak_ptr<DocImpl> d, QPointer<QTextTable> t, int row, int col)
        : d_(std::move(d)), t_(std::move(t)), row_(row), col_(col)
    {
    }
    bool IsNull() const;
    int RowIndex() const { return row_; } // 1-based, as Word counts
    int ColumnIndex() const { return col_; }
    // The cell's text with its end-of-cell mark.
    word::Range Range() const;
    bool Select();
    // Merges the rectangle from this cell to `MergeTo` into this cell, the texts one after another.
    bool Merge(const Cell& MergeTo);
    int VerticalAlignment() const;
    void VerticalAlignment(int v);
    QTextTableCell qtCell() const;

private:
    std::weak_ptr<DocImpl> d_;
    QPointer<QTextTable> t_;
    int row_ = 0, col_ = 0;
};

// The cells of a table that a range covers.
class Cells
{
public:
    Cells() = default;
    Cells(std::weak_ptr<DocImpl> d, int start, int end) : d_(std::move(d)), start_(start), end_(end) {}
    int Count() const;
    Cell Item(int index) const; // 1-based, in reading order
    std::vector<Cell> all() const;
    int VerticalAlignment() const; // wdUndefined when they differ
    void VerticalAlignment(int v);

private:
    std::weak_ptr<DocImpl> d_;
    int start_ = 0, end_ = 0;
};

// Rows of a table: all of them, or those a range covers.
class Rows
{
public:
    Rows() = default;
    Rows(std::weak_ptr<DocImpl> d, QPointer<QTextTable> t, int first, int last)
        : d_(std::move(d)), t_(std::move(t)), first_(first), last_(last)
    {
    }
    int Count() const;
    // The rows become paragraphs (one per cell with wdSeparateByParagraphs, else one per row
    // with the cells joined by the separator); the table is split where needed. Gives the text.
    word::Range ConvertToText(int Separator = wdSeparateByTabs, bool NestedTables = true);

private:
    std::weak_ptr<DocImpl> d_;
    QPointer<QTextTable> t_;
    int first_ = 0, last_ = -1; // 0-based; last -1: to the last row
};

class Columns
{
public:
    Columns() = default;
    Columns(std::weak_ptr<DocImpl> d, QPointer<QTextTable> t) : d_(std::move(d)), t_(std::move(t)) {}
    int Count() const;

private:
    std::weak_ptr<DocImpl> d_;
    QPointer<QTextTable> t_;
};

class Table
{
public:
    Table() = default;
    Table(std::weak_ptr<DocImpl> d, QPointer<QTextTable> t) : d_(std::move(d)), t_(std::move(t)) {}
    bool IsNull() const;
    // Cell(r, c), counted as Word counts: merged cells once, rows and columns from 1.
    word::Cell Cell(int Row, int Column) const;
    word::Rows Rows() const;
    word::Columns Columns() const;
    word::Range Range() const;
    bool Select();
    bool AutoFitBehavior(int Behavior);
    bool Delete();
    QTextTable* qtTable() const;

private:
    std::weak_ptr<DocImpl> d_;
    QPointer<QTextTable> t_;
};

// The tables of a range, outermost first in document order.
class Tables
{
public:
    Tables() = default;
    Tables(std::weak_ptr<DocImpl> d, int start, int end) : d_(std::move(d)), start_(start), end_(end) {}
    int Count() const;
    Table Item(int index) const; // 1-based
    Table operator()(int index) const { return Item(index); }
    std::vector<Table> all() const;
    // Puts a table in place of the range, leaves the insertion point in its first cell.
    Table Add(const word::Range& Range, int NumRows, int NumColumns,
              int DefaultTableBehavior = wdWord8TableBehavior, int AutoFitBehavior = wdAutoFitFixed);

private:
    std::weak_ptr<DocImpl> d_;
    int start_ = 0, end_ = -1;
};

} // namespace word
