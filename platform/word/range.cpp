#include "platform/word/range.h"
#include "platform/word/application.h"
#include "platform/word/bookmarks.h"
#include "platform/word/docimpl.h"
#include "platform/word/document.h"
#include "platform/word/fields.h"
#include "platform/word/find.h"
#include "platform/word/format.h"
#include "platform/word/fragment.h"
#include "platform/word/lazybody.h"
#include "platform/word/rangeimpl.h"

#include <QTextBlock>
#include <QTextTable>

namespace word {

// ---------------------------------------------------------------- shared helpers

void SetSpan(const std::shared_ptr<DocImpl>& d, RangeData& r, int start, int end)
{
    const int story = d->storyEnd();
    start = std::clamp(start, 0, story - 1);
    end = std::clamp(end, start, story);
    r.toEnd = end >= story && end > start;
    r.set(d->body(), start, std::min(end, story - 1));
}

void MergeChars(const std::shared_ptr<RangeData>& r, const std::function<void(QTextCharFormat&)>& change)
{
    auto d = LiveOf(r);
    if (!d)
        return;
    if (r->isSelection)
        r->set(d->body(), d->selection.selectionStart(), d->selection.selectionEnd());
    if (SpanStart(*r) >= SpanEnd(d, *r)) {
        // An empty selection sets the format of what is typed there next, which is plain text
        // even next to a field or a picture.
        if (r->isSelection) {
            QTextCharFormat f = DocImpl::PlainFormat(d->selection.charFormat());
            change(f);
            d->selection.setCharFormat(f);
        }
        return;
    }
    d->edit([&] {
        const int s = SpanStart(*r), e = std::min(SpanEnd(d, *r), d->storyEnd() - 1);
        // Fragment by fragment, so that each keeps its own field and object properties.
        QTextBlock b = d->body()->findBlock(s);
        std::vector<std::pair<int, int>> spans;
        for (; b.isValid() && b.position() <= e; b = b.next())
            for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment fr = it.fragment();
                const int fs = std::max(s, fr.position()), fe = std::min(e, fr.position() + fr.length());
                if (fs < fe)
                    spans.push_back({fs, fe});
            }
        for (const auto& [fs, fe] : spans) {
            QTextCursor c(d->body());
            c.setPosition(fs);
            c.setPosition(fe, QTextCursor::KeepAnchor);
            QTextCursor at(d->body());
            at.setPosition(fs + 1);
            QTextCharFormat f = at.charFormat();
            change(f);
            c.setCharFormat(f);
        }
        return true;
    });
}

void MergeBlocks(const std::shared_ptr<RangeData>& r, const std::function<void(QTextBlockFormat&)>& change)
{
    auto d = LiveOf(r);
    if (!d)
        return;
    // Only the paragraphs the change changes are edited: an edit that changes nothing would
    // still have every field checked after it.
    std::vector<std::pair<QTextBlock, QTextBlockFormat>> changed;
    const int s = SpanStart(*r), e = std::max(s, std::min(SpanEnd(d, *r), d->storyEnd()) - 1);
    for (QTextBlock b = d->body()->findBlock(s); b.isValid() && b.position() <= e; b = b.next()) {
        const QTextBlockFormat before = b.blockFormat();
        QTextBlockFormat f = before;
        change(f);
        if (f != before)
            changed.emplace_back(b, std::move(f));
    }
    if (changed.empty())
        return;
    // Paragraph formats change no character: the fields need no reading again.
    d->edit(
        [&] {
            for (const auto& [b, f] : changed)
                QTextCursor(b).setBlockFormat(f);
            return true;
        },
        d->storyEnd());
}

QTextBlockFormat FirstBlock(const std::shared_ptr<RangeData>& r)
{
    auto d = LiveOf(r);
    return d ? d->body()->findBlock(SpanStart(*r)).blockFormat() : QTextBlockFormat();
}

// ---------------------------------------------------------------- Range

bool Range::IsNull() const
{
    return !LiveOf(r_);
}
int Range::Start() const
{
    return LiveOf(r_) ? SpanStart(*r_) : 0;
}
int Range::End() const
{
    auto d = LiveOf(r_);
    return d ? SpanEnd(d, *r_) : 0;
}
void Range::Start(int v)
{
    SetRange(v, std::max(v, End()));
}
void Range::End(int v)
{
    SetRange(std::min(Start(), v), v);
}

bool Range::SetRange(int s, int e)
{
    auto d = LiveOf(r_);
    if (!d)
        return false;
    SetSpan(d, *r_, std::min(s, e), std::max(s, e));
    return true;
}

QString Range::Text() const
{
    if (r_ && r_->lazyPara >= 0)
        if (auto d = Live(r_->doc); d && d->model.lazy)
            return d->model.lazy->text(r_->lazyPara, d->showHidden());
    auto d = LiveOf(r_);
    return d ? d->text(SpanStart(*r_), SpanEnd(d, *r_)) : QString();
}

bool Range::Text(const QString& v)
{
    auto d = LiveOf(r_);
    if (!d)
        return false;
    return d->edit([&] {
        const int s = SpanStart(*r_);
        int e = SpanEnd(d, *r_);
        // The last paragraph mark stays.
        e = std::min(e, d->storyEnd() - 1);
        const QTextCharFormat f = DocImpl::PlainFormat((e > s ? d->formatOfCharAt(s) : d->formatAt(s)));
        QTextCursor c(d->body());
        c.setPosition(s);
        c.setPosition(e, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        DocImpl::InsertWordText(c, v, f);
        SetSpan(d, *r_, s, c.position());
        return true;
    });
}

bool Range::InsertBefore(const QString& text)
{
    auto d = LiveOf(r_);
    if (!d)
        return false;
    return d->edit([&] {
        const int s = SpanStart(*r_), e = SpanEnd(d, *r_);
        const int before = d->storyEnd();
        QTextCursor c(d->body());
        c.setPosition(s);
        DocImpl::InsertWordText(c, text,
                                DocImpl::PlainFormat((e > s ? d->formatOfCharAt(s) : d->formatAt(s))));
        SetSpan(d, *r_, s, e + d->storyEnd() - before);
        return true;
    });
}

bool Range::InsertAfter(const QString& text)
{
    auto d = LiveOf(r_);
    if (!d)
        return false;
    return d->edit([&] {
        const int s = SpanStart(*r_);
        const int e = std::min(SpanEnd(d, *r_), d->storyEnd() - 1);
        QTextCursor c(d->body());
        c.setPosition(e);
        DocImpl::InsertWordText(c, text, DocImpl::PlainFormat(d->formatAt(e)));
        SetSpan(d, *r_, s, r_->toEnd ? d->storyEnd() : c.position());
        return true;
    });
}

bool Range::InsertParagraphAfter()
{
    return InsertAfter(QStringLiteral("\r"));
}
bool Range::InsertParagraphBefore()
{
    return InsertBefore(QStringLiteral("\r"));
}

bool Range::Delete()
{
    auto d = LiveOf(r_);
    if (!d)
        return false;
    return d->edit([&] {
        const int s = SpanStart(*r_), e = std::min(SpanEnd(d, *r_), d->storyEnd() - 1);
        if (s >= e)
            return false;
        QTextCursor c(d->body());
        c.setPosition(s);
        c.setPosition(e, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        SetSpan(d, *r_, s, s);
        return true;
    });
}

bool Range::Collapse(int dir)
{
    auto d = LiveOf(r_);
    if (!d)
        return false;
    const int p = dir == wdCollapseStart ? SpanStart(*r_) : std::min(SpanEnd(d, *r_), d->storyEnd() - 1);
    SetSpan(d, *r_, p, p);
    return true;
}

bool Range::Select()
{
    auto d = LiveOf(r_);
    if (!d)
        return false;
    d->selection.setPosition(SpanStart(*r_));
    d->selection.setPosition(std::min(SpanEnd(d, *r_), d->storyEnd() - 1), QTextCursor::KeepAnchor);
    d->syncWindow();
    return true;
}

int Range::Information(int type) const
{
    auto d = LiveOf(r_);
    if (!d)
        return wdUndefined;
    if (type == wdWithInTable) {
        QTextCursor c(d->body());
        c.setPosition(SpanStart(*r_));
        return Bool(c.currentTable() != nullptr);
    }
    return wdUndefined;
}

namespace {

bool ReportFailure(const std::shared_ptr<DocImpl>& d, const QString& err)
{
    if (auto a = d->app.lock())
        a->setError(err);
    return false;
}

} // namespace

bool Range::Copy()
{
    auto d = LiveOf(r_);
    QString err;
    if (!d)
        return false;
    return CopyToClipboard(d, SpanStart(*r_), SpanEnd(d, *r_), false, &err) || ReportFailure(d, err);
}

bool Range::CopyAsPicture()
{
    auto d = LiveOf(r_);
    QString err;
    if (!d)
        return false;
    return CopyToClipboard(d, SpanStart(*r_), SpanEnd(d, *r_), true, &err) || ReportFailure(d, err);
}

bool Range::Cut()
{
    return Copy() && Delete();
}

bool Range::Paste()
{
    // The clipboard's content replaces the range, which then covers it.
    auto d = LiveOf(r_);
    if (!d)
        return false;
    QString err;
    const bool ok = d->edit([&] {
        const int s = SpanStart(*r_), e = std::min(SpanEnd(d, *r_), d->storyEnd() - 1);
        QTextCursor c(d->body());
        c.setPosition(s);
        c.setPosition(e, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        if (!PasteFromClipboard(d, c, &err))
            return false;
        SetSpan(d, *r_, s, c.position());
        return true;
    });
    return ok || ReportFailure(d, err);
}

bool Range::FormattedText(const word::Range& source)
{
    auto d = LiveOf(r_);
    auto src = source.r_ ? LiveOf(source.r_) : nullptr;
    if (!d || !src)
        return false;
    // Taken out first: the source may overlap this range.
    std::unique_ptr<DocModel> frag =
        FragmentOf(src, SpanStart(*source.r_), std::min(SpanEnd(src, *source.r_), src->storyEnd() - 1));
    return d->edit([&] {
        const int s = SpanStart(*r_), e = std::min(SpanEnd(d, *r_), d->storyEnd() - 1);
        QTextCursor c(d->body());
        c.setPosition(s);
        c.setPosition(e, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        if (frag && !ImportModel(d, *frag, c))
            return false;
        SetSpan(d, *r_, s, c.position());
        return true;
    });
}

word::Find Range::Find() const
{
    auto d = LiveOf(r_);
    return d ? word::Find(d, r_) : word::Find();
}

word::Bookmarks Range::Bookmarks() const
{
    auto d = LiveOf(r_);
    return d ? word::Bookmarks(d, SpanStart(*r_), SpanEnd(d, *r_)) : word::Bookmarks();
}

word::Font Range::Font() const
{
    return word::Font(r_);
}
word::ParagraphFormat Range::ParagraphFormat() const
{
    return word::ParagraphFormat(r_);
}
word::Fields Range::Fields() const
{
    auto d = LiveOf(r_);
    return d ? word::Fields(d, SpanStart(*r_), SpanEnd(d, *r_)) : word::Fields();
}
word::Paragraphs Range::Paragraphs() const
{
    auto d = LiveOf(r_);
    return d ? word::Paragraphs(d, SpanStart(*r_), SpanEnd(d, *r_)) : word::Paragraphs();
}
word::Document Range::Document() const
{
    return word::Document(r_ ? r_->doc : std::weak_ptr<DocImpl>());
}

// ---------------------------------------------------------------- Paragraphs

namespace {

std::vector<QTextBlock> BlocksIn(const std::shared_ptr<DocImpl>& d, int start, int end)
{
    std::vector<QTextBlock> out;
    if (end < 0)
        end = d->storyEnd();
    for (QTextBlock b = d->body()->findBlock(start); b.isValid(); b = b.next()) {
        const int bs = b.position(), be = bs + b.length();
        if (bs >= end && !(start == end && bs == start))
            break;
        if (b.blockFormat().property(P_Phantom).toBool() && b.length() <= 1)
            continue;
        if (be > start || (start == end && bs <= start))
            out.push_back(b);
        if (start == end)
            break;
    }
    return out;
}

} // namespace

int Paragraphs::Count() const
{
    auto d = Live(d_);
    if (!d)
        return 0;
    if (start_ == 0 && end_ < 0 && d->model.lazy)
        return d->model.lazy->count();
    if (start_ == 0 && end_ < 0 && !d->hasPhantoms())
        return d->body()->blockCount();
    if (start_ == 0 && end_ < 0) {
        int n = 0;
        for (QTextBlock b = d->body()->begin(); b.isValid(); b = b.next())
            if (!(b.blockFormat().property(P_Phantom).toBool() && b.length() <= 1))
                ++n;
        return n;
    }
    return int(BlocksIn(d, start_, end_).size());
}

Paragraph Paragraphs::Item(int index) const
{
    auto d = Live(d_);
    if (!d || index < 1)
        return {};
    if (start_ == 0 && end_ < 0 && d->model.lazy)
        return index <= d->model.lazy->count() ? Paragraph(d->lazyParagraph(index - 1)) : Paragraph();
    if (start_ == 0 && end_ < 0 && !d->hasPhantoms()) {
        const QTextBlock b = d->body()->findBlockByNumber(index - 1);
        if (!b.isValid())
            return {};
        return Paragraph(d->range(b.position(), b.position() + b.length()));
    }
    const std::vector<QTextBlock> blocks = BlocksIn(d, start_, end_);
    if (index > int(blocks.size()))
        return {};
    const QTextBlock b = blocks[size_t(index - 1)];
    return Paragraph(d->range(b.position(), b.position() + b.length()));
}

std::vector<Paragraph> Paragraphs::all() const
{
    std::vector<Paragraph> out;
    auto d = Live(d_);
    if (!d)
        return out;
    if (start_ == 0 && end_ < 0 && d->model.lazy) {
        const int n = d->model.lazy->count();
        out.reserve(size_t(n));
        for (int i = 0; i < n; ++i)
            out.emplace_back(d->lazyParagraph(i));
        return out;
    }
    for (const QTextBlock& b : BlocksIn(d, start_, end_))
        out.emplace_back(d->range(b.position(), b.position() + b.length()));
    return out;
}

bool Paragraph::IsNull() const
{
    if (r_ && r_->lazyPara >= 0)
        return !Live(r_->doc);
    return !LiveOf(r_);
}

word::Range Paragraph::Range() const
{
    if (r_ && r_->lazyPara >= 0)
        if (auto d = Live(r_->doc); d && d->model.lazy)
            return word::Range(d->lazyParagraph(r_->lazyPara));
    // The paragraph as it stands now: from its first character through its mark.
    auto d = LiveOf(r_);
    if (!d)
        return {};
    const QTextBlock b = d->body()->findBlock(SpanStart(*r_));
    return word::Range(d->range(b.position(), b.position() + b.length()));
}

word::ParagraphFormat Paragraph::Format() const
{
    return Range().ParagraphFormat();
}

Paragraph Paragraph::Next(int count) const
{
    auto d = LiveOf(r_);
    if (!d)
        return {};
    QTextBlock b = d->body()->findBlock(SpanStart(*r_));
    while (b.isValid() && count > 0) {
        b = b.next();
        if (b.isValid() && !(b.blockFormat().property(P_Phantom).toBool() && b.length() <= 1))
            --count;
    }
    return b.isValid() ? Paragraph(d->range(b.position(), b.position() + b.length())) : Paragraph();
}

Paragraph Paragraph::Previous(int count) const
{
    auto d = LiveOf(r_);
    if (!d)
        return {};
    QTextBlock b = d->body()->findBlock(SpanStart(*r_));
    while (b.isValid() && count > 0) {
        b = b.previous();
        if (b.isValid() && !(b.blockFormat().property(P_Phantom).toBool() && b.length() <= 1))
            --count;
    }
    return b.isValid() ? Paragraph(d->range(b.position(), b.position() + b.length())) : Paragraph();
}

bool Paragraph::Reset()
{
    auto d = LiveOf(r_);
    if (!d)
        return false;
    return d->edit([&] {
        QTextBlock b = d->body()->findBlock(SpanStart(*r_));
        QTextBlockFormat f = b.blockFormat();
        for (int p : {int(QTextFormat::BlockAlignment),
                      int(QTextFormat::BlockLeftMargin),
                      int(QTextFormat::BlockRightMargin),
                      int(QTextFormat::TextIndent),
                      int(QTextFormat::BlockTopMargin),
                      int(QTextFormat::BlockBottomMargin),
                      int(QTextFormat::LineHeight),
                      int(QTextFormat::LineHeightType),
                      int(P_Jc),
                      int(P_LeftChars),
                      int(P_RightChars),
                      int(P_FirstLineChars),
                      int(P_HangingChars),
                      int(P_BeforeLines),
                      int(P_AfterLines),
                      int(P_Line),
                      int(P_LineRule),
                      int(P_SpacingXtra),
                      int(P_IndXtra),
                      int(P_IndOrig),
                      int(P_SpacingOrig)})
            f.clearProperty(p);
        QTextCursor(b).setBlockFormat(f);
        return true;
    });
}

} // namespace word
