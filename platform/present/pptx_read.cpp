// Reading a .pptx package: the slides in their order, with text boxes and placeholders, pictures,
// equations, groups and drawn shapes, and every other object of the shape tree kept as it came
// (tables, charts, SmartArt, OLE objects, connectors). The whole package is kept for writing it
// back; counts, nesting and sizes are bounded.
#include "platform/present/pptx.h"
#include "platform/present/pptx_inherit.h"
#include "platform/present/pptx_xml.h"
#include "platform/word/docx.h"
#include "platform/word/omml.h"
#include "platform/word/xmlrules.h"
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

double Points(const QString& emu)
{
    bool ok = false;
    const double v = emu.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return 0;
    return std::clamp(v / kEmuPerPoint, -kMaxCoordinate, kMaxCoordinate);
}

struct Box
{
    double left = 0, top = 0, width = 0, height = 0, rotation = 0;
    bool found = false;
};

Box ReadXfrm(pugi::xml_node x)
{
    Box b;
    if (!x)
        return b;
    pugi::xml_node off = LocalChild(x, "off"), ext = LocalChild(x, "ext");
    b.left = Points(Attr(off, "x"));
    b.top = Points(Attr(off, "y"));
    b.width = std::max(0.0, Points(Attr(ext, "cx")));
    b.height = std::max(0.0, Points(Attr(ext, "cy")));
    const double rot = Attr(x, "rot").toDouble() / 60000;
    b.rotation = std::isfinite(rot) ? std::fmod(rot, 360) : 0;
    b.found = off || ext;
    return b;
}

void Place(ShapeItem& s, const Box& b)
{
    s.left = b.left;
    s.top = b.top;
    s.width = b.width;
    s.height = b.height;
    s.rotation = b.rotation;
}

ShapeOrigin& Origin(ShapeItem& s)
{
    if (!s.origin)
        s.origin = std::make_shared<ShapeOrigin>();
    return const_cast<ShapeOrigin&>(*s.origin); // made here, not yet shared
}

// A solid fill's colour; a theme colour shows as `theme`.
QColor ColourOf(pugi::xml_node fillParent, const QColor& theme = QColor(68, 114, 196))
{
    pugi::xml_node solid = LocalChild(fillParent, "solidFill");
    if (!solid)
        return {};
    const QString rgb = Attr(LocalChild(solid, "srgbClr"), "val");
    if (rgb.size() == 6)
        return QColor(QStringLiteral("#") + rgb);
    return theme;
}

// What the window calls an object it keeps without editing it.
QString LabelOf(int type)
{
    switch (type) {
    case msoTable:
        return QStringLiteral("表格");
    case msoChart:
        return QStringLiteral("图表");
    case msoSmartArt:
        return QStringLiteral("SmartArt 图形");
    case msoMedia:
        return QStringLiteral("媒体");
    case msoLine:
        return QStringLiteral("连接线");
    case msoGroup:
        return QStringLiteral("组合");
    case msoPicture:
        return QStringLiteral("图片");
    default:
        return QStringLiteral("对象");
    }
}

class SlideReader
{
public:
    SlideReader(const QMap<QString, QByteArray>& parts, const QString& part, const PresModel& m, int& budget,
                Inheritance& inherit)
        : parts_(parts), part_(part), rels_(ReadRels(parts, part)), model_(m), budget_(budget),
          inherit_(inherit)
    {
    }

    void tree(pugi::xml_node parent, std::vector<ShapeItem>& out, int depth)
    {
        if (depth > kMaxGroupDepth)
            return;
        for (pugi::xml_node n : parent.children()) {
            if (budget_ <= 0)
                return;
            if (n.type() != pugi::node_element)
                continue;
            const QString name = LocalName(n);
            if (name == "nvGrpSpPr" || name == "grpSpPr" || name == "extLst")
                continue;
            ShapeItem s;
            if (!element(n, s, depth))
                opaque(n, s);
            // A group member's XML is inside its group's too: kept for when the group is dissolved,
            // as far as real drawings nest, so that a hostile nesting cannot multiply the memory.
            if (depth <= 8) {
                const QString xml = word::NodeXml(n);
                if (depth == 0 || xml.size() < (4 << 20))
                    Origin(s).xml = xml;
            }
            Origin(s).member = depth > 0;
            --budget_;
            out.push_back(std::move(s));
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
                    if (k.type() == pugi::node_element && element(k, s, depth)) {
                        // Something other than an equation in two forms: kept as it is.
                        if (!s.equation) {
                            s.opaque = true;
                            s.label = LabelOf(s.type);
                        }
                        return true;
                    }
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

    // A table, chart, SmartArt, OLE object, connector or anything else: kept, shown, not edited.
    void opaque(pugi::xml_node n, ShapeItem& s)
    {
        s = ShapeItem();
        s.opaque = true;
        s.type = msoEmbeddedOLEObject;
        const QString name = LocalName(n);
        pugi::xml_node cNvPr = LocalDescendant(n, "cNvPr");
        s.id = Attr(cNvPr, "id").toInt();
        s.name = Attr(cNvPr, "name").left(255);
        Box b = ReadXfrm(name == "graphicFrame" ? LocalChild(n, "xfrm")
                                                : LocalChild(LocalChild(n, "spPr"), "xfrm"));
        if (!b.found)
            b = ReadXfrm(LocalDescendant(n, "xfrm"));
        Place(s, b);
        if (name == "cxnSp") {
            s.type = msoLine;
            s.line = ColourOf(LocalChild(LocalChild(n, "spPr"), "ln"));
            if (!s.line.isValid())
                s.line = Qt::black;
        } else if (name == "graphicFrame") {
            const QString uri = Attr(LocalChild(LocalChild(n, "graphic"), "graphicData"), "uri");
            s.type = uri.endsWith("/table")     ? msoTable
                     : uri.endsWith("/chart")   ? msoChart
                     : uri.endsWith("/diagram") ? msoSmartArt
                                                : msoEmbeddedOLEObject;
            if (pugi::xml_node ole = LocalDescendant(n, "oleObj"))
                s.progId = Attr(ole, "progId").left(255);
        }
        // A picture the object keeps of itself: an OLE object's preview, a fallback image.
        if (pugi::xml_node blip = LocalDescendant(n, "blip")) {
            const QByteArray bytes = parts_.value(rels_.value(RelId(blip, "embed")));
            if (!PictureImage(bytes).isNull())
                s.picture = bytes;
        }
        s.label = LabelOf(s.type);
    }

    bool textShape(pugi::xml_node n, ShapeItem& s)
    {
        pugi::xml_node nv = LocalChild(n, "nvSpPr");
        identity(nv, s);
        pugi::xml_node spPr = LocalChild(n, "spPr");
        const Box b = ReadXfrm(LocalChild(spPr, "xfrm"));
        pugi::xml_node ph = LocalChild(LocalChild(nv, "nvPr"), "ph");
        pugi::xml_node body = LocalChild(n, "txBody");
        QString phType;
        int idx = -1;
        if (ph) {
            s.type = msoPlaceholder;
            phType = Attr(ph, "type");
            bool ok = false;
            idx = Attr(ph, "idx").toInt(&ok);
            if (!ok)
                idx = 0;
            s.placeholder = phType.isEmpty() ? QStringLiteral("body") : phType;
        } else if (Attr(LocalChild(nv, "cNvSpPr"), "txBox") == "1") {
            s.type = msoTextBox;
        } else {
            s.type = msoAutoShape;
            s.geometry = Attr(LocalChild(spPr, "prstGeom"), "prst");
            if (s.geometry.isEmpty())
                s.geometry = QStringLiteral("rect");
            s.fill = ColourOf(spPr);
            s.line = ColourOf(LocalChild(spPr, "ln"));
            pugi::xml_node style = LocalChild(n, "style");
            if (!s.fill.isValid() && !LocalChild(spPr, "noFill") && LocalChild(style, "fillRef"))
                s.fill = QColor(68, 114, 196);
            if (!s.line.isValid() && !LocalChild(LocalChild(spPr, "ln"), "noFill") &&
                LocalChild(style, "lnRef"))
                s.line = QColor(47, 82, 143);
        }
        if (b.found) {
            Place(s, b);
        } else if (const InheritedBox ib = ph ? inherit_.box(part_, phType, idx) : InheritedBox(); ib.found) {
            s.left = ib.left;
            s.top = ib.top;
            s.width = ib.width;
            s.height = ib.height;
        } else if (ph) {
            // A placeholder whose layout places nothing: where the layouts usually put one.
            const bool title = phType == "title" || phType == "ctrTitle";
            s.left = model_.slideWidth * 0.075;
            s.width = model_.slideWidth * 0.85;
            s.top = title ? model_.slideHeight * 0.06 : model_.slideHeight * 0.25;
            s.height = title ? model_.slideHeight * 0.2 : model_.slideHeight * 0.65;
        }
        bodyProps(LocalChild(body, "bodyPr"), s);
        text(body, s, phType, ph ? idx : -1, bool(ph));
        return true;
    }

    static void bodyProps(pugi::xml_node bp, ShapeItem& s)
    {
        s.wrap = Attr(bp, "wrap") != "none";
        const QString anchor = Attr(bp, "anchor");
        s.anchor = anchor == "ctr" ? 1 : anchor == "b" ? 2 : 0;
        const auto inset = [&](const char* a, double& v) {
            const QString t = Attr(bp, a);
            if (!t.isEmpty())
                v = std::clamp(Points(t), 0.0, 1000.0);
        };
        inset("lIns", s.insetL);
        inset("tIns", s.insetT);
        inset("rIns", s.insetR);
        inset("bIns", s.insetB);
        s.autoFit = bool(LocalChild(bp, "spAutoFit"));
    }

    void text(pugi::xml_node body, ShapeItem& s, const QString& phType, int idx, bool placeholder)
    {
        qsizetype length = 0;
        pugi::xml_node own = LocalChild(body, "lstStyle");
        for (pugi::xml_node p : body.children()) {
            if (LocalName(p) != "p")
                continue;
            TextParagraph para;
            pugi::xml_node pPr = LocalChild(p, "pPr");
            if (pPr)
                para.pPr = word::NodeXml(pPr);
            const int level = Attr(pPr, "lvl").toInt() + 1;
            InheritedText base = inherit_.text(
                part_, placeholder ? (phType.isEmpty() ? QStringLiteral("body") : phType) : QString(),
                placeholder ? idx : -1, level, own);
            ApplyParagraphProps(pPr, base);
            para.end = base.format;
            para.align = base.align;
            para.bullet = base.bullet;
            para.marL = base.marL;
            para.indent = base.indent;
            runs(p, s, para, length, base.format);
            if (s.equation)
                return;
            Origin(s).paragraphXml << word::NodeXml(p);
            s.paragraphs.push_back(std::move(para));
        }
        if (s.paragraphs.empty())
            s.paragraphs.push_back({});
    }

    void runs(pugi::xml_node parent, ShapeItem& s, TextParagraph& para, qsizetype& length,
              const CharFormat& base)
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
                runs(choice ? choice : LocalChild(r, "Fallback"), s, para, length, base);
                if (s.equation)
                    return;
                continue;
            }
            if (name == "endParaRPr") {
                para.end = format(r, base);
                continue;
            }
            if (name != "r" && name != "fld" && name != "br")
                continue;
            CharFormat f = format(LocalChild(r, "rPr"), base);
            if (name == "fld")
                f.field = FieldXml(r);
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

    // A field without its shown text and format: what it is and its id.
    static QString FieldXml(pugi::xml_node fld)
    {
        pugi::xml_document d;
        pugi::xml_node c = d.append_copy(fld);
        for (const char* k : {"rPr", "t"})
            while (pugi::xml_node x = LocalChild(c, k))
                c.remove_child(x);
        return word::NodeXml(c);
    }

    static CharFormat format(pugi::xml_node rPr, CharFormat f)
    {
        f.set = 0;
        f.rPr.clear();
        f.field.clear();
        if (!rPr)
            return f;
        f.rPr = word::NodeXml(rPr);
        f.colour = ColourOf(rPr, QColor());
        const QString u = Attr(rPr, "u");
        f.underline = !u.isEmpty() && u != "none";
        const QString sz = Attr(rPr, "sz");
        if (!sz.isEmpty()) {
            bool ok = false;
            const int v = sz.toInt(&ok);
            if (ok && v >= 100 && v <= 400000) {
                f.size = v / 100.0;
                f.set |= CharFormat::Size;
            }
        }
        const QString b = Attr(rPr, "b"), i = Attr(rPr, "i");
        if (!b.isEmpty()) {
            f.bold = b == "1" || b == "true";
            f.set |= CharFormat::Bold;
        }
        if (!i.isEmpty()) {
            f.italic = i == "1" || i == "true";
            f.set |= CharFormat::Italic;
        }
        for (const char* which : {"latin", "ea"}) {
            const QString face = Attr(LocalChild(rPr, which), "typeface").left(64);
            if (!face.isEmpty() && !face.startsWith('+')) {
                f.font = face;
                f.set |= CharFormat::Font;
                break;
            }
        }
        return f;
    }

    bool picture(pugi::xml_node n, ShapeItem& s)
    {
        pugi::xml_node nv = LocalChild(n, "nvPicPr");
        identity(nv, s);
        s.type = msoPicture;
        const Box b = ReadXfrm(LocalChild(LocalChild(n, "spPr"), "xfrm"));
        Place(s, b);
        pugi::xml_node fill = LocalChild(n, "blipFill");
        const QByteArray bytes = parts_.value(rels_.value(RelId(LocalChild(fill, "blip"), "embed")));
        const QImage img = PictureImage(bytes);
        // A picture we cannot show (a metafile, a broken part) is kept and shown as a box.
        if (!img.isNull())
            SetPictureBytes(s, bytes, img);
        pugi::xml_node src = LocalChild(fill, "srcRect");
        const auto cut = [&](const char* a) {
            return std::clamp(Attr(src, a).toDouble() / 100000, -10.0, 10.0);
        };
        if (src)
            s.crop = QRectF(QPointF(cut("l"), cut("t")), QPointF(cut("r"), cut("b")));
        pugi::xml_node nvPr = LocalChild(nv, "nvPr");
        if (LocalChild(nvPr, "videoFile") || LocalChild(nvPr, "audioFile") ||
            LocalDescendant(nvPr, "media")) {
            s.type = msoMedia;
            s.opaque = true;
            s.label = LabelOf(msoMedia);
        }
        return true;
    }

    bool group(pugi::xml_node n, ShapeItem& s, int depth)
    {
        identity(LocalChild(n, "nvGrpSpPr"), s);
        s.type = msoGroup;
        pugi::xml_node spPr = LocalChild(n, "grpSpPr");
        pugi::xml_node x = LocalChild(spPr, "xfrm");
        const Box b = ReadXfrm(x);
        const double chX = Points(Attr(LocalChild(x, "chOff"), "x")),
                     chY = Points(Attr(LocalChild(x, "chOff"), "y"));
        const double chW = Points(Attr(LocalChild(x, "chExt"), "cx")),
                     chH = Points(Attr(LocalChild(x, "chExt"), "cy"));
        tree(n, s.children, depth + 1);
        if (s.children.empty())
            return false; // kept as an object of its own
        // Members are kept in slide positions: map the group's child space onto its box.
        if (b.found && LocalChild(x, "chExt")) {
            const double sx = chW > 0 ? b.width / chW : 1, sy = chH > 0 ? b.height / chH : 1;
            for (ShapeItem& c : s.children)
                SetShapeBox(c, b.left + (c.left - chX) * sx, b.top + (c.top - chY) * sy, c.width * sx,
                            c.height * sy);
        }
        FitGroup(s);
        return true;
    }

    const QMap<QString, QByteArray>& parts_;
    QString part_;
    QMap<QString, QString> rels_;
    const PresModel& model_;
    int& budget_;
    Inheritance& inherit_;
};

// What the model holds of each shape now, to tell later what an edit changed.
void Snapshot(ShapeItem& s)
{
    for (ShapeItem& c : s.children)
        Snapshot(c);
    ShapeOrigin& o = Origin(s);
    o.id = s.id;
    o.name = s.name;
    o.left = s.left;
    o.top = s.top;
    o.width = s.width;
    o.height = s.height;
    o.paragraphs = s.paragraphs;
    o.linear = s.linear;
    o.children.clear();
    for (const ShapeItem& c : s.children)
        o.children.push_back(c.id);
}

int LayoutNumber(const QMap<QString, QByteArray>& parts, const QString& slidePart)
{
    pugi::xml_document d;
    if (!LoadXml(d, parts.value(RelOfType(parts, slidePart, "slideLayout"))))
        return 12;
    const QString type = Attr(d.document_element(), "type");
    return type == "title" ? 1 : type == "obj" || type == "tx" ? 2 : type == "titleOnly" ? 11 : 12;
}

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
    // Every part is written back as it was read: a part that is not sound XML is refused here,
    // as the word processor refuses it, rather than carried on or dropped.
    for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
        const QString lower = it.key().toLower();
        if (!lower.endsWith(".xml") && !lower.endsWith(".rels"))
            continue;
        if (const QString fault = word::XmlFault(it.value()); !fault.isEmpty()) {
            *error = QStringLiteral("演示文稿已损坏，无法打开：%1 中%2").arg(it.key(), fault);
            return false;
        }
    }
    QString main;
    {
        pugi::xml_document d;
        if (LoadXml(d, parts.value("_rels/.rels")))
            for (pugi::xml_node r : d.document_element().children())
                if (Attr(r, "Type").endsWith("/officeDocument"))
                    main = Resolve(QString(), Attr(r, "Target"));
        if (main.isEmpty())
            main = QStringLiteral("ppt/presentation.xml");
    }
    pugi::xml_document pres;
    if (!LoadXml(pres, parts.value(main)) || LocalName(pres.document_element()) != "presentation") {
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
    Inheritance inherit(parts, main);
    int budget = kMaxShapes;
    for (pugi::xml_node id : LocalChild(root, "sldIdLst").children()) {
        if (int(m.slides.size()) >= kMaxSlides)
            break;
        if (id.type() != pugi::node_element)
            continue;
        const QString relId = RelId(id, "id");
        const QString part = rels.value(relId);
        const QByteArray bytes = parts.value(part);
        pugi::xml_document sd;
        if (!LoadXml(sd, bytes))
            continue; // a slide the package does not hold is left out, the others are read
        SlideItem slide;
        bool ok = false;
        const int sid = QString::fromUtf8(id.attribute("id").value()).toInt(&ok);
        slide.id = ok && sid >= 256 ? sid : m.nextSlideId;
        for (const SlideItem& other : m.slides)
            if (other.id == slide.id)
                slide.id = m.nextSlideId;
        m.nextSlideId = std::max(m.nextSlideId, slide.id + 1);
        slide.layout = LayoutNumber(parts, part);
        slide.background =
            ColourOf(LocalChild(LocalChild(LocalChild(sd.document_element(), "cSld"), "bg"), "bgPr"));
        SlideReader r(parts, part, m, budget, inherit);
        r.tree(LocalChild(LocalChild(sd.document_element(), "cSld"), "spTree"), slide.shapes, 0);
        MakeIdsUnique(slide);
        auto origin = std::make_shared<SlideOrigin>();
        origin->part = part;
        origin->relId = relId;
        origin->bytes = bytes;
        for (ShapeItem& s : slide.shapes) {
            Snapshot(s);
            origin->shapes.push_back(s.id);
        }
        slide.origin = std::move(origin);
        m.slides.push_back(std::move(slide));
    }
    m.mainPart = main;
    m.parts = std::move(parts);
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
