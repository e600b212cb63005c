#pragma once
// Counting what a view or a converter drew: dark pixels of a picture, in a rectangle of it.
#include <QImage>
#include <QRect>

namespace wordtest {

inline int DarkPixels(const QImage& img, const QRect& in = {}, int below = 100)
{
    const QRect r = in.isNull() ? img.rect() : in.intersected(img.rect());
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += qGray(img.pixel(x, y)) < below;
    return n;
}

} // namespace wordtest
