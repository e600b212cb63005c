#pragma once
// Drags a splitter bar with the mouse, within limits, and tells whether it moved. After
// BeginDrag the mouse events of the drag reach the window's own handlers (in its coordinates)
// until the button is released.
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace forms {

class SplitterTracker : public QObject
{
    Q_OBJECT
public:
    enum Orientation { Vertical = 1, Horizontal = 2 }; // Horizontal: a bar dragged up and down
    // Limits in pixels of the window's client area: the bar keeps at least this far from the
    // left (1), top (2), right (3) and bottom (4) edge.
    enum Limit { LimitLeft = 1, LimitTop = 2, LimitRight = 3, LimitBottom = 4 };

    explicit SplitterTracker(QObject* parent = nullptr);
    void Bar(QWidget* bar);
    QWidget* Bar() const { return bar_; }
    void Orientation(int o) { orientation_ = o; }
    int Orientation() const { return orientation_; }
    void SetLimit(int kind, int pixels);
    // Coordinates in twips: of the bar for BeginDrag, of the window for TrackDrag and EndDrag.
    void BeginDrag(QWidget* window, double x, double y);
    void TrackDrag(double x, double y);
    void EndDrag(double x, double y, bool& moved);
    bool dragging() const { return dragging_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    int clampTo(int pos) const;
    QPointer<QWidget> bar_, window_;
    int orientation_ = Horizontal;
    int limits_[5] = {0, 0, 0, 0, 0};
    bool dragging_ = false, tracked_ = false;
    int startPos_ = 0, grab_ = 0;
};

} // namespace forms
