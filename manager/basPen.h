#pragma once
// The screen pen of the slide show: a frameless window over the whole screen that catches the
// mouse and keeps the strokes in its own picture. Where the window system composites, the
// window is translucent over the live show; where it does not, it shows a capture of the
// screen under the strokes, taken again whenever the show changes what lies below.
#include <QImage>
#include <QLine>
#include <QPainterPath>
#include <QPen>
#include <QPoint>
#include <QPolygon>
#include <QWidget>
#include <cstdint>
#include <vector>

namespace basPen {

enum Tool : int16_t {
    Curve = 0,
    Line = 1,
    Arrow = 2,
    Triangle = 3,
    Ellipse = 4,
    Rectangle = 5,
    RoundRect = 6,
    Eraser = 7,
    Note = 8,
    NoTool = 99
};

extern int16_t PenTool;
extern int16_t PenWidth; // pixels, 3 to 8

// The arrow's three lines: barb, barb, then the shaft, all ending at the tip (x2, y2). Empty
// when both points are the same.
std::vector<QLine> ArrowLines(int x1, int y1, int x2, int y2);
// The triangle through the press point, the corner below or above it level with the release
// point, and the release point.
QPolygon TrianglePoints(int x1, int y1, int x2, int y2);
// The rectangle spanned by two points, drawn inside with a pen of that width.
QRect InsideFrame(const QPoint& a, const QPoint& b, int penWidth);
// The rounded rectangle's outline: corner ellipses 12 by 12 pixels.
QPainterPath RoundRectPath(const QPoint& a, const QPoint& b, int penWidth);
// The pen of a stroke: square ends, the eraser white and four times as wide.
QPen StrokePen(int tool, const QColor& colour, int width);
// Draws the figure of `tool` from a to b (lines, arrow, triangle, ellipse, rectangles).
void DrawFigure(QPainter& g, int tool, const QPoint& a, const QPoint& b, const QPen& pen);

class Overlay : public QWidget
{
    Q_OBJECT
public:
    explicit Overlay(bool translucent);
    bool translucent() const { return translucent_; }
    // What the window shows: the capture (or the see-through ground), the strokes and, while a
    // shape is dragged, its inverted outline.
    QImage frame() const;
    QImage strokes() const { return strokes_; }
    bool stroking() const { return stroking_; }
    void clearStrokes();
    // Takes the screen under the window again (capture mode only).
    void recapture();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void render(QPainter& g, const QRect& area) const;
    void drawNote(const QPoint& at);
    QRect figureBounds(const QPoint& a, const QPoint& b) const;
    bool translucent_;
    QImage strokes_, capture_;
    bool stroking_ = false, rubber_ = false;
    int tool_ = NoTool;
    QPoint press_, last_, rubberPoint_;
    QPen pen_;
};

// Whether the window system composites translucent windows.
bool Composited();
// Creates the overlay hidden and serves every window of the program until CloseOverlay.
void RunOverlay();
// Shows the overlay over the show (the strip stays above it) or hides it and wipes its strokes;
// gives false as the pen's callers expect.
bool ShowOverlay(bool show);
// The show changed what lies under the overlay: the strokes go, and a capture is taken anew.
void ShowChanged();
// Ends the overlay and the loop of RunOverlay.
void CloseOverlay();
// The overlay while a show runs, nullptr otherwise.
Overlay* overlay();
bool Running();

} // namespace basPen
