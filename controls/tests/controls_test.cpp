#include "controls/FCombo.h"
#include "controls/FTextBox.h"
#include "controls/TestAn.h"
#include "controls/XPButton.h"
#include "controls/upProBar.h"
#include "platform/forms/controlarray.h"
#include "tests/harness/harness.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace controls;

TEST(XPButton, ClickFromMouseSpaceAndEnterWithTheArrayIndex)
{
    QWidget form;
    forms::ControlArray<XPButton> buttons;
    QList<int> clicks;
    buttons.OnEach(
        [&](XPButton* b, int i) { QObject::connect(b, &XPButton::Click, [&, i] { clicks << i; }); });
    auto* exit = new XPButton(&form);
    exit->Caption("退出(&E)");
    exit->resize(97, 41);
    auto* ok = new XPButton(&form);
    ok->Caption("确定(&Y)");
    ok->move(120, 0);
    ok->resize(105, 41);
    buttons.Add(0, exit);
    buttons.Add(1, ok);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(ok, Qt::LeftButton);
    QTest::keyClick(exit, Qt::Key_Space);
    QTest::keyClick(ok, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return clicks.size() == 3; }, 1000));
    EXPECT_EQ(clicks, QList<int>({1, 0, 1}));
    EXPECT_EQ(ok->Caption(), "确定(&Y)");
    EXPECT_EQ(ok->shortcut(), QKeySequence::mnemonic("确定(&Y)")) << "the & gives the access key";
    ok->setEnabled(false);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(clicks.size(), 3);
}

TEST(XPButton, DesignSettingsAreKept)
{
    XPButton b;
    b.cfore(15782325);
    b.cgradient(0);
    QImage pic(32, 32, QImage::Format_ARGB32);
    pic.fill(Qt::darkGreen);
    b.Image(pic);
    EXPECT_EQ(b.cfore(), 15782325);
    EXPECT_EQ(b.Image().size(), QSize(32, 32));
    b.Move(1680, 1560, 1575, 615);
    EXPECT_EQ(b.geometry(), QRect(112, 104, 105, 41));
}

TEST(FTextBox, KeyPressGivesCharacterCodesAndCanSwallowThem)
{
    FTextBox box;
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QList<int> codes;
    QObject::connect(&box, &FTextBox::KeyPress, [&](int& k) {
        codes << k;
        if (k == 'x')
            k = 0;
    });
    QTest::keyClicks(&box, "axb");
    QTest::keyClick(&box, Qt::Key_Return);
    QTest::keyClick(&box, Qt::Key_Escape);
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(codes, QList<int>({'a', 'x', 'b', 13, 27, 8}));
    EXPECT_EQ(box.Text(), "a") << "x swallowed, b erased by backspace";
    box.Text("abc");
    EXPECT_EQ(box.text(), "abc");
}

TEST(FCombo, ItemsListIndexTextAndClick)
{
    FCombo c;
    for (const char* t : {"编号等于", "编号大于", "编号小于", "编号介于", "文字查询"})
        c.AddItem(QString::fromUtf8(t));
    EXPECT_EQ(c.ListCount(), 5);
    c.ListIndex(0);
    EXPECT_EQ(c.Text(), "编号等于");
    c.Text("文字查询");
    EXPECT_EQ(c.ListIndex(), 4);
    c.Text("不在列表"); // a text set by code is shown as it is
    EXPECT_EQ(c.Text(), "不在列表");
    EXPECT_EQ(c.ListIndex(), -1);
    int clicks = 0;
    QObject::connect(&c, &FCombo::Click, [&] { ++clicks; });
    c.ListIndex(1); // changes by code raise nothing
    EXPECT_EQ(clicks, 0);
    emit c.activated(2); // the user's choice
    EXPECT_EQ(clicks, 1);
    c.Clear();
    EXPECT_EQ(c.ListCount(), 0);
    c.ListIndex(0);
    EXPECT_EQ(c.ListIndex(), -1);
}

TEST(FCombo, TheUserLocksAndUnlocksWithThePadlockByMouseAndKeys)
{
    QWidget form;
    auto* before = new QLineEdit(&form);
    before->setGeometry(0, 0, 60, 22);
    auto* c = new FCombo(&form);
    c->setGeometry(70, 0, 150, 22);
    c->AddItem("识记");
    form.resize(240, 40);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_FALSE(c->Locked());
    QList<bool> changes;
    QObject::connect(c, &FCombo::LockChanged, [&](bool on) { changes << on; });
    // A click where the padlock shows reaches it, not the text field beneath.
    const QPoint padlock = c->lockButton()->geometry().center();
    ASSERT_TRUE(qbtest::ClickAt(c, padlock));
    EXPECT_TRUE(c->Locked());
    ASSERT_TRUE(qbtest::ClickAt(c, padlock));
    EXPECT_FALSE(c->Locked());
    // Keys: Tab from the combo to the padlock and Space; Ctrl+L in the combo.
    form.activateWindow();
    c->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), c->lockButton());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(c->Locked());
    c->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_FALSE(c->Locked());
    EXPECT_EQ(changes, QList<bool>({true, false, true, false}));
    EXPECT_TRUE(c->lockButton()->geometry().right() < c->width() - 16)
        << "the padlock keeps clear of the arrow";
}

TEST(upProBar, ShowsValueOutOfMax)
{
    struct Case
    {
        int max, value, percent;
    };
    const Case cases[] = {
        {100, 0, 0}, {100, 50, 50}, {200, 50, 25}, {3, 1, 33}, {10, 11, 100}, // a copy ends one above Max
        {10, -5, 0}, {0, 0, 0},     {0, 1, 100},
    };
    for (const Case& c : cases) {
        upProBar bar;
        forms::ProgressBar& p = bar; // as the engine drives it
        p.Max(c.max);
        p.Value(c.value);
        EXPECT_EQ(p.Max(), c.max);
        EXPECT_EQ(p.Value(), c.value);
        EXPECT_EQ(bar.percent(), c.percent) << c.value << "/" << c.max;
        EXPECT_EQ(bar.text(), QString::number(c.percent) + "%");
    }
    QWidget w;
    upProBar bar(&w);
    forms::ProgressBar& p = bar;
    EXPECT_TRUE(p.Visible());
    p.Visible(false);
    EXPECT_FALSE(p.Visible());
    EXPECT_FALSE(bar.isVisibleTo(&w));
}

TEST(TestAn, ValueIsTheChosenLettersInOrder)
{
    struct Case
    {
        QString set, expected;
    };
    const Case cases[] = {
        {"", ""}, {"A", "A"}, {"DB", "BD"}, {"abcd", "ABCD"}, {"ＡＣ", "AC"}, {"AXE1", "A"}, {"aA", "A"},
    };
    for (const Case& c : cases) {
        TestAn box;
        box.Value(c.set);
        EXPECT_EQ(box.Value(), c.expected) << c.set.toStdString();
    }
    TestAn box;
    box.TitleText("第1题答案");
    EXPECT_EQ(box.TitleText(), "第1题答案");
    int changes = 0;
    QObject::connect(&box, &TestAn::Change, [&] { ++changes; });
    box.Value("C");
    EXPECT_EQ(changes, 0) << "setting by code raises nothing";
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QTest::mouseClick(box.letterButton(0), Qt::LeftButton);
    EXPECT_EQ(box.Value(), "AC");
    QTest::mouseClick(box.letterButton(2), Qt::LeftButton);
    EXPECT_EQ(box.Value(), "A");
    EXPECT_EQ(changes, 2);
}
