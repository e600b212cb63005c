// A small layout of EQ field codes: fractions, radicals, scripts and brackets.
#include "platform/word/eqparse.h"
#include "platform/word/model.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace word {

namespace {

using namespace eq;

struct Box
{
    double w = 0, asc = 0, desc = 0;
    std::function<void(QPainter&, QPointF)> draw; // at the baseline's left end
};

Box TextBox(const QString& t, const QFont& f)
{
    const QFontMetricsF fm(f);
    Box b;
    b.w = fm.horizontalAdvance(t);
    b.asc = fm.ascent();
    b.desc = fm.descent();
    b.draw = [t, f](QPainter& p, QPointF at) {
        p.setFont(f);
        p.drawText(at, t);
    };
    return b;
}

Box Layout(const std::vector<Node>& seq, const QFont& f);

Box Row(const std::vector<Box>& parts, double gap = 0)
{
    Box b;
    for (const Box& p : parts) {
        b.w += p.w + gap;
        b.asc = std::max(b.asc, p.asc);
        b.desc = std::max(b.desc, p.desc);
    }
    b.draw = [parts, gap](QPainter& p, QPointF at) {
        for (const Box& x : parts) {
            x.draw(p, at);
            at.rx() += x.w + gap;
        }
    };
    return b;
}

QFont Smaller(const QFont& f)
{
    QFont s = f;
    s.setPointSizeF(std::max(4.0, f.pointSizeF() * 0.7));
    return s;
}

Box LayoutNode(const Node& n, const QFont& f)
{
    const QFontMetricsF fm(f);
    const double axis = fm.xHeight() / 2;
    const auto arg = [&](size_t i, const QFont& font) {
        return i < n.args.size() ? Layout(n.args[i], font) : TextBox(QString(), font);
    };
    if (n.cmd.isEmpty())
        return TextBox(n.text, f);
    if (n.cmd == "F") {
        const Box a = arg(0, f), b = arg(1, f);
        Box r;
        r.w = std::max(a.w, b.w) + 4;
        r.asc = axis + 1.5 + a.asc + a.desc;
        r.desc = std::max(0.0, b.asc + b.desc + 1.5 - axis);
        r.draw = [a, b, axis, w = r.w](QPainter& p, QPointF at) {
            const double line = at.y() - axis;
            a.draw(p, {at.x() + (w - a.w) / 2, line - 1.5 - a.desc});
            b.draw(p, {at.x() + (w - b.w) / 2, line + 1.5 + b.asc});
            p.drawLine(QPointF(at.x() + 1, line), QPointF(at.x() + w - 1, line));
        };
        return r;
    }
    if (n.cmd == "R") {
        const bool hasIndex = n.args.size() > 1;
        const Box idx = hasIndex ? arg(0, Smaller(f)) : TextBox(QString(), f);
        const Box x = arg(hasIndex ? 1 : 0, f);
        const double sign = fm.height() * 0.45;
        Box r;
        r.w = std::max(idx.w, sign * 0.5) + sign * 0.5 + x.w + 2;
        r.asc = x.asc + 2;
        r.desc = x.desc;
        r.draw = [idx, x, sign, hasIndex](QPainter& p, QPointF at) {
            const double left = at.x() + std::max(idx.w, sign * 0.5);
            const double top = at.y() - x.asc - 1;
            QPainterPath path;
            path.moveTo(left - sign * 0.5, at.y() - sign * 0.3);
            path.lineTo(left - sign * 0.3, at.y() - sign * 0.4);
            path.lineTo(left, at.y() + x.desc);
            path.lineTo(left + sign * 0.5, top);
            path.lineTo(left + sign * 0.5 + x.w + 2, top);
            p.drawPath(path);
            if (hasIndex)
                idx.draw(p, {at.x(), at.y() - sign * 0.5});
            x.draw(p, {left + sign * 0.5 + 1, at.y()});
        };
        return r;
    }
    if (n.cmd == "S") {
        // \S\up(x), \S\do(x), or \S(x,y) stacked.
        const QString o = n.opts.toUpper();
        const QFont s = Smaller(f);
        const Box a = arg(0, s);
        const double shift = o.contains("DO") ? -fm.ascent() * 0.3 : fm.ascent() * 0.45;
        if (n.args.size() <= 1) {
            Box r = a;
            r.asc = std::max(fm.ascent(), a.asc + shift);
            r.desc = std::max(fm.descent(), a.desc - shift);
            r.draw = [a, shift](QPainter& p, QPointF at) { a.draw(p, {at.x(), at.y() - shift}); };
            return r;
        }
        const Box b = arg(1, s);
        Box r;
        r.w = std::max(a.w, b.w);
        r.asc = fm.ascent() * 0.45 + a.asc;
        r.desc = b.desc + fm.descent();
        r.draw = [a, b, up = fm.ascent() * 0.45, down = fm.descent()](QPainter& p, QPointF at) {
            a.draw(p, {at.x(), at.y() - up});
            b.draw(p, {at.x(), at.y() + down + b.asc * 0.5});
        };
        return r;
    }
    if (n.cmd == "B") {
        const Box x = arg(0, f);
        QString l = "(", rgt = ")";
        const QString o = n.opts;
        const qsizetype lc = o.indexOf(QLatin1String("\\lc\\"), 0, Qt::CaseInsensitive);
        const qsizetype rc = o.indexOf(QLatin1String("\\rc\\"), 0, Qt::CaseInsensitive);
        const qsizetype bc = o.indexOf(QLatin1String("\\bc\\"), 0, Qt::CaseInsensitive);
        static const QMap<QChar, QChar> close = {{'(', ')'}, {'[', ']'}, {'{', '}'}, {'<', '>'}, {'|', '|'}};
        if (bc >= 0 && bc + 4 < o.size()) {
            l = o[bc + 4];
            rgt = close.value(o[bc + 4], o[bc + 4]);
        }
        if (lc >= 0 && lc + 4 < o.size())
            l = o[lc + 4];
        if (rc >= 0 && rc + 4 < o.size())
            rgt = o[rc + 4];
        QFont big = f;
        const double scale = std::clamp((x.asc + x.desc) / std::max(1.0, fm.height()), 1.0, 4.0);
        big.setPointSizeF(f.pointSizeF() * scale);
        return Row({TextBox(l, big), x, TextBox(rgt, big)});
    }
    // \A, \L, \O, \X and the rest: their arguments in a row.
    std::vector<Box> parts;
    for (size_t i = 0; i < n.args.size(); ++i)
        parts.push_back(arg(i, f));
    return Row(parts, n.cmd == "L" ? fm.horizontalAdvance(',') : 0);
}

Box Layout(const std::vector<Node>& seq, const QFont& f)
{
    std::vector<Box> parts;
    for (const Node& n : seq)
        parts.push_back(LayoutNode(n, f));
    return Row(parts);
}

QSize SizeOf(const Box& b)
{
    return {std::clamp(int(std::ceil(b.w)) + 2, 2, 4000),
            std::clamp(int(std::ceil(b.asc + b.desc)) + 2, 2, 2000)};
}

QImage Paint(const Box& b)
{
    QImage img(SizeOf(b), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    b.draw(p, QPointF(1, 1 + b.asc));
    return img;
}

} // namespace

QImage RenderEq(const QString& code, const QFont& font)
{
    return Paint(Layout(ParseEq(code), font));
}

QImage RenderLinear(const QString& text, const QFont& font)
{
    return Paint(TextBox(text.left(4000), font));
}

QSize EqSize(const QString& code, const QFont& font)
{
    return SizeOf(Layout(ParseEq(code), font));
}

QSize LinearSize(const QString& text, const QFont& font)
{
    return SizeOf(TextBox(text.left(4000), font));
}

} // namespace word
