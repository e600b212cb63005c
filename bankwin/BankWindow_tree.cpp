// The classification tree and its tab strip.
#include "bankwin/BankWindow.h"

#include "engine/Engine.h"
#include "platform/ado/sql.h"
#include "platform/forms/form.h"
#include "platform/forms/vbtypes.h"
#include "platform/win/paths.h"
#include "platform/win/vb.h"

forms::ListItem* BankWindow::currentRow()
{
    if (!CurrentListItem)
        return nullptr;
    for (int i = 1; i <= LVew->ListItems().Count(); ++i)
        if (LVew->ListItems().Item(i) == CurrentListItem)
            return CurrentListItem;
    CurrentListItem = nullptr;
    return nullptr;
}

bool BankWindow::RunInTransaction(const QStringList& statements)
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

bool BankWindow::isLeaf(forms::Node* n) const
{
    return n && n->Image() == 2;
}

bool BankWindow::isMiddle(forms::Node* n) const
{
    return n && n->Image() == 4;
}

void BankWindow::TabStrip1_Click()
{
    forms::Tab* tab = TabStrip1->SelectedItem();
    if (!tab)
        return;
    treeMode() = vb::Left(tab->Caption(), 2);
    const QString mode = treeMode();
    if (mode != QStringLiteral("章节")) {
        tvwC->Checkboxes(false);
        WindowSta(!tvwC->Checkboxes());
    }
    const bool expand = TreeModeChosen(mode);
    if (auto& e = Engine())
        e->AddTvwc(mode != QStringLiteral("套题"), expand);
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

void BankWindow::tvwC_Click()
{
    const QString mode = treeMode();
    const int p = mode == QStringLiteral("套题") ? 4 : mode == QStringLiteral("知识") ? 5 : 1;
    const QString label = p == 4   ? QStringLiteral("套题名是：")
                          : p == 5 ? QStringLiteral("知识点是：")
                                   : QStringLiteral("章节名是：");
    forms::Node* n = tvwC->SelectedItem();
    setPanel(p, isLeaf(n) ? label + n->Text() : QString());
}

void BankWindow::tvwC_NodeClick(forms::Node* node)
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
    listQuery() = QStringLiteral("select * from 文件表 where ") + treeMode() + " = " + sql::text(name);
    tvwC_Click();
    RunListQuery(listQuery(), true);
    if (forms::Node* s = tvwC->SelectedItem())
        s->Selected(true);
}

void BankWindow::tvwC_Expand(forms::Node* node)
{
    if (!node || node->Children() != 1)
        return;
    forms::Node* child = node->Child();
    if (!child || child->Text() != QStringLiteral("***"))
        return;
    tvwC->Nodes().Remove(child);
    if (auto& e = Engine())
        e->TreeViewNo(treeMode(), node);
}

void BankWindow::ShowChapters()
{
    if (forms::Tab* first = TabStrip1->Tabs().Item(1)) {
        if (first->Selected())
            TabStrip1_Click();
        else
            first->Selected(true);
    }
}
