#include "platform/word/find.h"
#include "platform/word/application.h"
#include "platform/word/docimpl.h"
#include "platform/word/rangeimpl.h"
#include "platform/word/units.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextTable>
#include <vector>

namespace word {

namespace {

// The story as Find sees it: one character per position it can match, with that position.
// Paragraph marks read \r, cell ends \a, manual line breaks \v; hidden text is there only
// while the window shows it.
struct Flat
{
    QString text;
    std::vector<int> pos;
    // The index of the first character at or after document position p.
    int at(int p) const { return int(std::lower_bound(pos.begin(), pos.end(), p) - pos.begin()); }
};

Flat Flatten(DocImpl& d)
{
    d.ensureRendered();
    Flat out;
    const bool hidden = d.showHidden();
    for (QTextBlock b = d.body()->begin(); b.isValid(); b = b.next()) {
        if (b.blockFormat().property(P_Phantom).toBool() && b.length() <= 1)
            continue;
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const QTextCharFormat f = fr.charFormat();
            if ((!hidden && f.property(P_Hidden).toBool()) || f.property(P_FieldEmpty).toBool())
                continue;
            const QString t = fr.text();
            for (int i = 0; i < t.size(); ++i) {
                QChar ch = t[i];
                if (ch == QChar::LineSeparator)
                    ch = QChar(11);
                out.text += ch;
                out.pos.push_back(fr.position() + i);
            }
        }
        const int mark = b.position() + b.length() - 1;
        QChar end('\r');
        QTextCursor bc(b);
        if (QTextTable* t = bc.currentTable()) {
            const QTextTableCell cell = t->cellAt(bc);
            if (cell.isValid() && cell.lastCursorPosition().block() == b)
                end = QChar(7);
        }
        out.text += end;
        out.pos.push_back(mark);
    }
    return out;
}

// A find text with its caret codes: a plain string, or a pattern when it holds ^w.
struct Pattern
{
    QString literal;
    QRegularExpression re;
    bool useRe = false;
    bool valid = true;
};

const QString kWhite = QStringLiteral(" \t\u00A0");

Pattern Compile(const QString& text, bool matchCase)
{
    Pattern p;
    QString lit, rx;
    for (int i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        if (c == '^') {
            if (++i >= text.size()) {
                p.valid = false;
                return p;
            }
            switch (text[i].unicode()) {
            case 'p':
                c = '\r';
                break;
            case 'l':
                c = QChar(11);
                break;
            case 't':
                c = '\t';
                break;
            case '-':
                c = QChar(0x00AD);
                break;
            case '^':
                c = '^';
                break;
            case 'w':
                p.useRe = true;
                rx += QStringLiteral("[ \\t\\x{00A0}]+");
                continue;
            default:
                p.valid = false; // Word refuses an unknown special character
                return p;
            }
        }
        lit += c;
        rx += QRegularExpression::escape(QString(c));
    }
    p.literal = lit;
    if (p.useRe) {
        p.re.setPattern(rx);
        p.re.setPatternOptions(matchCase ? QRegularExpression::NoPatternOption
                                         : QRegularExpression::CaseInsensitiveOption);
        p.valid = p.re.isValid();
    }
    return p;
}

QString ReplacementText(const QString& text, const QString& found)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] != '^' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        switch (text[++i].unicode()) {
        case 'p':
            out += '\r';
            break;
        case 'l':
            out += QChar(11);
            break;
        case 't':
            out += '\t';
            break;
        case '-':
            out += QChar(0x00AD);
            break;
        case '&':
            out += found;
            break;
        case '^':
            out += '^';
            break;
        default:
            out += '^';
            out += text[i];
        }
    }
    return out;
}

struct Match
{
    int from = -1, to = -1; // flat indices, [from, to)
};

class Searcher
{
public:
    Searcher(const Flat& flat, const Pattern& p, const FindState& s) : f_(flat), p_(p), s_(s) {}

    // The first match inside the flat span [lo, hi), from its start (forward) or its end.
    Match find(int lo, int hi, bool forward) const
    {
        if (lo >= hi)
            return {};
        if (forward) {
            for (int from = lo; from < hi;) {
                const Match m = next(from, hi);
                if (m.from < 0)
                    return {};
                if (wholeWordOk(m))
                    return m;
                from = m.from + 1;
            }
            return {};
        }
        // Backwards: the last match that ends by hi.
        Match best;
        for (int from = lo; from < hi;) {
            const Match m = next(from, hi);
            if (m.from < 0)
                break;
            if (wholeWordOk(m))
                best = m;
            from = m.from + 1;
        }
        return best;
    }

    // Every match in [lo, hi), not overlapping.
    std::vector<Match> all(int lo, int hi) const
    {
        std::vector<Match> out;
        for (int from = lo; from < hi;) {
            const Match m = next(from, hi);
            if (m.from < 0)
                break;
            if (wholeWordOk(m)) {
                out.push_back(m);
                from = std::max(m.to, m.from + 1);
            } else {
                from = m.from + 1;
            }
        }
        return out;
    }

private:
    Match next(int from, int hi) const
    {
        const Qt::CaseSensitivity cs = s_.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
        if (!p_.useRe) {
            const qsizetype n = p_.literal.size();
            if (n == 0 || n > hi - from)
                return {};
            const qsizetype i = f_.text.indexOf(p_.literal, from, cs);
            if (i < 0 || i + n > hi)
                return {};
            return {int(i), int(i + n)};
        }
        const QRegularExpressionMatch m = p_.re.match(QStringView(f_.text).left(hi), from);
        if (!m.hasMatch() || m.capturedLength() == 0)
            return {};
        return {int(m.capturedStart()), int(m.capturedEnd())};
    }

    // Whole words are told apart at letters and digits; Chinese has no spaces between words,
    // so a Han character never joins the found text into a longer word.
    bool wholeWordOk(const Match& m) const
    {
        if (!s_.matchWholeWord)
            return true;
        const auto joins = [&](int i, int j) {
            return i >= 0 && j < f_.text.size() && units::CharClass(f_.text[i]) == 2 &&
                   units::CharClass(f_.text[j]) == 2;
        };
        return !joins(m.from - 1, m.from) && !joins(m.to - 1, m.to);
    }

    const Flat& f_;
    const Pattern& p_;
    const FindState& s_;
};

// Replaces the document text of a match; gives the document span of the replacement.
std::pair<int, int> ReplaceAt(DocImpl& d, const Flat& flat, const Match& m, const QString& with)
{
    const int s = flat.pos[size_t(m.from)], e = flat.pos[size_t(m.to - 1)] + 1;
    const QString found = flat.text.mid(m.from, m.to - m.from);
    // The replacement takes the format of the first character it replaces.
    const QTextCharFormat f = DocImpl::PlainFormat(d.formatAt(s + 1));
    QTextCursor c(d.body());
    c.setPosition(s);
    c.setPosition(std::min(e, d.storyEnd() - 1), QTextCursor::KeepAnchor);
    c.removeSelectedText();
    DocImpl::InsertWordText(c, ReplacementText(with, found), f);
    return {s, c.position()};
}

} // namespace

// ---------------------------------------------------------------- Replacement

QString Replacement::Text() const
{
    return s_ ? s_->replacement : QString();
}

void Replacement::Text(const QString& v)
{
    if (s_)
        s_->replacement = v;
}

// ---------------------------------------------------------------- Find

Find::Find(std::weak_ptr<DocImpl> d, std::shared_ptr<RangeData> range)
    : d_(std::move(d)), range_(std::move(range))
{
    auto doc = d_.lock();
    auto app = doc ? doc->app.lock() : nullptr;
    s_ = app ? app->findState() : std::make_shared<FindState>();
}

#define FIND_PROP(Type, Name, member)                                                                        \
    Type Find::Name() const                                                                                  \
    {                                                                                                        \
        return s_ ? s_->member : Type();                                                                     \
    }                                                                                                        \
    void Find::Name(Type v)                                                                                  \
    {                                                                                                        \
        if (s_)                                                                                              \
            s_->member = v;                                                                                  \
    }
FIND_PROP(bool, Forward, forward)
FIND_PROP(int, Wrap, wrap)
FIND_PROP(bool, MatchCase, matchCase)
FIND_PROP(bool, MatchWholeWord, matchWholeWord)
FIND_PROP(bool, MatchWildcards, matchWildcards)
FIND_PROP(bool, Format, format)
#undef FIND_PROP

QString Find::Text() const
{
    return s_ ? s_->text : QString();
}

void Find::Text(const QString& v)
{
    if (s_)
        s_->text = v;
}

word::Replacement Find::Replacement() const
{
    return word::Replacement(s_);
}

bool Find::Execute(const FindArgs& a)
{
    found_ = false;
    auto d = Live(d_);
    if (!d || !s_ || (range_ && !LiveOf(range_)))
        return false;
    FindState& s = *s_;
    if (a.FindText)
        s.text = *a.FindText;
    if (a.MatchCase)
        s.matchCase = *a.MatchCase;
    if (a.MatchWholeWord)
        s.matchWholeWord = *a.MatchWholeWord;
    if (a.MatchWildcards)
        s.matchWildcards = *a.MatchWildcards;
    if (a.Forward)
        s.forward = *a.Forward;
    if (a.Wrap)
        s.wrap = *a.Wrap;
    if (a.Format)
        s.format = *a.Format;
    if (a.ReplaceWith)
        s.replacement = *a.ReplaceWith;
    const int replace = a.Replace.value_or(wdReplaceNone);
    const auto fail = [&](const QString& message) {
        if (auto app = d->app.lock())
            app->setError(message);
        return false;
    };
    if (s.matchWildcards)
        return fail(QStringLiteral("不支持使用通配符查找"));
    if (s.text.isEmpty())
        return false;
    const Pattern p = Compile(s.text, s.matchCase);
    if (!p.valid)
        return fail(QStringLiteral("“%1”不是有效的查找内容").arg(s.text.left(40)));

    const Flat flat = Flatten(*d);
    const Searcher search(flat, p, s);
    const int n = int(flat.text.size());
    // The span searched first, in flat indices: the selection or range when it is not empty
    // (and the selection is not in extend mode), else from the insertion point on.
    int ds, de;
    if (range_) {
        ds = SpanStart(*range_);
        de = SpanEnd(d, *range_);
    } else {
        ds = d->selection.selectionStart();
        de = d->selection.selectionEnd();
        if (d->extendMode)
            ds = de = s.forward ? de : ds;
    }
    const bool inside = de > ds;
    const int lo = flat.at(ds), hi = inside ? flat.at(de) : lo;
    const bool wrap = s.wrap == wdFindContinue;

    if (replace == wdReplaceAll) {
        // A non-empty scope with wrap stop stays inside it; with wrap continue the search goes
        // on through the rest of the story, so the whole story is covered, as Word does after
        // asking. From an insertion point, stop covers up to the story's end (or start).
        int from = 0, to = n;
        if (!wrap) {
            if (inside)
                from = lo, to = hi;
            else if (s.forward)
                from = lo;
            else
                to = lo;
        }
        const std::vector<Match> matches = search.all(from, to);
        if (matches.empty())
            return false;
        d->extendMode = false;
        d->edit([&] {
            for (auto it = matches.rbegin(); it != matches.rend(); ++it)
                ReplaceAt(*d, flat, *it, s.replacement);
            return true;
        });
        d->syncWindow();
        return found_ = true;
    }

    Match m;
    if (inside)
        m = search.find(lo, hi, s.forward);
    // A selection that is itself the found text (the last search's result) is searched past,
    // so that searching again finds the next occurrence; a replacement takes it.
    const bool isResult = m.from == lo && m.to == hi && replace == wdReplaceNone;
    if (inside && !isResult) {
        if (m.from < 0 && wrap)
            m = s.forward ? search.find(hi, n, true) : search.find(0, lo, false);
        if (m.from < 0 && wrap)
            m = s.forward ? search.find(0, lo, true) : search.find(hi, n, false);
    } else {
        const int at = inside ? (s.forward ? hi : lo) : lo;
        m = s.forward ? search.find(at, n, true) : search.find(0, at, false);
        if (m.from < 0 && wrap)
            m = s.forward ? search.find(0, at, true) : search.find(at, n, false);
    }
    if (m.from < 0)
        return false;
    found_ = true;
    int ms = flat.pos[size_t(m.from)], me = flat.pos[size_t(m.to - 1)] + 1;
    if (replace == wdReplaceOne) {
        d->extendMode = false;
        d->edit([&] {
            std::tie(ms, me) = ReplaceAt(*d, flat, m, s.replacement);
            return true;
        });
    }
    if (range_) {
        SetSpan(d, *range_, ms, me);
        return true;
    }
    const int last = units::Last(*d);
    if (d->extendMode) {
        // Extend mode grows the selection from its anchor to the found text.
        const int anchor = d->selection.anchor();
        d->selection.setPosition(anchor);
        d->selection.setPosition(std::min(s.forward ? me : ms, last), QTextCursor::KeepAnchor);
    } else {
        d->selection.setPosition(std::min(ms, last));
        d->selection.setPosition(std::min(me, last), QTextCursor::KeepAnchor);
    }
    d->syncWindow();
    return true;
}

} // namespace word
