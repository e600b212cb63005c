#include "resources/basPICHB.h"

#include <QPainter>
#include <cmath>

namespace basPICHB {

QRect ThumbRect(QSize dst, int srcW, int srcH)
{
    if (srcW <= 0 || srcH <= 0 || dst.isEmpty())
        return {};
    // Single precision, as the painting always computed it.
    const float scale =
        srcW > srcH ? float(dst.width() - 2) / float(srcW) : float(dst.height() - 2) / float(srcH);
    const int nw = int(std::nearbyint(scale * float(srcW)));
    const int nh = int(std::nearbyint(scale * float(srcH)));
    const int x = int(std::floor((dst.width() - nw) / 2.0));
    const int y = int(std::floor((dst.height() - nh) / 2.0));
    return QRect(x, y, nw, nh);
}

QImage DrawThumbnail(const QImage& src, QSize dst, int frames, int srcW, int srcH)
{
    if (dst.isEmpty())
        return {};
    QImage out(dst, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::white);
    const QRect r = ThumbRect(dst, srcW, srcH);
    if (r.isEmpty() || src.isNull())
        return out;
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(r, src, QRect(0, 0, std::max(1, frames) * srcW, srcH));
    p.end();
    return out;
}

QImage FitThumbnail(const QImage& src, QSize dst)
{
    if (dst.isEmpty())
        return {};
    QImage out(dst, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::white);
    if (src.isNull())
        return out;
    // What is not white (nor transparent) is the picture.
    const QImage s = src.convertToFormat(QImage::Format_ARGB32);
    int left = s.width(), right = -1, top = s.height(), bottom = -1;
    for (int y = 0; y < s.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(s.constScanLine(y));
        for (int x = 0; x < s.width(); ++x)
            if (qAlpha(line[x]) > 16 && qGray(line[x]) < 245) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    if (right < 0)
        return out;
    const QRect ink(QPoint(left, top), QPoint(right, bottom));
    const double scale =
        std::min(double(dst.width() - 2) / ink.width(), double(dst.height() - 2) / ink.height());
    const QSize size(std::max(1, int(std::lround(ink.width() * scale))),
                     std::max(1, int(std::lround(ink.height() * scale))));
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(QPoint((dst.width() - size.width()) / 2, (dst.height() - size.height()) / 2), size), s,
                ink);
    p.end();
    return out;
}

StripLayout ArrangeLayout(int count, int cols, int w, int h, int frameHeight)
{
    StripLayout l;
    cols = std::max(1, cols);
    for (int i = 0; i < count; ++i)
        l.buttons.append(QRect((i % cols) * w, (i / cols) * h, w, h));
    l.slide = QSize(cols * w, (count / cols + 1) * h);
    const int max = int(std::lround(l.slide.height() - frameHeight + h / 2.0));
    if (max < 0) {
        l.scrollMax = 0;
        l.scrollEnabled = false;
    } else {
        l.scrollMax = std::min(max, 32767);
        l.scrollEnabled = true;
        l.smallChange = std::clamp(h, 1, 32767);
        l.largeChange = std::clamp(frameHeight, 1, 32767);
    }
    return l;
}

int PanelLeft(int cursorX, int screenWidth, int windowWidth)
{
    const int edge = screenWidth - windowWidth;
    return cursorX > edge ? edge : screenWidth - int(std::lround(windowWidth * 0.5));
}

NameCheck CheckCategoryName(const QString& name)
{
    if (name.size() != 4)
        return NameCheck::Ends;
    for (QChar c : name)
        if (c.unicode() < 0x80)
            return NameCheck::Ask;
    return NameCheck::Use;
}

bool IsFormulaCategory(const QString& name)
{
    return name.endsWith(QStringLiteral("公式"));
}

} // namespace basPICHB

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace basPICHB {

KeepClipboard::KeepClipboard()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    saved_ = new QMimeData;
    if (const QMimeData* m = QGuiApplication::clipboard()->mimeData())
        for (const QString& f : m->formats())
            saved_->setData(f, m->data(f));
}

KeepClipboard::~KeepClipboard()
{
    if (!saved_)
        return;
    if (saved_->formats().isEmpty()) {
        delete saved_;
        QGuiApplication::clipboard()->clear();
    } else {
        QGuiApplication::clipboard()->setMimeData(saved_);
    }
}

} // namespace basPICHB
