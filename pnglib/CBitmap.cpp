#include "pnglib/CBitmap.h"

#include "platform/forms/surface.h"
#include "platform/forms/twips.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace qlm {

void Dib::allocate(int bitCount, int w, int h, bool top)
{
    bits = bitCount;
    width = w;
    height = h;
    topDown = top;
    stride = CBitmap::DibStride(w, bitCount);
    // Only the row padding needs clearing: the decoder writes every pixel.
    rows.resize(stride * size_t(h));
    const size_t used = (size_t(w) * size_t(bitCount) + 7) / 8;
    if (used < stride)
        for (size_t r = 0; r < size_t(h); ++r)
            std::memset(rows.data() + r * stride + used, 0, stride - used);
}

QRgb Dib::shown(int x, int imageRow) const
{
    const uint8_t* r = row(imageRow);
    switch (bits) {
    case 1:
        return palette[(r[x >> 3] >> (7 - (x & 7))) & 1];
    case 4:
        return palette[(x & 1) ? (r[x >> 1] & 15) : (r[x >> 1] >> 4)];
    case 8:
        return palette[r[x]];
    case 24:
        return qRgb(r[3 * x + 2], r[3 * x + 1], r[3 * x]);
    case 32:
        return qRgb(r[4 * x + 2], r[4 * x + 1], r[4 * x]);
    default:
        return qRgb(0, 0, 0);
    }
}

QRgb Dib::withAlpha(int x, int imageRow) const
{
    if (bits != 32)
        return shown(x, imageRow);
    const uint8_t* p = row(imageRow) + 4 * x;
    return qRgba(p[2], p[1], p[0], p[3]);
}

namespace CBitmap {

void GrayPalette(int depth, std::array<QRgb, 256>& palette)
{
    palette.fill(qRgb(0, 0, 0));
    const int levels = depth >= 8 ? 256 : 1 << depth;
    const int step = 255 / (levels - 1);
    for (int i = 0; i < levels; ++i)
        palette[i] = qRgb(i * step, i * step, i * step);
}

void PaletteFromPLTE(const Bytes& plte, std::array<QRgb, 256>& palette, int maxEntries)
{
    palette.fill(qRgb(0, 0, 0));
    const int n = std::min<int>(int(plte.size() / 3), maxEntries);
    for (int i = 0; i < n; ++i)
        palette[i] = qRgb(plte[3 * i], plte[3 * i + 1], plte[3 * i + 2]);
}

int PixelsToTwips(int pixels)
{
    return pixels * kTwipsPerPixel;
}

int TwipsToPixels(int twips)
{
    return int(std::nearbyint(double(twips) / kTwipsPerPixel)); // default rounding: halves to even
}

void DrawBitmap(const Dib& dib, forms::DrawSurface* target, int x, int y, bool setToBG)
{
    if (!target)
        return;
    // What the surface shows stays under the drawing (clearing keeps the persistent picture).
    const QSize size = setToBG ? target->pixelSize() : QSize(dib.width, dib.height);
    QImage canvas(size, QImage::Format_RGB32);
    if (canvas.isNull())
        return; // too large for a picture
    canvas.fill(qRgb(0xF0, 0xF0, 0xF0));
    const QImage old = target->picture();
    if (!old.isNull()) {
        QPainter p(&canvas);
        p.drawImage(0, 0, old);
    }
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min<int64_t>(size.width(), int64_t(x) + dib.width);
    const int y1 = std::min<int64_t>(size.height(), int64_t(y) + dib.height);
    for (int ty = y0; ty < y1; ++ty) {
        auto* line = reinterpret_cast<QRgb*>(canvas.scanLine(ty));
        const int row = ty - y;
        if (dib.bits == 24) {
            const uint8_t* s = dib.row(row) + size_t(x0 - x) * 3;
            for (int tx = x0; tx < x1; ++tx, s += 3)
                line[tx] = qRgb(s[2], s[1], s[0]);
        } else if (dib.bits == 32) {
            const uint8_t* s = dib.row(row) + size_t(x0 - x) * 4;
            for (int tx = x0; tx < x1; ++tx, s += 4)
                line[tx] = qRgb(s[2], s[1], s[0]);
        } else {
            for (int tx = x0; tx < x1; ++tx)
                line[tx] = dib.shown(tx - x, row);
        }
    }
    target->setPicture(canvas);
}

} // namespace CBitmap
} // namespace qlm
