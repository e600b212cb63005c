#pragma once
// One slide's part as XML: shapes made here written out, shapes read written back as they came
// or patched where an edit changed them, and the new relationships (pictures) they need.
#include "platform/present/model.h"

#include <QMap>
#include <QSet>
#include <QStringList>

namespace present {

class SlideXmlWriter
{
public:
    // `relIds`: the ids the slide's relationships already have, not to be given again.
    SlideXmlWriter(QMap<QString, QByteArray>& parts, QSet<QString> relIds);
    // The slide part; `verbatim` tells whether it is the part as it was read, byte for byte.
    QByteArray slide(const SlideItem& s, bool* verbatim);
    QStringList rels; // <Relationship> elements the slide needs beyond its own

private:
    class Impl;
    QMap<QString, QByteArray>& parts_;
    QSet<QString> relIds_;
};

// Whether the model holds of a read shape what it held when read; `withBox` counts its box in.
bool SameAsRead(const ShapeItem& s, bool withBox);

} // namespace present
