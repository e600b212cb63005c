// The question list, the panes' shared handlers and the status panels.
#include "bankwin/BankWindow.h"

#include "engine/Engine.h"
#include "platform/ado/sql.h"
#include "platform/forms/form.h"
#include "platform/forms/vbtypes.h"
#include "platform/win/paths.h"
#include "platform/win/vb.h"

#include <QFile>

int BankWindow::selectedIndex() const
{
    forms::ListItem* row = LVew->SelectedItem();
    return row ? row->Index() : 0;
}

void BankWindow::ShowQuestion(int index)
{
    if (Frame1->Visible())
        WindowSta(true);
    if (forms::ListItem* row = LVew->ListItems().Item(index))
        CurrentListItem = row;
    if (!currentRow())
        return;
    if (!ComboAdd(0)->Locked())
        ComboAdd(0)->Text(CurrentListItem->Text());
    if (!ComboAdd(1)->Locked())
        ComboAdd(1)->Text(CurrentListItem->SubItems(1));
    int32_t number = 0;
    QueryNumber(CurrentListItem->SubItems(2), &number);
    CurrentQuestionNo = number;

    auto& e = Engine();
    // The panels of the previous question must not stay on screen when this one is refused.
    for (int i : {1, 3, 4, 5})
        setPanel(i, QString());
    const QString q = win::JoinPath(win::AppPath(), "data/temp1.doc");
    const QString a = win::JoinPath(win::AppPath(), "data/temp2.doc");
    QFile::remove(q);
    QFile::remove(a);
    const bool hasAnswer = e && e->ReadToFile(CurrentQuestionNo, AnswerBoxes, sbStatusBar);
    const bool refused = !e || e->ReadRefused();
    if (refused || !OLE(1)->CreateEmbed(q)) {
        // Refused by the engine: nothing of another question may stay in the panes.
        const QString why = e ? e->LastDbError() : QString();
        ArrangeAnswerBar(true, 0);
        for (int i : {1, 3, 4, 5})
            setPanel(i, QString());
        setPanel(2, QStringLiteral("无法显示编号为") + QString::number(number) + QStringLiteral("的试题！") +
                        (why.isEmpty() ? QString() : why));
        return;
    }
    if (hasAnswer)
        OLE(2)->CreateEmbed(a);
    else
        OLE(2)->Delete();

    // Select the node that names the question's place.
    const int p = treeMode() == QStringLiteral("套题") ? 4 : treeMode() == QStringLiteral("知识") ? 5 : 1;
    const QString name = panelName(p);
    if (!name.isEmpty()) {
        for (int i = 1; i <= tvwC->Nodes().Count(); ++i) {
            forms::Node* n = tvwC->Nodes().Item(i);
            if (n && n->Text() == name) {
                n->Selected(true);
                n->EnsureVisible();
            }
        }
    }
    ArrangeAnswerBar(false, static_cast<int>(AnswerBoxes.size()) - 1);
    const QString node = tvwC->SelectedItem() ? tvwC->SelectedItem()->Text() : QString();
    setPanel(2, QStringLiteral("《") + node + QStringLiteral("》") +
                    (ChePZ(2)->Value() == 1
                         ? QStringLiteral("，你可鼠标双击或按键盘Enter选择它进行游览选择导出！")
                         : QStringLiteral("，你可按键盘Enter选择它进行人工导出！")));
}

void BankWindow::Label1_DblClick(int Index)
{
    if (Index == 4)
        ArrangeAnswerBar(true, 0);
}

void BankWindow::Picture2_DblClick()
{
    ArrangeAnswerBar(true, 0);
}

void BankWindow::LVew_Click()
{
    ShowQuestion(selectedIndex());
}

void BankWindow::LVew_DblClick()
{
    if (ChePZ(2)->Value() != 1)
        return;
    if (forms::ListItem* row = LVew->SelectedItem())
        row->SmallIcon(row->SmallIcon() == 5 ? 3 : 5);
}

void BankWindow::LVew_KeyDown(int& KeyCode, int)
{
    switch (KeyCode) {
    case 40:
        ShowQuestion(selectedIndex() + 1);
        break;
    case 38:
        ShowQuestion(selectedIndex() - 1);
        break;
    case 13:
        if (ChePZ(2)->Value() == 0)
            ListEnter();
        else if (ChePZ(2)->Value() == 1)
            LVew_DblClick();
        break;
    default:
        break;
    }
}

void BankWindow::LVew_OLEDragOver(forms::DataObject*, int& Effect, int Button, int, double, double, int)
{
    if (Button == 2)
        Effect = 1;
}

void BankWindow::LVew_OLEDragDrop(forms::DataObject* Data, int&, int, int, double, double)
{
    if (!Data)
        return;
    // Rows dragged out of this list are not a text search.
    if (forms::DragSourceOf(Data->mime()) == LVew)
        return;
    DropSearch(Data->GetData(1).toString());
}

void BankWindow::DropSearch(const QString& text)
{
    if (text.size() == 3 && text.endsWith(QStringLiteral("题")))
        return;
    QString key;
    for (const QChar c : text)
        if (c != ' ' && key.size() < 8)
            key += c;
    RunListQuery(QStringLiteral("select * from 文件表 Where 检录 Like ") + sql::containing(key), true);
}

void BankWindow::OLE_MouseUp(int Index, int Button, int, double, double)
{
    if (Button != 2)
        return;
    const bool question = Index == 1;
    munWindow->Item(1)->Caption(question ? QStringLiteral("编辑内容") : QStringLiteral("编辑答案"));
    munWindow->Item(6)->Caption(question ? QStringLiteral("粘贴内容") : QStringLiteral("粘贴答案"));
    forms::PopupMenu(munWindowS, OLE(Index));
    setPanel(2, QStringLiteral("你只能进行方框选定的操作！"));
}

void BankWindow::TxList_ItemClick(forms::ListItem* item)
{
    if (!item)
        return;
    setPanel(2, item->Text() +
                    (item->SubItems(3) == QStringLiteral("是")
                         ? QStringLiteral("：属于Ⅰ卷题型，在自动拖放时默认能力是___")
                         : QStringLiteral("：属于Ⅱ卷题型，在自动拖放时默认能力是___")) +
                    item->SubItems(4));
}

void BankWindow::setPanel(int i, const QString& text)
{
    if (forms::Panel* p = panel(i))
        p->Text(text);
}

QString BankWindow::panelName(int i) const
{
    forms::Panel* p = panel(i);
    return p ? vb::Mid(p->Text(), 6) : QString();
}

void BankWindow::RenameInPanels(const QString& old, const QString& now)
{
    for (int i : {1, 4, 5})
        if (panelName(i) == old)
            setPanel(i, vb::Left(panel(i)->Text(), 5) + now);
    const QString named = QStringLiteral("《") + old + QStringLiteral("》");
    if (panel(2) && panel(2)->Text().startsWith(named))
        setPanel(2, QStringLiteral("《") + now + QStringLiteral("》") + panel(2)->Text().mid(named.size()));
}

void BankWindow::ForgetBank()
{
    if (LVew->SelectedItem())
        LVew->SelectedItem()->Selected(false);
    LVew->ListItems().Clear();
    ClearQuestion(true);
    setPanel(2, QString());
}
