#pragma once
// The bank chooser: one button per bank of the data folder; a click opens that bank and
// brings up the main window.
#include "controls/XPButton.h"
#include "platform/forms/controlarray.h"
#include "platform/forms/form.h"
#include "platform/forms/intrinsics.h"

class frmReg : public forms::Form
{
    Q_OBJECT
public:
    frmReg();

    forms::ControlArray<controls::XPButton> StrEMDB;
    forms::ControlArray<controls::XPButton> StrEncry;
    forms::ControlArray<forms::Label> Label1;

    void ListBanks();
    void StrEMDB_Click(int Index);
    void StrEncry_Click(int Index);
    // Bank files of the data folder (four-character names with .QBD), in listing order.
    static QStringList BankFiles();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Form_Load();
    void finish();
    bool done_ = false;
};
