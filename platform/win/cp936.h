#pragma once
// Code page 936 (GBK) at the interfaces; QString inside the programs.
#include <QByteArray>
#include <QString>

namespace win {

// Characters GBK cannot hold become '?', as Windows' best-fit conversion gives them.
QByteArray ToCp936(const QString& text);
// Bytes that are not valid GBK become U+FFFD, one per undecodable byte.
QString FromCp936(const QByteArray& bytes);
// Length in code-page bytes, as the system sizes text with LenB(StrConv(..., vbFromUnicode)).
int LenCp936(const QString& text);

} // namespace win
