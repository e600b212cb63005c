#include "manager/basCON.h"
#include "manager/frmMain.h"

#include "engine/Engine.h"
#include "platform/ado/sql.h"
#include "platform/forms/form.h"
#include "platform/forms/vbtypes.h"
#include "platform/win/paths.h"
#include "platform/win/vb.h"

#include <QFile>

void frmMain::LVew_MouseUp(int Button, int, double, double)
{
    if (Button == 2)
        forms::PopupMenu(munPptS, LVew);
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
