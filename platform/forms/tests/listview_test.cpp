#include "platform/forms/listview.h"
#include "platform/forms/vbtypes.h"

#include <QApplication>
#include <QDropEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

using namespace forms;

namespace {

QStringList column(ListView& v, int sub = 0)
{
    QStringList out;
    for (int i = 1; i <= v.ListItems().Count(); ++i)
        out << (sub == 0 ? v.ListItems()(i)->Text() : v.ListItems()(i)->SubItems(sub));
    return out;
}

// The question list as the windows fill it: type, ability, number.
struct QuestionList
{
    ListView view;
    QuestionList()
    {
        view.ColumnHeaders().Add(0, "tx", "题型", 1500);
        view.ColumnHeaders().Add(0, "nl", "能力", 900);
        view.ColumnHeaders().Add(0, "bh", "编号", 900, lvwColumnRight);
        view.ColumnHeaders().Add(0, {}, "编码", 0);
        const char* rows[][3] = {{"选择题", "A", "1"}, {"填空题", "B", "2"}, {"选择题", "C", "3"}};
        for (auto& r : rows) {
            ListItem* li = view.ListItems().Add(0, {}, QString::fromUtf8(r[0]));
            li->SubItems(1, r[1]);
            li->SubItems(2, r[2]);
        }
    }
};

} // namespace

TEST(ListView, ColumnHeadersKeepWidthsInTwipsTagsAndAlignment)
{
    QuestionList q;
    ColumnHeaderCollection& c = q.view.ColumnHeaders();
    ASSERT_EQ(c.Count(), 4);
    EXPECT_EQ(c(1)->Text(), "题型");
    EXPECT_DOUBLE_EQ(c(1)->Width(), 1500);
    EXPECT_DOUBLE_EQ(c(4)->Width(), 0);
    EXPECT_EQ(c(3)->Alignment(), lvwColumnRight);
    EXPECT_EQ(q.view.ListItems()(1)->item()->textAlignment(2) & Qt::AlignRight, Qt::AlignRight);
    c(2)->Width(0.25 * 6000);
    EXPECT_DOUBLE_EQ(c(2)->Width(), 1500);
    c(2)->Tag("ability");
    EXPECT_EQ(c.Item("nl")->Tag(), "ability");
    ColumnHeader* first = c.Add(1, "x", "前");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Index(), 1);
    EXPECT_EQ(c.Item("tx")->Index(), 2);
    EXPECT_EQ(q.view.headerItem()->text(1), "题型");
    EXPECT_EQ(c.Add(0, "tx", "dup"), nullptr);
}

TEST(ListView, ItemsAddRemoveAndKeepKeysAndTags)
{
    QuestionList q;
    ListViewItems& items = q.view.ListItems();
    EXPECT_EQ(items.Count(), 3);
    EXPECT_EQ(column(q.view, 2), QStringList({"1", "2", "3"}));
    EXPECT_EQ(items(2)->SubItems(3), "");
    EXPECT_EQ(items(2)->SubItems(9), "") << "past the columns reads empty";
    ListItem* keyed = items.Add(2, "k7", "判断题", 0, 5);
    ASSERT_NE(keyed, nullptr);
    keyed->Tag("7");
    EXPECT_EQ(keyed->Index(), 2);
    EXPECT_EQ(items(3)->Index(), 3);
    EXPECT_EQ(items.Item("k7")->Tag(), "7");
    EXPECT_EQ(items.Add(0, "k7", "again"), nullptr);
    EXPECT_EQ(items.Add(99, {}, "far"), nullptr);
    ASSERT_TRUE(items.Remove(1));
    EXPECT_EQ(keyed->Index(), 1);
    EXPECT_TRUE(items.Remove("k7"));
    EXPECT_EQ(items.Item("k7"), nullptr);
    EXPECT_EQ(column(q.view), QStringList({"填空题", "选择题"}));
    ListItem* kept = items(1);
    EXPECT_TRUE(items.Contains(kept));
    items.Clear();
    EXPECT_EQ(items.Count(), 0);
    EXPECT_FALSE(items.Contains(kept)) << "a row kept across a refill is known to be gone";
    EXPECT_FALSE(items.Contains(nullptr));
    EXPECT_NE(items.Add(0, "k7", "free again"), nullptr);
}

TEST(ListView, FindItemMatchesWholeOrLeadingTextIgnoringCase)
{
    ListView v;
    v.ColumnHeaders().Add(0, {}, "题型");
    v.ColumnHeaders().Add(0, {}, "x");
    for (const char* t : {"选择题", "选择", "Abc", "abcd", "abc de"})
        v.ListItems().Add(0, {}, QString::fromUtf8(t))->SubItems(1, "s" + QString::fromUtf8(t));
    v.ListItems()(4)->Tag("T4");
    struct Case
    {
        QString text;
        int where, start, match;
        int expected; // index, 0 for none
    };
    const Case cases[] = {
        {"选择", lvwText, 1, lvwPartial, 1},   // the first item that begins with it
        {"选择", lvwText, 1, lvwWholeWord, 2}, // exact
        {"ABC", lvwText, 1, lvwWholeWord, 3},  // case ignored
        {"abc", lvwText, 4, lvwPartial, 4},    // from the start index on
        {"abc", lvwText, 6, lvwPartial, 0},
        {"abc", lvwText, 4, lvwWholeWord,
         5}, // followed by a blank, not by a letter       {"判断", lvwText, 1, lvwPartial, 0},
        {"sAbc", lvwSubItem, 1, lvwWholeWord, 3},
        {"t4", lvwTag, 1, lvwWholeWord, 4},
    };
    for (const Case& c : cases) {
        ListItem* found = v.FindItem(c.text, c.where, c.start, c.match);
        EXPECT_EQ(found ? found->Index() : 0, c.expected) << c.text.toStdString() << " from " << c.start;
    }
}

TEST(ListView, SortedListsKeepTheOrderOfTheSortKeyColumn)
{
    struct Case
    {
        const char* name;
        int key, order;
        QStringList expected;
    };
    const Case cases[] = {
        {"text ascending", 0, lvwAscending, {"apple", "Banana", "cherry"}},
        {"text descending", 0, lvwDescending, {"cherry", "Banana", "apple"}},
        {"sub-item ascending", 1, lvwAscending, {"cherry", "apple", "Banana"}},
    };
    for (const Case& c : cases) {
        ListView v;
        v.ColumnHeaders().Add(0, {}, "a");
        v.ColumnHeaders().Add(0, {}, "b");
        const char* rows[][2] = {{"cherry", "1"}, {"apple", "2"}, {"Banana", "3"}};
        for (auto& r : rows)
            v.ListItems().Add(0, {}, r[0])->SubItems(1, r[1]);
        v.SortKey(c.key);
        v.SortOrder(c.order);
        v.Sorted(true);
        EXPECT_EQ(column(v), c.expected) << c.name;
        // items added later go to their sorted place
        ListView w;
        w.ColumnHeaders().Add(0, {}, "a");
        w.ColumnHeaders().Add(0, {}, "b");
        w.SortKey(c.key);
        w.SortOrder(c.order);
        w.Sorted(true);
        for (auto& r : rows) {
            ListItem* li = w.ListItems().Add(0, {}, r[0]);
            li->SubItems(1, r[1]);
        }
        if (c.key == 0) {
            EXPECT_EQ(column(w), c.expected) << c.name << " (added)";
        }
    }
}

TEST(ListView, SeveralSelectedRowsAndSelectedItem)
{
    QuestionList q;
    EXPECT_EQ(q.view.SelectedItem(), nullptr);
    q.view.MultiSelect(true);
    q.view.ListItems()(1)->Selected(true);
    q.view.ListItems()(3)->Selected(true);
    EXPECT_TRUE(q.view.ListItems()(1)->Selected());
    EXPECT_FALSE(q.view.ListItems()(2)->Selected());
    EXPECT_TRUE(q.view.ListItems()(3)->Selected());
    q.view.SelectedItem(q.view.ListItems()(2));
    EXPECT_EQ(q.view.SelectedItem(), q.view.ListItems()(2));
}

TEST(ListView, KeyDownComesFirstAndCanSwallowTheKey)
{
    QuestionList q;
    q.view.resize(300, 200);
    q.view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&q.view));
    q.view.SelectedItem(q.view.ListItems()(1));
    QList<int> codes;
    int selectedDuringKey = 0;
    bool swallow = false;
    QObject::connect(&q.view, &ListView::KeyDown, [&](int& code, int) {
        codes << code;
        selectedDuringKey = q.view.SelectedItem()->Index();
        if (swallow)
            code = 0;
    });
    QTest::keyClick(&q.view, Qt::Key_Down);
    EXPECT_EQ(codes, QList<int>({40}));
    EXPECT_EQ(selectedDuringKey, 1) << "the handler sees the row selected before the key";
    EXPECT_EQ(q.view.SelectedItem()->Index(), 2);
    swallow = true;
    QTest::keyClick(&q.view, Qt::Key_Down);
    EXPECT_EQ(q.view.SelectedItem()->Index(), 2) << "a swallowed key does not move";
    QTest::keyClick(&q.view, Qt::Key_Return);
    QTest::keyClick(&q.view, Qt::Key_Up);
    EXPECT_EQ(codes, QList<int>({40, 40, 13, 38}));
}

TEST(ListView, ClicksChecksAndColumnClicksRaiseTheirEvents)
{
    QuestionList q;
    q.view.Checkboxes(true);
    q.view.resize(300, 200);
    q.view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&q.view));
    ListItem* clicked = nullptr;
    ListItem* checked = nullptr;
    ColumnHeader* col = nullptr;
    int clicks = 0, dbl = 0;
    QObject::connect(&q.view, &ListView::ItemClick, [&](ListItem* li) { clicked = li; });
    QObject::connect(&q.view, &ListView::Click, [&] { ++clicks; });
    QObject::connect(&q.view, &ListView::DblClick, [&] { ++dbl; });
    QObject::connect(&q.view, &ListView::ItemCheck, [&](ListItem* li) { checked = li; });
    QObject::connect(&q.view, &ListView::ColumnClick, [&](ColumnHeader* c) { col = c; });
    const QRect r = q.view.visualItemRect(q.view.ListItems()(2)->item());
    QTest::mouseClick(q.view.viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(clicked, q.view.ListItems()(2));
    EXPECT_EQ(clicks, 1);
    QTest::mouseDClick(q.view.viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(dbl, 1);
    q.view.ListItems()(3)->item()->setCheckState(0, Qt::Checked);
    EXPECT_EQ(checked, q.view.ListItems()(3));
    EXPECT_TRUE(q.view.ListItems()(3)->Checked());
    checked = nullptr;
    q.view.ListItems()(1)->Checked(true); // by code: no event
    EXPECT_EQ(checked, nullptr);
    emit q.view.header()->sectionClicked(2);
    ASSERT_NE(col, nullptr);
    EXPECT_EQ(col->Key(), "bh");
}

TEST(ListView, DraggedRowsCarryTheirTextAndDroppedTextReachesTheHandler)
{
    QuestionList q;
    q.view.MultiSelect(true);
    q.view.OLEDragMode(true);
    q.view.OLEDropMode(true);
    q.view.ListItems()(1)->Selected(true);
    q.view.ListItems()(3)->Selected(true);
    struct Probe : ListView
    {
        using ListView::mimeData;
    };
    QList<QTreeWidgetItem*> rows{q.view.ListItems()(1)->item(), q.view.ListItems()(3)->item()};
    std::unique_ptr<QMimeData> out(static_cast<Probe&>(q.view).mimeData(rows));
    EXPECT_EQ(out->text(), "选择题\r\n选择题");

    q.view.resize(300, 200);
    q.view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&q.view));
    QString got;
    int button = -1;
    QObject::connect(&q.view, &ListView::OLEDragOver,
                     [&](DataObject*, int& effect, int b, int, double, double, int) {
                         button = b;
                         effect = vbDropEffectCopy;
                     });
    QObject::connect(&q.view, &ListView::OLEDragDrop, [&](DataObject* d, int&, int, int, double, double) {
        got = d->GetData(vbCFText).toString();
    });
    QMimeData mime;
    mime.setText("牛顿第二定律");
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::RightButton, {});
    QCoreApplication::sendEvent(q.view.viewport(), &enter);
    QDragMoveEvent move(QPoint(20, 20), Qt::CopyAction, &mime, Qt::RightButton, {});
    QCoreApplication::sendEvent(q.view.viewport(), &move);
    EXPECT_EQ(button, vbRightButton);
    QDropEvent drop(QPoint(20, 20), Qt::CopyAction, &mime, Qt::RightButton, {});
    QCoreApplication::sendEvent(q.view.viewport(), &drop);
    EXPECT_EQ(got, "牛顿第二定律");
}

TEST(ListView, LabelEditingRaisesAfterLabelEditWhichCanCancel)
{
    for (int cancel : {0, 1}) {
        QuestionList q;
        q.view.LabelEdit(0);
        q.view.resize(300, 200);
        q.view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&q.view));
        QString seen;
        QObject::connect(&q.view, &ListView::AfterLabelEdit, [&](int& c, QString& text) {
            seen = text;
            c = cancel;
        });
        q.view.SelectedItem(q.view.ListItems()(2));
        q.view.StartLabelEdit();
        auto* line = q.view.findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr);
        line->setText("判断题");
        QTest::keyClick(line, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !seen.isEmpty(); }, 1000));
        EXPECT_EQ(q.view.ListItems()(2)->Text(), cancel ? "填空题" : "判断题") << cancel;
    }
}
