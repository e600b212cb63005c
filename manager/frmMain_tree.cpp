#include "manager/basCON.h"
#include "manager/frmMain.h"

#include "engine/Engine.h"
#include "platform/ado/sql.h"
#include "platform/forms/form.h"
#include "platform/win/vb.h"

forms::ListItem* frmMain::currentRow()
{
    if (!CurrentListItem)
        return nullptr;
    for (int i = 1; i <= LVew->ListItems().Count(); ++i)
        if (LVew->ListItems().Item(i) == CurrentListItem)
            return CurrentListItem;
    CurrentListItem = nullptr;
    return nullptr;
}

bool frmMain::RunInTransaction(const QStringList& statements)
{
    auto& e = Engine();
    if (!e || statements.isEmpty())
        return false;
    if (!e->TkUpdate(QStringLiteral("BEGIN TRANSACTION")))
        return false;
    for (const QString& s : statements) {
        if (!e->TkUpdate(s)) {
            e->TkUpdate(QStringLiteral("ROLLBACK"));
            return false;
        }
    }
    return e->TkUpdate(QStringLiteral("COMMIT")) || (e->TkUpdate(QStringLiteral("ROLLBACK")) && false);
}

bool frmMain::isLeaf(forms::Node* n) const
{
    return n && n->Image() == 2;
}

bool frmMain::isMiddle(forms::Node* n) const
{
    return n && n->Image() == 4;
}

void frmMain::TabStrip1_Click()
{
    forms::Tab* tab = TabStrip1->SelectedItem();
    if (!tab)
        return;
    basCON::TreeMode = vb::Left(tab->Caption(), 2);
    const QString& mode = basCON::TreeMode;
    if (mode != QStringLiteral("章节")) {
        tvwC->Checkboxes(false);
        WindowSta(!tvwC->Checkboxes());
    }
    const bool chapters = mode == QStringLiteral("章节");
    for (int i : {0, 1, 9})
        mnuEdit->Item(i)->Visible(chapters);
    forms::MenuItem* expand = mnuEdit->Item(11);
    expand->Caption((expand->Checked() ? QStringLiteral("收缩") : QStringLiteral("展开")) + mode);
    mnuEdit->Item(2)->Caption(QStringLiteral("新建") + mode);
    mnuEditS->setTitle(mode + QStringLiteral("管理(&Z)"));
    if (auto& e = Engine())
        e->AddTvwc(mode != QStringLiteral("套题"), expand->Checked());
    const int p = mode == QStringLiteral("套题") ? 4 : mode == QStringLiteral("知识") ? 5 : 1;
    const QString name = panelName(p);
    for (int i = 1; i <= tvwC->Nodes().Count(); ++i) {
        forms::Node* n = tvwC->Nodes().Item(i);
        if (n && !name.isEmpty() && n->Text() == name) {
            n->EnsureVisible();
            n->Selected(true);
            break;
        }
    }
}

void frmMain::tvwC_Click()
{
    const QString& mode = basCON::TreeMode;
    const int p = mode == QStringLiteral("套题") ? 4 : mode == QStringLiteral("知识") ? 5 : 1;
    const QString label = p == 4   ? QStringLiteral("套题名是：")
                          : p == 5 ? QStringLiteral("知识点是：")
                                   : QStringLiteral("章节名是：");
    forms::Node* n = tvwC->SelectedItem();
    setPanel(p, isLeaf(n) ? label + n->Text() : QString());
}

void frmMain::tvwC_NodeClick(forms::Node* node)
{
    if (!node)
        return;
    QString name;
    if (isLeaf(node)) {
        LVew->Sorted(true);
        name = node->Text();
    } else {
        node->Expanded(true);
        forms::Node* child = node->Child();
        if (!child)
            return;
        name = child->Text();
    }
    basCON::ListQuery =
        QStringLiteral("select * from 文件表 where ") + basCON::TreeMode + " = " + sql::text(name);
    tvwC_Click();
    RunListQuery(basCON::ListQuery, true);
    if (forms::Node* s = tvwC->SelectedItem())
        s->Selected(true);
}

void frmMain::tvwC_Expand(forms::Node* node)
{
    if (!node || node->Children() != 1)
        return;
    forms::Node* child = node->Child();
    if (!child || child->Text() != QStringLiteral("***"))
        return;
    tvwC->Nodes().Remove(child);
    if (auto& e = Engine())
        e->TreeViewNo(basCON::TreeMode, node);
}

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
