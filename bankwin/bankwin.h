#pragma once
// Small window routines the programs' main windows share: colours, toolbar backgrounds, list
// headers, pictures and pointers.
#include "platform/forms/listview.h"
#include "platform/forms/toolbar.h"

#include <QColor>
#include <QCursor>
#include <QImage>
#include <cstdint>

namespace bankwin {

// An OLE colour (system colours such as &H8000000F included) as an RGB value; &HFFFF when it
// cannot be translated.
int32_t TranslateOleColor(int32_t colour, int palette = 0);
void SetPatternBackground(forms::Toolbar* toolbar, const QImage& pattern);
void SetSolidBackground(forms::Toolbar* toolbar, int32_t colour);
void FlattenListHeader(forms::ListView* list);

// A vertical gradient picture.
QImage Gradient(int w, int h, const QColor& top, const QColor& bottom);
// A filled arrow pointing up or down, for the question pane's navigation pointer.
QCursor ArrowCursor(bool up);

} // namespace bankwin
