#pragma once
// The box form of the engine: a prompt or message beside a shield picture, an optional input
// field and the buttons 退出 and 确定.
#include "controls/FTextBox.h"
#include "controls/XPButton.h"
#include "platform/forms/controlarray.h"
#include "platform/forms/form.h"
#include "platform/forms/intrinsics.h"

namespace boxes {

class frmBOXEx : public forms::Form
{
    Q_OBJECT
public:
    frmBOXEx();

    forms::Label* Label1;
    controls::FTextBox* Text1;
    forms::ControlArray<controls::XPButton> CmdRespon;

    void CmdRespon_Click(int Index);
    void Text1_KeyPress(int& KeyAscii);
    void Form_Load();
    void Form_Activate();
    void Form_Unload() {}
    // Grows the box downwards until the whole message shows; before it is shown.
    void FitMessage();
    // The message as the box shows it: a name too long for the box is cut in its middle, so
    // that what the message says about it still shows.
    static QString ElideNames(const QString& message);

    static QImage BackgroundArt();     // 350 × 176, dark green at the top to pale green
    static QImage ScrollArt(int side); // a hand writing on a scroll
    static QImage ExitArt(int side);

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    bool byButton_ = false;
};

} // namespace boxes
