#pragma once
// The floating-shape layer of the model. A floating shape is anchored to a paragraph by one
// object character (Obj_Anchor) in that paragraph; what it is and where it stands lives here,
// keyed by the character's object id. The fields cover pictures and embedded objects now and
// leave room for text boxes, lines, autoshapes, freeforms and groups.
#include <QPointF>
#include <QSizeF>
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

// Office's values for outlines and drawn shapes.
enum MsoAutoShapeType { msoShapeRectangle = 1, msoShapeOval = 9, msoShapeArc = 25 };
enum MsoLineDashStyle {
    msoLineSolid = 1,
    msoLineSquareDot = 2,
    msoLineRoundDot = 3,
    msoLineDash = 4,
    msoLineDashDot = 5,
    msoLineDashDotDot = 6,
    msoLineLongDash = 7,
    msoLineLongDashDot = 8
};
enum MsoArrowheadStyle {
    msoArrowheadNone = 1,
    msoArrowheadTriangle = 2,
    msoArrowheadOpen = 3,
    msoArrowheadStealth = 4,
    msoArrowheadDiamond = 5,
    msoArrowheadOval = 6
};
enum MsoArrowheadLength { msoArrowheadShort = 1, msoArrowheadLengthMedium = 2, msoArrowheadLong = 3 };
enum MsoArrowheadWidth { msoArrowheadNarrow = 1, msoArrowheadWidthMedium = 2, msoArrowheadWide = 3 };
enum MsoFlipCmd { msoFlipHorizontal = 0, msoFlipVertical = 1 };
enum MsoZOrderCmd {
    msoBringToFront = 0,
    msoSendToBack = 1,
    msoBringForward = 2,
    msoSendBackward = 3,
    msoBringInFrontOfText = 4,
    msoSendBehindText = 5
};
enum MsoTextOrientation { msoTextOrientationHorizontal = 1 };

struct Arrowhead
{
    int style = msoArrowheadNone;
    int length = msoArrowheadLengthMedium;
    int width = msoArrowheadWidthMedium;
};

struct LineData
{
    bool visible = true;
    double weight = 0.75; // points
    int dash = msoLineSolid;
    double transparency = 0;
    QString color = QStringLiteral("000000");
    Arrowhead begin, end;
};

struct FillData
{
    bool visible = true;
    double transparency = 0;
    QString color = QStringLiteral("FFFFFF");
};

// The paragraph settings of a text box's text.
struct TextParagraph
{
    bool set = false; // written only once the object model set them
    double linesBefore = 0, linesAfter = 0;
    bool adjustRightIndent = true, snapToGrid = true, kinsoku = true;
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
    // A drawn shape: its preset geometry ("rect", "ellipse", "arc", "line"), "freeform" or
    // "group"; empty for others.
    QString geometry;
    // A group's shapes, placed in its child space (points from its corner) that spans
    // childExtent; the group's own size scales that space.
    std::vector<ShapeData> members;
    QSizeF childExtent;
    std::vector<double> adjustments; // degrees for the arc's start and end angles
    LineData line;
    FillData fill;
    QString text; // a text box's paragraphs, separated by \r
    // How a text box's text is set: font size (0: the default), alignment (Word's values) and
    // the East Asian paragraph settings, for all its paragraphs alike.
    double textSize = 0;
    int textAlign = 0;
    TextParagraph textPara;
};

} // namespace word
