// Writing one slide: shapes made here in full, shapes read back as they came, or patched where
// the model holds something else of them now (a new box, new text, a new name).
#include "platform/present/pptx_slidexml.h"
#include "platform/present/pptx_xml.h"
#include "platform/word/omml.h"
#include "platform/word/xmlutil.h"

#include <QBuffer>
#include <cmath>

namespace present {

using word::EscapeAttr;
using word::EscapeText;
using word::LocalChild;
using word::LocalName;

namespace {

constexpr const char* kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr const char* kNs = "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                            "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"";
constexpr const char* kImageRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";

const char* kEmptyTree =
    "<p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
    "<p:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/><a:chOff x=\"0\" "
    "y=\"0\"/><a:chExt cx=\"0\" cy=\"0\"/></a:xfrm></p:grpSpPr>";

qint64 Emu(double points)
{
    return std::llround(std::clamp(points, -kMaxCoordinate, kMaxCoordinate) * kEmuPerPoint);
}

QString Xfrm(const ShapeItem& s, bool group)
{
    const QString off = QStringLiteral("<a:off x=\"%1\" y=\"%2\"/>").arg(Emu(s.left)).arg(Emu(s.top));
    const QString ext = QStringLiteral("<a:ext cx=\"%1\" cy=\"%2\"/>")
                            .arg(Emu(std::max(0.0, s.width)))
                            .arg(Emu(std::max(0.0, s.height)));
    if (!group)
        return "<a:xfrm>" + off + ext + "</a:xfrm>";
    // Members keep slide positions: the group maps its child space onto itself unchanged.
    QString ch = off;
    ch.replace("a:off", "a:chOff");
    QString che = ext;
    che.replace("a:ext", "a:chExt");
    return "<a:xfrm>" + off + ext + ch + che + "</a:xfrm>";
}

void SetAttr(pugi::xml_node n, const char* name, const QString& value)
{
    pugi::xml_attribute a = n.attribute(name);
    if (!a)
        a = n.append_attribute(name);
    a.set_value(value.toUtf8().constData());
}

QString Prefix(pugi::xml_node n)
{
    const QString name = QString::fromUtf8(n.name());
    const qsizetype colon = name.indexOf(':');
    return colon < 0 ? QString() : name.left(colon + 1);
}

// A child of `n` named `prefix:local`, made before the first of `before` when it is missing.
pugi::xml_node Child(pugi::xml_node n, const char* local, const QString& prefix,
                     std::initializer_list<const char*> before = {}, bool first = false)
{
    if (pugi::xml_node c = LocalChild(n, local))
        return c;
    const QByteArray name = (prefix + QLatin1String(local)).toUtf8();
    for (pugi::xml_node k : n.children())
        for (const char* b : before)
            if (LocalName(k) == QLatin1String(b))
                return n.insert_child_before(name.constData(), k);
    if (first) {
        for (pugi::xml_node k : n.children())
            if (k.type() == pugi::node_element)
                return n.insert_child_before(name.constData(), k);
    }
    return n.append_child(name.constData());
}

// The run properties: as read with what an edit set patched in, or made from what is set.
QString RunProps(const char* tag, const CharFormat& f)
{
    pugi::xml_document d;
    if (!f.rPr.isEmpty() && LoadXml(d, f.rPr.toUtf8())) {
        pugi::xml_node r = d.document_element();
        r.set_name((Prefix(r) + QLatin1String(tag)).toUtf8().constData());
        if (f.set & CharFormat::Size) {
            const int want = int(std::lround(std::clamp(f.size, 1.0, 4000.0) * 100));
            if (Attr(r, "sz").toInt() != want)
                SetAttr(r, "sz", QString::number(want));
        }
        const auto flag = [&](quint8 bit, const char* a, bool v) {
            const QString cur = Attr(r, a);
            if ((f.set & bit) && (cur.isEmpty() || (cur == "1" || cur == "true") != v))
                SetAttr(r, a, v ? "1" : "0");
        };
        flag(CharFormat::Bold, "b", f.bold);
        flag(CharFormat::Italic, "i", f.italic);
        if (f.set & CharFormat::Font) {
            const QString latin = Attr(LocalChild(r, "latin"), "typeface"),
                          ea = Attr(LocalChild(r, "ea"), "typeface");
            if (latin != f.font && ea != f.font) {
                const QString pre = Prefix(r);
                const std::initializer_list<const char*> after = {
                    "cs", "sym", "hlinkClick", "hlinkMouseOver", "rtl", "extLst"};
                SetAttr(Child(r, "latin", pre, after), "typeface", f.font);
                SetAttr(Child(r, "ea", pre, after), "typeface", f.font);
            }
        }
        return word::NodeXml(r);
    }
    QString out = QStringLiteral("<a:%1 lang=\"zh-CN\" altLang=\"en-US\"").arg(QLatin1String(tag));
    if (f.set & CharFormat::Size)
        out += QStringLiteral(" sz=\"%1\"").arg(std::lround(std::clamp(f.size, 1.0, 4000.0) * 100));
    if ((f.set & CharFormat::Bold) && f.bold)
        out += " b=\"1\"";
    if ((f.set & CharFormat::Italic) && f.italic)
        out += " i=\"1\"";
    if (!(f.set & CharFormat::Font))
        return out + "/>";
    const QString face = EscapeAttr(f.font);
    return out +
           QStringLiteral("><a:latin typeface=\"%1\"/><a:ea typeface=\"%1\"/><a:cs typeface=\"%1\"/></a:%2>")
               .arg(face, QLatin1String(tag));
}

QString FieldRun(const TextRun& r)
{
    pugi::xml_document d;
    if (!LoadXml(d, r.format.field.toUtf8()))
        return "<a:r>" + RunProps("rPr", r.format) + "<a:t>" + EscapeText(r.text) + "</a:t></a:r>";
    pugi::xml_node fld = d.document_element();
    CharFormat plain = r.format;
    plain.field.clear();
    AppendXml(fld, RunProps("rPr", plain));
    fld.prepend_move(fld.last_child());
    AppendXml(fld, "<a:t>" + EscapeText(r.text) + "</a:t>");
    return word::NodeXml(fld);
}

QString ParagraphXml(const TextParagraph& p)
{
    QString out = "<a:p>" + p.pPr;
    for (const TextRun& r : p.runs) {
        if (r.text.isEmpty())
            continue;
        const QStringList lines = r.text.split(QChar(kLineBreak));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                out += "<a:br>" + RunProps("rPr", r.format) + "</a:br>";
            if (lines[i].isEmpty())
                continue;
            if (!r.format.field.isEmpty())
                out += FieldRun({lines[i], r.format});
            else
                out += "<a:r>" + RunProps("rPr", r.format) + "<a:t>" + EscapeText(lines[i]) + "</a:t></a:r>";
        }
    }
    return out + RunProps("endParaRPr", p.end) + "</a:p>";
}

QString ParagraphsXml(const ShapeItem& s)
{
    QString out;
    for (const TextParagraph& p : s.paragraphs)
        out += ParagraphXml(p);
    if (s.paragraphs.empty())
        out += "<a:p><a:endParaRPr lang=\"zh-CN\" altLang=\"en-US\"/></a:p>";
    return out;
}

bool SameBox(const ShapeItem& s, const ShapeOrigin& o)
{
    return s.left == o.left && s.top == o.top && s.width == o.width && s.height == o.height;
}

// The element naming the shape itself (p:nvSpPr, p:nvPicPr...), not one of a group's members.
pugi::xml_node OwnCNvPr(pugi::xml_node e)
{
    for (pugi::xml_node k : e.children())
        if (k.type() == pugi::node_element && LocalName(k).startsWith("nv"))
            return LocalChild(k, "cNvPr");
    return {};
}

} // namespace

bool SameAsRead(const ShapeItem& s, bool withBox)
{
    if (!s.origin)
        return false;
    const ShapeOrigin& o = *s.origin;
    if (s.id != o.id || s.name != o.name || s.linear != o.linear || s.paragraphs != o.paragraphs ||
        (withBox && !SameBox(s, o)) || s.children.size() != o.children.size())
        return false;
    for (size_t i = 0; i < s.children.size(); ++i)
        if (s.children[i].id != o.children[i] || !SameAsRead(s.children[i], false))
            return false;
    return true;
}

class SlideXmlWriter::Impl
{
public:
    Impl(QMap<QString, QByteArray>& parts, QSet<QString>& relIds, QStringList& rels)
        : parts_(parts), relIds_(relIds), rels_(rels)
    {
    }

    // How a read shape's box is written: where it moved, always (its group is written again in
    // slide positions), or never (it stands in its group's child space, which moves with the group).
    enum class Box { IfMoved, Always, Kept };

    // The shape's element; `orig` is what was read of it (null for the slide's own shapes, which
    // keep theirs, and for shapes made here).
    QString shape(const ShapeItem& s, pugi::xml_node orig, Box mode, int depth)
    {
        if (depth > kMaxGroupDepth)
            return {};
        if (!s.origin || (!orig && s.origin->xml.isEmpty()))
            return generate(s, depth);
        if (!orig && !s.origin->member && SameAsRead(s, true))
            return s.origin->xml;
        pugi::xml_document d;
        if (!orig) {
            if (!LoadXml(d, s.origin->xml.toUtf8()))
                return generate(s, depth);
            orig = d.document_element();
            if (s.origin->member)
                mode = Box::Always; // out of its group: its box in slide positions
        } else if (mode != Box::Always && SameAsRead(s, mode == Box::IfMoved)) {
            return word::NodeXml(orig);
        }
        const ShapeOrigin& o = *s.origin;
        if (s.equation && s.linear != o.linear)
            return generate(s, depth); // a new equation: written whole, as made here
        pugi::xml_document scratch;
        pugi::xml_node e = scratch.append_copy(orig);
        if (mode == Box::Always || (mode == Box::IfMoved && !SameBox(s, o)))
            box(e, s, o, mode == Box::Always);
        if (s.id != o.id || s.name != o.name)
            identity(e, s);
        if (s.hasTextFrame() && s.paragraphs != o.paragraphs)
            text(e, s, o);
        if (s.type == msoGroup && !s.opaque)
            members(e, s, o, depth);
        return word::NodeXml(e);
    }

private:
    // The box in the element's own xfrm: off and ext as far as they changed.
    void box(pugi::xml_node e, const ShapeItem& s, const ShapeOrigin& o, bool force)
    {
        const QString name = LocalName(e);
        if (name == "AlternateContent") {
            for (pugi::xml_node c : e.children())
                for (pugi::xml_node k : c.children())
                    if (k.type() == pugi::node_element)
                        box(k, s, o, force);
            return;
        }
        pugi::xml_node x;
        const QString pre = Prefix(e);
        if (name == "graphicFrame") {
            x = Child(e, "xfrm", pre, {"graphic"});
        } else if (name == "sp" || name == "pic" || name == "cxnSp" || name == "grpSp") {
            const char* props = name == "grpSp" ? "grpSpPr" : "spPr";
            pugi::xml_node spPr = Child(e, props, pre, {"style", "txBody", "extLst"});
            x = Child(spPr, "xfrm", QStringLiteral("a:"), {}, true);
        } else {
            x = LocalDescendant(e, "xfrm");
        }
        if (!x)
            return;
        const QString ap = Prefix(x).isEmpty() || Prefix(x) == pre ? QStringLiteral("a:") : Prefix(x);
        const bool made = !LocalChild(x, "off") || !LocalChild(x, "ext");
        pugi::xml_node off = Child(x, "off", ap, {"ext", "chOff", "chExt"}, true);
        pugi::xml_node ext = Child(x, "ext", ap, {"chOff", "chExt"});
        double l = s.left, t = s.top, w = s.width, h = s.height;
        if (s.type == msoGroup && !s.opaque && !force && !made) {
            // A group's box is its members' union; its own frame moves and scales with it.
            const double sx = o.width > 0 ? s.width / o.width : 1,
                         sy = o.height > 0 ? s.height / o.height : 1;
            const double xl = Attr(off, "x").toDouble() / kEmuPerPoint,
                         xt = Attr(off, "y").toDouble() / kEmuPerPoint;
            const double xw = Attr(ext, "cx").toDouble() / kEmuPerPoint,
                         xh = Attr(ext, "cy").toDouble() / kEmuPerPoint;
            l = s.left + (xl - o.left) * sx;
            t = s.top + (xt - o.top) * sy;
            w = xw * sx;
            h = xh * sy;
        }
        if (made || force || s.left != o.left || s.top != o.top) {
            SetAttr(off, "x", QString::number(Emu(l)));
            SetAttr(off, "y", QString::number(Emu(t)));
        }
        if (made || force || s.width != o.width || s.height != o.height) {
            SetAttr(ext, "cx", QString::number(Emu(std::max(0.0, w))));
            SetAttr(ext, "cy", QString::number(Emu(std::max(0.0, h))));
        }
    }

    static void identity(pugi::xml_node e, const ShapeItem& s)
    {
        if (LocalName(e) == "AlternateContent") {
            for (pugi::xml_node c : e.children())
                for (pugi::xml_node k : c.children())
                    if (k.type() == pugi::node_element)
                        identity(k, s);
            return;
        }
        if (pugi::xml_node c = OwnCNvPr(e)) {
            SetAttr(c, "id", QString::number(s.id));
            SetAttr(c, "name", s.name);
        }
    }

    // The paragraphs: each one the edit left as it was is written as read.
    static void text(pugi::xml_node e, const ShapeItem& s, const ShapeOrigin& o)
    {
        const QString pre = Prefix(e);
        pugi::xml_node body = LocalChild(e, "txBody");
        if (!body) {
            body = Child(e, "txBody", pre, {"extLst"});
            AppendXml(body, "<a:bodyPr/><a:lstStyle/>");
        }
        for (pugi::xml_node p = LocalChild(body, "p"); p; p = LocalChild(body, "p"))
            body.remove_child(p);
        std::vector<bool> used(o.paragraphs.size(), false);
        QString xml;
        for (size_t i = 0; i < s.paragraphs.size(); ++i) {
            const TextParagraph& p = s.paragraphs[i];
            qsizetype j = -1;
            if (i < o.paragraphs.size() && !used[i] && o.paragraphs[i] == p)
                j = qsizetype(i);
            for (size_t k = 0; j < 0 && k < o.paragraphs.size(); ++k)
                if (!used[k] && o.paragraphs[k] == p)
                    j = qsizetype(k);
            if (j >= 0 && j < o.paragraphXml.size()) {
                used[size_t(j)] = true;
                xml += o.paragraphXml[j];
            } else {
                xml += ParagraphXml(p);
            }
        }
        if (s.paragraphs.empty())
            xml = ParagraphsXml(s);
        // Paragraphs end the body: anything after them (an extension list) stays after them.
        pugi::xml_node ext = LocalChild(body, "extLst");
        AppendXml(body, xml);
        if (ext)
            body.append_move(ext);
    }

    void members(pugi::xml_node e, const ShapeItem& s, const ShapeOrigin& o, int depth)
    {
        std::vector<pugi::xml_node> nodes;
        for (pugi::xml_node k : e.children()) {
            const QString n = LocalName(k);
            if (k.type() == pugi::node_element && n != "nvGrpSpPr" && n != "grpSpPr" && n != "extLst")
                nodes.push_back(k);
        }
        bool same = s.children.size() == o.children.size();
        for (size_t i = 0; same && i < s.children.size(); ++i)
            same = s.children[i].id == o.children[i];
        if (same) {
            for (size_t i = 0; i < s.children.size() && i < nodes.size(); ++i) {
                const ShapeItem& c = s.children[i];
                if (SameAsRead(c, false))
                    continue;
                replace(e, nodes[i], shape(c, nodes[i], Box::Kept, depth + 1));
            }
            return;
        }
        // Members left or came: the group is written again in slide positions.
        QMap<int, pugi::xml_node> byId;
        for (size_t i = 0; i < o.children.size() && i < nodes.size(); ++i)
            byId.insert(o.children[i], nodes[i]);
        QString xml;
        for (const ShapeItem& c : s.children) {
            pugi::xml_node n = byId.value(c.id);
            xml +=
                c.origin && n ? shape(c, n, Box::Always, depth + 1) : shape(c, {}, Box::IfMoved, depth + 1);
        }
        for (pugi::xml_node n : nodes)
            e.remove_child(n);
        pugi::xml_node x = Child(Child(e, "grpSpPr", Prefix(e), {}), "xfrm", QStringLiteral("a:"), {}, true);
        while (x.first_child())
            x.remove_child(x.first_child());
        AppendXml(x, QString(Xfrm(s, true)).remove("<a:xfrm>").remove("</a:xfrm>"));
        AppendXml(e, xml);
    }

    static void replace(pugi::xml_node parent, pugi::xml_node old, const QString& xml)
    {
        pugi::xml_document d;
        if (!AppendXml(d, xml))
            return;
        for (pugi::xml_node n : d.children())
            parent.insert_copy_before(n, old);
        parent.remove_child(old);
    }

public:
    QString generate(const ShapeItem& s, int depth)
    {
        if (depth > kMaxGroupDepth)
            return {};
        const QString nv =
            QStringLiteral("<p:cNvPr id=\"%1\" name=\"%2\"/>").arg(s.id).arg(EscapeAttr(s.name));
        QString out;
        if (s.type == msoGroup) {
            out += "<p:grpSp><p:nvGrpSpPr>" + nv + "<p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr>" +
                   Xfrm(s, true) + "</p:grpSpPr>";
            for (const ShapeItem& c : s.children)
                out += shape(c, {}, Box::IfMoved, depth + 1);
            out += "</p:grpSp>";
        } else if (s.type == msoPicture) {
            const QString rid = media(s.picture, s.pictureType);
            out += "<p:pic><p:nvPicPr>" + nv +
                   "<p:cNvPicPr><a:picLocks "
                   "noChangeAspect=\"1\"/></p:cNvPicPr><p:nvPr/></p:nvPicPr><p:blipFill><a:blip "
                   "r:embed=\"" +
                   rid + "\"/><a:stretch><a:fillRect/></a:stretch></p:blipFill><p:spPr>" + Xfrm(s, false) +
                   "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></p:spPr></p:pic>";
        } else if (s.equation) {
            equation(s, nv, out);
        } else {
            out += "<p:sp><p:nvSpPr>" + nv;
            if (!s.placeholder.isEmpty())
                out += "<p:cNvSpPr><a:spLocks noGrp=\"1\"/></p:cNvSpPr><p:nvPr><p:ph type=\"" +
                       EscapeAttr(s.placeholder) + "\"/></p:nvPr>";
            else
                out += "<p:cNvSpPr txBox=\"1\"/><p:nvPr/>";
            out += "</p:nvSpPr><p:spPr>" + Xfrm(s, false) +
                   "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom><a:noFill/></p:spPr><p:txBody><a:bodyPr "
                   "wrap=\"" +
                   QString(s.wrap ? "square" : "none") + "\" rtlCol=\"0\">" +
                   QString(s.type == msoTextBox && s.autoFit ? "<a:spAutoFit/>" : "") +
                   "</a:bodyPr><a:lstStyle/>" + ParagraphsXml(s) + "</p:txBody></p:sp>";
        }
        return out;
    }

private:
    // Office Math in a text box for programs that read it, a picture of it for the others.
    void equation(const ShapeItem& s, const QString& nv, QString& out)
    {
        const word::MathNode node = word::ParseLinearMath(s.linear);
        const QString omml = word::MathToOmml(node);
        QByteArray png;
        const QImage img = EquationImage(s.linear);
        if (!img.isNull()) {
            QBuffer b(&png);
            b.open(QIODevice::WriteOnly);
            img.save(&b, "PNG");
        }
        const QString box = Xfrm(s, false) + "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom>";
        out +=
            "<mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">"
            "<mc:Choice xmlns:a14=\"http://schemas.microsoft.com/office/drawing/2010/main\" Requires=\"a14\">"
            "<p:sp><p:nvSpPr>" +
            nv + "<p:cNvSpPr txBox=\"1\"/><p:nvPr/></p:nvSpPr><p:spPr>" + box +
            "<a:noFill/></p:spPr><p:txBody><a:bodyPr wrap=\"none\" rtlCol=\"0\" anchor=\"ctr\"/><a:lstStyle/>"
            "<a:p><a:pPr algn=\"ctr\"/><a14:m><m:oMathPara "
            "xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\">" +
            omml +
            "</m:oMathPara></a14:m><a:endParaRPr lang=\"zh-CN\" altLang=\"en-US\"/></a:p></p:txBody></p:sp>"
            "</mc:Choice><mc:Fallback><p:sp><p:nvSpPr>" +
            nv +
            "<p:cNvSpPr><a:spLocks noRot=\"1\" noChangeAspect=\"1\" noMove=\"1\" noResize=\"1\" "
            "noEditPoints=\"1\" noAdjustHandles=\"1\" noChangeArrowheads=\"1\" noChangeShapeType=\"1\" "
            "noTextEdit=\"1\"/></p:cNvSpPr><p:nvPr/></p:nvSpPr><p:spPr>" +
            box;
        if (!png.isEmpty())
            out += "<a:blipFill><a:blip r:embed=\"" + media(png, "png") +
                   "\"/><a:stretch><a:fillRect/></a:stretch></a:blipFill>";
        out += "</p:spPr><p:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:rPr lang=\"zh-CN\"/><a:t> "
               "</a:t></a:r></a:p>"
               "</p:txBody></p:sp></mc:Fallback></mc:AlternateContent>";
    }

    QString media(const QByteArray& bytes, const QString& type)
    {
        const QString ext = type == "jpeg"  ? QStringLiteral("jpeg")
                            : type == "gif" ? QStringLiteral("gif")
                                            : QStringLiteral("png");
        int n = 1;
        while (parts_.contains(QStringLiteral("ppt/media/image%1.%2").arg(n).arg(ext)))
            ++n;
        const QString part = QStringLiteral("ppt/media/image%1.%2").arg(n).arg(ext);
        parts_[part] = bytes;
        int r = 1;
        while (relIds_.contains(QStringLiteral("rId%1").arg(r)))
            ++r;
        const QString rid = QStringLiteral("rId%1").arg(r);
        relIds_.insert(rid);
        rels_ << QStringLiteral("<Relationship Id=\"%1\" Type=\"%2\" Target=\"../media/%3\"/>")
                     .arg(rid, QLatin1String(kImageRel), part.section('/', -1));
        return rid;
    }

    QMap<QString, QByteArray>& parts_;
    QSet<QString>& relIds_;
    QStringList& rels_;
};

SlideXmlWriter::SlideXmlWriter(QMap<QString, QByteArray>& parts, QSet<QString> relIds)
    : parts_(parts), relIds_(std::move(relIds))
{
}

namespace {

void CollectIds(const std::vector<ShapeItem>& v, QSet<QString>& ids)
{
    for (const ShapeItem& s : v) {
        ids.insert(QString::number(s.id));
        CollectIds(s.children, ids);
    }
}

// Animations that name a shape no longer there would make the slide unreadable to
// PowerPoint: the slide's timing goes with it.
void DropStaleTiming(pugi::xml_node root, const SlideItem& slide)
{
    pugi::xml_node timing = LocalChild(root, "timing");
    if (!timing)
        return;
    QSet<QString> ids;
    CollectIds(slide.shapes, ids);
    bool stale = false;
    std::function<void(pugi::xml_node)> walk = [&](pugi::xml_node n) {
        for (pugi::xml_node k : n.children()) {
            if (k.type() != pugi::node_element || stale)
                continue;
            const QString spid = Attr(k, "spid");
            if (!spid.isEmpty() && !ids.contains(spid))
                stale = true;
            walk(k);
        }
    };
    walk(timing);
    if (stale)
        root.remove_child(timing);
}

void DeclareNamespaces(pugi::xml_node root)
{
    for (const auto& [name, uri] :
         {std::pair{"xmlns:a", "http://schemas.openxmlformats.org/drawingml/2006/main"},
          std::pair{"xmlns:r", "http://schemas.openxmlformats.org/officeDocument/2006/relationships"},
          std::pair{"xmlns:p", "http://schemas.openxmlformats.org/presentationml/2006/main"}})
        if (!root.attribute(name))
            root.append_attribute(name).set_value(uri);
}

} // namespace

QByteArray SlideXmlWriter::slide(const SlideItem& slide, bool* verbatim)
{
    Impl w(parts_, relIds_, rels);
    *verbatim = false;
    if (!slide.origin) {
        QString shapes;
        for (const ShapeItem& s : slide.shapes)
            shapes += w.shape(s, {}, Impl::Box::IfMoved, 0);
        return QByteArray(kXmlHead) +
               (QStringLiteral("<p:sld ") + kNs + "><p:cSld>" + kEmptyTree + shapes +
                "</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>")
                   .toUtf8();
    }
    const SlideOrigin& o = *slide.origin;
    bool same = slide.shapes.size() == o.shapes.size();
    for (size_t i = 0; same && i < slide.shapes.size(); ++i)
        same = slide.shapes[i].id == o.shapes[i] && SameAsRead(slide.shapes[i], true);
    if (same) {
        *verbatim = true;
        return o.bytes;
    }
    pugi::xml_document d;
    LoadXml(d, o.bytes);
    pugi::xml_node root = d.document_element();
    pugi::xml_node cSld = Child(root, "cSld", Prefix(root), {}, true);
    pugi::xml_node tree = LocalChild(cSld, "spTree");
    if (!tree) {
        AppendXml(cSld, QString(kEmptyTree) + "</p:spTree>");
        tree = LocalChild(cSld, "spTree");
    }
    pugi::xml_node ext = LocalChild(tree, "extLst");
    for (pugi::xml_node k = tree.first_child(); k;) {
        pugi::xml_node next = k.next_sibling();
        const QString n = LocalName(k);
        if (n != "nvGrpSpPr" && n != "grpSpPr" && n != "extLst")
            tree.remove_child(k);
        k = next;
    }
    QString shapes;
    for (const ShapeItem& s : slide.shapes)
        shapes += w.shape(s, {}, Impl::Box::IfMoved, 0);
    AppendXml(tree, shapes);
    if (ext)
        tree.append_move(ext);
    DropStaleTiming(root, slide);
    DeclareNamespaces(root);
    return QByteArray(kXmlHead) + word::NodeXml(root).toUtf8();
}

} // namespace present
