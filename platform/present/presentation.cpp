#include "platform/present/presentation.h"
#include "platform/present/application.h"
#include "platform/present/frame.h"
#include "platform/present/presimpl.h"
#include "platform/present/window.h"

#include <QFileInfo>

namespace present {

// ---------------------------------------------------------------- Presentation

bool Presentation::IsNull() const
{
    return !Live(p_);
}

QString Presentation::Name() const
{
    auto p = Live(p_);
    return p ? p->name : QString();
}

QString Presentation::FullName() const
{
    auto p = Live(p_);
    return p ? (p->fullName.isEmpty() ? p->name : p->fullName) : QString();
}

bool Presentation::Saved() const
{
    auto p = Live(p_);
    return p && p->saved;
}

bool Presentation::SaveAs(const QString& FileName, int FileFormat, int EmbedTrueTypeFonts)
{
    auto p = Live(p_);
    if (!p)
        return false;
    if (FileFormat != ppSaveAsPresentation && FileFormat != ppSaveAsDefault &&
        FileFormat != ppSaveAsOpenXMLPresentation)
        return p->fail(QStringLiteral("不支持的保存格式：%1").arg(FileFormat));
    if (EmbedTrueTypeFonts != msoFalse && EmbedTrueTypeFonts != msoTrue &&
        EmbedTrueTypeFonts != msoTriStateMixed && EmbedTrueTypeFonts != 1)
        return p->fail(QStringLiteral("嵌入字体的参数无效"));
    if (FileName.trimmed().isEmpty())
        return p->fail(QStringLiteral("没有给出文件名"));
    QString path = FileName;
    const QString lower = path.toLower();
    if (!lower.endsWith(".pptx") && !lower.endsWith(".ppt"))
        path += QStringLiteral(".pptx");
    // Two open presentations on one file would overwrite each other's slides.
    if (auto a = p->app.lock())
        for (const auto& other : a->pres)
            if (other != p && !other->closed && !other->fullName.isEmpty() &&
                QFileInfo(other->fullName) == QFileInfo(path))
                return p->fail(QStringLiteral("文件“%1”已在另一个演示文稿中打开，不能覆盖").arg(path));
    return p->save(path);
}

bool Presentation::Save()
{
    auto p = Live(p_);
    if (!p)
        return false;
    if (p->fullName.isEmpty())
        return p->fail(QStringLiteral("演示文稿还没有文件名，请用另存为"));
    return p->save(p->fullName);
}

void Presentation::Close()
{
    auto p = Live(p_);
    if (!p)
        return;
    p->closed = true;
    if (p->window)
        p->window->deleteLater();
    if (auto a = p->app.lock())
        a->remove(p);
}

DocumentWindow Presentation::Window() const
{
    auto p = Live(p_);
    if (!p || !p->withWindow)
        return {};
    return DocumentWindow(p);
}

// ---------------------------------------------------------------- Slides

int Slides::Count() const
{
    auto p = Live(p_);
    return p ? int(p->model.slides.size()) : 0;
}

Slide Slides::Item(int index) const
{
    auto p = Live(p_);
    if (!p)
        return {};
    if (index < 1 || index > int(p->model.slides.size())) {
        p->fail(QStringLiteral("幻灯片编号超出范围：%1").arg(index));
        return {};
    }
    return Slide(p, p->model.slides[size_t(index - 1)].id);
}

Slide Slides::Add(int Index, int Layout)
{
    auto p = Live(p_);
    if (!p)
        return {};
    if (Index < 1 || Index > int(p->model.slides.size()) + 1) {
        p->fail(QStringLiteral("幻灯片位置超出范围：%1").arg(Index));
        return {};
    }
    if (Layout < 1 || Layout > kMaxLayout) {
        p->fail(QStringLiteral("幻灯片版式无效：%1").arg(Layout));
        return {};
    }
    if (int(p->model.slides.size()) >= kMaxSlides) {
        p->fail(QStringLiteral("幻灯片过多"));
        return {};
    }
    SlideItem s;
    s.id = p->model.nextSlideId++;
    s.layout = Layout;
    const double w = p->model.slideWidth, h = p->model.slideHeight;
    const auto placeholder = [&](const char* type, const char* name, double l, double t, double pw, double ph,
                                 double size) {
        ShapeItem ph_;
        ph_.id = NextShapeId(s);
        ph_.type = msoPlaceholder;
        ph_.placeholder = QLatin1String(type);
        ph_.name = QStringLiteral("%1 %2").arg(QString::fromUtf8(name)).arg(ph_.id - 1);
        ph_.left = l * w;
        ph_.top = t * h;
        ph_.width = pw * w;
        ph_.height = ph * h;
        TextParagraph para;
        para.end.size = size;
        // In a presentation from a file the text takes its format from the file's layout.
        if (!p->model.parts.isEmpty())
            para.end.set = 0;
        ph_.paragraphs.push_back(para);
        s.shapes.push_back(std::move(ph_));
    };
    // Where PowerPoint's default layouts put their placeholders.
    if (Layout == ppLayoutTitle) {
        placeholder("ctrTitle", "标题", 0.075, 0.311, 0.85, 0.214, 44);
        placeholder("subTitle", "副标题", 0.15, 0.567, 0.7, 0.256, 32);
    } else if (Layout == ppLayoutText) {
        placeholder("title", "标题", 0.05, 0.04, 0.9, 0.167, 44);
        placeholder("body", "内容占位符", 0.05, 0.233, 0.9, 0.66, 32);
    } else if (Layout == ppLayoutTitleOnly) {
        placeholder("title", "标题", 0.05, 0.04, 0.9, 0.167, 44);
    }
    p->model.slides.insert(p->model.slides.begin() + (Index - 1), std::move(s));
    const int id = p->model.slides[size_t(Index - 1)].id;
    if (!p->current())
        p->currentSlide = id;
    p->changed();
    return Slide(p, id);
}

// ---------------------------------------------------------------- Slide

bool Slide::IsNull() const
{
    auto p = Live(p_);
    return !p || !p->slide(id_);
}

int Slide::SlideIndex() const
{
    auto p = Live(p_);
    return p ? p->model.slideIndex(id_) + 1 : 0;
}

int Slide::Layout() const
{
    auto p = Live(p_);
    const SlideItem* s = p ? p->slide(id_) : nullptr;
    return s ? s->layout : 0;
}

Presentation Slide::Parent() const
{
    return Presentation(p_);
}

} // namespace present
