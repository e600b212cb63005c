#include "resources/figuresHB.h"

#include "platform/word/application.h"
#include "platform/word/shapes.h"
#include "resources/basTestHB.h"

#include <QRegularExpression>
#include <cmath>

namespace figuresHB {

namespace {

constexpr double kPi = 3.1415; // the constant the curves have always been drawn with

Step text(double size, double l, double t, double w, double h, const QString& s, int align, int z = 1)
{
    Step st;
    st.kind = Step::Text;
    st.x1 = l, st.y1 = t, st.x2 = w, st.y2 = h;
    st.fontSize = size;
    st.text = s;
    st.align = align;
    st.flag = z;
    return st;
}

Step box(Step::Kind k, double l, double t, double w, double h)
{
    return MakeStep(k, l, t, w, h, 0);
}

// Banker's rounding, as VB rounds.
long roundEven(double v)
{
    return std::lrint(v);
}

} // namespace

Step MakeStep(Step::Kind kind, double x1, double y1, double x2, double y2, int flag)
{
    Step st;
    st.kind = kind;
    st.x1 = x1, st.y1 = y1, st.x2 = x2, st.y2 = y2;
    st.flag = flag;
    return st;
}

double Val(const QString& text)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?)"));
    const auto m = re.match(text);
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0;
}

QString OneDecimal(double v)
{
    return QString::number(v, 'f', 1);
}

Figure Sine(const SineInput& in)
{
    Figure f;
    const int A = in.amplitude, S = in.start, E = in.span;
    if (!in.noAxes) {
        for (int i = -1; i <= 1; ++i) {
            if (i == 0) {
                f.push_back(text(10.5, 130, 198, 30, 20, QStringLiteral("0"), 1));
                continue;
            }
            const int v = -i * A;
            const QString label = v < 0 ? QString::number(v) : " " + QString::number(v);
            f.push_back(text(10.5, 130, 48 * i + 190, 30, 20, label, 1));
            if (i == 1) {
                f.push_back(text(10.5, 152, 130, 38, 20, in.yTitle, 0));
                f.push_back(text(10.5, 294, 180, 38, 20, in.xTitle, 0));
                f.push_back(text(10.5, 180, 198, 35, 20, QStringLiteral("π"), 1));
                f.push_back(text(10.5, 235, 198, 35, 20, QStringLiteral("2π"), 1));
                f.push_back(text(10.5, 280, 198, 35, 20, QStringLiteral("3π"), 1));
            }
        }
        for (int i = 1; i <= 6; ++i) {
            if (i <= 2) {
                f.push_back(MakeStep(Step::Line, 152, 200 - 24 * i, 156, 200 - 24 * i, 0));
                f.push_back(MakeStep(Step::Line, 152, 200 + 24 * i, 156, 200 + 24 * i, 0));
            }
            f.push_back(MakeStep(Step::Line, 152 + 24 * i, 200, 152 + 24 * i, 196, 0));
        }
        f.push_back(MakeStep(Step::Arrow, 152, 260, 152, 140, 1));
        f.push_back(MakeStep(Step::Arrow, 136, 200, 320, 200, 1));
    }
    Step curve;
    curve.kind = Step::Curve;
    curve.nodes.push_back({0, 200 - 48 * std::sin(S * kPi / 180)});
    for (int d = 10; d <= E; d += 10)
        curve.nodes.push_back({d / 180.0 * 48, 200 - 48 * std::sin((d + S) * kPi / 180)});
    f.push_back(curve);
    return f;
}

Figure Grid(const GridInput& in)
{
    Figure f;
    constexpr double U = 25;
    const long N = roundEven(Val(in.units));
    if (!in.noLabels) {
        for (long i = 0; i <= N; ++i) {
            if (i == 0) {
                f.push_back(text(10.5, 129, 198, 25, 20, QStringLiteral("0"), 2));
                continue;
            }
            f.push_back(text(10.5, 125, 200 - i * U - 10, 30, 20, OneDecimal(i * Val(in.yUnit)), 0));
            if (i == 1) {
                f.push_back(text(10.5, 152, 200 - (N - 1) * U - 60, 38, 20, in.yTitle, 0));
                f.push_back(text(10.5, N * U + 152, 180, 40, 20, in.xTitle, 0));
            }
            f.push_back(text(10.5, i * U + 132, 198, 35, 20, OneDecimal(i * Val(in.xUnit)), 1));
        }
    }
    for (long i = 1; i <= 5 * N; ++i) {
        const int heavy = i % 5 == 0 ? 1 : 0;
        f.push_back(MakeStep(Step::Line, 152, 200 - 5 * i, 152 + N * U, 200 - 5 * i, heavy));
        f.push_back(MakeStep(Step::Line, 152 + 5 * i, 200, 152 + 5 * i, 200 - N * U, heavy));
    }
    f.push_back(MakeStep(Step::Arrow, 152, 230, 152, 200 - (N + 1) * U, 1));
    f.push_back(MakeStep(Step::Arrow, 136, 200, 152 + (N + 1) * U, 200, 1));
    return f;
}

int MarkLength(const QString& upper, const QString& lower, double fontSize)
{
    const QString& t = upper.size() > lower.size() ? upper : lower;
    return int(roundEven((t.size() + 0.5) * fontSize));
}

Figure Mark(int option, const QString& upper, const QString& lower, double fontSize)
{
    Figure f;
    const double L = MarkLength(upper, lower, fontSize);
    switch (option) {
    case 0:
        f.push_back(MakeStep(Step::Line, 108, 80, 108 + L, 80, 0));
        f.push_back(MakeStep(Step::Line, 108, 83, 108 + L, 83, 0));
        break;
    case 1:
        f.push_back(MakeStep(Step::Line, 108, 80, 108 + L, 80, 0));
        break;
    case 2:
        f.push_back(MakeStep(Step::Arrow, 108, 80, 108 + L, 80, 1));
        break;
    case 3:
        f.push_back(MakeStep(Step::Arrow, 108, 80, 108 + L, 80, 1));
        f.push_back(MakeStep(Step::Arrow, 108, 83, 108 + L, 83, 0));
        f.push_back(box(Step::Rect, 108, 81, L, 2.3));
        break;
    default:
        break;
    }
    if (!upper.isEmpty())
        f.push_back(text(9, 108, 62, L, 20, upper, 1));
    if (!lower.isEmpty())
        f.push_back(text(9, 108, 80, L, 20, lower, 1));
    return f;
}

QString ShellLabel(const QStringList& counts)
{
    QString t;
    for (int i = 0; i < counts.size(); ++i) {
        if (i == 0) {
            t = counts[0];
            continue;
        }
        t += QString(counts[i].size() == 1 ? 2 : 1, QChar(0)) + counts[i];
    }
    return t;
}

Figure Shells(const QString& atomicNumber, const QString& counts)
{
    Figure f;
    const QStringList c = counts.split(',');
    f.push_back(box(Step::Oval, 130, 150, 20, 20));
    Step charge = text(9, 125, 150, 40, 18, "+" + atomicNumber, 0, 0);
    charge.kind = Step::Text;
    f.push_back(charge);
    for (int i = 0; i < c.size(); ++i)
        f.push_back(box(Step::Arc, 150, 150 - 10 * i, 20 * (i + 1), 20 * (i + 1)));
    const QString label = ShellLabel(c);
    f.push_back(text(9, 155, 150, label.size() * 7.2, 18, label, 0, 0));
    return f;
}

void Draw(const Figure& f, word::Selection& sel)
{
    auto app = sel.Application();
    word::Shapes shapes = app ? app->ActiveDocument().Shapes() : word::Shapes();
    for (const Step& s : f) {
        switch (s.kind) {
        case Step::Text:
            basTestHB::AddTextBox(s.fontSize, s.x1, s.y1, s.x2, s.y2, s.text, int16_t(s.align), sel,
                                  int16_t(s.flag));
            // The nucleus's charge lies on the oval: its box lets the oval show through.
            if (s.flag == 0) {
                sel.ShapeRange().Fill().Visible(word::False);
                sel.ShapeRange().Fill().Transparency(0);
            }
            break;
        case Step::Line:
            basTestHB::AddLineShape(s.x1, s.y1, s.x2, s.y2, int16_t(s.flag), sel);
            break;
        case Step::Arrow:
            basTestHB::AddArrowLine(s.x1, s.y1, s.x2, s.y2, int16_t(s.flag), sel);
            break;
        case Step::Rect:
        case Step::Oval:
        case Step::Arc: {
            const int type = s.kind == Step::Rect ? 1 : s.kind == Step::Oval ? 9 : 25;
            word::Shape sh = shapes.AddShape(type, s.x1, s.y1, s.x2, s.y2);
            if (!sh.IsNull())
                sh.Select();
            word::ShapeRange r = sel.ShapeRange();
            if (s.kind == Step::Rect) {
                r.Line().Transparency(0);
                r.Line().Visible(word::False);
            }
            basTestHB::RecordSelectedShape(sel);
            if (s.kind == Step::Arc) {
                r.Line().Visible(word::True);
                r.Rotation(45);
            }
            break;
        }
        case Step::Curve: {
            if (s.nodes.empty())
                break;
            word::FreeformBuilder b = shapes.BuildFreeform(0, s.nodes.front().x(), s.nodes.front().y());
            for (size_t i = 1; i < s.nodes.size(); ++i)
                b.AddNodes(1, 0, s.nodes[i].x(), s.nodes[i].y());
            word::Shape curve = b.ConvertToShape();
            if (!curve.IsNull())
                curve.Select();
            break;
        }
        }
    }
}

} // namespace figuresHB
