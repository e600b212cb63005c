#pragma once
// Reading the paper's own paragraphs: what the paper members share.
#include <QString>
#include <cstdint>

namespace qbpaper {

// The type name of a heading paragraph's text ("十一、实验题，…" gives 实验题); null when the
// text is no heading.
QString headingType(const QString& text);
// A question number written as plain decimal digits ("1e3", "&H10" and "1,000" are none);
// 0 for anything else.
int32_t plainNumber(const QString& text);

} // namespace qbpaper
