// Handlers of the practice and test controller, the answer checking, the test set-up lists and
// the Word output commands, still to be built; each is removed from here when it is.
#include "practice/frmMainXK.h"

void frmMainXK::tbToolBar_ButtonClick(forms::Button*) {}
void frmMainXK::tbToolBar_ButtonMenuClick(forms::ButtonMenu*) {}
void frmMainXK::OLE_Click(int) {}
void frmMainXK::OLE_MouseMove(int, int, int, double, double) {}
void frmMainXK::BuildSubmitButtons(bool) {}
void frmMainXK::XPButtOK_Click(int) {}
void frmMainXK::Picture2_MouseMove(int, int, double, double) {}
void frmMainXK::tvwC_NodeCheck(forms::Node*) {}
void frmMainXK::TxList_ItemCheck(forms::ListItem*) {}
void frmMainXK::ztList_ItemCheck(forms::ListItem*) {}
