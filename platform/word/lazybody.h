#pragma once
// A body read from its XML and not yet built into a text document. Opening a document, reading
// its paragraphs' text and saving it needs no text document: the paragraphs' text is taken from
// the XML as the reader would build it, and the body is written back as it was read, with the
// numbering fields' results as the reader numbers them. A body holding anything whose text the
// reader makes otherwise (bookmarks, other fields, merged cells, ...) is built at once.
#include <QByteArray>
#include <QString>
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
    };
    friend class LazyWalk;
    std::shared_ptr<pugi::xml_document> doc_;
    pugi::xml_node body_, sectPr_;
    std::vector<Para> paras_;
    std::vector<Patch> patches_;
    bool patched_ = false;
    bool endsWithTable_ = false;
    void applyPatches();
};

} // namespace word
