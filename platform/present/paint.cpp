#include "platform/present/paint.h"

#include <QAbstractTextDocumentLayout>
#include <QCache>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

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
    const QPointF at = TextOrigin(s, d.size().height());
    p.translate(at);
    const double w = s.wrap ? s.width : std::max(s.width, d.size().width() + s.insetL + s.insetR);
    p.setClipRect(QRectF(s.left - at.x(), std::min(0.0, s.top - at.y()), w,
                         std::max(s.height, d.size().height() + s.insetT + s.insetB)));
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette.setColor(QPalette::Text,
                         empty && s.type == msoPlaceholder ? QColor(140, 140, 140) : Qt::black);
    d.documentLayout()->draw(&p, ctx);
    PaintBullets(p, d);
    p.restore();
}

// A box for what shows no picture of its own, with what it is written in it.
void PaintLabel(QPainter& p, const QRectF& r, const QString& label)
{
    p.save();
    p.setPen(QPen(Qt::gray, 0));
    p.setBrush(QColor(235, 235, 235));
    p.drawRect(r);
    if (!label.isEmpty()) {
        QFont f;
        f.setPointSizeF(std::clamp(std::min(r.width(), r.height()) / 4, 6.0, 18.0));
        p.setFont(f);
        p.setPen(QColor(90, 90, 90));
        p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, label);
    }
    p.restore();
}

// The picture as its frame crops it: fractions of each side cut off (negative: space added).
void PaintImage(QPainter& p, const QImage& img, const QRectF& r, const QRectF& crop, const QString& label)
{
    if (img.isNull()) {
        PaintLabel(p, r, label);
        return;
    }
    const double w = img.width(), h = img.height();
    const QRectF src(QPointF(w * crop.left(), h * crop.top()),
                     QPointF(w * (1 - crop.right()), h * (1 - crop.bottom())));
    if (src.width() <= 0 || src.height() <= 0)
        return;
    p.drawImage(r, img, src);
}

void PaintDrawn(QPainter& p, const ShapeItem& s, const QRectF& r)
{
    p.save();
    if (!s.fill.isValid() && !s.line.isValid())
        p.setPen(QPen(Qt::black, 0.75)); // a frame with neither stays findable
    else
        p.setPen(s.line.isValid() ? QPen(s.line, 1.5) : QPen(Qt::NoPen));
    p.setBrush(s.fill.isValid() ? QBrush(s.fill) : QBrush(Qt::NoBrush));
    if (s.geometry == "ellipse")
        p.drawEllipse(r);
    else if (s.geometry == "roundRect")
        p.drawRoundedRect(r, std::min(r.width(), r.height()) / 6, std::min(r.width(), r.height()) / 6);
    else if (s.geometry == "triangle")
        p.drawPolygon(QPolygonF({QPointF(r.center().x(), r.top()), r.bottomRight(), r.bottomLeft()}));
    else
        p.drawRect(r);
    p.restore();
}

} // namespace

void PaintBullets(QPainter& p, const QTextDocument& d)
{
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        double x = 0;
        const QString bullet = BulletOf(b, &x);
        if (bullet.isEmpty() || !b.layout() || b.layout()->lineCount() == 0 || b.length() <= 1)
            continue;
        const QTextLine line = b.layout()->lineAt(0);
        const QRectF at = d.documentLayout()->blockBoundingRect(b);
        QTextCharFormat f = b.charFormat();
        if (b.begin() != b.end())
            f = b.begin().fragment().charFormat();
        p.save();
        p.setFont(f.font());
        p.setPen(f.foreground().style() != Qt::NoBrush ? f.foreground().color() : QColor(Qt::black));
        p.drawText(QPointF(x, at.top() + line.y() + line.ascent()), bullet);
        p.restore();
    }
}

QPointF TextOrigin(const ShapeItem& s, double textHeight)
{
    const double room = s.height - s.insetT - s.insetB - textHeight;
    return QPointF(s.left + s.insetL, s.top + s.insetT + (room > 0 ? room * s.anchor / 2 : 0));
}

void PaintShape(QPainter& p, const ShapeItem& s, bool prompts)
{
    const QRectF r(s.left, s.top, s.width, s.height);
    p.save();
    if (s.rotation != 0) {
        p.translate(r.center());
        p.rotate(s.rotation);
        p.translate(-r.center());
    }
    if (s.type == msoGroup && !s.opaque) {
        for (const ShapeItem& c : s.children)
            PaintShape(p, c, prompts);
    } else if (s.type == msoLine) {
        p.setPen(QPen(s.line, 1.5));
        p.drawLine(r.topLeft(), r.bottomRight());
    } else if (s.type == msoPicture || s.opaque) {
        PaintImage(p, s.picture.isEmpty() ? QImage() : CachedPicture(s.picture), r, s.crop,
                   s.opaque ? s.label : QStringLiteral("图片"));
    } else if (s.equation) {
        const QImage img = CachedEquation(s.linear);
        if (img.isNull() || r.isEmpty())
            return;
        // Drawn as large as the box allows, its proportions kept, in the box's middle.
        const double k = std::min(r.width() / img.width(), r.height() / img.height());
        const QSizeF size(img.width() * k, img.height() * k);
        p.drawImage(QRectF(r.center() - QPointF(size.width() / 2, size.height() / 2), size), img);
    } else {
        if (s.type == msoAutoShape)
            PaintDrawn(p, s, r);
        PaintText(p, s, prompts);
    }
    p.restore();
}

void PaintSlide(QPainter& p, const PresModel& m, const SlideItem& s, int editing, bool prompts)
{
    p.fillRect(QRectF(0, 0, m.slideWidth, m.slideHeight), s.background.isValid() ? s.background : Qt::white);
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
