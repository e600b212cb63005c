#pragma once
// Reading the paper's own paragraphs: what the paper members share.
#include <QString>

namespace qbpaper {

// The type name of a heading paragraph's text ("十一、实验题，…" gives 实验题); null when the
// text is no heading.
QString headingType(const QString& text);

} // namespace qbpaper
