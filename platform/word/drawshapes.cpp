// Drawn floating shapes: adding text boxes, lines and autoshapes, and their formatting.
#include "platform/word/docimpl.h"
#include "platform/word/rangeimpl.h"
#include "platform/word/shapes.h"
#include "platform/word/shapexml.h"

#include <QTextBlock>
#include <QTextImageFormat>
#include <algorithm>
#include <cmath>

namespace word {

namespace {

constexpr auto Fail = &FailWith;

bool InRange(const std::shared_ptr<DocImpl>& d, double v, double lo, double hi, const QString& what)
{
    if (std::isfinite(v) && v >= lo && v <= hi)
        return true;
    return Fail(d, QStringLiteral("%1 %2 超出允许范围（%3 至 %4）").arg(what).arg(v).arg(lo).arg(hi));
}

bool EnumOk(const std::shared_ptr<DocImpl>& d, int v, int lo, int hi, const QString& what)
{
    if (v >= lo && v <= hi)
        return true;
    return Fail(d, QStringLiteral("%1的取值 %2 无效").arg(what).arg(v));
}

// Changes a drawn shape only; pictures and objects have no outline or fill of ours.
bool ChangeDrawn(const std::weak_ptr<DocImpl>& w, int id, const std::function<bool(ShapeData&)>& f)
{
    auto d = Live(w);
    return ChangeShape(d, id, [&](ShapeData& s) {
        if (s.geometry.isEmpty())
            return Fail(d, QStringLiteral("该图形不是绘制的图形，不能设置这一格式"));
        return f(s);
    });
}

ShapeData Read(const std::weak_ptr<DocImpl>& d, int id)
{
    return Shape(d, id).data();
}

// The outline and fill of a group are its first drawn member's.
ShapeData ReadOutline(const std::weak_ptr<DocImpl>& d, const std::vector<int>& ids)
{
    ShapeData s = ids.empty() ? ShapeData() : Read(d, ids.front());
    while (s.geometry == "group" && !s.members.empty())
        s = ShapeData(s.members.front());
    return s;
}

// Applies f to every drawn shape of the range; in a group, to each of its members.
bool ApplyToMembers(ShapeData& s, const std::function<bool(ShapeData&)>& f)
{
    if (s.geometry != "group")
        return f(s);
    bool ok = true;
    for (ShapeData& m : s.members)
        ok = ApplyToMembers(m, f) && ok;
    return ok;
}

bool ChangeOutline(const std::weak_ptr<DocImpl>& w, const std::vector<int>& ids,
                   const std::function<bool(ShapeData&)>& f)
{
    auto d = Live(w);
    if (!d || ids.empty())
        return Fail(d, QStringLiteral("没有选定图形"));
    return d->edit([&] {
        bool ok = true;
        for (int id : ids)
            ok = ChangeDrawn(w, id, [&](ShapeData& s) { return ApplyToMembers(s, f); }) && ok;
        return ok;
    });
}

} // namespace

// ---------------------------------------------------------------- LineFormat and FillFormat

int LineFormat::Visible() const
{
    return ReadOutline(d_, ids_).line.visible ? True : False;
}

bool LineFormat::Visible(int v)
{
    return ChangeOutline(d_, ids_, [v](ShapeData& s) {
        s.line.visible = v != 0;
        return true;
    });
}

double LineFormat::Weight() const
{
    return ReadOutline(d_, ids_).line.weight;
}

bool LineFormat::Weight(double v)
{
    return ChangeOutline(d_, ids_, [&](ShapeData& s) {
        if (!InRange(Live(d_), v, 0, kMaxShapePoints, QStringLiteral("线条粗细")))
            return false;
        s.line.weight = v;
        return true;
    });
}

int LineFormat::DashStyle() const
{
    return ReadOutline(d_, ids_).line.dash;
}

bool LineFormat::DashStyle(int v)
{
    return ChangeOutline(d_, ids_, [&](ShapeData& s) {
        if (!EnumOk(Live(d_), v, msoLineSolid, msoLineLongDashDot, QStringLiteral("虚线线型")))
            return false;
        s.line.dash = v;
        return true;
    });
}

double LineFormat::Transparency() const
{
    return ReadOutline(d_, ids_).line.transparency;
}

bool LineFormat::Transparency(double v)
{
    return ChangeOutline(d_, ids_, [&](ShapeData& s) {
        if (!InRange(Live(d_), v, 0, 1, QStringLiteral("透明度")))
            return false;
        s.line.transparency = v;
        return true;
    });
}

#define ARROW_MEMBER(Name, end, field, lo, hi, what)                                                         \
    int LineFormat::Name() const                                                                             \
    {                                                                                                        \
        return ReadOutline(d_, ids_).line.end.field;                                                         \
    }                                                                                                        \
    bool LineFormat::Name(int v)                                                                             \
    {                                                                                                        \
        return ChangeOutline(d_, ids_, [&](ShapeData& s) {                                                   \
            if (!EnumOk(Live(d_), v, lo, hi, QStringLiteral(what)))                                          \
                return false;                                                                                \
            s.line.end.field = v;                                                                            \
            return true;                                                                                     \
        });                                                                                                  \
    }
ARROW_MEMBER(BeginArrowheadStyle, begin, style, msoArrowheadNone, msoArrowheadOval, "箭头样式")
ARROW_MEMBER(BeginArrowheadLength, begin, length, msoArrowheadShort, msoArrowheadLong, "箭头长度")
ARROW_MEMBER(BeginArrowheadWidth, begin, width, msoArrowheadNarrow, msoArrowheadWide, "箭头宽度")
ARROW_MEMBER(EndArrowheadStyle, end, style, msoArrowheadNone, msoArrowheadOval, "箭头样式")
ARROW_MEMBER(EndArrowheadLength, end, length, msoArrowheadShort, msoArrowheadLong, "箭头长度")
ARROW_MEMBER(EndArrowheadWidth, end, width, msoArrowheadNarrow, msoArrowheadWide, "箭头宽度")
#undef ARROW_MEMBER

int FillFormat::Visible() const
{
    return ReadOutline(d_, ids_).fill.visible ? True : False;
}

bool FillFormat::Visible(int v)
{
    return ChangeOutline(d_, ids_, [&](ShapeData& s) {
        if (s.geometry == "line" && v)
            return Fail(Live(d_), QStringLiteral("直线没有填充"));
        s.fill.visible = v != 0;
        return true;
    });
}

double FillFormat::Transparency() const
{
    return ReadOutline(d_, ids_).fill.transparency;
}

bool FillFormat::Transparency(double v)
{
    return ChangeOutline(d_, ids_, [&](ShapeData& s) {
        if (!InRange(Live(d_), v, 0, 1, QStringLiteral("透明度")))
            return false;
        s.fill.transparency = v;
        return true;
    });
}

// ---------------------------------------------------------------- text frame, adjustments

QString ShapeTextRange::Text() const
{
    return Read(d_, id_).text;
}

bool ShapeTextRange::Text(const QString& v)
{
    return ChangeDrawn(d_, id_, [&](ShapeData& s) {
        if (s.type != msoTextBox)
            return Fail(Live(d_), QStringLiteral("该图形不是文本框，不能输入文字"));
        QString t = v;
        t.replace(QLatin1String("\r\n"), QLatin1String("\r")).replace('\n', '\r');
        s.text = t;
        return true;
    });
}

int TextFrame::HasText() const
{
    return Read(d_, id_).text.isEmpty() ? False : True;
}

int Adjustments::Count() const
{
    return int(Read(d_, id_).adjustments.size());
}

double Adjustments::Item(int index) const
{
    const ShapeData s = Read(d_, id_);
    if (index < 1 || index > int(s.adjustments.size())) {
        Fail(Live(d_), QStringLiteral("该图形没有第 %1 个调整值").arg(index));
        return 0;
    }
    return s.adjustments[size_t(index - 1)];
}

bool Adjustments::Item(int index, double v)
{
    return ChangeDrawn(d_, id_, [&](ShapeData& s) {
        if (index < 1 || index > int(s.adjustments.size()))
            return Fail(Live(d_), QStringLiteral("该图形没有第 %1 个调整值").arg(index));
        if (!InRange(Live(d_), v, -3600, 3600, QStringLiteral("调整值")))
            return false;
        s.adjustments[size_t(index - 1)] = v;
        return true;
    });
}

// ---------------------------------------------------------------- Shape members of drawn shapes

int Shape::AutoShapeType() const
{
    const QString g = data().geometry;
    return g == "rect" ? msoShapeRectangle : g == "ellipse" ? msoShapeOval : g == "arc" ? msoShapeArc : 0;
}

double Shape::Rotation() const
{
    return data().rotation;
}

bool Shape::Rotation(double v)
{
    return ChangeDrawn(d_, id_, [&](ShapeData& s) {
        if (!InRange(Live(d_), v, -3600, 3600, QStringLiteral("旋转角度")))
            return false;
        double r = std::fmod(v, 360.0);
        s.rotation = r < 0 ? r + 360 : r;
        return true;
    });
}

bool Shape::Flip(int cmd)
{
    return ChangeDrawn(d_, id_, [&](ShapeData& s) {
        if (!EnumOk(Live(d_), cmd, msoFlipHorizontal, msoFlipVertical, QStringLiteral("翻转方式")))
            return false;
        (cmd == msoFlipHorizontal ? s.flipH : s.flipV) ^= true;
        return true;
    });
}

bool Shape::ZOrder(int cmd)
{
    auto d = Live(d_);
    if (!EnumOk(d, cmd, msoBringToFront, msoSendBehindText, QStringLiteral("叠放次序")))
        return false;
    if (IsNull())
        return Fail(d, QStringLiteral("该图形已不存在"));
    if (cmd == msoBringInFrontOfText || cmd == msoSendBehindText)
        return ChangeShape(d, id_, [cmd](ShapeData& s) {
            if (cmd == msoSendBehindText)
                s.wrap.type = wdWrapBehind;
            else if (s.wrap.type == wdWrapBehind)
                s.wrap.type = wdWrapFront;
            return true;
        });
    // The layer's order, this shape moved, then numbered again from the bottom.
    std::vector<int> ids;
    for (const Shape& s : Shapes(d).all())
        ids.push_back(s.Id());
    auto it = std::find(ids.begin(), ids.end(), id_);
    const size_t at = size_t(it - ids.begin());
    ids.erase(it);
    const size_t to = cmd == msoBringToFront   ? ids.size()
                      : cmd == msoSendToBack   ? 0
                      : cmd == msoBringForward ? std::min(ids.size(), at + 1)
                                               : (at == 0 ? 0 : at - 1);
    ids.insert(ids.begin() + std::ptrdiff_t(to), id_);
    return d->edit([&] {
        bool ok = true;
        for (size_t i = 0; i < ids.size(); ++i)
            ok = ChangeShape(d, ids[i],
                             [i](ShapeData& s) {
                                 s.zOrder = 251659264 + qint64(i) * 1024;
                                 return true;
                             }) &&
                 ok;
        return ok;
    });
}

// ---------------------------------------------------------------- adding drawn shapes

Shape Shapes::addDrawn(ShapeData s, const word::Range& anchor)
{
    auto d = Live(d_);
    if (!d || d->closed) {
        Fail(d, QStringLiteral("文档已关闭"));
        return {};
    }
    const bool given = !anchor.IsNull();
    if (!given) {
        s.relH = wdRelativeHorizontalPositionPage;
        s.relV = wdRelativeVerticalPositionPage;
    }
    qint64 top = 251659264;
    for (const Shape& x : all())
        top = std::max(top, x.data().zOrder + 1024);
    s.zOrder = top;
    s.wrap = WrapData();
    s.wrap.type = wdWrapFront;
    s.layoutInCell = true;
    const int id = d->model.newObjectId();
    s.docPrId = 1000 + id;
    s.name = s.name + QStringLiteral(" %1").arg(s.docPrId);
    const int at = d->body()->findBlock(given ? anchor.Start() : d->selection.selectionStart()).position();
    d->model.objects.insert(id, ObjectData{{}, QSizeF(s.width, s.height), {}, {}, {}});
    const bool ok = d->edit([&] {
        QTextCursor c(d->body());
        c.setPosition(at);
        QTextImageFormat f;
        f.setObjectType(QTextFormat::ImageObject);
        f.setName(QStringLiteral("qbw:/%1").arg(id));
        f.setProperty(P_ObjKind, int(Obj_Anchor));
        f.setProperty(P_ObjId, id);
        f.setProperty(P_ObjXml, FloatingShapeXml(s));
        f.setWidth(0);
        f.setHeight(0);
        c.insertText(QString(QChar::ObjectReplacementCharacter), f);
        return true;
    });
    if (!ok) {
        Fail(d, QStringLiteral("无法插入图形"));
        return {};
    }
    return Shape(d, id);
}

namespace {

bool BoxOk(const std::shared_ptr<DocImpl>& d, double l, double t, double w, double h, bool line)
{
    return InRange(d, l, -kMaxShapePoints, kMaxShapePoints, QStringLiteral("图形位置")) &&
           InRange(d, t, -kMaxShapePoints, kMaxShapePoints, QStringLiteral("图形位置")) &&
           InRange(d, w, line ? 0 : 0.1, kMaxShapePoints, QStringLiteral("图形尺寸")) &&
           InRange(d, h, line ? 0 : 0.1, kMaxShapePoints, QStringLiteral("图形尺寸"));
}

} // namespace

Shape Shapes::AddTextbox(int orientation, double l, double t, double w, double h, const word::Range& anchor)
{
    auto d = Live(d_);
    if (!EnumOk(d, orientation, msoTextOrientationHorizontal, msoTextOrientationHorizontal,
                QStringLiteral("文字方向")) ||
        !BoxOk(d, l, t, w, h, false))
        return {};
    ShapeData s;
    s.type = msoTextBox;
    s.geometry = QStringLiteral("rect");
    s.name = QStringLiteral("Text Box");
    s.left = l;
    s.top = t;
    s.width = w;
    s.height = h;
    return addDrawn(s, anchor);
}

Shape Shapes::AddLine(double x1, double y1, double x2, double y2, const word::Range& anchor)
{
    auto d = Live(d_);
    if (!BoxOk(d, std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1), true))
        return {};
    ShapeData s;
    s.type = msoLine;
    s.geometry = QStringLiteral("line");
    s.name = QStringLiteral("Straight Connector");
    s.left = std::min(x1, x2);
    s.top = std::min(y1, y2);
    s.width = std::abs(x2 - x1);
    s.height = std::abs(y2 - y1);
    // The line runs from the box's top left to its bottom right unless flipped.
    s.flipH = x2 < x1;
    s.flipV = y2 < y1;
    s.fill.visible = false;
    return addDrawn(s, anchor);
}

Shape Shapes::AddShape(int type, double l, double t, double w, double h, const word::Range& anchor)
{
    auto d = Live(d_);
    ShapeData s;
    s.type = msoAutoShape;
    switch (type) {
    case msoShapeRectangle:
        s.geometry = QStringLiteral("rect");
        s.name = QStringLiteral("Rectangle");
        break;
    case msoShapeOval:
        s.geometry = QStringLiteral("ellipse");
        s.name = QStringLiteral("Oval");
        break;
    case msoShapeArc:
        s.geometry = QStringLiteral("arc");
        s.name = QStringLiteral("Arc");
        s.adjustments = {-90, 0};
        s.fill.visible = false;
        break;
    default:
        Fail(d, QStringLiteral("不支持的自选图形类型 %1").arg(type));
        return {};
    }
    if (!BoxOk(d, l, t, w, h, false))
        return {};
    s.left = l;
    s.top = t;
    s.width = w;
    s.height = h;
    return addDrawn(s, anchor);
}

// ---------------------------------------------------------------- freeforms

namespace {

bool PointOk(const std::shared_ptr<DocImpl>& d, double x, double y)
{
    return InRange(d, x, -kMaxShapePoints, kMaxShapePoints, QStringLiteral("节点坐标")) &&
           InRange(d, y, -kMaxShapePoints, kMaxShapePoints, QStringLiteral("节点坐标"));
}

} // namespace

FreeformBuilder Shapes::BuildFreeform(int editingType, double x, double y)
{
    auto d = Live(d_);
    if (!EnumOk(d, editingType, msoEditingAuto, msoEditingCorner, QStringLiteral("节点编辑方式")) ||
        !PointOk(d, x, y))
        return {};
    return FreeformBuilder(d_, QPointF(x, y));
}

bool FreeformBuilder::AddNodes(int segmentType, int editingType, double x1, double y1, double x2, double y2,
                               double x3, double y3)
{
    auto d = Live(d_);
    if (nodes_.empty())
        return Fail(d, QStringLiteral("任意多边形的起点无效，不能添加节点"));
    if (!EnumOk(d, segmentType, msoSegmentLine, msoSegmentCurve, QStringLiteral("线段类型")) ||
        !EnumOk(d, editingType, msoEditingAuto, msoEditingCorner, QStringLiteral("节点编辑方式")))
        return false;
    // A curve given by its control points ends at the third; otherwise at the first.
    const bool controls = segmentType == msoSegmentCurve && editingType == msoEditingCorner;
    const double x = controls ? x3 : x1, y = controls ? y3 : y1;
    if (!PointOk(d, x, y))
        return false;
    if (int(nodes_.size()) >= kMaxFreeformNodes)
        return Fail(d, QStringLiteral("任意多边形至多 %1 个节点").arg(kMaxFreeformNodes));
    (void)x2, (void)y2;
    nodes_.emplace_back(x, y);
    return true;
}

Shape FreeformBuilder::ConvertToShape(const word::Range& anchor)
{
    auto d = Live(d_);
    if (nodes_.size() < 2) {
        Fail(d, QStringLiteral("任意多边形至少要有两个节点"));
        return {};
    }
    double l = nodes_[0].x(), t = nodes_[0].y(), r = l, b = t;
    for (const QPointF& p : nodes_) {
        l = std::min(l, p.x());
        t = std::min(t, p.y());
        r = std::max(r, p.x());
        b = std::max(b, p.y());
    }
    if (!InRange(d, r - l, 0, kMaxShapePoints, QStringLiteral("图形尺寸")) ||
        !InRange(d, b - t, 0, kMaxShapePoints, QStringLiteral("图形尺寸")))
        return {};
    ShapeData s;
    s.type = msoFreeform;
    s.geometry = QStringLiteral("freeform");
    s.name = QStringLiteral("Freeform");
    s.left = l;
    s.top = t;
    s.width = r - l;
    s.height = b - t;
    for (const QPointF& p : nodes_)
        s.nodes.push_back(p - QPointF(l, t));
    return Shapes(d_).addDrawn(std::move(s), anchor);
}

} // namespace word
