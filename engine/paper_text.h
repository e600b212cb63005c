#pragma once
// Reading the paper's own paragraphs: what the paper members share.
#include <QDate>
#include <QString>
#include <QVariant>
#include <cstdint>

namespace qbpaper {

// The type name of a heading paragraph's text ("十一、实验题，…" gives 实验题); null when the
// text is no heading.
QString headingType(const QString& text);
// A question number written as plain decimal digits ("1e3", "&H10" and "1,000" are none);
// 0 for anything else.
int32_t plainNumber(const QString& text);
// The number a text begins with ("2.5分" gives 2.5), 0 when it begins with none.
double leadingNumber(const QString& text);
// A number in its shortest decimal form: 40, 7.5.
QString decimal(double value);
// The date a stored value names (a date, or text such as 2024-05-01 or 2024/5/1); invalid when
// none.
QDate dateOf(const QVariant& v);

} // namespace qbpaper
