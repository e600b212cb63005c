#pragma once
// How a slide and its shapes look, drawn in slide points (the painter maps them to pixels).
#include "platform/present/model.h"

#include <QImage>

class QPainter;
class QTextDocument;

namespace present {

// `editing`: the id of a text box being edited, drawn by its editor instead. Empty
// placeholders show their prompts only in the slide view, never in pictures of the slide.
void PaintSlide(QPainter& p, const PresModel& m, const SlideItem& s, int editing = 0, bool prompts = true);
void PaintShape(QPainter& p, const ShapeItem& s, bool prompts = true);
// Where the frame's text document stands on the slide: inside the insets, anchored at the top,
// the middle or the bottom.
QPointF TextOrigin(const ShapeItem& s, double textHeight);
// The bullets of a frame's text document, drawn where the document is drawn.
void PaintBullets(QPainter& p, const QTextDocument& d);
// A picture of the slide `width` pixels wide, for the slide list.
QImage SlideThumbnail(const PresModel& m, const SlideItem& s, int width);

} // namespace present
