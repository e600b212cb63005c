#include "platform/forms/splittertracker.h"

#include "platform/forms/twips.h"

#include <QApplication>
#include <QMouseEvent>

namespace forms {

SplitterTracker::SplitterTracker(QObject* parent) : QObject(parent) {}

void SplitterTracker::Bar(QWidget* bar)
{
    if (bar_)
        bar_->removeEventFilter(this);
    bar_ = bar;
    if (bar_)
        bar_->installEventFilter(this);
}

void SplitterTracker::SetLimit(int kind, int pixels)
{
    if (kind >= 1 && kind <= 4)
        limits_[kind] = std::max(0, pixels);
}

int SplitterTracker::clampTo(int pos) const
{
    if (!bar_ || !window_)
        return pos;
    if (orientation_ == Horizontal) {
        const int lo = limits_[LimitTop];
        const int hi = window_->height() - limits_[LimitBottom] - bar_->height();
        return std::max(lo, std::min(pos, std::max(lo, hi)));
    }
    const int lo = limits_[LimitLeft];
    const int hi = window_->width() - limits_[LimitRight] - bar_->width();
    return std::max(lo, std::min(pos, std::max(lo, hi)));
}

void SplitterTracker::BeginDrag(QWidget* window, double x, double y)
{
    if (!bar_ || !window)
        return;
    window_ = window;
    dragging_ = true;
    tracked_ = false;
    startPos_ = orientation_ == Horizontal ? bar_->y() : bar_->x();
    grab_ = orientation_ == Horizontal ? ToPixels(y) : ToPixels(x);
}

void SplitterTracker::TrackDrag(double x, double y)
{
    if (!dragging_ || !bar_)
        return;
    tracked_ = true;
    if (orientation_ == Horizontal)
        bar_->move(bar_->x(), clampTo(ToPixels(y) - grab_));
    else
        bar_->move(clampTo(ToPixels(x) - grab_), bar_->y());
}

void SplitterTracker::EndDrag(double x, double y, bool& moved)
{
    moved = false;
    if (!dragging_ || !bar_) {
        dragging_ = false;
        return;
    }
    // A drag the window never tracked (another button than the left one) leaves the bar where it was.
    if (tracked_)
        TrackDrag(x, y);
    dragging_ = false;
    moved = (orientation_ == Horizontal ? bar_->y() : bar_->x()) != startPos_;
}

bool SplitterTracker::eventFilter(QObject* o, QEvent* e)
{
    // The bar holds the mouse during the drag; hand its moves and the release to the window.
    if (o != bar_ || !window_ || !dragging_)
        return false;
    if (e->type() != QEvent::MouseMove && e->type() != QEvent::MouseButtonRelease)
        return false;
    auto* me = static_cast<QMouseEvent*>(e);
    const QPointF inWindow = window_->mapFromGlobal(me->globalPosition());
    QMouseEvent copy(me->type(), inWindow, me->globalPosition(), me->button(), me->buttons(),
                     me->modifiers());
    QApplication::sendEvent(window_, &copy);
    return true;
}

} // namespace forms
