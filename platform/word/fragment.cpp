#include "platform/word/fragment.h"
#include "platform/word/carry.h"
#include "platform/word/docimpl.h"
#include "platform/word/docx.h"
#include "platform/word/drawing.h"
#include "platform/word/pageview.h"
#include "platform/word/shapexml.h"
#include "platform/word/xmlrules.h"
#include "platform/word/xmlutil.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QSet>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextTable>
#include <QtMath>
#include <pugixml.hpp>

namespace word {

const char* const kFragmentMime = "application/x-qb-word-fragment";

namespace {

constexpr const char* kImageRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";

QByteArray PngOf(const QImage& img)
{
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return b;
}

// Word's text for plain-text consumers.
QString PlainOf(QString t)
{
    t.replace(QLatin1String("\r\a\r\a"), QLatin1String("\n"));
    t.replace(QLatin1String("\r\a"), QLatin1String("\t"));
    t.replace('\r', '\n');
    t.replace(QChar(11), '\n');
    t.remove(QChar(1));
    if (t.endsWith('\n'))
        t.chop(1);
    return t;
}

} // namespace

namespace {

// Each kept XML item with what it names made the destination's.
QStringList CarriedList(Carry& carry, const QVariant& v)
{
    QStringList out;
    for (const QString& x : v.toStringList())
        if (QString m = carry.xml(x); !m.isEmpty())
            out << m;
    return out;
}

// A paragraph's format with what it names (styles, lists, kept XML) made the destination's.
QTextBlockFormat CarriedBlockFormat(Carry& carry, QTextBlockFormat bf)
{
    if (bf.hasProperty(P_PStyle)) {
        const QString id = carry.style(bf.property(P_PStyle).toString());
        if (id.isEmpty())
            bf.clearProperty(P_PStyle);
        else
            bf.setProperty(P_PStyle, id);
    }
    for (int p : {int(P_PPrXml), int(P_BlockLead), int(P_BlockTail), int(P_BlockTrailer)})
        if (bf.hasProperty(p))
            bf.setProperty(p, CarriedList(carry, bf.property(p)));
    return bf;
}

// A paragraph mark's kept XML made the destination's; true when it changed.
bool CarryMark(Carry& carry, QTextCharFormat& mark)
{
    if (!mark.hasProperty(P_MarkRPrXml))
        return false;
    const QString x = mark.property(P_MarkRPrXml).toString(), m = carry.xml(x);
    if (m == x)
        return false;
    mark.setProperty(P_MarkRPrXml, m);
    return true;
}

// Carries what the paragraphs and tables from the one holding `from` to the one holding `to`
// name (styles, lists, relationships) into the destination's package; `own` is left as it is.
// `made` are the tables there when the document's frames are not found again yet (in an edit).
void CarryBlocks(Carry& carry, QTextDocument* doc, int from, int to, const QTextBlock& own,
                 const std::vector<QTextTable*>* made = nullptr)
{
    std::vector<QTextTable*> tables; // in the order they come, for the same ids every time
    QSet<QTextTable*> seen;
    if (made)
        tables = *made;
    const QTextBlock last = doc->findBlock(to);
    for (QTextBlock b = doc->findBlock(from); b.isValid(); b = b.next()) {
        if (b != own) {
            const QTextBlockFormat was = b.blockFormat(), bf = CarriedBlockFormat(carry, was);
            QTextCursor c(b);
            if (bf != was)
                c.setBlockFormat(bf);
            QTextCharFormat mark = b.charFormat();
            if (CarryMark(carry, mark))
                c.setBlockCharFormat(mark);
            if (QTextTable* t = made ? nullptr : c.currentTable(); t && !seen.contains(t)) {
                seen.insert(t);
                tables.push_back(t);
            }
        }
        if (b == last)
            break;
    }
    for (QTextTable* t : tables) {
        QTextTableFormat tf = t->format();
        const QString x = tf.property(P_TblPrXml).toString(), m = carry.xml(x);
        if (m != x) {
            tf.setProperty(P_TblPrXml, m);
            t->setFormat(tf);
        }
    }
}

// The characters of [from, to) in `doc` made the destination's: new ids for their fields,
// links and objects, and what their kept XML names carried over.
// True when they hold fields.
bool CarryCharacters(const std::shared_ptr<DocImpl>& d, DocModel& src, Carry& carry, QTextDocument* doc,
                     int from, int to)
{
    QMap<int, int> fieldIds, linkIds;
    const QTextBlock last = doc->findBlock(to);
    for (QTextBlock b = doc->findBlock(from); b.isValid(); b = b.next()) {
        struct Change
        {
            int s, e;
            QTextCharFormat f;
        };
        std::vector<Change> changes;
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const int s = std::max(fr.position(), from), e = std::min(fr.position() + fr.length(), to);
            if (s >= e)
                continue;
            QTextCharFormat f = fr.charFormat();
            bool changed = false;
            if (const int fid = f.property(P_FieldId).toInt()) {
                if (!fieldIds.contains(fid))
                    fieldIds[fid] = d->model.newFieldId();
                f.setProperty(P_FieldId, fieldIds[fid]);
                changed = true;
            }
            if (const int lid = f.property(P_LinkId).toInt()) {
                if (!linkIds.contains(lid))
                    linkIds[lid] = d->model.newLinkId();
                f.setProperty(P_LinkId, linkIds[lid]);
                f.setProperty(P_LinkXml, carry.attributes(f.property(P_LinkXml).toString()));
                changed = true;
            }
            for (int p : {int(P_RunXml), int(P_LeadXml)})
                if (f.hasProperty(p)) {
                    const QStringList was = f.property(p).toStringList(),
                                      now = CarriedList(carry, f.property(p));
                    if (now != was) {
                        f.setProperty(p, now);
                        changed = true;
                    }
                }
            if (const int kind = f.property(P_ObjKind).toInt(); kind != Obj_None) {
                ObjectData od = src.objects.value(f.property(P_ObjId).toInt());
                QString xml = f.property(P_ObjXml).toString();
                if (!xml.isEmpty() && kind != Obj_Math && kind != Obj_Break) {
                    QString media;
                    xml = carry.xml(xml, true, &media);
                    od.mediaPart = media;
                    if (xml.isEmpty())
                        xml = QStringLiteral("<w:t>?</w:t>"); // a reference that cannot be carried over
                }
                const int obj = d->model.newObjectId();
                d->model.objects.insert(obj, od);
                f.setProperty(P_ObjXml, xml);
                f.clearProperty(P_AltXml); // its fallback names the source's relationships
                f.setProperty(P_ObjId, obj);
                QTextImageFormat img = f.toImageFormat();
                img.setName(QStringLiteral("qbw:/%1").arg(obj));
                f = img;
                changed = true;
            }
            if (changed)
                changes.push_back({s, e, f});
        }
        for (const Change& ch : changes) {
            QTextCursor fc(doc);
            fc.setPosition(ch.s);
            fc.setPosition(ch.e, QTextCursor::KeepAnchor);
            fc.setCharFormat(ch.f);
        }
        if (b == last)
            break;
    }
    return !fieldIds.isEmpty();
}

// Reads the source's body straight in at `at` when it waits to be read there: at the end of a
// paragraph of the body, outside tables, past the start. False, with nothing done, otherwise.
bool ReadStraightIn(const std::shared_ptr<DocImpl>& d, DocModel& src, Carry& carry, QTextCursor& at,
                    bool& fields)
{
    if (!src.copyBody || !src.bodyPending() || at.document() != d->body() || at.hasSelection() ||
        at.position() == 0 || !at.atBlockEnd() || at.currentTable())
        return false;
    const QTextBlock own = at.block();
    const int from = at.position();
    CopiedBody got;
    if (!src.copyBody(at, got))
        return false;
    // The first paragraph's formats stay behind, but what they name is carried as before.
    CarriedBlockFormat(carry, got.dropped);
    CarryMark(carry, got.droppedMark);
    CarryBlocks(carry, d->body(), from, at.position(), own, &got.tables);
    fields = CarryCharacters(d, src, carry, d->body(), from, at.position());
    return true;
}

} // namespace

bool ImportModel(const std::shared_ptr<DocImpl>& d, DocModel& src, QTextCursor& at)
{
    Carry carry(d->model, src);
    const int from = at.position();
    bool fields = false;
    if (ReadStraightIn(d, src, carry, at, fields)) {
        carry.finish();
    } else {
        QTextDocument* sb = src.body();
        sb->setUndoRedoEnabled(false); // the source is only copied from: its changes need no undo
        QTextCursor c(sb);
        c.beginEditBlock();
        CarryBlocks(carry, sb, 0, sb->characterCount() - 1, QTextBlock());
        fields = CarryCharacters(d, src, carry, sb, 0, sb->characterCount());
        c.endEditBlock();
        carry.finish();
        QTextCursor all(sb);
        all.select(QTextCursor::Document);
        at.insertFragment(all.selection());
    }
    if (fields)
        d->noteFieldsBetween(from, at.position());
    // What came may use the source's prefixes; the writer declares those it uses.
    // The files inserted one after another mostly open alike: the last root's reading is kept.
    thread_local QString lastRoot;
    thread_local QMap<QString, QString> lastNs;
    if (src.documentRoot != lastRoot) {
        lastNs = DeclaredPrefixes(src.documentRoot);
        lastRoot = src.documentRoot;
    }
    for (auto it = lastNs.cbegin(); it != lastNs.cend(); ++it)
        d->model.broughtNamespaces.insert(it.key(), it.value());
    for (auto it = src.broughtNamespaces.cbegin(); it != src.broughtNamespaces.cend(); ++it)
        d->model.broughtNamespaces.insert(it.key(), it.value());
    return true;
}

bool InsertPicture(const std::shared_ptr<DocImpl>& d, QTextCursor& at, const QImage& image)
{
    if (!d || image.isNull())
        return false;
    DocModel& m = d->model;
    const QString part = m.freePartName("word/media", "image", "png");
    m.parts[part] = PngOf(image);
    m.addContentType(part, "image/png");
    const QString rid = m.addRelationship(kImageRel, part);
    // Fit the page width, as Word does for pasted pictures.
    double w = image.width() * 72.0 / 96, h = image.height() * 72.0 / 96;
    const double usable = m.pageSetup.pageWidth - m.pageSetup.left - m.pageSetup.right;
    if (w > usable && w > 0) {
        h *= usable / w;
        w = usable;
    }
    const qint64 cx = qint64(w * 12700), cy = qint64(h * 12700);
    const int id = m.newObjectId();
    const QString xml =
        QStringLiteral(
            "<w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\" "
            "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\">"
            "<wp:extent cx=\"%1\" cy=\"%2\"/><wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/>"
            "<wp:docPr id=\"%3\" name=\"图片 %3\"/><wp:cNvGraphicFramePr><a:graphicFrameLocks "
            "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" noChangeAspect=\"1\"/>"
            "</wp:cNvGraphicFramePr><a:graphic "
            "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
            "<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic "
            "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:nvPicPr><pic:cNvPr "
            "id=\"%3\" name=\"%5\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed=\"%4\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"/><a:stretch>"
            "<a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext "
            "cx=\"%1\" "
            "cy=\"%2\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic>"
            "</a:graphicData></a:graphic></wp:inline></w:drawing>")
            .arg(cx)
            .arg(cy)
            .arg(1000 + id)
            .arg(rid, part.section('/', -1));
    m.objects.insert(id, ObjectData{part, QSizeF(w, h), {}, {}, {}});
    QTextImageFormat img;
    img.merge(DocImpl::PlainFormat(at.charFormat()));
    img.setName(QStringLiteral("qbw:/%1").arg(id));
    img.setWidth(w * 96 / 72);
    img.setHeight(h * 96 / 72);
    img.setProperty(P_ObjKind, int(Obj_Picture));
    img.setProperty(P_ObjXml, xml);
    img.setProperty(P_ObjId, id);
    at.insertText(QString(QChar::ObjectReplacementCharacter), img);
    return true;
}

namespace {

// The package of `d` with the selected part of its body: what a fragment carries.
void FillFragment(DocModel& frag, const std::shared_ptr<DocImpl>& d, const QTextCursor& sel)
{
    frag.parts = d->model.parts;
    frag.rels = d->model.rels;
    frag.relTypes = d->model.relTypes;
    frag.objects = d->model.objects;
    frag.documentRoot = d->model.documentRoot;
    frag.broughtNamespaces = d->model.broughtNamespaces;
    frag.documentPart = d->model.documentPart;
    frag.pageSetup = d->model.pageSetup;
    QTextCursor(frag.body()).insertFragment(sel.selection());
}

} // namespace

std::unique_ptr<DocModel> FragmentOf(const std::shared_ptr<DocImpl>& src, int s, int e)
{
    if (!src || s >= e)
        return nullptr;
    QTextCursor sel(src->body());
    sel.setPosition(s);
    sel.setPosition(std::min(e, src->storyEnd() - 1), QTextCursor::KeepAnchor);
    if (!sel.hasSelection())
        return nullptr;
    auto frag = std::make_unique<DocModel>();
    FillFragment(*frag, src, sel);
    return frag;
}

QMimeData* FragmentMime(const std::shared_ptr<DocImpl>& d, const QTextCursor& sel)
{
    auto* mime = new QMimeData;
    if (!d || !sel.hasSelection())
        return mime;
    mime->setText(PlainOf(d->text(sel.selectionStart(), sel.selectionEnd())));
    DocModel frag;
    FillFragment(frag, d, sel);
    mime->setData(kFragmentMime, WriteDocx(frag));
    // A lone picture goes as itself; anything else as a picture of how it looks.
    QImage img;
    if (sel.selectionEnd() - sel.selectionStart() == 1) {
        const QTextCharFormat f = d->objectAt(sel.selectionStart());
        if (f.property(P_ObjKind).toInt() != Obj_None)
            img = d->model.objectImage(f.property(P_ObjId).toInt());
    }
    if (img.isNull())
        img = SelectionPicture(d, sel.selectionStart(), sel.selectionEnd());
    if (!img.isNull())
        mime->setImageData(img);
    return mime;
}

QImage ShapePicture(const std::shared_ptr<DocImpl>& d, int pos)
{
    const QTextCharFormat f = d->objectAt(pos);
    ShapeData s;
    if (f.property(P_ObjKind).toInt() != Obj_Anchor || !ParseShapeXml(f.property(P_ObjXml).toString(), s))
        return {};
    constexpr double kPx = 96.0 / 72;
    // Room for the outline and arrowheads round the shape's box.
    const double pad = std::ceil(std::max(4.0, s.line.weight * kPx * 4));
    const QSize px(qCeil(std::max(1.0, s.width * kPx) + 2 * pad),
                   qCeil(std::max(1.0, s.height * kPx) + 2 * pad));
    QImage img(px, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    const QRectF r(pad, pad, s.width * kPx, s.height * kPx);
    if (!PaintDrawnShape(p, s, r, kPx)) {
        const QImage pic = d->model.objectImage(f.property(P_ObjId).toInt());
        if (pic.isNull())
            return {};
        p.drawImage(r, pic);
    }
    p.end();
    return img;
}

QImage SelectionPicture(const std::shared_ptr<DocImpl>& d, int s, int e)
{
    if (!d || s >= e || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {};
    // A floating shape alone is pictured as it is drawn.
    if (e - s == 1)
        if (QImage img = ShapePicture(d, s); !img.isNull())
            return img;
    BodyDocument copy(&d->model);
    copy.setDefaultFont(d->body()->defaultFont());
    copy.setUndoRedoEnabled(false);
    QTextCursor sel(d->body());
    sel.setPosition(s);
    sel.setPosition(std::min(e, d->storyEnd() - 1), QTextCursor::KeepAnchor);
    QTextCursor(&copy).insertFragment(sel.selection());
    std::vector<std::pair<int, int>> drop;
    for (QTextBlock b = copy.begin(); b.isValid(); b = b.next())
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const QTextCharFormat f = fr.charFormat();
            if ((f.property(P_Hidden).toBool() && !d->showHidden()) || f.property(P_FieldEmpty).toBool())
                drop.push_back({fr.position(), fr.position() + fr.length()});
        }
    for (auto it = drop.rbegin(); it != drop.rend(); ++it) {
        QTextCursor c(&copy);
        c.setPosition(it->first);
        c.setPosition(it->second, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    }
    const PageLayout& ps = d->model.pageSetup;
    copy.setDocumentMargin(2);
    copy.setTextWidth(std::max(50.0, (ps.pageWidth - ps.left - ps.right) * 96 / 72));
    // A long selection is pictured by its beginning; the clipboard's picture is a preview.
    constexpr int kMaxHeight = 8000;
    // The floating shapes it carries are in the picture too.
    const QRectF shapes = StripShapesBounds(&copy, ps, 1);
    const QSizeF size = copy.size().expandedTo(QSizeF(shapes.right() + 4, shapes.bottom() + 4));
    const QSize px(qCeil(size.width()), std::min(kMaxHeight, qCeil(size.height())));
    if (px.isEmpty())
        return {};
    QImage img(px, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    copy.drawContents(&p, QRectF(QPointF(0, 0), QSizeF(px)));
    PaintStripShapes(p, &copy, ps, 1, QPointF());
    p.end();
    return img;
}

bool CopyToClipboard(const std::shared_ptr<DocImpl>& d, int s, int e, bool pictureOnly, QString* error)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        *error = QStringLiteral("没有可用的剪贴板");
        return false;
    }
    if (s >= e) {
        *error = QStringLiteral("没有选定内容，无法复制");
        return false;
    }
    QMimeData* mime = nullptr;
    if (pictureOnly) {
        const QImage img = SelectionPicture(d, s, e);
        if (img.isNull()) {
            *error = QStringLiteral("无法生成选定内容的图片");
            return false;
        }
        mime = new QMimeData;
        mime->setImageData(img);
    } else {
        QTextCursor sel(d->body());
        sel.setPosition(s);
        sel.setPosition(std::min(e, d->storyEnd() - 1), QTextCursor::KeepAnchor);
        mime = FragmentMime(d, sel);
    }
    QGuiApplication::clipboard()->setMimeData(mime);
    return true;
}

bool PasteFromClipboard(const std::shared_ptr<DocImpl>& d, QTextCursor& at, QString* error)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        *error = QStringLiteral("没有可用的剪贴板");
        return false;
    }
    if (!InsertMime(d, at, QGuiApplication::clipboard()->mimeData())) {
        *error = QStringLiteral("剪贴板上没有可以粘贴的内容");
        return false;
    }
    return true;
}

bool InsertMime(const std::shared_ptr<DocImpl>& d, QTextCursor& at, const QMimeData* mime)
{
    if (!d || !mime)
        return false;
    if (mime->hasFormat(kFragmentMime)) {
        DocModel src;
        QString err;
        if (ReadDocx(mime->data(kFragmentMime), src, &err))
            return ImportModel(d, src, at);
    }
    if (mime->hasImage()) {
        const QImage img = qvariant_cast<QImage>(mime->imageData());
        if (!img.isNull())
            return InsertPicture(d, at, img);
    }
    if (mime->hasUrls()) {
        for (const QUrl& u : mime->urls()) {
            QImage img(u.toLocalFile());
            if (!img.isNull())
                return InsertPicture(d, at, img);
        }
    }
    if (mime->hasText()) {
        DocImpl::InsertWordText(at, mime->text(), DocImpl::PlainFormat(at.charFormat()));
        return true;
    }
    return false;
}

} // namespace word
