#pragma once
// List routines of the document manager: the flat header, column fitting, and the sort keys
// that let the list's text comparison order dates and numbers.
#include <QDateTime>
#include <QString>

namespace forms {
class ListView;
}

namespace basWg {

void FlattenListHeader(forms::ListView* list);
// Fits every column to the wider of its contents and header text; the list then narrows to
// its columns when they take less room than it has, and never widens.
void AutoSizeColumns(forms::ListView* list);

// Each digit d becomes 9 - d and each "-" a blank; every other character stays.
QString InvNumber(const QString& text);
// A cell text read as a date ("2012年01月16日", "2012-1-16", "2012/1/16", with an optional
// time "8:05[:30]"); invalid when it does not read as one.
QDateTime ReadDate(const QString& text);
// The key whose plain text order is the order of the cell values for the column's type word
// ("DATE", "NUMBER"); "" for a cell that does not read as its type. Other type words have no
// key: the cell texts are sorted themselves (`hasKey` false).
QString SortKey(const QString& typeWord, const QString& text, bool* hasKey = nullptr);

} // namespace basWg
