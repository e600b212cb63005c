#pragma once
// Document.ConvertNumbersToText: list numbers and LISTNUM fields become literal text.
#include "platform/word/docimpl.h"

#include <QString>

namespace word {

// Gives the number of numbers converted.
int ConvertNumbersToText(DocImpl& d);
// A list level's number in its format (decimal, chineseCounting, upperLetter, ...).
QString FormatListNumber(int n, const QString& numFmt);

} // namespace word
