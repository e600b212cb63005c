#pragma once
// What content names in its package, carried along when the content moves into another
// document: styles (merged by name as Word merges them), lists and relationships.
#include "platform/word/model.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <memory>
#include <pugixml.hpp>

namespace word {

class Carry
{
public:
    Carry(DocModel& dst, const DocModel& src);
    ~Carry();
    Carry(const Carry&) = delete;
    Carry& operator=(const Carry&) = delete;

    // The destination's id for a style of the source: the destination's style of the same
    // name, or a copy of the source's definition; empty when the source does not define it.
    QString style(const QString& id);
    // `xml` (elements, or kept openings that are no whole element) with the style, list and
    // relationship ids it names made the destination's; references that cannot be carried are
    // left out. With `strict`, a relationship that cannot be carried gives an empty result;
    // `media` gets the part of a picture it shows.
    QString xml(const QString& xml, bool strict = false, QString* media = nullptr);
    // Attributes of an element (` r:id="rId3" w:history="1"`), likewise.
    QString attributes(const QString& attrs);
    // Writes the destination's styles and lists when anything was added to them.
    void finish();

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// The ids a package defines, for writing only references that resolve.
struct DefinedIds
{
    QSet<QString> styles, lists;
    bool known = false; // false for a package without styles, which says nothing of what it defines
    static DefinedIds Of(const QMap<QString, QByteArray>& parts, const QMap<QString, QString>& rels,
                         const QMap<QString, QString>& relTypes);
};

// Takes out of the part's tree the style references and list properties whose styles and lists
// the package does not define: Word reads them as the default style and no list, and writes
// them no more. A package without styles is left as it is.
void DropUndefinedReferences(pugi::xml_node root, const DefinedIds& ids);

} // namespace word
