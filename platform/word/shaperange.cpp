// Ranges of floating shapes by name, their formatting as a whole, grouping them, and floating
// pictures added from files.
#include "platform/word/docimpl.h"
#include "platform/word/rangeimpl.h"
#include "platform/word/shapes.h"
#include "platform/word/shapexml.h"
#include "platform/word/xmlutil.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTextBlock>
#include <algorithm>
#include <cmath>

namespace word {

namespace {

constexpr auto Fail = &FailWith;

// A shape's left and top measured from the page, when its references allow it without a layout.
bool OnPage(const PageLayout& ps, const ShapeData& s, QPointF& at)
{
    double x = s.left, y = s.top;
    switch (s.relH) {
    case wdRelativeHorizontalPositionPage:
        break;
    case wdRelativeHorizontalPositionMargin:
    case wdRelativeHorizontalPositionColumn: // one column: it starts at the margin
        x += ps.left;
        break;
    default:
        return false;
    }
    switch (s.relV) {
    case wdRelativeVerticalPositionPage:
        break;
    case wdRelativeVerticalPositionMargin:
        y += std::abs(ps.top);
        break;
    default:
        return false;
    }
    at = QPointF(x, y);
    return true;
}

} // namespace

ShapeRange Shapes::Range(const QStringList& names) const
{
    auto d = Live(d_);
    if (!d)
        return ShapeRange(d_, {});
    if (names.isEmpty()) {
        Fail(d, QStringLiteral("没有给出图形名称"));
        return ShapeRange(d_, {});
    }
    std::vector<int> ids;
    const std::vector<Shape> shapes = all();
    for (const QString& name : names) {
        auto it =
            std::find_if(shapes.begin(), shapes.end(), [&](const Shape& s) { return s.Name() == name; });
        if (it == shapes.end()) {
            Fail(d, QStringLiteral("没有名为“%1”的图形").arg(name));
            return ShapeRange(d_, {});
        }
        // A name given twice stands for one shape.
        if (std::find(ids.begin(), ids.end(), it->Id()) == ids.end())
            ids.push_back(it->Id());
    }
    return ShapeRange(d_, ids);
}

int ShapeRange::Type() const
{
    return ids_.empty() ? 0 : Item(1).Type();
}

bool ShapeRange::Name(const QString& v)
{
    if (ids_.size() != 1)
        return Fail(Live(d_), QStringLiteral("只能给一个图形命名"));
    return Item(1).Name(v);
}

#define RANGE_NUMBER(Type, Name, dflt)                                                                       \
    Type ShapeRange::Name() const                                                                            \
    {                                                                                                        \
        return ids_.empty() ? dflt : Item(1).Name();                                                         \
    }                                                                                                        \
    bool ShapeRange::Name(Type v)                                                                            \
    {                                                                                                        \
        return each([v](Shape& s) { return s.Name(v); });                                                    \
    }
RANGE_NUMBER(double, Width, 0)
RANGE_NUMBER(double, Height, 0)
RANGE_NUMBER(int, RelativeHorizontalPosition, 0)
RANGE_NUMBER(int, RelativeVerticalPosition, 0)
RANGE_NUMBER(int, Visible, False)
RANGE_NUMBER(double, Rotation, 0)
#undef RANGE_NUMBER

bool ShapeRange::IncrementLeft(double v)
{
    return each([v](Shape& s) { return s.IncrementLeft(v); });
}

bool ShapeRange::IncrementTop(double v)
{
    return each([v](Shape& s) { return s.IncrementTop(v); });
}

bool ShapeRange::Flip(int cmd)
{
    return each([cmd](Shape& s) { return s.Flip(cmd); });
}

bool ShapeRange::ZOrder(int cmd)
{
    return each([cmd](Shape& s) { return s.ZOrder(cmd); });
}

Shape ShapeRange::Group()
{
    auto d = Live(d_);
    if (!d) {
        Fail(d, QStringLiteral("文档已关闭"));
        return {};
    }
    if (ids_.size() < 2) {
        Fail(d, QStringLiteral("至少要有两个图形才能组合"));
        return {};
    }
    struct Part
    {
        Shape shape;
        ShapeData data;
        int anchor;
    };
    std::vector<Part> parts;
    for (int id : ids_) {
        Shape s(d, id);
        if (s.IsNull()) {
            Fail(d, QStringLiteral("要组合的图形已不存在"));
            return {};
        }
        ShapeData data = s.data();
        if (data.geometry.isEmpty()) {
            Fail(d, QStringLiteral("“%1”不是绘制的图形，不能组合").arg(data.name));
            return {};
        }
        parts.push_back({s, std::move(data), s.Anchor().Start()});
    }
    // One reference for all: the page, unless they all stand in one paragraph by the same one.
    const PageLayout& ps = d->model.pageSetup;
    const ShapeData& first = parts.front().data;
    const int firstBlock = d->body()->findBlock(parts.front().anchor).blockNumber();
    const bool shared = std::all_of(parts.begin(), parts.end(), [&](const Part& p) {
        return p.data.relH == first.relH && p.data.relV == first.relV &&
               d->body()->findBlock(p.anchor).blockNumber() == firstBlock;
    });
    std::vector<QPointF> at;
    for (const Part& p : parts) {
        QPointF pt(p.data.left, p.data.top);
        if (!shared && !OnPage(ps, p.data, pt)) {
            Fail(d, QStringLiteral("这些图形的位置参照不同，不能组合"));
            return {};
        }
        at.push_back(pt);
    }
    double l = at[0].x(), t = at[0].y(), r = l, b = t;
    for (size_t i = 0; i < parts.size(); ++i) {
        l = std::min(l, at[i].x());
        t = std::min(t, at[i].y());
        r = std::max(r, at[i].x() + parts[i].data.width);
        b = std::max(b, at[i].y() + parts[i].data.height);
    }
    if (r - l > kMaxShapePoints || b - t > kMaxShapePoints) {
        Fail(d, QStringLiteral("组合后的图形超过 %1 磅，不能组合").arg(kMaxShapePoints));
        return {};
    }
    ShapeData g;
    g.type = msoGroup;
    g.geometry = QStringLiteral("group");
    g.relH = shared ? first.relH : int(wdRelativeHorizontalPositionPage);
    g.relV = shared ? first.relV : int(wdRelativeVerticalPositionPage);
    g.left = l;
    g.top = t;
    g.width = r - l;
    g.height = b - t;
    g.childExtent = QSizeF(r - l, b - t);
    g.wrap = first.wrap;
    g.docPrId = 1000 + d->model.newObjectId();
    g.name = QStringLiteral("Group %1").arg(g.docPrId);
    // Members keep the layer's order, bottom first.
    std::vector<size_t> order(parts.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return parts[a].data.zOrder < parts[b].data.zOrder; });
    g.zOrder = parts[order.back()].data.zOrder;
    for (size_t i : order) {
        ShapeData m = parts[i].data;
        m.left = at[i].x() - l;
        m.top = at[i].y() - t;
        m.graphicXml.clear();
        g.members.push_back(std::move(m));
    }
    // The group takes the anchor that stands first in the document.
    const auto keep = std::min_element(parts.begin(), parts.end(),
                                       [](const Part& a, const Part& b) { return a.anchor < b.anchor; });
    const int keptId = keep->shape.Id();
    const bool ok = d->edit([&] {
        if (!ChangeShape(d, keptId, [&](ShapeData& s) {
                const ShapeData old = s;
                s = g;
                s.locked = old.locked;
                s.layoutInCell = old.layoutInCell;
                return true;
            }))
            return false;
        for (Part& p : parts)
            if (p.shape.Id() != keptId && !p.shape.Delete())
                return false;
        for (const Part& p : parts)
            if (p.shape.Id() != keptId)
                d->groupedInto[p.shape.Id()] = keptId;
        return true;
    });
    if (!ok) {
        Fail(d, QStringLiteral("无法组合这些图形"));
        return {};
    }
    return Shape(d, keptId);
}

// ---------------------------------------------------------------- a selected text box

int SelectedTextBox(const std::shared_ptr<DocImpl>& d)
{
    if (!d || ObjectSelectionType(d) != wdSelectionShape)
        return 0;
    const ShapeRange r = ShapesOfSelection(d);
    if (r.Count() != 1)
        return 0;
    const Shape s = r.Item(1);
    return s.Type() == msoTextBox ? s.Id() : 0;
}

int SelectedTextBox(const std::shared_ptr<RangeData>& r)
{
    return r && r->isSelection ? SelectedTextBox(LiveOf(r)) : 0;
}

bool ChangeSelectedTextBox(const std::shared_ptr<RangeData>& r, const std::function<void(ShapeData&)>& f)
{
    const int id = SelectedTextBox(r);
    if (!id)
        return false;
    ChangeShape(LiveOf(r), id, [&](ShapeData& s) {
        f(s);
        return true;
    });
    return true;
}

// ---------------------------------------------------------------- pictures from files

namespace {

constexpr qint64 kMaxPictureFile = 64LL << 20;

} // namespace

Shape Shapes::AddPicture(const QString& file, bool link, bool save, double left, double top, double width,
                         double height, const word::Range& anchor)
{
    auto d = Live(d_);
    if (!d) {
        Fail(d, QStringLiteral("文档已关闭"));
        return {};
    }
    if (!link && !save) {
        Fail(d, QStringLiteral("图片既不链接到文件，也不随文档保存，无法插入"));
        return {};
    }
    const QString name = QFileInfo(file).fileName();
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        Fail(d, QStringLiteral("无法打开图片文件“%1”").arg(file));
        return {};
    }
    if (f.size() > kMaxPictureFile) {
        Fail(d, QStringLiteral("图片文件“%1”太大（超过 64 MB）").arg(name));
        return {};
    }
    const QByteArray bytes = f.readAll();
    QByteArray format;
    const QImage img = DecodePicture(bytes, &format);
    if (img.isNull()) {
        Fail(d, QStringLiteral("“%1”不是可以识别的图片文件").arg(name));
        return {};
    }
    const QSize px = img.size();
    // Pictures Word carries as they are keep their bytes; others become PNG.
    QByteArray data = bytes;
    QString ext = QString::fromLatin1(format);
    if (format == "jpg")
        ext = QStringLiteral("jpeg");
    if (!(ext == "png" || ext == "jpeg" || ext == "gif" || ext == "bmp")) {
        data.clear();
        QBuffer out(&data);
        out.open(QIODevice::WriteOnly);
        img.save(&out, "PNG");
        ext = QStringLiteral("png");
    }
    // The picture's own size at the screen's resolution, within the page's text width.
    double w = px.width() * 0.75, h = px.height() * 0.75;
    const PageLayout& ps = d->model.pageSetup;
    const double usable = std::max(10.0, ps.pageWidth - ps.left - ps.right);
    if (w > usable) {
        h *= usable / w;
        w = usable;
    }
    if (width > 0)
        w = width;
    if (height > 0)
        h = height;
    if (!std::isfinite(w) || !std::isfinite(h) || w > kMaxShapePoints || h > kMaxShapePoints ||
        !std::isfinite(left) || !std::isfinite(top) || std::abs(left) > kMaxShapePoints ||
        std::abs(top) > kMaxShapePoints) {
        Fail(d, QStringLiteral("图片的位置或尺寸超出允许范围（至多 %1 磅）").arg(kMaxShapePoints));
        return {};
    }
    w = std::max(w, 0.1);
    h = std::max(h, 0.1);
    DocModel& m = d->model;
    const QString part = m.freePartName("word/media", "image", ext == "jpeg" ? "jpeg" : ext);
    m.parts[part] = data;
    m.addContentType(part, "image/" + ext);
    const QString rid =
        m.addRelationship("http://schemas.openxmlformats.org/officeDocument/2006/relationships/image", part);
    ShapeData s;
    s.type = msoPicture;
    s.name = QStringLiteral("Picture");
    s.left = left;
    s.top = top;
    s.width = w;
    s.height = h;
    const qint64 cx = std::llround(w * 12700), cy = std::llround(h * 12700);
    s.graphicXml =
        QStringLiteral(
            "<a:graphic xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><a:graphicData "
            "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic "
            "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:nvPicPr><pic:cNvPr "
            "id=\"0\" name=\"%1\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed=\"%2\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"/><a:stretch>"
            "<a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext "
            "cx=\"%3\" cy=\"%4\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr>"
            "</pic:pic></a:graphicData></a:graphic>")
            .arg(EscapeAttr(name), rid)
            .arg(cx)
            .arg(cy);
    Shape shape = addDrawn(std::move(s), anchor);
    if (shape.IsNull())
        return {};
    m.objects[shape.Id()].mediaPart = part;
    m.dropImage(shape.Id());
    return shape;
}

} // namespace word
