#pragma once
// The figures of the science tools and of the electron-shell diagram as lists of drawing
// steps in points, apart from Word, and the one routine that draws such a list.
#include "platform/word/word.h"

#include <QPointF>
#include <QString>
#include <vector>

namespace figuresHB {

struct Step
{
    enum Kind { Text, Line, Arrow, Rect, Oval, Arc, Curve };
    Kind kind = Line;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // lines: the ends; the others: left, top, width, height
    int flag = 0;                          // lines: heavy; arrows: head at the end; text: z-order
    double fontSize = 0;
    QString text;
    int align = 0;              // 0 left, 1 centre, 2 right
    std::vector<QPointF> nodes; // Curve: the start point, then the curve nodes
    bool operator==(const Step&) const = default;
};
using Figure = std::vector<Step>;
// A line or arrow from (x1, y1) to (x2, y2); for the boxes, left, top, width and height.
Step MakeStep(Step::Kind kind, double x1, double y1, double x2, double y2, int flag = 0);

struct SineInput
{
    int start = 0, span = 540, amplitude = 5;
    QString xTitle = QStringLiteral("t/s"), yTitle = QStringLiteral("y/m");
    bool noAxes = false;
};
// Ends with the curve, drawn from x = 0; the grouping moves it onto the y axis.
Figure Sine(const SineInput& in);

struct GridInput
{
    QString units = QStringLiteral("4"); // grid units along each axis
    QString yTitle = QStringLiteral("U/V"), yUnit = QStringLiteral("1.0");
    QString xTitle = QStringLiteral("I/A"), xUnit = QStringLiteral("0.1");
    bool noLabels = false;
};
Figure Grid(const GridInput& in);

// Option 0 two lines, 1 one line, 2 an arrow, 3 a reversible double arrow, else no line.
Figure Mark(int option, const QString& upper, const QString& lower, double fontSize);
// The width the texts need: the longer one (the lower at a tie), half a character added.
int MarkLength(const QString& upper, const QString& lower, double fontSize);

// The nucleus with its charge, one arc per shell and the label of the shell counts.
Figure Shells(const QString& atomicNumber, const QString& counts);
QString ShellLabel(const QStringList& counts);

// VB's Val: the leading number of a text, 0 when there is none.
double Val(const QString& text);
// VB's Format with "##0.0".
QString OneDecimal(double v);

// Draws the steps through the primitives (recording each shape), the curve last as a selected
// freeform that is not recorded. The caller groups.
void Draw(const Figure& f, word::Selection& sel);

} // namespace figuresHB
