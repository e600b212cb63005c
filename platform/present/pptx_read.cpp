// Reading a .pptx package: the slides in their order, with text boxes and placeholders, pictures,
// equations and groups. What the model has no place for (tables, charts, drawn shapes, notes)
// is left out; counts, nesting and sizes are bounded.
#include "platform/present/pptx.h"
#include "platform/word/docx.h"
#include "platform/word/omml.h"
#include "platform/word/xmlutil.h"

#include <QBuffer>
#include <QFile>
#include <QMap>
#include <QSet>
#include <cmath>
#include <cstring>
#include <pugixml.hpp>

namespace present {

namespace {

using word::LocalChild;
using word::LocalName;

QString Attr(pugi::xml_node n, const char* local)
{
    for (pugi::xml_attribute a : n.attributes()) {
        const char* name = a.name();
        const char* colon = std::strchr(name, ':');
        if (std::strcmp(colon ? colon + 1 : name, local) == 0)
            return QString::fromUtf8(a.value());
    }
    return {};
}

// A relationship attribute (r:id, r:embed), told from a plain id by its prefix.
QString RelId(pugi::xml_node n, const char* local)
{
    for (pugi::xml_attribute a : n.attributes()) {
        const char* colon = std::strchr(a.name(), ':');
        if (colon && std::strcmp(colon + 1, local) == 0)
            return QString::fromUtf8(a.value());
    }
    return {};
}

double Points(const QString& emu)
{
    bool ok = false;
    const double v = emu.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return 0;
    return std::clamp(v / 12700, -kMaxCoordinate, kMaxCoordinate);
}

// "../media/image1.png" seen from "ppt/slides/slide1.xml" is "ppt/media/image1.png".
QString Resolve(const QString& fromPart, const QString& target)
{
    if (target.startsWith('/'))
        return target.mid(1);
    QStringList path = fromPart.split('/');
    path.removeLast();
    for (const QString& seg : target.split('/')) {
        if (seg == "..") {
            if (!path.isEmpty())
                path.removeLast();
        } else if (!seg.isEmpty() && seg != ".") {
            path << seg;
        }
    }
    return path.join('/');
}

QString RelsPart(const QString& part)
{
    const qsizetype slash = part.lastIndexOf('/');
    return part.left(slash + 1) + "_rels/" + part.mid(slash + 1) + ".rels";
}

QMap<QString, QString> ReadRels(const QMap<QString, QByteArray>& parts, const QString& part)
{
    QMap<QString, QString> out;
    const QByteArray bytes = parts.value(RelsPart(part));
    pugi::xml_document d;
    if (bytes.isEmpty() || !d.load_buffer(bytes.constData(), size_t(bytes.size())))
        return out;
    for (pugi::xml_node r : d.document_element().children()) {
        if (Attr(r, "TargetMode").compare("External", Qt::CaseInsensitive) == 0)
            continue;
        out.insert(Attr(r, "Id"), Resolve(part, Attr(r, "Target")));
    }
    return out;
}

struct Box
{
    double left = 0, top = 0, width = 0, height = 0;
    bool found = false;
};

Box ReadXfrm(pugi::xml_node spPr)
{
    Box b;
    pugi::xml_node x = LocalChild(spPr, "xfrm");
    if (!x)
        return b;
    pugi::xml_node off = LocalChild(x, "off"), ext = LocalChild(x, "ext");
    b.left = Points(Attr(off, "x"));
    b.top = Points(Attr(off, "y"));
    b.width = std::max(0.0, Points(Attr(ext, "cx")));
    b.height = std::max(0.0, Points(Attr(ext, "cy")));
    b.found = off || ext;
    return b;
}

class SlideReader
{
public:
    SlideReader(const QMap<QString, QByteArray>& parts, const QString& part, const PresModel& m, int& budget)
        : parts_(parts), rels_(ReadRels(parts, part)), model_(m), budget_(budget)
    {
    }

    void tree(pugi::xml_node parent, std::vector<ShapeItem>& out, int depth)
    {
        if (depth > kMaxGroupDepth)
            return;
        for (pugi::xml_node n : parent.children()) {
            if (budget_ <= 0)
                return;
            ShapeItem s;
            if (element(n, s, depth)) {
                --budget_;
                out.push_back(std::move(s));
            }
        }
    }

private:
    bool element(pugi::xml_node n, ShapeItem& s, int depth)
    {
        const QString name = LocalName(n);
        if (name == "AlternateContent") {
            for (pugi::xml_node c : n.children()) {
                const bool choice = LocalName(c) == "Choice";
                if (choice && !Attr(c, "Requires").split(' ').contains("a14"))
                    continue;
                for (pugi::xml_node k : c.children())
                    if (element(k, s, depth))
                        return true;
                if (choice)
                    break;
            }
            return false;
        }
        if (name == "sp")
            return textShape(n, s);
        if (name == "pic")
            return picture(n, s);
        if (name == "grpSp")
            return group(n, s, depth);
        return false;
    }

    void identity(pugi::xml_node nv, ShapeItem& s)
    {
        pugi::xml_node c = LocalChild(nv, "cNvPr");
        s.id = Attr(c, "id").toInt();
        s.name = Attr(c, "name").left(255);
    }

    bool textShape(pugi::xml_node n, ShapeItem& s)
    {
        pugi::xml_node nv = LocalChild(n, "nvSpPr");
        identity(nv, s);
        const Box b = ReadXfrm(LocalChild(n, "spPr"));
        pugi::xml_node ph = LocalChild(LocalChild(nv, "nvPr"), "ph");
        pugi::xml_node body = LocalChild(n, "txBody");
        if (ph) {
            s.type = msoPlaceholder;
            s.placeholder = Attr(ph, "type");
            if (s.placeholder.isEmpty())
                s.placeholder = QStringLiteral("body");
        } else if (Attr(LocalChild(nv, "cNvSpPr"), "txBox") == "1" || body) {
            s.type = msoTextBox;
        } else {
            s.type = msoAutoShape;
        }
        if (b.found) {
            s.left = b.left;
            s.top = b.top;
            s.width = b.width;
            s.height = b.height;
        } else {
            // A placeholder placed by its layout: where the layouts usually put one.
            const bool title = s.placeholder.contains("itle");
            s.left = model_.slideWidth * 0.075;
            s.width = model_.slideWidth * 0.85;
            s.top = title ? model_.slideHeight * 0.06 : model_.slideHeight * 0.25;
            s.height = title ? model_.slideHeight * 0.2 : model_.slideHeight * 0.65;
        }
        text(body, s);
        return true;
    }

    void text(pugi::xml_node body, ShapeItem& s)
    {
        qsizetype length = 0;
        for (pugi::xml_node p : body.children()) {
            if (LocalName(p) != "p")
                continue;
            TextParagraph para;
            runs(p, s, para, length);
            if (s.equation)
                return;
            s.paragraphs.push_back(std::move(para));
        }
        if (s.paragraphs.empty())
            s.paragraphs.push_back({});
    }

    void runs(pugi::xml_node parent, ShapeItem& s, TextParagraph& para, qsizetype& length)
    {
        for (pugi::xml_node r : parent.children()) {
            const QString name = LocalName(r);
            if (name == "m" || name == "oMathPara" || name == "oMath") {
                // Office Math: the shape is an equation.
                s.equation = true;
                s.type = msoEmbeddedOLEObject;
                s.linear = word::MathToLinear(
                    word::OmmlToMath(word::NodeXml(r.first_child() && name == "m" ? r.first_child() : r)));
                s.paragraphs.clear();
                return;
            }
            if (name == "AlternateContent") {
                pugi::xml_node choice = LocalChild(r, "Choice");
                runs(choice ? choice : LocalChild(r, "Fallback"), s, para, length);
                if (s.equation)
                    return;
                continue;
            }
            if (name == "endParaRPr") {
                para.end = format(r, para.end);
                continue;
            }
            if (name != "r" && name != "fld" && name != "br")
                continue;
            const CharFormat f = format(LocalChild(r, "rPr"), CharFormat());
            QString t = name == "br" ? QString(QChar(kLineBreak))
                                     : word::CleanText(QString::fromUtf8(LocalChild(r, "t").text().get()));
            if (length + t.size() > kMaxTextLength)
                t.truncate(std::max<qsizetype>(0, kMaxTextLength - length));
            length += t.size();
            if (t.isEmpty())
                continue;
            if (!para.runs.empty() && para.runs.back().format == f)
                para.runs.back().text += t;
            else
                para.runs.push_back({t, f});
            para.end = f;
        }
    }

    static CharFormat format(pugi::xml_node rPr, CharFormat f)
    {
        if (!rPr)
            return f;
        const QString sz = Attr(rPr, "sz");
        if (!sz.isEmpty()) {
            bool ok = false;
            const int v = sz.toInt(&ok);
            if (ok && v >= 100 && v <= 400000)
                f.size = v / 100.0;
        }
        const QString b = Attr(rPr, "b"), i = Attr(rPr, "i");
        if (!b.isEmpty())
            f.bold = b == "1" || b == "true";
        if (!i.isEmpty())
            f.italic = i == "1" || i == "true";
        for (const char* which : {"latin", "ea"}) {
            const QString face = Attr(LocalChild(rPr, which), "typeface").left(64);
            if (!face.isEmpty() && !face.startsWith('+')) {
                f.font = face;
                break;
            }
        }
        return f;
    }

    bool picture(pugi::xml_node n, ShapeItem& s)
    {
        identity(LocalChild(n, "nvPicPr"), s);
        s.type = msoPicture;
        const Box b = ReadXfrm(LocalChild(n, "spPr"));
        s.left = b.left;
        s.top = b.top;
        s.width = b.width;
        s.height = b.height;
        const QByteArray bytes =
            parts_.value(rels_.value(RelId(LocalChild(LocalChild(n, "blipFill"), "blip"), "embed")));
        const QImage img = PictureImage(bytes);
        if (img.isNull())
            return false; // a picture we cannot show (a metafile, a broken part) is left out
        SetPictureBytes(s, bytes, img);
        return true;
    }

    bool group(pugi::xml_node n, ShapeItem& s, int depth)
    {
        identity(LocalChild(n, "nvGrpSpPr"), s);
        s.type = msoGroup;
        pugi::xml_node spPr = LocalChild(n, "grpSpPr");
        const Box b = ReadXfrm(spPr);
        pugi::xml_node x = LocalChild(spPr, "xfrm");
        const double chX = Points(Attr(LocalChild(x, "chOff"), "x")),
                     chY = Points(Attr(LocalChild(x, "chOff"), "y"));
        const double chW = Points(Attr(LocalChild(x, "chExt"), "cx")),
                     chH = Points(Attr(LocalChild(x, "chExt"), "cy"));
        tree(n, s.children, depth + 1);
        if (s.children.empty())
            return false;
        // Members are kept in slide positions: map the group's child space onto its box.
        if (b.found && LocalChild(x, "chExt")) {
            const double sx = chW > 0 ? b.width / chW : 1, sy = chH > 0 ? b.height / chH : 1;
            std::function<void(ShapeItem&)> place = [&](ShapeItem& c) {
                SetShapeBox(c, b.left + (c.left - chX) * sx, b.top + (c.top - chY) * sy, c.width * sx,
                            c.height * sy);
            };
            for (ShapeItem& c : s.children)
                place(c);
        }
        FitGroup(s);
        return true;
    }

    const QMap<QString, QByteArray>& parts_;
    QMap<QString, QString> rels_;
    const PresModel& model_;
    int& budget_;
};

// Ids must be unique on a slide: shapes are found by them.
void MakeIdsUnique(SlideItem& slide)
{
    QSet<int> seen;
    std::vector<ShapeItem*> again;
    ForEachShape(slide.shapes, [&](ShapeItem& s) {
        if (s.id < 2 || seen.contains(s.id))
            again.push_back(&s);
        else
            seen.insert(s.id);
    });
    int next = NextShapeId(slide);
    for (ShapeItem* s : again)
        s->id = next++;
    ForEachShape(slide.shapes, [](ShapeItem& s) {
        if (s.name.isEmpty())
            s.name = QStringLiteral("形状 %1").arg(s.id - 1);
    });
}

} // namespace

bool ReadPptx(const QByteArray& data, PresModel& m, QString* error)
{
    m = PresModel();
    QMap<QString, QByteArray> parts;
    QString err;
    if (!word::ReadZip(data, parts, &err, kMaxPresentationPackage)) {
        *error = err.replace(QStringLiteral("文档包"), QStringLiteral("演示文稿"));
        return false;
    }
    QString main;
    {
        pugi::xml_document d;
        const QByteArray rels = parts.value("_rels/.rels");
        if (!rels.isEmpty() && d.load_buffer(rels.constData(), size_t(rels.size())))
            for (pugi::xml_node r : d.document_element().children())
                if (Attr(r, "Type").endsWith("/officeDocument"))
                    main = Resolve(QString(), Attr(r, "Target"));
        if (main.isEmpty())
            main = QStringLiteral("ppt/presentation.xml");
    }
    pugi::xml_document pres;
    const QByteArray presBytes = parts.value(main);
    if (presBytes.isEmpty() || !pres.load_buffer(presBytes.constData(), size_t(presBytes.size())) ||
        LocalName(pres.document_element()) != "presentation") {
        *error = QStringLiteral("文件不是演示文稿，或演示文稿已损坏");
        return false;
    }
    pugi::xml_node root = pres.document_element();
    pugi::xml_node size = LocalChild(root, "sldSz");
    if (size) {
        const double w = Points(Attr(size, "cx")), h = Points(Attr(size, "cy"));
        if (w >= 1 && h >= 1) {
            m.slideWidth = w;
            m.slideHeight = h;
        }
    }
    const QMap<QString, QString> rels = ReadRels(parts, main);
    int budget = kMaxShapes;
    for (pugi::xml_node id : LocalChild(root, "sldIdLst").children()) {
        if (int(m.slides.size()) >= kMaxSlides)
            break;
        const QString part = rels.value(RelId(id, "id"));
        const QByteArray bytes = parts.value(part);
        pugi::xml_document sd;
        if (bytes.isEmpty() || !sd.load_buffer(bytes.constData(), size_t(bytes.size())))
            continue; // a missing or broken slide is left out, the others are read
        SlideItem slide;
        bool ok = false;
        const int sid = QString::fromUtf8(id.attribute("id").value()).toInt(&ok);
        slide.id = ok && sid >= 256 ? sid : m.nextSlideId;
        for (const SlideItem& other : m.slides)
            if (other.id == slide.id)
                slide.id = m.nextSlideId;
        m.nextSlideId = std::max(m.nextSlideId, slide.id + 1);
        SlideReader r(parts, part, m, budget);
        r.tree(LocalChild(LocalChild(sd.document_element(), "cSld"), "spTree"), slide.shapes, 0);
        MakeIdsUnique(slide);
        m.slides.push_back(std::move(slide));
    }
    return true;
}

bool LoadPresentationFile(const QString& path, PresModel& m, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("无法打开文件：%1").arg(path);
        return false;
    }
    if (f.size() > kMaxPresentationPackage) {
        *error = QStringLiteral("文件过大：%1").arg(path);
        return false;
    }
    if (word::SniffContent(f.peek(8)) != word::FileKind::Zip) {
        *error = QStringLiteral("文件不是演示文稿：%1").arg(path);
        return false;
    }
    return ReadPptx(f.readAll(), m, error);
}

} // namespace present
