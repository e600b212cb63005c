#include "platform/word/pageview.h"
#include "platform/word/docimpl.h"
#include "platform/word/drawing.h"
#include "platform/word/pagesetup.h"
#include "platform/word/shapexml.h"

#include "platform/word/fragment.h"
#include "platform/word/shapes.h"
#include "platform/word/view.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDrag>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <algorithm>
#include <tuple>
#include <utility>

namespace word {

namespace {

constexpr double kPx = 96.0 / 72;

struct AnchorAt
{
    int pos;
    int id;
    ShapeData shape;
};

std::vector<AnchorAt> Anchors(QTextDocument* doc)
{
    std::vector<AnchorAt> out;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const QTextCharFormat f = fr.charFormat();
            if (f.property(P_ObjKind).toInt() != Obj_Anchor)
                continue;
            // Text that came to carry the anchor's format anchors nothing.
            const QString t = fr.text();
            for (int i = 0; i < fr.length(); ++i) {
                if (t[i] != QChar::ObjectReplacementCharacter)
                    continue;
                AnchorAt a{fr.position() + i, f.property(P_ObjId).toInt(), {}};
                if (ParseShapeXml(f.property(P_ObjXml).toString(), a.shape))
                    out.push_back(std::move(a));
            }
        }
    return out;
}

// The shapes in the drawing layer's order, bottom first or top first.
std::vector<const PlacedShape*> LayerOrder(const std::vector<PlacedShape>& shapes, bool topFirst)
{
    std::vector<const PlacedShape*> layer;
    for (const PlacedShape& s : shapes)
        layer.push_back(&s);
    std::stable_sort(layer.begin(), layer.end(), [topFirst](const PlacedShape* a, const PlacedShape* b) {
        return topFirst ? a->shape.zOrder > b->shape.zOrder : a->shape.zOrder < b->shape.zOrder;
    });
    return layer;
}

bool Wraps(const ShapeData& s)
{
    return s.visible && (s.wrap.type == wdWrapSquare || s.wrap.type == wdWrapTight ||
                         s.wrap.type == wdWrapThrough || s.wrap.type == wdWrapTopBottom);
}

} // namespace

PageLayoutCopy::PageLayoutCopy(const std::shared_ptr<DocImpl>& d)
{
    const PageLayout& ps = d->model.pageSetup;
    pagePx_ = QSizeF(ps.pageWidth * kPx, ps.pageHeight * kPx);
    auto copy = std::make_unique<BodyDocument>(&d->model);
    copy->setDefaultFont(d->body()->defaultFont());
    copy->setUndoRedoEnabled(false);
    QTextCursor(copy.get()).insertFragment(QTextDocumentFragment(d->body()));
    // Display formats: hidden text left out of sight unless shown, fields shaded.
    const bool showHidden = d->showHidden();
    for (QTextBlock b = copy->begin(); b.isValid(); b = b.next())
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const QTextCharFormat f = fr.charFormat();
            QTextCharFormat over;
            if (f.property(P_Hidden).toBool()) {
                if (showHidden) {
                    over.setUnderlineStyle(QTextCharFormat::DotLine);
                } else {
                    over.setFontPointSize(0.1);
                    over.setForeground(Qt::transparent);
                }
            } else if (f.property(P_FieldId).toInt()) {
                over.setBackground(QColor(0xd9, 0xd9, 0xd9));
            } else {
                continue;
            }
            QTextCursor c(copy.get());
            c.setPosition(fr.position());
            c.setPosition(fr.position() + fr.length(), QTextCursor::KeepAnchor);
            c.mergeCharFormat(over);
        }
    // Shapes the text wraps round become floats at the start of their paragraph, last first,
    // so that the positions before each are still the body's.
    const double textW = (ps.pageWidth - ps.left - ps.right) * kPx;
    std::vector<AnchorAt> anchors = Anchors(copy.get());
    for (auto it = anchors.rbegin(); it != anchors.rend(); ++it) {
        const ShapeData& s = it->shape;
        // Qt floats stand in their paragraph: a shape placed on the page or its margin is drawn
        // where it stands instead, the text not wrapping round it.
        if (!Wraps(s) || s.relV == wdRelativeVerticalPositionPage ||
            s.relV == wdRelativeVerticalPositionMargin)
            continue;
        const int at = copy->findBlock(it->pos).position();
        const int before = copy->characterCount();
        QTextFrameFormat ff;
        const double w = s.width * kPx, h = s.height * kPx;
        double x = s.left * kPx;
        if (s.relH == wdRelativeHorizontalPositionPage)
            x -= ps.left * kPx;
        if (s.wrap.type == wdWrapTopBottom) {
            ff.setPosition(QTextFrameFormat::InFlow);
            ff.setLeftMargin(std::clamp(x, 0.0, std::max(0.0, textW - w)));
        } else {
            // Qt floats stand at either edge: the nearer one.
            const bool right = x + w / 2 > textW / 2;
            ff.setPosition(right ? QTextFrameFormat::FloatRight : QTextFrameFormat::FloatLeft);
            ff.setLeftMargin(right ? s.wrap.left * kPx : std::max(0.0, x));
            ff.setRightMargin(right ? std::max(0.0, textW - x - w) : s.wrap.right * kPx);
        }
        ff.setTopMargin(std::max(0.0, (s.relV == wdRelativeVerticalPositionParagraph ? s.top : 0) * kPx) +
                        s.wrap.top * kPx);
        ff.setBottomMargin(s.wrap.bottom * kPx);
        ff.setWidth(w);
        // Qt counts the margins inside a frame's height, but not inside its width.
        ff.setHeight(h + ff.topMargin() + ff.bottomMargin());
        ff.setBorder(0);
        ff.setPadding(0);
        QTextCursor c(copy.get());
        c.setPosition(at);
        QTextFrame* frame = c.insertFrame(ff);
        floats_.push_back({it->id, frame});
        QTextImageFormat img;
        img.setName(QStringLiteral("qbw:/%1").arg(it->id));
        img.setWidth(w);
        img.setHeight(h);
        QTextCursor in = frame->firstCursorPosition();
        in.insertImage(img);
        // The block Qt leaves before the frame takes no room.
        QTextCursor lead(copy.get());
        lead.setPosition(at);
        QTextBlockFormat lf = lead.blockFormat();
        lf.setLineHeight(0, QTextBlockFormat::FixedHeight);
        lf.setTopMargin(0);
        lf.setBottomMargin(0);
        lead.setBlockFormat(lf);
        shifts_.push_back({at, copy->characterCount() - before});
    }
    std::reverse(shifts_.begin(), shifts_.end());
    // The pages: a document with their size that takes the copy as one change. Qt lays out a
    // document given a page size a piece at a time, and a long table that way twice.
    auto pages = std::make_unique<BodyDocument>(&d->model);
    pages->setDefaultFont(copy->defaultFont());
    pages->setUndoRedoEnabled(false);
    QTextFrameFormat root = pages->rootFrame()->frameFormat();
    root.setTopMargin(std::abs(ps.top) * kPx);
    root.setBottomMargin(std::abs(ps.bottom) * kPx);
    root.setLeftMargin(ps.left * kPx);
    root.setRightMargin(ps.right * kPx);
    pages->rootFrame()->setFrameFormat(root);
    pages->setPageSize(pagePx_);
    QAbstractTextDocumentLayout* layout = pages->documentLayout();
    QTextCursor(pages.get()).insertFragment(QTextDocumentFragment(copy.get()));
    for (auto& [id, frame] : floats_) {
        QTextCursor at(pages.get());
        at.setPosition(frame->firstPosition());
        frame = at.currentFrame();
    }
    copy_ = std::move(pages);
    // The shapes the view draws itself, and where every shape stands.
    for (const AnchorAt& a : anchors) {
        PlacedShape p;
        p.id = a.id;
        p.visible = a.shape.visible;
        p.wrapType = a.shape.wrap.type;
        p.shape = a.shape;
        const int cp = toCopy(a.pos);
        const QTextBlock b = copy_->findBlock(cp);
        const QRectF br = layout->blockBoundingRect(b);
        double y = br.top();
        double x = ps.left * kPx;
        if (QTextLayout* tl = b.layout(); tl && tl->lineCount() > 0) {
            const QTextLine line = tl->lineForTextPosition(cp - b.position());
            if (a.shape.relV == wdRelativeVerticalPositionLine && line.isValid())
                y += line.y();
            if (a.shape.relH == wdRelativeHorizontalPositionCharacter && line.isValid())
                x = br.left() + line.cursorToX(cp - b.position());
        }
        p.page = std::max(0, int(y / pagePx_.height()));
        const double pageTop = p.page * pagePx_.height();
        if (a.shape.relV == wdRelativeVerticalPositionPage)
            y = pageTop;
        else if (a.shape.relV == wdRelativeVerticalPositionMargin)
            y = pageTop + std::abs(ps.top) * kPx;
        if (a.shape.relH == wdRelativeHorizontalPositionPage)
            x = 0;
        p.rect = QRectF(x + a.shape.left * kPx, y - pageTop + a.shape.top * kPx, a.shape.width * kPx,
                        a.shape.height * kPx);
        // A float stands where Qt put it.
        for (const auto& [id, frame] : floats_)
            if (id == a.id) {
                p.floated = true;
                // Where the frame's content, the shape, was laid out.
                const QRectF inner = layout->blockBoundingRect(frame->firstCursorPosition().block());
                p.page = std::max(0, int(inner.top() / pagePx_.height()));
                p.rect = QRectF(inner.left(), inner.top() - p.page * pagePx_.height(), a.shape.width * kPx,
                                a.shape.height * kPx);
            }
        shapes_.push_back(p);
    }
}

PageLayoutCopy::~PageLayoutCopy() = default;

int PageLayoutCopy::pageCount() const
{
    return std::max(1, copy_->pageCount());
}

int PageLayoutCopy::toCopy(int bodyPos) const
{
    int out = bodyPos;
    for (const auto& [at, n] : shifts_)
        if (bodyPos >= at)
            out += n;
    return out;
}

int PageLayoutCopy::toBody(int copyPos) const
{
    int acc = 0;
    for (const auto& [at, n] : shifts_) {
        const int copyAt = at + acc;
        if (copyPos < copyAt)
            break;
        if (copyPos < copyAt + n)
            return at; // inside the float
        acc += n;
    }
    return copyPos - acc;
}

namespace {

QRectF StripRect(QTextDocument* doc, const PageLayout& ps, double zoom, const AnchorAt& a)
{
    const ShapeData& s = a.shape;
    const double margin = doc->documentMargin();
    const QRectF br = doc->documentLayout()->blockBoundingRect(doc->findBlock(a.pos));
    double x = margin + s.left * kPx * zoom, y = br.top() + s.top * kPx * zoom;
    if (s.relH == wdRelativeHorizontalPositionPage)
        x = margin + std::max(0.0, s.left - ps.left) * kPx * zoom;
    if (s.relV == wdRelativeVerticalPositionPage)
        y = margin + std::max(0.0, s.top - std::abs(ps.top)) * kPx * zoom;
    else if (s.relV == wdRelativeVerticalPositionMargin)
        y = margin + s.top * kPx * zoom;
    return QRectF(QPointF(x, y), QSizeF(s.width, s.height) * kPx * zoom);
}

} // namespace

void PaintStripShapes(QPainter& p, QTextDocument* doc, const PageLayout& ps, double zoom, QPointF offset)
{
    for (const AnchorAt& a : Anchors(doc)) {
        const ShapeData& s = a.shape;
        if (!s.visible)
            continue;
        const QImage img =
            doc->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("qbw:/%1").arg(a.id)))
                .value<QImage>();
        const QRectF r = StripRect(doc, ps, zoom, a).translated(offset);
        if (!PaintDrawnShape(p, s, r, kPx * zoom))
            p.drawImage(r, img);
    }
}

QRectF StripShapesBounds(QTextDocument* doc, const PageLayout& ps, double zoom)
{
    QRectF all;
    for (const AnchorAt& a : Anchors(doc))
        if (a.shape.visible)
            all = all.united(StripRect(doc, ps, zoom, a));
    return all;
}

QRectF StripShapeRect(QTextDocument* doc, const PageLayout& ps, double zoom, int id)
{
    for (const AnchorAt& a : Anchors(doc))
        if (a.id == id)
            return StripRect(doc, ps, zoom, a);
    return {};
}

int PageOfPosition(const std::shared_ptr<DocImpl>& d, int pos)
{
    if (!d)
        return 1;
    PageLayoutCopy copy(d);
    const QTextBlock b = copy.doc()->findBlock(copy.toCopy(pos));
    const QRectF r = copy.doc()->documentLayout()->blockBoundingRect(b);
    return 1 + std::max(0, int(r.top() / copy.pageSizePx().height()));
}

// ---------------------------------------------------------------- PageView

PageView::PageView(std::shared_ptr<DocImpl> d, DocumentView* editor, QWidget* parent)
    : QAbstractScrollArea(parent), d_(d), editor_(editor)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    viewport()->setCursor(Qt::IBeamCursor);
    relayout_.setSingleShot(true);
    relayout_.setInterval(30);
    connect(&relayout_, &QTimer::timeout, this, [this] {
        if (updatesEnabled())
            relayoutNow();
        else
            stale_ = true; // the screen was held since
    });
    connect(d->body(), &QTextDocument::contentsChanged, this, &PageView::relayout);
    // The normal view lays its own text out: the pages wait until they are shown.
    if (d->model.view.viewType == wdPrintView)
        relayoutNow();
    else
        stale_ = true;
}

PageView::~PageView() = default;

const PageLayoutCopy* PageView::pages() const
{
    if (!copy_)
        const_cast<PageView*>(this)->relayoutNow();
    return copy_.get();
}

void PageView::relayout()
{
    // While the screen is held or the pages are not shown they are laid out once, when they
    // are shown again.
    if (!updatesEnabled() || !isVisible()) {
        stale_ = true;
        return;
    }
    if (!relayout_.isActive())
        relayout_.start();
}

bool PageView::Made::operator==(const Made& o) const
{
    const auto page = [](const PageLayout& p) {
        return std::tie(p.pageWidth, p.pageHeight, p.top, p.bottom, p.left, p.right, p.header, p.footer,
                        p.differentFirstPage, p.landscape);
    };
    return showHidden == o.showHidden && page(pageSetup) == page(o.pageSetup) && font == o.font;
}

PageView::Made PageView::now() const
{
    auto d = d_.lock();
    return d ? Made{d->showHidden(), d->model.pageSetup, d->body()->defaultFont()} : Made();
}

void PageView::sync()
{
    if (!copy_ || stale_ || !(now() == made_)) {
        relayout();
        return;
    }
    updateScroll();
    viewport()->update();
}

void PageView::relayoutNow()
{
    relayout_.stop();
    stale_ = false;
    auto d = d_.lock();
    if (!d || d->closed)
        return;
    made_ = now();
    copy_ = std::make_unique<PageLayoutCopy>(d);
    updateScroll();
    if (std::exchange(followCaret_, false))
        ensureCaretVisible();
    viewport()->update();
}

double PageView::zoom() const
{
    auto d = d_.lock();
    return d ? d->model.view.zoom / 100.0 : 1;
}

void PageView::updateScroll()
{
    if (!copy_)
        return;
    const double z = zoom();
    const QSizeF page = copy_->pageSizePx() * z;
    const int total = int(copy_->pageCount() * (page.height() + kGap)) + kGap;
    verticalScrollBar()->setRange(0, std::max(0, total - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(40);
    horizontalScrollBar()->setRange(0, std::max(0, int(page.width()) + 2 * kGap - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

QRect PageView::pageRect(int page) const
{
    if (!copy_)
        return {};
    const double z = zoom();
    const QSizeF size = copy_->pageSizePx() * z;
    const int x =
        std::max(kGap, int((viewport()->width() - size.width()) / 2)) - horizontalScrollBar()->value();
    const int y = kGap + int(page * (size.height() + kGap)) - verticalScrollBar()->value();
    return QRect(x, y, int(size.width()), int(size.height()));
}

void PageView::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    updateScroll();
}

void PageView::scrollContentsBy(int, int)
{
    viewport()->update();
}

void PageView::paintStory(QPainter& p, bool header, int page)
{
    auto d = d_.lock();
    const PageLayout& ps = d->model.pageSetup;
    const int index = ps.differentFirstPage && page == 0 ? wdHeaderFooterFirstPage : wdHeaderFooterPrimary;
    BodyDocument* story = StoryOf(d, header, index, false);
    if (!story || story->isEmpty())
        return;
    BodyDocument copy(&d->model);
    copy.setDefaultFont(story->defaultFont());
    copy.setDocumentMargin(0);
    QTextCursor(&copy).insertFragment(QTextDocumentFragment(story));
    copy.setTextWidth((ps.pageWidth - ps.left - ps.right) * kPx);
    const double h = copy.size().height();
    const double y = header ? ps.header * kPx : copy_->pageSizePx().height() - ps.footer * kPx - h;
    p.save();
    // Headers and footers show dimmed while the body is edited, as in Word.
    p.setOpacity(d->model.view.seekView == wdSeekMainDocument ? 0.55 : 1);
    p.translate(ps.left * kPx, y);
    copy.drawContents(&p);
    p.restore();
}

void PageView::paintEvent(QPaintEvent*)
{
    auto d = d_.lock();
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), QColor(0xc8, 0xc8, 0xc8));
    if (!d || d->closed || !copy_)
        return;
    const double z = zoom();
    const PageLayout& ps = d->model.pageSetup;
    const QSizeF pagePx = copy_->pageSizePx();
    QAbstractTextDocumentLayout* layout = copy_->doc()->documentLayout();
    const int selS = d->selection.selectionStart(), selE = d->selection.selectionEnd();
    int selectedShape = 0;
    if (selE - selS == 1) {
        if (const QTextCharFormat f = d->objectAt(selS); f.property(P_ObjKind).toInt() == Obj_Anchor)
            selectedShape = f.property(P_ObjId).toInt();
    }
    const std::vector<const PlacedShape*> layer = LayerOrder(copy_->shapes(), false);
    const auto drawShapes = [&](QPainter& pp, int page, bool behind) {
        for (const PlacedShape* placed : layer) {
            const PlacedShape& s = *placed;
            if (s.page != page || !s.visible)
                continue;
            const bool isBehind = s.wrapType == wdWrapBehind;
            const bool isOverlay = s.wrapType == wdWrapNone || isBehind;
            // Qt lays out the shapes the text wraps round and shows their pictures; drawn
            // ones are painted here in front of the text.
            const bool drawn = !s.shape.geometry.isEmpty();
            if ((isOverlay ? isBehind == behind : (drawn || !s.floated) && !behind) &&
                !PaintDrawnShape(pp, s.shape, s.rect, kPx))
                pp.drawImage(s.rect, copy_->doc()
                                         ->resource(QTextDocument::ImageResource,
                                                    QUrl(QStringLiteral("qbw:/%1").arg(s.id)))
                                         .value<QImage>());
            if (!behind && s.id == selectedShape && !moveBy_.isNull()) {
                pp.setPen(QPen(QColor(0x30, 0x60, 0xc0), 1, Qt::DashLine));
                pp.setBrush(Qt::NoBrush);
                pp.drawRect(s.rect.translated(QPointF(moveBy_) / z));
            }
            if (!behind && s.id == selectedShape) {
                pp.setPen(QPen(QColor(0x30, 0x60, 0xc0), 1));
                pp.setBrush(Qt::NoBrush);
                pp.drawRect(s.rect);
                pp.setBrush(Qt::white);
                for (const QPointF& c : {s.rect.topLeft(), s.rect.topRight(), s.rect.bottomLeft(),
                                         s.rect.bottomRight(), QPointF(s.rect.center().x(), s.rect.top()),
                                         QPointF(s.rect.center().x(), s.rect.bottom())})
                    pp.drawRect(QRectF(c - QPointF(3, 3), QSizeF(6, 6)));
            }
            if (!behind && d->model.view.showAnchors) {
                pp.setPen(QColor(0x40, 0x40, 0x40));
                pp.drawText(QPointF(ps.left * kPx - 18, s.rect.top() + 12), QStringLiteral("⚓"));
            }
        }
    };
    for (int i = 0; i < copy_->pageCount(); ++i) {
        const QRect r = pageRect(i);
        if (r.bottom() < 0 || r.top() > viewport()->height())
            continue;
        p.fillRect(r.translated(3, 3), QColor(0x90, 0x90, 0x90));
        p.fillRect(r, Qt::white);
        p.save();
        p.translate(r.topLeft());
        p.scale(z, z);
        p.setClipRect(QRectF(QPointF(0, 0), pagePx));
        drawShapes(p, i, true);
        paintStory(p, true, i);
        paintStory(p, false, i);
        p.save();
        p.translate(0, -i * pagePx.height());
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = QRectF(0, i * pagePx.height(), pagePx.width(), pagePx.height());
        ctx.palette.setColor(QPalette::Text, Qt::black);
        if (hasFocus() && selS == selE)
            ctx.cursorPosition = copy_->toCopy(selS);
        if (selE > selS && !selectedShape) {
            QAbstractTextDocumentLayout::Selection sel;
            sel.cursor = QTextCursor(copy_->doc());
            sel.cursor.setPosition(copy_->toCopy(selS));
            sel.cursor.setPosition(copy_->toCopy(selE), QTextCursor::KeepAnchor);
            sel.format.setBackground(QColor(0x99, 0xc2, 0xf0));
            ctx.selections.append(sel);
        }
        layout->draw(&p, ctx);
        p.restore();
        drawShapes(p, i, false);
        if (d->model.view.pageBoundaries) {
            // Corner marks of the text area.
            p.setPen(QColor(0xa0, 0xa0, 0xa0));
            const QRectF t(ps.left * kPx, std::abs(ps.top) * kPx, (ps.pageWidth - ps.left - ps.right) * kPx,
                           (ps.pageHeight - std::abs(ps.top) - std::abs(ps.bottom)) * kPx);
            const double m = 12;
            for (const auto& [c, dx, dy] :
                 {std::tuple{t.topLeft(), -m, -m}, std::tuple{t.topRight(), m, -m},
                  std::tuple{t.bottomLeft(), -m, m}, std::tuple{t.bottomRight(), m, m}}) {
                p.drawLine(c, c + QPointF(dx, 0));
                p.drawLine(c, c + QPointF(0, dy));
            }
        }
        p.restore();
    }
}

int PageView::positionAt(QPoint pt) const
{
    if (!copy_)
        return -1;
    const double z = zoom();
    for (int i = 0; i < copy_->pageCount(); ++i) {
        const QRect r = pageRect(i);
        if (pt.y() < r.top() - kGap || pt.y() > r.bottom() + kGap / 2)
            continue;
        const QPointF docPt((pt.x() - r.left()) / z,
                            (pt.y() - r.top()) / z + i * copy_->pageSizePx().height());
        const int cp = copy_->doc()->documentLayout()->hitTest(docPt, Qt::FuzzyHit);
        return cp < 0 ? -1 : copy_->toBody(cp);
    }
    return -1;
}

int PageView::shapeAt(QPoint pt, int* pos) const
{
    auto d = d_.lock();
    if (!copy_ || !d)
        return 0;
    const double z = zoom();
    // The topmost shape under the point.
    for (const PlacedShape* placed : LayerOrder(copy_->shapes(), true)) {
        const PlacedShape& s = *placed;
        const QRect r = pageRect(s.page);
        const QRectF onScreen(r.left() + s.rect.left() * z, r.top() + s.rect.top() * z, s.rect.width() * z,
                              s.rect.height() * z);
        if (!s.visible || !onScreen.contains(pt))
            continue;
        for (QTextBlock b = d->body()->begin(); b.isValid(); b = b.next())
            for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().property(P_ObjKind).toInt() == Obj_Anchor &&
                    it.fragment().charFormat().property(P_ObjId).toInt() == s.id) {
                    const qsizetype i = it.fragment().text().indexOf(QChar::ObjectReplacementCharacter);
                    if (i < 0)
                        continue;
                    *pos = it.fragment().position() + int(i);
                    return s.id;
                }
    }
    return 0;
}

void PageView::mousePressEvent(QMouseEvent* e)
{
    auto d = d_.lock();
    press_ = Press::None;
    if (!d || d->closed || e->button() != Qt::LeftButton)
        return;
    setFocus();
    const QPoint at = e->position().toPoint();
    int anchorPos = -1;
    if (const int id = shapeAt(at, &anchorPos)) {
        d->selection.setPosition(anchorPos);
        d->selection.setPosition(anchorPos + 1, QTextCursor::KeepAnchor);
        press_ = Press::Shape;
        movingShape_ = id;
        moveBy_ = QPoint();
    } else {
        const int pos = positionAt(at);
        if (pos < 0)
            return;
        const int selS = d->selection.selectionStart(), selE = d->selection.selectionEnd();
        if (!(e->modifiers() & Qt::ShiftModifier) && selE > selS && pos >= selS && pos < selE) {
            // Inside the selection: a drag takes it along, a click puts the caret there.
            press_ = Press::Text;
        } else {
            press_ = Press::Select;
            d->selection.setPosition(std::min(pos, d->storyEnd() - 1), e->modifiers() & Qt::ShiftModifier
                                                                           ? QTextCursor::KeepAnchor
                                                                           : QTextCursor::MoveAnchor);
        }
    }
    pressAt_ = at;
    if (editor_)
        editor_->syncFromModel();
    viewport()->update();
}

void PageView::mouseMoveEvent(QMouseEvent* e)
{
    auto d = d_.lock();
    if (!d || d->closed || !(e->buttons() & Qt::LeftButton))
        return;
    const QPoint at = e->position().toPoint();
    switch (press_) {
    case Press::Shape:
        // Off the view the shape goes to whatever takes it; on it, it moves.
        if (!viewport()->rect().contains(at)) {
            press_ = Press::None;
            moveBy_ = QPoint();
            startDrag();
        } else {
            moveBy_ = at - pressAt_;
        }
        viewport()->update();
        return;
    case Press::Text:
        if ((at - pressAt_).manhattanLength() >= QApplication::startDragDistance()) {
            press_ = Press::None;
            startDrag();
        }
        return;
    case Press::Select: {
        const int pos = positionAt(at);
        if (pos < 0)
            return;
        d->selection.setPosition(std::min(pos, d->storyEnd() - 1), QTextCursor::KeepAnchor);
        if (editor_)
            editor_->syncFromModel();
        viewport()->update();
        return;
    }
    case Press::None:
        return;
    }
}

void PageView::mouseReleaseEvent(QMouseEvent* e)
{
    auto d = d_.lock();
    const Press press = std::exchange(press_, Press::None);
    if (!d || d->closed || e->button() != Qt::LeftButton)
        return;
    if (press == Press::Shape && moveBy_.manhattanLength() >= 2) {
        // Moved by the mouse: it stays inside the range Word allows.
        word::Shape s(d, movingShape_);
        const double z = zoom();
        const double l = std::clamp(s.Left() + moveBy_.x() / z / kPx, -kMaxShapePoints, kMaxShapePoints);
        const double t = std::clamp(s.Top() + moveBy_.y() / z / kPx, -kMaxShapePoints, kMaxShapePoints);
        d->edit([&] { return s.Left(l) && s.Top(t); });
        moveBy_ = QPoint();
        relayoutNow();
    } else if (press == Press::Text) {
        const int pos = positionAt(e->position().toPoint());
        if (pos >= 0)
            d->selection.setPosition(std::min(pos, d->storyEnd() - 1));
    }
    moveBy_ = QPoint();
    if (editor_)
        editor_->syncFromModel();
    viewport()->update();
}

void PageView::startDrag()
{
    auto d = d_.lock();
    if (!d || !d->selection.hasSelection())
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(FragmentMime(d, d->selection));
    const QImage pic = ShapePicture(d, d->selection.selectionStart());
    if (!pic.isNull())
        drag->setPixmap(
            QPixmap::fromImage(pic.scaled(QSize(160, 160).boundedTo(pic.size()), Qt::KeepAspectRatio)));
    // What leaves is copied: the source keeps its drawing unless it is dropped back here.
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

namespace {

bool Droppable(const QMimeData* m)
{
    return m && (m->hasFormat(kFragmentMime) || m->hasImage() || m->hasUrls() || m->hasText());
}

} // namespace

void PageView::dragEnterEvent(QDragEnterEvent* e)
{
    if (Droppable(e->mimeData()))
        e->acceptProposedAction();
}

void PageView::dragMoveEvent(QDragMoveEvent* e)
{
    if (Droppable(e->mimeData()) && positionAt(e->position().toPoint()) >= 0)
        e->acceptProposedAction();
    else
        e->ignore();
}

void PageView::dropEvent(QDropEvent* e)
{
    auto d = d_.lock();
    const int pos = positionAt(e->position().toPoint());
    if (!d || d->closed || pos < 0 || !Droppable(e->mimeData())) {
        e->ignore();
        return;
    }
    // Dragged within this view, the selection moves; from anywhere else, a copy comes in.
    const bool here = e->source() == this && d->selection.hasSelection();
    if (here && pos >= d->selection.selectionStart() && pos <= d->selection.selectionEnd()) {
        e->ignore();
        return;
    }
    QTextCursor old = d->selection;
    const bool ok = d->edit([&] {
        QTextCursor c(d->body());
        c.setPosition(std::min(pos, d->storyEnd() - 1));
        if (!InsertMime(d, c, e->mimeData()))
            return false;
        if (here)
            old.removeSelectedText();
        d->selection = c;
        return true;
    });
    if (!ok) {
        e->ignore();
        return;
    }
    e->setDropAction(here ? Qt::MoveAction : Qt::CopyAction);
    e->accept();
    if (editor_)
        editor_->syncFromModel();
    relayoutNow();
}

QRect PageView::screenRectOfShape(int id)
{
    if (relayout_.isActive() || stale_ || !copy_)
        relayoutNow();
    if (!copy_)
        return {};
    const double z = zoom();
    for (const PlacedShape& s : copy_->shapes())
        if (s.id == id) {
            const QRect r = pageRect(s.page);
            const QRect local(int(std::lround(r.left() + s.rect.left() * z)),
                              int(std::lround(r.top() + s.rect.top() * z)),
                              int(std::lround(s.rect.width() * z)), int(std::lround(s.rect.height() * z)));
            return QRect(viewport()->mapToGlobal(local.topLeft()), local.size());
        }
    return {};
}

QRect PageView::screenRectOfRange(int start, int end)
{
    if (relayout_.isActive() || stale_ || !copy_)
        relayoutNow();
    const QRect a = caretRectAt(start), b = caretRectAt(std::max(start, end));
    if (a.isNull())
        return {};
    QRect local = a.united(b);
    if (end > start && a.top() == b.top())
        local = QRect(a.left(), a.top(), std::max(1, b.left() - a.left()), a.height());
    return QRect(viewport()->mapToGlobal(local.topLeft()), local.size());
}

void PageView::forward(QEvent* e)
{
    if (!editor_)
        return;
    // The editor edits the body with the selection this view shows; keys that move by lines
    // need its text laid out, while the pages are shown.
    editor_->needLayout(true);
    editor_->syncFromModel();
    QApplication::sendEvent(editor_, e);
    // Typing fast lays the pages out once for several keys.
    followCaret_ = true;
    relayout();
}

void PageView::keyPressEvent(QKeyEvent* e)
{
    forward(e);
}

void PageView::inputMethodEvent(QInputMethodEvent* e)
{
    forward(e);
}

QVariant PageView::inputMethodQuery(Qt::InputMethodQuery q) const
{
    if (q == Qt::ImCursorRectangle)
        return caretRect();
    return editor_ ? editor_->inputMethodQuery(q) : QVariant();
}

QRect PageView::caretRect() const
{
    auto d = d_.lock();
    return d ? caretRectAt(d->selection.position()) : QRect();
}

QRect PageView::caretRectAt(int bodyPos) const
{
    auto d = d_.lock();
    if (!d || !copy_)
        return {};
    const int cp = copy_->toCopy(bodyPos);
    const QTextBlock b = copy_->doc()->findBlock(cp);
    const QRectF br = copy_->doc()->documentLayout()->blockBoundingRect(b);
    QTextLayout* l = b.layout();
    if (!l || l->lineCount() == 0)
        return {};
    const QTextLine line = l->lineForTextPosition(cp - b.position());
    if (!line.isValid())
        return {};
    const double z = zoom(), pageH = copy_->pageSizePx().height();
    const double y = br.top() + line.y();
    const int page = int(y / pageH);
    const QRect r = pageRect(page);
    return QRect(int(r.left() + (br.left() + line.cursorToX(cp - b.position())) * z),
                 int(r.top() + (y - page * pageH) * z), 2, std::max(2, int(line.height() * z)));
}

void PageView::ensureCaretVisible()
{
    const QRect c = caretRect();
    if (c.isNull())
        return;
    QScrollBar* v = verticalScrollBar();
    if (c.top() < 0)
        v->setValue(v->value() + c.top() - kGap);
    else if (c.bottom() > viewport()->height())
        v->setValue(v->value() + c.bottom() - viewport()->height() + kGap);
}

void PageView::focusInEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusInEvent(e);
    viewport()->update();
}

void PageView::focusOutEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusOutEvent(e);
    viewport()->update();
}

void PageView::showEvent(QShowEvent* e)
{
    QAbstractScrollArea::showEvent(e);
    if (stale_ || !copy_)
        relayoutNow();
}

void PageView::hideEvent(QHideEvent* e)
{
    QAbstractScrollArea::hideEvent(e);
    if (editor_)
        editor_->needLayout(false);
}

} // namespace word
