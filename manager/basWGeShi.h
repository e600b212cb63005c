#pragma once
// The Word formatting module of the import: answer tables and answer lines into one answer per
// paragraph, and the text tests the import steps share.
#include "platform/word/word.h"

#include <QString>

namespace basWGeShi {

// 0 to 9, half or full width.
bool IsDigit(QChar c);
// The length of the run of digits that starts at `from` (0-based).
int DigitRun(const QString& s, int from = 0);
// Digits as a decimal number without leading zeros, in half-width digits ("０１２" gives "12").
QString NumberText(const QString& digits);
// A choice letter A to D in either case or width as the half-width capital, else a null char.
QChar ChoiceLetter(QChar c);
// The text of a paragraph without its paragraph and end-of-cell marks.
QString ParagraphText(const word::Paragraph& p);
// A type heading: "一" to "十", a separator of `seps`, and 题 somewhere ("二、判断题",
// "一、选择题（每小题3分）"), with or without points.
bool IsTypeHeading(const QString& s, const QString& seps);
// The type a heading names: the three characters that end with its first 题 ("判断题").
QString HeadingType(const QString& s);
// Text with nothing to read: blanks, paragraph and cell marks only (an object is something).
bool IsBlank(const QString& text);
// The 1-based index of the paragraph that holds position `pos`; 0 when none does.
int ParagraphIndexAt(const word::Document& doc, int pos);

// The first table of the selection: each row of numbers merged with the row of answers below
// it, every cell "number、answer", then the whole table turned into one paragraph per cell.
void ConvertAnswerTable(word::Selection sel);
// From the paragraph of the selection to the end (or to the end marker): lines holding several
// numbered answers are split one per paragraph; run-together answers ("1A2B") are rewritten
// "1.A". `seps` are the separators that may follow a number.
void FormatAnswerLines(word::Selection sel);

} // namespace basWGeShi
