#pragma once
// Pictures of a document's items as the views paint them, made without the clipboard: what a
// program shows as a preview of a shape, an inline object or a stretch of text.
#include "platform/word/word.h"

#include <QImage>

namespace word {

// The picture of an inline object at its size in the text; null when it is gone.
QImage PictureOf(const InlineShape& shape);
// A floating shape at its size (a drawn shape painted, a picture or object from its preview);
// null when it is gone or has no picture.
QImage PictureOf(const Shape& shape);
// The text of a range laid out at the page's width; null for an empty range.
QImage PictureOf(const Range& range);

} // namespace word
