#pragma once
// The presentation model: slides holding text boxes with runs, pictures, equations and groups.
// Every position and size is in points, from the slide's top-left corner; a group's children
// keep slide positions of their own, so that moving a group moves each child.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <functional>
#include <vector>

class QTextDocument;

namespace present {

// Office's shape types, as Shape.Type gives them.
enum MsoShapeType {
    msoAutoShape = 1,
    msoGroup = 6,
    msoEmbeddedOLEObject = 7,
    msoPicture = 13,
    msoPlaceholder = 14,
    msoTextBox = 17
};

// PowerPoint's limits for a position or a size on the slide.
constexpr double kMaxCoordinate = 169056;
// What one presentation may hold, so that a hostile file cannot exhaust memory.
constexpr int kMaxSlides = 5000;
constexpr int kMaxShapes = 100000; // in the whole presentation, group members included
constexpr int kMaxGroupDepth = 32;
constexpr int kMaxTextLength = 1'000'000; // characters of one text frame

struct CharFormat
{
    QString font = QStringLiteral("宋体");
    double size = 18; // points
    bool bold = false, italic = false;
    bool operator==(const CharFormat&) const = default;
};

struct TextRun
{
    QString text;
    CharFormat format;
};

struct TextParagraph
{
    std::vector<TextRun> runs;
    CharFormat end; // the paragraph mark's format, what typing into an empty paragraph takes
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

    bool hasTextFrame() const { return type == msoTextBox || type == msoPlaceholder || type == msoAutoShape; }
};

struct SlideItem
{
    int id = 256;
    int layout = 12; // ppLayoutBlank
    std::vector<ShapeItem> shapes;
};

struct PresModel
{
    double slideWidth = 720, slideHeight = 540; // 4:3, as Presentations.Add makes them
    std::vector<SlideItem> slides;
    int nextSlideId = 256;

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
// The frame's inner margins, as PowerPoint's defaults.
constexpr double kInsetX = 7.2, kInsetY = 3.6;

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
