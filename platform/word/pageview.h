#pragma once
#include "platform/word/shapedata.h"
// The print-layout view: the body laid out on pages of the document's size and margins, with
// headers and footers, and floating shapes at their place with the text wrapping round them.
#include "platform/word/model.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QPointer>
#include <QTextFrame>
#include <QTimer>
#include <memory>
#include <vector>

namespace word {

class DocImpl;
class DocumentView;

// Draws the floating shapes of a document laid out as one long strip (the editor and the
// panes), over its text; `offset` is where the document's origin stands in the widget.
void PaintStripShapes(QPainter& p, QTextDocument* doc, const PageLayout& ps, double zoom, QPointF offset);

// What PaintStripShapes covers of a document, without the offset.
QRectF StripShapesBounds(QTextDocument* doc, const PageLayout& ps, double zoom);
// Where PaintStripShapes draws a shape, without the offset; empty when it is not there.
QRectF StripShapeRect(QTextDocument* doc, const PageLayout& ps, double zoom, int id);

// The page (1-based) a body position falls on in print layout.
int PageOfPosition(const std::shared_ptr<DocImpl>& d, int pos);

// Where a floating shape stands on its page, in points from the page's top left corner.
struct PlacedShape
{
    int id = 0;
    int page = 0;
    QRectF rect;
    bool visible = true;
    int wrapType = 0;
    bool floated = false; // laid out by Qt as a float the text wraps round, its picture shown there
    ShapeData shape;
};

// A display copy of the body laid out on pages: floating shapes with text wrapping become
// floats, hidden text follows the view setting. Positions map back to the body's.
class PageLayoutCopy
{
public:
    explicit PageLayoutCopy(const std::shared_ptr<DocImpl>& d);
    ~PageLayoutCopy();
    QTextDocument* doc() const { return copy_.get(); }
    int pageCount() const;
    QSizeF pageSizePx() const { return pagePx_; }
    int toCopy(int bodyPos) const;
    int toBody(int copyPos) const;
    const std::vector<PlacedShape>& shapes() const { return shapes_; }

private:
    std::unique_ptr<QTextDocument> copy_;
    QSizeF pagePx_;
    std::vector<std::pair<int, int>> shifts_; // body position → copy characters inserted before it
    std::vector<PlacedShape> shapes_;
    std::vector<std::pair<int, QTextFrame*>> floats_;
};

// The print-layout view of the word-processor window: pages on a grey desk. It paints the
// layout copy and hands keys to the window's editor, which edits the body.
class PageView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    PageView(std::shared_ptr<DocImpl> d, DocumentView* editor, QWidget* parent = nullptr);
    ~PageView() override;
    // Lays the pages out again (soon, or at once).
    void relayout();
    void relayoutNow();
    // Follows the view settings: the pages are laid out again only when what they show
    // changed (hidden text, the page setup), not for a zoom, which only scales them.
    void sync();
    // The pages as laid out last; laid out first if they never were.
    const PageLayoutCopy* pages() const;
    // The widget point of a body position's caret, for tests and scrolling.
    QRect caretRect() const;
    // Page i's rectangle in the viewport.
    QRect pageRect(int page) const;
    // Where a floating shape, or the text [start, end), stands on the screen; empty when it is
    // not laid out on a page.
    QRect screenRectOfShape(int id);
    QRect screenRectOfRange(int start, int end);
    static constexpr int kGap = 16;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery q) const override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    double zoom() const;
    void forward(QEvent* e);
    void updateScroll();
    void ensureCaretVisible();
    // The body position under a viewport point; -1 off the pages.
    int positionAt(QPoint p) const;
    int shapeAt(QPoint p, int* pos) const;
    QRect caretRectAt(int bodyPos) const;
    // Hands the selection to a drag that may end in another program.
    void startDrag();
    // What a press on the page began: selecting text, moving a shape, or perhaps dragging the
    // selection somewhere else.
    enum class Press { None, Select, Shape, Text };
    Press press_ = Press::None;
    QPoint pressAt_;
    QPoint moveBy_; // how far the pressed shape has been moved, in viewport pixels
    int movingShape_ = 0;
    void paintStory(QPainter& p, bool header, int page);
    std::weak_ptr<DocImpl> d_;
    QPointer<DocumentView> editor_;
    std::unique_ptr<PageLayoutCopy> copy_;
    // What the copy was made with besides the body's text.
    struct Made
    {
        bool showHidden = false;
        PageLayout pageSetup;
        QFont font;
        bool operator==(const Made& o) const;
    };
    Made made_;
    Made now() const;
    QTimer relayout_;
    bool stale_ = false; // changed while the window was not updated
    bool followCaret_ = false;
};

} // namespace word
