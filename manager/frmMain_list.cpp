#include "manager/basCON.h"
#include "manager/frmMain.h"

#include "engine/Engine.h"
#include "platform/ado/sql.h"
#include "platform/forms/form.h"
#include "platform/forms/vbtypes.h"
#include "platform/win/paths.h"
#include "platform/win/vb.h"

#include <QFile>

int frmMain::selectedIndex() const
{
    forms::ListItem* row = LVew->SelectedItem();
    return row ? row->Index() : 0;
}

void frmMain::ShowQuestion(int index)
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
    const int p = basCON::TreeMode == QStringLiteral("套题")   ? 4
                  : basCON::TreeMode == QStringLiteral("知识") ? 5
                                                               : 1;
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

void frmMain::ArrangeAnswerBar(bool clear, int lastIndex)
{
    if (clear) {
        CurrentQuestionNo = 0;
        OLE(1)->Delete();
        OLE(2)->Delete();
        if (auto& e = Engine())
            e->FirsTFrm(QString(), AnswerBoxes);
    }
    controls::TestAn* last = AnswerBoxes.value(lastIndex);
    if (!last)
        last = TestAn1.Item(0);
    if (last)
        Picture2->Height(last->Top() + last->Height());
    placeAnswerHint();
    word::DocumentPane* q = OLE(1);
    const double qh = forms::ToTwips(q->height());
    const double h = FreeHeight - (Picture2->Height() + qh);
    if (h > 0)
        OLE(2)->setGeometry(q->x(), forms::ToPixels(Picture2->Top() + Picture2->Height()), q->width(),
                            forms::ToPixels(h));
}

void frmMain::Label1_DblClick(int Index)
{
    if (Index == 4)
        ArrangeAnswerBar(true, 0);
}

void frmMain::Picture2_DblClick()
{
    ArrangeAnswerBar(true, 0);
}

void frmMain::LVew_Click()
{
    ShowQuestion(selectedIndex());
}

void frmMain::LVew_DblClick()
{
    if (ChePZ(2)->Value() != 1)
        return;
    if (forms::ListItem* row = LVew->SelectedItem())
        row->SmallIcon(row->SmallIcon() == 5 ? 3 : 5);
}

void frmMain::LVew_KeyDown(int& KeyCode, int)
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
            tbToolBar_ButtonClick(tbToolBar->Buttons().Item(6));
        else if (ChePZ(2)->Value() == 1)
            LVew_DblClick();
        break;
    default:
        break;
    }
}

void frmMain::LVew_MouseUp(int Button, int, double, double)
{
    if (Button == 2)
        forms::PopupMenu(munPptS, LVew);
}

void frmMain::LVew_OLEDragOver(forms::DataObject*, int& Effect, int Button, int, double, double, int)
{
    if (Button == 2)
        Effect = 1;
}

void frmMain::LVew_OLEDragDrop(forms::DataObject* Data, int&, int, int, double, double)
{
    if (!Data)
        return;
    // Rows dragged out of this list are not a text search.
    if (forms::DragSourceOf(Data->mime()) == LVew)
        return;
    DropSearch(Data->GetData(1).toString());
}

void frmMain::DropSearch(const QString& text)
{
    if (text.size() == 3 && text.endsWith(QStringLiteral("题")))
        return;
    QString key;
    for (const QChar c : text)
        if (c != ' ' && key.size() < 8)
            key += c;
    RunListQuery(QStringLiteral("select * from 文件表 Where 检录 Like ") + sql::containing(key), true);
}

void frmMain::OLE_MouseMove(int Index, int, int, double X, double Y)
{
    word::DocumentPane* pane = OLE(Index);
    if (!pane)
        return;
    const double W = pane->width(), H = pane->height();
    if (Index == 1 && LVew->ListItems().Count() > 0 && X > 0.3 * W && Y != 0.5 * H) {
        const bool back = Y < 0.5 * H;
        pane->MouseIcon(back ? Picture2->MouseIcon() : downArrow());
        NavigateBack = back;
        pane->MousePointer(word::DocumentPane::vbCustom);
        paneCursor_ = true;
        return;
    }
    pane->MousePointer(word::DocumentPane::vbDefault);
    if (Index == 1)
        paneCursor_ = false;
}

void frmMain::OLE_Click(int Index)
{
    if (Index != 1 || LVew->ListItems().Count() == 0 || !paneCursor_)
        return;
    const int count = LVew->ListItems().Count();
    int p = currentRow() ? CurrentListItem->Index() : 0;
    if (p < 1 || p > count)
        p = 1;
    if (CurrentListItem)
        CurrentListItem->Selected(false);
    const int next = NavigateBack ? p - 1 : p + 1;
    forms::ListItem* row = LVew->ListItems().Item(next);
    if (!row)
        row = LVew->ListItems().Item(p);
    if (row) {
        CurrentListItem = row;
        row->Selected(true);
        row->EnsureVisible();
    }
    ShowQuestion(selectedIndex());
}

void frmMain::OLE_DblClick(int Index)
{
    if (Index != 1 || paneCursor_)
        return;
    if (ChePZ(2)->Value() == 1)
        LVew_DblClick();
    else if (ChePZ(2)->Value() == 0)
        tbToolBar_ButtonClick(tbToolBar->Buttons().Item(6));
}

void frmMain::OLE_MouseUp(int Index, int Button, int, double, double)
{
    if (Button != 2)
        return;
    const bool question = Index == 1;
    munWindow->Item(1)->Caption(question ? QStringLiteral("编辑内容") : QStringLiteral("编辑答案"));
    munWindow->Item(6)->Caption(question ? QStringLiteral("粘贴内容") : QStringLiteral("粘贴答案"));
    forms::PopupMenu(munWindowS, OLE(Index));
    setPanel(2, QStringLiteral("你只能进行方框选定的操作！"));
}
