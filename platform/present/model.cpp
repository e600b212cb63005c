#include "platform/present/model.h"
#include "platform/word/model.h"
#include "platform/word/omml.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImageReader>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace present {

SlideItem* PresModel::slideById(int id)
{
    for (SlideItem& s : slides)
        if (s.id == id)
            return &s;
    return nullptr;
}

int PresModel::slideIndex(int id) const
{
    for (size_t i = 0; i < slides.size(); ++i)
        if (slides[i].id == id)
            return int(i);
    return -1;
}

int PresModel::shapeCount() const
{
    int n = 0;
    std::function<void(const std::vector<ShapeItem>&)> count = [&](const std::vector<ShapeItem>& v) {
        for (const ShapeItem& s : v) {
            ++n;
            count(s.children);
        }
    };
    for (const SlideItem& s : slides)
        count(s.shapes);
    return n;
}

namespace {

ShapeItem* FindIn(std::vector<ShapeItem>& v, int id, std::vector<ShapeItem>** parent)
{
    for (ShapeItem& s : v) {
        if (s.id == id) {
            if (parent)
                *parent = &v;
            return &s;
        }
        if (ShapeItem* c = FindIn(s.children, id, parent))
            return c;
    }
    return nullptr;
}

} // namespace

ShapeItem* FindShape(SlideItem& s, int id, std::vector<ShapeItem>** parent)
{
    return FindIn(s.shapes, id, parent);
}

void ForEachShape(std::vector<ShapeItem>& shapes, const std::function<void(ShapeItem&)>& f)
{
    for (ShapeItem& s : shapes) {
        f(s);
        ForEachShape(s.children, f);
    }
}

int NextShapeId(const SlideItem& s)
{
    int top = 1; // id 1 is the slide's shape tree
    std::function<void(const std::vector<ShapeItem>&)> walk = [&](const std::vector<ShapeItem>& v) {
        for (const ShapeItem& c : v) {
            top = std::max(top, c.id);
            walk(c.children);
        }
    };
    walk(s.shapes);
    return top + 1;
}

void FitGroup(ShapeItem& g)
{
    if (g.children.empty())
        return;
    double l = 1e300, t = 1e300, r = -1e300, b = -1e300;
    for (ShapeItem& c : g.children) {
        if (c.type == msoGroup)
            FitGroup(c);
        l = std::min(l, c.left);
        t = std::min(t, c.top);
        r = std::max(r, c.left + c.width);
        b = std::max(b, c.top + c.height);
    }
    g.left = l;
    g.top = t;
    g.width = r - l;
    g.height = b - t;
}

void MoveShape(ShapeItem& s, double dx, double dy)
{
    s.left += dx;
    s.top += dy;
    for (ShapeItem& c : s.children)
        MoveShape(c, dx, dy);
}

void SetShapeBox(ShapeItem& s, double left, double top, double width, double height)
{
    if (s.type == msoGroup && !s.children.empty()) {
        const double sx = s.width > 0 ? width / s.width : 1, sy = s.height > 0 ? height / s.height : 1;
        for (ShapeItem& c : s.children)
            SetShapeBox(c, left + (c.left - s.left) * sx, top + (c.top - s.top) * sy, c.width * sx,
                        c.height * sy);
    }
    s.left = left;
    s.top = top;
    s.width = width;
    s.height = height;
}

// ---------------------------------------------------------------- text

namespace {

// The frame as one character list: \r between paragraphs carries the paragraph's mark format.
struct Flat
{
    QString text;
    std::vector<CharFormat> formats;
    CharFormat lastEnd;
};

Flat Flatten(const ShapeItem& s)
{
    Flat f;
    for (size_t p = 0; p < s.paragraphs.size(); ++p) {
        const TextParagraph& para = s.paragraphs[p];
        for (const TextRun& r : para.runs) {
            f.text += r.text;
            f.formats.insert(f.formats.end(), size_t(r.text.size()), r.format);
        }
        if (p + 1 < s.paragraphs.size()) {
            f.text += '\r';
            f.formats.push_back(para.end);
        } else {
            f.lastEnd = para.end;
        }
    }
    return f;
}

void Rebuild(ShapeItem& s, const Flat& f)
{
    s.paragraphs.clear();
    TextParagraph cur;
    for (qsizetype i = 0; i < f.text.size(); ++i) {
        const CharFormat& fmt = f.formats[size_t(i)];
        if (f.text[i] == '\r') {
            cur.end = fmt;
            s.paragraphs.push_back(std::move(cur));
            cur = {};
            continue;
        }
        if (cur.runs.empty() || !(cur.runs.back().format == fmt))
            cur.runs.push_back({QString(), fmt});
        cur.runs.back().text += f.text[i];
    }
    cur.end = f.lastEnd;
    s.paragraphs.push_back(std::move(cur));
}

CharFormat FlatFormatAt(const Flat& f, int pos)
{
    if (f.formats.empty())
        return f.lastEnd;
    if (pos <= 0)
        return f.text[0] == '\r' ? f.formats[0] : f.formats[0];
    const int i = std::min(pos, int(f.formats.size())) - 1;
    return f.formats[size_t(i)];
}

} // namespace

QString FrameText(const ShapeItem& s)
{
    return Flatten(s).text;
}

int FrameLength(const ShapeItem& s)
{
    return int(FrameText(s).size());
}

CharFormat FormatAt(const ShapeItem& s, int pos)
{
    return FlatFormatAt(Flatten(s), pos);
}

void InsertFrameText(ShapeItem& s, int pos, const QString& text, const CharFormat* format)
{
    Flat f = Flatten(s);
    pos = std::clamp(pos, 0, int(f.text.size()));
    CharFormat fmt = format ? *format : FlatFormatAt(f, pos);
    fmt.field.clear(); // new text is plain text, even next to a field
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    t.replace('\n', '\r');
    t.remove(QChar(0));
    if (f.text.size() + t.size() > kMaxTextLength)
        t.truncate(std::max<qsizetype>(0, kMaxTextLength - f.text.size()));
    f.text.insert(pos, t);
    f.formats.insert(f.formats.begin() + pos, size_t(t.size()), fmt);
    if (f.formats.size() == size_t(t.size()))
        f.lastEnd = fmt;
    Rebuild(s, f);
}

void RemoveFrameText(ShapeItem& s, int start, int end)
{
    Flat f = Flatten(s);
    start = std::clamp(start, 0, int(f.text.size()));
    end = std::clamp(end, start, int(f.text.size()));
    if (start == end)
        return;
    f.text.remove(start, end - start);
    f.formats.erase(f.formats.begin() + start, f.formats.begin() + end);
    Rebuild(s, f);
}

void SetFrameText(ShapeItem& s, const QString& text)
{
    const CharFormat fmt = FormatAt(s, 0);
    s.paragraphs.clear();
    TextParagraph para;
    para.end = fmt;
    s.paragraphs.push_back(std::move(para));
    InsertFrameText(s, 0, text, &fmt);
}

void FormatFrameText(ShapeItem& s, int start, int end, const std::function<void(CharFormat&)>& fn)
{
    Flat f = Flatten(s);
    start = std::clamp(start, 0, int(f.text.size()));
    end = std::clamp(end, start, int(f.text.size()));
    if (start == end && !f.text.isEmpty())
        return;
    for (int i = start; i < end; ++i)
        fn(f.formats[size_t(i)]);
    // A range reaching the end takes the last paragraph mark with it, as typing after it would.
    if (end == int(f.text.size()))
        fn(f.lastEnd);
    Rebuild(s, f);
}

// ---------------------------------------------------------------- layout

namespace {

// A device of 72 dots per inch: laid out on it, a text document measures in points.
QPaintDevice* PointDevice()
{
    static QImage* img = [] {
        auto* i = new QImage(1, 1, QImage::Format_ARGB32);
        i->setDotsPerMeterX(qRound(72 / 0.0254));
        i->setDotsPerMeterY(qRound(72 / 0.0254));
        return i;
    }();
    return img;
}

// What the model keeps of a run or a paragraph beyond what the text document shows, carried
// through editing in the document's formats.
enum {
    kPropSet = QTextFormat::UserProperty + 101,
    kPropRPr,
    kPropField,
    kPropPPr,
    kPropAlign,
    kPropBullet,
    kPropMarL,
    kPropIndent,
};

QTextCharFormat QtFormat(const CharFormat& c)
{
    QTextCharFormat f;
    f.setFontFamilies({c.font});
    f.setFontPointSize(std::clamp(c.size, 1.0, 4000.0));
    f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(c.italic);
    f.setFontUnderline(c.underline);
    if (c.colour.isValid())
        f.setForeground(c.colour);
    f.setProperty(kPropSet, int(c.set));
    if (!c.rPr.isEmpty())
        f.setProperty(kPropRPr, c.rPr);
    if (!c.field.isEmpty())
        f.setProperty(kPropField, c.field);
    return f;
}

CharFormat OurFormat(const QTextCharFormat& f)
{
    CharFormat c;
    const QStringList fams = f.fontFamilies().toStringList();
    if (!fams.isEmpty() && !fams.first().isEmpty())
        c.font = fams.first();
    if (f.fontPointSize() > 0)
        c.size = f.fontPointSize();
    c.bold = f.fontWeight() >= QFont::Bold;
    c.italic = f.fontItalic();
    c.underline = f.fontUnderline();
    if (f.hasProperty(QTextFormat::ForegroundBrush))
        c.colour = f.foreground().color();
    if (f.hasProperty(kPropSet))
        c.set = quint8(f.intProperty(kPropSet));
    c.rPr = f.stringProperty(kPropRPr);
    c.field = f.stringProperty(kPropField);
    return c;
}

QTextBlockFormat QtBlock(const TextParagraph& p)
{
    QTextBlockFormat b;
    if (p.align)
        b.setAlignment(Qt::Alignment(p.align));
    if (!p.pPr.isEmpty())
        b.setProperty(kPropPPr, p.pPr);
    b.setProperty(kPropAlign, p.align);
    // A bulleted paragraph's text starts at the margin, its bullet at the first line's indent.
    b.setLeftMargin(std::max(0.0, p.marL));
    b.setTextIndent(p.bullet.isEmpty() ? std::max(-p.marL, p.indent) : 0);
    b.setProperty(kPropBullet, p.bullet);
    b.setProperty(kPropMarL, p.marL);
    b.setProperty(kPropIndent, p.indent);
    return b;
}

} // namespace

void FrameToDocument(const ShapeItem& s, QTextDocument& d)
{
    d.clear();
    d.documentLayout()->setPaintDevice(PointDevice());
    d.setDocumentMargin(0);
    const double w = TextWidth(s);
    d.setTextWidth(w > 0 ? w : -1);
    QTextCursor c(&d);
    for (size_t p = 0; p < s.paragraphs.size(); ++p) {
        const TextParagraph& para = s.paragraphs[p];
        if (p > 0)
            c.insertBlock(QtBlock(para), QtFormat(s.paragraphs[p - 1].end));
        else
            c.setBlockFormat(QtBlock(para));
        c.setBlockCharFormat(QtFormat(para.end));
        for (const TextRun& r : para.runs)
            c.insertText(QString(r.text).replace(QChar(kLineBreak), QChar::LineSeparator),
                         QtFormat(r.format));
        c.setCharFormat(QtFormat(para.end));
    }
}

void DocumentToFrame(const QTextDocument& d, ShapeItem& s)
{
    s.paragraphs.clear();
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        TextParagraph para;
        para.end = OurFormat(b.charFormat());
        para.pPr = b.blockFormat().stringProperty(kPropPPr);
        para.align = b.blockFormat().intProperty(kPropAlign);
        para.bullet = b.blockFormat().stringProperty(kPropBullet);
        para.marL = b.blockFormat().doubleProperty(kPropMarL);
        para.indent = b.blockFormat().doubleProperty(kPropIndent);
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            QString t = fr.text();
            t.replace(QChar::LineSeparator, QChar(kLineBreak));
            para.runs.push_back({t, OurFormat(fr.charFormat())});
        }
        // A paragraph mark of its own, as read, stays; a new one follows the text before it.
        if (!para.runs.empty() && para.end.rPr.isEmpty())
            para.end = para.runs.back().format;
        s.paragraphs.push_back(std::move(para));
    }
    if (s.paragraphs.empty())
        s.paragraphs.push_back({});
}

double TextWidth(const ShapeItem& s)
{
    return s.wrap ? std::max(1.0, s.width - s.insetL - s.insetR) : 0;
}

QTextCharFormat TypedFormat(const QTextCharFormat& at)
{
    QTextCharFormat f = at;
    f.clearProperty(kPropField);
    return f;
}

QString BulletOf(const QTextBlock& b, double* x)
{
    const QTextBlockFormat f = b.blockFormat();
    *x = f.doubleProperty(kPropMarL) + f.doubleProperty(kPropIndent);
    return f.stringProperty(kPropBullet);
}

void FitTextHeight(ShapeItem& s)
{
    if (s.type != msoTextBox || s.equation || !s.autoFit)
        return;
    QTextDocument d;
    FrameToDocument(s, d);
    s.height = d.size().height() + s.insetT + s.insetB;
}

QImage PictureImage(const QByteArray& bytes)
{
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    QImageReader r(&buf);
    const QSize size = r.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > word::kMaxPreviewPixels)
        return {};
    return r.read();
}

QByteArray PngBytes(const QImage& img)
{
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return out;
}

void SetPictureBytes(ShapeItem& s, const QByteArray& bytes, const QImage& img)
{
    if (bytes.startsWith("\x89PNG")) {
        s.picture = bytes;
        s.pictureType = QStringLiteral("png");
    } else if (bytes.startsWith("\xFF\xD8\xFF")) {
        s.picture = bytes;
        s.pictureType = QStringLiteral("jpeg");
    } else if (bytes.startsWith("GIF8")) {
        s.picture = bytes;
        s.pictureType = QStringLiteral("gif");
    } else {
        s.picture = PngBytes(img);
        s.pictureType = QStringLiteral("png");
    }
}

QImage EquationImage(const QString& linear, double pointSize)
{
    QFont f;
    f.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("宋体")});
    f.setPointSizeF(pointSize);
    const QString code = linear.trimmed().isEmpty() ? QStringLiteral("EQ \u25A1")
                                                    : word::MathToEqCode(word::ParseLinearMath(linear));
    return word::RenderEq(code, f);
}

} // namespace present
