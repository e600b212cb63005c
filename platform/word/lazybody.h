#pragma once
// A body read from its XML and not yet built into a text document. Opening a document, reading
// its paragraphs' text and saving it needs no text document: the paragraphs' text is taken from
// the XML as the reader would build it, and the body is written back as it was read, with the
// numbering fields' results as the reader numbers them. A body holding anything whose text the
// reader makes otherwise (other fields, merged cells, ...) is built at once. Bookmarks make no
// text: they stay in the XML, and what asks for them builds the body.
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <vector>

namespace word {

class LazyBody
{
public:
    // Null when the body must be built to answer for it.
    static std::unique_ptr<LazyBody> Of(std::shared_ptr<pugi::xml_document> doc, pugi::xml_node body);

    int count() const { return int(paras_.size()); }
    // Word's text of paragraph `i` (0-based), with its mark.
    QString text(int i, bool withHidden) const;
    // Appends the body's elements but the last section's properties, as UTF-8 XML. The first
    // call gives the numbering fields the results the reader gives them, in the kept XML too.
    void appendBodyXml(QByteArray& out);
    // The largest bookmark id the body's XML holds, -1 without any: ids written elsewhere in
    // the package start after it.
    int largestBookmarkId() const { return largestBookmarkId_; }
    // Makes the LISTNUM fields plain text in the XML written from now on, as the text document's
    // conversion makes them; the XML kept stays as read, so that a body built later is built
    // from it. Gives how many fields it made text, or -1 when it cannot tell that the result
    // is the text document's (list paragraphs, a field of another form): then only the text
    // document can convert.
    int convertNumbers();

private:
    struct Para
    {
        QString text;
        QString withHidden; // empty when it is the same
    };
    struct Patch
    {
        pugi::xml_node separate;            // the separator's run; null when the field has none
        std::vector<pugi::xml_node> result; // the result's runs
        pugi::xml_node end;                 // the end's run
        QString want;
        pugi::xml_node first; // the result's run that gives its format; null for none
        pugi::xml_node keep;  // the run holding the number once applied
    };
    // A LISTNUM field whose runs are siblings from its begin to its end.
    struct ListNum
    {
        pugi::xml_node begin, end, first; // `first` as in Patch
        int patch = -1;                   // its patch, when it has one
        QString text;
    };
    friend class LazyWalk;
    std::shared_ptr<pugi::xml_document> doc_;
    pugi::xml_node body_, sectPr_;
    std::vector<Para> paras_;
    std::vector<Patch> patches_;
    std::vector<ListNum> listNums_;
    bool patched_ = false;
    bool endsWithTable_ = false;
    bool convertible_ = true, converted_ = false;
    int largestBookmarkId_ = -1;
    void applyPatches();
    void writeConverted(const std::function<void()>& write);
};

} // namespace word
