#include "platform/present/paint.h"

#include <QAbstractTextDocumentLayout>
#include <QCache>
#include <QPainter>
#include <QTextDocument>

namespace present {

namespace {

// Decoding a picture on every repaint would make dragging it slow: the last pictures drawn are
// kept, keyed by their bytes (shared, so the key holds while the shape keeps them).
QImage CachedPicture(const QByteArray& bytes)
{
    static QCache<QByteArray, QImage> cache(64 << 20); // cost: bytes of image data
    if (QImage* hit = cache.object(bytes))
        return *hit;
    QImage img = PictureImage(bytes);
    if (!img.isNull())
        cache.insert(bytes, new QImage(img), int(std::min<qint64>(img.sizeInBytes(), 64 << 20)));
    return img;
}

QImage CachedEquation(const QString& linear)
{
    static QCache<QString, QImage> cache(200);
    if (QImage* hit = cache.object(linear))
        return *hit;
    const QImage img = EquationImage(linear);
    cache.insert(linear, new QImage(img));
    return img;
}

void PaintText(QPainter& p, const ShapeItem& s, bool prompts)
{
    QTextDocument d;
    FrameToDocument(s, d);
    const bool empty = FrameLength(s) == 0;
    if (empty && s.type == msoPlaceholder) {
        if (!prompts)
            return;
        // An empty placeholder shows its prompt, as PowerPoint's normal view does.
        const QString prompt = s.placeholder.contains("itle") && s.placeholder != "subTitle"
                                   ? QStringLiteral("单击此处添加标题")
                               : s.placeholder == "subTitle" ? QStringLiteral("单击此处添加副标题")
                                                             : QStringLiteral("单击此处添加文本");
        ShapeItem hint = s;
        SetFrameText(hint, prompt);
        FrameToDocument(hint, d);
        p.save();
        p.setPen(QPen(QColor(140, 140, 140), 0, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(s.left, s.top, s.width, s.height));
        p.restore();
        d.setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    }
    p.save();
    p.translate(s.left + kInsetX, s.top + kInsetY);
    p.setClipRect(QRectF(-kInsetX, -kInsetY, s.width, std::max(s.height, d.size().height() + 2 * kInsetY)));
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette.setColor(QPalette::Text,
                         empty && s.type == msoPlaceholder ? QColor(140, 140, 140) : Qt::black);
    d.documentLayout()->draw(&p, ctx);
    p.restore();
}

void PaintImage(QPainter& p, const QImage& img, const QRectF& r)
{
    if (img.isNull()) {
        p.save();
        p.setPen(QPen(Qt::gray, 0));
        p.setBrush(QColor(235, 235, 235));
        p.drawRect(r);
        p.restore();
        return;
    }
    p.drawImage(r, img);
}

} // namespace

void PaintShape(QPainter& p, const ShapeItem& s, bool prompts)
{
    const QRectF r(s.left, s.top, s.width, s.height);
    if (s.type == msoGroup) {
        for (const ShapeItem& c : s.children)
            PaintShape(p, c, prompts);
    } else if (s.type == msoPicture) {
        PaintImage(p, CachedPicture(s.picture), r);
    } else if (s.equation) {
        const QImage img = CachedEquation(s.linear);
        if (img.isNull() || r.isEmpty())
            return;
        // Drawn as large as the box allows, its proportions kept, in the box's middle.
        const double k = std::min(r.width() / img.width(), r.height() / img.height());
        const QSizeF size(img.width() * k, img.height() * k);
        p.drawImage(QRectF(r.center() - QPointF(size.width() / 2, size.height() / 2), size), img);
    } else {
        if (s.type == msoAutoShape) {
            p.save();
            p.setPen(QPen(Qt::black, 0.75));
            p.drawRect(r);
            p.restore();
        }
        PaintText(p, s, prompts);
    }
}

void PaintSlide(QPainter& p, const PresModel& m, const SlideItem& s, int editing, bool prompts)
{
    p.fillRect(QRectF(0, 0, m.slideWidth, m.slideHeight), Qt::white);
    for (const ShapeItem& it : s.shapes)
        if (it.id != editing)
            PaintShape(p, it, prompts);
}

QImage SlideThumbnail(const PresModel& m, const SlideItem& s, int width)
{
    const double k = width / std::max(1.0, m.slideWidth);
    QImage img(QSize(width, std::max(1, int(m.slideHeight * k))), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(k, k);
    PaintSlide(p, m, s, 0, false);
    return img;
}

} // namespace present
