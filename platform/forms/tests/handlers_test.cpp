// Handlers that change a control while one of its own events is under way: a drag's drop, an
// edited label's commit.
#include "platform/forms/listview.h"
#include "platform/forms/treeview.h"
#include "platform/forms/vbtypes.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace forms;

namespace {

struct TwoLists
{
    ListView source, target;
    TwoLists()
    {
        for (const char* t : {"选择题", "填空题", "判断题"})
            source.ListItems().Add(0, QString::fromUtf8(t), QString::fromUtf8(t));
        source.OLEDragMode(true);
        source.OLEDropMode(true);
        target.OLEDropMode(true);
        source.setGeometry(0, 0, 300, 200);
        target.setGeometry(400, 0, 300, 200);
        source.show();
        target.show();
    }
};

QStringList texts(ListView& v)
{
    QStringList out;
    for (int i = 1; i <= v.ListItems().Count(); ++i)
        out << v.ListItems()(i)->Text();
    return out;
}

} // namespace

TEST(ItemViewHandlers, RowsTakenOutBehindTheListsBackTakeTheirWrappers)
{
    TwoLists l;
    ListItem* second = l.source.ListItems()(2);
    // What the item view's own move would do to the dragged rows.
    l.source.model()->removeRow(1);
    EXPECT_EQ(l.source.ListItems().Count(), 2);
    EXPECT_FALSE(l.source.ListItems().Contains(second));
    EXPECT_EQ(l.source.ListItems().Item("填空题"), nullptr);
    EXPECT_EQ(texts(l.source), QStringList({"选择题", "判断题"}));
    EXPECT_NE(l.source.ListItems().Add(0, "填空题", "填空题"), nullptr); // the key is free again
}

TEST(ItemViewHandlers, AnAfterEditHandlerMayRefillTheControl)
{
    // The tree: the handler refills it, as the window does when a rename reads the bank again.
    {
        TreeView tree;
        Node* a = tree.Nodes().Add({}, tvwLast, "kA", "A", 1);
        tree.Nodes().Add("kA", tvwChild, {}, "a1", 2);
        tree.resize(200, 200);
        tree.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
        int calls = 0;
        QObject::connect(&tree, &TreeView::AfterLabelEdit, [&](int&, QString&) {
            ++calls;
            tree.Nodes().Clear();
            tree.Nodes().Add({}, tvwLast, "kB", "B", 1);
        });
        a->Selected(true);
        tree.StartLabelEdit();
        auto* line = tree.findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr);
        line->setText("typed");
        QTest::keyClick(line, Qt::Key_Return);
        QTest::qWait(50);
        EXPECT_EQ(calls, 1);
        ASSERT_EQ(tree.Nodes().Count(), 1);
        EXPECT_EQ(tree.Nodes().Item(1)->Text(), "B");
    }
    // The list: the handler shows a box, which takes the focus from the editor meanwhile.
    {
        TwoLists l;
        l.source.LabelEdit(0);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&l.source));
        int calls = 0;
        QObject::connect(&l.source, &ListView::AfterLabelEdit, [&](int&, QString&) {
            ++calls;
            l.target.activateWindow();
            l.target.setFocus();
            QApplication::processEvents();
            l.source.ListItems().Clear();
            l.source.ListItems().Add(0, {}, "新行");
        });
        l.source.SelectedItem(l.source.ListItems()(2));
        l.source.StartLabelEdit();
        auto* line = l.source.findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr);
        line->setText("问答题");
        QTest::keyClick(line, Qt::Key_Return);
        QTest::qWait(50);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(texts(l.source), QStringList({"新行"}));
    }
}
