// The slide list, the show's texts and page, the pen's geometry and the font sizes.
#include "manager/CLogFont.h"
#include "manager/basCON.h"
#include "manager/basPen.h"
#include "manager/frmMain.h"
#include "manager/slidelist.h"
#include "manager/tests/manager_fixture.h"

#include "engine/Engine.h"
#include "platform/win/cp936.h"
#include "platform/win/profile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using mgrtest::ManagerTest;

namespace {

QStringList captions(forms::MenuArray* menu)
{
    QStringList out;
    for (int i : menu->Indexes())
        if (i >= 6)
            out << menu->Item(i)->Caption();
    return out;
}

QString iniText()
{
    QString path = basCON::IniPath;
    QFile f(path.replace('\\', '/'));
    return f.open(QIODevice::ReadOnly) ? win::FromCp936(f.readAll()) : QString();
}

} // namespace

TEST(SlideTexts, TypeNamesSurviveTheSettingsFile)
{
    const QString ini =
        QDir::temp().filePath(QStringLiteral("qbtk-slides-%1.ini").arg(QCoreApplication::applicationPid()));
    QFile::remove(ini);
    const QStringList names = {"选择题", "a=b",  "注;释", "[x]",   "两行\r\n题",
                               " 空格 ", "100%", "表情😀", "填:空", "?"};
    for (const QString& n : names)
        win::WritePrivateProfileString("物理幻灯", slides::SlideKey(n, 12), QString(), ini);
    const QStringList keys = slides::ReadKeys("物理幻灯", ini);
    ASSERT_EQ(keys.size(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(slides::UnescapeKey(keys[i]), names[i] + ":12") << keys[i].toStdString();
        int32_t n = 0;
        EXPECT_TRUE(slides::SlideNumber(slides::MenuCaption(i + 1, {}, keys[i]), &n));
        EXPECT_EQ(n, 12);
    }
    // Plain names are written as they are, so lists written by hand read back.
    EXPECT_EQ(keys[0], "选择题:12");
    // A list far past any fixed buffer reads back whole.
    for (int i = 0; i < 400; ++i)
        win::WritePrivateProfileString("长幻灯", slides::SlideKey("很长的题型名称第一卷选择题", i), QString(),
                                       ini);
    EXPECT_EQ(slides::ReadKeys("长幻灯", ini).size(), 400);
    QFile::remove(ini);
}

TEST(SlideTexts, AnswerLinesNumbersAndPageWidths)
{
    const struct
    {
        QStringList boxes, lines;
    } answers[] = {{{"B"}, {"【答案】B"}},
                   {{"A", "", "C"}, {"【答案】第1小题：A", "【答案】第2小题：", "【答案】第3小题：C"}},
                   {{"", "B", "C"}, {"【答案】"}},
                   {{}, {"【答案】"}}};
    for (const auto& c : answers)
        EXPECT_EQ(slides::AnswerLines(c.boxes), c.lines) << c.boxes.join(',').toStdString();

    const struct
    {
        QString item;
        bool ok;
        int32_t number;
    } numbers[] = {{"1：选择题:1234", true, 1234},
                   {"选择题:7", true, 7},
                   {"选择题", false, 0},
                   {"选择题:abc", false, 0},
                   {"选择题:", false, 0},
                   {"选择题:99999999999", false, 0},
                   {"a:b:15", true, 15}};
    for (const auto& c : numbers) {
        int32_t n = 0;
        EXPECT_EQ(slides::SlideNumber(c.item, &n), c.ok) << c.item.toStdString();
        if (c.ok) {
            EXPECT_EQ(n, c.number);
        }
    }

    const struct
    {
        int zoom;
        double cm;
    } widths[] = {{240, 12.6}, {260, 11.8}, {280, 11.0}, {300, 10.2}, {320, 9.4}, {340, 8.6}, {0, 22.2}};
    for (const auto& c : widths)
        EXPECT_NEAR(slides::PageWidthCm(c.zoom), c.cm, 1e-9) << c.zoom;
    EXPECT_EQ(slides::ZoomOf("340"), 340);
    EXPECT_EQ(slides::ZoomOf("大"), 0);
}

TEST(PenGeometry, ArrowBarbsTriangleAndCorners)
{
    const auto arrow = basPen::ArrowLines(0, 0, 100, 0);
    ASSERT_EQ(arrow.size(), 3u);
    EXPECT_EQ(arrow[0], QLine(QPoint(80, 10), QPoint(100, 0)));
    EXPECT_EQ(arrow[1], QLine(QPoint(80, -10), QPoint(100, 0)));
    EXPECT_EQ(arrow[2], QLine(QPoint(0, 0), QPoint(100, 0)));
    // Upwards: the barbs stand 20 back along the shaft and 10 to each side.
    const auto up = basPen::ArrowLines(50, 100, 50, 0);
    ASSERT_EQ(up.size(), 3u);
    EXPECT_EQ(up[0].p1(), QPoint(60, 20));
    EXPECT_EQ(up[1].p1(), QPoint(40, 20));
    EXPECT_TRUE(basPen::ArrowLines(5, 5, 5, 5).empty());

    EXPECT_EQ(basPen::TrianglePoints(10, 20, 110, 220), QPolygon({{10, 20}, {10, 220}, {110, 220}}));

    // Corner ellipses of 12 by 12: the corner itself is off the outline, the edges are on it.
    const QPainterPath round = basPen::RoundRectPath({100, 100}, {200, 160}, 1);
    const QRectF box = round.boundingRect();
    EXPECT_NEAR(box.left(), 100, 1);
    EXPECT_NEAR(box.right(), 200, 1);
    EXPECT_FALSE(round.contains(QPointF(box.left() + 0.5, box.top() + 0.5)));
    EXPECT_TRUE(round.contains(QPointF(box.left() + 6, box.top() + 0.5)));
    EXPECT_TRUE(round.contains(QPointF(box.left() + 3, box.top() + 3)));
    // A wide pen stays inside the dragged rectangle.
    EXPECT_EQ(basPen::InsideFrame({0, 0}, {100, 50}, 8), QRect(QPoint(4, 4), QPoint(96, 46)));
    EXPECT_EQ(basPen::StrokePen(basPen::Eraser, Qt::red, 8).width(), 32);
    EXPECT_EQ(basPen::StrokePen(basPen::Eraser, Qt::red, 8).color(), QColor(Qt::white));
}

TEST(FontSizes, WrittenBackAtTheScreensResolution)
{
    const struct
    {
        double dpi;
        int points, pixels;
    } cases[] = {{96, 20, 27},  {96, 21, 28},  {96, 22, 29},  {96, 24, 32}, {96, 72, 96},
                 {120, 24, 40}, {120, 20, 33}, {144, 36, 72}, {72, 30, 30}};
    for (const auto& c : cases) {
        EXPECT_EQ(CLogFont::PixelHeight(c.points, c.dpi), c.pixels) << c.dpi << " " << c.points;
        EXPECT_EQ(CLogFont::SizeFromHeight(c.pixels, c.dpi), c.points) << c.dpi << " " << c.points;
    }
}

TEST(FontSizes, NothingAssignedLeavesNoFont)
{
    CLogFont& f = CLogFont::Instance();
    QFont song(QStringLiteral("宋体"));
    song.setPointSize(24);
    f.LOGFONT(song);
    EXPECT_TRUE(f.HasHandle());
    EXPECT_EQ(f.Handle().pixelSize(), CLogFont::PixelHeight(24, CLogFont::ScreenDpi(nullptr)));
    f.LOGFONT(std::nullopt);
    EXPECT_FALSE(f.HasHandle());
    EXPECT_FALSE(f.LOGFONT().has_value());
}

TEST_F(ManagerTest, SlideMenuAddsClearsAndCaptionsTheList)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    engine->SearchFile("select * from 文件表 where 编号 in (3, 4) order by 编号", false);
    ASSERT_EQ(w->LVew->ListItems().Count(), 2);
    w->LVew->ListItems().Item(1)->Selected(true);
    w->ShowQuestion(1);
    // Through the menu's own items: twice on the same question keeps one slide.
    w->munPpt->Item(0)->action()->trigger();
    w->munPpt->Item(0)->action()->trigger();
    EXPECT_EQ(captions(w->munPpt), QStringList({"1：选择题:3"}));
    // Another row of a different type with the same question shown: a second key.
    w->LVew->ListItems().Item(1)->Selected(false);
    w->LVew->ListItems().Item(2)->Selected(true);
    w->munPpt->Item(0)->action()->trigger();
    EXPECT_EQ(captions(w->munPpt), QStringList({"1：选择题:3", "2：填空题:3"}));
    EXPECT_TRUE(iniText().contains("[初中物理幻灯]\r\n选择题:3=\r\n填空题:3=\r\n"))
        << iniText().toStdString();
    // A type name the settings file would break on.
    w->LVew->ListItems().Item(2)->Text("判断=对;错]\n");
    w->munPpt->Item(0)->action()->trigger();
    EXPECT_EQ(captions(w->munPpt), QStringList({"1：选择题:3", "2：填空题:3", "3：判断=对;错]\n:3"}));
    // 清除幻灯 empties the list and the menu; 演示幻灯 then does nothing.
    w->munPpt->Item(2)->action()->trigger();
    EXPECT_TRUE(captions(w->munPpt).isEmpty());
    EXPECT_FALSE(iniText().contains("初中物理幻灯"));
    w->munPpt->Item(4)->action()->trigger();
    EXPECT_TRUE(w->isVisible());
}
