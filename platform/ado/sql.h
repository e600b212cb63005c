#pragma once
// The one way values reach SQL text: texts quoted with single quotes doubled, numbers parsed
// as numbers before they are formatted in.
#include <QString>

namespace sql {

// 'O''Brien' for O'Brien.
QString text(const QString& value);
// The pattern of a LIKE that finds `value` anywhere in the text, its % and _ taken literally:
// '%50\%%' ESCAPE '\' for 50%.
QString containing(const QString& value);
QString number(qint64 value);
QString number(int value);
QString number(double value);
// The leading number of `value` as VB's Val reads it ("12abc" gives 12, "" gives 0), so
// nothing but a number ever reaches the statement.
QString number(const QString& value);

} // namespace sql
