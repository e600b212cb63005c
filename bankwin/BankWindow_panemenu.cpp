// The pane menu: editing a document pane in place, opening it in the word-processor window,
// ending the editing, and pasting into it.
#include "bankwin/BankWindow.h"

#include "engine/Engine.h"
#include "platform/win/paths.h"
#include "platform/word/view.h"

void BankWindow::munWindow_Click(int Index)
{
    forms::MenuItem* item = munWindow->Item(1);
    word::DocumentPane* pane = OLE(item && item->Caption() == QStringLiteral("编辑内容") ? 1 : 2);
    if (!pane)
        return;
    switch (Index) {
    case 1:
        if (pane->OLEType() == word::DocumentPane::OLENone &&
            !pane->CreateEmbed(win::JoinPath(win::AppPath(), "data/A4页面.doc"))) {
            setPanel(2, QStringLiteral("不能建立空白文档：") + pane->LastError());
            return;
        }
        pane->DoVerb(word::DocumentPane::vbOLEInPlaceActivate);
        break;
    case 2:
        pane->Update();
        pane->Close();
        break;
    case 4:
        if (pane->OLEType() == word::DocumentPane::OLENone)
            pane->CreateEmbed(win::JoinPath(win::AppPath(), "data/A4页面.doc"));
        pane->DoVerb(word::DocumentPane::vbOLEOpen);
        break;
    case 6:
        if (!pane->Paste())
            setPanel(2, QStringLiteral("剪贴板上没有可以粘贴的内容！"));
        break;
    default:
        break;
    }
}
