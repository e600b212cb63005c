#pragma once
// Equations: the linear input the equation editor takes, Office Math (m:oMath) as Word, WPS and
// LibreOffice read it, and the EQ code the view draws equations with.
//
// Linear input: a/b is a fraction of the operands next to the slash, x^2 and x_i scripts,
// √(x) or \sqrt(x) a root, √(n&x) an n-th root; ( ) [ ] | | and \{ \} are brackets shown as
// such; (…) around an operand of /, ^, _ only groups it, as { } does anywhere; \alpha, \times,
// \le and the other names give their symbols; a backslash before any other character takes
// it as it is.
#include <QString>
#include <vector>

namespace word {

struct MathNode
{
    enum Kind { Row, Text, Frac, Rad, Sup, Sub, SubSup, Delim };
    Kind kind = Row;
    QString text;               // Text: the characters
    QChar open, close;          // Delim: its brackets
    std::vector<MathNode> kids; // Row: items; Frac: num, den; Rad: [index,] body; scripts: base, sub/sup
    bool hasIndex = false;      // Rad
};

MathNode ParseLinearMath(const QString& linear);
QString MathToLinear(const MathNode& n);
// An m:oMath element declaring its namespace, so that it may stand in any paragraph.
QString MathToOmml(const MathNode& n);
QString MathToEqCode(const MathNode& n);
// Reads an m:oMath or m:oMathPara element; what has no linear form keeps its text.
MathNode OmmlToMath(const QString& xml);

// The symbols the editor offers, as (name, symbol).
struct MathSymbol
{
    const char* name;
    const char* symbol;
};
const std::vector<MathSymbol>& GreekLetters();
const std::vector<MathSymbol>& MathOperators();

} // namespace word
