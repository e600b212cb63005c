#include "platform/word/docimpl.h"
#include "platform/word/rangeimpl.h"

#include <QTextBlock>
#include <QTextTable>

namespace word {

// ---------------------------------------------------------------- Selection

bool Selection::IsNull() const
{
    return !Live(d_);
}
int Selection::Start() const
{
    auto d = Live(d_);
    return d ? d->selection.selectionStart() : 0;
}
int Selection::End() const
{
    auto d = Live(d_);
    return d ? d->selection.selectionEnd() : 0;
}

word::Range Selection::Range() const
{
    auto d = Live(d_);
    return d ? word::Range(d->range(Start(), End())) : word::Range();
}

QString Selection::Text() const
{
    return Range().Text();
}

bool Selection::Text(const QString& v)
{
    word::Range r = Range();
    if (!r.Text(v))
        return false;
    return SetRange(r.Start(), r.End());
}

bool Selection::TypeText(const QString& text)
{
    auto d = Live(d_);
    if (!d)
        return false;
    return d->edit([&] {
        QTextCursor& c = d->selection;
        const QTextCharFormat f = DocImpl::PlainFormat(c.charFormat());
        if (c.hasSelection())
            c.removeSelectedText();
        DocImpl::InsertWordText(c, text, f);
        d->syncWindow();
        return true;
    });
}

bool Selection::TypeParagraph()
{
    return TypeText(QStringLiteral("\r"));
}

bool Selection::SetRange(int s, int e)
{
    auto d = Live(d_);
    if (!d)
        return false;
    const int last = d->storyEnd() - 1;
    d->selection.setPosition(std::clamp(std::min(s, e), 0, last));
    d->selection.setPosition(std::clamp(std::max(s, e), 0, last), QTextCursor::KeepAnchor);
    d->syncWindow();
    return true;
}

bool Selection::Collapse(int dir)
{
    const int p = dir == wdCollapseStart ? Start() : End();
    return SetRange(p, p);
}

bool Selection::WholeStory()
{
    auto d = Live(d_);
    return d && SetRange(0, d->storyEnd());
}

namespace {

// Word's word classes: Han characters, letters and digits, spaces, each other mark alone.
int CharClass(QChar c)
{
    if (c.isSpace() && c != QChar::ParagraphSeparator)
        return 0;
    const uint u = c.unicode();
    if ((u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF) || (u >= 0xF900 && u <= 0xFAFF))
        return 1;
    if (c.isLetterOrNumber())
        return 2;
    return 3;
}

// The end of the word that begins at pos (with the spaces that follow it).
int NextWordEnd(QTextDocument* doc, int pos, int last)
{
    if (pos >= last)
        return last;
    const QChar first = doc->characterAt(pos);
    if (first == QChar::ParagraphSeparator)
        return pos + 1;
    const int cls = CharClass(first);
    int p = pos + 1;
    if (cls == 1 || cls == 2)
        while (p < last && CharClass(doc->characterAt(p)) == cls)
            ++p;
    while (p < last && CharClass(doc->characterAt(p)) == 0)
        ++p;
    return p;
}

int PrevWordStart(QTextDocument* doc, int pos)
{
    if (pos <= 0)
        return 0;
    int p = pos - 1;
    while (p > 0 && CharClass(doc->characterAt(p)) == 0 && doc->characterAt(p) != QChar::ParagraphSeparator)
        --p;
    const QChar c = doc->characterAt(p);
    if (c == QChar::ParagraphSeparator)
        return p;
    const int cls = CharClass(c);
    if (cls == 1 || cls == 2)
        while (p > 0 && CharClass(doc->characterAt(p - 1)) == cls)
            --p;
    return p;
}

} // namespace

int Selection::MoveRight(int unit, int count, int extend)
{
    auto d = Live(d_);
    if (!d || count <= 0)
        return 0;
    QTextCursor& c = d->selection;
    const int last = d->storyEnd() - 1;
    int pos = extend == wdExtend ? c.position() : (c.hasSelection() ? c.selectionEnd() : c.position());
    int moved = 0;
    // Without extension, a selection collapses to its end and that counts as the first move.
    if (extend != wdExtend && c.hasSelection()) {
        ++moved;
        --count;
    }
    for (; count > 0 && pos < last; --count, ++moved)
        pos = unit == wdWord ? NextWordEnd(d->body(), pos, last) : pos + 1;
    if (extend == wdExtend)
        c.setPosition(pos, QTextCursor::KeepAnchor);
    else
        c.setPosition(pos);
    d->syncWindow();
    return moved;
}

int Selection::MoveLeft(int unit, int count, int extend)
{
    auto d = Live(d_);
    if (!d || count <= 0)
        return 0;
    QTextCursor& c = d->selection;
    int pos = extend == wdExtend ? c.position() : (c.hasSelection() ? c.selectionStart() : c.position());
    int moved = 0;
    if (extend != wdExtend && c.hasSelection()) {
        ++moved;
        --count;
    }
    for (; count > 0 && pos > 0; --count, ++moved)
        pos = unit == wdWord ? PrevWordStart(d->body(), pos) : pos - 1;
    if (extend == wdExtend)
        c.setPosition(pos, QTextCursor::KeepAnchor);
    else
        c.setPosition(pos);
    d->syncWindow();
    return moved;
}

int Selection::HomeKey(int unit, int extend)
{
    auto d = Live(d_);
    if (!d)
        return 0;
    QTextCursor& c = d->selection;
    const int target = unit == wdStory ? 0 : c.block().position();
    const int moved = c.position() != target;
    c.setPosition(target, extend == wdExtend ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    d->syncWindow();
    return moved;
}

int Selection::EndKey(int unit, int extend)
{
    auto d = Live(d_);
    if (!d)
        return 0;
    QTextCursor& c = d->selection;
    const int target = unit == wdStory ? d->storyEnd() - 1 : c.block().position() + c.block().length() - 1;
    const int moved = c.position() != target;
    c.setPosition(target, extend == wdExtend ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    d->syncWindow();
    return moved;
}

bool Selection::Delete()
{
    auto d = Live(d_);
    if (!d)
        return false;
    return d->edit([&] {
        QTextCursor& c = d->selection;
        if (!c.hasSelection())
            c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        if (!c.hasSelection())
            return false;
        c.removeSelectedText();
        d->syncWindow();
        return true;
    });
}

word::Font Selection::Font() const
{
    // Formatting an empty selection sets the format of what is typed next.
    auto d = Live(d_);
    if (!d)
        return {};
    auto r = std::make_shared<RangeData>();
    r->doc = d;
    r->set(d->body(), d->selection.selectionStart(), d->selection.selectionEnd());
    r->isSelection = true;
    return word::Font(r);
}

word::ParagraphFormat Selection::ParagraphFormat() const
{
    return Range().ParagraphFormat();
}
word::Fields Selection::Fields() const
{
    return Range().Fields();
}
word::Document Selection::Document() const
{
    return word::Document(d_);
}

} // namespace word
