#pragma once
// Inline shapes (pictures and objects standing in the text) and floating shapes (anchored to a
// paragraph, placed by position and wrapping). Handles name their object by id, so that they
// keep working across edits and report failure once it is gone.
#include "platform/word/shapedata.h"
#include "platform/word/word.h"

#include <QPointF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace word {

class InlineShape;
class Shape;
class ShapeRange;

// Inline shape types, with Word's values.
enum WdInlineShapeType {
    wdInlineShapeEmbeddedOLEObject = 1,
    wdInlineShapeLinkedOLEObject = 2,
    wdInlineShapePicture = 3,
    wdInlineShapeLinkedPicture = 4,
    wdInlineShapeOLEControlObject = 5,
    wdInlineShapeHorizontalLine = 6,
    wdInlineShapePictureHorizontalLine = 7,
    wdInlineShapeChart = 12,
    wdInlineShapeDiagram = 13
};
enum WdSelectionType {
    wdSelectionIP = 1,
    wdSelectionNormal = 2,
    wdSelectionInlineShape = 7,
    wdSelectionShape = 8
};

// The hyperlink of a picture; Delete leaves the picture without it.
class ShapeHyperlink
{
public:
    ShapeHyperlink() = default;
    ShapeHyperlink(std::weak_ptr<DocImpl> d, int id) : d_(std::move(d)), id_(id) {}
    bool Exists() const;
    bool Delete();

private:
    std::weak_ptr<DocImpl> d_;
    int id_ = 0;
};

class InlineShape
{
public:
    InlineShape() = default;
    InlineShape(std::weak_ptr<DocImpl> d, int id) : d_(std::move(d)), id_(id) {}
    bool IsNull() const;
    int Type() const;
    double Width() const; // points
    bool Width(double v); // false for a size Word refuses
    double Height() const;
    bool Height(double v);
    bool Select();
    bool Delete();
    word::Range Range() const;
    QString AlternativeText() const;
    bool AlternativeText(const QString& v);
    ShapeHyperlink Hyperlink() const { return ShapeHyperlink(d_, id_); }
    // Makes it a floating shape anchored to its paragraph, in front of the text.
    word::Shape ConvertToShape();
    int Id() const { return id_; }

private:
    std::weak_ptr<DocImpl> d_;
    int id_ = 0;
};

// Opens an object class's editor on a new object inserted at a range and gives the new
// object; the program that owns the editor registers it (the equation editor for
// "Equation.3"). A handler that fails returns a null shape and says why through
// Application::setError. A null handler removes the class's.
using OleObjectHandler = std::function<InlineShape(const word::Range& at, const QString& classType)>;
void RegisterOleObjectHandler(const QString& classType, OleObjectHandler handler);

class InlineShapes
{
public:
    InlineShapes() = default;
    InlineShapes(std::weak_ptr<DocImpl> d, int start, int end) : d_(std::move(d)), start_(start), end_(end) {}
    int Count() const;
    InlineShape Item(int index) const; // 1-based
    std::vector<InlineShape> all() const;
    auto begin() const { return (cache_ = all()).begin(); }
    auto end() const { return cache_.end(); }
    // Inserts an object of `ClassType` at `Range` (the start of this collection's range when
    // null) and opens its editor.
    InlineShape AddOLEObject(const QString& ClassType, const QString& FileName = {}, bool LinkToFile = false,
                             bool DisplayAsIcon = false, const QString& IconFileName = {}, int IconIndex = 0,
                             const QString& IconLabel = {}, const word::Range& Range = {});

private:
    std::weak_ptr<DocImpl> d_;
    int start_ = 0, end_ = -1;
    mutable std::vector<InlineShape> cache_;
};

// Wrapping of one shape or of every shape of a range; reading gives the first one's.
class WrapFormat
{
public:
    WrapFormat() = default;
    WrapFormat(std::weak_ptr<DocImpl> d, std::vector<int> ids) : d_(std::move(d)), ids_(std::move(ids)) {}
    int Type() const;
    bool Type(int v);
    int Side() const;
    bool Side(int v);
    int AllowOverlap() const; // True or False
    bool AllowOverlap(int v);
    double DistanceTop() const;
    bool DistanceTop(double v);
    double DistanceBottom() const;
    bool DistanceBottom(double v);
    double DistanceLeft() const;
    bool DistanceLeft(double v);
    double DistanceRight() const;
    bool DistanceRight(double v);

private:
    bool change(const std::function<bool(ShapeData&)>& f);
    ShapeData first() const;
    std::weak_ptr<DocImpl> d_;
    std::vector<int> ids_;
};

// The outline of a drawn shape; of a group, its members' outlines.
class LineFormat
{
public:
    LineFormat() = default;
    LineFormat(std::weak_ptr<DocImpl> d, int id) : d_(std::move(d)), ids_{id} {}
    LineFormat(std::weak_ptr<DocImpl> d, std::vector<int> ids) : d_(std::move(d)), ids_(std::move(ids)) {}
    int Visible() const; // True or False
    bool Visible(int v);
    double Weight() const; // points
    bool Weight(double v);
    int DashStyle() const;
    bool DashStyle(int v);
    double Transparency() const; // 0 to 1
    bool Transparency(double v);
    int BeginArrowheadStyle() const;
    bool BeginArrowheadStyle(int v);
    int BeginArrowheadLength() const;
    bool BeginArrowheadLength(int v);
    int BeginArrowheadWidth() const;
    bool BeginArrowheadWidth(int v);
    int EndArrowheadStyle() const;
    bool EndArrowheadStyle(int v);
    int EndArrowheadLength() const;
    bool EndArrowheadLength(int v);
    int EndArrowheadWidth() const;
    bool EndArrowheadWidth(int v);

private:
    std::weak_ptr<DocImpl> d_;
    std::vector<int> ids_; // a range's shapes: reading gives the first one's, setting sets all
};

class FillFormat
{
public:
    FillFormat() = default;
    FillFormat(std::weak_ptr<DocImpl> d, int id) : d_(std::move(d)), ids_{id} {}
    FillFormat(std::weak_ptr<DocImpl> d, std::vector<int> ids) : d_(std::move(d)), ids_(std::move(ids)) {}
    int Visible() const; // True or False
    bool Visible(int v);
    double Transparency() const; // 0 to 1
    bool Transparency(double v);

private:
    std::weak_ptr<DocImpl> d_;
    std::vector<int> ids_; // a range's shapes: reading gives the first one's, setting sets all
};

// A text box's text, paragraphs separated by \r.
class ShapeTextRange
{
public:
    ShapeTextRange() = default;
    ShapeTextRange(std::weak_ptr<DocImpl> d, int id) : d_(std::move(d)), id_(id) {}
    QString Text() const;
    bool Text(const QString& v);

private:
    std::weak_ptr<DocImpl> d_;
    int id_ = 0;
};

class TextFrame
{
public:
    TextFrame() = default;
    TextFrame(std::weak_ptr<DocImpl> d, int id) : d_(std::move(d)), id_(id) {}
    int HasText() const; // True or False
    ShapeTextRange TextRange() const { return ShapeTextRange(d_, id_); }

private:
    std::weak_ptr<DocImpl> d_;
    int id_ = 0;
};

// The adjustment values of a drawn shape (an arc's start and end angles, in degrees).
class Adjustments
{
public:
    Adjustments() = default;
    Adjustments(std::weak_ptr<DocImpl> d, int id) : d_(std::move(d)), id_(id) {}
    int Count() const;
    double Item(int index) const; // 1-based
    bool Item(int index, double v);

private:
    std::weak_ptr<DocImpl> d_;
    int id_ = 0;
};

class Shape
{
public:
    Shape() = default;
    Shape(std::weak_ptr<DocImpl> d, int id) : d_(std::move(d)), id_(id) {}
    bool IsNull() const;
    int Type() const; // msoPicture, msoEmbeddedOLEObject, ...
    QString Name() const;
    bool Name(const QString& v);
    double Left() const; // points from the horizontal reference
    bool Left(double v);
    double Top() const;
    bool Top(double v);
    double Width() const;
    bool Width(double v);
    double Height() const;
    bool Height(double v);
    bool IncrementLeft(double v);
    bool IncrementTop(double v);
    int RelativeHorizontalPosition() const;
    bool RelativeHorizontalPosition(int v);
    int RelativeVerticalPosition() const;
    bool RelativeVerticalPosition(int v);
    int Visible() const; // True or False
    bool Visible(int v);
    QString AlternativeText() const;
    bool AlternativeText(const QString& v);
    ShapeHyperlink Hyperlink() const { return ShapeHyperlink(d_, id_); }
    word::WrapFormat WrapFormat() const { return word::WrapFormat(d_, {id_}); }
    // The paragraph mark's neighbour the shape hangs on.
    word::Range Anchor() const;
    bool Select();
    bool Delete();
    InlineShape ConvertToInlineShape();
    int Id() const { return id_; }
    ShapeData data() const;
    // Drawn shapes.
    int AutoShapeType() const; // 0 for shapes that are not drawn
    word::LineFormat Line() const { return word::LineFormat(d_, id_); }
    word::FillFormat Fill() const { return word::FillFormat(d_, id_); }
    word::TextFrame TextFrame() const { return word::TextFrame(d_, id_); }
    word::Adjustments Adjustments() const { return word::Adjustments(d_, id_); }
    double Rotation() const; // degrees, clockwise
    bool Rotation(double v);
    bool Flip(int cmd);
    bool ZOrder(int cmd);

private:
    std::weak_ptr<DocImpl> d_;
    int id_ = 0;
};

// Word refuses freeforms of more nodes.
constexpr int kMaxFreeformNodes = 10000;
enum MsoSegmentType { msoSegmentLine = 0, msoSegmentCurve = 1 };
enum MsoEditingType { msoEditingAuto = 0, msoEditingCorner = 1 };

// Collects the nodes of a freeform in points from the page's corner; ConvertToShape makes the
// shape. A builder that refused a node refuses the rest.
class FreeformBuilder
{
public:
    FreeformBuilder() = default;
    FreeformBuilder(std::weak_ptr<DocImpl> d, QPointF start) : d_(std::move(d)), nodes_{start} {}
    bool AddNodes(int SegmentType, int EditingType, double X1, double Y1, double X2 = 0, double Y2 = 0,
                  double X3 = 0, double Y3 = 0);
    word::Shape ConvertToShape(const word::Range& Anchor = {});

private:
    std::weak_ptr<DocImpl> d_;
    std::vector<QPointF> nodes_;
};

class Shapes
{
public:
    Shapes() = default;
    explicit Shapes(std::weak_ptr<DocImpl> d) : d_(std::move(d)) {}
    int Count() const;
    Shape Item(int index) const; // 1-based
    Shape Item(const QString& name) const;
    std::vector<Shape> all() const;
    auto begin() const { return (cache_ = all()).begin(); }
    auto end() const { return cache_.end(); }
    // New drawn shapes in front of the text, anchored to the first paragraph of `Anchor`
    // (of the selection when null) and placed from the page's edges, or from the anchor's
    // column and paragraph when one is given. A null shape for a size Word refuses.
    Shape AddTextbox(int Orientation, double Left, double Top, double Width, double Height,
                     const word::Range& Anchor = {});
    Shape AddLine(double BeginX, double BeginY, double EndX, double EndY, const word::Range& Anchor = {});
    Shape AddShape(int Type, double Left, double Top, double Width, double Height,
                   const word::Range& Anchor = {});
    // A null builder (and the reason told) for a bad editing type or point.
    FreeformBuilder BuildFreeform(int EditingType, double X1, double Y1);
    // A floating picture from a file, placed at the anchor's paragraph (the selection's when
    // null); a linked picture keeps only the file's name. A null shape for a file that is not
    // a picture or cannot be read.
    Shape AddPicture(const QString& FileName, bool LinkToFile = false, bool SaveWithDocument = true,
                     double Left = 0, double Top = 0, double Width = -1, double Height = -1,
                     const word::Range& Anchor = {});
    Shape AddPicture(const QString& FileName, bool LinkToFile, bool SaveWithDocument,
                     const word::Range& Anchor)
    {
        return AddPicture(FileName, LinkToFile, SaveWithDocument, 0, 0, -1, -1, Anchor);
    }
    // The shapes of these names, each once; an empty range (and the reason told) when the list is
    // empty or a name is unknown.
    ShapeRange Range(const QStringList& names) const;

    // Adds a drawn shape from its fields; for the builders.
    Shape addDrawn(ShapeData s, const word::Range& anchor);

private:
    std::weak_ptr<DocImpl> d_;
    mutable std::vector<Shape> cache_;
};

// Reads, changes and writes back one floating shape in one undoable step; false (with the
// reason told) when it is gone or f refuses.
bool ChangeShape(const std::shared_ptr<DocImpl>& d, int id, const std::function<bool(ShapeData&)>& f);

// The floating shapes of a selection.
class ShapeRange
{
public:
    ShapeRange() = default;
    ShapeRange(std::weak_ptr<DocImpl> d, std::vector<int> ids) : d_(std::move(d)), ids_(std::move(ids)) {}
    int Count() const;
    Shape Item(int index) const; // 1-based
    auto begin() const { return (cache_ = shapes()).begin(); }
    auto end() const { return cache_.end(); }
    word::WrapFormat WrapFormat() const { return word::WrapFormat(d_, ids_); }
    // The first shape's; setting applies to all.
    QString Name() const;
    double Left() const;
    bool Left(double v);
    double Top() const;
    bool Top(double v);
    bool Select();
    bool Delete();
    InlineShape ConvertToInlineShape(); // of a range of one shape
    // The formatting of every shape of the range.
    int Type() const;
    bool Name(const QString& v);
    double Width() const;
    bool Width(double v);
    double Height() const;
    bool Height(double v);
    bool IncrementLeft(double v);
    bool IncrementTop(double v);
    int RelativeHorizontalPosition() const;
    bool RelativeHorizontalPosition(int v);
    int RelativeVerticalPosition() const;
    bool RelativeVerticalPosition(int v);
    int Visible() const;
    bool Visible(int v);
    double Rotation() const;
    bool Rotation(double v);
    bool Flip(int cmd);
    bool ZOrder(int cmd);
    word::LineFormat Line() const { return word::LineFormat(d_, ids_); }
    word::FillFormat Fill() const { return word::FillFormat(d_, ids_); }
    word::TextFrame TextFrame() const { return word::TextFrame(d_, ids_.empty() ? 0 : ids_.front()); }
    // Makes one group of the range's drawn shapes, anchored where the first of them in the
    // document is; a null shape (and the reason told) for fewer than two shapes, shapes that
    // are gone or are not drawn, or places that cannot share one reference.
    Shape Group();

private:
    std::vector<Shape> shapes() const;
    bool each(const std::function<bool(Shape&)>& f);
    std::weak_ptr<DocImpl> d_;
    std::vector<int> ids_;
    mutable std::vector<Shape> cache_;
};

// A selection that is exactly one text box types into it and formats its text: the box's id
// (0 otherwise), and changing the box's text settings in one undoable step.
int SelectedTextBox(const std::shared_ptr<DocImpl>& d);
int SelectedTextBox(const std::shared_ptr<RangeData>& r);
bool ChangeSelectedTextBox(const std::shared_ptr<RangeData>& r, const std::function<void(ShapeData&)>& f);

// For Selection: the floating shapes whose anchors it covers, and whether it is exactly one
// inline shape (wdSelectionInlineShape) or one floating shape (wdSelectionShape); 0 otherwise.
ShapeRange ShapesOfSelection(const std::shared_ptr<DocImpl>& d);
int ObjectSelectionType(const std::shared_ptr<DocImpl>& d);

} // namespace word
