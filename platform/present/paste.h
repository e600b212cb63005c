#pragma once
// Content coming onto a slide from the clipboard or a drop: our word processor's fragment (its
// text, pictures and equations as shapes), a picture, or plain text.
#include "platform/present/model.h"

#include <QString>
#include <vector>

class QMimeData;

namespace present {

// New shapes (ids and names not yet given) placed on the slide as PowerPoint places pasted
// content; `dataType` is a PpPasteDataType. False with the reason when nothing fits.
bool ShapesFromMime(const QMimeData* mime, int dataType, const PresModel& m, std::vector<ShapeItem>& out,
                    QString* error);
bool ShapesFromClipboard(int dataType, const PresModel& m, std::vector<ShapeItem>& out, QString* error);

} // namespace present
