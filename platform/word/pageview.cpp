#include "platform/word/pageview.h"
#include "platform/word/docimpl.h"
#include "platform/word/pagesetup.h"
#include "platform/word/shapexml.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <algorithm>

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
            for (int i = 0; i < fr.length(); ++i) {
                AnchorAt a{fr.position() + i, f.property(P_ObjId).toInt(), {}};
                if (ParseShapeXml(f.property(P_ObjXml).toString(), a.shape))
                    out.push_back(std::move(a));
            }
        }
    return out;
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
        if (!Wraps(s))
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
        ff.setHeight(h);
        ff.setBorder(0);
        ff.setPadding(0);
        QTextCursor c(copy.get());
        c.setPosition(at);
        QTextFrame* frame = c.insertFrame(ff);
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
    QTextFrameFormat root = copy->rootFrame()->frameFormat();
    root.setTopMargin(std::abs(ps.top) * kPx);
    root.setBottomMargin(std::abs(ps.bottom) * kPx);
    root.setLeftMargin(ps.left * kPx);
    root.setRightMargin(ps.right * kPx);
    copy->rootFrame()->setFrameFormat(root);
    copy->setPageSize(pagePx_);
    copy_ = std::move(copy);
    // The shapes the view draws itself, and where every shape stands.
    QAbstractTextDocumentLayout* layout = copy_->documentLayout();
    for (const AnchorAt& a : anchors) {
        PlacedShape p;
        p.id = a.id;
        p.visible = a.shape.visible;
        p.wrapType = a.shape.wrap.type;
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

int PageOfPosition(const std::shared_ptr<DocImpl>& d, int pos)
{
    if (!d)
        return 1;
    PageLayoutCopy copy(d);
    const QTextBlock b = copy.doc()->findBlock(copy.toCopy(pos));
    const QRectF r = copy.doc()->documentLayout()->blockBoundingRect(b);
    return 1 + std::max(0, int(r.top() / copy.pageSizePx().height()));
}

} // namespace word
