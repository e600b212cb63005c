#include "platform/present/paste.h"
#include "platform/present/types.h"
#include "platform/word/docx.h"
#include "platform/word/drawing.h"
#include "platform/word/eqparse.h"
#include "platform/word/fragment.h"
#include "platform/word/omml.h"
#include "platform/word/shapexml.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

namespace present {

namespace {

constexpr int kMaxPieces = 1000;

CharFormat FormatOf(const QTextCharFormat& f)
{
    CharFormat c;
    QString face = f.property(word::P_EastAsiaFont).toString();
    if (face.isEmpty()) {
        const QStringList fams = f.fontFamilies().toStringList();
        if (!fams.isEmpty())
            face = fams.first();
    }
    if (!face.isEmpty())
        c.font = face.left(64);
    if (f.fontPointSize() >= 1 && f.fontPointSize() <= 4000)
        c.size = f.fontPointSize();
    c.bold = f.fontWeight() >= QFont::Bold;
    c.italic = f.fontItalic();
    return c;
}

// A text box as wide as its longest line (within most of the slide) and as high as its text.
ShapeItem TextBox(std::vector<TextParagraph> paras, const PresModel& m)
{
    ShapeItem s;
    s.type = msoTextBox;
    s.paragraphs = std::move(paras);
    s.width = m.slideWidth * 0.9;
    QTextDocument d;
    FrameToDocument(s, d);
    const double ideal = d.idealWidth() + 2 * kInsetX + 1;
    s.width = std::min(m.slideWidth * 0.9, ideal);
    // Lines that fit stay whole, in readers whose fonts run a little wider too.
    s.wrap = ideal > m.slideWidth * 0.9;
    FitTextHeight(s);
    return s;
}

ShapeItem Picture(const QImage& img, QSizeF points = {})
{
    ShapeItem s;
    s.type = msoPicture;
    SetPictureBytes(s, QByteArray(), img);
    if (points.isEmpty())
        points = QSizeF(img.width() * 0.75, img.height() * 0.75);
    s.width = std::min(points.width(), kMaxCoordinate);
    s.height = std::min(points.height(), kMaxCoordinate);
    return s;
}

ShapeItem Equation(const QString& linear)
{
    ShapeItem s;
    s.type = msoEmbeddedOLEObject;
    s.equation = true;
    s.linear = linear;
    const QImage img = EquationImage(linear);
    s.width = std::max(10.0, img.width() * 0.75);
    s.height = std::max(10.0, img.height() * 0.75);
    return s;
}

bool HasText(const std::vector<TextParagraph>& paras)
{
    for (const TextParagraph& p : paras)
        for (const TextRun& r : p.runs)
            if (!r.text.trimmed().isEmpty())
                return true;
    return false;
}

// A floating shape of the word processor: a text box stays one, anything else comes as its picture.
bool FloatingShape(word::DocModel& src, const QTextCharFormat& f, const PresModel& m, ShapeItem& out)
{
    word::ShapeData sd;
    if (!word::ParseShapeXml(f.property(word::P_ObjXml).toString(), sd))
        return false;
    const double w = std::clamp(sd.width, 1.0, kMaxCoordinate),
                 h = std::clamp(sd.height, 1.0, kMaxCoordinate);
    if (sd.type == word::msoTextBox) {
        std::vector<TextParagraph> paras;
        for (const QString& line : sd.text.split('\r')) {
            TextParagraph p;
            if (!line.isEmpty())
                p.runs.push_back({line, CharFormat()});
            paras.push_back(p);
        }
        out = TextBox(paras, m);
        out.width = w;
        out.wrap = true;
        FitTextHeight(out);
        return true;
    }
    QImage img = src.objectImage(f.property(word::P_ObjId).toInt());
    if (img.isNull() && w * h < 4e6) {
        img = QImage(QSize(int(w * 4 / 3) + 2, int(h * 4 / 3) + 2), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        if (!word::PaintDrawnShape(p, sd, QRectF(1, 1, w * 4 / 3, h * 4 / 3), 4.0 / 3))
            img = QImage();
    }
    if (img.isNull())
        return false;
    out = Picture(img, QSizeF(w, h));
    return true;
}

bool FromFragment(const QByteArray& docx, const PresModel& m, std::vector<ShapeItem>& out, QString* error)
{
    word::DocModel src;
    QString err;
    if (!word::ReadDocx(docx, src, &err)) {
        *error = QStringLiteral("剪贴板上的内容已损坏：%1").arg(err);
        return false;
    }
    std::vector<TextParagraph> text;
    int eqField = 0; // the EQ field whose fragments are being passed
    int lost = 0;    // pieces that cannot become a shape
    const auto flush = [&] {
        // The paragraph marks round an object belong to no piece.
        while (!text.empty() && text.back().runs.empty())
            text.pop_back();
        while (!text.empty() && text.front().runs.empty())
            text.erase(text.begin());
        if (HasText(text) && int(out.size()) < kMaxPieces)
            out.push_back(TextBox(std::move(text), m));
        else if (HasText(text))
            ++lost;
        text.clear();
    };
    for (QTextBlock b = src.body()->begin(); b.isValid(); b = b.next()) {
        text.push_back({});
        text.back().end = FormatOf(b.charFormat());
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const QTextCharFormat f = fr.charFormat();
            const int kind = f.property(word::P_ObjKind).toInt();
            if (f.property(word::P_Hidden).toBool() || kind == word::Obj_Break)
                continue;
            const int field = f.property(word::P_FieldId).toInt();
            if (field && field == eqField)
                continue;
            bool plain = false;
            word::MathNode math;
            if (field &&
                word::FieldTypeOfCode(f.property(word::P_FieldCode).toString()) == word::wdFieldFormula) {
                // A slide holds equations, not fields: the EQ field comes as the equation it shows.
                eqField = field;
                math = word::eq::ResultMath(f.property(word::P_FieldCode).toString(), &plain);
                if (plain) {
                    QString t;
                    for (const word::MathNode& k : math.kids)
                        t += k.text;
                    if (!t.isEmpty())
                        text.back().runs.push_back({t, FormatOf(f)});
                    continue;
                }
            } else if (f.property(word::P_FieldEmpty).toBool()) {
                continue; // the mark of a field without a result shows nothing
            } else if (kind == word::Obj_None) {
                QString t = fr.text();
                t.remove(QChar(1));
                t.remove(QChar(0x200B));
                t.replace(QChar::LineSeparator, QChar(kLineBreak));
                t.replace(QChar(11), QChar(kLineBreak));
                if (!t.isEmpty())
                    text.back().runs.push_back({t, FormatOf(f)});
                continue;
            }
            if (int(out.size()) >= kMaxPieces) {
                ++lost;
                continue;
            }
            // An object ends the text before it, which becomes a text box of its own.
            flush();
            text.push_back({});
            ShapeItem piece;
            bool ok = false;
            if (eqField == field && field) {
                piece = Equation(word::MathToLinear(math));
                ok = true;
            } else if (kind == word::Obj_Math) {
                QString linear = f.property(word::P_ObjText).toString();
                if (linear.isEmpty())
                    linear = word::MathToLinear(word::OmmlToMath(f.property(word::P_ObjXml).toString()));
                piece = Equation(linear);
                ok = true;
            } else if (kind == word::Obj_Anchor) {
                ok = FloatingShape(src, f, m, piece);
            } else {
                const int id = f.property(word::P_ObjId).toInt();
                const QImage img = src.objectImage(id);
                if (!img.isNull()) {
                    const QSizeF size = src.objects.value(id).size;
                    piece = Picture(img, size);
                    ok = true;
                }
            }
            if (ok)
                out.push_back(std::move(piece));
            else
                ++lost;
        }
    }
    flush();
    // Half a formula is a wrong formula: nothing goes on the slide rather than part of it.
    if (lost > 0) {
        out.clear();
        *error = QStringLiteral("剪贴板上有%1个部分（图形或对象）不能放到幻灯片上，没有粘贴。").arg(lost);
        return false;
    }
    if (out.empty()) {
        *error = QStringLiteral("剪贴板上没有可以粘贴的内容");
        return false;
    }
    return true;
}

// Pasted pieces stand side by side in the middle of the slide.
void Place(std::vector<ShapeItem>& items, const PresModel& m)
{
    double total = 0;
    for (const ShapeItem& s : items)
        total += s.width;
    double x = std::max(0.0, (m.slideWidth - total) / 2);
    for (ShapeItem& s : items) {
        MoveShape(s, x - s.left, std::max(0.0, (m.slideHeight - s.height) / 2) - s.top);
        x += s.width;
    }
}

QImage ImageOf(const QMimeData* mime)
{
    if (mime->hasImage()) {
        const QImage img = qvariant_cast<QImage>(mime->imageData());
        if (!img.isNull() && qint64(img.width()) * img.height() <= word::kMaxPreviewPixels)
            return img;
    }
    return {};
}

} // namespace

bool ShapesFromMime(const QMimeData* mime, int dataType, const PresModel& m, std::vector<ShapeItem>& out,
                    QString* error)
{
    out.clear();
    if (!mime) {
        *error = QStringLiteral("剪贴板是空的");
        return false;
    }
    const bool pictureOnly = dataType >= ppPasteBitmap && dataType <= ppPastePNG;
    if (dataType != ppPasteDefault && dataType != ppPasteShape && dataType != ppPasteText && !pictureOnly) {
        *error = QStringLiteral("不支持的粘贴格式：%1").arg(dataType);
        return false;
    }
    bool ok = false;
    if (dataType != ppPasteText && !pictureOnly && mime->hasFormat(word::kFragmentMime)) {
        ok = FromFragment(mime->data(word::kFragmentMime), m, out, error);
        if (!ok)
            return false;
    }
    if (!ok && dataType != ppPasteText) {
        QImage img = ImageOf(mime);
        if (img.isNull() && mime->hasUrls())
            for (const QUrl& u : mime->urls())
                if (u.isLocalFile()) {
                    QFile f(u.toLocalFile());
                    if (f.size() <= 64LL << 20 && f.open(QIODevice::ReadOnly) &&
                        !(img = PictureImage(f.readAll())).isNull())
                        break;
                }
        if (!img.isNull()) {
            ShapeItem s = Picture(img);
            // Too large for the slide: scaled down to it, as PowerPoint does.
            const double k = std::min(
                {1.0, m.slideWidth / std::max(1.0, s.width), m.slideHeight / std::max(1.0, s.height)});
            s.width *= k;
            s.height *= k;
            out.push_back(std::move(s));
            ok = true;
        } else if (pictureOnly) {
            *error = QStringLiteral("剪贴板上没有图片");
            return false;
        }
    }
    if (!ok && mime->hasText() && !mime->text().isEmpty()) {
        ShapeItem probe;
        probe.paragraphs.push_back({});
        InsertFrameText(probe, 0, mime->text());
        out.push_back(TextBox(std::move(probe.paragraphs), m));
        ok = true;
    }
    if (!ok) {
        *error = QStringLiteral("剪贴板上没有可以粘贴的内容");
        return false;
    }
    Place(out, m);
    return true;
}

bool ShapesFromClipboard(int dataType, const PresModel& m, std::vector<ShapeItem>& out, QString* error)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        *error = QStringLiteral("没有可用的剪贴板");
        return false;
    }
    return ShapesFromMime(QGuiApplication::clipboard()->mimeData(), dataType, m, out, error);
}

} // namespace present
