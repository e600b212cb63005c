// Browsing the bank: what the student window adds to the shared browsing handlers.
#include "practice/frmMainXK.h"

#include "engine/Engine.h"
#include "platform/ado/sql.h"
#include "practice/basCONXK.h"

QString frmMainXK::iniPath() const
{
    return basCONXK::IniPath;
}

void frmMainXK::ListEnter()
{
    // No manual export here: Enter shows the chosen question.
    ShowQuestion(selectedIndex());
}

void frmMainXK::XPButton2_Click()
{
    SavePaperSettings();
}

void frmMainXK::ComboAdd_LockChanged(int) {}

void frmMainXK::munWindow_Click(int) {}
