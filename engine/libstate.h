#pragma once
// Values that belong to the library rather than to one engine object: a new engine object in
// the same program sees what an earlier one left. The answer of the last box is kept with the
// boxes themselves (boxes::BoxResult).
#include <QByteArray>
#include <QString>

namespace qbcore {

QString& TempDoc1(); // the question exchange document of the bank opened last
QString& TempDoc2(); // the answer exchange document

// Content a stored question document may have: a readable .docx package.
bool IsStoredDocument(const QByteArray& content);

} // namespace qbcore
