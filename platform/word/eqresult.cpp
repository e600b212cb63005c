// The result an EQ field is written with. Word draws the field from its code; LibreOffice and
// WPS show the result, so it must hold the same fraction, radical, script or bracket: text and
// plain scripts as runs, every other switch as Office Math.
#include "platform/word/eqparse.h"
#include "platform/word/xmlutil.h"

#include <QRegularExpression>

namespace word::eq {

namespace {

constexpr int kMaxDepth = 32;
const QChar kZeroWidth(0x200B); // the base of a script that stands alone

using Seq = std::vector<Node>;

// An option is \name, or the name glued to the switch (\sdo2).
int OptNumber(const QString& opts, const char* name)
{
    const QRegularExpression re(QStringLiteral("(?:^|\\\\)%1\\s*(\\d+)").arg(QLatin1String(name)),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(opts).captured(1).toInt();
}

bool HasOpt(const QString& opts, const char* name)
{
    return opts.startsWith(QLatin1String(name), Qt::CaseInsensitive) ||
           opts.contains('\\' + QLatin1String(name), Qt::CaseInsensitive);
}

// The character after \lc\, \rc\, \bc\, \fc\ or \vc\.
QChar OptChar(const QString& opts, const char* name)
{
    const qsizetype at = opts.indexOf('\\' + QLatin1String(name) + '\\', 0, Qt::CaseInsensitive);
    return at >= 0 && at + 4 < opts.size() ? opts[at + 4] : QChar();
}

bool IsDown(const Node& s)
{
    return HasOpt(s.opts, "do");
}

QString PlainText(const Seq& seq, bool* ok)
{
    QString t;
    for (const Node& n : seq) {
        if (!n.cmd.isEmpty())
            *ok = false;
        t += n.text;
    }
    return t;
}

// Word's enclosed characters: \o\ac(○,1) and the like.
QString Enclosed(const Node& o)
{
    if (o.args.size() != 2)
        return {};
    bool ok = true;
    QString a = PlainText(o.args[0], &ok), b = PlainText(o.args[1], &ok);
    if (!ok)
        return {};
    static const QString frames = QStringLiteral("○◯□△◇");
    if (!frames.contains(a) || a.size() != 1)
        std::swap(a, b);
    if (a.size() != 1 || !frames.contains(a[0]) || b.isEmpty())
        return {};
    const int n = b.toInt(&ok);
    if ((a[0] == u'○' || a[0] == u'◯') && ok && n >= 1 && n <= 20)
        return QChar(0x2460 + n - 1);
    if ((a[0] == u'○' || a[0] == u'◯') && b.size() == 1 && b[0] >= 'A' && b[0] <= 'Z')
        return QChar(0x24B6 + (b[0].unicode() - 'A'));
    if ((a[0] == u'○' || a[0] == u'◯') && b.size() == 1 && b[0] >= 'a' && b[0] <= 'z')
        return QChar(0x24D0 + (b[0].unicode() - 'a'));
    static const QMap<QChar, QChar> marks = {{u'○', QChar(0x20DD)},
                                             {u'◯', QChar(0x20DD)},
                                             {u'□', QChar(0x20DE)},
                                             {u'◇', QChar(0x20DF)},
                                             {u'△', QChar(0x20E4)}};
    return b + marks.value(a[0]);
}

// ---------------------------------------------------------------- Office Math

// Normal text, as Word draws an EQ field's text in the field's font: LibreOffice takes it as it
// stands, where a lone bracket or a _ ^ # % in math text would be read as its own syntax.
QString MathRun(const QString& t)
{
    return t.isEmpty()
               ? QString()
               : "<m:r><m:rPr><m:nor/></m:rPr><m:t xml:space=\"preserve\">" + EscapeText(t) + "</m:t></m:r>";
}

QString Omml(const Seq& seq, int depth);

QString Script(const Node& s, const QString& base, int depth)
{
    const auto arg = [&](size_t i) { return i < s.args.size() ? Omml(s.args[i], depth + 1) : QString(); };
    const QString e = "<m:e>" + (base.isEmpty() ? MathRun(kZeroWidth) : base) + "</m:e>";
    if (s.args.size() <= 1)
        return IsDown(s) ? "<m:sSub>" + e + "<m:sub>" + arg(0) + "</m:sub></m:sSub>"
                         : "<m:sSup>" + e + "<m:sup>" + arg(0) + "</m:sup></m:sSup>";
    if (s.args.size() == 2)
        return "<m:sSubSup>" + e + "<m:sub>" + arg(1) + "</m:sub><m:sup>" + arg(0) + "</m:sup></m:sSubSup>";
    QString rows;
    for (size_t i = 0; i < s.args.size(); ++i)
        rows += "<m:e>" + arg(i) + "</m:e>";
    return base + "<m:eqArr>" + rows + "</m:eqArr>";
}

QString Brackets(const Node& n, const QString& inside)
{
    static const QMap<QChar, QChar> close = {{'(', ')'}, {'[', ']'}, {'{', '}'}, {'<', '>'}, {'|', '|'}};
    QChar l = '(', r = ')';
    if (const QChar b = OptChar(n.opts, "bc"); !b.isNull()) {
        l = b;
        r = close.value(b, b);
    }
    if (const QChar c = OptChar(n.opts, "lc"); !c.isNull())
        l = c;
    if (const QChar c = OptChar(n.opts, "rc"); !c.isNull())
        r = c;
    return "<m:d><m:dPr><m:begChr m:val=\"" + EscapeAttr(l) + "\"/><m:endChr m:val=\"" + EscapeAttr(r) +
           "\"/></m:dPr><m:e>" + inside + "</m:e></m:d>";
}

QString NodeOmml(const Node& n, int depth)
{
    if (n.cmd.isEmpty())
        return MathRun(n.text);
    const auto arg = [&](size_t i) { return i < n.args.size() ? Omml(n.args[i], depth + 1) : QString(); };
    const auto joined = [&](const QString& sep) {
        QString out;
        for (size_t i = 0; i < n.args.size(); ++i)
            out += (i ? MathRun(sep) : QString()) + arg(i);
        return out;
    };
    const QChar c = n.cmd[0];
    if (c == 'F')
        return "<m:f><m:num>" + arg(0) + "</m:num><m:den>" + arg(1) + "</m:den></m:f>";
    if (c == 'R') {
        const QString deg = n.args.size() > 1 ? arg(0) : QString();
        const QString body = arg(n.args.size() > 1 ? 1 : 0);
        return deg.isEmpty() ? "<m:rad><m:radPr><m:degHide m:val=\"1\"/></m:radPr><m:deg/><m:e>" + body +
                                   "</m:e></m:rad>"
                             : "<m:rad><m:deg>" + deg + "</m:deg><m:e>" + body + "</m:e></m:rad>";
    }
    if (c == 'S')
        return Script(n, {}, depth);
    if (c == 'B')
        return Brackets(n, joined(","));
    if (c == 'A') {
        const int cols = std::max(1, OptNumber(n.opts, "co"));
        if (cols == 1) {
            QString rows;
            for (size_t i = 0; i < n.args.size(); ++i)
                rows += "<m:e>" + arg(i) + "</m:e>";
            return "<m:eqArr>" + rows + "</m:eqArr>";
        }
        QString m = "<m:m>";
        for (size_t i = 0; i < n.args.size(); i += size_t(cols)) {
            m += "<m:mr>";
            for (size_t j = i; j < i + size_t(cols); ++j)
                m += "<m:e>" + arg(j) + "</m:e>";
            m += "</m:mr>";
        }
        return m + "</m:m>";
    }
    if (c == 'L')
        return joined(",");
    if (c == 'X') {
        QString hide;
        if (HasOpt(n.opts, "to") || HasOpt(n.opts, "bo") || HasOpt(n.opts, "le") || HasOpt(n.opts, "ri"))
            for (const char* side : {"to", "bo", "le", "ri"})
                if (!HasOpt(n.opts, side))
                    hide += QStringLiteral("<m:hide%1 m:val=\"1\"/>")
                                .arg(QLatin1String(side) == QLatin1String("to")   ? "Top"
                                     : QLatin1String(side) == QLatin1String("bo") ? "Bot"
                                     : QLatin1String(side) == QLatin1String("le") ? "Left"
                                                                                  : "Right");
        return "<m:borderBox>" +
               (hide.isEmpty() ? QString() : "<m:borderBoxPr>" + hide + "</m:borderBoxPr>") + "<m:e>" +
               joined(",") + "</m:e></m:borderBox>";
    }
    if (c == 'I') {
        QChar chr = QChar(0x222B);
        if (HasOpt(n.opts, "su"))
            chr = QChar(0x2211);
        else if (HasOpt(n.opts, "pr"))
            chr = QChar(0x220F);
        for (const char* o : {"fc", "vc"})
            if (const QChar x = OptChar(n.opts, o); !x.isNull())
                chr = x;
        return "<m:nary><m:naryPr><m:chr m:val=\"" + EscapeAttr(chr) + "\"/></m:naryPr><m:sub>" + arg(0) +
               "</m:sub><m:sup>" + arg(1) + "</m:sup><m:e>" + arg(2) + "</m:e></m:nary>";
    }
    if (c == 'O') {
        if (const QString e = Enclosed(n); !e.isEmpty())
            return MathRun(e);
        // A raised or lowered piece over another, as phonetic guides are made.
        for (size_t i = 0; i < n.args.size(); ++i) {
            const Seq& a = n.args[i];
            if (a.size() != 1 || a[0].cmd != "S" || a[0].args.size() != 1)
                continue;
            QString base;
            for (size_t j = 0; j < n.args.size(); ++j)
                if (j != i)
                    base += arg(j);
            const QString lim = Omml(a[0].args[0], depth + 1);
            return IsDown(a[0]) ? "<m:limLow><m:e>" + base + "</m:e><m:lim>" + lim + "</m:lim></m:limLow>"
                                : "<m:limUpp><m:e>" + base + "</m:e><m:lim>" + lim + "</m:lim></m:limUpp>";
        }
        return joined(QString());
    }
    // \D moves what follows; the rest show their arguments.
    return joined(QString());
}

QString Omml(const Seq& seq, int depth)
{
    if (depth > kMaxDepth)
        return {};
    // A script takes what stands before it as its base.
    std::vector<QString> items;
    for (const Node& n : seq) {
        if (n.cmd == "S" && n.args.size() <= 2) {
            QString base;
            if (!items.empty()) {
                base = items.back();
                items.pop_back();
            }
            items.push_back(Script(n, base, depth));
        } else {
            items.push_back(NodeOmml(n, depth));
        }
    }
    QString out;
    for (const QString& i : items)
        out += i;
    return out;
}

// ---------------------------------------------------------------- runs

class Builder
{
public:
    std::vector<ResultPiece> out;

    void text(const QString& t, const QStringList& pr)
    {
        if (t.isEmpty())
            return;
        if (!out.empty() && out.back().math.isEmpty() && out.back().runPr == pr)
            out.back().text += t;
        else
            out.push_back({t, pr, {}});
    }
    void math(const QString& xml)
    {
        if (!xml.isEmpty())
            out.push_back(
                {{},
                 {},
                 "<m:oMath xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\">" + xml +
                     "</m:oMath>"});
    }

    // Text, displacements and scripts of them are drawn by every reader as runs.
    static bool AsRuns(const Seq& seq, int depth)
    {
        if (depth > 2)
            return false;
        for (const Node& n : seq) {
            if (n.cmd.isEmpty() || n.cmd == "D")
                continue;
            if ((n.cmd == "S" && n.args.size() == 1) ||
                (n.cmd == "X" && n.args.size() == 1 && !HasOpt(n.opts, "to") && !HasOpt(n.opts, "bo") &&
                 !HasOpt(n.opts, "le") && !HasOpt(n.opts, "ri"))) {
                if (AsRuns(n.args[0], depth + 1))
                    continue;
                return false;
            }
            if (n.cmd == "O" && !Enclosed(n).isEmpty())
                continue;
            return false;
        }
        return true;
    }

    // `raised`: half-points above the baseline the enclosing scripts have moved to.
    void runs(const Seq& seq, const QStringList& pr, int raised = 0)
    {
        for (const Node& n : seq) {
            if (n.cmd.isEmpty()) {
                text(n.text, pr);
            } else if (n.cmd == "D") {
                // The move is not drawn, as in the view: LibreOffice spaces no zero-width run.
                for (const Seq& a : n.args)
                    runs(a, pr, raised);
            } else if (n.cmd == "S") {
                const int pt = OptNumber(n.opts, IsDown(n) ? "do" : "up");
                const int to = raised + (IsDown(n) ? -2 * pt : 2 * pt);
                const QString item = pt          ? QStringLiteral("<w:position w:val=\"%1\"/>").arg(to)
                                     : IsDown(n) ? QStringLiteral("<w:vertAlign w:val=\"subscript\"/>")
                                                 : QStringLiteral("<w:vertAlign w:val=\"superscript\"/>");
                runs(n.args[0], With(pr, item), to);
            } else if (n.cmd == "X") {
                runs(n.args[0],
                     With(pr, QStringLiteral(
                                  "<w:bdr w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>")),
                     raised);
            } else if (n.cmd == "O") {
                text(Enclosed(n), pr);
            }
        }
    }

private:
    // A script of a script is placed as the inner one says.
    static QStringList With(QStringList pr, const QString& item)
    {
        const auto name = [](const QString& x) { return x.section(QRegularExpression("[ />]"), 0, 0); };
        pr.removeIf([&](const QString& p) { return name(p) == name(item); });
        pr << item;
        return pr;
    }
};

// LibreOffice draws two forms from the code itself, and would show a result beside them: the
// phonetic guide (\* jc… \o with a raised piece) and \s\do lowering plain text.
bool DrawnFromCode(const QString& code)
{
    static const QRegularExpression guide(QStringLiteral("\\\\\\*\\s*jc"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (guide.match(code).hasMatch() && code.contains(QLatin1String("\\o"), Qt::CaseInsensitive))
        return true;
    const QString rest = code.trimmed().section(' ', 1).trimmed();
    if (!rest.startsWith(QLatin1String("\\s\\do")))
        return false;
    const qsizetype open = rest.indexOf('('), close = rest.indexOf(')');
    return open > 0 && close == rest.size() - 1 && !rest.mid(open, close - open).contains('\\');
}

} // namespace

std::vector<ResultPiece> FieldResult(const QString& code)
{
    if (DrawnFromCode(code))
        return {};
    Builder b;
    for (const Node& n : ParseEq(code)) {
        if (Builder::AsRuns({n}, 0))
            b.runs({n}, {});
        else
            b.math(Omml(Seq{n}, 0));
    }
    return b.out;
}

namespace {

QString AllText(const Seq& seq, int depth)
{
    QString t;
    for (const Node& n : seq) {
        t += n.text;
        for (const Seq& a : n.args)
            if (depth < kMaxDepth)
                t += AllText(a, depth + 1);
    }
    return t;
}

// The zero-width base a lone script stands on is no character of the equation.
void DropZeroWidth(MathNode& n, int depth)
{
    n.text.remove(kZeroWidth);
    for (MathNode& k : n.kids)
        if (depth < kMaxDepth)
            DropZeroWidth(k, depth + 1);
}

MathNode TextMath(const QString& t)
{
    MathNode n;
    n.kind = MathNode::Text;
    n.text = t;
    return n;
}

// A raised or lowered run scripts the character before it.
int ScriptOf(const QStringList& runPr)
{
    static const QRegularExpression position(QStringLiteral("w:position w:val=\"(-?\\d+)\""));
    int dir = 0;
    for (const QString& p : runPr) {
        if (p.contains(QLatin1String("\"superscript\"")))
            dir = 1;
        else if (p.contains(QLatin1String("\"subscript\"")))
            dir = -1;
        else if (const QRegularExpressionMatch m = position.match(p); m.hasMatch())
            dir = m.captured(1).toInt() > 0 ? 1 : m.captured(1).toInt() < 0 ? -1 : dir;
    }
    return dir;
}

} // namespace

MathNode ResultMath(const QString& code, bool* plain)
{
    MathNode row;
    bool text = true;
    std::vector<ResultPiece> pieces = FieldResult(code);
    if (pieces.empty())
        pieces.push_back({AllText(ParseEq(code), 0), {}, {}}); // drawn from the code: its text
    for (const ResultPiece& p : pieces) {
        if (!p.math.isEmpty()) {
            text = false;
            MathNode m = OmmlToMath(p.math);
            if (m.kind == MathNode::Row)
                std::move(m.kids.begin(), m.kids.end(), std::back_inserter(row.kids));
            else
                row.kids.push_back(std::move(m));
            continue;
        }
        if (!p.runPr.isEmpty())
            text = false;
        const int dir = ScriptOf(p.runPr);
        if (!dir) {
            row.kids.push_back(TextMath(p.text));
            continue;
        }
        MathNode base = TextMath({});
        if (!row.kids.empty() && row.kids.back().kind == MathNode::Text && !row.kids.back().text.isEmpty()) {
            base.text = row.kids.back().text.right(1);
            row.kids.back().text.chop(1);
        } else if (!row.kids.empty()) {
            base = std::move(row.kids.back());
            row.kids.pop_back();
        }
        MathNode s;
        s.kind = dir > 0 ? MathNode::Sup : MathNode::Sub;
        s.kids = {std::move(base), TextMath(p.text)};
        row.kids.push_back(std::move(s));
    }
    DropZeroWidth(row, 0);
    if (plain)
        *plain = text;
    return row;
}

} // namespace word::eq
