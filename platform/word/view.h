#pragma once
// The document view, the word-processor window and the document pane (the OLE container).
#include "platform/word/fragment.h"
#include "platform/word/word.h"

#include <QCursor>
#include <QMainWindow>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>
#include <memory>

class QComboBox;
class QAction;
class QMimeData;
class QStackedWidget;
class QToolBar;

namespace word {

class DocImpl;
class PageView;

// Shows or hides the word-processor window of a document.
void ShowDocumentWindow(const std::shared_ptr<DocImpl>& d, bool visible);

// What printing and PDF export lay out: the body without hidden text and without the view's
// shading and zoom.
std::unique_ptr<QTextDocument> PrintCopy(const std::shared_ptr<DocImpl>& d);

class DocumentView : public QTextEdit
{
    Q_OBJECT
public:
    // A pane's view wraps its text at its own width, a window's at the page's.
    explicit DocumentView(std::shared_ptr<DocImpl> d, QWidget* parent = nullptr,
                          LineWrapMode wrap = FixedPixelWidth);
    ~DocumentView() override;
    std::shared_ptr<DocImpl> doc() const { return d_.lock(); }
    void syncFromModel();
    void setZoom(int percent);
    int zoom() const { return zoom_; }
    void undo();
    void redo();
    // Lays the text out after each change, or not while nobody sees it (the screen held).
    void holdLayout(bool hold);
    bool layoutHeld() const { return layoutHeld_; }
    // The text is laid out only while the view is on the screen (or drawn) and the screen is
    // not held, or while something asks where the text stands (keys handed on by the page
    // view, a shape placed where it shows); returns what was asked before.
    bool needLayout(bool need);
    // Whether the document stands laid out at this view's width.
    bool laidOut() const { return laidOut_; }
    // Prints or exports without hidden text and without field shading.
    bool printTo(class QPagedPaintDevice* device);
    bool exportPdf(const QString& file);
    // Opens the equation editor when an equation stands at the point; false when none does.
    bool openEquationAt(const QPoint& viewportPos);

protected:
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // Gives the document this view's width, or takes the layout away, as the view needs.
    void updateLayout();
    void giveWidth();
    // Runs what the editor does for a key or an input method's text so that typed text is
    // never part of the field or the object beside the caret.
    template <class F> void typePlain(bool inserts, F&& handle);
    std::weak_ptr<DocImpl> d_;
    int zoom_ = 100;
    int wrapWidth_ = 0; // the fixed width the text is laid out at, given only when laid out
    bool syncing_ = false, layoutHeld_ = false, needed_ = false, painted_ = false, laidOut_ = false;
};

class WordWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit WordWindow(std::shared_ptr<DocImpl> d);
    DocumentView* view() const { return view_; }
    void syncFromModel();
    bool save();
    bool saveAs(const QString& file = {});
    bool exportPdf(const QString& file = {});
    void print();
    // The zoom that fits a page (wdPageFitFullPage) or its width (best or text fit).
    int fitZoom(int pageFit) const;
    // Where a floating shape (shapeId > 0) or the text [start, end) stands on the screen, in
    // the view the window shows; empty when it is not in it.
    QRect screenRectOf(int start, int end, int shapeId);

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void updateTitle();
    std::weak_ptr<DocImpl> d_;
    DocumentView* view_;
    QComboBox* zoomBox_;
    QAction* hiddenAct_;
    QToolBar* bar_;
    QToolBar* fullScreenBar_;
    PageView* pageView_ = nullptr;
    QStackedWidget* stack_ = nullptr;
};

// The OLE container of the panes: holds at most one embedded document.
class DocumentPane : public QWidget
{
    Q_OBJECT
public:
    enum { OLEEmbedded = 1, OLENone = 3 };
    enum Verb {
        vbOLEPrimary = 0,
        vbOLEShow = -1,
        vbOLEOpen = -2,
        vbOLEHide = -3,
        vbOLEUIActivate = -4,
        vbOLEInPlaceActivate = -5
    };
    enum { vbDefault = 0, vbCustom = 99 };

    explicit DocumentPane(QWidget* parent = nullptr);
    ~DocumentPane() override;

    bool CreateEmbed(const QString& SourceDoc);
    word::Document object() const;
    int OLEType() const;
    bool DoVerb(int verb = vbOLEPrimary);
    bool Update();
    bool Close();
    bool Paste();
    bool Delete();
    bool AppIsRunning() const;
    bool Visible() const { return isVisible(); }
    void Visible(bool v) { setVisible(v); }
    void Move(int Left, int Top, int Width = -1, int Height = -1);
    int MousePointer() const { return pointer_; }
    void MousePointer(int v);
    QCursor MouseIcon() const { return icon_; }
    void MouseIcon(const QCursor& c);
    DocumentView* view() const { return view_; }
    QString LastError() const { return error_; }
    // The container's name, shown in the title of the document's own window.
    QString HostName() const { return hostName_; }
    void HostName(const QString& v);
    // Whether the pane takes drops while it only shows its document (off, as on the system's
    // container); an in-place edit takes what its editor takes.
    bool OLEDropAllowed() const { return dropAllowed_; }
    void OLEDropAllowed(bool v) { dropAllowed_ = v; }

signals:
    void Click();
    void DblClick();
    // Button: 1 left, 2 right, 4 middle; Shift: 1 Shift, 2 Ctrl, 4 Alt; X and Y in pixels.
    void MouseMove(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void attach(std::shared_ptr<DocImpl> d);
    void detach(bool keepFocus = true);
    bool hasFocusWithin() const;
    void applyCursor();
    std::shared_ptr<DocImpl> doc_;
    DocumentView* view_ = nullptr;
    bool editing_ = false;
    bool dropAllowed_ = false;
    int delivering_ = 0; // events of the view now being passed on to the host
    int pointer_ = vbDefault;
    QCursor icon_;
    QString error_;
    QString hostName_;
};

} // namespace word
