#include "bankwin/bankwin.h"

#include "platform/forms/listheader.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace bankwin {

int32_t TranslateOleColor(int32_t colour, int palette)
{
    // System colours (&H80000000 | index) come from the palette of the running style.
    if (colour & 0x80000000) {
        const int index = colour & 0xFF;
        if ((colour & 0x7FFFFF00) != 0 || index > 30)
            return 65535;
        const QPalette pal = QApplication::palette();
        QColor c;
        switch (index) {
        case 5:
            c = pal.color(QPalette::Base);
            break;
        case 8:
            c = pal.color(QPalette::Text);
            break;
        case 13:
            c = pal.color(QPalette::Highlight);
            break;
        case 14:
            c = pal.color(QPalette::HighlightedText);
            break;
        default:
            c = pal.color(QPalette::Button);
            break;
        }
        return c.red() | (c.green() << 8) | (c.blue() << 16);
    }
    if (colour & 0xFF000000)
        return 65535;
    return colour;
}

void SetPatternBackground(forms::Toolbar* toolbar, const QImage& pattern)
{
    // Only our own toolbar takes the pattern; other windows are left alone.
    if (toolbar)
        toolbar->Pattern(pattern);
}

void SetSolidBackground(forms::Toolbar* toolbar, int32_t colour)
{
    if (!toolbar)
        return;
    const int32_t rgb = TranslateOleColor(colour, 0);
    QImage solid(1, 1, QImage::Format_RGB32);
    solid.fill(QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
    toolbar->Pattern(solid);
}

void FlattenListHeader(forms::ListView* list)
{
    forms::FlattenListHeader(list);
}

QImage Gradient(int w, int h, const QColor& top, const QColor& bottom)
{
    QImage img(w, h, QImage::Format_ARGB32);
    QPainter g(&img);
    QLinearGradient lg(0, 0, 0, h);
    lg.setColorAt(0, top);
    lg.setColorAt(1, bottom);
    g.fillRect(img.rect(), lg);
    return img;
}

QCursor ArrowCursor(bool up)
{
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter g(&img);
    g.setRenderHint(QPainter::Antialiasing);
    QPainterPath p;
    if (up) {
        p.moveTo(16, 2);
        p.lineTo(28, 16);
        p.lineTo(20, 16);
        p.lineTo(20, 30);
        p.lineTo(12, 30);
        p.lineTo(12, 16);
        p.lineTo(4, 16);
    } else {
        p.moveTo(16, 30);
        p.lineTo(28, 16);
        p.lineTo(20, 16);
        p.lineTo(20, 2);
        p.lineTo(12, 2);
        p.lineTo(12, 16);
        p.lineTo(4, 16);
    }
    p.closeSubpath();
    g.fillPath(p, QColor(0, 90, 200));
    g.setPen(QPen(Qt::white, 1.5));
    g.drawPath(p);
    g.end();
    return QCursor(QPixmap::fromImage(img), 16, up ? 2 : 30);
}

} // namespace bankwin
