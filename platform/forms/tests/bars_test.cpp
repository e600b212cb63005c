#include "platform/forms/imagelist.h"
#include "platform/forms/statusbar.h"
#include "platform/forms/tabstrip.h"
#include "platform/forms/toolbar.h"

#include <QAction>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace forms;

TEST(StatusBar, PanelsAreKeyedAndAddingAnExistingKeyFails)
{
    StatusBar bar;
    bar.resize(400, 24);
    const char* keys[] = {"ZhangJ", "TiShi", "TingANDZhuTi", "TaoTi", "ZhiShi"};
    const double shares[] = {0.22, 0.35, 0.07, 0.20, 0.16};
    // As every layout does: add at the position, then size it; the second round adds nothing.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 5; ++i) {
            Panel* added = bar.Panels().Add(i + 1, keys[i]);
            EXPECT_EQ(added == nullptr, round == 1) << keys[i];
            bar.Panels()(i + 1)->Width(shares[i] * bar.Width());
        }
    ASSERT_EQ(bar.Panels().Count(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(bar.Panels()(i + 1)->Key(), keys[i]);
    EXPECT_NEAR(bar.Panels()("TiShi")->Width(), 0.35 * 6000, 15);
    EXPECT_DOUBLE_EQ(bar.Panels()(2)->Left(), bar.Panels()(1)->Width());
    EXPECT_DOUBLE_EQ(bar.Panels()(3)->Left(), bar.Panels()(1)->Width() + bar.Panels()(2)->Width());
    bar.Panels()("TaoTi")->Text("套题名是：一");
    EXPECT_EQ(bar.Panels()(4)->Text(), "套题名是：一");
    bar.Panels()(2)->ToolTipText("题库查询状态");
    EXPECT_EQ(bar.Panels()("TiShi")->ToolTipText(), "题库查询状态");
    bar.Tag("990");
    EXPECT_EQ(bar.Tag(), "990");
    EXPECT_EQ(bar.panelAt(QPoint(bar.Panels()(2)->Left() / 15 + 1, 5)), bar.Panels()(2));
}

TEST(StatusBar, DockedAtTheBottomFollowsItsWindow)
{
    QWidget w;
    w.resize(500, 300);
    StatusBar bar(&w);
    bar.Align(2);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(bar.geometry().bottom(), 299);
    EXPECT_EQ(bar.width(), 500);
    w.resize(640, 480);
    EXPECT_EQ(bar.geometry().bottom(), 479);
    EXPECT_EQ(bar.width(), 640);
}

TEST(Toolbar, ButtonsSeparatorsImagesAndClicks)
{
    Toolbar tb;
    ImageList images;
    tb.ImageList(&images);
    const char* captions[] = {"退出", "打开", "", "导出"};
    for (int i = 0; i < 4; ++i)
        tb.Buttons().Add(0, {}, captions[i], i == 2 ? tbrSeparator : tbrDefault);
    tb.Buttons()(1)->ToolTipText("退出关闭WORD");
    ASSERT_EQ(tb.Buttons().Count(), 4);
    EXPECT_EQ(tb.Buttons()(3)->Style(), tbrSeparator);
    EXPECT_EQ(tb.Buttons()(4)->Index(), 4);
    EXPECT_EQ(tb.Buttons()(1)->ToolTipText(), "退出关闭WORD");
    // a picture added to the list later shows on the button that names its index
    QImage red(32, 32, QImage::Format_ARGB32);
    red.fill(Qt::red);
    tb.Buttons()(2)->Image(1);
    images.ListImages().Add(1, "QLM1", red);
    auto* b2 = static_cast<QToolButton*>(tb.Buttons()(2)->widget());
    EXPECT_FALSE(b2->icon().isNull());

    Button* clicked = nullptr;
    QObject::connect(&tb, &Toolbar::ButtonClick, [&](Button* b) { clicked = b; });
    tb.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tb));
    QTest::mouseClick(tb.Buttons()(4)->widget(), Qt::LeftButton);
    ASSERT_NE(clicked, nullptr);
    EXPECT_EQ(clicked->Caption(), "导出");
    EXPECT_GT(tb.Buttons()(1)->Width(), 0);
}

TEST(Toolbar, DockedBarGrowsWithPicturesAddedAfterDocking)
{
    QWidget window;
    window.resize(500, 300);
    auto* tb = new Toolbar(&window);
    tb->Align(1);
    ImageList images;
    tb->ImageList(&images);
    tb->Buttons().Add(0, {}, "退出", tbrDefault);
    tb->Buttons()(1)->Image(1);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const int before = tb->height();
    QImage big(60, 60, QImage::Format_ARGB32);
    big.fill(Qt::blue);
    images.ListImages().Add(1, "QLM1", big);
    static_cast<QToolButton*>(tb->Buttons()(1)->widget())->setIconSize(QSize(60, 60));
    QCoreApplication::sendPostedEvents();
    QTest::qWait(20);
    EXPECT_GE(tb->height(), 60);
    EXPECT_GE(tb->height(), before);
    EXPECT_EQ(tb->width(), 500);
}

TEST(TabStrip, FixedWidthTabsKeepTheirCaptionBesideTheIcon)
{
    TabStrip strip;
    strip.resize(200, 300);
    strip.Tabs().Add(0, {}, "章节");
    strip.Tabs().Add(0, {}, "套题");
    strip.TabFixedWidth(60 * 15);
    EXPECT_EQ(strip.bar()->tabRect(0).width(), 60);
    EXPECT_EQ(strip.bar()->tabRect(1).width(), 60);
    EXPECT_TRUE(strip.bar()->styleSheet().indexOf("width") < 0);
}

TEST(Toolbar, ButtonMenusRaiseButtonMenuClickWithTheirItem)
{
    Toolbar tb;
    Button* fmt = tb.Buttons().Add(0, "fmt", "格式", tbrDropdown);
    for (const char* t : {"表格答案转化", "-", "插入答案标志", "-", "试题导入帮助"})
        fmt->ButtonMenus().Add(0, {}, QString::fromUtf8(t));
    ASSERT_EQ(fmt->ButtonMenus().Count(), 5);
    EXPECT_EQ(fmt->ButtonMenus().Item(2)->Text(), "-");
    EXPECT_TRUE(fmt->ButtonMenus().Item(2)->action()->isSeparator());
    EXPECT_EQ(fmt->ButtonMenus().Item(2)->action()->text(), ""); // nothing drawn beside the line
    ButtonMenu* got = nullptr;
    QObject::connect(&tb, &Toolbar::ButtonMenuClick, [&](ButtonMenu* m) { got = m; });
    fmt->ButtonMenus().Item(3)->action()->trigger();
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->Text(), "插入答案标志");
    EXPECT_EQ(got->Index(), 3);
    EXPECT_EQ(got->parent(), fmt);
}

TEST(TabStrip, SelectingATabRaisesClickAndTheClientAreaLiesBelowTheTabs)
{
    QWidget w;
    TabStrip s(&w);
    s.setGeometry(10, 40, 200, 300);
    for (const char* t : {"章节", "套题", "知识点"})
        s.Tabs().Add(0, {}, QString::fromUtf8(t));
    int clicks = 0;
    QObject::connect(&s, &TabStrip::Click, [&] { ++clicks; });
    ASSERT_NE(s.SelectedItem(), nullptr);
    EXPECT_EQ(s.SelectedItem()->Caption(), "章节");
    s.Tabs()(3)->Selected(true);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(s.SelectedItem()->Caption().left(2), "知识");
    s.SelectedItem(s.Tabs()(3)); // reselecting by code still runs the handler
    EXPECT_EQ(clicks, 2);
    EXPECT_GT(s.ClientTop(), s.Top());
    EXPECT_GE(s.ClientLeft(), s.Left());
    EXPECT_LE(s.ClientTop() + s.ClientHeight(), s.Top() + s.Height());
    s.TabFixedWidth(0.3 * s.Width());
    EXPECT_NEAR(s.TabFixedWidth(), 900, 15);
}

TEST(ImageList, ImagesByIndexAndKey)
{
    ImageList list;
    QImage img(4, 4, QImage::Format_ARGB32);
    img.fill(Qt::blue);
    for (int n = 1; n <= 3; ++n)
        ASSERT_NE(list.ListImages().Add(n, "QLM" + QString::number(n), img), nullptr);
    EXPECT_EQ(list.ListImages().Count(), 3);
    EXPECT_EQ(list.ListImages().Item("QLM2")->Index(), 2);
    EXPECT_EQ(list.ListImages().Add(0, "QLM2", img), nullptr) << "keys are unique";
    EXPECT_EQ(list.ListImages().Add(9, {}, img), nullptr) << "no index past the end";
    ListImage* front = list.ListImages().Add(1, "front", img);
    EXPECT_EQ(front->Index(), 1);
    EXPECT_EQ(list.ListImages().Item("QLM3")->Index(), 4);
    EXPECT_FALSE(list.ListImages().Item(4)->ExtractIcon().isNull());
    EXPECT_TRUE(list.icon(9).isNull());
    EXPECT_TRUE(list.ListImages().Remove("front"));
    EXPECT_EQ(list.ListImages().Item("QLM1")->Index(), 1);
}
