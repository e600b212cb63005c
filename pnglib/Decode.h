#pragma once
// The decoding pipeline: joined IDAT bytes to the bitmap that is drawn.
#include "pnglib/Bytes.h"
#include "pnglib/CBitmap.h"

#include <QRgb>

namespace forms {
class DrawSurface;
}

namespace qlm {

struct ImageHeader
{
    int32_t Width = 0, Height = 0, Bitdepht = 0, ColorType = 0, Compression = 0, Filter = 0, Interlacing = 0;
};

struct DecodeOutput
{
    Dib dib;                 // the pixels before any blending
    bool needsBlend = false; // 32-bit pixels whose alpha is to be blended onto the background
    bool haveAlpha = false;  // the image has an alpha channel
    int paletteCount = 0;    // palette entries (or gray levels) turned into alpha by tRNS
};

// Bytes of one filtered row including its filter byte, and the exact inflated size of the image
// data (the seven Adam7 passes summed for interlaced images); 0 for images not decoded.
uint64_t RowBytes(const ImageHeader& h);
uint64_t ExpectedRawSize(const ImageHeader& h);

// Runs inflate, unfiltering or de-interlacing, the sample conversions and, when `applyTrns`,
// the tRNS transparency. Returns nullptr on success, else why the image cannot be decoded.
const char* DecodeImage(const ImageHeader& h, const Bytes& idat, const Bytes& plte, const Bytes& trns,
                        bool applyTrns, bool setAlpha, DecodeOutput& out);

// Blends a 32-bit bitmap onto the pixels of `background` at (x, y), or onto `colour`
// (red in the low byte) when there is no background; gives a bottom-up 24-bit bitmap.
Dib CompositeAlpha(const Dib& image, forms::DrawSurface* background, int x, int y, int32_t colour);

// Reverses the filter of one row in place; prior is the reconstructed row above (zeros for the first).
void UnfilterRow(uint8_t* row, const uint8_t* prior, size_t len, unsigned bpp, uint8_t type);
uint8_t PaethPredictor(int a, int b, int c);

} // namespace qlm
