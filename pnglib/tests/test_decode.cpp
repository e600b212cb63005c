// Every colour type and bit depth, interlaced and not, with and without tRNS, against libpng.
#include "pnglib/Decode.h"
#include "pnglib/LoadPNGCore.h"
#include "pnglib/tests/ImageSurface.h"
#include "pnglib/tests/PngMaker.h"

#include <gtest/gtest.h>

namespace {

using qlmtest::PngParams;

std::vector<uint8_t> Pixels(const qlm::Dib& dib)
{
    std::vector<uint8_t> px;
    for (int y = 0; y < dib.height; ++y)
        for (int x = 0; x < dib.width; ++x) {
            const QRgb c = dib.withAlpha(x, y);
            px.insert(px.end(),
                      {uint8_t(qRed(c)), uint8_t(qGreen(c)), uint8_t(qBlue(c)), uint8_t(qAlpha(c))});
        }
    return px;
}

std::vector<uint8_t> Palette(int entries)
{
    std::vector<uint8_t> p(size_t(entries) * 3);
    for (int i = 0; i < entries; ++i) {
        p[size_t(i) * 3] = uint8_t(40 * i + 7);
        p[size_t(i) * 3 + 1] = uint8_t(255 - 30 * i);
        p[size_t(i) * 3 + 2] = uint8_t(i * i * 5);
    }
    return p;
}

// A tRNS key that the image uses: the samples of its first pixel.
std::vector<uint8_t> KeyOfFirstPixel(const PngParams& s)
{
    std::vector<uint8_t> k;
    const int c = s.colorType == 2 ? 3 : 1;
    for (int i = 0; i < c; ++i)
        k.insert(k.end(), {uint8_t(s.samples[size_t(i)] >> 8), uint8_t(s.samples[size_t(i)])});
    return k;
}

struct Kind
{
    int colorType, depth;
};
const Kind kKinds[] = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1},
                       {3, 2}, {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};

TEST(Decode, SamePixelsAsLibpng)
{
    const QSize sizes[] = {{1, 1}, {5, 3}, {13, 11}, {33, 9}, {70, 17}};
    for (const Kind& k : kKinds)
        for (bool interlaced : {false, true})
            for (bool withTrns : {false, true}) {
                if (withTrns && (k.colorType == 4 || k.colorType == 6))
                    continue;
                for (const QSize& sz : sizes) {
                    PngParams s;
                    s.width = sz.width();
                    s.height = sz.height();
                    s.colorType = k.colorType;
                    s.depth = k.depth;
                    s.interlaced = interlaced;
                    s.seed = uint32_t(k.colorType * 100 + k.depth + sz.width());
                    if (k.colorType == 3)
                        s.palette = Palette(std::min(6, 1 << k.depth));
                    QByteArray png = qlmtest::MakePng(s);
                    if (withTrns) {
                        // A palette image's tRNS has no more entries than its palette.
                        const std::vector<uint8_t> alphas = {0, 128, 255};
                        s.trns = k.colorType == 3
                                     ? std::vector<uint8_t>(alphas.begin(),
                                                            alphas.begin() +
                                                                std::min<size_t>(3, s.palette.size() / 3))
                                     : KeyOfFirstPixel(s);
                        png = qlmtest::MakePng(s);
                    }
                    const std::string what = "type " + std::to_string(k.colorType) + " depth " +
                                             std::to_string(k.depth) + (interlaced ? " interlaced" : "") +
                                             (withTrns ? " tRNS " : " ") + std::to_string(sz.width()) + "x" +
                                             std::to_string(sz.height());
                    qlm::LoadPNGCore core;
                    ASSERT_TRUE(core.OpenPNGfromBytes(reinterpret_cast<const uint8_t*>(png.constData()),
                                                      size_t(png.size())))
                        << what << ": " << core.lastError();
                    ASSERT_EQ(core.ErrorNumber(), 0) << what;
                    EXPECT_EQ(Pixels(core.decoded().dib), qlmtest::LibpngRgba(png)) << what;
                    EXPECT_EQ(core.HaveAlpha(), k.colorType == 4 || k.colorType == 6) << what;
                }
            }
}

TEST(Decode, BitmapKindsAndRowPadding)
{
    struct Case
    {
        int colorType, depth, width;
        bool interlaced, trns;
        int bits;
        bool topDown;
        size_t stride;
    } cases[] = {
        {0, 1, 5, false, false, 1, true, 4},  // 1-bit bitmap, black and white
        {0, 1, 5, true, false, 8, true, 8},   // interlaced: one byte per pixel
        {0, 2, 5, false, false, 8, true, 8},  // 2-bit samples widened to bytes
        {0, 16, 3, false, false, 8, true, 4}, // 16-bit gray shown from its high bytes
        {2, 16, 3, false, false, 24, true, 12},
        {3, 8, 30, false, true, 32, false, 120}, // tRNS: 32-bit, bottom-up, then blended
        {3, 8, 30, true, true, 32, false, 120},
        {6, 8, 60, false, false, 32, false, 240},
    };
    for (const Case& c : cases) {
        PngParams s;
        s.width = c.width;
        s.height = 4;
        s.colorType = c.colorType;
        s.depth = c.depth;
        s.interlaced = c.interlaced;
        if (c.colorType == 3)
            s.palette = Palette(6);
        if (c.trns)
            s.trns = {0, 255, 10};
        const QByteArray png = qlmtest::MakePng(s);
        qlm::LoadPNGCore core;
        ASSERT_TRUE(
            core.OpenPNGfromBytes(reinterpret_cast<const uint8_t*>(png.constData()), size_t(png.size())));
        const qlm::Dib& d = core.decoded().dib;
        EXPECT_EQ(d.bits, c.bits) << c.colorType << "/" << c.depth;
        EXPECT_EQ(d.topDown, c.topDown) << c.colorType << "/" << c.depth;
        EXPECT_EQ(d.stride, c.stride) << c.colorType << "/" << c.depth;
        if (c.trns || c.colorType == 6) {
            EXPECT_EQ(core.drawn().bits, 24);
            EXPECT_FALSE(core.drawn().topDown);
        }
    }
}

TEST(Decode, InterlacedAndPlainImagesShowAlike)
{
    // Gray 1-bit is a 1-bit bitmap plain and an 8-bit one interlaced; palette 1-bit likewise.
    for (int ct : {0, 3})
        for (int depth : {1, 2, 4}) {
            PngParams a;
            a.width = 5;
            a.height = 133;
            a.colorType = ct;
            a.depth = depth;
            if (ct == 3)
                a.palette = Palette(2);
            const QByteArray plain = qlmtest::MakePng(a);
            PngParams b = a;
            b.interlaced = true;
            const QByteArray inter = qlmtest::MakePng(b);
            qlm::LoadPNGCore p, q;
            qlmtest::ImageSurface sp(QSize(5, 133)), sq(QSize(5, 133));
            p.PicBox(&sp);
            q.PicBox(&sq);
            p.SetToBkgrnd(true, 0, 0);
            q.SetToBkgrnd(true, 0, 0);
            ASSERT_TRUE(p.OpenPNGfromBytes(reinterpret_cast<const uint8_t*>(plain.constData()),
                                           size_t(plain.size())));
            // The 5x133 interlaced image needs more than the old allowance of one byte per row.
            ASSERT_TRUE(
                q.OpenPNGfromBytes(reinterpret_cast<const uint8_t*>(inter.constData()), size_t(inter.size())))
                << q.lastError();
            EXPECT_EQ(sp.picture(), sq.picture()) << ct << "/" << depth;
            EXPECT_EQ(sp.pictures, 1);
            if (ct == 0 && depth == 1) {
                EXPECT_EQ(p.decoded().dib.bits, 1);
                EXPECT_EQ(q.decoded().dib.bits, 8);
            }
        }
}

TEST(Decode, SixteenBitKeysCompareWholeSamples)
{
    // Two gray levels that share their high byte: only the one equal to the key is transparent.
    PngParams s;
    s.width = 2;
    s.height = 1;
    s.colorType = 0;
    s.depth = 16;
    s.samples = {0x1234, 0x1299};
    s.trns = {0x12, 0x99};
    const QByteArray png = qlmtest::MakePng(s);
    qlm::LoadPNGCore core;
    ASSERT_TRUE(core.OpenPNGfromBytes(reinterpret_cast<const uint8_t*>(png.constData()), size_t(png.size())));
    EXPECT_EQ(qAlpha(core.decoded().dib.withAlpha(0, 0)), 255);
    EXPECT_EQ(qAlpha(core.decoded().dib.withAlpha(1, 0)), 0);

    // Keys out of range never match and do not end the decode.
    struct Case
    {
        int colorType, depth;
        std::vector<uint16_t> samples;
        std::vector<uint8_t> trns;
    } cases[] = {
        {0, 2, {0, 1, 2, 3}, {0, 4}},                                     // gray level 4 of a 2-bit image
        {0, 8, {0, 1, 2, 3}, {1, 2}},                                     // 0x0102 in an 8-bit image
        {2, 8, {1, 2, 3, 1, 2, 3, 0, 0, 0, 9, 9, 9}, {1, 1, 0, 2, 0, 3}}, // red key 0x0101
    };
    for (const auto& c : cases) {
        PngParams t;
        t.colorType = c.colorType;
        t.depth = c.depth;
        t.width = 4;
        t.height = 1;
        t.samples = c.samples;
        t.trns = c.trns;
        const QByteArray p = qlmtest::MakePng(t);
        qlm::LoadPNGCore k;
        ASSERT_TRUE(k.OpenPNGfromBytes(reinterpret_cast<const uint8_t*>(p.constData()), size_t(p.size())))
            << k.lastError();
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(qAlpha(k.decoded().dib.withAlpha(x, 0)), 255)
                << c.colorType << "/" << c.depth << " x " << x;
    }
    // In range, the 2-bit key makes exactly its level transparent.
    PngParams g;
    g.colorType = 0;
    g.depth = 2;
    g.width = 4;
    g.height = 1;
    g.samples = {0, 1, 2, 3};
    g.trns = {0, 2};
    const QByteArray gp = qlmtest::MakePng(g);
    qlm::LoadPNGCore gk;
    ASSERT_TRUE(gk.OpenPNGfromBytes(reinterpret_cast<const uint8_t*>(gp.constData()), size_t(gp.size())));
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(qAlpha(gk.decoded().dib.withAlpha(x, 0)), x == 2 ? 0 : 255);
}

TEST(Decode, FilterEdges)
{
    EXPECT_EQ(qlm::PaethPredictor(10, 10, 10), 10);
    EXPECT_EQ(qlm::PaethPredictor(0, 5, 5), 0);
    EXPECT_EQ(qlm::PaethPredictor(5, 0, 5), 0);  // b
    EXPECT_EQ(qlm::PaethPredictor(5, 5, 10), 5); // ties go to a
    EXPECT_EQ(qlm::PaethPredictor(1, 9, 3), 9);
    EXPECT_EQ(qlm::PaethPredictor(9, 1, 5), 5); // c

    // First rows reconstruct against zeros; a filter byte of 7 leaves the row as stored.
    const uint8_t zero[4] = {};
    struct Case
    {
        uint8_t type;
        std::vector<uint8_t> in, out;
    } cases[] = {
        {1, {1, 2, 3, 4}, {1, 3, 6, 10}}, {2, {1, 2, 3, 4}, {1, 2, 3, 4}}, {3, {1, 2, 3, 4}, {1, 2, 4, 6}},
        {4, {1, 2, 3, 4}, {1, 3, 6, 10}}, {7, {1, 2, 3, 4}, {1, 2, 3, 4}},
    };
    for (auto c : cases) {
        qlm::UnfilterRow(c.in.data(), zero, 4, 1, c.type);
        EXPECT_EQ(c.in, c.out) << int(c.type);
    }
    // Up and Average against a prior row, two bytes per pixel.
    const uint8_t prior[4] = {10, 20, 30, 40};
    std::vector<uint8_t> up = {1, 2, 3, 4}, avg = {1, 2, 3, 4};
    qlm::UnfilterRow(up.data(), prior, 4, 2, 2);
    qlm::UnfilterRow(avg.data(), prior, 4, 2, 3);
    EXPECT_EQ(up, (std::vector<uint8_t>{11, 22, 33, 44}));
    EXPECT_EQ(avg, (std::vector<uint8_t>{6, 12, 3 + (6 + 30) / 2, 4 + (12 + 40) / 2}));
}

TEST(Decode, ExactInterlacedSizes)
{
    qlm::ImageHeader h;
    h.Width = 5;
    h.Height = 133;
    h.Bitdepht = 1;
    h.ColorType = 0;
    h.Interlacing = 1;
    EXPECT_EQ(qlm::ExpectedRawSize(h), 502u);
    h.Width = 10;
    h.Height = 9;
    h.Bitdepht = 8;
    // Passes of 2x2, 1x2, 3x1, 2x3, 5x2, 5x5, 10x4 pixels, a filter byte per row.
    EXPECT_EQ(qlm::ExpectedRawSize(h), 2u * 3 + 2 * 2 + 1 * 4 + 3 * 3 + 2 * 6 + 5 * 6 + 4 * 11);
    h.Width = 1; // passes 2, 4 and 6 are empty
    h.Height = 1;
    EXPECT_EQ(qlm::ExpectedRawSize(h), 2u);
}

} // namespace
