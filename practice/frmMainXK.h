#pragma once
// The student's main window: browsing the bank, practice and test runs with their result pairs,
// the test set-up wizard and the Word output commands.
#include "bankwin/BankWindow.h"

#include <QPointer>

namespace word {
class Application;
}

class frmMainXK : public BankWindow
{
    Q_OBJECT
public:
    // The loaded window, created and loaded on first use (Form_Load runs then and shows it).
    static frmMainXK* instance();
    // The window when it is loaded, nullptr otherwise.
    static frmMainXK* loaded();
    static void UnloadWindow();

    ~frmMainXK() override;

    // Controls of the student window beyond the shared ones.
    forms::Frame* FrameXK = nullptr;                  // practice panel (result pairs)
    forms::ControlArray<forms::Label> LabAN;          // "正确答案是：" + letters, Tag = 编号
    forms::ControlArray<forms::Label> LabDa;          // "你的答案是：" + letters
    forms::ControlArray<controls::XPButton> XPButtOK; // submit buttons on the answer bar
    controls::XPButton* XPButton2 = nullptr;          // 保存 of the wizard frame

    // Window state.
    QString TreeMode;  // 章节 or 套题
    QString ListQuery; // the SQL of the last question-list query
    bool NavigateUp = false;
    word::Application* WordObj = nullptr;

    // Load and unload.
    void Form_Load();
    void Form_Unload();

    // Browsing the bank (the rest is the shared window's).
    // Reclassifies the selected questions when a query combo is locked.
    void ComboAdd_LockChanged(int Index);
    void XPButton2_Click();

    // Practice and test controller, document commands and Word output.
    void tbToolBar_ButtonClick(forms::Button* Button);
    void tbToolBar_ButtonMenuClick(forms::ButtonMenu* ButtonMenu);

    // Answer checking and navigation.
    void OLE_Click(int Index);
    void OLE_MouseMove(int Index, int Button, int Shift, double X, double Y);
    void BuildSubmitButtons(bool IsPart1);
    void XPButtOK_Click(int Index);
    void Picture2_MouseMove(int Button, int Shift, double X, double Y);
    // Whether the question on screen had answers of this run when it was loaded, and how many
    // sub-questions the test drawn last holds.
    bool AnsweredEarlier = false;
    int TestSubQuestions = 0;
    // 删除, 保存, 整理 and 公式 of the toolbar.
    void DocumentCommand(const QString& caption);

    // Test set-up lists.
    void tvwC_NodeCheck(forms::Node* node);
    void TxList_ItemCheck(forms::ListItem* item);
    void ztList_ItemCheck(forms::ListItem* item);

    // The pointer images of the question pane's upper and lower zones.
    QCursor upArrow() const;
    QCursor downArrow() const;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void placeOwnControls() override;
    QString& treeMode() override { return TreeMode; }
    QString& listQuery() override { return ListQuery; }
    QString iniPath() const override;
    void ListEnter() override;

private:
    frmMainXK();
    void buildControls();
    void buildWizard();
    void buildPractice();
    void buildToolbar();
    void connectEvents();
    bool unloading_ = false;
};
