#include "pnglib/Decode.h"

#include "platform/forms/surface.h"
#include "pnglib/Inflate.h"

#include <QtEndian>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace qlm {
namespace {

int Channels(int colorType)
{
    switch (colorType) {
    case 0:
    case 3:
        return 1;
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 0;
    }
}

bool Supported(const ImageHeader& h)
{
    const int d = h.Bitdepht;
    bool depthOk = false;
    switch (h.ColorType) {
    case 0:
        depthOk = d == 1 || d == 2 || d == 4 || d == 8 || d == 16;
        break;
    case 3:
        depthOk = d == 1 || d == 2 || d == 4 || d == 8;
        break;
    case 2:
    case 4:
    case 6:
        depthOk = d == 8 || d == 16;
        break;
    }
    return depthOk && h.Compression == 0 && (h.Interlacing == 0 || h.Interlacing == 1) && h.Width > 0 &&
           h.Height > 0 && uint64_t(h.Width) * uint64_t(h.Height) <= kMaxPixels;
}

struct Pass
{
    int x0, dx, y0, dy;
};
constexpr Pass kPasses[7] = {{0, 8, 0, 8}, {4, 8, 0, 8}, {0, 4, 4, 8}, {2, 4, 0, 4},
                             {0, 2, 2, 4}, {1, 2, 0, 2}, {0, 1, 1, 2}};

int64_t PassCount(int64_t size, int start, int step)
{
    return size > start ? (size - start + step - 1) / step : 0;
}

#if defined(__SSE2__)
inline __m128i Load4(const uint8_t* p)
{
    int32_t v;
    std::memcpy(&v, p, 4);
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(v), _mm_setzero_si128());
}
inline void Store(uint8_t* p, __m128i v, unsigned n)
{
    const int32_t w = _mm_cvtsi128_si32(_mm_packus_epi16(v, v));
    std::memcpy(p, &w, n);
}
inline __m128i Abs16(__m128i v)
{
    return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v));
}

// Average and Paeth of 3- and 4-byte pixels, one pixel per step in 16-bit lanes. The last
// pixel of a row is read and written with exactly its own bytes.
template <unsigned B> void AveragePaethSse2(uint8_t* row, const uint8_t* prior, size_t len, bool paeth)
{
    const __m128i mask = _mm_set1_epi16(0xFF);
    __m128i a = _mm_setzero_si128(), c = _mm_setzero_si128();
    uint8_t tmp[8] = {};
    for (size_t i = 0; i + B <= len; i += B) {
        const bool last = i + 4 > len;
        __m128i x, b;
        if (last) {
            std::memcpy(tmp, row + i, B);
            x = Load4(tmp);
            std::memcpy(tmp, prior + i, B);
            b = Load4(tmp);
        } else {
            x = Load4(row + i);
            b = Load4(prior + i);
        }
        __m128i pred;
        if (paeth) {
            const __m128i pa = Abs16(_mm_sub_epi16(b, c)), pb = Abs16(_mm_sub_epi16(a, c));
            const __m128i pc = Abs16(_mm_sub_epi16(_mm_add_epi16(a, b), _mm_add_epi16(c, c)));
            const __m128i smallest = _mm_min_epi16(pc, _mm_min_epi16(pa, pb));
            const __m128i isA = _mm_cmpeq_epi16(pa, smallest);
            const __m128i isB = _mm_andnot_si128(isA, _mm_cmpeq_epi16(pb, smallest));
            const __m128i isC = _mm_andnot_si128(_mm_or_si128(isA, isB), _mm_set1_epi16(-1));
            pred = _mm_or_si128(_mm_or_si128(_mm_and_si128(isA, a), _mm_and_si128(isB, b)),
                                _mm_and_si128(isC, c));
        } else {
            pred = _mm_srli_epi16(_mm_add_epi16(a, b), 1);
        }
        a = _mm_and_si128(_mm_add_epi16(pred, x), mask);
        Store(row + i, a, B);
        c = b;
    }
}
#endif

template <unsigned B> void UnfilterT(uint8_t* row, const uint8_t* prior, size_t len, uint8_t type)
{
#if defined(__SSE2__)
    if constexpr (B == 3 || B == 4) {
        if (type == 3 || type == 4) {
            AveragePaethSse2<B>(row, prior, len, type == 4);
            return;
        }
    }
#endif
    switch (type) {
    case 1:
        for (size_t i = B; i < len; ++i)
            row[i] = uint8_t(row[i] + row[i - B]);
        break;
    case 2:
        for (size_t i = 0; i < len; ++i)
            row[i] = uint8_t(row[i] + prior[i]);
        break;
    case 3: {
        const size_t head = std::min<size_t>(B, len);
        for (size_t i = 0; i < head; ++i)
            row[i] = uint8_t(row[i] + (prior[i] >> 1));
        for (size_t i = B; i < len; ++i)
            row[i] = uint8_t(row[i] + ((row[i - B] + prior[i]) >> 1));
        break;
    }
    case 4: {
        const size_t head = std::min<size_t>(B, len);
        for (size_t i = 0; i < head; ++i)
            row[i] = uint8_t(row[i] + prior[i]);
        for (size_t i = B; i < len; ++i) {
            const int a = row[i - B], b = prior[i], c = prior[i - B];
            const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
            const int pred = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
            row[i] = uint8_t(row[i] + pred);
        }
        break;
    }
    default: // 0, and unknown types leave the row as stored
        break;
    }
}

// Reads one sample of a packed row.
inline unsigned Packed(const uint8_t* row, int64_t x, int depth)
{
    switch (depth) {
    case 1:
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 2:
        return (row[x >> 2] >> (6 - 2 * (x & 3))) & 3;
    case 4:
        return (row[x >> 1] >> (4 - 4 * (x & 1))) & 15;
    default:
        return row[x];
    }
}

// Where the rows of the image stand after unfiltering or de-interlacing.
struct Rows
{
    const uint8_t* base;
    size_t stride;
    bool packed; // samples below 8 bits packed as in the file; else one byte per small sample
    const uint8_t* operator()(int64_t i) const { return base + size_t(i) * stride; }
};

} // namespace

uint8_t PaethPredictor(int a, int b, int c)
{
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return uint8_t(a);
    return uint8_t(pb <= pc ? b : c);
}

void UnfilterRow(uint8_t* row, const uint8_t* prior, size_t len, unsigned bpp, uint8_t type)
{
    switch (bpp) {
    case 1:
        return UnfilterT<1>(row, prior, len, type);
    case 2:
        return UnfilterT<2>(row, prior, len, type);
    case 3:
        return UnfilterT<3>(row, prior, len, type);
    case 4:
        return UnfilterT<4>(row, prior, len, type);
    case 6:
        return UnfilterT<6>(row, prior, len, type);
    default:
        return UnfilterT<8>(row, prior, len, type);
    }
}

uint64_t RowBytes(const ImageHeader& h)
{
    if (!Supported(h))
        return 0;
    return (uint64_t(h.Width) * uint64_t(h.Bitdepht * Channels(h.ColorType)) + 7) / 8 + 1;
}

uint64_t ExpectedRawSize(const ImageHeader& h)
{
    if (!Supported(h))
        return 0;
    const uint64_t bits = uint64_t(h.Bitdepht * Channels(h.ColorType));
    if (h.Interlacing == 0)
        return RowBytes(h) * uint64_t(h.Height);
    uint64_t total = 0;
    for (const Pass& p : kPasses) {
        const int64_t pw = PassCount(h.Width, p.x0, p.dx), ph = PassCount(h.Height, p.y0, p.dy);
        if (pw > 0 && ph > 0)
            total += uint64_t(ph) * ((uint64_t(pw) * bits + 7) / 8 + 1);
    }
    return total;
}

const char* DecodeImage(const ImageHeader& h, const Bytes& idat, const Bytes& plte, const Bytes& trns,
                        bool applyTrns, bool setAlpha, DecodeOutput& out)
{
    out = DecodeOutput();
    if (!Supported(h))
        return "image kind not supported";
    const int W = h.Width, H = h.Height, depth = h.Bitdepht, ct = h.ColorType;
    const int bits = depth * Channels(ct);
    const unsigned bpp = std::max(1, bits / 8);
    const uint64_t expected = ExpectedRawSize(h);
    if (idat.size() < 2)
        return "image data too short";

    Bytes raw;
    const InflateResult ir = InflateZlib(idat.data(), idat.size(), size_t(expected), raw);
    if (ir.failed)
        return ir.why;
    if (raw.size() < expected)
        return "image data shorter than the header says";

    const Bytes zeros(size_t(RowBytes(h)), 0);
    Bytes pix;
    Rows rows{};
    if (h.Interlacing == 0) {
        const size_t n = size_t(RowBytes(h));
        const uint8_t* prior = zeros.data();
        for (int i = 0; i < H; ++i) {
            uint8_t* r = raw.data() + size_t(i) * n;
            UnfilterRow(r + 1, prior, n - 1, bpp, r[0]);
            prior = r + 1;
        }
        rows = Rows{raw.data() + 1, n, true};
    } else {
        // One byte per pixel below 8 bits, else the pixel's bytes.
        const size_t c = bits < 8 ? 1 : size_t(bits / 8);
        pix.resize(size_t(W) * size_t(H) * c); // the seven passes cover every pixel
        uint8_t* src = raw.data();
        for (const Pass& p : kPasses) {
            const int64_t pw = PassCount(W, p.x0, p.dx), ph = PassCount(H, p.y0, p.dy);
            if (pw == 0 || ph == 0)
                continue;
            const size_t n = size_t((uint64_t(pw) * uint64_t(bits) + 7) / 8);
            const uint8_t* prior = zeros.data();
            for (int64_t j = 0; j < ph; ++j, src += n + 1) {
                UnfilterRow(src + 1, prior, n, bpp, src[0]);
                prior = src + 1;
                uint8_t* dst = pix.data() + size_t(p.y0 + j * p.dy) * size_t(W) * c;
                if (bits < 8) {
                    for (int64_t k = 0; k < pw; ++k)
                        dst[p.x0 + k * p.dx] = uint8_t(Packed(src + 1, k, depth));
                } else if (p.dx == 1) {
                    std::memcpy(dst, src + 1, n);
                } else {
                    for (int64_t k = 0; k < pw; ++k)
                        std::memcpy(dst + size_t(p.x0 + k * p.dx) * c, src + 1 + size_t(k) * c, c);
                }
            }
        }
        rows = Rows{pix.data(), size_t(W) * c, false};
    }
    const bool packed = rows.packed;
    auto sample = [&](const uint8_t* r, int64_t x) -> unsigned {
        return packed ? Packed(r, x, depth) : r[x];
    };
    Dib& dib = out.dib;

    // tRNS transparency: every pixel gets alpha 0 when it matches the key, else 255
    // (palette images: the alpha of its entry). Samples are compared before any reduction.
    if (applyTrns && (ct == 0 || ct == 2 || ct == 3)) {
        dib.allocate(32, W, H, false);
        if (ct == 3) {
            const int entries = int(plte.size() / 3);
            uint32_t lut[256];
            for (int v = 0; v < 256; ++v) {
                const uint32_t a = v < int(trns.size()) ? trns[size_t(v)] : 255;
                lut[v] = v < entries ? (uint32_t(plte[3 * v + 2]) | uint32_t(plte[3 * v + 1]) << 8 |
                                        uint32_t(plte[3 * v]) << 16 | a << 24)
                                     : 0;
            }
            for (int i = 0; i < H; ++i) {
                const uint8_t* s = rows(i);
                uint8_t* d = dib.row(i);
                for (int64_t x = 0; x < W; ++x, d += 4) {
                    const unsigned v = depth == 8 ? s[x] : sample(s, x);
                    if (int(v) >= entries)
                        return "palette index beyond the palette";
                    const uint32_t px = qToLittleEndian(lut[v]);
                    std::memcpy(d, &px, 4);
                }
            }
            out.paletteCount = entries;
        } else if (ct == 0) {
            if (trns.size() < 2)
                return "tRNS too short";
            const unsigned key = (unsigned(trns[0]) << 8) | trns[1];
            std::array<QRgb, 256> ramp;
            CBitmap::GrayPalette(depth, ramp);
            for (int i = 0; i < H; ++i) {
                const uint8_t* s = rows(i);
                uint8_t* d = dib.row(i);
                for (int64_t x = 0; x < W; ++x, d += 4) {
                    unsigned v, g;
                    if (depth == 16) {
                        v = (unsigned(s[2 * x]) << 8) | s[2 * x + 1];
                        g = s[2 * x];
                    } else {
                        v = sample(s, x);
                        g = qRed(ramp[v]);
                    }
                    d[0] = d[1] = d[2] = uint8_t(g);
                    d[3] = v == key ? 0 : 255;
                }
            }
            out.paletteCount = depth == 16 ? 256 : 1 << depth;
        } else {
            if (trns.size() < 6)
                return "tRNS too short";
            const unsigned kr = (unsigned(trns[0]) << 8) | trns[1], kg = (unsigned(trns[2]) << 8) | trns[3],
                           kb = (unsigned(trns[4]) << 8) | trns[5];
            for (int i = 0; i < H; ++i) {
                const uint8_t* s = rows(i);
                uint8_t* d = dib.row(i);
                for (int64_t x = 0; x < W; ++x, d += 4) {
                    unsigned r, g, b;
                    if (depth == 16) {
                        const uint8_t* p = s + 6 * x;
                        r = (unsigned(p[0]) << 8) | p[1];
                        g = (unsigned(p[2]) << 8) | p[3];
                        b = (unsigned(p[4]) << 8) | p[5];
                        d[0] = p[4];
                        d[1] = p[2];
                        d[2] = p[0];
                    } else {
                        const uint8_t* p = s + 3 * x;
                        r = p[0];
                        g = p[1];
                        b = p[2];
                        d[0] = p[2];
                        d[1] = p[1];
                        d[2] = p[0];
                    }
                    d[3] = (r == kr && g == kg && b == kb) ? 0 : 255;
                }
            }
        }
        out.needsBlend = true;
        return nullptr;
    }

    switch (ct) {
    case 0:
    case 3: {
        if (depth == 16) {
            dib.allocate(8, W, H, true);
            for (int i = 0; i < H; ++i) {
                const uint8_t* s = rows(i);
                uint8_t* d = dib.row(i);
                for (int64_t x = 0; x < W; ++x)
                    d[x] = s[2 * x];
            }
        } else if (packed && depth != 2) {
            dib.allocate(depth, W, H, true);
            const size_t n = size_t(RowBytes(h) - 1);
            for (int i = 0; i < H; ++i)
                std::memcpy(dib.row(i), rows(i), n);
        } else {
            dib.allocate(8, W, H, true);
            for (int i = 0; i < H; ++i) {
                const uint8_t* s = rows(i);
                uint8_t* d = dib.row(i);
                if (packed)
                    for (int64_t x = 0; x < W; ++x)
                        d[x] = uint8_t(Packed(s, x, 2));
                else
                    std::memcpy(d, s, size_t(W));
            }
        }
        if (ct == 0) {
            CBitmap::GrayPalette(depth, dib.palette);
        } else if (dib.bits == 1 && plte.size() < 3) {
            dib.palette[0] = qRgb(0, 0, 0);
            dib.palette[1] = qRgb(255, 255, 255);
        } else {
            CBitmap::PaletteFromPLTE(plte, dib.palette, 1 << dib.bits);
        }
        return nullptr;
    }
    case 2: {
        dib.allocate(24, W, H, true);
        for (int i = 0; i < H; ++i) {
            const uint8_t* s = rows(i);
            uint8_t* d = dib.row(i);
            if (depth == 8) {
                for (int64_t x = 0; x < W; ++x, s += 3, d += 3) {
                    d[0] = s[2];
                    d[1] = s[1];
                    d[2] = s[0];
                }
            } else {
                for (int64_t x = 0; x < W; ++x, s += 6, d += 3) {
                    d[0] = s[4];
                    d[1] = s[2];
                    d[2] = s[0];
                }
            }
        }
        return nullptr;
    }
    case 4:
    case 6: {
        out.haveAlpha = true;
        dib.allocate(32, W, H, false);
        const size_t step = depth == 16 ? 2 : 1;
        for (int i = 0; i < H; ++i) {
            const uint8_t* s = rows(i);
            uint8_t* d = dib.row(i);
            if (ct == 6 && depth == 8) {
                for (int64_t x = 0; x < W; ++x, s += 4, d += 4) {
                    uint32_t v;
                    std::memcpy(&v, s, 4);
                    // R,G,B,A to B,G,R,A
                    v = (v & 0xFF00FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu);
                    std::memcpy(d, &v, 4);
                }
            } else if (ct == 6) {
                for (int64_t x = 0; x < W; ++x, s += 8, d += 4) {
                    d[0] = s[4];
                    d[1] = s[2];
                    d[2] = s[0];
                    d[3] = s[6];
                }
            } else {
                for (int64_t x = 0; x < W; ++x, s += 2 * step, d += 4) {
                    d[0] = d[1] = d[2] = s[0];
                    d[3] = s[step];
                }
            }
        }
        out.needsBlend = setAlpha;
        return nullptr;
    }
    }
    return "image kind not supported";
}

Dib CompositeAlpha(const Dib& image, forms::DrawSurface* background, int x, int y, int32_t colour)
{
    const int W = image.width, H = image.height;
    Dib out;
    out.allocate(24, W, H, false);
    // The background: the pixels shown at (x, y) of the background surface (black where it has
    // none), or one colour.
    QImage bg;
    if (background) {
        bg = background->picture();
        if (bg.format() != QImage::Format_RGB32 && bg.format() != QImage::Format_ARGB32)
            bg = bg.convertToFormat(QImage::Format_RGB32);
    }
    const QRgb fill = qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    std::vector<QRgb> under(size_t(W), fill);
    for (int r = 0; r < H; ++r) {
        if (background) {
            std::fill(under.begin(), under.end(), qRgb(0, 0, 0));
            const int64_t by = int64_t(y) + r;
            if (by >= 0 && by < bg.height()) {
                const QRgb* line = reinterpret_cast<const QRgb*>(bg.constScanLine(int(by)));
                const int64_t bx0 = std::max<int64_t>(0, -int64_t(x));
                const int64_t bx1 = std::min<int64_t>(W, int64_t(bg.width()) - x);
                if (bx1 > bx0)
                    std::copy(line + x + bx0, line + x + bx1, under.begin() + bx0);
            }
        }
        const uint8_t* s = image.row(r);
        uint8_t* d = out.row(r);
        // One formula for every alpha: it gives exact copies at 0 and 255.
        for (int px = 0; px < W; ++px, s += 4, d += 3) {
            const QRgb b = under[size_t(px)];
            const unsigned a = s[3], na = 255 - a;
            d[0] = uint8_t((s[0] * a + unsigned(qBlue(b)) * na + 255) >> 8);
            d[1] = uint8_t((s[1] * a + unsigned(qGreen(b)) * na + 255) >> 8);
            d[2] = uint8_t((s[2] * a + unsigned(qRed(b)) * na + 255) >> 8);
        }
    }
    return out;
}

} // namespace qlm
