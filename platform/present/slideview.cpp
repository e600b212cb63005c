#include "platform/present/slideview.h"
#include "platform/present/paint.h"
#include "platform/present/presimpl.h"
#include "platform/present/shapes.h"

#include <QAbstractTextDocumentLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <cmath>

namespace present {

namespace {

constexpr double kMargin = 24; // pixels round the slide
constexpr double kHandle = 4;  // half a handle's side, pixels

QRectF BoxOf(const ShapeItem& s)
{
    return QRectF(s.left, s.top, s.width, s.height);
}

// The eight handles round a box: corners and edge middles, clockwise from the top left.
std::vector<QPointF> Handles(const QRectF& r)
{
    return {r.topLeft(),     QPointF(r.center().x(), r.top()),
            r.topRight(),    QPointF(r.right(), r.center().y()),
            r.bottomRight(), QPointF(r.center().x(), r.bottom()),
            r.bottomLeft(),  QPointF(r.left(), r.center().y())};
}

// An object kept as it came (a table, a chart) moves as a whole; it is not resized here, as its
// inside would not follow.
bool Kept(PresImpl& p, int id)
{
    SlideItem* slide = p.current();
    ShapeItem* s = slide ? FindShape(*slide, id) : nullptr;
    return s && s->opaque && s->type != msoPicture;
}

} // namespace

SlideView::SlideView(std::weak_ptr<PresImpl> p, QWidget* parent) : QWidget(parent), p_(std::move(p))
{
    setObjectName(QStringLiteral("slideView"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setMouseTracking(false);
    sync();
}

SlideView::~SlideView() = default;

double SlideView::scale() const
{
    auto p = Live(p_);
    return (p ? p->zoom : 100) / 100.0 * logicalDpiX() / 72.0;
}

QPointF SlideView::origin() const
{
    auto p = Live(p_);
    const double w = p ? p->model.slideWidth * scale() : 0;
    return QPointF(std::max(kMargin, (width() - w) / 2), kMargin);
}

QPointF SlideView::widgetPointOf(QPointF pt) const
{
    return origin() + pt * scale();
}

QPointF SlideView::slidePointOf(QPointF px) const
{
    return (px - origin()) / scale();
}

QPointF SlideView::screenPointOf(QPointF pt) const
{
    const QPointF w = widgetPointOf(pt);
    return QPointF(mapToGlobal(QPoint(0, 0))) + w;
}

QRectF SlideView::widgetRectOf(int id) const
{
    auto p = Live(p_);
    SlideItem* s = p ? p->current() : nullptr;
    ShapeItem* it = s ? FindShape(*s, id) : nullptr;
    if (!it)
        return {};
    return QRectF(widgetPointOf(QPointF(it->left, it->top)), QSizeF(it->width, it->height) * scale());
}

void SlideView::sync()
{
    auto p = Live(p_);
    if (!p)
        return;
    const QSize want(int(p->model.slideWidth * scale() + 2 * kMargin),
                     int(p->model.slideHeight * scale() + 2 * kMargin));
    setMinimumSize(want);
    if (editShape_ && (p->textShape != editShape_ || !p->current() || !FindShape(*p->current(), editShape_)))
        stopEditing();
    else if (editShape_)
        loadText();
    update();
}

// ---------------------------------------------------------------- painting

void SlideView::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.fillRect(rect(), QColor(200, 200, 200));
    auto p = Live(p_);
    SlideItem* slide = p ? p->current() : nullptr;
    if (!p)
        return;
    g.setRenderHint(QPainter::Antialiasing);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.save();
    g.translate(origin());
    g.scale(scale(), scale());
    if (!slide) {
        g.fillRect(QRectF(0, 0, p->model.slideWidth, p->model.slideHeight), QColor(235, 235, 235));
        g.restore();
        return;
    }
    PaintSlide(g, p->model, *slide, editShape_);
    if (editShape_)
        if (ShapeItem* s = FindShape(*slide, editShape_)) {
            g.save();
            g.translate(TextOrigin(*s, doc_->size().height()));
            QAbstractTextDocumentLayout::PaintContext ctx;
            ctx.cursorPosition = cursor_.position();
            ctx.palette.setColor(QPalette::Text, Qt::black);
            if (cursor_.hasSelection()) {
                QAbstractTextDocumentLayout::Selection sel;
                sel.cursor = cursor_;
                sel.format.setBackground(QColor(51, 153, 255));
                sel.format.setForeground(Qt::white);
                ctx.selections << sel;
            }
            doc_->documentLayout()->draw(&g, ctx);
            PaintBullets(g, *doc_);
            g.restore();
        }
    g.restore();
    // Selection marks in pixels, so that they keep their size at any zoom.
    g.setRenderHint(QPainter::Antialiasing, false);
    const std::vector<int> marked = editShape_ ? std::vector<int>{editShape_} : p->selection;
    for (int id : marked) {
        const QRectF r = widgetRectOf(id);
        if (r.isNull())
            continue;
        g.setPen(QPen(QColor(0, 90, 200), 1, editShape_ ? Qt::DashLine : Qt::SolidLine));
        g.setBrush(Qt::NoBrush);
        g.drawRect(r);
        if (editShape_ || Kept(*p, id))
            continue;
        g.setBrush(Qt::white);
        for (const QPointF& h : Handles(r))
            g.drawRect(QRectF(h - QPointF(kHandle, kHandle), QSizeF(2 * kHandle, 2 * kHandle)));
    }
}

// ---------------------------------------------------------------- hit tests

int SlideView::hitShape(QPointF px) const
{
    auto p = Live(p_);
    SlideItem* s = p ? p->current() : nullptr;
    if (!s)
        return 0;
    const QPointF pt = slidePointOf(px);
    const double slack = 3 / scale(); // thin shapes stay easy to take
    for (auto it = s->shapes.rbegin(); it != s->shapes.rend(); ++it)
        if (BoxOf(*it).adjusted(-slack, -slack, slack, slack).contains(pt))
            return it->id;
    return 0;
}

int SlideView::hitHandle(QPointF px) const
{
    auto p = Live(p_);
    if (!p || p->selection.size() != 1 || editShape_)
        return -1;
    const QRectF r = widgetRectOf(p->selection.front());
    if (r.isNull() || Kept(*p, p->selection.front()))
        return -1;
    const std::vector<QPointF> hs = Handles(r);
    for (size_t i = 0; i < hs.size(); ++i)
        if (std::abs(px.x() - hs[i].x()) <= kHandle + 1 && std::abs(px.y() - hs[i].y()) <= kHandle + 1)
            return int(i);
    return -1;
}

int SlideView::editPosition(QPointF px) const
{
    auto p = Live(p_);
    SlideItem* s = p ? p->current() : nullptr;
    ShapeItem* it = s ? FindShape(*s, editShape_) : nullptr;
    if (!it)
        return 0;
    const QPointF pt = slidePointOf(px) - TextOrigin(*it, doc_->size().height());
    const int pos = doc_->documentLayout()->hitTest(pt, Qt::FuzzyHit);
    return std::max(0, pos);
}

// ---------------------------------------------------------------- mouse

void SlideView::mousePressEvent(QMouseEvent* e)
{
    auto p = Live(p_);
    if (!p || !p->current() || e->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    const QPointF px = e->position();
    pressAt_ = slidePointOf(px);
    moved_ = false;
    if (editShape_) {
        if (widgetRectOf(editShape_).contains(px)) {
            cursor_.setPosition(editPosition(px), e->modifiers() & Qt::ShiftModifier
                                                      ? QTextCursor::KeepAnchor
                                                      : QTextCursor::MoveAnchor);
            drag_ = Drag::Text;
            p->textStart = cursor_.selectionStart();
            p->textLength = cursor_.selectionEnd() - cursor_.selectionStart();
            update();
            return;
        }
        stopEditing();
    }
    if ((handle_ = hitHandle(px)) >= 0) {
        drag_ = Drag::Resize;
    } else if (const int id = hitShape(px)) {
        const bool selected = std::find(p->selection.begin(), p->selection.end(), id) != p->selection.end();
        if (e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) {
            if (selected)
                std::erase(p->selection, id);
            else
                p->select(p->currentSlide, id, false);
        } else if (!selected) {
            p->select(p->currentSlide, id, true);
        }
        drag_ = p->selection.empty() ? Drag::None : Drag::Move;
    } else {
        p->clearSelection();
        drag_ = Drag::None;
    }
    start_.clear();
    for (int id : p->selection)
        if (ShapeItem* s = FindShape(*p->current(), id))
            start_.push_back({id, BoxOf(*s)});
    update();
}

void SlideView::mouseMoveEvent(QMouseEvent* e)
{
    auto p = Live(p_);
    SlideItem* slide = p ? p->current() : nullptr;
    if (!slide || drag_ == Drag::None)
        return;
    const QPointF pt = slidePointOf(e->position());
    if (drag_ == Drag::Text) {
        cursor_.setPosition(editPosition(e->position()), QTextCursor::KeepAnchor);
        p->textStart = cursor_.selectionStart();
        p->textLength = cursor_.selectionEnd() - cursor_.selectionStart();
        update();
        return;
    }
    const QPointF d = pt - pressAt_;
    if (!moved_ && std::hypot(d.x(), d.y()) * scale() < 3)
        return; // a click that shook a little is no move
    moved_ = true;
    if (drag_ == Drag::Move) {
        for (const Start& st : start_)
            if (ShapeItem* s = FindShape(*slide, st.id)) {
                const double l = std::clamp(st.box.left() + d.x(), -kMaxCoordinate, kMaxCoordinate);
                const double t = std::clamp(st.box.top() + d.y(), -kMaxCoordinate, kMaxCoordinate);
                MoveShape(*s, l - s->left, t - s->top);
            }
    } else if (drag_ == Drag::Resize && start_.size() == 1) {
        ShapeItem* s = FindShape(*slide, start_.front().id);
        if (!s)
            return;
        QRectF r = start_.front().box;
        const int h = handle_;
        if (h == 0 || h == 6 || h == 7)
            r.setLeft(std::min(r.left() + d.x(), r.right() - 1));
        if (h == 2 || h == 3 || h == 4)
            r.setRight(std::max(r.right() + d.x(), r.left() + 1));
        if (h == 0 || h == 1 || h == 2)
            r.setTop(std::min(r.top() + d.y(), r.bottom() - 1));
        if (h == 4 || h == 5 || h == 6)
            r.setBottom(std::max(r.bottom() + d.y(), r.top() + 1));
        SetShapeBox(*s, r.left(), r.top(), r.width(), r.height());
        FitTextHeight(*s);
    }
    update();
}

void SlideView::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const Drag was = drag_;
    drag_ = Drag::None;
    auto p = Live(p_);
    if (p && moved_ && (was == Drag::Move || was == Drag::Resize)) {
        p->changed();
        emit edited();
    }
    moved_ = false;
}

void SlideView::mouseDoubleClickEvent(QMouseEvent* e)
{
    auto p = Live(p_);
    if (!p || !p->current() || e->button() != Qt::LeftButton)
        return;
    if (editShape_ && widgetRectOf(editShape_).contains(e->position())) {
        cursor_.setPosition(editPosition(e->position()));
        cursor_.select(QTextCursor::WordUnderCursor);
        update();
        return;
    }
    const int id = hitShape(e->position());
    ShapeItem* s = id ? FindShape(*p->current(), id) : nullptr;
    if (!s)
        return;
    if (s->equation) {
        Shape(p, p->currentSlide, id).OLEFormat().Activate();
        return;
    }
    if (s->hasTextFrame())
        startEditing(id, e->position());
}

// ---------------------------------------------------------------- text editing

bool SlideView::startEditing(int id, QPointF px)
{
    auto p = Live(p_);
    SlideItem* slide = p ? p->current() : nullptr;
    ShapeItem* s = slide ? FindShape(*slide, id) : nullptr;
    if (!s || !s->hasTextFrame())
        return false;
    editShape_ = id;
    doc_ = std::make_unique<QTextDocument>();
    FrameToDocument(*s, *doc_);
    cursor_ = QTextCursor(doc_.get());
    cursor_.setPosition(editPosition(px));
    p->selection.clear();
    p->textShape = id;
    p->textStart = cursor_.position();
    p->textLength = 0;
    setFocus(Qt::OtherFocusReason);
    update();
    return true;
}

void SlideView::stopEditing()
{
    auto p = Live(p_);
    const int id = editShape_;
    editShape_ = 0;
    doc_.reset();
    cursor_ = QTextCursor();
    if (p && p->textShape == id && id) {
        p->textShape = 0;
        p->textStart = p->textLength = 0;
        if (p->current() && FindShape(*p->current(), id))
            p->selection = {id};
    }
    update();
}

void SlideView::loadText()
{
    auto p = Live(p_);
    SlideItem* slide = p ? p->current() : nullptr;
    ShapeItem* s = slide ? FindShape(*slide, editShape_) : nullptr;
    if (!s)
        return;
    FrameToDocument(*s, *doc_);
    cursor_ = QTextCursor(doc_.get());
    const int n = doc_->characterCount() - 1;
    cursor_.setPosition(std::clamp(p->textStart, 0, n));
    cursor_.setPosition(std::clamp(p->textStart + p->textLength, 0, n), QTextCursor::KeepAnchor);
}

void SlideView::commitText()
{
    auto p = Live(p_);
    SlideItem* slide = p ? p->current() : nullptr;
    ShapeItem* s = slide ? FindShape(*slide, editShape_) : nullptr;
    if (!s)
        return;
    if (doc_->characterCount() > kMaxTextLength) {
        doc_->undo();
        loadText();
        return;
    }
    DocumentToFrame(*doc_, *s);
    FitTextHeight(*s);
    p->textStart = cursor_.selectionStart();
    p->textLength = cursor_.selectionEnd() - cursor_.selectionStart();
    p->changed();
    emit edited();
}

void SlideView::keyPressEvent(QKeyEvent* e)
{
    auto p = Live(p_);
    if (!p || !p->current())
        return;
    if (!editShape_) {
        if (e->key() == Qt::Key_Delete && !p->selection.empty()) {
            const std::vector<int> ids = p->selection;
            for (int id : ids)
                Shape(p, p->currentSlide, id).Delete();
            emit edited();
        } else if (e->key() == Qt::Key_Escape) {
            p->clearSelection();
            update();
        } else if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_F2) && p->selection.size() == 1) {
            const QRectF r = widgetRectOf(p->selection.front());
            if (startEditing(p->selection.front(), r.bottomRight()))
                cursor_.movePosition(QTextCursor::End);
        } else {
            QWidget::keyPressEvent(e);
        }
        return;
    }
    const QTextCursor::MoveMode mode =
        e->modifiers() & Qt::ShiftModifier ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    bool edit = false;
    switch (e->key()) {
    case Qt::Key_Escape:
        stopEditing();
        return;
    case Qt::Key_Left:
        cursor_.movePosition(QTextCursor::PreviousCharacter, mode);
        break;
    case Qt::Key_Right:
        cursor_.movePosition(QTextCursor::NextCharacter, mode);
        break;
    case Qt::Key_Up:
        cursor_.movePosition(QTextCursor::Up, mode);
        break;
    case Qt::Key_Down:
        cursor_.movePosition(QTextCursor::Down, mode);
        break;
    case Qt::Key_Home:
        cursor_.movePosition(QTextCursor::StartOfLine, mode);
        break;
    case Qt::Key_End:
        cursor_.movePosition(QTextCursor::EndOfLine, mode);
        break;
    case Qt::Key_Backspace:
        cursor_.deletePreviousChar();
        edit = true;
        break;
    case Qt::Key_Delete:
        cursor_.deleteChar();
        edit = true;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        cursor_.insertBlock(cursor_.blockFormat(), cursor_.charFormat());
        edit = true;
        break;
    default:
        if (e->matches(QKeySequence::SelectAll)) {
            cursor_.select(QTextCursor::Document);
        } else if (!e->text().isEmpty() && e->text().at(0).isPrint()) {
            cursor_.insertText(e->text(), TypedFormat(cursor_.charFormat()));
            edit = true;
        } else {
            QWidget::keyPressEvent(e);
            return;
        }
    }
    if (edit)
        commitText();
    p->textStart = cursor_.selectionStart();
    p->textLength = cursor_.selectionEnd() - cursor_.selectionStart();
    update();
}

void SlideView::inputMethodEvent(QInputMethodEvent* e)
{
    if (!editShape_ || e->commitString().isEmpty()) {
        e->accept();
        return;
    }
    cursor_.insertText(e->commitString(), TypedFormat(cursor_.charFormat()));
    commitText();
    update();
    e->accept();
}

QVariant SlideView::inputMethodQuery(Qt::InputMethodQuery q) const
{
    if (q == Qt::ImEnabled)
        return editShape_ != 0;
    if (q == Qt::ImCursorRectangle && editShape_) {
        const QRectF r = widgetRectOf(editShape_);
        return QRect(r.topLeft().toPoint(), QSize(2, 20));
    }
    return QWidget::inputMethodQuery(q);
}

} // namespace present
