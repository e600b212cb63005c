#pragma once
// The drawing primitives the drawing board builds figures with: a borderless text box, a plain
// line, a thin arrowed line, and the step that groups a figure's shapes and centres the group
// on the mouse cursor.
#include "platform/word/word.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace basTestHB {

// The names of the shapes recorded for the figure being built. Element ShapeCount always
// exists and is empty, so the list holds ShapeCount + 1 elements.
extern QStringList ShapeNames;
extern int16_t ShapeCount;

// Starts a new figure: no names recorded.
void ClearShapeNames();
// Records the name of the shape range Word has selected.
void RecordSelectedShape(word::Selection& sel);

// Each adds its shape to the selection's document, selects it and records it; a failing step
// is skipped and the next one runs.
void AddTextBox(double fontSize, double left, double top, double width, double height, const QString& text,
                int16_t alignment, word::Selection& sel, int16_t zOrder);
// heavy: 1.2 pt; otherwise Word's default width.
void AddLineShape(double x1, double y1, double x2, double y2, int16_t heavy, word::Selection& sel);
// 0.75 pt with one open arrowhead, at (x2, y2) when headAtEnd, else at (x1, y1).
void AddArrowLine(double x1, double y1, double x2, double y2, int16_t headAtEnd, word::Selection& sel);

// Groups the recorded shapes and the one selected last, wraps the group square and centres
// it on `cursor` (screen pixels). With shiftLast the last shape moves 152 pt right first, and
// is dashed when the science tools ask for it. Stops at the first failing step: false, with
// the reason in `error`.
bool GroupAtCursor(word::Selection& sel, int16_t shiftLast, QPoint cursor, QString* error = nullptr);
// The same at the mouse cursor.
bool GroupAtCursor(word::Selection& sel, int16_t shiftLast, QString* error = nullptr);

// Whether GroupAtCursor dashes the shifted shape; the science tools window sets it.
extern bool (*DashLastShape)();

} // namespace basTestHB
