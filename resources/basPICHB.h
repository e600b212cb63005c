#pragma once
// The drawing board's thumbnails: how a picture is fitted into a button, how the buttons are
// laid out in the strip, and the rules the panel's commands follow.
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>

namespace basPICHB {

// Where a source of srcW × srcH pixels lands in a destination of `dst`: scaled by the width
// ratio for a wide source and by the height ratio otherwise (so a tall destination may clip
// it), sizes rounded half to even, centred by rounding down. Empty for an empty source.
QRect ThumbRect(QSize dst, int srcW, int srcH);
// Clears `dst` (white) and paints the rectangle (0, 0, frames × srcW, srcH) of `src` smoothly
// scaled into ThumbRect.
QImage DrawThumbnail(const QImage& src, QSize dst, int frames, int srcW, int srcH);
// Paints what `src` shows, the white round it left out, as large as `dst` holds it with its
// proportions kept, centred on white: a formula's line fills its wide button.
QImage FitThumbnail(const QImage& src, QSize dst);

// The strip of `count` buttons of w × h in `cols` columns, beside a window of frameHeight.
struct StripLayout
{
    QVector<QRect> buttons;
    QSize slide;       // one spare row when count is a multiple of cols
    int scrollMax = 0; // 0 when everything fits
    bool scrollEnabled = false;
    int smallChange = 1, largeChange = 1;
};
StripLayout ArrangeLayout(int count, int cols, int w, int h, int frameHeight);

// The docked panel's left edge for a cursor at cursorX: in full view while the cursor is right
// of the docked edge, else half beyond the screen's right edge.
int PanelLeft(int cursorX, int screenWidth, int windowWidth);

// A new category's name: four characters, none of them single-byte. Ends: a wrong length
// (the command ends), Ask: a single-byte character (the name is asked again), Use.
enum class NameCheck { Ends, Ask, Use };
NameCheck CheckCategoryName(const QString& name);
bool IsFormulaCategory(const QString& name);

// Which item of the category document a thumbnail stands for.
enum class ItemKind { None, InlineShape, FloatingShape, Paragraph };
struct Item
{
    ItemKind kind = ItemKind::None;
    int number = 0; // 1-based in its collection
};

} // namespace basPICHB

class QMimeData;

namespace basPICHB {

// Keeps what the system clipboard holds while the drawing board moves an item through it,
// and puts it back at the end of the scope, so the user's clipboard survives an insertion.
class KeepClipboard
{
public:
    KeepClipboard();
    ~KeepClipboard();
    KeepClipboard(const KeepClipboard&) = delete;
    KeepClipboard& operator=(const KeepClipboard&) = delete;

private:
    QMimeData* saved_ = nullptr;
};

} // namespace basPICHB
