#pragma once
// The document manager of one open resource library: the directory tree left of a vertical
// splitter, the three boxes of the current document, its list and its preview.
#include "controls/FTextBox.h"
#include "engine/clsRegEx.h"
#include "platform/forms/form.h"
#include "platform/forms/imagelist.h"
#include "platform/forms/intrinsics.h"
#include "platform/forms/listview.h"
#include "platform/forms/menuarray.h"
#include "platform/forms/picturebox.h"
#include "platform/forms/splittertracker.h"
#include "platform/forms/treeview.h"
#include "platform/word/view.h"

#include <QHash>
#include <QMenuBar>

class QLabel;

class frmWgs : public forms::Form
{
    Q_OBJECT
public:
    // The window, created and loaded on first use.
    static frmWgs* instance();
    static frmWgs* loaded();
    static void UnloadWindow();
    ~frmWgs() override;

    // Controls.
    forms::TreeView* TreeView1;
    forms::PictureBox* HSplitterBar1;
    controls::FTextBox* FTextBox1;
    controls::FTextBox* FTextBox2;
    controls::FTextBox* FTextBox3;
    forms::ListView* ListView1;
    word::DocumentPane* OLE1;
    QLabel* PicView;  // a picture document, shown in the preview's place
    QLabel* NoteView; // what the preview says about a kind it cannot show
    forms::ImageList* imImageList[2];

    // Menus.
    QMenuBar* menuBar;
    QMenu *munWenGS, *mnuFileS, *munFileGS;
    forms::MenuArray *munWenG, *mnuFile, *munFileG;

    // The current document: its file and its number (0: a picked file not stored yet).
    QString CurDocPath;
    int32_t CurDocNo = 0;

    // Frame.
    void Form_Resize();
    void Form_Unload();
    void HSplitterBar1_MouseDown(int Button, int Shift, double X, double Y);
    void Form_MouseMove(int Button, int Shift, double X, double Y);
    void Form_MouseUp(int Button, int Shift, double X, double Y);
    forms::SplitterTracker* splitter();
    // Empties the list, the boxes and the preview (another library is being opened).
    void ForgetLibrary();

    // Directory tree.
    void TreeView1_Expand(forms::Node* Node);
    void TreeView1_NodeClick(forms::Node* Node);
    void TreeView1_MouseDown(int Button, int Shift, double X, double Y);
    void TreeView1_MouseUp(int Button, int Shift, double X, double Y);
    void TreeView1_AfterLabelEdit(int& Cancel, QString& NewString);
    void TreeView1_OLEDragOver(forms::DataObject* Data, int& Effect, int Button, int Shift, double X,
                               double Y, int State);
    void TreeView1_OLEDragDrop(forms::DataObject* Data, int& Effect, int Button, int Shift, double X,
                               double Y);
    void mnuFile_Click(int Index);
    // Exchanges the names of the sub-folders A and B of main folder C; false when refused.
    bool SwapSubDirNames(const QString& C, const QString& A, const QString& B);

    // Document commands.
    void munFileG_Click(int Index);
    void munWenG_Click(int Index);
    void ListView1_ItemClick(forms::ListItem* Item);
    void ListView1_DblClick();
    void ListView1_MouseUp(int Button, int Shift, double X, double Y);
    void ListView1_OLEDragOver(forms::DataObject* Data, int& Effect, int Button, int Shift, double X,
                               double Y, int State);
    // Writes the stored bytes of document DocNo to Path and selects its sub-folder; false (with
    // the reason) when the row, the bytes or the file fail.
    bool SaveDocToFile(int32_t DocNo, const QString& Path, QString* error = nullptr);

    // Document list.
    void FillDocList(bool ClearFirst, const QString& Filter);
    void ListView1_ColumnClick(forms::ColumnHeader* ColumnHeader);
    // The listing condition of a sub-folder (with the blank before the closing quote).
    static QString SubFolderFilter(const QString& name);

    // The last message shown, for the tests that read it back.
    QString lastMessage;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    frmWgs();
    void buildControls();
    void buildMenus();
    void connectEvents();
    void Form_Load();
    // The message box of the engine; true for OK.
    bool box(const QString& text, int icon, bool exitButton = false, const QString& title = {});
    void report(const QString& text);
    // Runs the statements as one transaction; false (nothing changed, the reason shown) when one fails.
    bool runInTransaction(const QStringList& statements);
    QString firstValue(const QString& query, bool* ok = nullptr);
    bool isSubFolder(forms::Node* n) const { return n && n->Image() == 2; }
    bool isMainFolder(forms::Node* n) const { return n && n->Image() == 4; }
    // The main folder in which a sub-folder of that name already stands ("" when none).
    QString subFolderOwner(const QString& name, bool* ok);
    void showPreview(const QString& path, const QString& type);
    void clearPreview();
    void showBoxesFromStart();
    // Starts the program for SWF documents on the file; false when it could not be started.
    bool startPlayer(const QString& path);
    bool openWithDesktop(const QString& path, const QString& type, const QString& name);
    void backup();
    void compact();

    QWidget* client_;
    forms::SplitterTracker* mSplitter = nullptr;
    bool unloaded_ = false;
};
