#pragma once
// Ranges and paragraphs.
#include "platform/word/wdtypes.h"

#include <QString>
#include <memory>
#include <vector>

namespace word {

class Range
{
public:
    Range() = default;
    explicit Range(std::shared_ptr<RangeData> r) : r_(std::move(r)) {}
    bool IsNull() const;
    int Start() const;
    int End() const;
    void Start(int v);
    void End(int v);
    bool SetRange(int Start, int End);
    QString Text() const;
    bool Text(const QString& v);
    bool InsertBefore(const QString& text);
    bool InsertAfter(const QString& text);
    bool InsertParagraphAfter();
    bool InsertParagraphBefore();
    bool Delete();
    bool Collapse(int Direction = wdCollapseStart);
    bool Select();
    // wdWithInTable gives True or False; other types give wdUndefined.
    int Information(int Type) const;
    // The clipboard, as the selection's methods of the same names.
    bool Cut();
    bool Copy();
    bool CopyAsPicture();
    bool Paste();
    // Word's FormattedText: set from another range (of any document), this range is replaced by
    // a copy of that one with its formatting and becomes the copy; the clipboard is not used.
    word::Range FormattedText() const { return *this; }
    bool FormattedText(const word::Range& source);
    word::Font Font() const;
    word::ParagraphFormat ParagraphFormat() const;
    word::Fields Fields() const;
    word::Paragraphs Paragraphs() const;
    word::Tables Tables() const;             // tables.h
    word::InlineShapes InlineShapes() const; // shapes.h
    word::Find Find() const;
    word::Bookmarks Bookmarks() const;
    word::Document Document() const;
    std::shared_ptr<RangeData> data() const { return r_; }

private:
    std::shared_ptr<RangeData> r_;
};

class Paragraph
{
public:
    Paragraph() = default;
    explicit Paragraph(std::shared_ptr<RangeData> r) : r_(std::move(r)) {}
    word::Range Range() const;
    word::ParagraphFormat Format() const;
    bool IsNull() const;
    // The paragraph after (before) this one; null at the end (start) of the story.
    Paragraph Next(int Count = 1) const;
    Paragraph Previous(int Count = 1) const;
    // Removes the paragraph's own formatting: alignment, indents, spacing and line spacing go
    // back to those of its style.
    bool Reset();

private:
    std::shared_ptr<RangeData> r_;
};

class Paragraphs
{
public:
    Paragraphs() = default;
    Paragraphs(std::weak_ptr<DocImpl> d, int start, int end) : d_(std::move(d)), start_(start), end_(end) {}
    int Count() const;
    Paragraph Item(int index) const; // 1-based
    Paragraph First() const { return Item(1); }
    Paragraph Last() const { return Item(Count()); }
    std::vector<Paragraph> all() const;

private:
    std::weak_ptr<DocImpl> d_;
    int start_ = 0, end_ = -1;
};

} // namespace word
