#pragma once
// The teacher's main window: toolbar, status bar, classification tree, query bar, question
// list, the two document panes with the answer bar, and the wizard frame.
#include "bankwin/BankWindow.h"
#include "platform/forms/xpmenu/MenuIconSkin.h"

#include <QHash>
#include <QMenuBar>
#include <QPointer>
#include <functional>

class frmMain : public BankWindow
{
    Q_OBJECT
public:
    // The loaded window, created and loaded on first use (Form_Load runs then).
    static frmMain* instance();
    // The window when it is loaded, nullptr otherwise.
    static frmMain* loaded();
    static void UnloadWindow();

    ~frmMain() override;

    // Controls beyond the shared ones.
    controls::XPButton* XPButton1;

    // Menus (control arrays of items).
    QMenuBar* menuBar;
    QMenu *mnuFileS, *mnuEditS, *mnuToolsS, *mnuZuTiS, *munPptS, *munTest0, *mnuTest, *munAnser, *mnuHelpS,
        *muuTaoTiS;
    forms::MenuArray *mnuFile, *mnuEdit, *mnuTools, *mnuZuTi, *munPpt, *munTestIn, *mnuTestS, *munAnserS,
        *mnuHelp;

    // Window state beyond the shared one.
    bool NavigateBack = false;
    forms::Node* DragNode = nullptr;

    // Hands the lent controls and paper settings to the current engine object.
    void HandOver();

    // Question list and panes.
    void LVew_MouseUp(int Button, int Shift, double X, double Y);
    void OLE_Click(int Index);
    void OLE_DblClick(int Index);
    void OLE_MouseMove(int Index, int Button, int Shift, double X, double Y);
    bool paneShowsCustomCursor() const { return paneCursor_; }

    // Classification tree.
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
    void ztList_ItemClick(forms::ListItem* item);
    void mnuTools_Click(int Index);
    void mnuZuTi_Click(int Index);
    void TxList_AfterLabelEdit(int& Cancel, QString& NewString);
    void ztList_AfterLabelEdit(int& Cancel, QString& NewString);
    void RefillTypes();
    void RefillAbilities();

    // Questions into the paper (游览, 人工), the paper, answer and import menus, and test sets.
    void BrowseExport();
    void ManualInsert();
    // "N-S" of the count-and-points box: N from 1 to `found`, S at least 1, both whole.
    static bool ParseCountAndPoints(const QString& answer, int found, qint64* count, qint64* points);
    void mnuTestS_Click(int Index);
    void munAnserS_Click(int Index);
    void munTestIn_Click(int Index);
    void AddAnswerBoxes();
    void muuTaoTiS_Click();
    // The menus' clicks, with the tick of a switch left to its handler.
    void ConnectDocumentMenus();
    // Passed to the paper's indent switch, inverted on every use.
    bool ParagraphIndent = false;
    static constexpr int kMaxAnswerBoxes = 200;
    // The entries of the button menus of 格式, 整理 and 公式.
    void AddButtonMenuCommands();
    void OpenImportHelp();
    // 1 or 2 when the keyboard focus is in that document pane, else 0.
    int ActivePane() const;

    // Paper wizard selection.
    void XPButton1_Click();
    void tvwC_NodeCheck(forms::Node* node);
    void ztList_ItemCheck(forms::ListItem* item);
    void TxList_ItemCheck(forms::ListItem* item);
    // Whether the three selections have been built in this run.
    bool hasEID = false, hasZID = false, hasTID = false;

    // Commands of other windows and of the document commands.
    void munPpt_Click(int Index);
    void tbToolBar_ButtonClick(forms::Button* button);
    void tbToolBar_ButtonMenuClick(forms::ButtonMenu* menu);
    // The toolbar's commands by button caption and the button menus' by entry text; later
    // commands add themselves here.
    QHash<QString, std::function<void()>> ToolbarCommands, ButtonMenuCommands;
    // The import step that runs now ("" when none) and the steps clicked meanwhile, in order.
    QString ImportStepRunning;
    QStringList ImportStepsWaiting;

    // Document commands: the import (open, format, split), the question commands, the pane menu.
    void ImportDocument();
    void FormatDocument();
    // `skipped`: empty questions passed over before this one.
    void SplitDocument(bool guards = true, int skipped = 0);
    void SwitchWizard();
    void DeleteQuestions();
    void SaveQuestion();
    void CleanPane();
    void InsertEquation();
    // A type heading of the import sets the type and ability; a type the list lacks is chosen
    // or added by the teacher. False when the teacher stops the split.
    bool HeadingSetsType(const QString& heading);
    // Adds the type of an entry "判断题-识记" (type, default ability) to the list, saying why not.
    bool AddType(const QString& entry, const QString& title);
    // Closes the import's work copy without saving and removes it; the chosen file stays.
    void CloseImport();
    // The work copy as Word holds it; null when none is open.
    word::Document WorkCopy() const;
    void mnuFile_Click(int Index);
    void mnuHelp_Click(int Index);
    // The shut-down: counts the exit, starts the updater every 60th, drops what the window holds.
    void Form_Unload();
    // The exit count a stored text stands for.
    static qint64 ExitCount(const QString& stored);
    // The smallest size at which every control stays readable; the window cannot be made smaller.
    QSize MinimumWindowSize() const;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    QString& treeMode() override;
    QString& listQuery() override;
    QString iniPath() const override;
    void ListEnter() override;
    bool TreeModeChosen(const QString& mode) override;

private:
    // Items 15 and 16 of the file menu: Word's documents as the teacher chooses, then the unload.
    void exitCommand(int Index);
    frmMain();
    void buildControls();
    void buildToolbar();
    void buildMenus();
    void Form_Load();
    void connectEvents();
    QCursor upArrow() const;
    QCursor downArrow() const;
    // The condition naming the parent of a leaf in its table ("" when it has none).
    QString LeafCondition(forms::Node* leaf) const;
    // Whether another node at the node's level already bears the name, in the tree or the bank.
    bool NameTaken(forms::Node* node, const QString& name);
    QString NameTakenCondition(forms::Node* node, const QString& name) const;
    // Exchanges the selected row of `list` with row `target` (1-based) in the table.
    bool SwapListRows(int target, forms::ListView* list);
    void ApplyMenuRule();
    void applyMinimumSize();

    com::Ptr<_MenuIconSkin> menuSkin_;
    bool paneCursor_ = false;
    bool loading_ = false;
};
