#pragma once
// The teacher's main window: toolbar, status bar, classification tree, query bar, question
// list, the two document panes with the answer bar, and the wizard frame.
#include "controls/FCombo.h"
#include "controls/FTextBox.h"
#include "controls/TestAn.h"
#include "controls/XPButton.h"
#include "controls/upProBar.h"
#include "engine/clsRegEx.h"
#include "platform/forms/controlarray.h"
#include "platform/forms/form.h"
#include "platform/forms/imagelist.h"
#include "platform/forms/intrinsics.h"
#include "platform/forms/listview.h"
#include "platform/forms/menuarray.h"
#include "platform/forms/picturebox.h"
#include "platform/forms/splittertracker.h"
#include "platform/forms/statusbar.h"
#include "platform/forms/tabstrip.h"
#include "platform/forms/toolbar.h"
#include "platform/forms/treeview.h"
#include "platform/forms/xpmenu/MenuIconSkin.h"
#include "platform/word/view.h"
#include "pnglib/LoadPNG.h"

#include <QMenuBar>
#include <QPointer>

class frmMain : public forms::Form
{
    Q_OBJECT
public:
    // The loaded window, created and loaded on first use (Form_Load runs then).
    static frmMain* instance();
    // The window when it is loaded, nullptr otherwise.
    static frmMain* loaded();
    static void UnloadWindow();

    ~frmMain() override;

    // Controls.
    forms::Toolbar* tbToolBar;
    forms::StatusBar* sbStatusBar;
    forms::TabStrip* TabStrip1;
    forms::TreeView* tvwC;
    forms::Frame* Frame2;
    controls::FCombo* FCombo1;
    forms::ControlArray<controls::FCombo> ComboAdd;
    forms::ListView* LVew;
    controls::upProBar* vkBar1;
    forms::ControlArray<word::DocumentPane> OLE;
    forms::PictureBox* HSplitterBar1;
    forms::PictureBox* Picture2;
    forms::PictureBox* Picture1;
    forms::ControlArray<controls::TestAn> TestAn1;
    // The answer boxes as the engine lays them out: TestAn1(0) first, then the ones it adds for
    // a question of several items; the engine adds and removes boxes in this array itself.
    TestAnArray AnswerBoxes;
    forms::ControlArray<forms::Label> Label1;
    forms::Frame* Frame1;
    forms::ControlArray<forms::CheckBox> ChePZ;
    forms::HScrollBar* HScroll1;
    forms::ListView* ztList;
    forms::ListView* TxList;
    forms::ControlArray<controls::FTextBox> FTextBox2;
    controls::XPButton* XPButton1;
    forms::ImageList* imImageList[3];

    // Menus (control arrays of items).
    QMenuBar* menuBar;
    QMenu *mnuFileS, *mnuEditS, *mnuToolsS, *mnuZuTiS, *munPptS, *munTest0, *mnuTest, *munAnser, *munWindowS,
        *mnuHelpS, *muuTaoTiS;
    forms::MenuArray *mnuFile, *mnuEdit, *mnuTools, *mnuZuTi, *munPpt, *munTestIn, *mnuTestS, *munAnserS,
        *munWindow, *mnuHelp;

    // Window state.
    int32_t CurrentQuestionNo = 0;
    forms::ListItem* CurrentListItem = nullptr;
    double FreeHeight = 0;
    bool SplitterMoved = false;
    bool NavigateBack = false;
    forms::Node* DragNode = nullptr;
    com::Ptr<_LoadPNG> PngLoader;

    // Hands the lent controls and paper settings to the current engine object.
    void HandOver();

    // Layout.
    void Form_Resize();
    void WindowSta(bool WinSta1);
    void HSplitterBar1_MouseDown(int Button, int Shift, double X, double Y);
    void Form_MouseMove(int Button, int Shift, double X, double Y);
    void Form_MouseUp(int Button, int Shift, double X, double Y);
    forms::SplitterTracker* splitter();

    // Query bar.
    // Lists what `statement` finds (the list query from then on), its summary in panel 2 when
    // asked; a result without rows clears the question shown before.
    void RunListQuery(const QString& statement, bool showSummary);
    // No question shown: panes, answer boxes and the question's panels (all of them, or all but
    // the one naming the tree's chosen place).
    void ClearQuestion(bool allPanels);
    void ComboAdd_Click(int Index);
    void FCombo1_Click();

    // Question list and panes.
    void ShowQuestion(int index);
    void ArrangeAnswerBar(bool clear, int lastIndex);
    void LVew_Click();
    void LVew_DblClick();
    void LVew_KeyDown(int& KeyCode, int Shift);
    void LVew_MouseUp(int Button, int Shift, double X, double Y);
    void LVew_OLEDragOver(forms::DataObject* Data, int& Effect, int Button, int Shift, double X, double Y,
                          int State);
    void LVew_OLEDragDrop(forms::DataObject* Data, int& Effect, int Button, int Shift, double X, double Y);
    void DropSearch(const QString& text);
    void Label1_DblClick(int Index);
    void Picture2_DblClick();
    void OLE_Click(int Index);
    void OLE_DblClick(int Index);
    void OLE_MouseMove(int Index, int Button, int Shift, double X, double Y);
    void OLE_MouseUp(int Index, int Button, int Shift, double X, double Y);
    bool paneShowsCustomCursor() const { return paneCursor_; }

    // Classification tree.
    void TabStrip1_Click();
    void tvwC_Click();
    void tvwC_NodeClick(forms::Node* node);
    void tvwC_Expand(forms::Node* node);
    void tvwC_MouseDown(int Button, int Shift, double X, double Y);
    void tvwC_MouseMove(int Button, int Shift, double X, double Y);
    void tvwC_DragOver(QWidget* Source, double X, double Y, int State);
    void tvwC_DragDrop(QWidget* Source, double X, double Y);
    void tvwC_MouseUp(int Button, int Shift, double X, double Y);
    void tvwC_OLEDragOver(forms::DataObject* Data, int& Effect, int Button, int Shift, double X, double Y,
                          int State);
    void tvwC_OLEDragDrop(forms::DataObject* Data, int& Effect, int Button, int Shift, double X, double Y);
    // The drop of a dragged leaf onto the highlighted node, after the confirmation.
    bool MoveLeaf(forms::Node* leaf, forms::Node* target);
    // Reclassifies the selected list rows under `value`; false when the bank refused it.
    bool Reclassify(const QString& value);

    // Editing the classification.
    void mnuEdit_Click(int Index);
    void tvwC_AfterLabelEdit(int& Cancel, QString& NewString);
    // Exchanges the names a and b of two leaves under the parent of `leaf`; false when refused.
    bool SwapNodeNames(forms::Node* leaf, const QString& a, const QString& b);

    // Question types and abilities.
    void TxList_MouseUp(int Button, int Shift, double X, double Y);
    void ztList_MouseUp(int Button, int Shift, double X, double Y);
    void TxList_ItemClick(forms::ListItem* item);
    void ztList_ItemClick(forms::ListItem* item);
    void mnuTools_Click(int Index);
    void mnuZuTi_Click(int Index);
    void TxList_AfterLabelEdit(int& Cancel, QString& NewString);
    void ztList_AfterLabelEdit(int& Cancel, QString& NewString);
    void RefillTypes();
    void RefillAbilities();

    // Paper wizard selection.
    void ChePZ_Click(int Index);
    void HScroll1_Change();
    void XPButton1_Click();
    void tvwC_NodeCheck(forms::Node* node);
    void ztList_ItemCheck(forms::ListItem* item);
    void TxList_ItemCheck(forms::ListItem* item);
    // Whether the three selections have been built in this run.
    bool hasEID = false, hasZID = false, hasTID = false;

    // Commands of other windows and of the document commands.
    void munPpt_Click(int Index);
    void tbToolBar_ButtonClick(forms::Button* button);
    void mnuFile_Click(int Index);
    void mnuHelp_Click(int Index);
    // The shut-down: counts the exit, starts the updater every 60th, drops what the window holds.
    void Form_Unload();
    // The exit count a stored text stands for.
    static qint64 ExitCount(const QString& stored);
    // Selects the chapter tab, which rebuilds the tree.
    void ShowChapters();
    // Clears what belongs to the bank shown before (used when another bank is opened).
    void ForgetBank();

    QWidget* client() const { return client_; }
    // The smallest size at which every control stays readable; the window cannot be made smaller.
    QSize MinimumWindowSize() const;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    frmMain();
    void buildControls();
    void buildToolbar();
    void buildMenus();
    void Form_Load();
    void connectEvents();
    QCursor upArrow() const;
    QCursor downArrow() const;
    int selectedIndex() const;
    // CurrentListItem while it is still a row of the list (a query may have refilled it).
    forms::ListItem* currentRow();
    // Runs the statements as one transaction; false (and nothing changed) when one fails.
    bool RunInTransaction(const QStringList& statements);
    forms::Panel* panel(int i) const { return sbStatusBar->Panels().Item(i); }
    void setPanel(int i, const QString& text);
    QString panelName(int i) const;
    bool isLeaf(forms::Node* n) const;
    bool isMiddle(forms::Node* n) const;
    // The condition naming the parent of a leaf in its table ("" when it has none).
    QString LeafCondition(forms::Node* leaf) const;
    // Whether another node at the node's level already bears the name, in the tree or the bank.
    bool NameTaken(forms::Node* node, const QString& name);
    QString NameTakenCondition(forms::Node* node, const QString& name) const;
    // Exchanges the selected row of `list` with row `target` (1-based) in the table.
    bool SwapListRows(int target, forms::ListView* list);
    void ApplyMenuRule();
    void applyMinimumSize();
    // The answer bar's hint at its right end, hidden where it would cover the answer boxes.
    void placeAnswerHint();

    QWidget* client_;
    forms::SplitterTracker* splitter_ = nullptr;
    com::Ptr<_MenuIconSkin> menuSkin_;
    bool paneCursor_ = false;
    bool loading_ = false;
};

// Numbers typed in the query bar: optional blanks, an optional sign and decimal digits that
// fit a 32-bit integer; nothing else reads as a number.
bool QueryNumber(const QString& text, int32_t* value = nullptr);
// "L-H" with both sides query numbers (split at the first "-" after the first character, so a
// negative lower bound reads back).
bool QueryRange(const QString& text, int32_t* low = nullptr, int32_t* high = nullptr);
