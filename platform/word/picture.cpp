#include "platform/word/picture.h"

#include "platform/word/docimpl.h"
#include "platform/word/drawing.h"
#include "platform/word/fragment.h"
#include "platform/word/rangeimpl.h"
#include "platform/word/shapes.h"

#include <QPainter>
#include <cmath>

namespace word {

namespace {

constexpr double kPx = 96.0 / 72;

QSize PixelsOf(double wPt, double hPt)
{
    return QSize(std::max(1, int(std::lround(wPt * kPx))), std::max(1, int(std::lround(hPt * kPx))));
}

} // namespace

QImage PictureOf(const InlineShape& shape)
{
    if (shape.IsNull())
        return {};
    const Range r = shape.Range();
    auto d = LiveOf(r.data());
    if (!d)
        return {};
    QImage img = d->model.objectImage(shape.Id());
    if (img.isNull())
        return SelectionPicture(d, r.Start(), r.End());
    const QSize px = PixelsOf(shape.Width(), shape.Height());
    return img.size() == px ? img : img.scaled(px, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage PictureOf(const Shape& shape)
{
    if (shape.IsNull())
        return {};
    auto d = LiveOf(shape.Anchor().data());
    if (!d)
        return {};
    const ShapeData s = shape.data();
    const QSize px = PixelsOf(s.width, s.height);
    QImage out(px, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::white);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!PaintDrawnShape(p, s, QRectF(QPointF(0, 0), QSizeF(px)), kPx)) {
        const QImage img = d->model.objectImage(shape.Id());
        if (img.isNull())
            return {};
        p.drawImage(QRectF(QPointF(0, 0), QSizeF(px)), img);
    }
    p.end();
    return out;
}

QImage PictureOf(const Range& range)
{
    auto d = LiveOf(range.data());
    if (!d)
        return {};
    return SelectionPicture(d, range.Start(), range.End());
}

} // namespace word
