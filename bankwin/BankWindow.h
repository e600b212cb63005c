#pragma once
// What the teacher's and the student's main windows have in common: the controls both carry
// (toolbar, status bar, classification tree, query bar, question list, the two document panes
// with the answer bar and the wizard frame), the window state of the question on screen, and the
// routines both windows run on them. Each window builds its own controls and adds its own
// handlers.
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
#include "platform/word/view.h"
#include "pnglib/LoadPNG.h"

#include <QHash>

class BankWindow : public forms::Form
{
    Q_OBJECT
public:
    ~BankWindow() override;

    // Controls.
    forms::Toolbar* tbToolBar = nullptr;
    forms::StatusBar* sbStatusBar = nullptr;
    forms::TabStrip* TabStrip1 = nullptr;
    forms::TreeView* tvwC = nullptr;
    forms::Frame* Frame2 = nullptr;
    controls::FCombo* FCombo1 = nullptr;
    forms::ControlArray<controls::FCombo> ComboAdd;
    forms::ListView* LVew = nullptr;
    controls::upProBar* vkBar1 = nullptr;
    forms::ControlArray<word::DocumentPane> OLE;
    forms::PictureBox* HSplitterBar1 = nullptr;
    forms::PictureBox* Picture2 = nullptr;
    forms::PictureBox* Picture1 = nullptr;
    forms::ControlArray<controls::TestAn> TestAn1;
    // The answer boxes as the engine lays them out: TestAn1(0) first, then the ones it adds for
    // a question of several items; the engine adds and removes boxes in this array itself.
    TestAnArray AnswerBoxes;
    forms::ControlArray<forms::Label> Label1;
    forms::Frame* Frame1 = nullptr;
    forms::ControlArray<forms::CheckBox> ChePZ;
    forms::HScrollBar* HScroll1 = nullptr;
    forms::ListView* ztList = nullptr;
    forms::ListView* TxList = nullptr;
    forms::ControlArray<controls::FTextBox> FTextBox2;
    forms::ImageList* imImageList[3] = {nullptr, nullptr, nullptr};
    // The panes' pop-up menu.
    QMenu* munWindowS = nullptr;
    forms::MenuArray* munWindow = nullptr;

    // Window state.
    int32_t CurrentQuestionNo = 0;
    forms::ListItem* CurrentListItem = nullptr;
    // Height of the band between the toolbar and the status bar (twips).
    double FreeHeight = 0;
    bool SplitterMoved = false;
    com::Ptr<_LoadPNG> PngLoader;

    // The client area the controls stand on (below a menu bar, if the window has one).
    QWidget* client() const { return client_; }

    // Hands the lent controls and paper settings to the current engine object.
    void HandOver();

    // Layout: every control outside the frames, from the toolbar, the status bar and the width;
    // after a splitter drag only the right-hand column.
    void Form_Resize();
    // True: both panes and the splitter shown, wizard frame hidden; False: the reverse.
    void WindowSta(bool WinSta1);
    // Clears the panes and answer boxes when asked, then fits the answer bar to the answer box
    // `lastIndex` and the answer pane below it.
    void ArrangeAnswerBar(bool clear, int lastIndex);
    void HSplitterBar1_MouseDown(int Button, int Shift, double X, double Y);
    void Form_MouseMove(int Button, int Shift, double X, double Y);
    void Form_MouseUp(int Button, int Shift, double X, double Y);
    forms::SplitterTracker* splitter();
    // The progress bar's maximum and visibility; its position is left alone.
    void ShowProgress(bool hide, int value);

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
    // Shows the question of list row `index` (from 1) in the panes with its answer boxes.
    void ShowQuestion(int index);
    void LVew_Click();
    void LVew_DblClick();
    void LVew_KeyDown(int& KeyCode, int Shift);
    void LVew_OLEDragOver(forms::DataObject* Data, int& Effect, int Button, int Shift, double X, double Y,
                          int State);
    void LVew_OLEDragDrop(forms::DataObject* Data, int& Effect, int Button, int Shift, double X, double Y);
    // The similarity query of a text dropped on the list.
    void DropSearch(const QString& text);
    void Label1_DblClick(int Index);
    void Picture2_DblClick();
    void OLE_MouseUp(int Index, int Button, int Shift, double X, double Y);
    // The panes' pop-up menu, on the pane its first item names (编辑内容: the question pane).
    void munWindow_Click(int Index);
    void TxList_ItemClick(forms::ListItem* item);
    // Clears what belongs to the bank shown before (used when another bank is opened), the
    // message about its places as well.
    void ForgetBank();

    // Classification tree.
    void TabStrip1_Click();
    void tvwC_Click();
    void tvwC_NodeClick(forms::Node* node);
    void tvwC_Expand(forms::Node* node);
    // Selects the chapter tab, which rebuilds the tree.
    void ShowChapters();

    // Wizard settings.
    void ChePZ_Click(int Index);
    void HScroll1_Change();
    // The paper's name and header: into the settings file and the engine.
    void SavePaperSettings();

    // The status panel at 1-based position i (nullptr when missing), its text, and the name it
    // shows after its five-character prefix.
    forms::Panel* panel(int i) const { return sbStatusBar->Panels().Item(i); }
    void setPanel(int i, const QString& text);
    QString panelName(int i) const;
    // A place of the tree renamed from `old` to `now`: the panels that name it follow.
    void RenameInPanels(const QString& old, const QString& now);
    // The position of the list's selected row, 0 when none.
    int selectedIndex() const;
    // CurrentListItem while it is still a row of the list (a query may have refilled it).
    forms::ListItem* currentRow();
    // Runs the statements as one transaction; false (and nothing changed) when one fails.
    bool RunInTransaction(const QStringList& statements);
    bool isLeaf(forms::Node* n) const;
    bool isMiddle(forms::Node* n) const;

    // The window's classification mode (章节, 套题, 知识) and the SQL of its last list query.
    virtual QString& treeMode() = 0;
    virtual QString& listQuery() = 0;
    // The settings file.
    virtual QString iniPath() const = 0;

protected:
    BankWindow();
    bool eventFilter(QObject* o, QEvent* e) override;

    // The controls both windows carry, with the settings they share; each window then places
    // them and adds its own. The hint on the answer bar is Label1(4).
    void buildSharedControls();
    // Connects the shared handlers' events (the windows connect their own and the combos'
    // selections).
    void connectSharedEvents();
    // Load steps both windows run: the toolbar's background and its pictures (PNG resource per
    // button position, keyed QLM1, QLM2 ... over the buttons that are no separators), the wizard
    // settings from the registry and the settings file (a missing registry value unticks and
    // zeroes when `missingClears`, else the design value stays), and the query combos' items.
    void PaintToolbar(const QHash<int, int16_t>& pictures);
    void ReadWizardSettings(bool missingClears);
    void FillQueryCombos();

    // The keyed status panels of the window, in order, with their widths (fractions of the bar).
    struct PanelSpec
    {
        const char* key;
        double width;
        const char* tip;
    };
    QList<PanelSpec> panelSpecs_;
    // Width of each tab as a fraction of the tab strip's.
    double tabFraction_ = 0.3;
    // Places the window's own controls of the left column (the layout's full run only) and
    // raises what must stand above the panes.
    virtual void placeOwnControls() {}
    // Enter in the question list while browse export is off.
    virtual void ListEnter() {}
    // The tab strip chose `mode`; answers whether the rebuilt tree's nodes are expanded.
    virtual bool TreeModeChosen(const QString& mode) { return true; }
    // The answer bar's hint at its right end, hidden where it would cover the answer boxes.
    void placeAnswerHint();

    QWidget* client_;

private:
    forms::SplitterTracker* splitter_ = nullptr;
};

// Numbers typed in the query bar: optional blanks, an optional sign and decimal digits that
// fit a 32-bit integer; nothing else reads as a number.
bool QueryNumber(const QString& text, int32_t* value = nullptr);
// "L-H" with both sides query numbers (split at the first "-" after the first character, so a
// negative lower bound reads back).
bool QueryRange(const QString& text, int32_t* low = nullptr, int32_t* high = nullptr);
