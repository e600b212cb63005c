#include "platform/present/text.h"
#include "platform/present/presimpl.h"

#include <cmath>

namespace present {

namespace {

// The text shape a range or frame stands on; null (with the reason recorded) otherwise.
ShapeItem* TextShape(const std::shared_ptr<PresImpl>& p, int slide, int shape)
{
    if (!p)
        return nullptr;
    SlideItem* s = p->slide(slide);
    ShapeItem* it = s ? FindShape(*s, shape) : nullptr;
    if (!it) {
        p->fail(QStringLiteral("形状已不存在"));
        return nullptr;
    }
    if (!it->hasTextFrame()) {
        p->fail(QStringLiteral("该形状没有文本框"));
        return nullptr;
    }
    return it;
}

// A range that outlived edits of its text keeps to what is there now.
void Clamp(const ShapeItem& s, int& start, int& length)
{
    const int n = FrameLength(s);
    start = std::clamp(start, 0, n);
    length = std::clamp(length, 0, n - start);
}

void TextChanged(const std::shared_ptr<PresImpl>& p, ShapeItem& s)
{
    FitTextHeight(s);
    p->changed();
}

} // namespace

// ---------------------------------------------------------------- TextFrame

bool TextFrame::HasText() const
{
    ShapeItem* s = TextShape(Live(p_), slide_, shape_);
    return s && FrameLength(*s) > 0;
}

TextRange TextFrame::TextRange() const
{
    auto p = Live(p_);
    ShapeItem* s = TextShape(p, slide_, shape_);
    if (!s)
        return {};
    return present::TextRange(p, slide_, shape_, 0, FrameLength(*s));
}

// ---------------------------------------------------------------- TextRange

bool TextRange::IsNull() const
{
    auto p = Live(p_);
    SlideItem* s = p ? p->slide(slide_) : nullptr;
    return !s || !FindShape(*s, shape_);
}

QString TextRange::Text() const
{
    ShapeItem* s = TextShape(Live(p_), slide_, shape_);
    if (!s)
        return {};
    int start = start_, length = length_;
    Clamp(*s, start, length);
    return FrameText(*s).mid(start, length);
}

bool TextRange::Text(const QString& v)
{
    auto p = Live(p_);
    ShapeItem* s = TextShape(p, slide_, shape_);
    if (!s)
        return false;
    Clamp(*s, start_, length_);
    const CharFormat f = FormatAt(*s, start_ + (length_ > 0 ? 1 : 0));
    const int before = FrameLength(*s);
    RemoveFrameText(*s, start_, start_ + length_);
    InsertFrameText(*s, start_, v, &f);
    length_ = FrameLength(*s) - before + length_;
    TextChanged(p, *s);
    return true;
}

TextRange TextRange::InsertAfter(const QString& text)
{
    auto p = Live(p_);
    ShapeItem* s = TextShape(p, slide_, shape_);
    if (!s)
        return {};
    Clamp(*s, start_, length_);
    const int at = start_ + length_;
    const int before = FrameLength(*s);
    InsertFrameText(*s, at, text);
    const int added = FrameLength(*s) - before;
    if (added < text.size() - text.count(QLatin1String("\r\n")))
        p->fail(QStringLiteral("文本框中的文字过多，只插入了一部分"));
    length_ += added;
    // The caret of a text selection in this frame goes on after what came.
    if (p->textShape == shape_ && p->textStart >= at)
        p->textStart += added;
    TextChanged(p, *s);
    return present::TextRange(p, slide_, shape_, at, added);
}

// ---------------------------------------------------------------- Font

QString Font::Name() const
{
    ShapeItem* s = TextShape(Live(p_), slide_, shape_);
    return s ? FormatAt(*s, start_ + (length_ > 0 ? 1 : 0)).font : QString();
}

double Font::Size() const
{
    ShapeItem* s = TextShape(Live(p_), slide_, shape_);
    return s ? FormatAt(*s, start_ + (length_ > 0 ? 1 : 0)).size : 0;
}

bool Font::Name(const QString& v)
{
    auto p = Live(p_);
    ShapeItem* s = TextShape(p, slide_, shape_);
    if (!s)
        return false;
    if (v.trimmed().isEmpty() || v.size() > 64)
        return p->fail(QStringLiteral("字体名称无效"));
    int start = start_, length = length_;
    Clamp(*s, start, length);
    FormatFrameText(*s, start, start + length, [&](CharFormat& f) {
        f.font = v;
        f.set |= CharFormat::Font;
    });
    TextChanged(p, *s);
    return true;
}

bool Font::Size(double v)
{
    auto p = Live(p_);
    ShapeItem* s = TextShape(p, slide_, shape_);
    if (!s)
        return false;
    if (!std::isfinite(v) || v < 1 || v > 4000)
        return p->fail(QStringLiteral("字号超出范围：%1").arg(v));
    int start = start_, length = length_;
    Clamp(*s, start, length);
    FormatFrameText(*s, start, start + length, [&](CharFormat& f) {
        f.size = v;
        f.set |= CharFormat::Size;
    });
    TextChanged(p, *s);
    return true;
}

} // namespace present
