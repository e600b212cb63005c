#include "platform/forms/imagelist.h"
#include "platform/forms/treeview.h"
#include "platform/forms/vbtypes.h"

#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace forms;

namespace {

QStringList texts(TreeView& t, QTreeWidgetItem* parent = nullptr)
{
    QStringList out;
    QTreeWidgetItem* p = parent ? parent : t.invisibleRootItem();
    for (int i = 0; i < p->childCount(); ++i)
        out << p->child(i)->text(0);
    return out;
}

// A tree with parts "A" and "B" (keys kA, kB) and under A the children a1, a2.
struct Fixture
{
    TreeView tree;
    Node *A, *B, *a1, *a2;
    Fixture()
    {
        A = tree.Nodes().Add({}, tvwLast, "kA", "A", 1);
        B = tree.Nodes().Add({}, tvwLast, "kB", "B", 1);
        a1 = tree.Nodes().Add("kA", tvwChild, {}, "a1", 4, 3);
        a2 = tree.Nodes().Add(a1->Index(), tvwNext, {}, "a2", 4, 3);
    }
};

} // namespace

TEST(TreeView, AddPlacesNodesByRelationship)
{
    struct Case
    {
        const char* name;
        int relationship;
        QStringList topLevel;
        QStringList underA;
    };
    const Case cases[] = {
        {"first", tvwFirst, {"A", "B"}, {"new", "a1", "a2"}},
        {"last", tvwLast, {"A", "B"}, {"a1", "a2", "new"}},
        {"next", tvwNext, {"A", "B"}, {"a1", "new", "a2"}},
        {"previous", tvwPrevious, {"A", "B"}, {"new", "a1", "a2"}},
        {"child", tvwChild, {"A", "B"}, {"a1", "a2"}},
    };
    for (const Case& c : cases) {
        Fixture f;
        Node* n = f.tree.Nodes().Add(f.a1->Index(), c.relationship, {}, "new");
        ASSERT_NE(n, nullptr) << c.name;
        EXPECT_EQ(texts(f.tree), c.topLevel) << c.name;
        EXPECT_EQ(texts(f.tree, f.A->item()), c.underA) << c.name;
        EXPECT_EQ(n->Index(), 5) << c.name;
        if (c.relationship == tvwChild) {
            EXPECT_EQ(n->Parent(), f.a1) << c.name;
        }
    }
}

TEST(TreeView, KeysAreUniqueAndRelativesMustExist)
{
    Fixture f;
    EXPECT_EQ(f.tree.Nodes().Add({}, tvwLast, "kA", "again"), nullptr);
    EXPECT_EQ(f.tree.Nodes().Add("nokey", tvwChild, {}, "x"), nullptr);
    EXPECT_EQ(f.tree.Nodes().Add(99, tvwChild, {}, "x"), nullptr);
    EXPECT_EQ(f.tree.Nodes().Count(), 4);
    EXPECT_EQ(f.tree.Nodes().Item("kB"), f.B);
    EXPECT_EQ(f.tree.Nodes()(3), f.a1);
    EXPECT_EQ(f.tree.Nodes().Item(0), nullptr);
    EXPECT_EQ(f.tree.Nodes().Item(5), nullptr);
}

TEST(TreeView, RemoveTakesTheSubtreeAndRenumbers)
{
    Fixture f;
    Node* c = f.tree.Nodes().Add({}, tvwLast, "kC", "C");
    f.tree.DropHighlight(f.a2);
    EXPECT_TRUE(f.tree.Nodes().Contains(f.a1));
    ASSERT_TRUE(f.tree.Nodes().Remove("kA"));
    EXPECT_FALSE(f.tree.Nodes().Contains(f.B->Index() == 1 ? nullptr : f.B));
    EXPECT_TRUE(f.tree.Nodes().Contains(f.B));
    EXPECT_EQ(f.tree.Nodes().Count(), 2);
    EXPECT_EQ(f.B->Index(), 1);
    EXPECT_EQ(c->Index(), 2);
    EXPECT_EQ(f.tree.Nodes().Item("kA"), nullptr);
    EXPECT_EQ(f.tree.DropHighlight(), nullptr) << "a removed node must not stay highlighted";
    // the key is free again
    EXPECT_NE(f.tree.Nodes().Add({}, tvwLast, "kA", "A2"), nullptr);
    f.tree.Nodes().Clear();
    EXPECT_EQ(f.tree.Nodes().Count(), 0);
    EXPECT_EQ(f.tree.topLevelItemCount(), 0);
}

TEST(TreeView, NodeNavigationAndMoving)
{
    Fixture f;
    EXPECT_EQ(f.A->Children(), 2);
    EXPECT_EQ(f.A->Child(), f.a1);
    EXPECT_EQ(f.a1->Next(), f.a2);
    EXPECT_EQ(f.a2->Previous(), f.a1);
    EXPECT_EQ(f.a2->Next(), nullptr);
    EXPECT_EQ(f.A->Next(), f.B);
    EXPECT_EQ(f.a2->FirstSibling(), f.a1);
    EXPECT_EQ(f.a1->LastSibling(), f.a2);
    EXPECT_EQ(f.a2->Root(), f.A);
    EXPECT_EQ(f.a2->FullPath(), "A\\a2");

    ASSERT_TRUE(f.a2->Parent(f.B)); // moving keeps key, index and tag
    EXPECT_EQ(f.a2->Parent(), f.B);
    EXPECT_EQ(f.A->Children(), 1);
    EXPECT_EQ(f.a2->Index(), 4);
    EXPECT_FALSE(f.A->Parent(f.a1)) << "a node cannot move below itself";
    EXPECT_FALSE(f.A->Parent(f.A));
    EXPECT_EQ(f.A->Parent(), nullptr);
}

TEST(TreeView, ExpandingByCodeRaisesExpandOnceAndAllowsLazyFilling)
{
    Fixture f;
    Node* ph = f.tree.Nodes().Add("kB", tvwChild, {}, "***");
    ASSERT_NE(ph, nullptr);
    int raised = 0;
    QObject::connect(&f.tree, &TreeView::Expand, [&](Node* n) {
        ++raised;
        if (n->Children() == 1 && n->Child()->Text() == "***") {
            f.tree.Nodes().Remove(n->Child());
            f.tree.Nodes().Add(n->Key(), tvwChild, {}, "b1", 2, 3);
        }
    });
    f.B->Expanded(true);
    f.B->Expanded(true);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(f.B->Expanded());
    ASSERT_EQ(f.B->Children(), 1);
    EXPECT_EQ(f.B->Child()->Text(), "b1");
}

TEST(TreeView, CheckboxesSwitchAtRunTimeAndUserChecksRaiseNodeCheck)
{
    Fixture f;
    f.a1->Checked(true);
    EXPECT_FALSE(f.a1->item()->data(0, Qt::CheckStateRole).isValid()) << "no box shown while off";
    f.tree.Checkboxes(true);
    EXPECT_EQ(f.a1->item()->checkState(0), Qt::Checked);
    EXPECT_EQ(f.a2->item()->checkState(0), Qt::Unchecked);

    QList<Node*> checked;
    QObject::connect(&f.tree, &TreeView::NodeCheck, [&](Node* n) { checked << n; });
    f.a2->Checked(true); // by code: no event
    EXPECT_TRUE(checked.isEmpty());
    f.a1->item()->setCheckState(0, Qt::Unchecked); // as the user's click does
    ASSERT_EQ(checked.size(), 1);
    EXPECT_EQ(checked[0], f.a1);
    EXPECT_FALSE(f.a1->Checked());

    f.tree.Checkboxes(false);
    EXPECT_FALSE(f.a2->item()->data(0, Qt::CheckStateRole).isValid());
    EXPECT_TRUE(f.a2->Checked());
    Node* late = f.tree.Nodes().Add({}, tvwLast, {}, "late");
    f.tree.Checkboxes(true);
    EXPECT_EQ(late->item()->checkState(0), Qt::Unchecked);
}

TEST(TreeView, SelectionImagesAndSelectedItem)
{
    Fixture f;
    ImageList images;
    for (QColor c : {Qt::red, Qt::green, Qt::blue, Qt::yellow}) {
        QImage img(16, 16, QImage::Format_ARGB32);
        img.fill(c);
        images.ListImages().Add(0, {}, img);
    }
    f.tree.ImageList(&images);
    auto colourOf = [](Node* n) { return n->item()->icon(0).pixmap(16, 16).toImage().pixelColor(8, 8); };
    EXPECT_EQ(colourOf(f.a1), QColor(Qt::yellow)); // image 4
    f.a1->Selected(true);
    EXPECT_EQ(f.tree.SelectedItem(), f.a1);
    EXPECT_EQ(colourOf(f.a1), QColor(Qt::blue)); // selected image 3
    f.tree.SelectedItem(f.a2);
    EXPECT_EQ(colourOf(f.a1), QColor(Qt::yellow));
    EXPECT_EQ(colourOf(f.A), QColor(Qt::red));
    EXPECT_TRUE(f.a2->Selected());
    EXPECT_FALSE(f.a1->Selected());
}

TEST(TreeView, OnlyTheNodeTheUserSelectedShowsItsSelectedImage)
{
    Fixture f;
    ImageList images;
    for (QColor c : {Qt::red, Qt::green, Qt::blue, Qt::yellow}) {
        QImage img(16, 16, QImage::Format_ARGB32);
        img.fill(c);
        images.ListImages().Add(0, {}, img);
    }
    f.tree.ImageList(&images);
    f.A->Expanded(true);
    f.tree.resize(200, 200);
    f.tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.tree));
    auto colourOf = [](Node* n) { return n->item()->icon(0).pixmap(16, 16).toImage().pixelColor(8, 8); };
    // Click a1, then a2, then a1 again, then move with the arrow key: one tick at a time.
    struct Step
    {
        Node* clicked;
        Qt::Key key;
        Node* selected;
    };
    const Step steps[] = {{f.a1, Qt::Key_unknown, f.a1},
                          {f.a2, Qt::Key_unknown, f.a2},
                          {f.a1, Qt::Key_unknown, f.a1},
                          {nullptr, Qt::Key_Down, f.a2}};
    for (const Step& s : steps) {
        if (s.clicked)
            QTest::mouseClick(f.tree.viewport(), Qt::LeftButton, {},
                              f.tree.visualItemRect(s.clicked->item()).center());
        else
            QTest::keyClick(&f.tree, s.key);
        ASSERT_EQ(f.tree.SelectedItem(), s.selected);
        for (Node* n : {f.a1, f.a2})
            EXPECT_EQ(colourOf(n), QColor(n == s.selected ? Qt::blue : Qt::yellow))
                << n->Text().toStdString() << " after selecting " << s.selected->Text().toStdString();
    }
}

TEST(TreeView, ClicksRaiseNodeClickClickAndMouseEventsInTwips)
{
    Fixture f;
    f.tree.resize(200, 200);
    f.tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.tree));
    const QRect r = f.tree.visualItemRect(f.B->item());
    QList<QString> order;
    Node* clicked = nullptr;
    double downX = -1, downY = -1;
    int downButton = 0;
    QObject::connect(&f.tree, &TreeView::MouseDown, [&](int b, int, double x, double y) {
        order << "down";
        downButton = b;
        downX = x;
        downY = y;
    });
    QObject::connect(&f.tree, &TreeView::NodeClick, [&](Node* n) {
        order << "node";
        clicked = n;
    });
    QObject::connect(&f.tree, &TreeView::Click, [&] { order << "click"; });
    QObject::connect(&f.tree, &TreeView::MouseUp, [&](int, int, double, double) { order << "up"; });
    QTest::mouseClick(f.tree.viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(order, QStringList({"down", "node", "click", "up"}));
    EXPECT_EQ(clicked, f.B);
    EXPECT_EQ(downButton, vbLeftButton);
    EXPECT_DOUBLE_EQ(downX, r.center().x() * 15.0);
    EXPECT_DOUBLE_EQ(downY, r.center().y() * 15.0);
    EXPECT_EQ(f.tree.HitTest(downX, downY), f.B);
    EXPECT_EQ(f.tree.HitTest(downX, 190 * 15.0), nullptr);
    EXPECT_EQ(f.tree.SelectedItem(), f.B) << "the node is selected when MouseDown runs";
}

TEST(TreeView, TextDroppedFromOutsideRaisesOLEEventsWithTheData)
{
    Fixture f;
    f.tree.resize(200, 200);
    f.tree.OLEDropMode(true);
    f.tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.tree));
    QString over, dropped;
    int overState = -1;
    Node* highlighted = nullptr;
    QObject::connect(&f.tree, &TreeView::OLEDragOver,
                     [&](DataObject* d, int& effect, int, int, double x, double y, int state) {
                         over = d->GetData(vbCFText).toString();
                         overState = state;
                         highlighted = f.tree.HitTest(x, y);
                         f.tree.DropHighlight(highlighted);
                         effect = vbDropEffectCopy;
                     });
    QObject::connect(&f.tree, &TreeView::OLEDragDrop, [&](DataObject* d, int&, int, int, double, double) {
        dropped = d->GetData(vbCFText).toString();
    });
    QMimeData mime;
    mime.setText("牛顿 第二");
    const QPoint at = f.tree.visualItemRect(f.A->item()).center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(f.tree.viewport(), &enter);
    EXPECT_EQ(overState, vbEnter);
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(f.tree.viewport(), &move);
    EXPECT_TRUE(move.isAccepted());
    EXPECT_EQ(over, "牛顿 第二");
    EXPECT_EQ(overState, vbOver);
    EXPECT_EQ(highlighted, f.A);
    EXPECT_EQ(f.tree.DropHighlight(), f.A);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(f.tree.viewport(), &drop);
    EXPECT_EQ(dropped, "牛顿 第二");
}

TEST(TreeView, DragOfOneOfOurControlsRaisesDragOverAndDragDropWithTheSource)
{
    Fixture f;
    TreeView other;
    f.tree.resize(200, 200);
    f.tree.OLEDropMode(true);
    f.tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.tree));
    QWidget* overSource = nullptr;
    QWidget* dropSource = nullptr;
    bool oleRaised = false;
    QObject::connect(&f.tree, &TreeView::DragOver, [&](QWidget* s, double, double, int) { overSource = s; });
    QObject::connect(&f.tree, &TreeView::DragDrop, [&](QWidget* s, double, double) { dropSource = s; });
    QObject::connect(&f.tree, &TreeView::OLEDragDrop,
                     [&](DataObject*, int&, int, int, double, double) { oleRaised = true; });
    std::unique_ptr<QMimeData> mime(MakeControlDrag(&other));
    const QPoint at = f.tree.visualItemRect(f.B->item()).center();
    QDragEnterEvent enter(at, Qt::MoveAction, mime.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(f.tree.viewport(), &enter);
    QDragMoveEvent move(at, Qt::MoveAction, mime.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(f.tree.viewport(), &move);
    QDropEvent drop(at, Qt::MoveAction, mime.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(f.tree.viewport(), &drop);
    EXPECT_EQ(overSource, &other);
    EXPECT_EQ(dropSource, &other);
    EXPECT_FALSE(oleRaised);
}

TEST(TreeView, LabelEditingCanBeCancelledOrChangedByTheHandler)
{
    struct Case
    {
        const char* name;
        int cancel;
        QString replace; // empty: keep what was typed
        QString expected;
    };
    const Case cases[] = {
        {"accepted", 0, {}, "typed"},
        {"cancelled", 1, {}, "a1"},
        {"changed by handler", 0, "fixed", "fixed"},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.tree.resize(200, 200);
        f.tree.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.tree));
        QString seen;
        QObject::connect(&f.tree, &TreeView::AfterLabelEdit, [&](int& cancel, QString& text) {
            seen = text;
            cancel = c.cancel;
            if (!c.replace.isEmpty())
                text = c.replace;
        });
        f.a1->EnsureVisible();
        f.a1->Selected(true);
        f.tree.StartLabelEdit();
        auto* line = f.tree.findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr) << c.name;
        line->setText("typed");
        QTest::keyClick(line, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !seen.isEmpty(); }, 1000))
            << c.name; // committed through the queue
        EXPECT_EQ(seen, "typed") << c.name;
        EXPECT_EQ(f.a1->Text(), c.expected) << c.name;
    }
}

TEST(TreeView, EnsureVisibleExpandsTheParentsAndKeysRaiseNodeClick)
{
    Fixture f;
    Node* deep = f.tree.Nodes().Add(f.a1->Index(), tvwChild, {}, "deep");
    QList<Node*> expanded;
    QObject::connect(&f.tree, &TreeView::Expand, [&](Node* n) { expanded << n; });
    deep->EnsureVisible();
    EXPECT_TRUE(f.A->Expanded());
    EXPECT_TRUE(f.a1->Expanded());
    EXPECT_EQ(expanded.size(), 2);

    f.tree.resize(200, 200);
    f.tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.tree));
    f.A->Selected(true);
    QList<Node*> clicked;
    QObject::connect(&f.tree, &TreeView::NodeClick, [&](Node* n) { clicked << n; });
    QTest::keyClick(&f.tree, Qt::Key_Down);
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked[0], f.a1);
    EXPECT_EQ(f.tree.SelectedItem(), f.a1);
}
