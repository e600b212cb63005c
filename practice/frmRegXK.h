#pragma once
// The subject chooser: one button per bank of the data folder; a click opens that bank and
// brings up the practice window (modal when 打开 of that window shows it).
#include "controls/XPButton.h"
#include "platform/forms/controlarray.h"
#include "platform/forms/form.h"
#include "platform/forms/intrinsics.h"

class frmRegXK : public forms::Form
{
    Q_OBJECT
public:
    frmRegXK();
    ~frmRegXK() override;
    // The chooser on the screen, nullptr when none.
    static frmRegXK* loaded();

    forms::ControlArray<controls::XPButton> StrEMDB;
    forms::ControlArray<controls::XPButton> StrEncry;
    forms::ControlArray<forms::Label> Label1;

    // The banks offered: four-character names whose files hold question banks, in listing order.
    static QStringList BankFiles();
    void ListBanks();
    void StrEMDB_Click(int Index);
    void StrEncry_Click(int Index);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Form_Load();
    void finish();
    bool done_ = false;
};
