#include "controls/upProBar.h"

#include <QPainter>
#include <QPainterPath>

namespace controls {

upProBar::upProBar(QWidget* parent) : forms::Control<QWidget>(parent)
{
    resize(200, 18);
}

void upProBar::Max(int32_t v)
{
    max_ = v;
    update();
}

void upProBar::Min(int32_t v)
{
    min_ = v;
    update();
}

void upProBar::Value(int32_t v)
{
    // A download sets the value at every block: repaint only when it changes.
    if (v == value_)
        return;
    value_ = v;
    update();
}

void upProBar::Text(const QString& v)
{
    text_ = v;
    update();
}

void upProBar::Color(int32_t v)
{
    color_ = v;
    update();
}

void upProBar::ShowText(bool v)
{
    showText_ = v;
    update();
}

int upProBar::percent() const
{
    const double span = static_cast<double>(max_) - min_;
    if (span <= 0)
        return value_ > min_ ? 100 : 0;
    const double share = (static_cast<double>(value_) - min_) / span;
    return static_cast<int>(std::clamp(share, 0.0, 1.0) * 100.0 + 0.5 - 1e-9);
}

QString upProBar::text() const
{
    const QString share = QString::number(percent()) + "%";
    return text_.isEmpty() ? share : text_ + "  " + share;
}

void upProBar::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = std::min(5.0, r.height() / 2);
    QPainterPath track;
    track.addRoundedRect(r, radius, radius);
    QLinearGradient tg(0, r.top(), 0, r.bottom());
    tg.setColorAt(0, QColor(226, 231, 238));
    tg.setColorAt(1, QColor(245, 247, 250));
    g.fillPath(track, tg);
    const qreal w = r.width() * percent() / 100.0;
    if (w > 0) {
        QPainterPath fill;
        fill.addRoundedRect(QRectF(r.left(), r.top(), w, r.height()), radius, radius);
        QLinearGradient fg(0, r.top(), 0, r.bottom());
        if (color_) {
            const QColor c(color_ & 0xFF, (color_ >> 8) & 0xFF, (color_ >> 16) & 0xFF);
            fg.setColorAt(0, c.lighter(150));
            fg.setColorAt(0.5, c);
            fg.setColorAt(1, c.darker(115));
        } else {
            fg.setColorAt(0, QColor(122, 196, 255));
            fg.setColorAt(0.5, QColor(46, 139, 230));
            fg.setColorAt(1, QColor(30, 110, 200));
        }
        g.fillPath(fill.intersected(track), fg);
    }
    g.setPen(QColor(140, 160, 185));
    g.drawPath(track);
    if (!showText_)
        return;
    QFont f = font();
    f.setBold(true);
    g.setFont(f);
    const QString t = text();
    // the text is dark over the track and light over the filled part
    g.setPen(QColor(40, 52, 66));
    g.drawText(rect(), Qt::AlignCenter, t);
    g.setClipRect(QRectF(r.left(), r.top(), w, r.height()));
    g.setPen(Qt::white);
    g.drawText(rect(), Qt::AlignCenter, t);
}

} // namespace controls
