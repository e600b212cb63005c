#include "platform/forms/controlarray.h"
#include "platform/forms/intrinsics.h"
#include "platform/forms/menuarray.h"

#include <QMenu>
#include <gtest/gtest.h>

using namespace forms;

TEST(ControlArray, LoadedElementsStartHiddenAtElementZerosPlace)
{
    QWidget form;
    auto* first = new Label(&form);
    first->Move(300, 450, 1500, 600);
    QFont f("宋体", 12);
    first->setFont(f);
    ControlArray<Label> labels;
    QList<int> seen;
    labels.OnEach([&](Label*, int i) { seen << i; });
    ASSERT_TRUE(labels.Add(0, first));
    EXPECT_FALSE(labels.Add(0, new Label(&form))) << "index taken";

    Label* five = labels.Load(5);
    ASSERT_NE(five, nullptr);
    EXPECT_FALSE(five->Visible());
    EXPECT_TRUE(first->Visible());
    EXPECT_EQ(five->geometry(), first->geometry());
    EXPECT_EQ(five->font().pointSize(), 12);
    EXPECT_EQ(five->parentWidget(), &form);
    EXPECT_EQ(labels.Load(5), nullptr);
    labels.Load(2);
    EXPECT_EQ(labels.Count(), 3);
    EXPECT_EQ(labels.Indexes(), QList<int>({0, 2, 5}));
    EXPECT_EQ(labels.UBound(), 5);
    EXPECT_EQ(labels.IndexOf(five), 5);
    EXPECT_EQ(seen, QList<int>({0, 5, 2}));
    EXPECT_EQ(labels(3), nullptr);

    EXPECT_FALSE(labels.Unload(0)) << "design elements stay";
    EXPECT_TRUE(labels.Unload(5));
    EXPECT_FALSE(labels.Unload(5));
    EXPECT_EQ(labels.Indexes(), QList<int>({0, 2}));
    EXPECT_NE(labels.Load(5), nullptr) << "an unloaded index can be loaded again";
}

TEST(ControlArray, LoadWithoutAnyElementFails)
{
    ControlArray<Label> labels;
    EXPECT_EQ(labels.Load(1), nullptr);
    EXPECT_EQ(labels.UBound(), -1);
}

TEST(MenuArray, ItemsKeepDesignIndexesWithGapsInIndexOrder)
{
    QMenu menu;
    MenuArray items(&menu);
    items.Add(0, "加入幻灯");
    items.Add(1, "清除幻灯");
    items.Add(3, "-");
    items.Add(4, "演示幻灯");
    items.Add(5, "-", false);
    EXPECT_EQ(items.Add(4, "dup"), nullptr);
    int clicked = -1;
    QObject::connect(&items, &MenuArray::Click, [&](int i) { clicked = i; });

    MenuItem* six = items.Load(6);
    ASSERT_NE(six, nullptr);
    EXPECT_FALSE(six->Visible()) << "a loaded element starts hidden";
    six->Caption("1：甲");
    six->Visible(true);
    items.Load(2)->Caption("插在中间");
    QStringList order;
    for (QAction* a : menu.actions())
        order << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(order, QStringList({"加入幻灯", "清除幻灯", "插在中间", "-", "演示幻灯", "-", "1：甲"}));
    EXPECT_EQ(items.Indexes(), QList<int>({0, 1, 2, 3, 4, 5, 6}));
    // A separator carries no text, which the style would draw beside its line.
    for (int i : {3, 5}) {
        EXPECT_EQ(items(i)->Caption(), "-");
        EXPECT_EQ(items(i)->action()->text(), "");
    }
    items(1)->Caption("-");
    EXPECT_TRUE(items(1)->action()->isSeparator());
    EXPECT_EQ(items(1)->action()->text(), "");
    items(1)->Caption("清除幻灯");
    six->action()->trigger();
    EXPECT_EQ(clicked, 6);
    items(4)->action()->trigger();
    EXPECT_EQ(clicked, 4);

    // A ticked item keeps the tick its handler gives it, whether the click comes from code or
    // from the menu.
    items(4)->Checked(true);
    QObject::connect(&items, &MenuArray::Click, [&](int i) {
        if (i == 4)
            items(4)->Checked(!items(4)->Checked());
    });
    items(4)->action()->trigger();
    EXPECT_FALSE(items(4)->Checked()) << "one click turns a switch once";
    items(4)->action()->trigger();
    EXPECT_TRUE(items(4)->Checked());

    EXPECT_FALSE(items.Unload(4));
    EXPECT_TRUE(items.Unload(6));
    EXPECT_EQ(items(6), nullptr);
    EXPECT_EQ(menu.actions().size(), 6);
    items(1)->Checked(true);
    EXPECT_TRUE(items(1)->Checked());
    items(1)->Shortcut(QKeySequence("Ctrl+J"));
    EXPECT_EQ(items(1)->Shortcut(), QKeySequence("Ctrl+J"));
}
