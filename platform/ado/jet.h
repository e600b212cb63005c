#pragma once
// Jet SQL to SQLite: only the forms SQLite lacks are rewritten; the rest passes unchanged.
#include <QString>
#include <QStringList>

struct sqlite3;

namespace jet {

struct Statement
{
    QString sql; // the SQLite text; for a copy into a file, the select that gives the rows
    // "INSERT INTO [<file>].<table>(...) SELECT ...": the file and "INSERT INTO <table>(...)",
    // run on the file with the rows of `sql`.
    QString targetFile;
    QString targetInsert;
    bool select = false; // a row-returning select
    // The parts of a plain "select <list> from <table> [where ...]" (one table, no
    // grouping, DISTINCT or aggregate), for record sets that change rows; empty otherwise.
    QString table;
    QString selectList;
    QString whereClause; // from "where" on, including any order clause; may be empty
    QString error;       // the statement cannot be translated
};

Statement Translate(const QString& jetSql);

// Text comparisons the way Jet makes them: case and trailing blanks ignored.
int CompareText(const QString& a, const QString& b);
// A key that two texts share exactly when CompareText finds them equal, for hashing.
QString TextKey(const QString& text);
// The Chinese sort of the sorted DISTINCT lists: code page 936 byte order, Latin letters
// without regard to case.
int CompareChinese(const QString& a, const QString& b);
// Jet LIKE with % (or *) for any run and _ (or ?) for one character, case ignored.
bool Like(const QString& text, const QString& pattern);

// Collations JETTEXT and JETZH for a connection.
void Register(sqlite3* db);

} // namespace jet
