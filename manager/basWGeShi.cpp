#include "manager/basWGeShi.h"

#include "engine/Engine.h"
#include "platform/word/tables.h"

#include <algorithm>

namespace basWGeShi {

namespace {

const QString kSeps = QStringLiteral(".．、");

QChar at(const QString& s, int i) // 0-based; a null char past the end
{
    return i >= 0 && i < s.size() ? s[i] : QChar();
}

bool isSep(QChar c)
{
    return !c.isNull() && kSeps.contains(c);
}

// Where the next numbered item of the line begins (0-based), searching from `from`: a number
// standing alone (not the tail of a longer one) followed by a separator; -1 when there is none.
int nextItem(const QString& s, int from)
{
    for (int k = std::max(from, 1); k < s.size(); ++k) {
        if (!IsDigit(s[k]) || IsDigit(s[k - 1]))
            continue;
        const int d = DigitRun(s, k);
        const QChar sep = at(s, k + d);
        if (isSep(sep) && (d >= 2 || !IsDigit(at(s, k + d + 1)) || sep == QChar(u'、')))
            return k;
    }
    return -1;
}

// The first digit from `from` on, -1 when none.
int nextDigit(const QString& s, int from)
{
    for (int k = from; k < s.size(); ++k)
        if (IsDigit(s[k]))
            return k;
    return -1;
}

// "1 A B" gives "1.AB", "12c" gives "12.C": digits kept, choice letters after one point, the
// rest dropped.
QString rewritten(const QString& u)
{
    QString r;
    for (const QChar c : u) {
        if (IsDigit(c)) {
            r += c >= u'０' ? QChar(u'0' + (c.unicode() - u'０')) : c;
        } else if (const QChar l = ChoiceLetter(c); !l.isNull()) {
            if (!r.contains('.'))
                r += '.';
            r += l;
        }
    }
    return r;
}

} // namespace

bool IsDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'０' && c <= u'９');
}

bool IsTypeHeading(const QString& s, const QString& seps)
{
    return s.size() > 2 && QStringLiteral("一二三四五六七八九十").contains(s[0]) && seps.contains(s[1]) &&
           s.indexOf(u'题', 2) > 0;
}

bool IsBlank(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace() || c == QChar(7); });
}

QString HeadingType(const QString& s)
{
    const int ti = static_cast<int>(s.indexOf(u'题'));
    const int from = std::max(0, ti - 2);
    return ti < 0 ? QString() : s.mid(from, ti - from + 1);
}

int DigitRun(const QString& s, int from)
{
    int n = 0;
    while (from + n < s.size() && IsDigit(s[from + n]))
        ++n;
    return n;
}

QString NumberText(const QString& digits)
{
    QString out;
    for (const QChar c : digits) {
        if (!IsDigit(c))
            return {};
        const QChar h = c >= u'０' ? QChar(u'0' + (c.unicode() - u'０')) : c;
        if (out.isEmpty() && h == u'0')
            continue;
        out += h;
    }
    return digits.isEmpty() ? QString() : (out.isEmpty() ? QStringLiteral("0") : out);
}

QChar ChoiceLetter(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'A' && u <= u'D')
        return c;
    if (u >= u'a' && u <= u'd')
        return QChar(u - u'a' + u'A');
    if (u >= u'Ａ' && u <= u'Ｄ')
        return QChar(u - u'Ａ' + u'A');
    if (u >= u'ａ' && u <= u'ｄ')
        return QChar(u - u'ａ' + u'A');
    return {};
}

QString ParagraphText(const word::Paragraph& p)
{
    QString t = p.Range().Text();
    while (!t.isEmpty() && (t.endsWith('\r') || t.endsWith(QChar(7))))
        t.chop(1);
    return t;
}

int ParagraphIndexAt(const word::Document& doc, int pos)
{
    const word::Paragraphs ps = doc.Paragraphs();
    const int n = ps.Count();
    for (int i = 1; i <= n; ++i)
        if (ps.Item(i).Range().End() > pos)
            return i;
    return n;
}

void ConvertAnswerTable(word::Selection sel)
{
    word::Table t = sel.Tables().Item(1);
    if (t.IsNull() || !t.Select())
        return;
    const int pairs = t.Rows().Count() / 2;
    for (int i = 1; i <= pairs; ++i) {
        for (int j = 1; j <= t.Columns().Count(); ++j) {
            if (!t.Cell(i, j).Select())
                break;
            const QString text = sel.Text();
            const int d = DigitRun(text);
            if (d >= 1 && (d == text.size() || !IsDigit(text[d]))) {
                sel.EndKey(word::wdLine);
                sel.TypeText(QStringLiteral("、"));
            }
            if (!t.Cell(i, j).Merge(t.Cell(i + 1, j)) || !t.Cell(i, j).Select())
                break;
            // Number and answer share the cell in two paragraphs: one line.
            sel.HomeKey(word::wdLine);
            sel.EndKey(word::wdLine);
            sel.Delete(word::wdWord, 1);
        }
    }
    // Every row pair, not only the row the selection ends in.
    t.Rows().ConvertToText(word::wdSeparateByParagraphs, true);
    sel.MoveDown(word::wdLine, 1);
}

void FormatAnswerLines(word::Selection sel)
{
    word::Document doc = sel.Document();
    auto& e = Engine();
    if (doc.IsNull() || !e)
        return;
    for (int i = ParagraphIndexAt(doc, sel.Start()); i >= 1 && i <= doc.Paragraphs().Count(); ++i) {
        const word::Range pr = doc.Paragraphs().Item(i).Range();
        const QString line = ParagraphText(doc.Paragraphs().Item(i));
        if (line.startsWith(QStringLiteral("#&@")))
            break;
        QString s = line;
        const QString letters = e->FindABCD(s); // s is now at most 10 characters
        const int d = DigitRun(s);
        int split = -1, rewrite = -1;
        if (d >= 1 && isSep(at(s, d)) && (d >= 2 || !IsDigit(at(s, d + 1)))) {
            split = nextItem(s, d + 2);
        } else if (!letters.isEmpty() && d >= 1) {
            // Run together: the first item ends where the next number begins, or with the line.
            const int k = nextDigit(s, d + 1);
            rewrite = k > 0 ? k : static_cast<int>(line.size());
        }
        if (split > 0) {
            doc.Range(pr.Start() + split, pr.Start() + split).InsertBefore(QStringLiteral("\r"));
        } else if (rewrite > 0) {
            word::Range first = doc.Range(pr.Start(), pr.Start() + rewrite);
            const QString r = rewritten(first.Text());
            first.Text(rewrite < line.size() ? r + "\r" : r);
        }
    }
    sel.SetRange(doc.Content().End() - 1, doc.Content().End() - 1);
}

} // namespace basWGeShi
