#pragma once
// Drawn shapes (text boxes, lines, rectangles, ovals, arcs) as DrawingML carries them: a
// wps:wsp in the anchor's a:graphic; and how the views paint them.
#include "platform/word/shapedata.h"

#include <QRectF>
#include <QString>
#include <pugixml.hpp>

class QPainter;

namespace word {

// Reads a wps:wsp of one of the drawn geometries into s; false (s unchanged) otherwise, and
// the graphic then stays as it came.
bool ReadDrawnShape(pugi::xml_node graphic, ShapeData& s);
// The a:graphic of a drawn shape, from its fields.
QString DrawnShapeGraphicXml(const ShapeData& s);
// Paints a drawn shape into `r` (pixels); `pxPerPt` scales the outline. False for others.
bool PaintDrawnShape(QPainter& p, const ShapeData& s, const QRectF& r, double pxPerPt);

} // namespace word
