#include "platform/word/selection.h"
#include "platform/word/application.h"
#include "platform/word/bookmarks.h"
#include "platform/word/docimpl.h"
#include "platform/word/docx.h"
#include "platform/word/find.h"
#include "platform/word/fragment.h"
#include "platform/word/rangeimpl.h"
#include "platform/word/shapes.h"
#include "platform/word/units.h"
#include "platform/word/word.h"

#include <QTextBlock>
#include <QTextTable>
#include <climits>
#include <functional>

namespace word {

namespace {

void Fail(const std::shared_ptr<DocImpl>& d, const QString& message)
{
    if (auto a = d->app.lock())
        a->setError(message);
}

// The document with its body built: the selection moves in the text document, and moves made
// before a body that waits is built would be lost when it is.
std::shared_ptr<DocImpl> LiveBuilt(const std::weak_ptr<DocImpl>& w)
{
    auto d = Live(w);
    if (d)
        d->body();
    return d;
}

bool Extending(const DocImpl& d, int extend)
{
    return extend == wdExtend || d.extendMode;
}

// Puts the selection's anchor and active end; the cursor cannot pass the final paragraph mark.
void Place(const std::shared_ptr<DocImpl>& d, int anchor, int pos)
{
    const int last = units::Last(*d);
    d->selection.setPosition(std::clamp(anchor, 0, last));
    d->selection.setPosition(std::clamp(pos, 0, last), QTextCursor::KeepAnchor);
    d->syncWindow();
}

bool ReplacesSelection(const std::shared_ptr<DocImpl>& d)
{
    auto a = d->app.lock();
    return !a || a->Options().ReplaceSelection();
}

// Runs an edit at the selection: with `replace` the selected text goes first; otherwise the
// edit goes in before the selection, which stays selected.
template <class F> bool EditAtSelection(const std::shared_ptr<DocImpl>& d, bool replace, F&& f)
{
    d->extendMode = false;
    // Nothing before the selection changes.
    const int from = d->selection.document() == d->body() ? d->selection.selectionStart() : 0;
    return d->edit(
        [&] {
            QTextCursor& c = d->selection;
            if (replace || !c.hasSelection()) {
                if (c.hasSelection())
                    c.removeSelectedText();
                const bool ok = f(c);
                d->syncWindow();
                return ok;
            }
            const int s = c.selectionStart(), e = c.selectionEnd();
            QTextCursor at(d->body());
            at.setPosition(s);
            const int before = d->storyEnd();
            const bool ok = f(at);
            const int grown = d->storyEnd() - before;
            Place(d, s + grown, e + grown);
            return ok;
        },
        from);
}

// One step down (up) by lines: a line is a paragraph, and in a table the cell below (above).
int LineDown(DocImpl& d, int pos)
{
    QTextCursor c(d.body());
    c.setPosition(pos);
    const QTextBlock b = c.block();
    if (QTextTable* t = c.currentTable()) {
        const QTextTableCell cell = t->cellAt(pos);
        if (cell.lastCursorPosition().block() == b) {
            const int below = cell.row() + cell.rowSpan();
            if (below < t->rows())
                return t->cellAt(below, cell.column()).firstCursorPosition().position();
            return std::min(t->lastPosition() + 1, units::Last(d));
        }
    }
    return units::Next(d, pos, wdParagraph);
}

int LineUp(DocImpl& d, int pos)
{
    QTextCursor c(d.body());
    c.setPosition(pos);
    const QTextBlock b = c.block();
    if (QTextTable* t = c.currentTable()) {
        const QTextTableCell cell = t->cellAt(pos);
        if (cell.firstCursorPosition().block() == b) {
            if (cell.row() > 0)
                return t->cellAt(cell.row() - 1, cell.column()).lastCursorPosition().block().position();
            const int before = t->firstPosition() - 1;
            return before > 0 ? d.body()->findBlock(before - 1).position() : pos;
        }
    }
    const QTextBlock p = b.previous();
    return p.isValid() ? p.position() : pos;
}

} // namespace

// ---------------------------------------------------------------- position and text

bool Selection::IsNull() const
{
    return !Live(d_);
}
int Selection::Start() const
{
    auto d = LiveBuilt(d_);
    return d ? d->selection.selectionStart() : 0;
}
int Selection::End() const
{
    auto d = LiveBuilt(d_);
    return d ? d->selection.selectionEnd() : 0;
}
void Selection::Start(int v)
{
    SetRange(v, std::max(v, End()));
}
void Selection::End(int v)
{
    SetRange(std::min(Start(), v), v);
}

word::Range Selection::Range() const
{
    auto d = LiveBuilt(d_);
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

int Selection::Information(int type) const
{
    auto d = LiveBuilt(d_);
    if (!d)
        return wdUndefined;
    if (type == wdWithInTable) {
        QTextCursor c(d->body());
        c.setPosition(d->selection.selectionStart());
        return Bool(c.currentTable() != nullptr);
    }
    return wdUndefined;
}

// ---------------------------------------------------------------- movement

namespace {

// Steps pos up to `count` times; gives the number of steps taken before the story's edge.
int Walk(int& pos, long long count, const std::function<int(int)>& step)
{
    int moved = 0;
    for (; count > 0; --count, ++moved) {
        const int n = step(pos);
        if (n == pos)
            break;
        pos = n;
    }
    return moved;
}

long long Magnitude(int count)
{
    return count < 0 ? -static_cast<long long>(count) : count;
}

// MoveRight and MoveLeft, MoveDown and MoveUp. Without extension a selection collapses towards
// the move; sideways that counts as the first unit.
int MoveSelection(const std::shared_ptr<DocImpl>& d, int unit, int count, int extend, bool forward,
                  bool collapseCounts, const std::function<int(int)>& step)
{
    QTextCursor& c = d->selection;
    const bool ext = Extending(*d, extend);
    int pos = ext ? c.position() : forward ? c.selectionEnd() : c.selectionStart();
    int moved = 0;
    long long left = Magnitude(count);
    if (!ext && c.hasSelection() && collapseCounts && unit != wdCell) {
        ++moved;
        --left;
    }
    moved += Walk(pos, left, step);
    if (unit == wdCell && !ext && moved > 0) {
        // Moving by cells selects the contents of the cell reached.
        const auto [s, e] = units::Around(*d, pos, wdCell);
        Place(d, s, e - 1);
        return moved;
    }
    Place(d, ext ? c.anchor() : pos, pos);
    return moved;
}

} // namespace

int Selection::MoveRight(int unit, int count, int extend)
{
    auto d = LiveBuilt(d_);
    if (!d || count == 0)
        return 0;
    const bool right = count > 0;
    return MoveSelection(d, unit, count, extend, right, true,
                         [&](int p) { return right ? units::Next(*d, p, unit) : units::Prev(*d, p, unit); });
}

int Selection::MoveLeft(int unit, int count, int extend)
{
    return count == INT_MIN ? MoveRight(unit, INT_MAX, extend) : MoveRight(unit, -count, extend);
}

int Selection::MoveDown(int unit, int count, int extend)
{
    auto d = LiveBuilt(d_);
    if (!d || count == 0 || (unit != wdLine && unit != wdParagraph))
        return 0;
    const bool down = count > 0;
    return MoveSelection(d, unit, count, extend, down, false, [&](int p) {
        if (unit == wdLine)
            return down ? LineDown(*d, p) : LineUp(*d, p);
        return down ? units::Next(*d, p, wdParagraph) : units::Prev(*d, p, wdParagraph);
    });
}

int Selection::MoveUp(int unit, int count, int extend)
{
    return count == INT_MIN ? MoveDown(unit, INT_MAX, extend) : MoveDown(unit, -count, extend);
}

int Selection::Move(int unit, int count)
{
    auto d = LiveBuilt(d_);
    if (!d)
        return 0;
    QTextCursor& c = d->selection;
    d->extendMode = false;
    if (count == 0) {
        Place(d, c.selectionStart(), c.selectionStart());
        return 0;
    }
    const bool forward = count > 0;
    int pos = forward ? c.selectionEnd() : c.selectionStart();
    long long left = Magnitude(count);
    int moved = 0;
    // A selection collapses first, and that counts as one unit.
    if (c.hasSelection()) {
        ++moved;
        --left;
    }
    moved +=
        Walk(pos, left, [&](int p) { return forward ? units::Next(*d, p, unit) : units::Prev(*d, p, unit); });
    Place(d, pos, pos);
    return forward ? moved : -moved;
}

int Selection::MoveEnd(int unit, int count)
{
    auto d = LiveBuilt(d_);
    if (!d || count == 0)
        return 0;
    const int s = Start();
    int e = End();
    const int moved = Walk(e, Magnitude(count), [&](int p) {
        return count > 0 ? units::Next(*d, p, unit) : units::Prev(*d, p, unit);
    });
    Place(d, std::min(s, e), e);
    return count > 0 ? moved : -moved;
}

int Selection::MoveStart(int unit, int count)
{
    auto d = LiveBuilt(d_);
    if (!d || count == 0)
        return 0;
    int s = Start();
    const int e = End();
    const int moved = Walk(s, Magnitude(count), [&](int p) {
        return count > 0 ? units::Next(*d, p, unit) : units::Prev(*d, p, unit);
    });
    Place(d, std::max(s, e), s);
    return count > 0 ? moved : -moved;
}

int Selection::HomeKey(int unit, int extend)
{
    auto d = LiveBuilt(d_);
    if (!d || (unit != wdLine && unit != wdStory && unit != wdParagraph))
        return 0;
    QTextCursor& c = d->selection;
    const int target = unit == wdStory ? 0 : c.block().position();
    const int moved = c.position() != target || c.hasSelection();
    const bool ext = Extending(*d, extend);
    Place(d, ext ? c.anchor() : target, target);
    return moved;
}

int Selection::EndKey(int unit, int extend)
{
    auto d = LiveBuilt(d_);
    if (!d || (unit != wdLine && unit != wdStory && unit != wdParagraph))
        return 0;
    QTextCursor& c = d->selection;
    const int target = unit == wdStory ? units::Last(*d) : c.block().position() + c.block().length() - 1;
    const int moved = c.position() != target || c.hasSelection();
    const bool ext = Extending(*d, extend);
    Place(d, ext ? c.anchor() : target, target);
    return moved;
}

int Selection::EndOf(int unit, int extend)
{
    auto d = LiveBuilt(d_);
    if (!d)
        return 0;
    const int s = Start(), e = End();
    const int target = std::min(units::Around(*d, e > s ? e - 1 : e, unit).second, units::Last(*d));
    Place(d, Extending(*d, extend) ? s : target, target);
    return target - e;
}

int Selection::StartOf(int unit, int extend)
{
    auto d = LiveBuilt(d_);
    if (!d)
        return 0;
    const int s = Start(), e = End();
    const int target = units::Around(*d, s, unit).first;
    Place(d, Extending(*d, extend) ? e : target, target);
    return target - s;
}

word::Range Selection::Next(int unit, int count) const
{
    auto d = LiveBuilt(d_);
    if (!d || count < 1)
        return {};
    const int s = Start(), e = End();
    auto r = units::Around(*d, e > s ? e - 1 : e, unit);
    for (; count > 0; --count) {
        if (r.second >= d->storyEnd() || r.second > units::Last(*d))
            return {};
        r = units::Around(*d, r.second, unit);
    }
    return word::Range(d->range(r.first, r.second));
}

word::Range Selection::Previous(int unit, int count) const
{
    auto d = LiveBuilt(d_);
    if (!d || count < 1)
        return {};
    auto r = units::Around(*d, Start(), unit);
    for (; count > 0; --count) {
        if (r.first <= 0)
            return {};
        r = units::Around(*d, r.first - 1, unit);
    }
    return word::Range(d->range(r.first, r.second));
}

bool Selection::Extend()
{
    auto d = LiveBuilt(d_);
    if (!d)
        return false;
    if (!d->extendMode) {
        d->extendMode = true;
        d->extendStep = 0;
        return true;
    }
    static const int steps[] = {wdWord, wdSentence, wdParagraph, wdStory};
    const int unit = steps[std::min(d->extendStep++, 3)];
    const int s = Start(), e = End();
    const int from = units::Around(*d, s, unit).first;
    const int to = units::Around(*d, e > s ? e - 1 : e, unit).second;
    Place(d, from, to);
    return true;
}

bool Selection::ExtendMode() const
{
    auto d = LiveBuilt(d_);
    return d && d->extendMode;
}

void Selection::ExtendMode(bool v)
{
    if (auto d = LiveBuilt(d_)) {
        d->extendMode = v;
        d->extendStep = 0;
    }
}

bool Selection::SetRange(int s, int e)
{
    auto d = LiveBuilt(d_);
    if (!d)
        return false;
    Place(d, std::min(s, e), std::max(s, e));
    return true;
}

bool Selection::Collapse(int dir)
{
    auto d = LiveBuilt(d_);
    if (!d)
        return false;
    d->extendMode = false;
    const int p = dir == wdCollapseStart ? Start() : End();
    return SetRange(p, p);
}

bool Selection::WholeStory()
{
    auto d = LiveBuilt(d_);
    return d && SetRange(0, d->storyEnd());
}

// ---------------------------------------------------------------- editing

bool Selection::TypeText(const QString& text)
{
    auto d = LiveBuilt(d_);
    if (!d)
        return false;
    // A selected text box takes the typing at the end of its text.
    if (const int box = SelectedTextBox(d)) {
        ShapeTextRange t = Shape(d, box).TextFrame().TextRange();
        return t.Text(t.Text() + text);
    }
    const QTextCharFormat f = DocImpl::PlainFormat(d->selection.charFormat());
    return EditAtSelection(d, ReplacesSelection(d), [&](QTextCursor& c) {
        DocImpl::InsertWordText(c, text, f);
        return true;
    });
}

bool Selection::TypeParagraph()
{
    return TypeText(QStringLiteral("\r"));
}

bool Selection::InsertAfter(const QString& text)
{
    // The selection grows over what was inserted.
    word::Range r = Range();
    return r.InsertAfter(text) && r.Select();
}

bool Selection::InsertBefore(const QString& text)
{
    word::Range r = Range();
    return r.InsertBefore(text) && r.Select();
}

bool Selection::InsertParagraphAfter()
{
    return InsertAfter(QStringLiteral("\r"));
}

bool Selection::InsertParagraphBefore()
{
    return InsertBefore(QStringLiteral("\r"));
}

bool Selection::InsertColumnsRight()
{
    auto d = LiveBuilt(d_);
    if (!d)
        return false;
    QTextCursor c(d->body());
    c.setPosition(d->selection.selectionStart());
    QTextTable* t = c.currentTable();
    if (!t) {
        Fail(d, QStringLiteral("插入点不在表格中，无法插入列"));
        return false;
    }
    if (t->columns() >= kMaxTableColumns) {
        Fail(d, QStringLiteral("表格最多只能有 %1 列，无法再插入列").arg(kMaxTableColumns));
        return false;
    }
    const QTextTableCell cell = t->cellAt(c.position());
    const int col = cell.column() + cell.columnSpan() - 1;
    d->extendMode = false;
    return d->edit([&] {
        InsertGridColumn(d->model, t, col);
        const int pos = t->cellAt(0, col).firstCursorPosition().position();
        Place(d, pos, pos);
        return true;
    });
}

bool Selection::InsertFile(const QString& fileName, const QString&, bool, bool, bool)
{
    auto d = LiveBuilt(d_);
    if (!d)
        return false;
    DocModel src;
    src.bodyToCopy = true;
    QString err;
    bool missing = fileName.isEmpty();
    if (missing || !LoadDocumentFile(fileName, src, &err, &missing)) {
        Fail(d, missing ? QStringLiteral("找不到要插入的文件：%1").arg(fileName)
                        : QStringLiteral("无法插入文件：%1").arg(err));
        return false;
    }
    return EditAtSelection(d, true, [&](QTextCursor& c) {
        if (!ImportModel(d, src, c))
            return false;
        // The file's last paragraph mark comes with it: what follows starts a new paragraph.
        DocImpl::InsertWordText(c, QStringLiteral("\r"), DocImpl::PlainFormat(c.charFormat()));
        return true;
    });
}

int Selection::Delete(int unit, int count)
{
    auto d = LiveBuilt(d_);
    if (!d || count == 0)
        return 0;
    int deleted = 0;
    d->extendMode = false;
    d->edit([&] {
        QTextCursor& c = d->selection;
        if (c.hasSelection()) {
            c.removeSelectedText();
            deleted = 1;
        } else {
            const int from = c.position();
            int to = from;
            deleted = Walk(to, Magnitude(count), [&](int p) {
                return count > 0 ? units::Next(*d, p, unit) : units::Prev(*d, p, unit);
            });
            // A cell's end mark is never deleted: the span stays inside the cell.
            if (QTextTable* t = c.currentTable()) {
                const QTextTableCell cell = t->cellAt(c);
                to = std::clamp(to, cell.firstPosition(), cell.lastPosition());
                deleted = to == from ? 0 : deleted;
            }
            if (deleted > 0) {
                QTextCursor x(d->body());
                x.setPosition(std::min(from, to));
                x.setPosition(std::max(from, to), QTextCursor::KeepAnchor);
                x.removeSelectedText();
            }
        }
        d->syncWindow();
        return deleted > 0;
    });
    return deleted;
}

bool Selection::Cut()
{
    auto d = LiveBuilt(d_);
    if (!d)
        return false;
    if (!d->selection.hasSelection()) {
        Fail(d, QStringLiteral("没有选定内容，无法剪切"));
        return false;
    }
    QString err;
    if (!CopyToClipboard(d, d->selection.selectionStart(), d->selection.selectionEnd(), false, &err)) {
        Fail(d, err);
        return false;
    }
    return Delete() > 0;
}

bool Selection::Copy()
{
    auto d = LiveBuilt(d_);
    if (!d)
        return false;
    QString err;
    if (!CopyToClipboard(d, d->selection.selectionStart(), d->selection.selectionEnd(), false, &err)) {
        Fail(d, err);
        return false;
    }
    return true;
}

bool Selection::CopyAsPicture()
{
    auto d = LiveBuilt(d_);
    if (!d)
        return false;
    QString err;
    if (!CopyToClipboard(d, d->selection.selectionStart(), d->selection.selectionEnd(), true, &err)) {
        Fail(d, err);
        return false;
    }
    return true;
}

bool Selection::Paste()
{
    auto d = LiveBuilt(d_);
    if (!d)
        return false;
    QString err;
    const bool ok = EditAtSelection(d, ReplacesSelection(d),
                                    [&](QTextCursor& c) { return PasteFromClipboard(d, c, &err); });
    if (!ok)
        Fail(d, err);
    return ok;
}

// ---------------------------------------------------------------- related objects

word::Font Selection::Font() const
{
    // Formatting an empty selection sets the format of what is typed next.
    auto d = LiveBuilt(d_);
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
    // Marked as the selection's, so that a selected text box's paragraphs take it.
    auto d = LiveBuilt(d_);
    if (!d)
        return {};
    auto r = d->range(Start(), End());
    r->isSelection = true;
    return word::ParagraphFormat(r);
}
word::Paragraphs Selection::Paragraphs() const
{
    return Range().Paragraphs();
}
word::Fields Selection::Fields() const
{
    return Range().Fields();
}
word::Find Selection::Find() const
{
    return word::Find(d_, nullptr);
}
word::Bookmarks Selection::Bookmarks() const
{
    auto d = LiveBuilt(d_);
    return d ? word::Bookmarks(d, Start(), End()) : word::Bookmarks();
}
word::Document Selection::Document() const
{
    return word::Document(d_);
}
std::shared_ptr<word::Application> Selection::Application() const
{
    auto d = LiveBuilt(d_);
    return d ? d->app.lock() : nullptr;
}

} // namespace word
