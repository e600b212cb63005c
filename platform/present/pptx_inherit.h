#pragma once
// What a slide's shapes take from the slide's layout, its master and the theme: the box of a
// placeholder placed by its layout, and the text format of each paragraph level.
#include "platform/present/model.h"

#include <QMap>
#include <memory>
#include <pugixml.hpp>

namespace present {

struct InheritedBox
{
    double left = 0, top = 0, width = 0, height = 0;
    bool found = false;
};

// What a paragraph of one level shows when it sets nothing itself.
struct InheritedText
{
    CharFormat format; // `set` is 0: nothing of it is written
    int align = 0;
    QString bullet;
    double marL = 0, indent = 0;
};

// What a paragraph's properties (a:pPr, a:lvlNpPr) say of its alignment, margins and bullet.
void ApplyParagraphProps(pugi::xml_node pPr, InheritedText& t);

class Inheritance
{
public:
    explicit Inheritance(const QMap<QString, QByteArray>& parts, const QString& mainPart);
    ~Inheritance();
    // For a shape of `slidePart`; `type` empty and `idx` -1 for a shape that is no placeholder.
    // `own` is the shape's own list style (a:lstStyle), null when it has none.
    InheritedBox box(const QString& slidePart, const QString& type, int idx);
    InheritedText text(const QString& slidePart, const QString& type, int idx, int level, pugi::xml_node own);

private:
    struct Doc;
    struct Chain
    {
        std::shared_ptr<Doc> layout, master, theme;
    };
    std::shared_ptr<Doc> doc(const QString& part);
    Chain chain(const QString& slidePart);
    void apply(pugi::xml_node lvl, const Chain& c, InheritedText& t) const;
    QString themeFont(const Chain& c, const QString& face) const;

    const QMap<QString, QByteArray>& parts_;
    pugi::xml_document pres_;
    QMap<QString, std::shared_ptr<Doc>> docs_;
    QMap<QString, Chain> chains_;
};

// The placeholder of `type` and `idx` in a layout or master's shape tree; null when none matches.
pugi::xml_node MatchingPlaceholder(pugi::xml_node spTree, const QString& type, int idx, bool master);

} // namespace present
