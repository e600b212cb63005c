#include "platform/word/units.h"

#include <QTextBlock>
#include <QTextTable>
#include <algorithm>
#include <vector>

namespace word::units {

int CharClass(QChar c)
{
    if (IsBlockEnd(c))
        return 3;
    if (c.isSpace())
        return 0;
    const uint u = c.unicode();
    if ((u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF) || (u >= 0xF900 && u <= 0xFAFF))
        return 1;
    if (c.isLetterOrNumber())
        return 2;
    return 3;
}

bool IsBlockEnd(QChar c)
{
    const char16_t u = c.unicode();
    return u == QChar::ParagraphSeparator || u == 0xFDD0 || u == 0xFDD1;
}

namespace {

bool EndsSentence(QChar c)
{
    return QStringLiteral("。！？!?.…").contains(c);
}
bool ClosesSentence(QChar c)
{
    return QStringLiteral("”’\"')）」』】》").contains(c);
}

// The positions inside the block where units begin, after its first position; the block's own
// start always begins one.
std::vector<int> Starts(const QTextBlock& b, int unit)
{
    std::vector<int> out;
    const QString t = b.text();
    const int bs = b.position(), n = int(t.size());
    if (unit == wdWord) {
        int i = 0;
        while (i < n) {
            const int cls = CharClass(t[i]);
            int j = i + 1;
            if (cls == 1 || cls == 2)
                while (j < n && CharClass(t[j]) == cls)
                    ++j;
            while (j < n && CharClass(t[j]) == 0)
                ++j;
            out.push_back(bs + j); // the next word, or the paragraph mark, a word of its own
            i = j;
        }
    } else if (unit == wdSentence) {
        for (int i = 0; i < n; ++i) {
            if (!EndsSentence(t[i]))
                continue;
            const bool fullWidth = t[i].unicode() >= 0x2000;
            int j = i + 1;
            while (j < n && (EndsSentence(t[j]) || ClosesSentence(t[j])))
                ++j;
            // A Latin full stop ends a sentence only before a space ("3.5" does not).
            if (!fullWidth && j < n && !t[j].isSpace())
                continue;
            while (j < n && t[j].isSpace())
                ++j;
            if (j < n)
                out.push_back(bs + j);
            i = j - 1;
        }
    } else if (unit == wdCharacter) {
        for (int i = 1; i <= n; ++i)
            out.push_back(bs + i);
    }
    return out;
}

QTextTableCell CellAt(DocImpl& d, int pos)
{
    QTextCursor c(d.body());
    c.setPosition(pos);
    if (QTextTable* t = c.currentTable())
        return t->cellAt(pos);
    return {};
}

} // namespace

int Next(DocImpl& d, int pos, int unit)
{
    const int last = Last(d);
    if (pos >= last)
        return last;
    switch (unit) {
    case wdCharacter:
        return pos + 1;
    case wdStory:
        return last;
    case wdCell: {
        QTextCursor c(d.body());
        c.setPosition(pos);
        QTextTable* t = c.currentTable();
        if (!t)
            return pos;
        const QTextTableCell cell = t->cellAt(pos);
        int r = cell.row(), col = cell.column() + cell.columnSpan();
        for (; r < t->rows(); ++r, col = 0)
            for (; col < t->columns(); ++col) {
                const QTextTableCell n = t->cellAt(r, col);
                if (n.row() == r && n.column() == col)
                    return n.firstCursorPosition().position();
            }
        return pos;
    }
    default:
        break;
    }
    const QTextBlock b = d.body()->findBlock(pos);
    if (unit == wdWord || unit == wdSentence)
        for (int s : Starts(b, unit))
            if (s > pos)
                return std::min(s, last);
    const QTextBlock n = b.next();
    return n.isValid() ? std::min(n.position(), last) : last;
}

int Prev(DocImpl& d, int pos, int unit)
{
    if (pos <= 0)
        return 0;
    switch (unit) {
    case wdCharacter:
        return pos - 1;
    case wdStory:
        return 0;
    case wdCell: {
        const QTextTableCell cell = CellAt(d, pos);
        if (!cell.isValid())
            return pos;
        QTextCursor c(d.body());
        c.setPosition(pos);
        QTextTable* t = c.currentTable();
        int r = cell.row(), col = cell.column() - 1;
        for (; r >= 0; --r, col = t->columns() - 1)
            for (; col >= 0; --col) {
                const QTextTableCell p = t->cellAt(r, col);
                if (p.row() == r && p.column() == col)
                    return p.firstCursorPosition().position();
            }
        return pos;
    }
    default:
        break;
    }
    QTextBlock b = d.body()->findBlock(pos);
    if (pos == b.position()) {
        b = b.previous();
        if (!b.isValid())
            return 0;
    }
    int best = b.position();
    if (unit == wdWord || unit == wdSentence)
        for (int s : Starts(b, unit))
            // Back over a paragraph mark the word before it is reached, as Ctrl+Left does.
            if (s < pos && s < b.position() + b.length() - 1)
                best = std::max(best, s);
    return best;
}

std::pair<int, int> Around(DocImpl& d, int pos, int unit)
{
    const int story = d.storyEnd();
    pos = std::clamp(pos, 0, story - 1);
    if (unit == wdStory)
        return {0, story};
    if (unit == wdCharacter)
        return {pos, pos + 1};
    const QTextBlock b = d.body()->findBlock(pos);
    const int bs = b.position(), be = bs + b.length();
    if (unit == wdCell) {
        const QTextTableCell cell = CellAt(d, pos);
        if (cell.isValid())
            return {cell.firstCursorPosition().position(), cell.lastCursorPosition().position() + 1};
        return {bs, be};
    }
    if (unit == wdWord || unit == wdSentence) {
        int s = bs, e = be;
        for (int x : Starts(b, unit)) {
            if (x <= pos)
                s = x;
            else {
                e = x;
                break;
            }
        }
        return {s, std::min(e, be)};
    }
    return {bs, be}; // paragraph and line
}

} // namespace word::units
