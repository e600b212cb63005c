#include "platform/present/shapes.h"
#include "platform/present/frame.h"
#include "platform/present/paste.h"
#include "platform/present/presimpl.h"
#include "platform/word/eqeditor.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QLineEdit>
#include <QMessageBox>
#include <cmath>

namespace present {

namespace {

struct Found
{
    std::shared_ptr<PresImpl> p;
    SlideItem* slide = nullptr;
    ShapeItem* shape = nullptr;
    std::vector<ShapeItem>* list = nullptr;
    explicit operator bool() const { return shape != nullptr; }
};

Found Find(const std::weak_ptr<PresImpl>& w, int slideId, int id)
{
    Found f;
    f.p = Live(w);
    if (!f.p)
        return f;
    f.slide = f.p->slide(slideId);
    if (f.slide)
        f.shape = FindShape(*f.slide, id, &f.list);
    if (!f.shape)
        f.p->fail(QStringLiteral("形状已不存在"));
    return f;
}

bool Coordinate(double v)
{
    return std::isfinite(v) && std::abs(v) <= kMaxCoordinate;
}

bool Size(double v)
{
    return std::isfinite(v) && v >= 0 && v <= kMaxCoordinate;
}

bool BadValue(const Found& f)
{
    return f.p->fail(QStringLiteral("数值超出范围"));
}

QString DefaultName(int type, int id)
{
    const char* word = type == msoPicture             ? "图片"
                       : type == msoGroup             ? "组合"
                       : type == msoEmbeddedOLEObject ? "对象"
                                                      : "文本框";
    return QStringLiteral("%1 %2").arg(QString::fromUtf8(word)).arg(id - 1);
}

ShapeItem Boxed(int type, double left, double top, double width, double height)
{
    ShapeItem s;
    s.type = type;
    s.left = left;
    s.top = top;
    s.width = width;
    s.height = height;
    return s;
}

// What is left of a group that lost members: one member stands alone again.
void Ungroup(SlideItem& slide)
{
    std::function<void(std::vector<ShapeItem>&)> tidy = [&](std::vector<ShapeItem>& v) {
        for (size_t i = 0; i < v.size();) {
            ShapeItem& s = v[i];
            if (s.type != msoGroup) {
                ++i;
                continue;
            }
            tidy(s.children);
            if (s.children.empty()) {
                v.erase(v.begin() + long(i));
                continue;
            }
            if (s.children.size() == 1) {
                ShapeItem only = std::move(s.children.front());
                v[i] = std::move(only);
                continue;
            }
            FitGroup(s);
            ++i;
        }
    };
    tidy(slide.shapes);
}

} // namespace

// ---------------------------------------------------------------- Shape

bool Shape::IsNull() const
{
    auto p = Live(p_);
    SlideItem* s = p ? p->slide(slide_) : nullptr;
    return !s || !FindShape(*s, id_);
}

int Shape::Type() const
{
    const Found f = Find(p_, slide_, id_);
    return f ? f.shape->type : 0;
}

QString Shape::Name() const
{
    const Found f = Find(p_, slide_, id_);
    return f ? f.shape->name : QString();
}

bool Shape::Name(const QString& v)
{
    const Found f = Find(p_, slide_, id_);
    if (!f)
        return false;
    if (v.trimmed().isEmpty() || v.size() > 255)
        return f.p->fail(QStringLiteral("形状名称无效"));
    f.shape->name = v;
    f.p->changed();
    return true;
}

namespace {

double Field(const std::weak_ptr<PresImpl>& w, int slide, int id, double ShapeItem::*field)
{
    const Found f = Find(w, slide, id);
    return f ? f.shape->*field : 0;
}

// Changes the shape when `valid` accepts the new value; records the reason otherwise. A move
// leaves the height as it is: a box read from a file keeps the height it came with.
bool Change(const std::weak_ptr<PresImpl>& w, int slide, int id,
            const std::function<bool(const ShapeItem&)>& valid, const std::function<void(ShapeItem&)>& change,
            bool refit = true)
{
    const Found f = Find(w, slide, id);
    if (!f)
        return false;
    if (!valid(*f.shape))
        return BadValue(f);
    change(*f.shape);
    if (refit)
        FitTextHeight(*f.shape);
    f.p->changed();
    return true;
}

} // namespace

double Shape::Left() const
{
    return Field(p_, slide_, id_, &ShapeItem::left);
}

double Shape::Top() const
{
    return Field(p_, slide_, id_, &ShapeItem::top);
}

double Shape::Width() const
{
    return Field(p_, slide_, id_, &ShapeItem::width);
}

double Shape::Height() const
{
    return Field(p_, slide_, id_, &ShapeItem::height);
}

bool Shape::Left(double v)
{
    return Change(
        p_, slide_, id_, [&](const ShapeItem&) { return Coordinate(v); },
        [&](ShapeItem& s) { MoveShape(s, v - s.left, 0); }, false);
}

bool Shape::Top(double v)
{
    return Change(
        p_, slide_, id_, [&](const ShapeItem&) { return Coordinate(v); },
        [&](ShapeItem& s) { MoveShape(s, 0, v - s.top); }, false);
}

bool Shape::Width(double v)
{
    return Change(
        p_, slide_, id_, [&](const ShapeItem&) { return Size(v); },
        [&](ShapeItem& s) { SetShapeBox(s, s.left, s.top, v, s.height); });
}

// A text box keeps the height of its text, as PowerPoint's boxes that fit their text do.
bool Shape::Height(double v)
{
    return Change(
        p_, slide_, id_, [&](const ShapeItem&) { return Size(v); },
        [&](ShapeItem& s) { SetShapeBox(s, s.left, s.top, s.width, v); });
}

bool Shape::IncrementLeft(double d)
{
    return Change(
        p_, slide_, id_, [&](const ShapeItem& s) { return std::isfinite(d) && Coordinate(s.left + d); },
        [&](ShapeItem& s) { MoveShape(s, d, 0); }, false);
}

bool Shape::IncrementTop(double d)
{
    return Change(
        p_, slide_, id_, [&](const ShapeItem& s) { return std::isfinite(d) && Coordinate(s.top + d); },
        [&](ShapeItem& s) { MoveShape(s, 0, d); }, false);
}

bool Shape::HasTextFrame() const
{
    const Found f = Find(p_, slide_, id_);
    return f && f.shape->hasTextFrame();
}

bool Shape::Select(bool Replace)
{
    const Found f = Find(p_, slide_, id_);
    if (!f)
        return false;
    if (f.list != &f.slide->shapes)
        return f.p->fail(QStringLiteral("组合中的形状不能单独选定"));
    f.p->select(slide_, id_, Replace);
    return true;
}

bool Shape::Delete()
{
    const Found f = Find(p_, slide_, id_);
    if (!f)
        return false;
    std::erase_if(*f.list, [&](const ShapeItem& s) { return s.id == id_; });
    std::erase(f.p->selection, id_);
    if (f.p->textShape == id_)
        f.p->clearSelection();
    Ungroup(*f.slide);
    f.p->changed();
    return true;
}

// ---------------------------------------------------------------- OLEFormat

QString OLEFormat::ProgID() const
{
    const Found f = Find(p_, slide_, shape_);
    if (!f)
        return {};
    return f.shape->equation ? QStringLiteral("Equation.3") : f.shape->progId;
}

bool OLEFormat::Activate()
{
    const Found f = Find(p_, slide_, shape_);
    if (!f)
        return false;
    if (!f.shape->equation)
        return f.p->fail(QStringLiteral("该形状不是可以编辑的对象"));
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return f.p->fail(QStringLiteral("没有可用的窗口，无法编辑公式"));
    auto* ed = new word::EquationEditor(f.shape->linear, f.p->window.data());
    ed->setAttribute(Qt::WA_DeleteOnClose);
    ed->setWindowFlag(Qt::Window);
    ed->setObjectName(QStringLiteral("presentEquationEditor"));
    const std::weak_ptr<PresImpl> w = f.p;
    const int slide = slide_, id = shape_;
    QObject::connect(ed, &QDialog::accepted, ed, [w, slide, id, ed] {
        const Found g = Find(w, slide, id);
        if (!g) {
            const QString why = QStringLiteral("公式所在的形状已被删除，公式没有写入。");
            if (auto p = Live(w)) {
                p->fail(why);
                QMessageBox::warning(p->window, QStringLiteral("演示"), why);
            }
            return;
        }
        g.shape->linear = ed->linear();
        g.p->changed();
    });
    // Cancelling a new, still empty equation takes it away again, as the word processor does.
    QObject::connect(ed, &QDialog::rejected, ed, [w, slide, id] {
        const Found g = Find(w, slide, id);
        if (g && g.shape->linear.trimmed().isEmpty())
            Shape(w, slide, id).Delete();
    });
    ed->show();
    ed->raise();
    ed->activateWindow();
    return true;
}

// ---------------------------------------------------------------- ShapeRange

Shape ShapeRange::Item(int index) const
{
    if (index < 1 || index > int(ids_.size())) {
        if (auto p = Live(p_))
            p->fail(QStringLiteral("形状编号超出范围：%1").arg(index));
        return {};
    }
    return Shape(p_, slide_, ids_[size_t(index - 1)]);
}

Shape ShapeRange::Group()
{
    auto p = Live(p_);
    if (!p)
        return {};
    SlideItem* slide = p->slide(slide_);
    if (!slide)
        return (p->fail(QStringLiteral("幻灯片已不存在")), Shape());
    if (ids_.size() < 2)
        return (p->fail(QStringLiteral("组合至少需要两个形状")), Shape());
    // Members in their z-order; the group takes the place of the topmost.
    std::vector<size_t> at;
    for (int id : ids_) {
        size_t i = 0;
        while (i < slide->shapes.size() && slide->shapes[i].id != id)
            ++i;
        if (i == slide->shapes.size())
            return (p->fail(QStringLiteral("要组合的形状不在幻灯片上")), Shape());
        if (std::find(at.begin(), at.end(), i) == at.end())
            at.push_back(i);
    }
    if (at.size() < 2)
        return (p->fail(QStringLiteral("组合至少需要两个形状")), Shape());
    std::sort(at.begin(), at.end());
    ShapeItem g;
    g.type = msoGroup;
    g.id = NextShapeId(*slide);
    g.name = DefaultName(msoGroup, g.id);
    for (size_t i : at)
        g.children.push_back(std::move(slide->shapes[i]));
    FitGroup(g);
    const size_t top = at.back() - (at.size() - 1);
    for (auto it = at.rbegin(); it != at.rend(); ++it)
        slide->shapes.erase(slide->shapes.begin() + long(*it));
    slide->shapes.insert(slide->shapes.begin() + long(top), std::move(g));
    const int gid = slide->shapes[top].id;
    std::erase_if(p->selection,
                  [&](int id) { return std::find(ids_.begin(), ids_.end(), id) != ids_.end(); });
    if (p->textShape && std::find(ids_.begin(), ids_.end(), p->textShape) != ids_.end())
        p->clearSelection();
    ids_ = {gid};
    p->changed();
    return Shape(p, slide_, gid);
}

bool ShapeRange::Select(bool Replace)
{
    bool ok = !ids_.empty();
    for (size_t i = 0; i < ids_.size(); ++i)
        ok = Shape(p_, slide_, ids_[i]).Select(Replace && i == 0) && ok;
    return ok;
}

bool ShapeRange::Delete()
{
    bool ok = !ids_.empty();
    for (int id : ids_)
        ok = Shape(p_, slide_, id).Delete() && ok;
    return ok;
}

OLEFormat ShapeRange::OLEFormat() const
{
    return ids_.size() == 1 ? present::OLEFormat(p_, slide_, ids_.front()) : present::OLEFormat();
}

TextFrame ShapeRange::TextFrame() const
{
    return ids_.size() == 1 ? present::TextFrame(p_, slide_, ids_.front()) : present::TextFrame();
}

// ---------------------------------------------------------------- Shapes

int Shapes::Count() const
{
    auto p = Live(p_);
    SlideItem* s = p ? p->slide(slide_) : nullptr;
    return s ? int(s->shapes.size()) : 0;
}

Shape Shapes::Item(int index) const
{
    auto p = Live(p_);
    SlideItem* s = p ? p->slide(slide_) : nullptr;
    if (!s)
        return {};
    if (index < 1 || index > int(s->shapes.size())) {
        p->fail(QStringLiteral("形状编号超出范围：%1").arg(index));
        return {};
    }
    return Shape(p, slide_, s->shapes[size_t(index - 1)].id);
}

Shape Shapes::Item(const QString& name) const
{
    auto p = Live(p_);
    SlideItem* s = p ? p->slide(slide_) : nullptr;
    if (!s)
        return {};
    for (const ShapeItem& it : s->shapes)
        if (it.name == name)
            return Shape(p, slide_, it.id);
    p->fail(QStringLiteral("没有名为“%1”的形状").arg(name));
    return {};
}

Shape Shapes::add(ShapeItem&& s)
{
    auto p = Live(p_);
    SlideItem* slide = p ? p->slide(slide_) : nullptr;
    if (!slide) {
        if (p)
            p->fail(QStringLiteral("幻灯片已不存在"));
        return {};
    }
    if (p->model.shapeCount() >= kMaxShapes) {
        p->fail(QStringLiteral("演示文稿中的形状过多"));
        return {};
    }
    s.id = NextShapeId(*slide);
    if (s.name.isEmpty())
        s.name = DefaultName(s.type, s.id);
    slide->shapes.push_back(std::move(s));
    const int id = slide->shapes.back().id;
    p->changed();
    return Shape(p, slide_, id);
}

Shape Shapes::AddTextbox(int Orientation, double Left, double Top, double Width, double Height)
{
    auto p = Live(p_);
    if (!p)
        return {};
    if (Orientation != msoTextOrientationHorizontal)
        return (p->fail(QStringLiteral("不支持的文字方向：%1").arg(Orientation)), Shape());
    if (!Coordinate(Left) || !Coordinate(Top) || !Size(Width) || !Size(Height))
        return (p->fail(QStringLiteral("数值超出范围")), Shape());
    ShapeItem s = Boxed(msoTextBox, Left, Top, Width, Height);
    s.paragraphs.push_back({});
    FitTextHeight(s);
    return add(std::move(s));
}

Shape Shapes::AddPicture(const QString& FileName, bool LinkToFile, bool SaveWithDocument, double Left,
                         double Top, double Width, double Height)
{
    auto p = Live(p_);
    if (!p)
        return {};
    if (LinkToFile || !SaveWithDocument)
        return (p->fail(QStringLiteral("图片只能保存在演示文稿中，不能链接到文件")), Shape());
    if (!Coordinate(Left) || !Coordinate(Top) || !(Width == -1 || Size(Width)) ||
        !(Height == -1 || Size(Height)))
        return (p->fail(QStringLiteral("数值超出范围")), Shape());
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        return (p->fail(QStringLiteral("无法打开图片文件：%1").arg(FileName)), Shape());
    if (f.size() > 64LL << 20)
        return (p->fail(QStringLiteral("图片文件过大：%1").arg(FileName)), Shape());
    QByteArray bytes = f.readAll();
    const QImage img = PictureImage(bytes);
    if (img.isNull())
        return (p->fail(QStringLiteral("文件不是可以读取的图片：%1").arg(FileName)), Shape());
    ShapeItem s;
    s.type = msoPicture;
    SetPictureBytes(s, bytes, img);
    // The picture's own size at its resolution (96 dpi when it gives none).
    // Files keep their resolution in whole dots per metre: 96 dpi comes back as 96.012.
    const double dpiX = img.dotsPerMeterX() > 0 ? std::round(img.dotsPerMeterX() * 0.0254) : 96;
    const double dpiY = img.dotsPerMeterY() > 0 ? std::round(img.dotsPerMeterY() * 0.0254) : 96;
    double w = img.width() * 72 / dpiX, h = img.height() * 72 / dpiY;
    if (Width != -1 && Height == -1 && w > 0) {
        h *= Width / w;
        w = Width;
    } else if (Height != -1 && Width == -1 && h > 0) {
        w *= Height / h;
        h = Height;
    } else if (Width != -1) {
        w = Width;
        h = Height;
    }
    s.left = Left;
    s.top = Top;
    s.width = std::min(w, kMaxCoordinate);
    s.height = std::min(h, kMaxCoordinate);
    return add(std::move(s));
}

Shape Shapes::AddOLEObject(double Left, double Top, double Width, double Height, const QString& ClassName,
                           const QString& FileName, bool DisplayAsIcon, const QString&, int, const QString&,
                           bool Link)
{
    auto p = Live(p_);
    if (!p)
        return {};
    if (ClassName.compare(QLatin1String("Equation.3"), Qt::CaseInsensitive) != 0)
        return (p->fail(QStringLiteral("不支持的对象类型：%1").arg(ClassName)), Shape());
    if (!FileName.isEmpty() || Link || DisplayAsIcon)
        return (p->fail(QStringLiteral("公式对象不能来自文件、链接或显示为图标")), Shape());
    if (!Coordinate(Left) || !Coordinate(Top) || !Size(Width) || !Size(Height))
        return (p->fail(QStringLiteral("数值超出范围")), Shape());
    ShapeItem s = Boxed(msoEmbeddedOLEObject, Left, Top, Width, Height);
    s.equation = true;
    return add(std::move(s));
}

ShapeRange Shapes::Paste()
{
    return PasteSpecial(ppPasteDefault);
}

ShapeRange Shapes::PasteSpecial(int DataType, bool DisplayAsIcon, const QString&, int, const QString&,
                                bool Link)
{
    auto p = Live(p_);
    SlideItem* slide = p ? p->slide(slide_) : nullptr;
    if (!slide) {
        if (p)
            p->fail(QStringLiteral("幻灯片已不存在"));
        return {};
    }
    if (DisplayAsIcon || Link) {
        p->fail(QStringLiteral("不能以图标或链接的形式粘贴"));
        return {};
    }
    QString err;
    std::vector<ShapeItem> items;
    if (!ShapesFromClipboard(DataType, p->model, items, &err)) {
        p->fail(err);
        return {};
    }
    if (p->model.shapeCount() + int(items.size()) > kMaxShapes) {
        p->fail(QStringLiteral("演示文稿中的形状过多"));
        return {};
    }
    std::vector<int> ids;
    for (ShapeItem& s : items) {
        s.id = NextShapeId(*slide);
        int next = s.id + 1;
        ForEachShape(s.children, [&](ShapeItem& c) { c.id = next++; });
        if (s.name.isEmpty())
            s.name = DefaultName(s.type, s.id);
        ForEachShape(s.children, [&](ShapeItem& c) {
            if (c.name.isEmpty())
                c.name = DefaultName(c.type, c.id);
        });
        ids.push_back(s.id);
        slide->shapes.push_back(std::move(s));
    }
    p->changed();
    return ShapeRange(p, slide_, ids);
}

ShapeRange Shapes::Range(const QStringList& names) const
{
    auto p = Live(p_);
    SlideItem* s = p ? p->slide(slide_) : nullptr;
    if (!s)
        return {};
    if (names.isEmpty()) {
        p->fail(QStringLiteral("没有给出形状名称"));
        return {};
    }
    std::vector<int> ids;
    for (const QString& n : names) {
        auto it =
            std::find_if(s->shapes.begin(), s->shapes.end(), [&](const ShapeItem& x) { return x.name == n; });
        if (it == s->shapes.end()) {
            p->fail(QStringLiteral("没有名为“%1”的形状").arg(n));
            return {};
        }
        if (std::find(ids.begin(), ids.end(), it->id) == ids.end())
            ids.push_back(it->id);
    }
    return ShapeRange(p, slide_, ids);
}

} // namespace present
