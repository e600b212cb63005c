// Damaged files: chunk CRCs and the zlib check value of the image data.
#include "pnglib/LoadPNGCore.h"
#include "pnglib/tests/ImageSurface.h"
#include "pnglib/tests/PngMaker.h"

#include <gtest/gtest.h>

namespace {

using qlmtest::Chunk;
using qlmtest::ImageSurface;

// Offset in the file of the data of the n-th chunk of the given type.
qsizetype DataOffset(const QByteArray& png, const char* type, int n = 0)
{
    qsizetype pos = 8;
    while (pos + 12 <= png.size()) {
        const auto* b = reinterpret_cast<const uint8_t*>(png.constData() + pos);
        const qsizetype len = qsizetype((uint32_t(b[0]) << 24) | (b[1] << 16) | (b[2] << 8) | b[3]);
        if (png.mid(pos + 4, 4) == type && n-- == 0)
            return pos + 8;
        pos += 12 + len;
    }
    ADD_FAILURE() << "no chunk " << type;
    return 0;
}

QByteArray Flip(QByteArray png, qsizetype at)
{
    png[at] = char(png[at] ^ 0x10);
    return png;
}

struct Outcome
{
    bool result;
    int pictures;
    qlm::LoadPNGCore png;
};

void Load(Outcome& o, const QByteArray& bytes)
{
    ImageSurface target(QSize(40, 40));
    o.png.PicBox(&target);
    o.png.SetToBkgrnd(true, 0, 0);
    o.result =
        o.png.OpenPNGfromBytes(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    o.pictures = target.pictures;
    o.png.PicBox(nullptr);
}

// A 16-colour palette image whose image data lie in two IDAT chunks.
QByteArray PaletteImage()
{
    qlmtest::PngParams p;
    p.width = 24;
    p.height = 24;
    p.colorType = 3;
    p.depth = 4;
    for (int i = 0; i < 16; ++i)
        p.palette.insert(p.palette.end(), {uint8_t(i * 16), uint8_t(255 - i * 16), uint8_t(i)});
    auto chunks = qlmtest::Chunks(qlmtest::MakePng(p));
    for (size_t i = 0; i < chunks.size(); ++i)
        if (chunks[i].type == "IDAT") {
            const QByteArray all = chunks[i].data;
            chunks[i].data = all.left(all.size() / 2);
            chunks.insert(chunks.begin() + qsizetype(i) + 1, {"IDAT", all.mid(all.size() / 2)});
            break;
        }
    return qlmtest::Join(chunks);
}

TEST(Checksums, DamagedCriticalChunkFailsTheLoad)
{
    const QByteArray good = PaletteImage();
    const qsizetype ihdr = DataOffset(good, "IHDR"), plte = DataOffset(good, "PLTE"),
                    idat1 = DataOffset(good, "IDAT"), idat2 = DataOffset(good, "IDAT", 1),
                    iend = DataOffset(good, "IEND");
    struct Case
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"width in IHDR", Flip(good, ihdr + 3)}, {"interlace byte in IHDR", Flip(good, ihdr + 12)},
        {"CRC of IHDR", Flip(good, ihdr + 13)},  {"a palette colour", Flip(good, plte + 5)},
        {"first IDAT", Flip(good, idat1 + 7)},   {"second IDAT", Flip(good, idat2 + 1)},
        {"CRC of IEND", Flip(good, iend + 3)},
    };
    Outcome sound;
    Load(sound, good);
    ASSERT_TRUE(sound.result) << sound.png.lastError();
    ASSERT_EQ(sound.pictures, 1);
    for (auto& c : cases) {
        Outcome o;
        Load(o, c.bytes);
        EXPECT_FALSE(o.result) << c.name;
        EXPECT_EQ(o.pictures, 0) << c.name;
        EXPECT_EQ(o.png.ErrorNumber(), 0) << c.name;
    }
}

TEST(Checksums, DamagedAncillaryChunkIsSkipped)
{
    // Gray with a transparent key, a text, a gamma and a background colour.
    qlmtest::PngParams p;
    p.width = 6;
    p.height = 3;
    p.trns = {0, 7};
    auto chunks = qlmtest::Chunks(qlmtest::MakePng(p));
    chunks.insert(chunks.begin() + 1, {{"tEXt", QByteArray("Title\0A", 7)},
                                       {"gAMA", QByteArray("\0\0\xB1\x8F", 4)},
                                       {"bKGD", QByteArray("\0\x20", 2)}});
    const QByteArray good = qlmtest::Join(chunks);
    struct Case
    {
        const char* type;
        bool (*present)(qlm::LoadPNGCore&);
    } cases[] = {
        {"tRNS", [](qlm::LoadPNGCore& png) { return png.HaveTransparence(); }},
        {"tEXt", [](qlm::LoadPNGCore& png) { return !png.Text().isEmpty(); }},
        {"gAMA", [](qlm::LoadPNGCore& png) { return png.gama() != 0; }},
        {"bKGD", [](qlm::LoadPNGCore& png) { return png.HasBKGDChunk(); }},
    };
    for (const auto& c : cases) {
        Outcome sound, damaged;
        Load(sound, good);
        ASSERT_TRUE(sound.result) << c.type;
        EXPECT_TRUE(c.present(sound.png)) << c.type;
        Load(damaged, Flip(good, DataOffset(good, c.type)));
        EXPECT_TRUE(damaged.result) << c.type << ": " << damaged.png.lastError();
        EXPECT_EQ(damaged.pictures, 1) << c.type;
        EXPECT_FALSE(c.present(damaged.png)) << c.type;
    }
}

TEST(Checksums, ZlibCheckValueOfTheImageData)
{
    // 2 x 2 RGB; chunk CRCs are right in every case, only the zlib stream differs.
    const QByteArray raw("\0\x10\x20\x30\x40\x50\x60\0\x70\x80\x90\xA0\xB0\xC0", 14);
    const QByteArray z = qlmtest::Zlib(raw);
    auto file = [](const QByteArray& idat) {
        return qlmtest::Signature() + qlmtest::Ihdr(2, 2, 8, 2) + Chunk("IDAT", idat) + Chunk("IEND", {});
    };
    // The rows as one stored block that is not final, then a block of the reserved type 3.
    QByteArray type3("\x78\x01\x00\x0E\x00\xF1\xFF", 7);
    type3 += raw;
    type3 += QByteArray("\x07\0\0\0\0", 5);
    QByteArray wrongAdler = z;
    wrongAdler[z.size() - 1] = char(wrongAdler[z.size() - 1] ^ 1);
    struct Case
    {
        const char* name;
        QByteArray idat;
        bool loads;
    } cases[] = {
        {"sound", z, true},
        {"bytes after the check value", z + QByteArray("\0\0", 2), true},
        {"check value wrong", wrongAdler, false},
        {"check value cut", z.left(z.size() - 2), false},
        {"check value missing", z.left(z.size() - 4), false},
        {"reserved block type after the rows", type3, false},
    };
    for (const auto& c : cases) {
        Outcome o;
        Load(o, file(c.idat));
        EXPECT_EQ(o.result, c.loads) << c.name << ": " << (o.png.lastError() ? o.png.lastError() : "");
        EXPECT_EQ(o.pictures, c.loads ? 1 : 0) << c.name;
    }
}

} // namespace
