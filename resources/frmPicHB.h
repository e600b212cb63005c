#pragma once
// The drawing board: a narrow panel docked topmost at the right screen edge, with the category
// lists, the strip of thumbnails of the current category's items, and the menus 管理, 工具 and
// the chemistry menus of the chemistry library.
#include "controls/FCombo.h"
#include "controls/upProBar.h"
#include "platform/forms/controlarray.h"
#include "platform/forms/form.h"
#include "platform/forms/imagelist.h"
#include "platform/forms/menuarray.h"
#include "platform/word/word.h"
#include "resources/basPICHB.h"

#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <memory>

class QMenuBar;
class QScrollBar;
namespace present {
class Application;
}

// One thumbnail: a graphical option button that stands for one item of the category document
// (or a folder picture, whose caption is its file name), or the drop target.
class ThumbButton : public QToolButton
{
    Q_OBJECT
public:
    explicit ThumbButton(QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void Caption(const QString& v) { setText(v); }
    QString Tag() const { return tag_; }
    void Tag(const QString& v) { tag_ = v; }
    QImage Picture() const { return picture_; }
    void Picture(const QImage& v);
    // The document item it stands for; None for the drop button and folder pictures.
    basPICHB::Item item;
    bool dropTarget = false;

signals:
    void MouseDown();
    void MouseMove();
    void GotFocus();
    void LostFocus();
    void OLEDragDrop();
    // The button that took the press gets its release wherever it happens: one outside it
    // ends a press, drag and release.
    void ReleasedOutside(QPoint screen);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    QString tag_;
    QImage picture_;
};

// What the drawing board's windows share.
namespace picboard {
extern word::Document PicDocObj;   // the hidden document the thumbnails were made from
extern int16_t ThumbIndex;         // the last pressed thumbnail
extern int16_t DragFlag;           // -1 an item is carried, 0 a screenshot
extern int16_t CaptureState;       // 0 idle, 1 armed, 2 drawing the rectangle
extern QString PicPath;            // the folder of 打开外部图形, ending in a separator
extern QPointer<QWidget> FocusCtl; // what the mouse wheel scrolls
extern std::shared_ptr<present::Application> PptObj;
} // namespace picboard

class frmPicHB : public forms::Form
{
    Q_OBJECT
public:
    static frmPicHB* instance(); // created on first use, not loaded
    static frmPicHB* loaded();   // the panel on the screen, nullptr when none
    static void UnloadWindow();
    ~frmPicHB() override;

    // Docks the panel, builds the element menus and shows the first category; false (with
    // the reason) when a step fails: the caller tells the user and unloads the panel.
    bool Form_Load(QString* error);
    void Form_Unload();

    forms::ControlArray<controls::FCombo> FCombo1;
    QWidget* picFrame;
    QWidget* picSlide;
    forms::ControlArray<ThumbButton> optThumb;
    QScrollBar* vsbSlide;
    controls::upProBar* upProBar1;
    forms::ImageList* imImageList;
    QTimer* Timer1;
    QMenuBar* menuBar;
    QMenu *frmEditS, *frmTOOS, *munHXSy, *mnuHXX, *mnuHXD;
    forms::MenuArray *frmEDit, *frmTOO, *munHXS, *mnuHx, *mnuHd;
    int ThumbAreaWidth = 0;

    // Library.
    void SelPic(const QString& PicStr);
    void SBCo(bool SBColo, int maxINt);
    void LoadCategories();
    void FCombo1_Click(int Index);
    void ArrangeThumbnails(int cols);
    // The category shown, from the caption ("" when none).
    QString currentCategory() const;
    bool formulaMode() const;

    // Thumbnails.
    void optThumb_MouseDown(int Index);
    void optThumb_MouseMove(int Index);
    void optThumb_GotFocus(int Index);
    void optThumb_LostFocus(int Index);
    void optThumb_OLEDragDrop(int Index);
    // A thumbnail pressed, carried with the button held and let go at `screen`: over the
    // panel the overlay goes, anywhere else the item goes in there.
    void optThumb_ReleasedOutside(QPoint screen);
    // Stores PicDocObj into the row PicSql picks (a new row when empty) and shows the category
    // again; false, with nothing stored and the reason told, at the first failing step.
    bool SaveLibraryDocument(const QString& PicSql, const QString& strLB);
    // Puts item Index into the target (Word's working document at its selection, or the
    // current slide); false with the reason.
    bool InsertItem(int Index, QString* error);
    // Puts a picture into the target the same way.
    bool InsertPicture(const QImage& picture, QString* error);
    void reportFailure(const QString& text) { report(text); }

    // Menus.
    void frmEDit_Click(int Index);
    void frmTOO_Click(int Index);
    // 化学: exactly one form of insertion is ticked.
    void munHXS_Click(int Index);
    // Puts element `number` into the working document in the ticked form; failures are told.
    void insertElement(int number);
    bool targetIsWord() const;

    // Frame.
    void Timer1_Timer();
    void vsbSlide_Change();
    void Form_KeyDown(int KeyCode);

    // The last message shown, for the tests that read it back.
    QString lastMessage;

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    frmPicHB();
    void buildControls();
    void buildMenus();
    bool buildElementMenus(QString* error);
    void dock();
    QSize frameExtra() const;
    QSize dockedFrame_; // the frame's share of the outer size when the panel was docked
    void layoutControls();
    int cols_ = 2;
    void clearThumbs();
    ThumbButton* newThumb(int index);
    void addDropButton();
    bool box(const QString& text, int icon, bool exitButton = false);
    void report(const QString& text);
    // The category rows' names, in table order; false when the table cannot be read.
    bool categoryNames(QStringList* names, QString* error);
    // Menu commands.
    void showFolderPictures();
    void addWordFile();
    void deleteItem();
    void exitBoard();
    void insertEquation();
    bool unloaded_ = false;
};
