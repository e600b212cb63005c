#include "platform/forms/clipboard.h"
#include "platform/forms/dataobject.h"
#include "platform/forms/form.h"
#include "platform/forms/intrinsics.h"
#include "platform/forms/picturebox.h"
#include "platform/forms/splittertracker.h"
#include "platform/forms/twips.h"
#include "platform/forms/vbtypes.h"

#include <QDialogButtonBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

using namespace forms;

TEST(Twips, FifteenToThePixel)
{
    struct Case
    {
        double twips;
        int pixels;
    };
    for (Case c : {Case{5250, 350}, Case{2250, 150}, Case{1630, 109}, Case{7, 0}, Case{8, 1}, Case{-30, -2}})
        EXPECT_EQ(ToPixels(c.twips), c.pixels) << c.twips;
    EXPECT_DOUBLE_EQ(ToTwips(350), 5250);
    QWidget parent;
    Label l(&parent);
    l.Move(1630, 240, 3585, 780);
    EXPECT_EQ(l.geometry(), QRect(109, 16, 239, 52));
    EXPECT_DOUBLE_EQ(l.Left(), 1635);
    l.Width(-100);
    EXPECT_EQ(l.width(), 0) << "a negative width is not applied as such";
}

TEST(Colours, StoredWithRedInTheLowByte)
{
    EXPECT_EQ(FromRGBValue(15782325), QColor(181, 209, 240));
    EXPECT_EQ(RGBValue(QColor(0, 0, 255)), 0xFF0000);
    EXPECT_EQ(RGBValue(FromRGBValue(0x123456)), 0x123456);
}

TEST(PictureBox, WhatIsDrawnStaysAndClsClearsIt)
{
    QWidget w;
    PictureBox box(&w);
    box.resize(40, 30);
    QImage bg(40, 30, QImage::Format_ARGB32);
    bg.fill(Qt::green);
    box.Picture(bg);
    EXPECT_EQ(box.picture().pixelColor(5, 5), QColor(Qt::green));
    QImage drawn = box.picture();
    drawn.setPixelColor(5, 5, Qt::red);
    DrawSurface* surface = &box;
    surface->setPicture(drawn);
    EXPECT_EQ(surface->pixelSize(), QSize(40, 30));
    // covering and showing again repaints from the kept picture
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.hide();
    w.show();
    EXPECT_EQ(box.grab().toImage().pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(box.Image().pixelColor(5, 5), QColor(Qt::red));
    box.Cls();
    EXPECT_EQ(box.Image().pixelColor(5, 5), QColor(Qt::green));
    box.PaintPicture(drawn, 150, 0); // 10 pixels in
    EXPECT_EQ(box.Image().pixelColor(15, 5), QColor(Qt::red));
}

TEST(PictureBox, ImageHoldsTheWholePictureBeforeTheBoxIsLaidOut)
{
    // A box not yet sized by its window still gives its picture's pixels, not black.
    QWidget w;
    PictureBox box(&w);
    box.resize(20, 10);
    QImage gradient(90, 78, QImage::Format_ARGB32);
    gradient.fill(QColor(200, 210, 230));
    box.Picture(gradient);
    const QImage img = box.Image();
    EXPECT_EQ(img.size(), QSize(90, 78));
    EXPECT_EQ(img.pixelColor(60, 60), QColor(200, 210, 230));
}

TEST(Form, ShowModalReturnsWhenTheFormIsUnloaded)
{
    Form f;
    f.ClientSize(5250, 2250);
    EXPECT_EQ(f.size(), QSize(350, 150));
    bool sawModal = false;
    QTimer::singleShot(0, &f, [&] {
        sawModal = f.isModalShowing() && f.isVisible() && f.windowModality() == Qt::ApplicationModal;
        f.Unload();
    });
    f.ShowModal();
    EXPECT_TRUE(sawModal);
    EXPECT_FALSE(f.isVisible());
}

TEST(Form, WindowHelpersSetTheirFlags)
{
    Form f;
    TopMost(&f, true);
    EXPECT_TRUE(IsTopMost(&f));
    f.show();
    TopMost(&f, false);
    EXPECT_FALSE(IsTopMost(&f));
    EXPECT_TRUE(f.isVisible()) << "a shown window stays shown when its flags change";
    ShowInTaskbar(&f, false);
    EXPECT_TRUE(f.windowFlags().testFlag(Qt::Tool));
    Borderless(&f, true);
    EXPECT_TRUE(f.windowFlags().testFlag(Qt::FramelessWindowHint));
    f.MousePointer(vbHourglass);
    EXPECT_EQ(f.cursor().shape(), Qt::WaitCursor);
    f.MousePointer(vbCustom);
    f.MouseIcon(QCursor(Qt::UpArrowCursor));
    EXPECT_EQ(f.cursor().shape(), Qt::UpArrowCursor);
}

TEST(Form, HandlesAndSystemMenu)
{
    Form a, b;
    const int32_t ha = hWnd(&a), hb = hWnd(&b);
    EXPECT_NE(ha, 0);
    EXPECT_NE(ha, hb);
    EXPECT_EQ(hWnd(&a), ha);
    EXPECT_EQ(WindowFromHandle(ha), &a);
    EXPECT_EQ(WindowFromHandle(0), nullptr);
    EXPECT_EQ(WindowFromHandle(12345), nullptr);
    EXPECT_TRUE(DeleteSystemMenuItem(&a, 0));
    EXPECT_TRUE(DeleteSystemMenuItem(&a, 1));
    EXPECT_EQ(SystemMenu(&a), QStringList({"移动", "最小化", "最大化", "-", "关闭"}));
    EXPECT_EQ(SystemMenu(&b).size(), 7);
    int32_t h = 0;
    {
        Form gone;
        h = hWnd(&gone);
        EXPECT_EQ(WindowFromHandle(h), &gone);
    }
    EXPECT_EQ(WindowFromHandle(h), nullptr) << "the handle dies with its window";
}

TEST(Intrinsics, CheckBoxValueTimerAndScrollBar)
{
    CheckBox c;
    int clicks = 0;
    QObject::connect(&c, &CheckBox::Click, [&] { ++clicks; });
    c.Value(1);
    EXPECT_EQ(c.Value(), 1);
    c.Value(1);
    c.Value(0);
    EXPECT_EQ(clicks, 2) << "Click runs when the value changes";
    c.Value(2);
    EXPECT_EQ(c.Value(), 2);

    HScrollBar s;
    s.Min(0);
    s.Max(300);
    int changes = 0;
    QObject::connect(&s, &ScrollBar::Change, [&] { ++changes; });
    s.Value(30);
    EXPECT_EQ(s.Value(), 30);
    s.Value(900);
    EXPECT_EQ(s.Value(), 300);
    EXPECT_EQ(changes, 2);

    Timer t;
    int ticks = 0;
    QObject::connect(&t, &Timer::Tick, [&] { ++ticks; });
    t.Interval(5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, 2000));
    t.Enabled(false);
    const int now = ticks;
    QTest::qWait(30);
    EXPECT_EQ(ticks, now);
}

TEST(SplitterTracker, DragMovesTheBarWithinItsLimitsAndReportsMoving)
{
    struct Case
    {
        const char* name;
        double fromY, toY; // twips of the window
        int expectedTop;   // pixels
        bool moved;
    };
    // window 400 high, bar 2 high at 200; limits: 30 from the top, 64 from the bottom
    const Case cases[] = {
        {"down", 3000, 4500, 300, true},
        {"up beyond the top limit", 3000, 0, 30, true},
        {"down beyond the bottom limit", 3000, 6000, 400 - 64 - 2, true},
        {"back where it started", 3000, 3000, 200, false},
    };
    for (const Case& c : cases) {
        QWidget window;
        window.resize(500, 400);
        QWidget bar(&window);
        bar.setGeometry(100, 200, 400, 2);
        SplitterTracker t;
        t.Bar(&bar);
        t.Orientation(SplitterTracker::Horizontal);
        t.SetLimit(1, 100);
        t.SetLimit(2, 30);
        t.SetLimit(4, 64);
        t.BeginDrag(&window, 15, 0);
        t.TrackDrag(1500, c.toY - c.fromY + 3000);
        bool moved = !c.moved;
        t.EndDrag(1500, c.toY - c.fromY + 3000, moved);
        EXPECT_EQ(bar.y(), c.expectedTop) << c.name;
        EXPECT_EQ(bar.x(), 100) << c.name;
        EXPECT_EQ(moved, c.moved) << c.name;
        EXPECT_FALSE(t.dragging()) << c.name;
    }
}

TEST(SplitterTracker, MouseMovesOnTheBarReachTheWindowDuringADrag)
{
    struct Window : QWidget
    {
        QList<QPoint> moves;
        int releases = 0;
        void mouseMoveEvent(QMouseEvent* e) override { moves << e->position().toPoint(); }
        void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
    } window;
    window.resize(300, 300);
    QWidget bar(&window);
    bar.setGeometry(50, 100, 200, 4);
    SplitterTracker t;
    t.Bar(&bar);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    t.BeginDrag(&window, 0, 0);
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 2), bar.mapToGlobal(QPointF(10, 2)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&bar, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 2), bar.mapToGlobal(QPointF(10, 2)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&bar, &release);
    ASSERT_FALSE(window.moves.isEmpty());
    EXPECT_EQ(window.moves.last(), QPoint(60, 102)) << "in the window's coordinates";
    EXPECT_EQ(window.releases, 1);
}

TEST(Clipboard, TextPicturesAndFragments)
{
    Clipboard::SetText("第1题");
    EXPECT_EQ(Clipboard::GetText(), "第1题");
    EXPECT_TRUE(Clipboard::GetFormat(vbCFText));
    QImage img(8, 6, QImage::Format_ARGB32);
    img.fill(Qt::magenta);
    Clipboard::SetData(img);
    EXPECT_TRUE(Clipboard::GetFormat(vbCFBitmap));
    const QImage back = Clipboard::GetData();
    EXPECT_EQ(back.size(), QSize(8, 6));
    EXPECT_EQ(back.pixelColor(3, 3), QColor(Qt::magenta));
    Clipboard::SetFragment("<frag/>", "plain");
    EXPECT_EQ(Clipboard::GetFragment(), QByteArray("<frag/>"));
    EXPECT_TRUE(Clipboard::GetFormat(vbCFFragment));
    EXPECT_EQ(Clipboard::GetText(), "plain");
    Clipboard::Clear();
    EXPECT_FALSE(Clipboard::GetFormat(vbCFFragment));
}

TEST(Label, ShowsOnlyTheWrappedLinesThatFitWholly)
{
    QWidget w;
    Label l(&w);
    l.Move(1630, 240, 3585, 780);
    QString longText;
    for (int i = 0; i < 12; ++i)
        longText += "这是一条很长的消息";
    l.Caption(longText);
    const qreal lineHeight = QFontMetricsF(l.font()).height();
    const int shown = l.visibleLines();
    EXPECT_GE(shown, 1);
    EXPECT_LE(shown * lineHeight, l.height() + 0.5);
    EXPECT_GT((shown + 1) * lineHeight, l.height() + 0.5);
    l.Caption("短");
    EXPECT_EQ(l.visibleLines(), 1);
}

TEST(Intrinsics, GraphicalOptionButtonsStayExclusive)
{
    QWidget w;
    OptionButton a(&w), b(&w);
    a.Style(1);
    b.Style(1);
    a.Caption("甲");
    int clicks = 0;
    QObject::connect(&b, &OptionButton::Click, [&] { ++clicks; });
    a.Value(true);
    b.Value(true);
    EXPECT_FALSE(a.Value());
    EXPECT_TRUE(b.Value());
    EXPECT_EQ(clicks, 1);
    a.resize(60, 30);
    EXPECT_FALSE(a.grab().isNull());
}

TEST(SplitterTracker, AFormsOwnMouseEventsCarryTheDragOn)
{
    // The window's drag as the main window runs it: bar press begins, form moves track, release ends.
    Form window;
    window.resize(400, 400);
    PictureBox bar(&window);
    bar.setGeometry(0, 200, 400, 2);
    SplitterTracker t;
    t.Bar(&bar);
    t.SetLimit(2, 20);
    t.SetLimit(4, 20);
    bool moved = false;
    QList<int> ups;
    QObject::connect(&bar, &PictureBox::MouseDown,
                     [&](int, int, double x, double y) { t.BeginDrag(&window, x, y); });
    QObject::connect(&window, &Form::MouseMove, [&](int b, int, double x, double y) {
        if (b == vbLeftButton)
            t.TrackDrag(x, y);
    });
    QObject::connect(&window, &Form::MouseUp, [&](int b, int, double x, double y) {
        t.EndDrag(x, y, moved);
        ups << b;
    });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QPointF target = window.mapToGlobal(QPointF(50, 101)); // one pixel below the bar's new top
    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(50, 1));
    QMouseEvent move(QEvent::MouseMove, QPointF(50, 1), target, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&bar, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(50, 1), target, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(&bar, &release);
    EXPECT_EQ(ups, QList<int>({vbLeftButton}));
    EXPECT_TRUE(moved);
    EXPECT_EQ(bar.y(), 100);
}

TEST(Form, CenterOnScreenPlacesTheWindowInTheMiddle)
{
    Form f;
    f.ClientSize(5250, 2250);
    CenterOnScreen(&f);
    const QRect avail = f.screen()->availableGeometry();
    EXPECT_LE(std::abs(f.frameGeometry().center().x() - avail.center().x()), 1);
    EXPECT_LE(std::abs(f.frameGeometry().center().y() - avail.center().y()), 1);
}

TEST(DataObject, ReadsTheFormatsTheSystemAsksFor)
{
    QMimeData m;
    m.setText("文字");
    m.setUrls({QUrl::fromLocalFile("/tmp/a.doc"), QUrl("https://example.org/x")});
    m.setData(kFragmentMime, "frag");
    DataObject d(&m);
    EXPECT_EQ(d.GetData(vbCFText).toString(), "文字");
    EXPECT_EQ(d.GetData(vbCFFiles).toStringList(), QStringList({"/tmp/a.doc"}));
    EXPECT_EQ(d.GetData(vbCFFragment).toByteArray(), QByteArray("frag"));
    EXPECT_FALSE(d.GetFormat(vbCFBitmap));
    EXPECT_FALSE(d.GetData(vbCFBitmap).isValid());
    DataObject none(nullptr);
    EXPECT_FALSE(none.GetFormat(vbCFText));
    // a drag marker naming no live control gives no source
    QMimeData forged;
    forged.setData(kControlDragMime, "12345");
    EXPECT_EQ(DragSourceOf(&forged), nullptr);
}

TEST(Translations, QtsOwnButtonsSpeakChinese)
{
    ASSERT_TRUE(InstallChineseTranslations()) << "qtbase_zh_CN.qm is not installed";
    EXPECT_TRUE(InstallChineseTranslations()) << "a second call keeps the first translator";
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
}
