#pragma once
// The presentation model: slides holding text boxes with runs, pictures, equations, groups,
// drawn shapes and the objects it keeps without editing them (tables, charts...).
// Every position and size is in points, from the slide's top-left corner; a group's children
// keep slide positions of their own, so that moving a group moves each child.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QMap>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QTextBlock;
class QTextCharFormat;
class QTextDocument;

namespace present {

// Office's shape types, as Shape.Type gives them.
enum MsoShapeType {
    msoAutoShape = 1,
    msoChart = 3,
    msoGroup = 6,
    msoEmbeddedOLEObject = 7,
    msoLine = 9,
    msoPicture = 13,
    msoPlaceholder = 14,
    msoMedia = 16,
    msoTextBox = 17,
    msoTable = 19,
    msoSmartArt = 24
};

// PowerPoint's limits for a position or a size on the slide.
constexpr double kMaxCoordinate = 169056;
// What one presentation may hold, so that a hostile file cannot exhaust memory.
constexpr int kMaxSlides = 5000;
constexpr int kMaxShapes = 100000; // in the whole presentation, group members included
constexpr int kMaxGroupDepth = 32;
constexpr int kMaxTextLength = 1'000'000; // characters of one text frame

// A run's format. The values are what the run shows; `set` says which of them the file or an
// edit gave the run itself; the others it takes from its placeholder, layout or master, and they
// are not written.
struct CharFormat
{
    enum : quint8 { Font = 1, Size = 2, Bold = 4, Italic = 8, All = 15 };
    QString font = QStringLiteral("宋体");
    double size = 18; // points
    bool bold = false, italic = false;
    quint8 set = All;
    QColor colour;          // how the run shows, as its properties say; invalid: the text colour
    bool underline = false; // the same
    QString rPr;            // the run properties as read (colour, underline, hyperlink...), kept as XML
    QString field;          // a field (slide number, date) as read, without its text; empty for plain text
    bool operator==(const CharFormat&) const = default;
};

struct TextRun
{
    QString text;
    CharFormat format;
    bool operator==(const TextRun&) const = default;
};

struct TextParagraph
{
    std::vector<TextRun> runs;
    CharFormat end; // the paragraph mark's format, what typing into an empty paragraph takes
    QString pPr;    // the paragraph properties as read, kept as XML
    int align = 0;  // how it shows: Qt::AlignLeft, AlignHCenter, AlignRight, AlignJustify
    QString bullet; // how it shows: its bullet, its left margin and its first line's indent
    double marL = 0, indent = 0;
    bool operator==(const TextParagraph&) const = default;
};

// A shape as it was read: written back as it came while nothing the model holds of it changed,
// and otherwise patched where it changed.
struct ShapeOrigin
{
    QString xml;         // the element, verbatim
    bool member = false; // read inside a group: its xml's box is in the group's child space
    int id = 0;
    QString name;
    double left = 0, top = 0, width = 0, height = 0;
    std::vector<TextParagraph> paragraphs;
    QStringList paragraphXml; // each a:p as read
    QString linear;
    std::vector<int> children;
};

struct ShapeItem
{
    int id = 0;
    int type = msoTextBox;
    QString name;
    double left = 0, top = 0, width = 0, height = 0;
    std::vector<TextParagraph> paragraphs; // text boxes and placeholders
    QString placeholder;                   // "ctrTitle", "subTitle", "title", "body"
    QByteArray picture;                    // pictures: the file's bytes
    QString pictureType;                   // "png", "jpeg", "gif"
    bool equation = false;                 // an equation: `linear` in a text box as Office Math
    QString linear;
    std::vector<ShapeItem> children; // groups
    // Objects the model keeps without editing them (tables, charts, SmartArt, OLE objects,
    // connectors...): shown as their stored picture or as a box labelled `label`.
    bool opaque = false;
    QString label;
    QString progId; // an OLE object's
    // How the shape shows, as read.
    double rotation = 0; // degrees clockwise
    bool wrap = true;
    int anchor = 0; // text at the top (0), the middle (1) or the bottom (2)
    double insetL = 7.2, insetT = 3.6, insetR = 7.2, insetB = 3.6;
    bool autoFit = true; // the box grows and shrinks with its text
    QRectF crop;         // pictures: the part of each side cut off, fractions of the picture
    QString geometry;    // drawn shapes: the preset ("rect", "ellipse", "roundRect"...)
    QColor fill, line;   // drawn shapes: invalid when none
    std::shared_ptr<const ShapeOrigin> origin; // null for shapes made here

    bool hasTextFrame() const
    {
        return !opaque && (type == msoTextBox || type == msoPlaceholder || type == msoAutoShape);
    }
};

// A slide as it was read: its part, written back byte for byte while nothing on it changed.
struct SlideOrigin
{
    QString part;
    QString relId; // in the presentation's relationships
    QByteArray bytes;
    std::vector<int> shapes;
};

struct SlideItem
{
    int id = 256;
    int layout = 12; // ppLayoutBlank
    std::vector<ShapeItem> shapes;
    QColor background;                         // the slide's own solid background, as read; invalid: white
    std::shared_ptr<const SlideOrigin> origin; // null for slides made here
};

struct PresModel
{
    double slideWidth = 720, slideHeight = 540; // 4:3, as Presentations.Add makes them
    std::vector<SlideItem> slides;
    int nextSlideId = 256;
    // The package as read, every part of it; written back with the slides and what they name.
    QMap<QString, QByteArray> parts;
    QString mainPart; // the presentation part

    SlideItem* slideById(int id);
    int slideIndex(int id) const; // 0-based, -1 when gone
    int shapeCount() const;       // group members included
};

// Finds a shape anywhere on the slide (inside groups too); `parent` gets the list holding it.
ShapeItem* FindShape(SlideItem& s, int id, std::vector<ShapeItem>** parent = nullptr);
// Visits every shape, group members after their group.
void ForEachShape(std::vector<ShapeItem>& shapes, const std::function<void(ShapeItem&)>& f);
int NextShapeId(const SlideItem& s);
// A group's box is the union of its members'.
void FitGroup(ShapeItem& g);
void MoveShape(ShapeItem& s, double dx, double dy);
// Sets the box; a group's members are scaled with it.
void SetShapeBox(ShapeItem& s, double left, double top, double width, double height);

// A line break inside a paragraph, as PowerPoint's text gives it (vertical tab).
constexpr char16_t kLineBreak = 11;

// Text of a frame, paragraphs separated by \r as PowerPoint gives them, line breaks as \v.
QString FrameText(const ShapeItem& s);
int FrameLength(const ShapeItem& s);
// Inserts at `pos` (0-based); \r, \n and \r\n each end a paragraph, \v breaks the line. The text takes
// `format`, or the format at `pos` when null.
void InsertFrameText(ShapeItem& s, int pos, const QString& text, const CharFormat* format = nullptr);
void RemoveFrameText(ShapeItem& s, int start, int end);
void SetFrameText(ShapeItem& s, const QString& text);
// Changes the format of [start, end); an empty range changes nothing.
void FormatFrameText(ShapeItem& s, int start, int end, const std::function<void(CharFormat&)>& f);
// The format of the character before `pos` (of the first one at 0).
CharFormat FormatAt(const ShapeItem& s, int pos);

// The frame's text as a text document whose unit is the point, for layout, painting and
// editing; and the frame taken back from one.
void FrameToDocument(const ShapeItem& s, QTextDocument& d);
void DocumentToFrame(const QTextDocument& d, ShapeItem& s);
// The format text typed at a place of such a document takes: that of the text before it, but
// never a field's (typed after a slide number, it is text of its own).
QTextCharFormat TypedFormat(const QTextCharFormat& at);
// The frame's inner margins, as PowerPoint's defaults.
constexpr double kInsetX = 7.2, kInsetY = 3.6;
// A paragraph's bullet in a document from FrameToDocument, and where it stands (points from the
// text's left); empty when it has none.
QString BulletOf(const QTextBlock& b, double* x);
// The width the frame's text is laid out in; 0 when it does not wrap.
double TextWidth(const ShapeItem& s);

// Text boxes grow and shrink to their text, as PowerPoint sizes the boxes AddTextbox makes.
void FitTextHeight(ShapeItem& s);
// A picture's decoded image; null when the bytes are no picture or too large.
QImage PictureImage(const QByteArray& bytes);
// Keeps PNG, JPEG and GIF bytes as they are and stores any other picture as PNG.
void SetPictureBytes(ShapeItem& s, const QByteArray& bytes, const QImage& img);
QByteArray PngBytes(const QImage& img);
// The image of an equation, drawn at `pointSize`.
QImage EquationImage(const QString& linear, double pointSize = 20);

} // namespace present
