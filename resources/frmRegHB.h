#pragma once
// The library chooser: one button per resource library of the data folder, and the mode in
// which a click opens it (document manager or drawing board).
#include "controls/XPButton.h"
#include "platform/forms/controlarray.h"
#include "platform/forms/form.h"
#include "platform/forms/intrinsics.h"

class frmRegHB : public forms::Form
{
    Q_OBJECT
public:
    frmRegHB();
    // The chooser on the screen, nullptr when none.
    static frmRegHB* loaded();

    forms::ControlArray<controls::XPButton> StrEMDB;
    controls::XPButton* StrEncry;
    forms::ControlArray<forms::OptionButton> Option1;
    forms::Label* Label2;

    // Library files of the data folder (<name>资源.QBD), in listing order.
    static QStringList LibraryFiles();
    void ShowLibraries();
    void Option1_Click(int Index);
    void StrEMDB_Click(int Index);
    void StrEncry_Click();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Form_Load();
    // The drawing board's working document; false (with the reason) when it cannot be made.
    bool OpenWorkDoc(QString* error);
    void finish();
    bool done_ = false;
};
