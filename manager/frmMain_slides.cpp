// The slide list of the open bank: its menu items and the start of the show.
#include "manager/basCON.h"
#include "manager/frmMain.h"
#include "manager/frmPPT.h"
#include "manager/slidelist.h"

#include "engine/Engine.h"

void frmMain::munPpt_Click(int Index)
{
    auto& e = Engine();
    if (!e)
        return;
    const QString section = slides::Section(e->FileMdb());
    if (Index == 0 || Index == 2) {
        if (Index == 2)
            e->DelIniSec(section, basCON::IniPath);
        else if (forms::ListItem* row = LVew->SelectedItem())
            e->Writereg(section, slides::SlideKey(row->Text(), CurrentQuestionNo), QString(),
                        basCON::IniPath);
        for (int i : munPpt->Indexes())
            if (i >= 6)
                munPpt->Unload(i);
        const QStringList keys = slides::ReadKeys(section, basCON::IniPath);
        for (int n = 1; n <= keys.size(); ++n) {
            const QString& key = keys[n - 1];
            if (forms::MenuItem* item = munPpt->Load(5 + n)) {
                const QString value = e->ReadIni(section, key, basCON::IniPath);
                item->Caption(slides::MenuCaption(n, value == "0" ? QString() : value, key));
                item->Visible(true);
            }
        }
        return;
    }
    if (Index != 4 && Index < 6)
        return;
    QStringList items;
    int first = 0;
    for (int i : munPpt->Indexes()) {
        if (i < 6)
            continue;
        if (i == Index)
            first = static_cast<int>(items.size());
        items << munPpt->Item(i)->Caption();
    }
    frmPPT::StartShow(items, first);
}
