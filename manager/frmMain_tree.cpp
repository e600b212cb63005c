#include "manager/basCON.h"
#include "manager/frmMain.h"

#include "engine/Engine.h"
#include "platform/ado/sql.h"
#include "platform/forms/form.h"
#include "platform/win/vb.h"

void frmMain::tvwC_MouseDown(int Button, int, double, double)
{
    if (Button == 1 && tvwC->SelectedItem())
        DragNode = tvwC->SelectedItem();
    tvwC->DropHighlight(nullptr);
}

void frmMain::tvwC_MouseMove(int Button, int, double, double)
{
    if (Button != 1)
        return;
    forms::Node* s = tvwC->SelectedItem();
    if (isLeaf(s) || isMiddle(s))
        tvwC->Drag(1);
}

void frmMain::tvwC_DragOver(QWidget*, double X, double Y, int State)
{
    if (State != 2)
        return;
    forms::Node* over = tvwC->HitTest(X, Y);
    if (!over)
        return;
    tvwC->DropHighlight(over);
    forms::Node* s = tvwC->SelectedItem();
    if (!s)
        return;
    const QString tail =
        s->Text() + QStringLiteral("》拖动到《") + over->Text() + QStringLiteral("》的下面！");
    setPanel(2,
             (isLeaf(s) && isMiddle(over) ? QStringLiteral("可以将《") : QStringLiteral("不能将《")) + tail);
}

void frmMain::tvwC_DragDrop(QWidget*, double, double)
{
    forms::Node* target = tvwC->DropHighlight();
    forms::Node* s = tvwC->SelectedItem();
    // The tree may have been rebuilt since the drag began.
    bool alive = false;
    for (int i = 1; i <= tvwC->Nodes().Count() && !alive; ++i)
        alive = tvwC->Nodes().Item(i) == DragNode;
    if (!alive)
        DragNode = nullptr;
    if (!isMiddle(target) || !isLeaf(s) || !DragNode)
        return;
    auto& e = Engine();
    if (!e)
        return;
    if (!e->msGBoxXP(QStringLiteral("确定要将[") + DragNode->Text() + QStringLiteral("]拖放到[") +
                         target->Text() + QStringLiteral("]吗？"),
                     1, true, QStringLiteral("提示:选择“是”将会被更改")))
        return;
    if (MoveLeaf(DragNode, target)) {
        tvwC->DropHighlight(nullptr);
        DragNode = nullptr;
    }
}

bool frmMain::MoveLeaf(forms::Node* leaf, forms::Node* target)
{
    if (!isLeaf(leaf) || !isMiddle(target))
        return false;
    forms::Node* oldParent = leaf->Parent();
    if (!oldParent || oldParent == target)
        return false;
    const QString& mode = basCON::TreeMode;
    const QString text = leaf->Text();
    const QString name = sql::text(text);
    const QString to = sql::text(target->Text());
    // The leaf's own row: by part and chapter, and only one of two that an older bank holds alike.
    QString where = LeafCondition(leaf);
    if (where.isEmpty())
        return false;
    QString table, set;
    if (mode == QStringLiteral("章节")) {
        forms::Node* part = target->Parent();
        if (!part)
            return false;
        table = QStringLiteral("章节表");
        set = QStringLiteral("篇=") + sql::text(part->Text()) + QStringLiteral(", 章=") + to;
        where += QStringLiteral(" and 章节=") + name;
    } else if (mode == QStringLiteral("套题")) {
        table = QStringLiteral("套题表");
        set = QStringLiteral("模块=") + to;
        where += QStringLiteral(" and 套题=") + name;
    } else if (mode == QStringLiteral("知识")) {
        table = QStringLiteral("知识表");
        set = QStringLiteral("章节=") + to;
        where += QStringLiteral(" and 知识=") + name;
    } else {
        return false;
    }
    auto& e = Engine();
    if (!e || !RunInTransaction({QStringLiteral("Update ") + table + " set " + set +
                                 QStringLiteral(" Where rowid in (select rowid from ") + table + " where " +
                                 where + QStringLiteral(" limit 1)")}))
        return false;
    // The target shows what a fresh fill of it shows: its own rows, the moved one among them.
    if (DragNode == leaf)
        DragNode = nullptr;
    tvwC->Nodes().Remove(leaf);
    while (forms::Node* child = target->Child())
        tvwC->Nodes().Remove(child);
    e->TreeViewNo(mode, target);
    target->Expanded(true);
    for (forms::Node* n = target->Child(); n; n = n->Next()) {
        if (n->Text() == text) {
            n->Selected(true);
            n->EnsureVisible();
            break;
        }
    }
    return true;
}

void frmMain::tvwC_MouseUp(int Button, int, double, double)
{
    if (Button == 2) {
        forms::PopupMenu(mnuEditS, tvwC);
        setPanel(2, QStringLiteral("你只能进行方框选定的操作！"));
    }
    tvwC->DropHighlight(nullptr);
}

void frmMain::tvwC_OLEDragOver(forms::DataObject*, int&, int, int, double X, double Y, int)
{
    tvwC->DropHighlight(tvwC->HitTest(X, Y));
}

void frmMain::tvwC_OLEDragDrop(forms::DataObject*, int&, int, int, double, double)
{
    forms::Node* target = tvwC->DropHighlight();
    forms::Node* s = tvwC->SelectedItem();
    if (!target) {
        return;
    }
    if (s && s->Text() == target->Text())
        return;
    auto& e = Engine();
    if (!e) {
        tvwC->DropHighlight(nullptr);
        return;
    }
    QString value;
    if (isLeaf(target)) {
        if (!e->msGBoxXP(QStringLiteral("确实要移动到《") + target->Text() + QStringLiteral("》下面吗？"), 2,
                         true, QString()))
            return;
        value = target->Text();
    } else if (basCON::TreeMode == QStringLiteral("套题") && target->Image() == 1) {
        if (!e->msGBoxXP(QStringLiteral("确实要取消该试题的套题吗？"), 2, true, QString())) {
            tvwC->DropHighlight(nullptr);
            return;
        }
    } else {
        tvwC->DropHighlight(nullptr);
        return;
    }
    Reclassify(value);
    tvwC->DropHighlight(nullptr);
}

bool frmMain::Reclassify(const QString& value)
{
    const QString& mode = basCON::TreeMode;
    if (mode != QStringLiteral("章节") && mode != QStringLiteral("套题") && mode != QStringLiteral("知识"))
        return false;
    QList<forms::ListItem*> rows;
    QStringList statements;
    for (int i = LVew->ListItems().Count(); i >= 1; --i) {
        forms::ListItem* row = LVew->ListItems().Item(i);
        if (!row || !row->Selected())
            continue;
        int32_t n = 0;
        if (!QueryNumber(row->SubItems(2), &n))
            continue;
        statements << QStringLiteral("Update 文件表 set ") + mode + "=" + sql::text(value) +
                          QStringLiteral(" Where 编号=") + sql::number(n);
        rows << row;
    }
    if (statements.isEmpty() || !RunInTransaction(statements))
        return false;
    for (forms::ListItem* row : rows) {
        if (row == CurrentListItem)
            CurrentListItem = nullptr;
        LVew->ListItems().Remove(row);
    }
    return true;
}
