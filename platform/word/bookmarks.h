#pragma once
// Bookmarks: named ranges that follow the edits around them.
#include "platform/word/wdtypes.h"

#include <QString>
#include <memory>
#include <vector>

namespace word {

class Bookmark
{
public:
    Bookmark() = default;
    Bookmark(std::weak_ptr<DocImpl> d, QString name) : d_(std::move(d)), name_(std::move(name)) {}
    bool IsNull() const;
    QString Name() const { return IsNull() ? QString() : name_; }
    int Start() const;
    int End() const;
    bool Empty() const;
    word::Range Range() const;
    bool Select();
    bool Delete();

private:
    std::weak_ptr<DocImpl> d_;
    QString name_;
};

class Bookmarks
{
public:
    Bookmarks() = default;
    // The bookmarks that lie within [start, end); end -1 is the end of the story.
    Bookmarks(std::weak_ptr<DocImpl> d, int start = 0, int end = -1)
        : d_(std::move(d)), start_(start), end_(end)
    {
    }
    int Count() const;
    Bookmark Item(int index) const; // 1-based, in document order
    Bookmark Item(const QString& name) const;
    // Whether the document has a bookmark of that name (names compare ignoring letter case).
    bool Exists(const QString& name) const;
    // Marks the range with the name, moving a bookmark of that name that already exists. A
    // name Word refuses (see ValidName) is refused without effect: the result is null.
    Bookmark Add(const QString& Name, const word::Range& Range);
    // Hidden bookmarks (names starting with "_") count only while shown.
    bool ShowHidden() const;
    void ShowHidden(bool v);
    std::vector<Bookmark> all() const;
    // Word's rule: 1 to 40 characters, a letter first (Chinese characters are letters), then
    // letters, digits and underscores.
    static bool ValidName(const QString& name);

private:
    std::weak_ptr<DocImpl> d_;
    int start_ = 0, end_ = -1;
};

} // namespace word
