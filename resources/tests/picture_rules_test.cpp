// What the drawing board computes by itself: picture sizes from file headers, the fitting of a
// picture into a thumbnail, the strip's layout, the docked edge and the category name rule.
#include "resources/basPICHB.h"
#include "resources/basWidthH.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray encoded(int w, int h, const char* format)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    img.save(&b, format);
    return out;
}

QByteArray be16(int v)
{
    return QByteArray(1, char(v >> 8)) + char(v & 0xFF);
}

// A JPEG made of markers: SOI, an APP0 of `appLength`, optional fill bytes, then a frame header.
QByteArray jpeg(int sof, int w, int h, int fill = 0, int appLength = 16)
{
    QByteArray j("\xFF\xD8", 2);
    j += QByteArray("\xFF\xE0", 2) + be16(appLength) + QByteArray(appLength - 2, 'x');
    j += QByteArray(fill, char(0xFF));
    j += QByteArray(1, char(0xFF)) + char(sof) + be16(17) + char(8) + be16(h) + be16(w) + QByteArray(12, 0);
    return j + QByteArray("\xFF\xD9", 2);
}

QByteArray bmpHeader(int w, int h)
{
    QByteArray b(54, 0);
    b[0] = 'B';
    b[1] = 'M';
    for (int i = 0; i < 4; ++i) {
        b[18 + i] = char((uint32_t(w) >> (8 * i)) & 0xFF);
        b[22 + i] = char((uint32_t(h) >> (8 * i)) & 0xFF);
    }
    return b;
}

} // namespace

TEST(PictureRules, ImageSizesComeFromTheHeaders)
{
    QTemporaryDir dir;
    QByteArray bigPng = encoded(2, 2, "PNG");
    bigPng[18] = char(0x80); // width 32768 and more overflows the 16-bit pair
    QByteArray gif("GIF89a", 6);
    gif += QByteArray("\x10\x00\x10\x00", 4) + QByteArray(20, 0);
    const struct
    {
        const char* name;
        QByteArray bytes;
        QSize size;
    } cases[] = {
        {"png", encoded(300, 200, "PNG"), {300, 200}},
        {"wide png", bigPng, {0, 2}},
        {"gif", gif, {16, 16}},
        {"baseline jpeg", jpeg(0xC0, 640, 480), {640, 480}},
        {"real jpeg", encoded(123, 45, "JPG"), {123, 45}},
        {"progressive jpeg", jpeg(0xC2, 64, 32), {64, 32}},
        {"lossless sof3", jpeg(0xC3, 8, 9), {8, 9}},
        {"arithmetic sof9", jpeg(0xC9, 64, 32), {0, 0}},
        {"fill bytes before the frame", jpeg(0xC0, 20, 10, 5), {20, 10}},
        {"segment length zero",
         QByteArray("\xFF\xD8\xFF\xE0\x00\x00\xFF\xC0\x00\x11\x08\x00\x0A\x00\x14", 15),
         {20, 10}},
        {"segment past the end", QByteArray("\xFF\xD8\xFF\xE0\xFF\xFF", 6), {0, 0}},
        {"cut frame header", QByteArray("\xFF\xD8\xFF\xC0\x00\x11\x08\x01", 8), {0, 256}},
        {"bottom-up bmp", bmpHeader(640, 480), {640, 480}},
        {"real bmp", encoded(33, 22, "BMP"), {33, 22}},
        {"top-down bmp", bmpHeader(640, -480), {640, 0}},
        {"wmf", QByteArray("\xD7\xCD\xC6\x9A\x00\x00", 6) + QByteArray(30, 0), {0, 0}},
        {"empty", QByteArray(), {0, 0}},
        {"three bytes", QByteArray("\x89PN", 3), {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath("f");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        EXPECT_EQ(basWidthH::GetImageSize(path), c.size);
    }
    EXPECT_EQ(basWidthH::GetImageSize(dir.filePath("missing")), QSize(0, 0));
}

TEST(PictureRules, BytePairsAreSigned16Bit)
{
    EXPECT_EQ(basWidthH::BytePairValue(0x34, 0x12), 4660);
    EXPECT_EQ(basWidthH::BytePairValue(0xFF, 0x7F), 32767);
    EXPECT_FALSE(basWidthH::BytePairValue(0x00, 0x80));
}

TEST(PictureRules, ThumbnailsScaleByOneSideAndRoundHalvesToEven)
{
    const struct
    {
        QSize dst;
        int w, h;
        QRect r;
    } cases[] = {
        {{100, 100}, 200, 100, {1, 25, 98, 49}}, // wide: the width ratio
        {{100, 100}, 100, 200, {25, 1, 49, 98}}, // tall: the height ratio
        {{100, 100}, 50, 50, {1, 1, 98, 98}},    // square counts as tall; small ones grow
        {{12, 12}, 4, 1, {1, 5, 10, 2}},         // 2.5 rounds to 2
        {{16, 16}, 4, 3, {1, 3, 14, 10}},        // 10.5 rounds to 10
        {{100, 20}, 200, 100, {1, -15, 98, 49}}, // taller than the button: centred, clipped
        {{100, 100}, 0, 10, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.dst.width() << "x" << c.dst.height() << " " << c.w << "x" << c.h);
        EXPECT_EQ(basPICHB::ThumbRect(c.dst, c.w, c.h), c.r);
    }
    QImage red(200, 100, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QImage t = basPICHB::DrawThumbnail(red, {100, 100}, 1, 200, 100);
    ASSERT_EQ(t.size(), QSize(100, 100));
    EXPECT_EQ(QColor(t.pixel(50, 50)), QColor(Qt::red));
    EXPECT_EQ(QColor(t.pixel(50, 10)), QColor(Qt::white));
    // Only the first of several frames side by side is shown.
    QImage frames(40, 10, QImage::Format_RGB32);
    frames.fill(Qt::green);
    for (int y = 0; y < 10; ++y)
        for (int x = 20; x < 40; ++x)
            frames.setPixel(x, y, qRgb(0, 0, 255));
    const QImage f = basPICHB::DrawThumbnail(frames, {50, 50}, 1, 20, 10);
    EXPECT_EQ(QColor(f.pixel(45, 25)), QColor(Qt::green));
}

TEST(PictureRules, TheStripKeepsASpareRow)
{
    const struct
    {
        int count, cols, frame;
        int rows;
    } cases[] = {
        {12, 2, 100, 7}, // 11 items and the drop button: one row more than they fill
        {11, 2, 100, 6},
        {3, 1, 1000, 4}, // everything fits: the bar is off
        {2, 2, 125, 2},  // exactly fits with half a button to spare: the bar stays on at 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " in " << c.cols);
        const basPICHB::StripLayout l = basPICHB::ArrangeLayout(c.count, c.cols, 100, 50, c.frame);
        EXPECT_EQ(l.slide, QSize(c.cols * 100, c.rows * 50));
        ASSERT_EQ(l.buttons.size(), c.count);
        EXPECT_EQ(l.buttons.last().topLeft(),
                  QPoint((c.count - 1) % c.cols * 100, (c.count - 1) / c.cols * 50));
        const int max = c.rows * 50 - c.frame + 25;
        EXPECT_EQ(l.scrollEnabled, max >= 0);
        EXPECT_EQ(l.scrollMax, std::max(0, max));
        if (l.scrollEnabled) {
            EXPECT_EQ(l.smallChange, 50);
            EXPECT_EQ(l.largeChange, c.frame);
        }
    }
}

TEST(PictureRules, ThePanelHidesHalfUnlessTheCursorIsRightOfItsEdge)
{
    EXPECT_EQ(basPICHB::PanelLeft(1001, 1280, 280), 1000);
    EXPECT_EQ(basPICHB::PanelLeft(1000, 1280, 280), 1140); // on the edge: half out
    EXPECT_EQ(basPICHB::PanelLeft(10, 1280, 280), 1140);
}

TEST(PictureRules, CategoryNamesAreFourDoubleByteCharacters)
{
    using basPICHB::NameCheck;
    const struct
    {
        const char* name;
        NameCheck check;
        bool formula;
    } cases[] = {
        {"电学公式", NameCheck::Use, true},     {"光学图形", NameCheck::Use, false},
        {"公式", NameCheck::Ends, true},        {"", NameCheck::Ends, false},
        {"光学图形库", NameCheck::Ends, false}, {"光学AB", NameCheck::Ask, false},
        {"光 学图", NameCheck::Ask, false},     {"ＡＢ公式", NameCheck::Use, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(basPICHB::CheckCategoryName(QString::fromUtf8(c.name)), c.check);
        EXPECT_EQ(basPICHB::IsFormulaCategory(QString::fromUtf8(c.name)), c.formula);
    }
}
