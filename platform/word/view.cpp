#include "platform/word/view.h"
#include "platform/word/docimpl.h"
#include "platform/word/docx.h"
#include "platform/word/eqeditor.h"
#include "platform/word/pageview.h"
#include "platform/word/xmlutil.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextTable>
#include <QToolBar>
#include <QVBoxLayout>
#include <pugixml.hpp>
#include <sstream>

namespace word {

namespace {

// Display-only formats: shaded fields, hidden text dotted or left out. Nothing of it is stored.
class Decorations : public QSyntaxHighlighter
{
public:
    Decorations(QTextDocument* doc, std::weak_ptr<DocImpl> d) : QSyntaxHighlighter(doc), d_(std::move(d))
    {
        connect(doc, &QTextDocument::contentsChange, this, [this](int pos, int removed, int added) {
            if (!own_)
                noteChange(pos, removed, added);
        });
    }
    double zoom = 1;

    // Shades everything again when what the shading depends on changed, otherwise only the
    // text changed since the last time: a window that catches up after a held screen does not
    // go through a long document for a few edited paragraphs.
    void catchUp()
    {
        auto d = d_.lock();
        if (!d)
            return;
        const Key k{d->showHidden(), zoom, d->body()->defaultFont().pointSizeF()};
        own_ = true;
        if (all_ || !(k == last_))
            rehighlight();
        else if (from_ >= 0) {
            QTextDocument* doc = document();
            for (QTextBlock b = doc->findBlock(std::min(from_, doc->characterCount() - 1));
                 b.isValid() && b.position() <= to_; b = b.next())
                rehighlightBlock(b);
        }
        own_ = false;
        all_ = false;
        from_ = -1;
        last_ = k;
    }
    // Shades everything again at the next catch-up.
    void redoAll() { all_ = true; }
    // Whether Qt shades each change as it happens: only while a view lays the document out.
    // Otherwise the changes are only noted, and the next catch-up shades them.
    void live(bool on)
    {
        if (on == live_)
            return;
        live_ = on;
        if (on)
            connect(document(), SIGNAL(contentsChange(int, int, int)), this,
                    SLOT(_q_reformatBlocks(int, int, int)));
        else
            disconnect(document(), SIGNAL(contentsChange(int, int, int)), this,
                       SLOT(_q_reformatBlocks(int, int, int)));
    }

protected:
    void highlightBlock(const QString&) override
    {
        auto d = d_.lock();
        if (!d)
            return;
        const bool showHidden = d->showHidden();
        const double z = zoom;
        const double base = d->body()->defaultFont().pointSizeF();
        const QTextBlock b = currentBlock();
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const QTextCharFormat f = fr.charFormat();
            const int start = fr.position() - b.position();
            QTextCharFormat over;
            bool any = false;
            if (z != 1) {
                over.setFontPointSize((f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : base) *
                                      z);
                any = true;
            }
            if (f.property(P_Hidden).toBool()) {
                if (showHidden) {
                    over.setUnderlineStyle(QTextCharFormat::DotLine);
                    over.setUnderlineColor(QColor(0x40, 0x40, 0x40));
                } else {
                    over.setFontPointSize(0.1);
                    over.setForeground(Qt::transparent);
                }
                any = true;
            } else if (f.property(P_FieldId).toInt()) {
                over.setBackground(QColor(0xd9, 0xd9, 0xd9));
                any = true;
            }
            if (any)
                setFormat(start, fr.length(), over);
        }
    }

private:
    struct Key
    {
        bool hidden = false;
        double zoom = 0, base = 0;
        bool operator==(const Key&) const = default;
    };

    // The changed text as [from_, to_] in today's positions; from_ < 0 when none changed.
    void noteChange(int pos, int removed, int added)
    {
        if (all_)
            return;
        if (from_ < 0) {
            from_ = pos;
            to_ = pos + added;
            return;
        }
        int to = to_;
        if (to > pos)
            to = to >= pos + removed ? to - removed + added : pos + added;
        from_ = std::min(from_, pos);
        to_ = std::max(to, pos + added);
    }

    std::weak_ptr<DocImpl> d_;
    Key last_;
    bool all_ = true, own_ = false, live_ = true;
    int from_ = -1, to_ = -1;
};

Decorations* DecorationsOf(QTextDocument* doc)
{
    return doc->findChild<Decorations*>(QString(), Qt::FindDirectChildrenOnly);
}

bool CarriesFieldOrObject(const QTextCharFormat& f)
{
    return f.hasProperty(P_FieldId) || f.hasProperty(P_ObjKind) || f.hasProperty(P_LeadXml);
}

// Text typed next to a field or an object is plain text, not part of it: the caret (without a
// selection) takes the format of what stands before it without what makes it a field or an
// object.
void plainCaret(QTextEdit* e)
{
    const QTextCharFormat f = e->currentCharFormat();
    if (CarriesFieldOrObject(f))
        e->setCurrentCharFormat(DocImpl::PlainFormat(f));
}

} // namespace

// ---------------------------------------------------------------- DocumentView

namespace {

// The views alive, to find another one that keeps a document laid out.
std::vector<DocumentView*>& Views()
{
    static std::vector<DocumentView*> views;
    return views;
}

// Qt shades the changes of a document as they happen while one of its views lays it out.
void ShadeLive(QTextDocument* doc)
{
    Decorations* deco = DecorationsOf(doc);
    if (!deco)
        return;
    bool laid = false;
    for (DocumentView* v : Views())
        laid |= v->laidOut() && v->document() == doc;
    deco->live(laid);
}

// Stands in for a document's layout while a view takes the document: QTextEdit lays out the
// document it is given at once, and a view not on the screen must not.
class IdleLayout : public QAbstractTextDocumentLayout
{
public:
    using QAbstractTextDocumentLayout::QAbstractTextDocumentLayout;
    void draw(QPainter*, const PaintContext&) override {}
    int hitTest(const QPointF&, Qt::HitTestAccuracy) const override { return -1; }
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override { return {}; }
    QRectF frameBoundingRect(QTextFrame*) const override { return {}; }
    QRectF blockBoundingRect(const QTextBlock&) const override { return {}; }

protected:
    void documentChanged(int, int, int) override {}
};

// Gives the editor the document without laying it out: afterwards the document has Qt's own
// layout again, without a page size, so that nothing is laid out until a view gives its width.
void TakeUnlaidOut(QTextEdit* e, QTextDocument* doc)
{
    {
        const QSignalBlocker quiet(doc);
        doc->setDocumentLayout(new IdleLayout(doc));
    }
    e->setDocument(doc);
    doc->setPageSize(QSizeF(0, 0)); // QSizeF() is not null
    {
        const QSignalBlocker quiet(doc);
        doc->setDocumentLayout(nullptr);
        doc->documentLayout();
    }
    // Every editor of the document listens to the new layout.
    emit doc->documentLayoutChanged();
}

} // namespace

DocumentView::DocumentView(std::shared_ptr<DocImpl> d, QWidget* parent, LineWrapMode wrap)
    : QTextEdit(parent), d_(d)
{
    Views().push_back(this);
    QTextDocument* body = d->body();
    // The editor's own settings first, while it shows its own empty document.
    const QFont docFont = body->defaultFont();
    setFont(docFont);
    setAcceptRichText(true);
    setLineWrapMode(wrap);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    setPalette(pal);
    // Taking the document lays nothing out: the view lays it out once it is on the screen.
    TakeUnlaidOut(this, body);
    body->setDefaultFont(docFont);
    body->setDocumentMargin(16);
    Decorations* deco = DecorationsOf(body);
    if (!deco)
        deco = new Decorations(body, d);
    deco->redoAll(); // the layouts that held the shading are gone
    setZoom(d->model.view.zoom);
    // Shaded now, while nothing is laid out: Qt's own first pass, later, would find it done.
    deco->catchUp();
    // Another view on the screen keeps the document laid out at its width.
    for (DocumentView* v : Views())
        if (v != this && v->laidOut_ && v->document() == body) {
            v->giveWidth();
            break;
        }
    ShadeLive(body);
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
        if (syncing_)
            return;
        auto dd = d_.lock();
        if (!dd)
            return;
        dd->selection = textCursor();
        if (!textCursor().hasSelection())
            plainCaret(this);
    });
    connect(this, &QTextEdit::selectionChanged, this, [this] {
        if (auto dd = d_.lock(); dd && !syncing_)
            dd->selection = textCursor();
    });
    syncFromModel();
    updateLayout();
}

DocumentView::~DocumentView()
{
    std::erase(Views(), this);
    auto d = d_.lock();
    if (laidOut_ && d && document() == d->body()) {
        needed_ = false;
        layoutHeld_ = true;
        updateLayout();
    }
}

void DocumentView::syncFromModel()
{
    auto d = d_.lock();
    if (!d)
        return;
    syncing_ = true;
    if (d->selection.document() == document())
        setTextCursor(d->selection);
    // A view that lays nothing out shades the text once it does.
    if (auto* deco = DecorationsOf(document()); deco && laidOut_)
        deco->catchUp();
    syncing_ = false;
}

void DocumentView::setZoom(int percent)
{
    zoom_ = std::clamp(percent, 10, 500);
    auto d = d_.lock();
    if (!d)
        return;
    // Zoom scales what the view draws; the document keeps its sizes.
    const PageLayout& ps = d->model.pageSetup;
    wrapWidth_ = int((ps.pageWidth - ps.left - ps.right) * 96 / 72 * zoom_ / 100) + 32;
    // Every paragraph is shaded anew, and laid out once at the width.
    if (auto* deco = DecorationsOf(document())) {
        deco->zoom = zoom_ / 100.0;
        deco->redoAll();
    }
    if (laidOut_)
        giveWidth();
}

void DocumentView::holdLayout(bool hold)
{
    layoutHeld_ = hold;
    updateLayout();
}

bool DocumentView::needLayout(bool need)
{
    const bool was = std::exchange(needed_, need);
    updateLayout();
    return was;
}

void DocumentView::updateLayout()
{
    const bool lay = needed_ || (!layoutHeld_ && (isVisible() || painted_));
    if (lay == std::exchange(laidOut_, lay))
        return;
    ShadeLive(document());
    if (lay) {
        giveWidth();
        return;
    }
    for (DocumentView* v : Views())
        if (v != this && v->laidOut_ && v->document() == document())
            return; // it keeps the document laid out
    // A document without a page size is not laid out; giving the width back lays it out once.
    document()->setPageSize(QSizeF(0, 0));
}

void DocumentView::giveWidth()
{
    // Shading changes each lay their paragraphs out again: made before the width comes, they
    // cost nothing, and the text is laid out once.
    document()->setPageSize(QSizeF(0, 0));
    if (auto* deco = DecorationsOf(document()))
        deco->catchUp();
    setLineWrapColumnOrWidth(lineWrapMode() == FixedPixelWidth ? wrapWidth_ : lineWrapColumnOrWidth());
}

void DocumentView::showEvent(QShowEvent* e)
{
    updateLayout();
    QTextEdit::showEvent(e);
}

void DocumentView::hideEvent(QHideEvent* e)
{
    QTextEdit::hideEvent(e);
    painted_ = false;
    updateLayout();
}

void DocumentView::resizeEvent(QResizeEvent* e)
{
    // A view that lays nothing out does so at its size once it does.
    if (laidOut_)
        QTextEdit::resizeEvent(e);
    else
        QAbstractScrollArea::resizeEvent(e);
}

void DocumentView::undo()
{
    if (auto d = d_.lock())
        d->undo(1);
}

void DocumentView::redo()
{
    if (auto d = d_.lock())
        d->redo(1);
}

void DocumentView::paintEvent(QPaintEvent* e)
{
    // Drawn while not on the screen (a picture taken of it), it lays its text out to draw it.
    if (!laidOut_ && !layoutHeld_) {
        painted_ = true;
        updateLayout();
    }
    QTextEdit::paintEvent(e);
    // Floating shapes stand over the text at their offsets from the anchor's paragraph.
    if (auto d = d_.lock(); d && !d->closed) {
        QPainter p(viewport());
        PaintStripShapes(p, document(), d->model.pageSetup, zoom_ / 100.0,
                         QPointF(-horizontalScrollBar()->value(), -verticalScrollBar()->value()));
    }
}

void DocumentView::keyPressEvent(QKeyEvent* e)
{
    if (e->matches(QKeySequence::Undo)) {
        undo();
        return;
    }
    if (e->matches(QKeySequence::Redo)) {
        redo();
        return;
    }
    const QString t = e->text();
    const bool inserts = !t.isEmpty() && (t[0].isPrint() || t[0] == '\t') &&
                         !(e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    typePlain(inserts, [&] { QTextEdit::keyPressEvent(e); });
}

void DocumentView::inputMethodEvent(QInputMethodEvent* e)
{
    typePlain(!e->commitString().isEmpty(), [&] { QTextEdit::inputMethodEvent(e); });
}

template <class F> void DocumentView::typePlain(bool inserts, F&& handle)
{
    QTextCursor c = textCursor();
    // Typing over a selection takes the format of its last character, an object's too: such a
    // selection goes first, in the same undo step as the typing.
    const bool overObject =
        !isReadOnly() && inserts && c.hasSelection() && c.charFormat().hasProperty(P_ObjKind);
    if (overObject) {
        c.beginEditBlock();
        c.removeSelectedText();
        setTextCursor(c);
    }
    // The caret may stand beside an object without a move of the view's own cursor: the model
    // put it there (an insertion, a click on the page view).
    if (!isReadOnly() && !textCursor().hasSelection())
        plainCaret(this);
    handle();
    if (overObject)
        c.endEditBlock();
}

QMimeData* DocumentView::createMimeDataFromSelection() const
{
    return FragmentMime(d_.lock(), textCursor());
}

bool DocumentView::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasFormat(kFragmentMime) || source->hasImage() || source->hasText() || source->hasUrls();
}

void DocumentView::insertFromMimeData(const QMimeData* source)
{
    auto d = d_.lock();
    if (!d || isReadOnly())
        return;
    d->edit([&] {
        QTextCursor c = textCursor();
        if (c.hasSelection())
            c.removeSelectedText();
        const bool ok = InsertMime(d, c, source);
        d->selection = c;
        return ok;
    });
    syncFromModel();
}

std::unique_ptr<QTextDocument> PrintCopy(const std::shared_ptr<DocImpl>& d)
{
    auto copy = std::make_unique<BodyDocument>(&d->model);
    copy->setDefaultFont(d->body()->defaultFont());
    copy->setUndoRedoEnabled(false);
    QTextCursor(copy.get()).insertFragment(QTextDocumentFragment(d->body()));
    // Hidden text and empty field marks are left out; pictures travel as resources, so that
    // the copy Qt may make for the printer still has them.
    std::vector<std::pair<int, int>> drop;
    for (QTextBlock b = copy->begin(); b.isValid(); b = b.next()) {
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const QTextCharFormat f = fr.charFormat();
            if (f.property(P_Hidden).toBool() || f.property(P_FieldEmpty).toBool())
                drop.push_back({fr.position(), fr.position() + fr.length()});
            else if (f.isImageFormat()) {
                const QString name = f.toImageFormat().name();
                const QImage img = d->model.objectImage(f.property(P_ObjId).toInt());
                if (!img.isNull())
                    copy->addResource(QTextDocument::ImageResource, QUrl(name), img);
            }
        }
    }
    for (auto it = drop.rbegin(); it != drop.rend(); ++it) {
        QTextCursor c(copy.get());
        c.setPosition(it->first);
        c.setPosition(it->second, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    }
    // The grid lines of tables without borders are a help on screen only.
    std::vector<QTextFrame*> frames = {copy->rootFrame()};
    while (!frames.empty()) {
        QTextFrame* f = frames.back();
        frames.pop_back();
        for (QTextFrame* child : f->childFrames()) {
            frames.push_back(child);
            if (auto* t = qobject_cast<QTextTable*>(child)) {
                QTextTableFormat tf = t->format();
                if (tf.borderStyle() == QTextFrameFormat::BorderStyle_Dotted) {
                    tf.setBorderStyle(QTextFrameFormat::BorderStyle_None);
                    tf.setBorder(0);
                    t->setFormat(tf);
                }
            }
        }
    }
    return copy;
}

bool DocumentView::printTo(QPagedPaintDevice* device)
{
    auto d = d_.lock();
    if (!d)
        return false;
    const PageLayout& ps = d->model.pageSetup;
    device->setPageLayout(QPageLayout(QPageSize(QSizeF(ps.pageWidth, ps.pageHeight), QPageSize::Point),
                                      ps.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(ps.left, ps.top, ps.right, ps.bottom), QPageLayout::Point));
    PrintCopy(d)->print(device);
    return true;
}

bool DocumentView::exportPdf(const QString& file)
{
    QPdfWriter pdf(file);
    pdf.setResolution(300);
    return printTo(&pdf) && QFileInfo(file).size() > 0;
}

bool DocumentView::openEquationAt(const QPoint& viewportPos)
{
    auto d = doc();
    if (!d)
        return false;
    // A click on the right half of an object puts the cursor after it.
    const int pos = cursorForPosition(viewportPos).position();
    for (int p : {pos, pos - 1}) {
        const int id = EquationAt(d, p);
        if (!id)
            continue;
        QTextCursor c(document());
        c.setPosition(p);
        const QRect from = cursorRect(c);
        c.setPosition(p + 1);
        const QRect to = cursorRect(c);
        if (viewportPos.x() >= from.left() && viewportPos.x() <= to.left() && viewportPos.y() >= from.top() &&
            viewportPos.y() <= from.bottom())
            return EditEquation(d, id) != nullptr;
    }
    return false;
}

void DocumentView::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && openEquationAt(e->position().toPoint())) {
        e->accept();
        return;
    }
    QTextEdit::mouseDoubleClickEvent(e);
}

// ---------------------------------------------------------------- WordWindow

WordWindow::WordWindow(std::shared_ptr<DocImpl> d) : d_(d)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The editor shows the normal view; print layout shows pages and hands it the keys.
    stack_ = new QStackedWidget(this);
    view_ = new DocumentView(d, stack_);
    pageView_ = new PageView(d, view_, stack_);
    stack_->addWidget(view_);
    stack_->addWidget(pageView_);
    setCentralWidget(stack_);
    resize(900, 700);

    QMenu* file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    QMenu* edit = menuBar()->addMenu(QStringLiteral("编辑(&E)"));
    QMenu* viewMenu = menuBar()->addMenu(QStringLiteral("视图(&V)"));
    QToolBar* bar = bar_ = addToolBar(QStringLiteral("常用"));
    bar->setMovable(false);
    const auto act = [&](QMenu* m, const QString& text, QKeySequence key, auto fn, bool onBar = true) {
        QAction* a = m->addAction(text);
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, fn);
        if (onBar)
            bar->addAction(a);
        return a;
    };
    act(file, QStringLiteral("保存"), QKeySequence::Save, [this] { save(); });
    act(
        file, QStringLiteral("另存为..."), QKeySequence::SaveAs, [this] { saveAs(); }, false);
    act(file, QStringLiteral("打印..."), QKeySequence::Print, [this] { print(); });
    act(file, QStringLiteral("导出为 PDF..."), QKeySequence(), [this] { exportPdf(); });
    file->addSeparator();
    act(
        file, QStringLiteral("关闭"), QKeySequence::Close, [this] { close(); }, false);
    bar->addSeparator();
    act(edit, QStringLiteral("撤销"), QKeySequence::Undo, [this] { view_->undo(); });
    act(edit, QStringLiteral("恢复"), QKeySequence::Redo, [this] { view_->redo(); });
    edit->addSeparator();
    act(edit, QStringLiteral("剪切"), QKeySequence::Cut, [this] { view_->cut(); });
    act(edit, QStringLiteral("复制"), QKeySequence::Copy, [this] { view_->copy(); });
    act(edit, QStringLiteral("粘贴"), QKeySequence::Paste, [this] { view_->paste(); });
    bar->addSeparator();
    hiddenAct_ = act(viewMenu, QStringLiteral("显示隐藏文字"), QKeySequence(), [this](bool on) {
        if (auto dd = d_.lock()) {
            View(dd).ShowHiddenText(on);
        }
    });
    hiddenAct_->setCheckable(true);
    zoomBox_ = new QComboBox(this);
    for (int z : {50, 75, 100, 125, 150, 200})
        zoomBox_->addItem(QStringLiteral("%1%").arg(z), z);
    zoomBox_->setCurrentIndex(2);
    bar->addWidget(new QLabel(QStringLiteral(" 显示比例 "), this));
    bar->addWidget(zoomBox_);
    connect(zoomBox_, &QComboBox::activated, this, [this](int i) {
        if (auto dd = d_.lock())
            View(dd).Zoom(zoomBox_->itemData(i).toInt());
    });
    connect(d->body(), &QTextDocument::modificationChanged, this, [this] { updateTitle(); });
    fullScreenBar_ = addToolBar(QStringLiteral("全屏显示"));
    fullScreenBar_->setMovable(false);
    fullScreenBar_->addAction(QStringLiteral("关闭全屏显示"), this, [this] {
        if (auto dd = d_.lock())
            View(dd).FullScreen(false);
    });
    fullScreenBar_->hide();
    statusBar()->showMessage(QStringLiteral("就绪"));
    syncFromModel();
}

void WordWindow::updateTitle()
{
    auto d = d_.lock();
    if (!d)
        return;
    // An embedded document says whose it is, as an object opened from its container does.
    const QString name = d->embedded && !d->hostName.isEmpty()
                             ? d->name() + QStringLiteral(" - ") + d->hostName + QStringLiteral(" 中的文档")
                             : d->name();
    setWindowTitle(
        name + (d->body()->isModified() ? QStringLiteral(" * - 文字处理") : QStringLiteral(" - 文字处理")));
}

void WordWindow::syncFromModel()
{
    auto d = d_.lock();
    // While the screen is not updated the window catches up once, when it is again.
    if (!d || !updatesEnabled())
        return;
    updateTitle();
    hiddenAct_->setChecked(d->model.view.showHidden);
    const int zi = zoomBox_->findData(d->model.view.zoom);
    if (zi >= 0)
        zoomBox_->setCurrentIndex(zi);
    if (view_->zoom() != d->model.view.zoom)
        view_->setZoom(d->model.view.zoom);
    const bool pages = d->model.view.viewType == wdPrintView;
    QWidget* shown = pages ? static_cast<QWidget*>(pageView_) : view_;
    if (stack_->currentWidget() != shown) {
        const bool focused = stack_->currentWidget() && stack_->currentWidget()->hasFocus();
        stack_->setCurrentWidget(shown);
        if (focused)
            shown->setFocus();
    }
    if (pages)
        pageView_->sync();
    // Full screen shows the text alone, with the full-screen bar unless it was hidden.
    const bool full = d->model.view.fullScreen;
    if (full != bool(windowState() & Qt::WindowFullScreen))
        setWindowState(windowState() ^ Qt::WindowFullScreen);
    if (auto a = d->app.lock()) {
        bar_->setVisible(!full && a->commandBarVisible(QStringLiteral("Standard")));
        menuBar()->setVisible(!full && a->commandBarVisible(QStringLiteral("Menu Bar")));
        statusBar()->setVisible(!full && a->DisplayStatusBar());
        fullScreenBar_->setVisible(full && a->commandBarVisible(QStringLiteral("Full Screen")));
    }
    view_->syncFromModel();
}

bool WordWindow::save()
{
    auto d = d_.lock();
    if (!d)
        return false;
    if (d->embedded) {
        // The pane holds the document itself: its object is already up to date.
        statusBar()->showMessage(QStringLiteral("已更新"), 3000);
        d->body()->setModified(false);
        return true;
    }
    if (d->fullName.isEmpty())
        return saveAs();
    const QString target = d->fullName;
    if (target.isEmpty())
        return false;
    if (!Document(d).SaveAs(target)) {
        QMessageBox::warning(this, QStringLiteral("保存"), QStringLiteral("文档未能保存。"));
        return false;
    }
    statusBar()->showMessage(QStringLiteral("已保存"), 3000);
    return true;
}

bool WordWindow::saveAs(const QString& file)
{
    auto d = d_.lock();
    if (!d)
        return false;
    QString name = file;
    if (name.isEmpty())
        name = QFileDialog::getSaveFileName(this, QStringLiteral("另存为"),
                                            d->fullName.isEmpty() ? d->name() : d->fullName,
                                            QStringLiteral("Word 文档 (*.docx *.doc)"));
    if (name.isEmpty())
        return false;
    if (!Document(d).SaveAs(name)) {
        QMessageBox::warning(this, QStringLiteral("另存为"), QStringLiteral("文档未能保存。"));
        return false;
    }
    updateTitle();
    return true;
}

bool WordWindow::exportPdf(const QString& file)
{
    auto d = d_.lock();
    if (!d)
        return false;
    QString name = file;
    if (name.isEmpty())
        name = QFileDialog::getSaveFileName(this, QStringLiteral("导出为 PDF"),
                                            QFileInfo(d->name()).completeBaseName() + ".pdf",
                                            QStringLiteral("PDF 文件 (*.pdf)"));
    return !name.isEmpty() && view_->exportPdf(name);
}

void WordWindow::print()
{
    QPrinter printer;
    QPrintDialog dlg(&printer, this);
    if (dlg.exec() == QDialog::Accepted)
        view_->printTo(&printer);
}

int WordWindow::fitZoom(int pageFit) const
{
    auto d = d_.lock();
    if (!d)
        return 100;
    const PageLayout& ps = d->model.pageSetup;
    const QSize room = centralWidget()->size() - QSize(40, 40);
    const double w = (pageFit == 1 ? ps.pageWidth : ps.pageWidth) * 96 / 72;
    const double h = ps.pageHeight * 96 / 72;
    double z = room.width() / w;
    if (pageFit == 1)
        z = std::min(z, room.height() / h);
    return std::clamp(int(z * 100), 10, 500);
}

QRect WordWindow::screenRectOf(int start, int end, int shapeId)
{
    auto d = d_.lock();
    if (!d)
        return {};
    syncFromModel();
    if (stack_->currentWidget() == pageView_)
        return shapeId > 0 ? pageView_->screenRectOfShape(shapeId) : pageView_->screenRectOfRange(start, end);
    QWidget* vp = view_->viewport();
    if (shapeId > 0) {
        const QRectF r =
            StripShapeRect(view_->document(), d->model.pageSetup, view_->zoom() / 100.0, shapeId);
        if (r.isNull())
            return {};
        // The strip scrolls with the editor.
        const QPoint at =
            vp->mapToGlobal(r.topLeft().toPoint() - QPoint(view_->horizontalScrollBar()->value(),
                                                           view_->verticalScrollBar()->value()));
        return QRect(at, r.size().toSize());
    }
    QTextCursor c(view_->document());
    c.setPosition(std::clamp(start, 0, view_->document()->characterCount() - 1));
    const QRect a = view_->cursorRect(c);
    c.setPosition(std::clamp(std::max(start, end), 0, view_->document()->characterCount() - 1));
    const QRect b = view_->cursorRect(c);
    QRect local = a.united(b);
    if (end > start && a.top() == b.top())
        local = QRect(a.left(), a.top(), std::max(1, b.left() - a.left()), a.height());
    return QRect(vp->mapToGlobal(local.topLeft()), local.size());
}

void WordWindow::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    // The window the user turns to is the one used last; Word's active document stays the
    // program's choice.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        if (auto d = d_.lock())
            if (auto a = d->app.lock())
                a->used(d);
}

void WordWindow::closeEvent(QCloseEvent* e)
{
    // Closing the window hides it; the document stays open, as in Word's automation.
    e->accept();
}

void ShowDocumentWindow(const std::shared_ptr<DocImpl>& d, bool visible)
{
    if (!d)
        return;
    if (!visible) {
        if (d->window)
            d->window->hide();
        return;
    }
    if (!d->window)
        d->window = new WordWindow(d);
    // A window already on the screen keeps its place among the others: making the application
    // visible again must not put every document in front of the windows the user works in.
    if (d->window->isVisible())
        return;
    d->window->show();
    d->window->raise();
}

} // namespace word
