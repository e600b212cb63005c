#include "platform/word/shapes.h"
#include "platform/word/docimpl.h"
#include "platform/word/rangeimpl.h"
#include "platform/word/shapexml.h"
#include "platform/word/view.h"

#include <QAbstractTextDocumentLayout>
#include <QMap>
#include <QTextBlock>
#include <QTextLayout>
#include <cmath>

namespace word {

namespace {

constexpr auto Fail = &FailWith;

constexpr double kPx = 96.0 / 72; // the body lays out at 96 pixels per inch

// Calls f(position, format) for every object character of [start, end).
template <class F> void ForEachObject(QTextDocument* doc, int start, int end, F&& f)
{
    if (end < 0)
        end = doc->characterCount();
    for (QTextBlock b = doc->findBlock(start); b.isValid() && b.position() < end; b = b.next())
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const QTextCharFormat cf = fr.charFormat();
            if (!cf.hasProperty(P_ObjKind))
                continue;
            const QString t = fr.text();
            for (int i = 0; i < t.size(); ++i) {
                const int pos = fr.position() + i;
                if (pos >= start && pos < end && t[i] == QChar::ObjectReplacementCharacter)
                    f(pos, cf);
            }
        }
}

struct Found
{
    int pos = -1;
    QTextCharFormat format;
    explicit operator bool() const { return pos >= 0; }
};

Found FindObject(const std::shared_ptr<DocImpl>& d, int id, int kind = -1)
{
    Found out;
    if (!d || id <= 0)
        return out;
    ForEachObject(d->body(), 0, -1, [&](int pos, const QTextCharFormat& f) {
        if (out.pos < 0 && f.property(P_ObjId).toInt() == id &&
            (kind < 0 ? f.property(P_ObjKind).toInt() != Obj_Anchor : f.property(P_ObjKind).toInt() == kind))
            out = {pos, f};
    });
    return out;
}

bool IsInlineShape(const std::shared_ptr<DocImpl>& d, const QTextCharFormat& f)
{
    switch (f.property(P_ObjKind).toInt()) {
    case Obj_Picture:
    case Obj_Ole:
        return true;
    case Obj_Xml: // VML pictures
        return !d->model.objects.value(f.property(P_ObjId).toInt()).mediaPart.isEmpty();
    default:
        return false;
    }
}

bool SetObjectFormat(const std::shared_ptr<DocImpl>& d, int pos, const QTextCharFormat& f)
{
    return d->edit([&] {
        QTextCursor c(d->body());
        c.setPosition(pos);
        c.setPosition(pos + 1, QTextCursor::KeepAnchor);
        c.setCharFormat(f);
        return true;
    });
}

bool SizeOk(const std::shared_ptr<DocImpl>& d, double v)
{
    if (std::isfinite(v) && v > 0 && v <= kMaxShapePoints)
        return true;
    return Fail(d,
                QStringLiteral("尺寸 %1 磅超出允许范围（大于 0，至多 %2 磅）").arg(v).arg(kMaxShapePoints));
}

bool OffsetOk(const std::shared_ptr<DocImpl>& d, double v)
{
    if (std::isfinite(v) && std::abs(v) <= kMaxShapePoints)
        return true;
    return Fail(d, QStringLiteral("位置 %1 磅超出允许范围（%2 至 %3 磅）")
                       .arg(v)
                       .arg(-kMaxShapePoints)
                       .arg(kMaxShapePoints));
}

bool DistanceOk(const std::shared_ptr<DocImpl>& d, double v)
{
    if (std::isfinite(v) && v >= 0 && v <= kMaxShapePoints)
        return true;
    return Fail(d, QStringLiteral("环绕距离 %1 磅超出允许范围").arg(v));
}

ShapeData ReadShape(const std::shared_ptr<DocImpl>& d, int id)
{
    ShapeData s;
    if (const Found o = FindObject(d, id, Obj_Anchor))
        ParseShapeXml(o.format.property(P_ObjXml).toString(), s);
    return s;
}

// Where the object character stands in its paragraph's layout, in points.
QPointF PlaceInParagraph(QTextDocument* doc, int pos)
{
    const QTextBlock b = doc->findBlock(pos);
    QTextLayout* l = b.layout();
    if (!l || l->lineCount() == 0)
        return {};
    const int rel = pos - b.position();
    const QTextLine line = l->lineForTextPosition(rel);
    if (!line.isValid())
        return {};
    return QPointF(line.cursorToX(rel) / kPx, line.y() / kPx);
}

qint64 TopZOrder(const std::shared_ptr<DocImpl>& d)
{
    qint64 top = 251659264;
    ForEachObject(d->body(), 0, -1, [&](int, const QTextCharFormat& f) {
        ShapeData s;
        if (f.property(P_ObjKind).toInt() == Obj_Anchor && ParseShapeXml(f.property(P_ObjXml).toString(), s))
            top = std::max(top, s.zOrder + 1);
    });
    return top;
}

// The anchors of [start, end) in the drawing layer's order (bottom first, as Word counts).
std::vector<int> AnchorsIn(const std::shared_ptr<DocImpl>& d, int start, int end)
{
    std::vector<std::pair<qint64, int>> z;
    ForEachObject(d->body(), start, end, [&](int, const QTextCharFormat& f) {
        if (f.property(P_ObjKind).toInt() != Obj_Anchor)
            return;
        ShapeData s;
        ParseShapeXml(f.property(P_ObjXml).toString(), s);
        z.push_back({s.zOrder, f.property(P_ObjId).toInt()});
    });
    std::stable_sort(z.begin(), z.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> ids;
    for (const auto& p : z)
        ids.push_back(p.second);
    return ids;
}

QMap<QString, OleObjectHandler>& Handlers()
{
    static QMap<QString, OleObjectHandler> h;
    return h;
}

} // namespace

bool ChangeShape(const std::shared_ptr<DocImpl>& d, int id, const std::function<bool(ShapeData&)>& f)
{
    const Found o = FindObject(d, id, Obj_Anchor);
    if (!o)
        return Fail(d, QStringLiteral("该图形已不存在"));
    ShapeData s;
    if (!ParseShapeXml(o.format.property(P_ObjXml).toString(), s))
        return Fail(d, QStringLiteral("无法读取该图形"));
    if (!f(s))
        return false;
    QTextCharFormat nf = o.format;
    nf.setProperty(P_ObjXml, FloatingShapeXml(s));
    return SetObjectFormat(d, o.pos, nf);
}

// ---------------------------------------------------------------- ShapeHyperlink

bool ShapeHyperlink::Exists() const
{
    auto d = Live(d_);
    Found o = FindObject(d, id_);
    if (!o)
        o = FindObject(d, id_, Obj_Anchor);
    return o &&
           (o.format.hasProperty(P_LinkId) || InlineHasHyperlink(o.format.property(P_ObjXml).toString()));
}

bool ShapeHyperlink::Delete()
{
    auto d = Live(d_);
    Found o = FindObject(d, id_);
    if (!o)
        o = FindObject(d, id_, Obj_Anchor);
    if (!o)
        return Fail(d, QStringLiteral("该图形已不存在"));
    QTextCharFormat f = o.format;
    for (int p : {int(P_LinkId), int(P_LinkXml)})
        f.clearProperty(p);
    f.setAnchor(false);
    f.clearProperty(QTextFormat::AnchorHref);
    if (f.property(P_ObjKind).toInt() == Obj_Anchor) {
        ShapeData s;
        if (ParseShapeXml(f.property(P_ObjXml).toString(), s)) {
            s.hyperlinkXml.clear();
            f.setProperty(P_ObjXml, FloatingShapeXml(s));
        }
    } else {
        f.setProperty(P_ObjXml, WithoutInlineHyperlink(f.property(P_ObjXml).toString()));
    }
    return SetObjectFormat(d, o.pos, f);
}

// ---------------------------------------------------------------- InlineShape

bool InlineShape::IsNull() const
{
    return !FindObject(Live(d_), id_);
}

int InlineShape::Type() const
{
    const Found o = FindObject(Live(d_), id_);
    if (!o)
        return 0;
    const QString xml = o.format.property(P_ObjXml).toString();
    switch (o.format.property(P_ObjKind).toInt()) {
    case Obj_Picture:
        if (xml.contains(QLatin1String("drawingml/2006/chart")))
            return wdInlineShapeChart;
        if (xml.contains(QLatin1String("drawingml/2006/diagram")))
            return wdInlineShapeDiagram;
        if (xml.contains(QLatin1String("r:link=")) && !xml.contains(QLatin1String("r:embed=")))
            return wdInlineShapeLinkedPicture;
        return wdInlineShapePicture;
    case Obj_Ole:
        if (xml.contains(QLatin1String("w:control")))
            return wdInlineShapeOLEControlObject;
        return xml.contains(QLatin1String("Type=\"Link\"")) ? wdInlineShapeLinkedOLEObject
                                                            : wdInlineShapeEmbeddedOLEObject;
    case Obj_Xml:
        return xml.contains(QLatin1String("o:hr=\"t\"")) ? wdInlineShapePictureHorizontalLine
                                                         : wdInlineShapePicture;
    case Obj_Math:
        return wdInlineShapeEmbeddedOLEObject;
    default:
        return 0;
    }
}

double InlineShape::Width() const
{
    const Found o = FindObject(Live(d_), id_);
    return o ? o.format.toImageFormat().width() / kPx : 0;
}

double InlineShape::Height() const
{
    const Found o = FindObject(Live(d_), id_);
    return o ? o.format.toImageFormat().height() / kPx : 0;
}

namespace {

// Pictures keep their proportions, as Word's locked aspect ratio does.
bool ResizeInline(const std::shared_ptr<DocImpl>& d, int id, double w, double h, bool widthGiven)
{
    const Found o = FindObject(d, id);
    if (!o)
        return Fail(d, QStringLiteral("该图形已不存在"));
    if (!SizeOk(d, widthGiven ? w : h))
        return false;
    QTextImageFormat f = o.format.toImageFormat();
    const double ow = f.width() / kPx, oh = f.height() / kPx;
    const bool keep = o.format.property(P_ObjKind).toInt() == Obj_Picture && ow > 0 && oh > 0;
    if (widthGiven)
        h = keep ? oh * w / ow : oh;
    else
        w = keep ? ow * h / oh : ow;
    w = std::clamp(w, 0.1, kMaxShapePoints);
    h = std::clamp(h, 0.1, kMaxShapePoints);
    f.setWidth(w * kPx);
    f.setHeight(h * kPx);
    f.setProperty(P_ObjXml, ResizedInlineXml(f.property(P_ObjXml).toString(), QSizeF(w, h)));
    if (d->model.objects.contains(id))
        d->model.objects[id].size = QSizeF(w, h);
    return SetObjectFormat(d, o.pos, f);
}

} // namespace

bool InlineShape::Width(double v)
{
    return ResizeInline(Live(d_), id_, v, 0, true);
}

bool InlineShape::Height(double v)
{
    return ResizeInline(Live(d_), id_, 0, v, false);
}

bool InlineShape::Select()
{
    auto d = Live(d_);
    const Found o = FindObject(d, id_);
    if (!o)
        return Fail(d, QStringLiteral("该图形已不存在"));
    d->selection.setPosition(o.pos);
    d->selection.setPosition(o.pos + 1, QTextCursor::KeepAnchor);
    d->syncWindow();
    return true;
}

bool InlineShape::Delete()
{
    auto d = Live(d_);
    const Found o = FindObject(d, id_);
    if (!o)
        return Fail(d, QStringLiteral("该图形已不存在"));
    return d->edit([&] {
        QTextCursor c(d->body());
        c.setPosition(o.pos);
        c.setPosition(o.pos + 1, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        return true;
    });
}

word::Range InlineShape::Range() const
{
    auto d = Live(d_);
    const Found o = FindObject(d, id_);
    return o ? word::Range(d->range(o.pos, o.pos + 1)) : word::Range();
}

QString InlineShape::AlternativeText() const
{
    const Found o = FindObject(Live(d_), id_);
    return o ? InlineAltText(o.format.property(P_ObjXml).toString()) : QString();
}

bool InlineShape::AlternativeText(const QString& v)
{
    auto d = Live(d_);
    const Found o = FindObject(d, id_);
    if (!o)
        return Fail(d, QStringLiteral("该图形已不存在"));
    QTextCharFormat f = o.format;
    f.setProperty(P_ObjXml, WithInlineAltText(f.property(P_ObjXml).toString(), v));
    return SetObjectFormat(d, o.pos, f);
}

Shape InlineShape::ConvertToShape()
{
    auto d = Live(d_);
    const Found o = FindObject(d, id_);
    if (!o) {
        Fail(d, QStringLiteral("该图形已不存在"));
        return {};
    }
    const int kind = o.format.property(P_ObjKind).toInt();
    ShapeData s;
    if ((kind != Obj_Picture && kind != Obj_Ole) ||
        !ShapeFromInlineXml(o.format.property(P_ObjXml).toString(), s)) {
        Fail(d, QStringLiteral("这种对象不能转换为浮动图形"));
        return {};
    }
    const QTextImageFormat img = o.format.toImageFormat();
    if (s.width <= 0 || s.height <= 0) {
        s.width = std::clamp(img.width() / kPx, 0.1, kMaxShapePoints);
        s.height = std::clamp(img.height() / kPx, 0.1, kMaxShapePoints);
    }
    // It stays where it was shown, in front of the text.
    // A window's view lays its text out only when asked (held by the screen, behind the pages).
    auto* w = qobject_cast<WordWindow*>(d->window.data());
    const bool asked = w && w->view()->needLayout(true);
    // Qt lays a long document out a piece at a time: asking for the block lays it out.
    if (w)
        d->body()->documentLayout()->blockBoundingRect(d->body()->findBlock(o.pos));
    const QPointF at = PlaceInParagraph(d->body(), o.pos);
    if (w)
        w->view()->needLayout(asked);
    s.left = std::clamp(at.x(), -kMaxShapePoints, kMaxShapePoints);
    s.top = std::clamp(at.y(), -kMaxShapePoints, kMaxShapePoints);
    s.relH = wdRelativeHorizontalPositionColumn;
    s.relV = wdRelativeVerticalPositionParagraph;
    s.wrap = WrapData();
    s.wrap.type = wdWrapFront;
    s.zOrder = TopZOrder(d);
    if (s.docPrId <= 0)
        s.docPrId = 1000 + id_;
    if (s.name.isEmpty())
        s.name = QStringLiteral("图片 %1").arg(id_);
    QTextImageFormat f = img;
    f.setProperty(P_ObjKind, int(Obj_Anchor));
    f.setProperty(P_ObjXml, FloatingShapeXml(s));
    f.setWidth(0);
    f.setHeight(0);
    if (!SetObjectFormat(d, o.pos, f))
        return {};
    return word::Shape(d, id_);
}

// ---------------------------------------------------------------- InlineShapes

void RegisterOleObjectHandler(const QString& classType, OleObjectHandler handler)
{
    if (handler)
        Handlers().insert(classType.toLower(), std::move(handler));
    else
        Handlers().remove(classType.toLower());
}

std::vector<InlineShape> InlineShapes::all() const
{
    std::vector<InlineShape> out;
    auto d = Live(d_);
    if (!d)
        return out;
    ForEachObject(d->body(), start_, end_, [&](int, const QTextCharFormat& f) {
        if (IsInlineShape(d, f))
            out.emplace_back(d, f.property(P_ObjId).toInt());
    });
    return out;
}

int InlineShapes::Count() const
{
    return int(all().size());
}

InlineShape InlineShapes::Item(int index) const
{
    const std::vector<InlineShape> v = all();
    if (index < 1 || index > int(v.size())) {
        Fail(Live(d_), QStringLiteral("集合中没有第 %1 个嵌入图形").arg(index));
        return {};
    }
    return v[size_t(index - 1)];
}

InlineShape InlineShapes::AddOLEObject(const QString& classType, const QString&, bool, bool, const QString&,
                                       int, const QString&, const word::Range& range)
{
    auto d = Live(d_);
    if (!d)
        return {};
    const auto h = Handlers().constFind(classType.toLower());
    if (h == Handlers().constEnd()) {
        Fail(d, QStringLiteral("无法插入“%1”对象：本机没有能编辑这种对象的程序").arg(classType));
        return {};
    }
    const word::Range at = range.IsNull() ? word::Range(d->range(start_, start_)) : range;
    return (*h)(at, classType);
}

// ---------------------------------------------------------------- WrapFormat

namespace {

// A shape that went into a group wraps as the group does.
int WrappingShape(const std::shared_ptr<DocImpl>& d, int id)
{
    for (int i = 0; d && i < 16 && !FindObject(d, id, Obj_Anchor) && d->groupedInto.contains(id); ++i)
        id = d->groupedInto.value(id);
    return id;
}

} // namespace

ShapeData WrapFormat::first() const
{
    auto d = Live(d_);
    return ids_.empty() ? ShapeData() : ReadShape(d, WrappingShape(d, ids_.front()));
}

bool WrapFormat::change(const std::function<bool(ShapeData&)>& f)
{
    auto d = Live(d_);
    if (!d || ids_.empty())
        return Fail(d, QStringLiteral("没有选定图形"));
    bool ok = true;
    for (int id : ids_)
        ok = ChangeShape(d, WrappingShape(d, id), f) && ok;
    return ok;
}

int WrapFormat::Type() const
{
    return first().wrap.type;
}

bool WrapFormat::Type(int v)
{
    auto d = Live(d_);
    if (v < wdWrapSquare || v > wdWrapBehind)
        return Fail(d, QStringLiteral("环绕方式 %1 无效").arg(v));
    return change([v](ShapeData& s) {
        s.wrap.type = v;
        return true;
    });
}

int WrapFormat::Side() const
{
    return first().wrap.side;
}

bool WrapFormat::Side(int v)
{
    if (v < wdWrapBoth || v > wdWrapLargest)
        return Fail(Live(d_), QStringLiteral("环绕位置 %1 无效").arg(v));
    return change([v](ShapeData& s) {
        s.wrap.side = v;
        return true;
    });
}

int WrapFormat::AllowOverlap() const
{
    return first().wrap.allowOverlap ? True : False;
}

bool WrapFormat::AllowOverlap(int v)
{
    return change([v](ShapeData& s) {
        s.wrap.allowOverlap = v != 0;
        return true;
    });
}

#define WRAP_DISTANCE(Name, field)                                                                           \
    double WrapFormat::Name() const                                                                          \
    {                                                                                                        \
        return first().wrap.field;                                                                           \
    }                                                                                                        \
    bool WrapFormat::Name(double v)                                                                          \
    {                                                                                                        \
        if (!DistanceOk(Live(d_), v))                                                                        \
            return false;                                                                                    \
        return change([v](ShapeData& s) {                                                                    \
            s.wrap.field = v;                                                                                \
            return true;                                                                                     \
        });                                                                                                  \
    }
WRAP_DISTANCE(DistanceTop, top)
WRAP_DISTANCE(DistanceBottom, bottom)
WRAP_DISTANCE(DistanceLeft, left)
WRAP_DISTANCE(DistanceRight, right)
#undef WRAP_DISTANCE

// ---------------------------------------------------------------- Shape

bool Shape::IsNull() const
{
    return !FindObject(Live(d_), id_, Obj_Anchor);
}

ShapeData Shape::data() const
{
    return ReadShape(Live(d_), id_);
}

int Shape::Type() const
{
    return IsNull() ? 0 : data().type;
}

QString Shape::Name() const
{
    return data().name;
}

bool Shape::Name(const QString& v)
{
    auto d = Live(d_);
    if (v.trimmed().isEmpty() || v.size() > 255)
        return Fail(d, QStringLiteral("图形名称不能为空，也不能超过 255 个字符"));
    return ChangeShape(d, id_, [&](ShapeData& s) {
        s.name = v;
        return true;
    });
}

#define SHAPE_NUMBER(Name, field, check)                                                                     \
    double Shape::Name() const                                                                               \
    {                                                                                                        \
        return data().field;                                                                                 \
    }                                                                                                        \
    bool Shape::Name(double v)                                                                               \
    {                                                                                                        \
        auto d = Live(d_);                                                                                   \
        if (!check(d, v))                                                                                    \
            return false;                                                                                    \
        return ChangeShape(d, id_, [v](ShapeData& s) {                                                       \
            s.field = v;                                                                                     \
            return true;                                                                                     \
        });                                                                                                  \
    }
SHAPE_NUMBER(Left, left, OffsetOk)
SHAPE_NUMBER(Top, top, OffsetOk)
SHAPE_NUMBER(Width, width, SizeOk)
SHAPE_NUMBER(Height, height, SizeOk)
#undef SHAPE_NUMBER

bool Shape::IncrementLeft(double v)
{
    auto d = Live(d_);
    return OffsetOk(d, v) &&
           ChangeShape(d, id_, [&](ShapeData& s) { return OffsetOk(d, s.left + v) && (s.left += v, true); });
}

bool Shape::IncrementTop(double v)
{
    auto d = Live(d_);
    return OffsetOk(d, v) &&
           ChangeShape(d, id_, [&](ShapeData& s) { return OffsetOk(d, s.top + v) && (s.top += v, true); });
}

int Shape::RelativeHorizontalPosition() const
{
    return data().relH;
}

bool Shape::RelativeHorizontalPosition(int v)
{
    auto d = Live(d_);
    if (v < 0 || v > 7)
        return Fail(d, QStringLiteral("水平位置的参照 %1 无效").arg(v));
    return ChangeShape(d, id_, [v](ShapeData& s) {
        s.relH = v;
        return true;
    });
}

int Shape::RelativeVerticalPosition() const
{
    return data().relV;
}

bool Shape::RelativeVerticalPosition(int v)
{
    auto d = Live(d_);
    if (v < 0 || v > 7)
        return Fail(d, QStringLiteral("垂直位置的参照 %1 无效").arg(v));
    return ChangeShape(d, id_, [v](ShapeData& s) {
        s.relV = v;
        return true;
    });
}

int Shape::Visible() const
{
    return !IsNull() && data().visible ? True : False;
}

bool Shape::Visible(int v)
{
    return ChangeShape(Live(d_), id_, [v](ShapeData& s) {
        s.visible = v != 0;
        return true;
    });
}

QString Shape::AlternativeText() const
{
    return data().altText;
}

bool Shape::AlternativeText(const QString& v)
{
    return ChangeShape(Live(d_), id_, [&](ShapeData& s) {
        s.altText = v;
        return true;
    });
}

word::Range Shape::Anchor() const
{
    auto d = Live(d_);
    const Found o = FindObject(d, id_, Obj_Anchor);
    return o ? word::Range(d->range(o.pos, o.pos + 1)) : word::Range();
}

bool Shape::Select()
{
    auto d = Live(d_);
    const Found o = FindObject(d, id_, Obj_Anchor);
    if (!o)
        return Fail(d, QStringLiteral("该图形已不存在"));
    d->selection.setPosition(o.pos);
    d->selection.setPosition(o.pos + 1, QTextCursor::KeepAnchor);
    d->syncWindow();
    return true;
}

bool Shape::Delete()
{
    auto d = Live(d_);
    const Found o = FindObject(d, id_, Obj_Anchor);
    if (!o)
        return Fail(d, QStringLiteral("该图形已不存在"));
    return d->edit([&] {
        QTextCursor c(d->body());
        c.setPosition(o.pos);
        c.setPosition(o.pos + 1, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        return true;
    });
}

InlineShape Shape::ConvertToInlineShape()
{
    auto d = Live(d_);
    const Found o = FindObject(d, id_, Obj_Anchor);
    ShapeData s;
    if (!o || !ParseShapeXml(o.format.property(P_ObjXml).toString(), s)) {
        Fail(d, QStringLiteral("该图形已不存在"));
        return {};
    }
    if (s.type != msoPicture && s.type != msoEmbeddedOLEObject) {
        Fail(d, QStringLiteral("只有图片和嵌入对象可以转换为嵌入图形"));
        return {};
    }
    QTextImageFormat f = o.format.toImageFormat();
    f.setProperty(P_ObjKind, int(s.oleXml.isEmpty() ? Obj_Picture : Obj_Ole));
    f.setProperty(P_ObjXml, InlineShapeXml(s));
    f.setWidth(s.width * kPx);
    f.setHeight(s.height * kPx);
    if (!SetObjectFormat(d, o.pos, f))
        return {};
    return InlineShape(d, id_);
}

// ---------------------------------------------------------------- Shapes and ShapeRange

std::vector<Shape> Shapes::all() const
{
    std::vector<Shape> out;
    if (auto d = Live(d_))
        for (int id : AnchorsIn(d, 0, -1))
            out.emplace_back(d, id);
    return out;
}

int Shapes::Count() const
{
    auto d = Live(d_);
    return d ? int(AnchorsIn(d, 0, -1).size()) : 0;
}

Shape Shapes::Item(int index) const
{
    const std::vector<Shape> v = all();
    if (index < 1 || index > int(v.size())) {
        Fail(Live(d_), QStringLiteral("集合中没有第 %1 个图形").arg(index));
        return {};
    }
    return v[size_t(index - 1)];
}

Shape Shapes::Item(const QString& name) const
{
    for (const Shape& s : all())
        if (s.Name() == name)
            return s;
    Fail(Live(d_), QStringLiteral("没有名为“%1”的图形").arg(name));
    return {};
}

std::vector<Shape> ShapeRange::shapes() const
{
    std::vector<Shape> out;
    for (int id : ids_)
        out.emplace_back(d_, id);
    return out;
}

int ShapeRange::Count() const
{
    int n = 0;
    for (const Shape& s : shapes())
        n += s.IsNull() ? 0 : 1;
    return n;
}

Shape ShapeRange::Item(int index) const
{
    if (index < 1 || index > int(ids_.size())) {
        Fail(Live(d_), QStringLiteral("选定的图形中没有第 %1 个").arg(index));
        return {};
    }
    return Shape(d_, ids_[size_t(index - 1)]);
}

QString ShapeRange::Name() const
{
    return ids_.empty() ? QString() : Item(1).Name();
}

double ShapeRange::Left() const
{
    return ids_.empty() ? 0 : Item(1).Left();
}

double ShapeRange::Top() const
{
    return ids_.empty() ? 0 : Item(1).Top();
}

bool ShapeRange::each(const std::function<bool(Shape&)>& f)
{
    bool ok = !ids_.empty();
    for (Shape s : shapes())
        ok = f(s) && ok;
    return ok;
}

bool ShapeRange::Left(double v)
{
    return each([v](Shape& s) { return s.Left(v); });
}

bool ShapeRange::Top(double v)
{
    return each([v](Shape& s) { return s.Top(v); });
}

bool ShapeRange::Select()
{
    return !ids_.empty() && Item(1).Select();
}

bool ShapeRange::Delete()
{
    return each([](Shape& s) { return s.Delete(); });
}

InlineShape ShapeRange::ConvertToInlineShape()
{
    if (ids_.size() != 1) {
        Fail(Live(d_), QStringLiteral("只能把一个图形转换为嵌入图形"));
        return {};
    }
    return Item(1).ConvertToInlineShape();
}

// ---------------------------------------------------------------- reached from other objects

word::InlineShapes Document::InlineShapes() const
{
    return word::InlineShapes(d_, 0, -1);
}

word::Shapes Document::Shapes() const
{
    return word::Shapes(d_);
}

word::InlineShapes Range::InlineShapes() const
{
    return word::InlineShapes(r_ ? r_->doc : std::weak_ptr<DocImpl>(), Start(), End());
}

word::InlineShapes Selection::InlineShapes() const
{
    return word::InlineShapes(d_, Start(), End());
}

word::ShapeRange Selection::ShapeRange() const
{
    return ShapesOfSelection(Live(d_));
}

int Selection::Type() const
{
    auto d = Live(d_);
    if (!d)
        return 0;
    if (const int t = ObjectSelectionType(d))
        return t;
    return d->selection.hasSelection() ? wdSelectionNormal : wdSelectionIP;
}

ShapeRange ShapesOfSelection(const std::shared_ptr<DocImpl>& d)
{
    if (!d || d->closed || !d->selection.hasSelection())
        return ShapeRange(d, {});
    return ShapeRange(d, AnchorsIn(d, d->selection.selectionStart(), d->selection.selectionEnd()));
}

int ObjectSelectionType(const std::shared_ptr<DocImpl>& d)
{
    if (!d || d->closed || d->selection.selectionEnd() - d->selection.selectionStart() != 1)
        return 0;
    int type = 0;
    ForEachObject(d->body(), d->selection.selectionStart(), d->selection.selectionEnd(),
                  [&](int, const QTextCharFormat& f) {
                      type = f.property(P_ObjKind).toInt() == Obj_Anchor ? wdSelectionShape
                             : IsInlineShape(d, f)                       ? wdSelectionInlineShape
                                                                         : 0;
                  });
    return type;
}

} // namespace word
