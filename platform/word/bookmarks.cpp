#include "platform/word/bookmarks.h"
#include "platform/word/docimpl.h"
#include "platform/word/range.h"
#include "platform/word/rangeimpl.h"

#include <algorithm>

namespace word {

namespace {

BookmarkData* Named(DocImpl& d, const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    // A body waiting to be built has its bookmarks only in its XML.
    const QTextDocument* body = d.body();
    for (BookmarkData& b : d.model.bookmarks)
        if (b.range.document() == body && b.name.compare(name, Qt::CaseInsensitive) == 0)
            return &b;
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------- Bookmark

bool Bookmark::IsNull() const
{
    auto d = Live(d_);
    return !d || !Named(*d, name_);
}

int Bookmark::Start() const
{
    auto d = Live(d_);
    const BookmarkData* b = d ? Named(*d, name_) : nullptr;
    return b ? b->range.selectionStart() : 0;
}

int Bookmark::End() const
{
    auto d = Live(d_);
    const BookmarkData* b = d ? Named(*d, name_) : nullptr;
    return b ? b->range.selectionEnd() : 0;
}

bool Bookmark::Empty() const
{
    return Start() == End();
}

word::Range Bookmark::Range() const
{
    auto d = Live(d_);
    const BookmarkData* b = d ? Named(*d, name_) : nullptr;
    return b ? word::Range(d->range(b->range.selectionStart(), b->range.selectionEnd())) : word::Range();
}

bool Bookmark::Select()
{
    word::Range r = Range();
    return !r.IsNull() && r.Select();
}

bool Bookmark::Delete()
{
    auto d = Live(d_);
    if (!d || !Named(*d, name_))
        return false;
    auto& v = d->model.bookmarks;
    v.erase(std::remove_if(v.begin(), v.end(),
                           [&](const BookmarkData& b) {
                               return b.range.document() == d->body() &&
                                      b.name.compare(name_, Qt::CaseInsensitive) == 0;
                           }),
            v.end());
    d->body()->setModified(true);
    return true;
}

// ---------------------------------------------------------------- Bookmarks

bool Bookmarks::ValidName(const QString& name)
{
    if (name.isEmpty() || name.size() > 40 || !name[0].isLetter())
        return false;
    return std::all_of(name.begin(), name.end(), [](QChar c) { return c.isLetterOrNumber() || c == '_'; });
}

std::vector<Bookmark> Bookmarks::all() const
{
    std::vector<Bookmark> out;
    auto d = Live(d_);
    if (!d)
        return out;
    const QTextDocument* body = d->body(); // built first, which reads the bookmarks
    const int end = end_ < 0 ? d->storyEnd() : end_;
    std::vector<const BookmarkData*> in;
    for (const BookmarkData& b : d->model.bookmarks) {
        if (b.range.document() != body || b.name.isEmpty())
            continue;
        if (b.name.startsWith('_') && !d->showHiddenBookmarks)
            continue;
        if (b.range.selectionStart() >= start_ && b.range.selectionEnd() <= end)
            in.push_back(&b);
    }
    std::stable_sort(in.begin(), in.end(), [](const BookmarkData* a, const BookmarkData* b) {
        return a->range.selectionStart() < b->range.selectionStart();
    });
    for (const BookmarkData* b : in)
        out.emplace_back(d, b->name);
    return out;
}

int Bookmarks::Count() const
{
    return int(all().size());
}

Bookmark Bookmarks::Item(int index) const
{
    const std::vector<Bookmark> v = all();
    return index >= 1 && index <= int(v.size()) ? v[size_t(index - 1)] : Bookmark();
}

Bookmark Bookmarks::Item(const QString& name) const
{
    auto d = Live(d_);
    const BookmarkData* b = d ? Named(*d, name) : nullptr;
    return b ? Bookmark(d, b->name) : Bookmark();
}

bool Bookmarks::Exists(const QString& name) const
{
    auto d = Live(d_);
    return d && Named(*d, name);
}

Bookmark Bookmarks::Add(const QString& name, const word::Range& range)
{
    auto d = Live(d_);
    if (!d || range.IsNull() || range.Document().impl() != d || !ValidName(name))
        return {};
    const int s = range.Start(), e = std::min(range.End(), d->storyEnd() - 1);
    QTextCursor c(d->body());
    c.setPosition(s);
    c.setPosition(std::max(s, e), QTextCursor::KeepAnchor);
    if (BookmarkData* b = Named(*d, name)) {
        b->range = c;
    } else {
        d->model.bookmarks.push_back({name, c});
    }
    d->body()->setModified(true);
    return Bookmark(d, name);
}

bool Bookmarks::ShowHidden() const
{
    auto d = Live(d_);
    return d && d->showHiddenBookmarks;
}

void Bookmarks::ShowHidden(bool v)
{
    if (auto d = Live(d_))
        d->showHiddenBookmarks = v;
}

} // namespace word
