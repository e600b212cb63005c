// Pictures of a document: large inline pictures and objects float with square wrapping, or
// every floating shape goes to the right edge of the text column.
#include "engine/clsRegEx_impl.h"
#include "platform/word/pagesetup.h"
#include "platform/word/shapes.h"
#include "platform/word/word.h"

namespace {

// The inline types that float: objects, pictures, picture lines, script anchors, charts and
// diagrams; linked OLE objects and controls stay in the text.
bool floats(int type)
{
    switch (type) {
    case word::wdInlineShapeEmbeddedOLEObject:
    case word::wdInlineShapePicture:
    case word::wdInlineShapeLinkedPicture:
    case word::wdInlineShapePictureHorizontalLine:
    case 10: // wdInlineShapeScriptAnchor
    case word::wdInlineShapeChart:
    case word::wdInlineShapeDiagram:
        return true;
    default:
        return false;
    }
}

} // namespace

void clsRegEx::picShape(word::Document* wordFd, bool BloGs)
{
    if (!wordFd || wordFd->IsNull())
        return;
    // Word's one selection is in the document whose shape is selected: here, the document's own.
    const word::Selection sel(wordFd->impl());

    if (BloGs) {
        // Taller than four lines of text.
        const double limit = word::Application::LinesToPoints(4);
        for (word::InlineShape s : wordFd->InlineShapes().all())
            if (floats(s.Type()) && s.Height() > limit && s.Select())
                s.ConvertToShape(); // one Word refuses stays inline
        for (word::Shape s : wordFd->Shapes().all()) {
            if (!s.Select())
                continue;
            word::WrapFormat w = sel.ShapeRange().WrapFormat();
            w.AllowOverlap(word::True);
            w.Side(word::wdWrapBoth);
            w.DistanceTop(word::Application::CentimetersToPoints(0));
            w.DistanceBottom(word::Application::CentimetersToPoints(0));
            w.DistanceLeft(word::Application::CentimetersToPoints(0.32));
            w.DistanceRight(word::Application::CentimetersToPoints(0.32));
            w.Type(word::wdWrapSquare);
        }
        return;
    }

    const double column = wordFd->PageSetup().TextColumns().Width();
    for (word::Shape s : wordFd->Shapes().all()) {
        s.Select();
        // Left counts from the column only when the shape is placed from the column (or the
        // margin, the same edge with one column); a shape placed from the page or a character
        // would miss the column's right edge.
        const int from = s.RelativeHorizontalPosition();
        if (from != word::wdRelativeHorizontalPositionColumn &&
            from != word::wdRelativeHorizontalPositionMargin)
            s.RelativeHorizontalPosition(word::wdRelativeHorizontalPositionColumn);
        s.Left(column - s.Width());
    }
}
