// The document pane: a document embedded in a host window, as an OLE container shows one.
#include "platform/word/docimpl.h"
#include "platform/word/docx.h"
#include "platform/word/view.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace word {

// ---------------------------------------------------------------- DocumentPane

DocumentPane::DocumentPane(QWidget* parent) : QWidget(parent)
{
    setAcceptDrops(true);
    setMouseTracking(true);
    setAutoFillBackground(true);
    // A click makes the pane the active control, with or without a document in it.
    setFocusPolicy(Qt::ClickFocus);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

bool DocumentPane::hasFocusWithin() const
{
    const QWidget* f = QApplication::focusWidget();
    return f && (f == this || isAncestorOf(f));
}

DocumentPane::~DocumentPane()
{
    detach(false);
}

void DocumentPane::attach(std::shared_ptr<DocImpl> d)
{
    // A new document in a pane that has the focus keeps it there: the pane stays the active
    // control, as the container does when its object changes.
    const bool focused = hasFocusWithin();
    detach();
    doc_ = std::move(d);
    doc_->embedded = true;
    doc_->hostName = hostName_;
    // A pane shows its document at the pane's width.
    view_ = new DocumentView(doc_, this, QTextEdit::WidgetWidth);
    view_->setReadOnly(true);
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    view_->setFrameShape(QFrame::NoFrame);
    view_->viewport()->installEventFilter(this);
    view_->viewport()->setMouseTracking(true);
    view_->installEventFilter(this);
    view_->setGeometry(rect());
    view_->setAcceptDrops(false);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->show();
    applyCursor();
    if (focused)
        view_->setFocus();
}

void DocumentPane::detach(bool keepFocus)
{
    const bool focused = keepFocus && hasFocusWithin();
    editing_ = false;
    if (view_) {
        // No events from a view that is being taken down.
        view_->viewport()->removeEventFilter(this);
        view_->removeEventFilter(this);
        DocumentView* v = view_;
        view_ = nullptr;
        if (delivering_ > 0) {
            // The host answered one of the view's own events by replacing it: Qt is still
            // delivering that event to the view, so it goes once the delivery is over. Until then
            // it shows a document of its own, not the one being closed.
            v->hide();
            const QSignalBlocker quiet(v);
            v->setDocument(new QTextDocument(v));
            v->deleteLater();
        } else {
            delete v;
        }
    }
    if (doc_) {
        if (doc_->window)
            delete doc_->window.data();
        doc_->closed = true;
        doc_.reset();
    }
    if (focused)
        setFocus();
}

void DocumentPane::HostName(const QString& v)
{
    hostName_ = v;
    if (doc_) {
        doc_->hostName = v;
        if (doc_->window)
            doc_->syncWindow();
    }
}

bool DocumentPane::CreateEmbed(const QString& SourceDoc)
{
    auto d = std::make_shared<DocImpl>();
    d->app = Application::Instance();
    d->untitledName = QFileInfo(SourceDoc).fileName();
    if (!LoadDocumentFile(SourceDoc, d->model, &error_))
        return false;
    d->afterLoad();
    attach(d);
    return true;
}

Document DocumentPane::object() const
{
    return doc_ ? Document(doc_) : Document();
}
int DocumentPane::OLEType() const
{
    return doc_ ? OLEEmbedded : OLENone;
}

bool DocumentPane::DoVerb(int verb)
{
    if (!doc_)
        return false;
    if (verb == vbOLEOpen || verb == 1) {
        ShowDocumentWindow(doc_, true);
        return true;
    }
    if (verb == vbOLEHide) {
        Close();
        return true;
    }
    editing_ = true;
    view_->setReadOnly(false);
    view_->setTextInteractionFlags(Qt::TextEditorInteraction);
    view_->setFocus();
    applyCursor();
    return true;
}

bool DocumentPane::Update()
{
    if (!doc_)
        return false;
    doc_->ensureRendered();
    view_->syncFromModel();
    return true;
}

bool DocumentPane::Close()
{
    if (!doc_)
        return false;
    editing_ = false;
    view_->setReadOnly(true);
    ShowDocumentWindow(doc_, false);
    applyCursor();
    return true;
}

bool DocumentPane::Paste()
{
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    if (!mime)
        return false;
    if (!doc_) {
        auto d = std::make_shared<DocImpl>();
        d->app = Application::Instance();
        d->untitledName = QStringLiteral("文档");
        attach(d);
    }
    auto d = doc_;
    const bool ok = d->edit([&] {
        QTextCursor c = d->selection;
        if (c.hasSelection())
            c.removeSelectedText();
        const bool r = InsertMime(d, c, mime);
        d->selection = c;
        return r;
    });
    view_->syncFromModel();
    return ok;
}

bool DocumentPane::Delete()
{
    if (!doc_)
        return false;
    detach();
    update();
    return true;
}

bool DocumentPane::AppIsRunning() const
{
    return doc_ && (editing_ || (doc_->window && doc_->window->isVisible()));
}

void DocumentPane::Move(int Left, int Top, int Width, int Height)
{
    setGeometry(Left, Top, Width < 0 ? width() : Width, Height < 0 ? height() : Height);
}

void DocumentPane::MousePointer(int v)
{
    pointer_ = v;
    applyCursor();
}

void DocumentPane::MouseIcon(const QCursor& c)
{
    icon_ = c;
    applyCursor();
}

void DocumentPane::applyCursor()
{
    const QCursor c =
        pointer_ == vbCustom ? icon_ : (editing_ ? QCursor(Qt::IBeamCursor) : QCursor(Qt::ArrowCursor));
    setCursor(c);
    if (view_)
        view_->viewport()->setCursor(c);
}

static int ButtonOf(Qt::MouseButtons b)
{
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

static int ShiftOf(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

bool DocumentPane::eventFilter(QObject* o, QEvent* e)
{
    if (view_ && o == view_->viewport()) {
        DocumentView* const receiver = view_;
        struct Delivery
        {
            int& depth;
            explicit Delivery(int& d) : depth(d) { ++depth; }
            ~Delivery() { --depth; }
        } delivery(delivering_);
        // The host may replace the view while it handles the event; the rest of the event then
        // belongs to no one.
        const auto replaced = [&] { return view_ != receiver; };
        switch (e->type()) {
        case QEvent::MouseMove: {
            auto* me = static_cast<QMouseEvent*>(e);
            const QPointF p = view_->viewport()->mapTo(this, me->position().toPoint());
            emit MouseMove(ButtonOf(me->buttons()), ShiftOf(me->modifiers()), float(p.x()), float(p.y()));
            if (replaced())
                return true;
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(e);
            const QPointF p = view_->viewport()->mapTo(this, me->position().toPoint());
            emit MouseUp(ButtonOf(me->button()), ShiftOf(me->modifiers()), float(p.x()), float(p.y()));
            if (!replaced() && me->button() == Qt::LeftButton)
                emit Click();
            if (replaced())
                return true;
            break;
        }
        case QEvent::MouseButtonDblClick:
            emit DblClick();
            if (replaced())
                return true;
            if (!editing_) {
                view_->openEquationAt(static_cast<QMouseEvent*>(e)->position().toPoint());
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(o, e);
}

static bool Droppable(const QMimeData* m)
{
    return m->hasText() || m->hasImage() || m->hasUrls() || m->hasFormat(kFragmentMime);
}

void DocumentPane::dragEnterEvent(QDragEnterEvent* e)
{
    if (dropAllowed_ && doc_ && Droppable(e->mimeData()))
        e->acceptProposedAction();
}

void DocumentPane::dragMoveEvent(QDragMoveEvent* e)
{
    if (dropAllowed_ && doc_ && Droppable(e->mimeData()))
        e->acceptProposedAction();
}

void DocumentPane::dropEvent(QDropEvent* e)
{
    auto d = doc_;
    if (!dropAllowed_ || !d || !Droppable(e->mimeData())) {
        e->ignore();
        return;
    }
    const QPoint at = view_->viewport()->mapFrom(this, e->position().toPoint());
    d->edit([&] {
        QTextCursor c = view_->cursorForPosition(at);
        const bool r = InsertMime(d, c, e->mimeData());
        d->selection = c;
        return r;
    });
    view_->syncFromModel();
    e->acceptProposedAction();
}

void DocumentPane::paintEvent(QPaintEvent* e)
{
    QWidget::paintEvent(e);
    if (!doc_) {
        QPainter p(this);
        p.setPen(QColor(0xa0, 0xa0, 0xa0));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void DocumentPane::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (view_)
        view_->setGeometry(rect());
}

} // namespace word
