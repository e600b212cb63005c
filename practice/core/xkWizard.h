#pragma once
// The test set-up: ticks in the chapter tree and the two wizard lists, the three selection
// arrays they give, the count of matching questions per type and the answers typed for
// score, count and the questions of a paper.
#include "engine/clsRegEx.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace forms {
class ListItem;
class ListView;
class Node;
class TreeView;
} // namespace forms

namespace xk {

// A tick given to a node goes to all its descendants, and the direct parent is ticked while
// anything below it is.
void PropagateTick(forms::Node* node);

// The selection arrays: the names, then one empty element, so that the upper bound is the
// number of names (as the engine reads them).
QStringList TickedLeaves(forms::TreeView* tree); // leaf chapters (image 2) in tree order
QStringList TickedRows(forms::ListView* list);   // row texts in list order
// Rows 0 .. row count of the type list: the ticked types (name, count, score, part-I flag "1"
// or "0") first, then empty rows.
StringTable TypeTable(forms::ListView* types);

// How many questions of `type` the chapters and abilities hold (each array with its trailing
// empty element); none when the bank cannot be read.
std::optional<qint64> CountQuestions(_clsRegEx& engine, const QStringList& chapters,
                                     const QStringList& abilities, const QString& type);

// A whole number of decimal digits within [low, high]; none otherwise ("2.5", "-3", "1e3").
std::optional<int32_t> WholeNumber(const QString& text, int32_t low, int32_t high);

// The upper limit of points per question.
inline constexpr int32_t MaxPoints = 100;

// "score-count" as typed for a ticked type: both whole, 1 ≤ score ≤ MaxPoints, 0 ≤ count ≤ available.
struct ScoreCount
{
    int32_t score = 0, count = 0;
};
std::optional<ScoreCount> ParseScoreCount(const QString& answer, qint64 available);

// "count-score" as typed for a type of the paper: 1 ≤ count ≤ available, 1 ≤ score ≤ MaxPoints.
struct CountScore
{
    int32_t count = 0, score = 0;
};
std::optional<CountScore> ParseCountScore(const QString& answer, qint64 available);
// 选择题，10小题，每小题4分，共计40分。
QString TypeHeading(const QString& type, int32_t count, int32_t score);

} // namespace xk
