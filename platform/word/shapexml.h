#pragma once
// Floating shapes as .docx carries them: a DrawingML wp:anchor, or a positioned VML shape for
// embedded objects; and the inline forms they convert from and to.
#include "platform/word/shapedata.h"

#include <QSizeF>
#include <QString>
#include <QTextCursor>
#include <pugixml.hpp>

namespace word {

// Makes the object character before `c` an anchor: it takes no room in the line.
void MakeAnchorFormat(QTextCursor& c, int id);
// What an anchor character's XML says; false when it is no floating shape.
bool ParseShapeXml(const QString& xml, ShapeData& s);
// Reads a w:drawing whose child is wp:anchor; false when it is not one.
bool ReadAnchorDrawing(pugi::xml_node drawing, ShapeData& s);
// Reads a w:object whose VML shape stands at an absolute position; false when it is inline.
bool ReadFloatingObject(pugi::xml_node object, ShapeData& s);
// The run content that writes the shape back: w:drawing with wp:anchor, or w:object.
QString FloatingShapeXml(const ShapeData& s);
// A shape made from an inline picture (w:drawing with wp:inline) or object (w:object).
bool ShapeFromInlineXml(const QString& xml, ShapeData& s);
// The inline form of a shape.
QString InlineShapeXml(const ShapeData& s);
// Changes the size an inline object's XML gives; the XML itself when it has no size.
QString ResizedInlineXml(const QString& xml, QSizeF points);
// Reads or sets descr (alternative text) and a:hlinkClick of an inline drawing's wp:docPr.
QString InlineAltText(const QString& xml);
QString WithInlineAltText(const QString& xml, const QString& text);
bool InlineHasHyperlink(const QString& xml);
QString WithoutInlineHyperlink(const QString& xml);

} // namespace word
