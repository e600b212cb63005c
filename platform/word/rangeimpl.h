#pragma once
// Helpers the object model's families share for reaching a range's live document and editing
// its characters and paragraphs.
#include "platform/word/docimpl.h"

#include <QTextBlock>
#include <QVariant>
#include <algorithm>
#include <functional>
#include <memory>

namespace word {

// The document, unless it is gone or closed.
inline std::shared_ptr<DocImpl> Live(const std::weak_ptr<DocImpl>& w)
{
    auto d = w.lock();
    return d && !d->closed ? d : nullptr;
}

inline std::shared_ptr<DocImpl> LiveOf(const std::shared_ptr<RangeData>& r)
{
    if (!r)
        return nullptr;
    auto d = Live(r->doc);
    if (d && r->lazyPara >= 0)
        d->body(); // builds the body, which gives the range its cursors
    return d && !r->start.isNull() ? d : nullptr;
}

inline int SpanStart(const RangeData& r)
{
    return r.start.position();
}
inline int SpanEnd(const std::shared_ptr<DocImpl>& d, const RangeData& r)
{
    return r.toEnd ? d->storyEnd() : std::max(r.start.position(), r.end.position());
}

inline int Bool(bool b)
{
    return b ? True : False;
}

// Sets the range to [start, end), clamped to the story.
void SetSpan(const std::shared_ptr<DocImpl>& d, RangeData& r, int start, int end);
// Applies a char format change to every character of the range (to the insertion point's
// format when the range is empty).
void MergeChars(const std::shared_ptr<RangeData>& r, const std::function<void(QTextCharFormat&)>& change);
void MergeBlocks(const std::shared_ptr<RangeData>& r, const std::function<void(QTextBlockFormat&)>& change);
QTextBlockFormat FirstBlock(const std::shared_ptr<RangeData>& r);

// The value of a char property over the range, or wdUndefined when it is mixed.
template <class T> QVariant Uniform(const std::shared_ptr<RangeData>& r, T get)
{
    auto d = LiveOf(r);
    if (!d)
        return {};
    if (r->isSelection)
        r->set(d->body(), d->selection.selectionStart(), d->selection.selectionEnd());
    const int s = SpanStart(*r), e = std::min(SpanEnd(d, *r), d->storyEnd() - 1);
    if (s >= e)
        return get(r->isSelection ? d->selection.charFormat() : d->formatAt(s));
    QVariant value;
    bool first = true;
    for (QTextBlock b = d->body()->findBlock(s); b.isValid() && b.position() <= e; b = b.next()) {
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            if (fr.position() + fr.length() <= s || fr.position() >= e)
                continue;
            const QVariant v = get(fr.charFormat());
            if (first) {
                value = v;
                first = false;
            } else if (v != value) {
                return wdUndefined;
            }
        }
    }
    return first ? get(d->formatAt(s)) : value;
}

// Word's widest table.
inline constexpr int kMaxTableColumns = 63;

// Inserts a column right of column `col` of `t`, as wide as that column; a table that would
// grow past the text width is fitted to it, its columns shrinking in proportion. Cell and
// table widths are made to agree with the new grid.
void InsertGridColumn(const DocModel& m, QTextTable* t, int col);

} // namespace word
