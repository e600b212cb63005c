#pragma once
// Device-independent bitmaps as the decoder hands them over, and drawing them into a surface.
#include "pnglib/Bytes.h"

#include <QImage>
#include <QRgb>
#include <array>

namespace forms {
class DrawSurface;
}

namespace qlm {

// Rows padded to DibStride; palette entries as 0xffRRGGBB, entries a decode does not set are black.
struct Dib
{
    int bits = 0; // 1, 4, 8 (palette), 24 (B,G,R), 32 (B,G,R,A)
    int width = 0, height = 0;
    bool topDown = true;
    size_t stride = 0;
    Bytes rows;
    std::array<QRgb, 256> palette{};

    void allocate(int bitCount, int w, int h, bool top);
    uint8_t* row(int imageRow) // the row of image line imageRow, whatever the row order
    {
        return rows.data() + size_t(topDown ? imageRow : height - 1 - imageRow) * stride;
    }
    const uint8_t* row(int imageRow) const
    {
        return rows.data() + size_t(topDown ? imageRow : height - 1 - imageRow) * stride;
    }
    // The colour of one pixel as the screen shows it (alpha ignored, as a plain copy does).
    QRgb shown(int x, int imageRow) const;
    // The pixel with its alpha (32-bit bitmaps), for checks before any blending.
    QRgb withAlpha(int x, int imageRow) const;
};

namespace CBitmap {

inline constexpr int kTwipsPerPixel = 15; // forms::TwipsPerPixel

inline size_t DibStride(int64_t width, int bits)
{
    return size_t(((width * bits + 31) / 32) * 4);
}

// Gray ramp of a sample depth: 2^depth levels (256 for 16 bits), level i = i * (255 / (levels - 1)).
void GrayPalette(int depth, std::array<QRgb, 256>& palette);
void PaletteFromPLTE(const Bytes& plte, std::array<QRgb, 256>& palette, int maxEntries);

int PixelsToTwips(int pixels);
int TwipsToPixels(int twips); // rounded, halves to even

// Copies the visible part of the bitmap into `target` at (x, y); `setToBG` false gives the
// surface a picture of exactly the bitmap's size instead. What was drawn becomes the surface's
// persistent picture. Nothing happens without a target.
void DrawBitmap(const Dib& dib, forms::DrawSurface* target, int x, int y, bool setToBG);

} // namespace CBitmap
} // namespace qlm
