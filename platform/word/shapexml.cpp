#include "platform/word/shapexml.h"
#include "platform/word/drawing.h"
#include "platform/word/model.h"
#include "platform/word/xmlutil.h"

#include <QStringList>
#include <QTextImageFormat>
#include <cmath>

namespace word {

namespace {

constexpr double kEmu = 12700; // per point
constexpr const char* kWpNs = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
constexpr const char* kANs = "http://schemas.openxmlformats.org/drawingml/2006/main";

constexpr auto Child = &LocalChild;

double Emu(pugi::xml_node n, const char* attr)
{
    const double v = n.attribute(attr).as_double();
    return std::isfinite(v) ? v / kEmu : 0;
}

// Offsets and sizes out of Word's range are kept inside it.
double Bounded(double v, double lo, double hi)
{
    return std::isfinite(v) ? std::clamp(v, lo, hi) : 0;
}

const char* const kRelH[] = {"margin",     "page",        "column",       "character",
                             "leftMargin", "rightMargin", "insideMargin", "outsideMargin"};
const char* const kRelV[] = {"margin",    "page",         "paragraph",    "line",
                             "topMargin", "bottomMargin", "insideMargin", "outsideMargin"};

int IndexOf(const char* const* names, int count, const QString& v, int dflt)
{
    for (int i = 0; i < count; ++i)
        if (v == QLatin1String(names[i]))
            return i;
    return dflt;
}

const char* const kSides[] = {"bothSides", "left", "right", "largest"};

void ReadDocPr(pugi::xml_node docPr, ShapeData& s)
{
    s.docPrId = docPr.attribute("id").as_int();
    s.name = QString::fromUtf8(docPr.attribute("name").value());
    s.altText = QString::fromUtf8(docPr.attribute("descr").value());
    const QByteArray hidden = docPr.attribute("hidden").value();
    s.visible = !(hidden == "1" || hidden == "true");
    if (pugi::xml_node h = Child(docPr, "hlinkClick"))
        s.hyperlinkXml = NodeXml(h);
}

QString DocPrXml(const ShapeData& s)
{
    QString x = QStringLiteral("<wp:docPr id=\"%1\" name=\"%2\"").arg(s.docPrId).arg(EscapeAttr(s.name));
    if (!s.altText.isEmpty())
        x += " descr=\"" + EscapeAttr(s.altText) + '"';
    if (!s.visible)
        x += QStringLiteral(" hidden=\"1\"");
    if (s.hyperlinkXml.isEmpty())
        return x + "/>";
    return x + '>' + s.hyperlinkXml + "</wp:docPr>";
}

qint64 ToEmu(double pt)
{
    return qint64(std::llround(pt * kEmu));
}

bool Parse(pugi::xml_document& d, const QString& xml)
{
    const QByteArray b = xml.toUtf8();
    return bool(d.load_buffer(b.constData(), size_t(b.size())));
}

// The VML shape of an embedded object, and its style as key → value.
pugi::xml_node VmlShape(pugi::xml_node object)
{
    return object.find_node([](pugi::xml_node x) { return LocalName(x) == "shape"; });
}

QList<std::pair<QString, QString>> StyleOf(pugi::xml_node shape)
{
    QList<std::pair<QString, QString>> out;
    for (const QString& kv :
         QString::fromUtf8(shape.attribute("style").value()).split(';', Qt::SkipEmptyParts))
        out.append({kv.section(':', 0, 0).trimmed(), kv.section(':', 1).trimmed()});
    return out;
}

double VmlPoints(const QString& v)
{
    const QString num = v.left(v.size() - 2);
    double val = num.toDouble();
    if (v.endsWith("pt"))
        ;
    else if (v.endsWith("in"))
        val *= 72;
    else if (v.endsWith("cm"))
        val *= 72 / 2.54;
    else if (v.endsWith("mm"))
        val *= 72 / 25.4;
    else if (v.endsWith("px"))
        val *= 0.75;
    else
        val = v.toDouble() / kEmu;
    return std::isfinite(val) ? val : 0;
}

} // namespace

void MakeAnchorFormat(QTextCursor& c, int id)
{
    QTextCursor a(c.document());
    a.setPosition(c.position()); // the format of the character before: the object's
    QTextImageFormat f = a.charFormat().toImageFormat();
    a.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
    f.setWidth(0);
    f.setHeight(0);
    f.setProperty(P_ObjKind, int(Obj_Anchor));
    f.setProperty(P_ObjId, id);
    a.setCharFormat(f);
}

bool ReadAnchorDrawing(pugi::xml_node drawing, ShapeData& s)
{
    pugi::xml_node a = Child(drawing, "anchor");
    if (!a)
        return false;
    s.wrap.top = Emu(a, "distT");
    s.wrap.bottom = Emu(a, "distB");
    s.wrap.left = Emu(a, "distL");
    s.wrap.right = Emu(a, "distR");
    s.wrap.allowOverlap = QByteArray(a.attribute("allowOverlap").value()) != "0";
    s.zOrder = a.attribute("relativeHeight").as_llong(s.zOrder);
    s.locked = QByteArray(a.attribute("locked").value()) == "1";
    s.layoutInCell = QByteArray(a.attribute("layoutInCell").value()) != "0";
    const bool behind = QByteArray(a.attribute("behindDoc").value()) == "1";
    if (pugi::xml_node h = Child(a, "positionH")) {
        s.relH = IndexOf(kRelH, 8, QString::fromUtf8(h.attribute("relativeFrom").value()),
                         wdRelativeHorizontalPositionColumn);
        s.left = Bounded(QString::fromUtf8(Child(h, "posOffset").text().get()).toDouble() / kEmu,
                         -kMaxShapePoints, kMaxShapePoints);
    }
    if (pugi::xml_node v = Child(a, "positionV")) {
        s.relV = IndexOf(kRelV, 8, QString::fromUtf8(v.attribute("relativeFrom").value()),
                         wdRelativeVerticalPositionParagraph);
        s.top = Bounded(QString::fromUtf8(Child(v, "posOffset").text().get()).toDouble() / kEmu,
                        -kMaxShapePoints, kMaxShapePoints);
    }
    if (pugi::xml_node e = Child(a, "extent")) {
        s.width = Bounded(Emu(e, "cx"), 0, kMaxShapePoints);
        s.height = Bounded(Emu(e, "cy"), 0, kMaxShapePoints);
    }
    s.wrap.type = behind ? wdWrapBehind : wdWrapFront;
    for (pugi::xml_node k : a.children()) {
        const QString n = LocalName(k);
        if (!n.startsWith("wrap"))
            continue;
        s.wrap.side = IndexOf(kSides, 4, QString::fromUtf8(k.attribute("wrapText").value()), wdWrapBoth);
        if (n == "wrapSquare")
            s.wrap.type = wdWrapSquare;
        else if (n == "wrapTight")
            s.wrap.type = wdWrapTight;
        else if (n == "wrapThrough")
            s.wrap.type = wdWrapThrough;
        else if (n == "wrapTopAndBottom")
            s.wrap.type = wdWrapTopBottom;
        if (pugi::xml_node poly = Child(k, "wrapPolygon"))
            s.wrap.polygonXml = NodeXml(poly);
    }
    ReadDocPr(Child(a, "docPr"), s);
    pugi::xml_node g = Child(a, "graphic");
    s.graphicXml = g ? NodeXml(g) : QString();
    const QString uri = QString::fromUtf8(Child(g, "graphicData").attribute("uri").value());
    s.type = uri.endsWith("/picture")              ? msoPicture
             : uri.contains("wordprocessingShape") ? msoAutoShape
             : uri.contains("wordprocessingGroup") ? msoGroup
                                                   : msoPicture;
    ReadDrawnShape(g, s);
    return true;
}

bool ReadFloatingObject(pugi::xml_node object, ShapeData& s)
{
    pugi::xml_node shape = VmlShape(object);
    bool absolute = false;
    for (const auto& [k, v] : StyleOf(shape)) {
        if (k == "position")
            absolute = v == "absolute";
        else if (k == "margin-left")
            s.left = Bounded(VmlPoints(v), -kMaxShapePoints, kMaxShapePoints);
        else if (k == "margin-top")
            s.top = Bounded(VmlPoints(v), -kMaxShapePoints, kMaxShapePoints);
        else if (k == "width")
            s.width = Bounded(VmlPoints(v), 0, kMaxShapePoints);
        else if (k == "height")
            s.height = Bounded(VmlPoints(v), 0, kMaxShapePoints);
        else if (k == "z-index")
            s.zOrder = v.toLongLong();
        else if (k == "mso-position-horizontal-relative")
            s.relH = v == "page"     ? wdRelativeHorizontalPositionPage
                     : v == "margin" ? wdRelativeHorizontalPositionMargin
                     : v == "char"   ? wdRelativeHorizontalPositionCharacter
                                     : wdRelativeHorizontalPositionColumn;
        else if (k == "mso-position-vertical-relative")
            s.relV = v == "page"     ? wdRelativeVerticalPositionPage
                     : v == "margin" ? wdRelativeVerticalPositionMargin
                     : v == "line"   ? wdRelativeVerticalPositionLine
                                     : wdRelativeVerticalPositionParagraph;
        else if (k == "visibility")
            s.visible = v != "hidden";
    }
    if (!absolute)
        return false;
    s.type = msoEmbeddedOLEObject;
    s.wrap.type = wdWrapFront;
    if (pugi::xml_node w = shape.find_node([](pugi::xml_node x) { return LocalName(x) == "wrap"; })) {
        const QByteArray t = w.attribute("type").value();
        s.wrap.type = t == "square"         ? wdWrapSquare
                      : t == "tight"        ? wdWrapTight
                      : t == "through"      ? wdWrapThrough
                      : t == "topAndBottom" ? wdWrapTopBottom
                                            : wdWrapFront;
        const QByteArray side = w.attribute("side").value();
        s.wrap.side = side == "left"      ? wdWrapLeft
                      : side == "right"   ? wdWrapRight
                      : side == "largest" ? wdWrapLargest
                                          : wdWrapBoth;
    }
    s.name = QString::fromUtf8(shape.attribute("id").value());
    s.altText = QString::fromUtf8(shape.attribute("alt").value());
    s.oleXml = NodeXml(object);
    return true;
}

namespace {

QString AnchorXml(const ShapeData& s)
{
    QString wrap;
    const QString side = QString::fromLatin1(kSides[std::clamp(s.wrap.side, 0, 3)]);
    switch (s.wrap.type) {
    case wdWrapSquare:
        wrap = "<wp:wrapSquare wrapText=\"" + side + "\"/>";
        break;
    case wdWrapTight:
    case wdWrapThrough: {
        const QString tag = s.wrap.type == wdWrapTight ? "wp:wrapTight" : "wp:wrapThrough";
        // Both need a polygon; without one the shape's own rectangle stands in (in 21600ths).
        const QString poly =
            !s.wrap.polygonXml.isEmpty()
                ? s.wrap.polygonXml
                : QStringLiteral("<wp:wrapPolygon edited=\"0\"><wp:start x=\"0\" y=\"0\"/>"
                                 "<wp:lineTo x=\"0\" y=\"21600\"/><wp:lineTo x=\"21600\" "
                                 "y=\"21600\"/><wp:lineTo x=\"21600\" y=\"0\"/><wp:lineTo x=\"0\" "
                                 "y=\"0\"/></wp:wrapPolygon>");
        wrap = '<' + tag + " wrapText=\"" + side + "\">" + poly + "</" + tag + '>';
        break;
    }
    case wdWrapTopBottom:
        wrap = QStringLiteral("<wp:wrapTopAndBottom/>");
        break;
    default:
        wrap = QStringLiteral("<wp:wrapNone/>");
    }
    const auto pos = [](const char* tag, const char* rel, double v) {
        return QStringLiteral("<wp:%1 relativeFrom=\"%2\"><wp:posOffset>%3</wp:posOffset></wp:%1>")
            .arg(QLatin1String(tag), QLatin1String(rel))
            .arg(ToEmu(v));
    };
    const qint64 cx = ToEmu(s.width), cy = ToEmu(s.height);
    return QStringLiteral("<w:drawing><wp:anchor xmlns:wp=\"%1\" distT=\"%2\" distB=\"%3\" distL=\"%4\" "
                          "distR=\"%5\" simplePos=\"0\" relativeHeight=\"%6\" behindDoc=\"%7\" locked=\"%8\" "
                          "layoutInCell=\"%9\" allowOverlap=\"%10\">")
               .arg(QLatin1String(kWpNs))
               .arg(ToEmu(s.wrap.top))
               .arg(ToEmu(s.wrap.bottom))
               .arg(ToEmu(s.wrap.left))
               .arg(ToEmu(s.wrap.right))
               .arg(s.zOrder)
               .arg(s.wrap.type == wdWrapBehind ? 1 : 0)
               .arg(s.locked ? 1 : 0)
               .arg(s.layoutInCell ? 1 : 0)
               .arg(s.wrap.allowOverlap ? 1 : 0) +
           QStringLiteral("<wp:simplePos x=\"0\" y=\"0\"/>") +
           pos("positionH", kRelH[std::clamp(s.relH, 0, 7)], s.left) +
           pos("positionV", kRelV[std::clamp(s.relV, 0, 7)], s.top) +
           QStringLiteral(
               "<wp:extent cx=\"%1\" cy=\"%2\"/><wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/>")
               .arg(cx)
               .arg(cy) +
           wrap + DocPrXml(s) +
           QStringLiteral("<wp:cNvGraphicFramePr><a:graphicFrameLocks xmlns:a=\"%1\" noChangeAspect=\"1\"/>"
                          "</wp:cNvGraphicFramePr>")
               .arg(QLatin1String(kANs)) +
           (s.geometry.isEmpty() ? s.graphicXml : DrawnShapeGraphicXml(s)) +
           QStringLiteral("</wp:anchor></w:drawing>");
}

// The embedded object with its VML shape placed as the shape says.
QString PositionedObjectXml(const ShapeData& s, bool floating)
{
    pugi::xml_document d;
    if (!Parse(d, s.oleXml))
        return s.oleXml;
    pugi::xml_node shape = VmlShape(d.document_element());
    if (!shape)
        return s.oleXml;
    QStringList style;
    for (const auto& [k, v] : StyleOf(shape))
        if (!k.startsWith("margin-") && !k.startsWith("mso-position") && k != "position" && k != "width" &&
            k != "height" && k != "z-index" && k != "visibility")
            style << k + ':' + v;
    style << QStringLiteral("width:%1pt").arg(s.width, 0, 'f', 2)
          << QStringLiteral("height:%1pt").arg(s.height, 0, 'f', 2);
    if (floating) {
        const char* relH[] = {"margin", "page", "text", "char"};
        const char* relV[] = {"margin", "page", "text", "line"};
        style << "position:absolute" << QStringLiteral("margin-left:%1pt").arg(s.left, 0, 'f', 2)
              << QStringLiteral("margin-top:%1pt").arg(s.top, 0, 'f', 2)
              << QStringLiteral("z-index:%1").arg(s.zOrder)
              << QStringLiteral("mso-position-horizontal-relative:%1").arg(relH[std::clamp(s.relH, 0, 3)])
              << QStringLiteral("mso-position-vertical-relative:%1").arg(relV[std::clamp(s.relV, 0, 3)]);
        if (!s.visible)
            style << "visibility:hidden";
    }
    const QByteArray st = style.join(';').toUtf8();
    (shape.attribute("style") ? shape.attribute("style") : shape.append_attribute("style"))
        .set_value(st.constData());
    for (pugi::xml_node w = Child(shape, "wrap"); w; w = Child(shape, "wrap"))
        shape.remove_child(w);
    if (floating) {
        const char* types[] = {"square", "tight", "through", "none", "topAndBottom", "none"};
        pugi::xml_node w = shape.append_child("w10:wrap");
        w.append_attribute("type").set_value(types[std::clamp(s.wrap.type, 0, 5)]);
        if (s.wrap.side != wdWrapBoth)
            w.append_attribute("side").set_value(s.wrap.side == wdWrapLeft    ? "left"
                                                 : s.wrap.side == wdWrapRight ? "right"
                                                                              : "largest");
        if (!d.document_element().attribute("xmlns:w10"))
            d.document_element()
                .append_attribute("xmlns:w10")
                .set_value("urn:schemas-microsoft-com:office:word");
    }
    return NodeXml(d.document_element());
}

} // namespace

bool ParseShapeXml(const QString& xml, ShapeData& s)
{
    pugi::xml_document d;
    if (!Parse(d, xml))
        return false;
    pugi::xml_node root = d.document_element();
    return LocalName(root) == "object" ? ReadFloatingObject(root, s) : ReadAnchorDrawing(root, s);
}

QString FloatingShapeXml(const ShapeData& s)
{
    if (!s.oleXml.isEmpty())
        return PositionedObjectXml(s, true);
    return AnchorXml(s);
}

bool ShapeFromInlineXml(const QString& xml, ShapeData& s)
{
    pugi::xml_document d;
    if (!Parse(d, xml))
        return false;
    pugi::xml_node root = d.document_element();
    if (LocalName(root) == "object") {
        pugi::xml_node shape = VmlShape(root);
        for (const auto& [k, v] : StyleOf(shape)) {
            if (k == "width")
                s.width = Bounded(VmlPoints(v), 0, kMaxShapePoints);
            else if (k == "height")
                s.height = Bounded(VmlPoints(v), 0, kMaxShapePoints);
        }
        s.type = msoEmbeddedOLEObject;
        s.name = QString::fromUtf8(shape.attribute("id").value());
        s.oleXml = xml;
        return true;
    }
    pugi::xml_node in = Child(root, "inline");
    if (!in)
        return false;
    if (pugi::xml_node e = Child(in, "extent")) {
        s.width = Bounded(Emu(e, "cx"), 0, kMaxShapePoints);
        s.height = Bounded(Emu(e, "cy"), 0, kMaxShapePoints);
    }
    ReadDocPr(Child(in, "docPr"), s);
    pugi::xml_node g = Child(in, "graphic");
    s.graphicXml = g ? NodeXml(g) : QString();
    s.type = msoPicture;
    return true;
}

QString InlineShapeXml(const ShapeData& s)
{
    if (!s.oleXml.isEmpty())
        return PositionedObjectXml(s, false);
    return QStringLiteral(
               "<w:drawing><wp:inline xmlns:wp=\"%1\" distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\">"
               "<wp:extent cx=\"%2\" cy=\"%3\"/><wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/>")
               .arg(QLatin1String(kWpNs))
               .arg(ToEmu(s.width))
               .arg(ToEmu(s.height)) +
           DocPrXml(s) +
           QStringLiteral("<wp:cNvGraphicFramePr><a:graphicFrameLocks xmlns:a=\"%1\" noChangeAspect=\"1\"/>"
                          "</wp:cNvGraphicFramePr>")
               .arg(QLatin1String(kANs)) +
           s.graphicXml + QStringLiteral("</wp:inline></w:drawing>");
}

QString ResizedInlineXml(const QString& xml, QSizeF pt)
{
    pugi::xml_document d;
    if (!Parse(d, xml))
        return xml;
    pugi::xml_node root = d.document_element();
    if (LocalName(root) == "object") {
        ShapeData s;
        ShapeFromInlineXml(xml, s);
        s.width = pt.width();
        s.height = pt.height();
        return PositionedObjectXml(s, false);
    }
    const QByteArray cx = QByteArray::number(ToEmu(pt.width())), cy = QByteArray::number(ToEmu(pt.height()));
    bool any = false;
    // The frame's extent and the picture's own, so that both agree.
    root.find_node([&](pugi::xml_node x) {
        const QString n = LocalName(x);
        if ((n == "extent" || n == "ext") && x.attribute("cx") && x.attribute("cy")) {
            x.attribute("cx").set_value(cx.constData());
            x.attribute("cy").set_value(cy.constData());
            any = true;
        }
        return false;
    });
    return any ? NodeXml(root) : xml;
}

namespace {

pugi::xml_node DocPrOf(pugi::xml_node root)
{
    return root.find_node([](pugi::xml_node x) { return LocalName(x) == "docPr"; });
}

} // namespace

QString InlineAltText(const QString& xml)
{
    pugi::xml_document d;
    if (!Parse(d, xml))
        return {};
    pugi::xml_node root = d.document_element();
    if (pugi::xml_node p = DocPrOf(root))
        return QString::fromUtf8(p.attribute("descr").value());
    return QString::fromUtf8(VmlShape(root).attribute("alt").value());
}

QString WithInlineAltText(const QString& xml, const QString& text)
{
    pugi::xml_document d;
    if (!Parse(d, xml))
        return xml;
    pugi::xml_node root = d.document_element();
    pugi::xml_node p = DocPrOf(root);
    const char* attr = "descr";
    if (!p) {
        p = VmlShape(root);
        attr = "alt";
    }
    if (!p)
        return xml;
    const QByteArray v = text.toUtf8();
    if (text.isEmpty())
        p.remove_attribute(attr);
    else
        (p.attribute(attr) ? p.attribute(attr) : p.append_attribute(attr)).set_value(v.constData());
    return NodeXml(root);
}

bool InlineHasHyperlink(const QString& xml)
{
    return xml.contains(QLatin1String("hlinkClick"));
}

QString WithoutInlineHyperlink(const QString& xml)
{
    pugi::xml_document d;
    if (!Parse(d, xml))
        return xml;
    pugi::xml_node root = d.document_element();
    if (pugi::xml_node p = DocPrOf(root))
        if (pugi::xml_node h = Child(p, "hlinkClick"))
            p.remove_child(h);
    return NodeXml(root);
}

} // namespace word
