#pragma once
// The floating-shape layer of the model. A floating shape is anchored to a paragraph by one
// object character (Obj_Anchor) in that paragraph; what it is and where it stands lives here,
// keyed by the character's object id. The fields cover pictures and embedded objects now and
// leave room for text boxes, lines, autoshapes, freeforms and groups.
#include <QPointF>
#include <QString>
#include <vector>

namespace word {

// Office's shape types.
enum MsoShapeType {
    msoAutoShape = 1,
    msoFreeform = 5,
    msoGroup = 6,
    msoEmbeddedOLEObject = 7,
    msoLine = 9,
    msoPicture = 13,
    msoTextBox = 17
};
enum WdWrapType {
    wdWrapSquare = 0,
    wdWrapTight = 1,
    wdWrapThrough = 2,
    wdWrapNone = 3,
    wdWrapFront = 3,
    wdWrapTopBottom = 4,
    wdWrapBehind = 5,
    wdWrapInline = 7
};
enum WdWrapSideType { wdWrapBoth = 0, wdWrapLeft = 1, wdWrapRight = 2, wdWrapLargest = 3 };
enum WdRelativeHorizontalPosition {
    wdRelativeHorizontalPositionMargin = 0,
    wdRelativeHorizontalPositionPage = 1,
    wdRelativeHorizontalPositionColumn = 2,
    wdRelativeHorizontalPositionCharacter = 3
};
enum WdRelativeVerticalPosition {
    wdRelativeVerticalPositionMargin = 0,
    wdRelativeVerticalPositionPage = 1,
    wdRelativeVerticalPositionParagraph = 2,
    wdRelativeVerticalPositionLine = 3
};

// Word refuses sizes and offsets beyond 22 inches.
constexpr double kMaxShapePoints = 1584;

struct WrapData
{
    int type = wdWrapSquare;
    int side = wdWrapBoth;
    bool allowOverlap = true;
    double top = 0, bottom = 0, left = 9, right = 9; // points
    QString polygonXml;                              // wp:wrapPolygon of tight and through wrapping
};

struct ShapeData
{
    int type = msoPicture;
    QString name;
    int docPrId = 0;
    double left = 0, top = 0, width = 0, height = 0; // points, from the references below
    int relH = wdRelativeHorizontalPositionColumn;
    int relV = wdRelativeVerticalPositionParagraph;
    bool visible = true;
    WrapData wrap;
    QString altText;
    QString hyperlinkXml; // a:hlinkClick of the drawing's properties
    qint64 zOrder = 251659264;
    bool locked = false, layoutInCell = true;
    // What the shape shows: the a:graphic element of a drawing, or the w:object of an embedded
    // object, as it came or as the layer made it.
    QString graphicXml;
    QString oleXml;
    // Later primitives: outline, fill, text and children.
    double rotation = 0;
    bool flipH = false, flipV = false;
    std::vector<QPointF> nodes;
    std::vector<int> children;
};

} // namespace word
