#pragma once
// Page setup, sections, and their headers and footers. The model holds one section: the
// document's last section properties.
#include "platform/word/model.h"
#include "platform/word/word.h"

#include <QString>
#include <memory>

namespace word {

enum WdHeaderFooterIndex {
    wdHeaderFooterPrimary = 1,
    wdHeaderFooterFirstPage = 2,
    wdHeaderFooterEvenPages = 3
};
enum WdSeekView { wdSeekMainDocument = 0, wdSeekCurrentPageHeader = 9, wdSeekCurrentPageFooter = 10 };

// Word refuses pages beyond 22 inches and below a tenth of one.
constexpr double kMaxPagePoints = 1584, kMinPagePoints = 7.2;

class TextColumns
{
public:
    TextColumns() = default;
    explicit TextColumns(std::weak_ptr<DocImpl> d) : d_(std::move(d)) {}
    int Count() const { return 1; }
    double Width() const; // the text width between the margins, points

private:
    std::weak_ptr<DocImpl> d_;
};

class PageSetup
{
public:
    PageSetup() = default;
    explicit PageSetup(std::weak_ptr<DocImpl> d) : d_(std::move(d)) {}
    // Points; a setter refuses values Word refuses and leaves the page as it was.
    double TopMargin() const;
    bool TopMargin(double v);
    double BottomMargin() const;
    bool BottomMargin(double v);
    double LeftMargin() const;
    bool LeftMargin(double v);
    double RightMargin() const;
    bool RightMargin(double v);
    double PageWidth() const;
    bool PageWidth(double v);
    double PageHeight() const;
    bool PageHeight(double v);
    int DifferentFirstPageHeaderFooter() const; // True or False
    bool DifferentFirstPageHeaderFooter(int v);
    word::TextColumns TextColumns() const { return word::TextColumns(d_); }

private:
    std::weak_ptr<DocImpl> d_;
};

// The text of a header or footer story.
class StoryRange
{
public:
    StoryRange() = default;
    StoryRange(std::weak_ptr<DocImpl> d, bool header, int index)
        : d_(std::move(d)), header_(header), index_(index)
    {
    }
    bool IsNull() const;
    // With \r for each paragraph mark, the last one included, as Word gives it.
    QString Text() const;
    bool Text(const QString& v);
    bool InsertBefore(const QString& text);
    bool InsertAfter(const QString& text);
    bool Delete();

private:
    std::weak_ptr<DocImpl> d_;
    bool header_ = true;
    int index_ = wdHeaderFooterPrimary;
};

class HeaderFooter
{
public:
    HeaderFooter() = default;
    HeaderFooter(std::weak_ptr<DocImpl> d, bool header, int index)
        : d_(std::move(d)), header_(header), index_(index)
    {
    }
    bool IsNull() const;
    bool Exists() const; // whether the document has this story
    bool IsHeader() const { return header_; }
    int Index() const { return index_; }
    StoryRange Range() const { return StoryRange(d_, header_, index_); }

private:
    std::weak_ptr<DocImpl> d_;
    bool header_ = true;
    int index_ = wdHeaderFooterPrimary;
};

class HeadersFooters
{
public:
    HeadersFooters() = default;
    HeadersFooters(std::weak_ptr<DocImpl> d, bool header) : d_(std::move(d)), header_(header) {}
    int Count() const { return 3; }
    HeaderFooter Item(int index) const; // wdHeaderFooterPrimary, FirstPage or EvenPages

private:
    std::weak_ptr<DocImpl> d_;
    bool header_ = true;
};

class Section
{
public:
    Section() = default;
    explicit Section(std::weak_ptr<DocImpl> d) : d_(std::move(d)) {}
    bool IsNull() const;
    HeadersFooters Headers() const { return HeadersFooters(d_, true); }
    HeaderFooter Headers(int index) const { return Headers().Item(index); }
    HeadersFooters Footers() const { return HeadersFooters(d_, false); }
    HeaderFooter Footers(int index) const { return Footers().Item(index); }
    word::PageSetup PageSetup() const { return word::PageSetup(d_); }

private:
    std::weak_ptr<DocImpl> d_;
};

class Sections
{
public:
    Sections() = default;
    explicit Sections(std::weak_ptr<DocImpl> d) : d_(std::move(d)) {}
    int Count() const;
    Section Item(int index) const; // 1-based
    Section First() const { return Item(1); }
    Section Last() const { return Item(Count()); }

private:
    std::weak_ptr<DocImpl> d_;
};

// The story a header or footer index names, or null when the document has none; with
// create, an empty one is made and named by the section.
BodyDocument* StoryOf(const std::shared_ptr<DocImpl>& d, bool header, int index, bool create);
// For the file reader and writer: which story each section reference names, and the
// references the section properties need for stories made since reading.
void MapHeaderFooters(DocModel& m);
QString WithStoryReferences(const DocModel& m, const QString& sectPr);

} // namespace word
