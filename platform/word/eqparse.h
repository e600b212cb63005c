#pragma once
// The tree of an EQ field's code, shared by the view's drawing and the result written for other
// readers.
#include "platform/word/omml.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace word::eq {

struct Node
{
    QString cmd; // "" for text and sequences
    QString opts;
    QString text;
    std::vector<std::vector<Node>> args;
};

// The switches of a code without its "EQ" and its \* format switches, which draw nothing.
std::vector<Node> ParseEq(const QString& code);

// What an EQ field shows in readers that show a field's result instead of drawing its code.
struct ResultPiece
{
    QString text;      // a run of text…
    QStringList runPr; // …with these run properties over the field's own,
    QString math;      // or else an m:oMath element
};
std::vector<ResultPiece> FieldResult(const QString& code);

// The same result as an equation of the editor (a Row), for places that hold equations rather
// than fields. `plain`: the result is only text, which may stand as text.
MathNode ResultMath(const QString& code, bool* plain = nullptr);

} // namespace word::eq
