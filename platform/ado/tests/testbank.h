#pragma once
// A small bank written with the bare SQLite API, so the layer is tested against files it did
// not make itself.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace adotest {

// Question-bank and resource-library tables with seed rows. Text columns carry no collation:
// the layer must make comparisons ignore case and trailing blanks by itself.
bool MakeBank(const QString& path);
// Runs statements with the bare API; false on the first error.
bool Raw(const QString& path, const QStringList& statements);
// The rows of a query, fields joined with '|' and rows with ';', null as NULL (bare API).
QString RawQuery(const QString& path, const QString& sql);
// Adds `rows` questions with a blob of `blobBytes` each.
bool AddQuestions(const QString& path, int rows, int blobBytes);
QByteArray FileBytes(const QString& path);

} // namespace adotest
