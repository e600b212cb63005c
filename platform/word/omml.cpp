// Equations between their linear input, Office Math and EQ codes.
#include "platform/word/omml.h"
#include "platform/word/xmlutil.h"

#include <QHash>
#include <pugixml.hpp>

namespace word {

namespace {

constexpr int kMaxDepth = 32;
constexpr qsizetype kMaxInput = 4000;
constexpr const char* kMathNs = "http://schemas.openxmlformats.org/officeDocument/2006/math";

const QHash<QString, QString>& Names()
{
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> h;
        for (const MathSymbol& s : GreekLetters())
            h.insert(QString::fromLatin1(s.name), QString::fromUtf8(s.symbol));
        for (const MathSymbol& s : MathOperators())
            h.insert(QString::fromLatin1(s.name), QString::fromUtf8(s.symbol));
        return h;
    }();
    return names;
}

MathNode TextNode(const QString& t)
{
    MathNode n;
    n.kind = MathNode::Text;
    n.text = t;
    return n;
}

MathNode Make(MathNode::Kind k, std::vector<MathNode> kids)
{
    MathNode n;
    n.kind = k;
    n.kids = std::move(kids);
    return n;
}

// Round brackets around an operand of /, ^ or _ only group it.
MathNode Operand(MathNode n)
{
    if (n.kind == MathNode::Delim && n.open == '(' && n.close == ')' && n.kids.size() == 1)
        return std::move(n.kids[0]);
    return n;
}

class LinearParser
{
public:
    explicit LinearParser(const QString& s) : s_(s.left(kMaxInput)) {}

    MathNode row(int depth, const QString& stops)
    {
        MathNode r;
        while (i_ < s_.size()) {
            const QChar c = s_[i_];
            if (stops.contains(c) && depth > 0)
                break;
            if (c == '\\' && i_ + 1 < s_.size() && s_[i_ + 1] == '}' && depth > 0 && stops.contains('}'))
                break;
            if (c == '/' && !r.kids.empty()) {
                ++i_;
                MathNode num = Operand(std::move(r.kids.back()));
                r.kids.pop_back();
                MathNode den = i_ < s_.size() ? Operand(scripted(depth)) : Make(MathNode::Row, {});
                r.kids.push_back(Make(MathNode::Frac, {std::move(num), std::move(den)}));
                continue;
            }
            r.kids.push_back(scripted(depth));
        }
        return r;
    }

private:
    MathNode scripted(int depth)
    {
        MathNode base = atom(depth);
        MathNode sub, sup;
        bool hasSub = false, hasSup = false;
        while (i_ < s_.size() && (s_[i_] == '^' || s_[i_] == '_')) {
            const bool up = s_[i_] == '^';
            ++i_;
            MathNode x = i_ < s_.size() ? Operand(atom(depth)) : Make(MathNode::Row, {});
            if (up && !hasSup) {
                sup = std::move(x);
                hasSup = true;
            } else if (!up && !hasSub) {
                sub = std::move(x);
                hasSub = true;
            } else {
                break;
            }
        }
        if (hasSub && hasSup)
            return Make(MathNode::SubSup, {std::move(base), std::move(sub), std::move(sup)});
        if (hasSup)
            return Make(MathNode::Sup, {std::move(base), std::move(sup)});
        if (hasSub)
            return Make(MathNode::Sub, {std::move(base), std::move(sub)});
        return base;
    }

    MathNode group(int depth, QChar open, QChar close, const QString& stops)
    {
        MathNode inside = depth < kMaxDepth ? row(depth + 1, stops) : MathNode();
        if (i_ < s_.size() && s_[i_] == '\\' && close == '}')
            i_ += 2;
        else if (i_ < s_.size())
            ++i_; // the closing bracket
        if (open.isNull())
            return inside;
        MathNode d = Make(MathNode::Delim, {std::move(inside)});
        d.open = open;
        d.close = close;
        return d;
    }

    MathNode atom(int depth)
    {
        const QChar c = s_[i_];
        if (c == '(' || c == '[') {
            ++i_;
            return group(depth, c, c == '(' ? QChar(')') : QChar(']'), c == '(' ? ")" : "]");
        }
        if (c == '|' && depth < kMaxDepth) {
            ++i_;
            return group(depth, '|', '|', "|");
        }
        if (c == '{') {
            ++i_;
            return group(depth, QChar(), '}', "}");
        }
        if (c == QChar(0x221A)) { // √
            ++i_;
            return root(depth);
        }
        if (c == '\\' && i_ + 1 < s_.size()) {
            if (s_[i_ + 1] == '{') {
                i_ += 2;
                MathNode d = group(depth, '{', '}', "}");
                return d;
            }
            if (!s_[i_ + 1].isLetter()) {
                i_ += 2;
                return TextNode(s_[i_ - 1]);
            }
            qsizetype e = i_ + 1;
            while (e < s_.size() && s_[e].isLetter())
                ++e;
            const QString name = s_.mid(i_ + 1, e - i_ - 1);
            i_ = e;
            if (name == "sqrt")
                return root(depth);
            const auto it = Names().constFind(name);
            return TextNode(it == Names().constEnd() ? '\\' + name : *it);
        }
        if (c.isDigit()) {
            qsizetype e = i_;
            while (e < s_.size() &&
                   (s_[e].isDigit() || (s_[e] == '.' && e + 1 < s_.size() && s_[e + 1].isDigit())))
                ++e;
            const QString t = s_.mid(i_, e - i_);
            i_ = e;
            return TextNode(t);
        }
        ++i_;
        return TextNode(c);
    }

    MathNode root(int depth)
    {
        MathNode r;
        r.kind = MathNode::Rad;
        if (i_ < s_.size() && s_[i_] == '(' && depth < kMaxDepth) {
            ++i_;
            MathNode first = row(depth + 1, "&)");
            if (i_ < s_.size() && s_[i_] == '&') {
                ++i_;
                MathNode body = row(depth + 1, ")");
                r.hasIndex = true;
                r.kids = {std::move(first), std::move(body)};
            } else {
                r.kids = {std::move(first)};
            }
            if (i_ < s_.size())
                ++i_;
            return r;
        }
        r.kids = {i_ < s_.size() ? atom(depth) : Make(MathNode::Row, {})};
        return r;
    }

    QString s_;
    qsizetype i_ = 0;
};

// ---------------------------------------------------------------- linear

bool IsAtom(const MathNode& n)
{
    if (n.kind == MathNode::Row)
        return n.kids.size() == 1 && IsAtom(n.kids[0]);
    if (n.kind == MathNode::Text)
        return n.text.size() == 1 ||
               std::all_of(n.text.begin(), n.text.end(), [](QChar c) { return c.isDigit(); });
    return n.kind == MathNode::Delim;
}

QString EscapeLinear(const QString& t)
{
    QString out;
    for (QChar c : t) {
        if (QStringLiteral("/^_()[]{}|&\\").contains(c))
            out += '\\';
        out += c;
    }
    return out;
}

QString Linear(const MathNode& n, int depth);

QString LinearOperand(const MathNode& n, int depth)
{
    const QString s = Linear(n, depth);
    return IsAtom(n) && !s.isEmpty() ? s : '(' + s + ')';
}

QString Linear(const MathNode& n, int depth)
{
    if (depth > kMaxDepth)
        return {};
    const auto kid = [&](size_t i) { return i < n.kids.size() ? n.kids[i] : MathNode(); };
    switch (n.kind) {
    case MathNode::Text:
        return EscapeLinear(n.text);
    case MathNode::Row: {
        QString out;
        for (const MathNode& k : n.kids) {
            // Digits that follow digits would run into one number; a group keeps them apart.
            QString s = Linear(k, depth + 1);
            if (k.kind == MathNode::Text && !out.isEmpty() && !s.isEmpty() && out.back().isDigit() &&
                s[0].isDigit())
                s = '{' + s + '}';
            out += s;
        }
        return out;
    }
    case MathNode::Frac:
        return LinearOperand(kid(0), depth + 1) + '/' + LinearOperand(kid(1), depth + 1);
    case MathNode::Rad:
        return QString(QChar(0x221A)) + '(' +
               (n.hasIndex ? Linear(kid(0), depth + 1) + '&' + Linear(kid(1), depth + 1)
                           : Linear(kid(0), depth + 1)) +
               ')';
    case MathNode::Sup:
    case MathNode::Sub:
    case MathNode::SubSup: {
        const MathNode base = kid(0);
        QString out = IsAtom(base) ? Linear(base, depth + 1) : '{' + Linear(base, depth + 1) + '}';
        if (n.kind == MathNode::Sub || n.kind == MathNode::SubSup)
            out += '_' + LinearOperand(kid(1), depth + 1);
        if (n.kind == MathNode::Sup)
            out += '^' + LinearOperand(kid(1), depth + 1);
        if (n.kind == MathNode::SubSup)
            out += '^' + LinearOperand(kid(2), depth + 1);
        return out;
    }
    case MathNode::Delim: {
        const QString inside = Linear(kid(0), depth + 1);
        if (n.open == '{')
            return "\\{" + inside + "\\}";
        if (n.open == '[' || n.open == '|')
            return n.open + inside + (n.open == '[' ? QChar(']') : QChar('|'));
        return '(' + inside + ')';
    }
    }
    return {};
}

// ---------------------------------------------------------------- Office Math

QString Omml(const MathNode& n, int depth)
{
    if (depth > kMaxDepth)
        return {};
    const auto kid = [&](size_t i) { return i < n.kids.size() ? Omml(n.kids[i], depth + 1) : QString(); };
    switch (n.kind) {
    case MathNode::Text:
        return n.text.isEmpty() ? QString()
                                : "<m:r><m:t xml:space=\"preserve\">" + EscapeText(n.text) + "</m:t></m:r>";
    case MathNode::Row: {
        // Neighbouring characters share one run.
        QString out, run;
        for (size_t i = 0; i < n.kids.size(); ++i) {
            if (n.kids[i].kind == MathNode::Text) {
                run += n.kids[i].text;
                continue;
            }
            out += Omml(TextNode(run), depth + 1) + kid(i);
            run.clear();
        }
        return out + Omml(TextNode(run), depth + 1);
    }
    case MathNode::Frac:
        return "<m:f><m:num>" + kid(0) + "</m:num><m:den>" + kid(1) + "</m:den></m:f>";
    case MathNode::Rad:
        return n.hasIndex ? "<m:rad><m:deg>" + kid(0) + "</m:deg><m:e>" + kid(1) + "</m:e></m:rad>"
                          : "<m:rad><m:radPr><m:degHide m:val=\"1\"/></m:radPr><m:deg/><m:e>" + kid(0) +
                                "</m:e></m:rad>";
    case MathNode::Sup:
        return "<m:sSup><m:e>" + kid(0) + "</m:e><m:sup>" + kid(1) + "</m:sup></m:sSup>";
    case MathNode::Sub:
        return "<m:sSub><m:e>" + kid(0) + "</m:e><m:sub>" + kid(1) + "</m:sub></m:sSub>";
    case MathNode::SubSup:
        return "<m:sSubSup><m:e>" + kid(0) + "</m:e><m:sub>" + kid(1) + "</m:sub><m:sup>" + kid(2) +
               "</m:sup></m:sSubSup>";
    case MathNode::Delim: {
        QString pr;
        if (n.open != '(' || n.close != ')')
            pr = "<m:dPr><m:begChr m:val=\"" + EscapeAttr(n.open) + "\"/><m:endChr m:val=\"" +
                 EscapeAttr(n.close) + "\"/></m:dPr>";
        return "<m:d>" + pr + "<m:e>" + kid(0) + "</m:e></m:d>";
    }
    }
    return {};
}

MathNode FromXml(pugi::xml_node x, int depth);

MathNode Children(pugi::xml_node x, int depth)
{
    MathNode r;
    if (depth > kMaxDepth)
        return r;
    for (pugi::xml_node k : x.children()) {
        if (k.type() != pugi::node_element)
            continue;
        const QString n = LocalName(k);
        if (n.endsWith("Pr"))
            continue; // properties: m:rPr, w:rPr, m:fPr, m:ctrlPr…
        MathNode c = FromXml(k, depth + 1);
        if (c.kind == MathNode::Row)
            for (MathNode& g : c.kids)
                r.kids.push_back(std::move(g));
        else
            r.kids.push_back(std::move(c));
    }
    return r;
}

MathNode Part(pugi::xml_node x, const char* name, int depth)
{
    return Children(x.child(name), depth + 1);
}

MathNode FromXml(pugi::xml_node x, int depth)
{
    const QString n = LocalName(x);
    if (depth > kMaxDepth)
        return {};
    if (n == "r") {
        QString t;
        for (pugi::xml_node k : x.children())
            if (LocalName(k) == "t")
                t += QString::fromUtf8(k.child_value());
        return TextNode(t);
    }
    if (n == "f")
        return Make(MathNode::Frac, {Part(x, "m:num", depth), Part(x, "m:den", depth)});
    if (n == "rad") {
        MathNode r;
        r.kind = MathNode::Rad;
        const MathNode deg = Part(x, "m:deg", depth);
        const pugi::xml_node hide = x.child("m:radPr").child("m:degHide");
        const QByteArray hv = hide.attribute("m:val").value();
        const bool hidden = hide && (hv.isEmpty() || hv == "1" || hv == "on" || hv == "true");
        r.hasIndex = !hidden && !deg.kids.empty();
        if (r.hasIndex)
            r.kids.push_back(deg);
        r.kids.push_back(Part(x, "m:e", depth));
        return r;
    }
    if (n == "sSup")
        return Make(MathNode::Sup, {Part(x, "m:e", depth), Part(x, "m:sup", depth)});
    if (n == "sSub")
        return Make(MathNode::Sub, {Part(x, "m:e", depth), Part(x, "m:sub", depth)});
    if (n == "sSubSup")
        return Make(MathNode::SubSup,
                    {Part(x, "m:e", depth), Part(x, "m:sub", depth), Part(x, "m:sup", depth)});
    if (n == "d") {
        const pugi::xml_node pr = x.child("m:dPr");
        const auto chr = [&](const char* name, QChar fallback) {
            const pugi::xml_node c = pr.child(name);
            if (!c)
                return fallback;
            const QString v = QString::fromUtf8(c.attribute("m:val").value());
            return v.isEmpty() ? QChar(' ') : v[0];
        };
        MathNode inside;
        for (pugi::xml_node e : x.children("m:e")) {
            if (!inside.kids.empty())
                inside.kids.push_back(TextNode(QStringLiteral(",")));
            for (MathNode& g : Children(e, depth + 1).kids)
                inside.kids.push_back(std::move(g));
        }
        MathNode d = Make(MathNode::Delim, {std::move(inside)});
        d.open = chr("m:begChr", '(');
        d.close = chr("m:endChr", ')');
        return d;
    }
    if (n == "t")
        return TextNode(QString::fromUtf8(x.child_value()));
    return Children(x, depth);
}

// ---------------------------------------------------------------- EQ codes

QString EscapeEq(const QString& t)
{
    QString out;
    for (QChar c : t) {
        if (c == ',' || c == ';' || c == '(' || c == ')' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

QString Eq(const MathNode& n, int depth)
{
    if (depth > kMaxDepth)
        return {};
    const auto kid = [&](size_t i) { return i < n.kids.size() ? Eq(n.kids[i], depth + 1) : QString(); };
    switch (n.kind) {
    case MathNode::Text:
        return EscapeEq(n.text);
    case MathNode::Row: {
        QString out;
        for (size_t i = 0; i < n.kids.size(); ++i)
            out += kid(i);
        return out;
    }
    case MathNode::Frac:
        return "\\F(" + kid(0) + ',' + kid(1) + ')';
    case MathNode::Rad:
        return n.hasIndex ? "\\R(" + kid(0) + ',' + kid(1) + ')' : "\\R(" + kid(0) + ')';
    case MathNode::Sup:
        return kid(0) + "\\S\\up(" + kid(1) + ')';
    case MathNode::Sub:
        return kid(0) + "\\S\\do(" + kid(1) + ')';
    case MathNode::SubSup:
        return kid(0) + "\\S(" + kid(2) + ',' + kid(1) + ')';
    case MathNode::Delim:
        if (n.open == '(' && n.close == ')')
            return "\\B(" + kid(0) + ')';
        return QStringLiteral("\\B\\lc\\%1\\rc\\%2(").arg(n.open, n.close) + kid(0) + ')';
    }
    return {};
}

} // namespace

MathNode ParseLinearMath(const QString& linear)
{
    LinearParser p(linear);
    return p.row(0, QString());
}

QString MathToLinear(const MathNode& n)
{
    return Linear(n, 0);
}

QString MathToOmml(const MathNode& n)
{
    return QStringLiteral("<m:oMath xmlns:m=\"%1\">").arg(QLatin1String(kMathNs)) + Omml(n, 0) +
           QStringLiteral("</m:oMath>");
}

QString MathToEqCode(const MathNode& n)
{
    return "EQ " + Eq(n, 0);
}

MathNode OmmlToMath(const QString& xml)
{
    pugi::xml_document d;
    const QByteArray b = xml.left(1 << 20).toUtf8();
    if (!d.load_buffer(b.constData(), size_t(b.size()), pugi::parse_default | pugi::parse_ws_pcdata))
        return {};
    return Children(d, 0);
}

const std::vector<MathSymbol>& GreekLetters()
{
    static const std::vector<MathSymbol> v = {
        {"alpha", "α"}, {"beta", "β"},  {"gamma", "γ"},  {"delta", "δ"}, {"epsilon", "ε"}, {"zeta", "ζ"},
        {"eta", "η"},   {"theta", "θ"}, {"lambda", "λ"}, {"mu", "μ"},    {"nu", "ν"},      {"xi", "ξ"},
        {"pi", "π"},    {"rho", "ρ"},   {"sigma", "σ"},  {"tau", "τ"},   {"phi", "φ"},     {"chi", "χ"},
        {"psi", "ψ"},   {"omega", "ω"}, {"Gamma", "Γ"},  {"Delta", "Δ"}, {"Theta", "Θ"},   {"Lambda", "Λ"},
        {"Pi", "Π"},    {"Sigma", "Σ"}, {"Phi", "Φ"},    {"Psi", "Ψ"},   {"Omega", "Ω"},
    };
    return v;
}

const std::vector<MathSymbol>& MathOperators()
{
    static const std::vector<MathSymbol> v = {
        {"times", "×"},   {"div", "÷"},       {"pm", "±"},       {"mp", "∓"},         {"cdot", "·"},
        {"le", "≤"},      {"ge", "≥"},        {"ne", "≠"},       {"approx", "≈"},     {"equiv", "≡"},
        {"infty", "∞"},   {"degree", "°"},    {"angle", "∠"},    {"perp", "⊥"},       {"parallel", "∥"},
        {"because", "∵"}, {"therefore", "∴"}, {"in", "∈"},       {"notin", "∉"},      {"subset", "⊂"},
        {"cup", "∪"},     {"cap", "∩"},       {"emptyset", "∅"}, {"rightarrow", "→"}, {"Rightarrow", "⇒"},
        {"sum", "∑"},     {"int", "∫"},       {"triangle", "△"}, {"sim", "∽"},        {"cong", "≌"},
    };
    return v;
}

} // namespace word
