// The image object: chunk walk and error numbers, per-load state, ancillary chunks,
// resources, blending onto the background and drawing.
#include "pnglib/CBitmap.h"
#include "pnglib/LoadPNGCore.h"
#include "pnglib/Resources.h"
#include "pnglib/tests/ImageSurface.h"
#include "pnglib/tests/PngMaker.h"
#include "tests/harness/harness.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using qlmtest::Chunk;
using qlmtest::ImageSurface;
using qlmtest::PngParams;

bool Load(qlm::LoadPNGCore& png, const QByteArray& bytes)
{
    return png.OpenPNGfromBytes(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
}

// A small RGB image: header, image data, end.
QByteArray Rgb2x2Idat()
{
    return qlmtest::Zlib(QByteArray("\0\x10\x20\x30\x40\x50\x60\0\x70\x80\x90\xA0\xB0\xC0", 14));
}
QByteArray Rgb2x2(const QByteArray& extra = {})
{
    return qlmtest::Signature() + qlmtest::Ihdr(2, 2, 8, 2) + extra + Chunk("IDAT", Rgb2x2Idat()) +
           Chunk("IEND", {});
}

TEST(LoadPNG, ErrorNumbersOfTheChunkWalk)
{
    const QByteArray good = Rgb2x2();
    QByteArray badSig = good;
    badSig[3] = 'X';
    const QByteArray noCrc = good.left(good.size() - 4); // IEND's data end on the last byte
    const QByteArray oneCrc = good.left(good.size() - 3);
    QByteArray hugeLen = qlmtest::Signature() + qlmtest::Ihdr(2, 2, 8, 2);
    hugeLen += QByteArray("\x80\0\0\0IDAT", 8) + QByteArray(20, 'x');

    struct Case
    {
        const char* name;
        QByteArray bytes;
        int errorNumber;
    } cases[] = {
        {"valid", good, 0},
        {"seven bytes", good.left(7), 1},
        {"signature differs in one byte", badSig, 1},
        {"empty", {}, 1},
        {"no CRC byte after the last data", noCrc, 3},
        {"one CRC byte is enough", oneCrc, 0},
        {"cut inside a chunk", good.left(40), 3},
        {"cut in a chunk header", good.left(good.size() - 10), 3},
        {"length of 2^31", hugeLen, 3},
        {"no IEND", good.left(good.size() - 12), 3},
        {"IHDR then IEND", qlmtest::Signature() + qlmtest::Ihdr(2, 2, 8, 2) + Chunk("IEND", {}), 4},
    };
    for (const auto& c : cases) {
        ImageSurface target(QSize(8, 8));
        qlm::LoadPNGCore png;
        png.PicBox(&target);
        png.SetToBkgrnd(true, 0, 0);
        EXPECT_TRUE(Load(png, c.bytes)) << c.name;
        EXPECT_EQ(png.ErrorNumber(), c.errorNumber) << c.name;
        EXPECT_EQ(target.pictures, c.errorNumber == 0 ? 1 : 0) << c.name;
    }
}

TEST(LoadPNG, SplitImageDataAndSkippedChunks)
{
    const QByteArray z = Rgb2x2Idat();
    const QByteArray split = qlmtest::Signature() + qlmtest::Ihdr(2, 2, 8, 2) +
                             Chunk("pHYs", QByteArray(9, '\1')) + Chunk("IDAT", z.left(5)) +
                             Chunk("idat", QByteArray("garbage")) + Chunk("IDAT", z.mid(5)) +
                             Chunk("IEND", {});
    ImageSurface a(QSize(4, 4)), b(QSize(4, 4));
    qlm::LoadPNGCore p, q;
    p.PicBox(&a);
    q.PicBox(&b);
    p.SetToBkgrnd(true, 1, 1);
    q.SetToBkgrnd(true, 1, 1);
    ASSERT_TRUE(Load(p, Rgb2x2()));
    ASSERT_TRUE(Load(q, split)) << q.lastError();
    EXPECT_EQ(a.picture(), b.picture());
    EXPECT_EQ(b.picture().pixel(2, 2), qRgb(0xA0, 0xB0, 0xC0));
    EXPECT_FALSE(q.HasBKGDChunk());
    EXPECT_FALSE(q.HaveTransparence());
    EXPECT_EQ(q.Width(), 2);
    EXPECT_EQ(q.ColorType(), 2);
}

TEST(LoadPNG, EveryLoadStartsClean)
{
    // A palette image with tRNS, a background colour and texts, then images that lack them.
    PngParams s;
    s.width = 4;
    s.height = 2;
    s.colorType = 3;
    s.depth = 2;
    s.palette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
    s.trns = {0, 255};
    auto chunks = qlmtest::Chunks(qlmtest::MakePng(s));
    chunks.insert(chunks.begin() + 1, {"tEXt", QByteArray("Title\0A", 7)});
    chunks.insert(chunks.begin() + 1, {"gAMA", QByteArray("\0\0\xB1\x8F", 4)});
    const auto plte =
        std::find_if(chunks.begin(), chunks.end(), [](const auto& c) { return c.type == "PLTE"; });
    chunks.insert(plte + 1, {"bKGD", QByteArray("\3", 1)});
    const QByteArray first = qlmtest::Join(chunks);

    qlm::LoadPNGCore png;
    ASSERT_TRUE(Load(png, first)) << png.lastError();
    EXPECT_TRUE(png.HaveTransparence());
    EXPECT_EQ(png.BkgdColor(), 9 | (9 << 8) | (9 << 16));
    EXPECT_EQ(png.Text(), QString("Title") + QChar(0) + "A" + QChar(0));
    EXPECT_NEAR(png.gama(), 0.45455, 1e-9);
    EXPECT_EQ(png.paletteCount(), 4);

    // Same object: an image without IHDR is not decoded with the previous header.
    std::vector<qlmtest::RawChunk> noHeader(chunks.begin() + 1, chunks.end());
    EXPECT_FALSE(Load(png, qlmtest::Join(noHeader)));
    EXPECT_EQ(png.Width(), 0);

    // A failed load followed by a good one: the error number is that of the good one.
    EXPECT_TRUE(Load(png, first.left(30)));
    EXPECT_EQ(png.ErrorNumber(), 3);
    ASSERT_TRUE(Load(png, Rgb2x2()));
    EXPECT_EQ(png.ErrorNumber(), 0);
    EXPECT_FALSE(png.HaveTransparence());
    EXPECT_EQ(png.BkgdColor(), 0);
    EXPECT_EQ(png.Text(), QString());
    EXPECT_EQ(png.gama(), 0.0);
    EXPECT_EQ(png.paletteCount(), 0);

    // An 8-bit gray image after the palette image shows all its levels (no stale colour count).
    PngParams g;
    g.width = 256;
    g.height = 1;
    g.colorType = 0;
    g.depth = 8;
    for (int i = 0; i < 256; ++i)
        g.samples.push_back(uint16_t(i));
    ASSERT_TRUE(Load(png, first));
    ImageSurface target(QSize(256, 1));
    png.PicBox(&target);
    png.SetToBkgrnd(true, 0, 0);
    ASSERT_TRUE(Load(png, qlmtest::MakePng(g)));
    for (int x = 0; x < 256; x += 17)
        EXPECT_EQ(target.picture().pixel(x, 0), qRgb(x, x, x));
}

TEST(LoadPNG, AlphaFlagFollowsTheLastImage)
{
    PngParams ga;
    ga.colorType = 4;
    ga.width = ga.height = 3;
    PngParams rgb;
    rgb.colorType = 2;
    rgb.width = rgb.height = 3;
    qlm::LoadPNGCore png;
    ASSERT_TRUE(Load(png, qlmtest::MakePng(ga)));
    EXPECT_TRUE(png.HaveAlpha());
    ASSERT_TRUE(Load(png, qlmtest::MakePng(rgb)));
    EXPECT_FALSE(png.HaveAlpha());
}

TEST(LoadPNG, BackgroundColourChunk)
{
    struct Case
    {
        int colorType, depth;
        QByteArray data;
        int32_t colour;
    } cases[] = {
        {2, 8, QByteArray("\0\xFF\0\x80\0\x40", 6), 255 + 256 * 128 + 65536 * 64},
        {2, 16, QByteArray("\xFF\xFF\0\0\x80\x80", 6), 255 + 65536 * 128},
        {2, 8, QByteArray("\xFF\xFF\0\0\0\0", 6), 0}, // a channel far out of range
        {0, 4, QByteArray("\0\x0F", 2), 0xFFFFFF},
        {0, 4, QByteArray("\0\x10", 2), 0},
        {0, 2, QByteArray("\0\x01", 2), 0x555555},
        {0, 8, QByteArray("\0\x01\x02", 3), 0}, // wrong length
        {3, 8, QByteArray("\3", 1), 0x040302},
        {3, 8, QByteArray("\4", 1), 0},
    };
    for (const auto& c : cases) {
        QByteArray file = qlmtest::Signature() + qlmtest::Ihdr(1, 1, c.depth, c.colorType);
        if (c.colorType == 3)
            file += Chunk("PLTE", QByteArray("\0\0\0\1\1\1\1\1\1\2\3\4", 12));
        file += Chunk("bKGD", c.data) + Chunk("IEND", {});
        qlm::LoadPNGCore png;
        EXPECT_TRUE(Load(png, file));
        EXPECT_EQ(png.ErrorNumber(), 4);
        EXPECT_TRUE(png.HasBKGDChunk());
        EXPECT_EQ(png.BkgdColor(), c.colour)
            << c.colorType << "/" << c.depth << " " << c.data.toHex().constData();
    }
}

TEST(LoadPNG, TextsTimeAndMalformedChunks)
{
    // A compressed text far longer than 12 bytes per compressed byte, with zero bytes inside.
    QByteArray text;
    for (int i = 0; i < 2000; ++i)
        text += "题库 " + QByteArray(1, '\0');
    const QByteArray gbk = QByteArray::fromHex("cce2bfe2"); // 题库 in code page 936
    text.replace("题库", gbk);
    const QByteArray ztxt = "Comment" + QByteArray(2, '\0') + qlmtest::Zlib(text, 9);
    const QByteArray file =
        Rgb2x2(Chunk("tEXt", "Title" + QByteArray(1, '\0') + "A") +
               Chunk("tEXt", "Author" + QByteArray(1, '\0') + gbk) + Chunk("tEXt", {}) + Chunk("zTXt", ztxt) +
               Chunk("tIME", QByteArray("\x07\xDB\x01\x05\x05\x0E\x10", 7)));
    qlm::LoadPNGCore png;
    ASSERT_TRUE(Load(png, file)) << png.lastError();
    const QChar nul(0);
    EXPECT_EQ(png.Text(),
              QString("Title") + nul + "A" + nul + "Author" + nul + QString::fromUtf8("题库") + nul + nul);
    QString expected = QString("Comment") + nul;
    for (int i = 0; i < 2000; ++i)
        expected += QString::fromUtf8("题库 ") + nul;
    EXPECT_EQ(png.zText(), expected + nul);
    EXPECT_EQ(png.ModiTime(), "05.01.2011 05:14:16");

    struct Case
    {
        const char* name;
        QByteArray chunk;
    } malformed[] = {
        {"short tIME", Chunk("tIME", QByteArray(6, '\1'))},
        {"empty zTXt", Chunk("zTXt", {})},
        {"zTXt without compressed bytes", Chunk("zTXt", "Key" + QByteArray(4, '\0'))},
        {"zTXt that does not inflate",
         Chunk("zTXt", "Key" + QByteArray(4, '\0') + QByteArray("\x05\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8))},
        {"short gAMA", Chunk("gAMA", QByteArray(3, '\0'))},
    };
    // A malformed ancillary chunk is skipped: the image still draws, the chunk adds nothing.
    for (const auto& c : malformed) {
        ImageSurface target(QSize(4, 4));
        qlm::LoadPNGCore p;
        p.PicBox(&target);
        EXPECT_TRUE(Load(p, Rgb2x2(c.chunk))) << c.name << " " << p.lastError();
        EXPECT_EQ(target.pictures, 1) << c.name;
        EXPECT_TRUE(p.zText().isEmpty()) << c.name;
        EXPECT_TRUE(p.ModiTime().isEmpty()) << c.name;
    }
    // A short header is not ancillary: the image fails and nothing is drawn.
    ImageSurface target(QSize(4, 4));
    qlm::LoadPNGCore p;
    p.PicBox(&target);
    EXPECT_FALSE(Load(p, Rgb2x2(Chunk("IHDR", QByteArray(12, '\0')))));
    EXPECT_EQ(p.ErrorNumber(), 0);
    EXPECT_EQ(target.pictures, 0);
}

TEST(LoadPNG, BrokenImagesDrawNothing)
{
    PngParams s;
    s.width = 40;
    s.height = 40;
    s.colorType = 6;
    const QByteArray good = qlmtest::MakePng(s);
    auto chunks = qlmtest::Chunks(good);
    auto withIdat = [&](const QByteArray& idat) {
        auto c = chunks;
        for (auto& k : c)
            if (k.type == "IDAT")
                k.data = idat;
        return qlmtest::Join(c);
    };
    QByteArray idat;
    for (const auto& k : chunks)
        if (k.type == "IDAT")
            idat += k.data;
    auto withHeader = [&](uint32_t w, uint32_t h, int depth, int ct, int interlace) {
        auto c = chunks;
        c[0].data = qlmtest::Chunks(qlmtest::Signature() + qlmtest::Ihdr(w, h, depth, ct, interlace))[0].data;
        return qlmtest::Join(c);
    };
    PngParams p;
    p.colorType = 3;
    p.depth = 8;
    p.width = 4;
    p.palette = {1, 2, 3};
    p.samples = {0, 0, 1, 0};
    p.trns = {0};
    struct Case
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"image data cut short", withIdat(idat.left(idat.size() / 2))},
        {"image data of one byte", withIdat(idat.left(1))},
        {"taller than the data", withHeader(40, 41, 8, 6, 0)},
        {"too many pixels", withHeader(1u << 15, 1u << 14, 8, 6, 0)},
        {"negative width", withHeader(0x80000001u, 40, 8, 6, 0)},
        {"bit depth 3", withHeader(40, 40, 3, 6, 0)},
        {"interlace method 2", withHeader(40, 40, 8, 6, 2)},
        {"palette index past the palette with tRNS", qlmtest::MakePng(p)},
    };
    for (const auto& c : cases) {
        ImageSurface target(QSize(50, 50));
        qlm::LoadPNGCore png;
        png.PicBox(&target);
        png.SetToBkgrnd(true, 0, 0);
        EXPECT_FALSE(Load(png, c.bytes)) << c.name;
        EXPECT_EQ(target.pictures, 0) << c.name;
    }
}

// What the screen shows for one pixel of an alpha image over a background pixel.
QRgb Blend(QRgb px, QRgb bg)
{
    const int a = qAlpha(px);
    auto ch = [a](int c, int b) { return (c * a + b * (255 - a) + 255) / 256; };
    return qRgb(ch(qRed(px), qRed(bg)), ch(qGreen(px), qGreen(bg)), ch(qBlue(px), qBlue(bg)));
}

TEST(LoadPNG, BlendFormula)
{
    EXPECT_EQ(qRed(Blend(qRgba(255, 0, 0, 128), qRgb(0, 0, 0))), 128);
    EXPECT_EQ(qRed(Blend(qRgba(255, 0, 0, 1), qRgb(0, 0, 0))), 1);
    EXPECT_EQ(qRed(Blend(qRgba(0, 0, 0, 254), qRgb(255, 0, 0))), 1);
    // The decoder's blend gives the same numbers.
    qlm::Dib img;
    img.allocate(32, 3, 1, false);
    const uint8_t px[12] = {0, 0, 255, 128, 0, 0, 255, 1, 0, 0, 0, 254};
    std::copy(px, px + 12, img.rows.begin());
    const qlm::Dib out = qlm::CompositeAlpha(img, nullptr, 0, 0, 0);
    EXPECT_EQ(out.shown(0, 0), qRgb(128, 0, 0));
    EXPECT_EQ(out.shown(1, 0), qRgb(1, 0, 0));
    const qlm::Dib onRed = qlm::CompositeAlpha(img, nullptr, 0, 0, 0x0000FF);
    EXPECT_EQ(onRed.shown(2, 0), qRgb(1, 0, 0));
    EXPECT_EQ(onRed.stride, 12u);
}

TEST(LoadPNG, ResourcesDecodeAndDraw)
{
    struct Res
    {
        int first, last, w, h;
    } groups[] = {{101, 105, 110, 110}, {2001, 2012, 60, 60}, {3001, 3001, 390, 128}};
    for (const auto& g : groups)
        for (int id = g.first; id <= g.last; ++id) {
            const qlm::Resource* r = qlm::FindResource(id, "CUSTOM");
            ASSERT_NE(r, nullptr) << id;
            const QByteArray bytes(reinterpret_cast<const char*>(r->data), qsizetype(r->size));
            QStringList kinds;
            for (const auto& c : qlmtest::Chunks(bytes)) {
                kinds << QString::fromLatin1(c.type);
                if (c.type == "IDAT") {
                    EXPECT_LE(c.data.size(), 8192) << id;
                }
            }
            kinds.removeDuplicates();
            EXPECT_EQ(kinds, (QStringList{"IHDR", "pHYs", "IDAT", "IEND"})) << id;

            ImageSurface target(QSize(g.w + 20, g.h + 20), qRgb(1, 2, 3));
            qlm::LoadPNGCore png;
            png.PicBox(&target);
            png.BackgroundPicture(&target);
            png.SetToBkgrnd(true, 5, 7);
            ASSERT_TRUE(png.OpenPNGfromRes(id, "custom")) << id << png.lastError();
            EXPECT_EQ(png.Width(), g.w);
            EXPECT_EQ(png.Height(), g.h);
            EXPECT_EQ(png.Bitdepht(), 8);
            EXPECT_EQ(png.ColorType(), 6);
            EXPECT_EQ(png.Interlacing(), 0);
            EXPECT_EQ(Blend(png.decoded().dib.withAlpha(0, 0), qRgb(1, 2, 3)), target.picture().pixel(5, 7))
                << id;
            EXPECT_EQ(target.picture().pixel(4, 7), qRgb(1, 2, 3));
        }
    qlm::LoadPNGCore png;
    ImageSurface target(QSize(10, 10));
    png.PicBox(&target);
    EXPECT_FALSE(png.OpenPNGfromRes(2013, "CUSTOM"));
    EXPECT_FALSE(png.OpenPNGfromRes(2001, "PNG"));
    EXPECT_EQ(target.pictures, 0);
}

TEST(LoadPNG, ToolbarPictureOverBackgroundPixelByPixel)
{
    // The answer bar's picture is the background; the toolbar picture goes to (1, 1) of a
    // hidden box, as the main window paints its toolbar.
    QImage bar(900, 78, QImage::Format_RGB32);
    for (int y = 0; y < 78; ++y)
        for (int x = 0; x < 900; ++x)
            bar.setPixel(x, y, qRgb((x * 3) & 255, (y * 7) & 255, (x + y) & 255));
    ImageSurface answerBar(bar), box(QSize(100, 100), qRgb(200, 10, 10));
    qlm::LoadPNGCore png;
    png.PicBox(&box);
    png.SetToBkgrnd(true, 1, 1);
    png.BackgroundPicture(&answerBar);
    ASSERT_TRUE(png.OpenPNGfromRes(2002, "CUSTOM"));
    const qlm::Resource* r = qlm::FindResource(2002, "CUSTOM");
    const auto rgba =
        qlmtest::LibpngRgba(QByteArray(reinterpret_cast<const char*>(r->data), qsizetype(r->size)));
    const QImage shown = box.picture();
    ASSERT_EQ(shown.size(), QSize(100, 100));
    int partly = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            QRgb want = qRgb(200, 10, 10);
            if (x >= 1 && x <= 60 && y >= 1 && y <= 60) {
                const uint8_t* p = &rgba[size_t(((y - 1) * 60 + (x - 1)) * 4)];
                want = Blend(qRgba(p[0], p[1], p[2], p[3]), bar.pixel(x, y));
                partly += p[3] > 0 && p[3] < 255;
            }
            ASSERT_EQ(shown.pixel(x, y), want) << x << "," << y;
        }
    EXPECT_GT(partly, 20); // the edges are anti-aliased

    // Without blending the 32-bit pixels are copied as they are.
    png.SetAlpha(false);
    ImageSurface plain(QSize(60, 60));
    png.PicBox(&plain);
    png.SetToBkgrnd(true, 0, 0);
    ASSERT_TRUE(png.OpenPNGfromRes(2002, "CUSTOM"));
    EXPECT_EQ(png.drawn().bits, 32);
    for (int y = 0; y < 60; y += 7)
        for (int x = 0; x < 60; x += 7) {
            const uint8_t* p = &rgba[size_t((y * 60 + x) * 4)];
            EXPECT_EQ(plain.picture().pixel(x, y), qRgb(p[0], p[1], p[2]));
        }
}

TEST(LoadPNG, BackgroundColourWithoutBackgroundPicture)
{
    PngParams s;
    s.width = 1;
    s.height = 1;
    s.colorType = 6;
    s.samples = {0, 0, 255, 0}; // fully transparent blue
    auto chunks = qlmtest::Chunks(qlmtest::MakePng(s));
    chunks.insert(chunks.begin() + 1, {"bKGD", QByteArray("\0\x10\0\x20\0\x30", 6)});
    struct Case
    {
        bool bkgd;
        int32_t backColor;
        QRgb shown;
    } cases[] = {
        {false, 0, qRgb(0, 0, 0)},
        {true, 0, qRgb(0x10, 0x20, 0x30)},
        {true, 0x0000FF, qRgb(255, 0, 0)},
    };
    for (const auto& c : cases) {
        ImageSurface target(QSize(1, 1));
        qlm::LoadPNGCore png;
        png.PicBox(&target);
        png.SetToBkgrnd(true, 0, 0);
        png.SetOwnBkgndColor(false, c.backColor);
        ASSERT_TRUE(Load(png, c.bkgd ? qlmtest::Join(chunks) : qlmtest::MakePng(s)));
        EXPECT_EQ(target.picture().pixel(0, 0), c.shown);
    }
}

TEST(LoadPNG, DrawingIntoTheTarget)
{
    EXPECT_EQ(qlm::CBitmap::TwipsToPixels(900), 60);
    EXPECT_EQ(qlm::CBitmap::TwipsToPixels(22), 1);
    EXPECT_EQ(qlm::CBitmap::TwipsToPixels(23), 2);
    EXPECT_EQ(qlm::CBitmap::TwipsToPixels(-7), 0); // half to even
    EXPECT_EQ(qlm::CBitmap::PixelsToTwips(60), 900);

    // At its natural size into a larger box: exactly the pixels (1..60, 1..60) change.
    ImageSurface box(QSize(100, 100), qRgb(9, 9, 9));
    ImageSurface bg(QSize(100, 100), qRgb(50, 60, 70));
    qlm::LoadPNGCore png;
    png.PicBox(&box);
    png.BackgroundPicture(&bg);
    png.SetToBkgrnd(true, 1, 1);
    ASSERT_TRUE(png.OpenPNGfromRes(2005, "CUSTOM"));
    const QImage a = box.picture();
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (x < 1 || y < 1 || x > 60 || y > 60) {
                ASSERT_EQ(a.pixel(x, y), qRgb(9, 9, 9));
            }
    EXPECT_EQ(a.pixel(1, 1), qRgb(50, 60, 70)); // transparent corner shows the background
    EXPECT_EQ(box.pixelSize(), QSize(100, 100));

    // Not at the background: the picture becomes the image's size.
    png.SetToBkgrnd(false, 0, 0);
    ImageSurface sized(QSize(10, 10));
    png.PicBox(&sized);
    ASSERT_TRUE(png.OpenPNGfromRes(2005, "CUSTOM"));
    EXPECT_EQ(sized.picture().size(), QSize(60, 60));

    // Drawing with no target does nothing and is no failure.
    png.PicBox(nullptr);
    EXPECT_TRUE(png.OpenPNGfromRes(2005, "CUSTOM"));
}

TEST(LoadPNG, TransparencyFromTrnsIsBlendedUpright)
{
    // A palette image of width 30 with tRNS, plain and interlaced, over a background whose rows
    // all differ: both come out alike, and each row over its own background row.
    PngParams s;
    s.width = 30;
    s.height = 9;
    s.colorType = 3;
    s.palette = {200, 0, 0, 0, 200, 0, 0, 0, 200, 50, 50, 50};
    s.trns = {0, 90, 255};
    const QByteArray plain = qlmtest::MakePng(s);
    PngParams t = s;
    t.interlaced = true;
    const QByteArray inter = qlmtest::MakePng(t);
    QImage bgImage(40, 20, QImage::Format_RGB32);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            bgImage.setPixel(x, y, qRgb(10 * y, 255 - 10 * y, 6 * x));
    ImageSurface bg(bgImage), a(QSize(40, 20)), b(QSize(40, 20));
    qlm::LoadPNGCore p, q;
    for (auto [png, target] : {std::pair{&p, &a}, std::pair{&q, &b}}) {
        png->PicBox(target);
        png->BackgroundPicture(&bg);
        png->SetToBkgrnd(true, 2, 3);
    }
    ASSERT_TRUE(Load(p, plain));
    ASSERT_TRUE(Load(q, inter));
    EXPECT_EQ(a.picture(), b.picture());
    const auto rgba = qlmtest::LibpngRgba(plain);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 30; ++x) {
            const uint8_t* px = &rgba[size_t((y * 30 + x) * 4)];
            ASSERT_EQ(a.picture().pixel(x + 2, y + 3),
                      Blend(qRgba(px[0], px[1], px[2], px[3]), bgImage.pixel(x + 2, y + 3)))
                << x << "," << y;
        }

    // With SetTrans off the tRNS chunk is not applied: a 16-bit RGB image stays opaque 24-bit.
    PngParams r;
    r.width = 3;
    r.height = 2;
    r.colorType = 2;
    r.depth = 16;
    r.samples = std::vector<uint16_t>(18, 0x1234);
    r.trns = {0x12, 0x34, 0x12, 0x34, 0x12, 0x34};
    qlm::LoadPNGCore k;
    k.SetTrans(false);
    ASSERT_TRUE(Load(k, qlmtest::MakePng(r)));
    EXPECT_TRUE(k.HaveTransparence());
    EXPECT_EQ(k.drawn().bits, 24);
    EXPECT_TRUE(k.drawn().topDown);
    EXPECT_EQ(k.drawn().shown(2, 1), qRgb(0x12, 0x12, 0x12));
}

TEST(LoadPNG, PaletteEntriesPastThePlteShowBlack)
{
    const QByteArray file = qlmtest::Signature() + qlmtest::Ihdr(3, 1, 8, 3) +
                            Chunk("PLTE", QByteArray("\x10\x20\x30\x40\x50\x60\x70\x80\x90", 9)) +
                            Chunk("IDAT", qlmtest::Zlib(QByteArray("\0\0\2\5", 4))) + Chunk("IEND", {});
    ImageSurface target(QSize(3, 1));
    qlm::LoadPNGCore png;
    png.PicBox(&target);
    png.SetToBkgrnd(true, 0, 0);
    ASSERT_TRUE(Load(png, file));
    EXPECT_EQ(target.picture().pixel(0, 0), qRgb(0x10, 0x20, 0x30));
    EXPECT_EQ(target.picture().pixel(1, 0), qRgb(0x70, 0x80, 0x90));
    EXPECT_EQ(target.picture().pixel(2, 0), qRgb(0, 0, 0));
}

class LoadPNGFiles : public qbtest::ProgramFolderTest
{
};

TEST_F(LoadPNGFiles, OpenPNGReadsFilesAndCreatesNone)
{
    const QString missing = appPath() + "/none.png";
    qlm::LoadPNGCore png;
    EXPECT_TRUE(png.OpenPNG(missing));
    EXPECT_EQ(png.ErrorNumber(), 1);
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_FALSE(png.OpenPNG(appPath() + "/no-folder/none.png"));

    const QString path = appPath() + "/两个.png";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Rgb2x2());
    f.close();
    ImageSurface target(QSize(2, 2));
    png.PicBox(&target);
    png.SetToBkgrnd(true, 0, 0);
    EXPECT_TRUE(png.OpenPNG(path));
    EXPECT_EQ(png.ErrorNumber(), 0);
    EXPECT_EQ(target.picture().pixel(1, 1), qRgb(0xA0, 0xB0, 0xC0));
}

} // namespace
