#include "platform/word/drawing.h"
#include "platform/word/xmlutil.h"

#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace word {

namespace {

constexpr double kEmu = 12700;   // per point
constexpr double kAngle = 60000; // DrawingML angles per degree
constexpr const char* kANs = "http://schemas.openxmlformats.org/drawingml/2006/main";
constexpr const char* kWpsNs = "http://schemas.microsoft.com/office/word/2010/wordprocessingShape";

constexpr auto Child = &LocalChild;

pugi::xml_node Find(pugi::xml_node n, const char* local)
{
    return n.find_node([local](pugi::xml_node x) { return LocalName(x) == QLatin1String(local); });
}

// Index 0 stands for value 1 in the Office enumerations below.
const char* const kDash[] = {"solid",   "sysDot",       "dot",    "dash",
                             "dashDot", "lgDashDotDot", "lgDash", "lgDashDot"};
const char* const kHead[] = {"none", "triangle", "arrow", "stealth", "diamond", "oval"};
const char* const kSize[] = {"sm", "med", "lg"};

int IndexOf(const char* const* names, int count, const QByteArray& v, int dflt)
{
    for (int i = 0; i < count; ++i)
        if (v == names[i])
            return i + 1;
    return dflt;
}

double Finite(double v, double dflt = 0)
{
    return std::isfinite(v) ? v : dflt;
}

// The colour and transparency of an a:solidFill.
void ReadSolid(pugi::xml_node solid, QString& color, double& transparency)
{
    pugi::xml_node c = Child(solid, "srgbClr");
    if (!c)
        return;
    const QString v = QString::fromUtf8(c.attribute("val").value());
    if (v.size() == 6)
        color = v.toUpper();
    if (pugi::xml_node a = Child(c, "alpha"))
        transparency = std::clamp(1 - Finite(a.attribute("val").as_double(100000)) / 100000, 0.0, 1.0);
}

QString SolidXml(const QString& color, double transparency)
{
    QString x = "<a:solidFill><a:srgbClr val=\"" + EscapeAttr(color) + '"';
    if (transparency <= 0)
        return x + "/></a:solidFill>";
    return x + QStringLiteral("><a:alpha val=\"%1\"/></a:srgbClr></a:solidFill>")
                   .arg(std::lround((1 - std::clamp(transparency, 0.0, 1.0)) * 100000));
}

void ReadArrow(pugi::xml_node e, Arrowhead& a)
{
    if (!e)
        return;
    a.style = IndexOf(kHead, 6, e.attribute("type").value(), msoArrowheadNone);
    a.width = IndexOf(kSize, 3, e.attribute("w").value(), msoArrowheadWidthMedium);
    a.length = IndexOf(kSize, 3, e.attribute("len").value(), msoArrowheadLengthMedium);
}

QString ArrowXml(const char* tag, const Arrowhead& a)
{
    if (a.style == msoArrowheadNone)
        return {};
    return QStringLiteral("<a:%1 type=\"%2\" w=\"%3\" len=\"%4\"/>")
        .arg(QLatin1String(tag), QLatin1String(kHead[std::clamp(a.style, 1, 6) - 1]),
             QLatin1String(kSize[std::clamp(a.width, 1, 3) - 1]),
             QLatin1String(kSize[std::clamp(a.length, 1, 3) - 1]));
}

// Arc angles: degrees as the object model gives them (clockwise from three o'clock, Word
// reads 270 as -90), 60000ths of a degree in [0, 360) in the file.
qint64 AngleInFile(double deg)
{
    double a = std::fmod(Finite(deg), 360.0);
    if (a < 0)
        a += 360;
    return std::llround(a * kAngle) % qint64(360 * kAngle);
}

double AngleOfFile(double v)
{
    double a = std::fmod(Finite(v) / kAngle, 360.0);
    if (a < 0)
        a += 360;
    return a > 180 ? a - 360 : a;
}

QString TextBoxXml(const QString& text)
{
    QString x = QStringLiteral("<wps:txbx><w:txbxContent>");
    for (const QString& para : text.split('\r'))
        x += para.isEmpty()
                 ? QStringLiteral("<w:p/>")
                 : "<w:p><w:r><w:t xml:space=\"preserve\">" + EscapeText(para) + "</w:t></w:r></w:p>";
    return x + "</w:txbxContent></wps:txbx>";
}

// One open path of straight segments, in points from the shape's corner; false for others.
bool ReadFreeformPath(pugi::xml_node cust, std::vector<QPointF>& nodes)
{
    pugi::xml_node list = Child(cust, "pathLst");
    pugi::xml_node path = Child(list, "path");
    if (!path || path.next_sibling())
        return false;
    const double w = path.attribute("w").as_double(), h = path.attribute("h").as_double();
    for (pugi::xml_node seg : path.children()) {
        const QString n = LocalName(seg);
        pugi::xml_node pt = Child(seg, "pt");
        if ((n != "moveTo" && n != "lnTo") || (n == "moveTo") != nodes.empty() || !pt ||
            int(nodes.size()) >= 10000)
            return false;
        nodes.emplace_back(Finite(pt.attribute("x").as_double()) / kEmu,
                           Finite(pt.attribute("y").as_double()) / kEmu);
    }
    (void)w, (void)h;
    return nodes.size() >= 2;
}

QString FreeformGeometryXml(const ShapeData& s)
{
    QString x =
        QStringLiteral("<a:custGeom><a:avLst/><a:gdLst/><a:ahLst/><a:cxnLst/>"
                       "<a:rect l=\"0\" t=\"0\" r=\"r\" b=\"b\"/><a:pathLst><a:path w=\"%1\" h=\"%2\">")
            .arg(std::llround(s.width * kEmu))
            .arg(std::llround(s.height * kEmu));
    for (size_t i = 0; i < s.nodes.size(); ++i)
        x += QStringLiteral("<a:%1><a:pt x=\"%2\" y=\"%3\"/></a:%1>")
                 .arg(i ? QLatin1String("lnTo") : QLatin1String("moveTo"))
                 .arg(std::llround(s.nodes[i].x() * kEmu))
                 .arg(std::llround(s.nodes[i].y() * kEmu));
    return x + "</a:path></a:pathLst></a:custGeom>";
}

} // namespace

bool ReadDrawnShape(pugi::xml_node graphic, ShapeData& s)
{
    pugi::xml_node wsp = Find(graphic, "wsp");
    pugi::xml_node sp = Child(wsp, "spPr");
    pugi::xml_node geom = Child(sp, "prstGeom");
    const QByteArray prst = geom.attribute("prst").value();
    std::vector<QPointF> nodes;
    if (!geom && !ReadFreeformPath(Child(sp, "custGeom"), nodes))
        return false;
    if (geom && !(prst == "rect" || prst == "ellipse" || prst == "arc" || prst == "line" ||
                  prst == "straightConnector1"))
        return false;
    ShapeData d = s;
    d.geometry = !geom                          ? QStringLiteral("freeform")
                 : prst == "straightConnector1" ? QStringLiteral("line")
                                                : QString::fromLatin1(prst);
    d.nodes = std::move(nodes);
    const bool isLine = d.geometry == "line";
    d.adjustments.clear();
    if (d.geometry == "arc") {
        d.adjustments = {-90, 0};
        for (pugi::xml_node gd : Child(geom, "avLst").children()) {
            const QByteArray name = gd.attribute("name").value();
            const QString f = QString::fromUtf8(gd.attribute("fmla").value());
            if (f.startsWith("val ") && (name == "adj1" || name == "adj2"))
                d.adjustments[name == "adj1" ? 0 : 1] = AngleOfFile(f.mid(4).toDouble());
        }
    }
    if (pugi::xml_node x = Child(sp, "xfrm")) {
        d.rotation = std::fmod(Finite(x.attribute("rot").as_double() / kAngle), 360.0);
        d.flipH = x.attribute("flipH").as_bool();
        d.flipV = x.attribute("flipV").as_bool();
    }
    d.fill = FillData();
    d.fill.visible = !isLine && d.geometry != "arc";
    if (Child(sp, "noFill")) {
        d.fill.visible = false;
    } else if (pugi::xml_node f = Child(sp, "solidFill")) {
        d.fill.visible = true;
        ReadSolid(f, d.fill.color, d.fill.transparency);
    }
    d.line = LineData();
    if (pugi::xml_node ln = Child(sp, "ln")) {
        if (ln.attribute("w"))
            d.line.weight =
                std::clamp(Finite(ln.attribute("w").as_double() / kEmu, 0.75), 0.0, kMaxShapePoints);
        if (Child(ln, "noFill"))
            d.line.visible = false;
        else if (pugi::xml_node f = Child(ln, "solidFill"))
            ReadSolid(f, d.line.color, d.line.transparency);
        if (pugi::xml_node dash = Child(ln, "prstDash"))
            d.line.dash = IndexOf(kDash, 8, dash.attribute("val").value(), msoLineSolid);
        ReadArrow(Child(ln, "headEnd"), d.line.begin);
        ReadArrow(Child(ln, "tailEnd"), d.line.end);
    }
    d.text.clear();
    if (pugi::xml_node content = Find(Child(wsp, "txbx"), "txbxContent")) {
        QStringList paras;
        for (pugi::xml_node p : content.children()) {
            if (LocalName(p) != "p")
                continue;
            QString t;
            p.find_node([&](pugi::xml_node x) {
                if (LocalName(x) == "t")
                    t += QString::fromUtf8(x.text().get());
                return false;
            });
            paras << t;
        }
        d.text = paras.join('\r');
        d.type = msoTextBox;
    } else {
        d.type = isLine ? msoLine : d.geometry == "freeform" ? msoFreeform : msoAutoShape;
    }
    s = std::move(d);
    return true;
}

QString DrawnShapeGraphicXml(const ShapeData& s)
{
    const bool isLine = s.geometry == "line";
    const bool isBox = s.type == msoTextBox;
    QString x =
        QStringLiteral("<a:graphic xmlns:a=\"%1\"><a:graphicData uri=\"%2\"><wps:wsp xmlns:wps=\"%2\">")
            .arg(QLatin1String(kANs), QLatin1String(kWpsNs));
    x += isLine  ? QStringLiteral("<wps:cNvCnPr/>")
         : isBox ? QStringLiteral("<wps:cNvSpPr txBox=\"1\"/>")
                 : QStringLiteral("<wps:cNvSpPr/>");
    x += "<wps:spPr><a:xfrm";
    if (const qint64 rot = AngleInFile(s.rotation))
        x += QStringLiteral(" rot=\"%1\"").arg(rot);
    if (s.flipH)
        x += " flipH=\"1\"";
    if (s.flipV)
        x += " flipV=\"1\"";
    x += QStringLiteral("><a:off x=\"0\" y=\"0\"/><a:ext cx=\"%1\" cy=\"%2\"/></a:xfrm>")
             .arg(std::llround(s.width * kEmu))
             .arg(std::llround(s.height * kEmu));
    if (s.geometry == "freeform") {
        x += FreeformGeometryXml(s);
    } else {
        x += "<a:prstGeom prst=\"" + EscapeAttr(s.geometry) + "\"><a:avLst>";
        if (s.geometry == "arc")
            for (size_t i = 0; i < 2; ++i)
                x += QStringLiteral("<a:gd name=\"adj%1\" fmla=\"val %2\"/>")
                         .arg(i + 1)
                         .arg(AngleInFile(i < s.adjustments.size() ? s.adjustments[i] : (i ? 0 : -90)));
        x += "</a:avLst></a:prstGeom>";
    }
    x += s.fill.visible && !isLine ? SolidXml(s.fill.color, s.fill.transparency)
                                   : QStringLiteral("<a:noFill/>");
    x += QStringLiteral("<a:ln w=\"%1\">").arg(std::llround(s.line.weight * kEmu));
    if (!s.line.visible) {
        x += "<a:noFill/>";
    } else {
        x += SolidXml(s.line.color, s.line.transparency);
        x += "<a:prstDash val=\"" + QLatin1String(kDash[std::clamp(s.line.dash, 1, 8) - 1]) + "\"/>";
        x += ArrowXml("headEnd", s.line.begin) + ArrowXml("tailEnd", s.line.end);
    }
    x += "</a:ln></wps:spPr>";
    if (isBox)
        x += TextBoxXml(s.text);
    x += QStringLiteral(
        "<wps:bodyPr rot=\"0\" vert=\"horz\" wrap=\"square\" lIns=\"91440\" tIns=\"45720\" "
        "rIns=\"91440\" bIns=\"45720\" anchor=\"t\" anchorCtr=\"0\"><a:noAutofit/></wps:bodyPr>");
    return x + "</wps:wsp></a:graphicData></a:graphic>";
}

namespace {

QColor ColorOf(const QString& hex, double transparency)
{
    QColor c(QLatin1Char('#') + hex);
    if (!c.isValid())
        c = Qt::black;
    c.setAlphaF(float(std::clamp(1 - transparency, 0.0, 1.0)));
    return c;
}

Qt::PenStyle PenStyleOf(int dash)
{
    switch (dash) {
    case msoLineSquareDot:
    case msoLineRoundDot:
        return Qt::DotLine;
    case msoLineDash:
    case msoLineLongDash:
        return Qt::DashLine;
    case msoLineDashDot:
    case msoLineLongDashDot:
        return Qt::DashDotLine;
    case msoLineDashDotDot:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

// An arrowhead at `tip`, pointing away from `from`.
void PaintArrow(QPainter& p, const Arrowhead& a, QPointF tip, QPointF from, double penW)
{
    if (a.style == msoArrowheadNone)
        return;
    const QLineF dir(tip, from);
    if (dir.length() <= 0)
        return;
    const double unit = std::max(penW, 2.0) * 1.5;
    const double len = unit * (a.length + 1), half = unit * (a.width + 1) / 2;
    const QPointF u = (from - tip) / dir.length(), n(-u.y(), u.x());
    const QPointF base = tip + u * len;
    QPolygonF head{tip, base + n * half, base - n * half};
    p.save();
    p.setBrush(p.pen().color());
    QPen pen = p.pen();
    pen.setStyle(Qt::SolidLine);
    p.setPen(pen);
    if (a.style == msoArrowheadOval)
        p.drawEllipse(tip, half, half);
    else if (a.style == msoArrowheadDiamond)
        p.drawPolygon(QPolygonF{tip - u * len / 2, tip + n * half, tip + u * len / 2, tip - n * half});
    else if (a.style == msoArrowheadOpen)
        p.drawPolyline(QPolygonF{base + n * half, tip, base - n * half});
    else
        p.drawPolygon(head);
    p.restore();
}

} // namespace

bool PaintDrawnShape(QPainter& p, const ShapeData& s, const QRectF& r, double pxPerPt)
{
    if (s.geometry.isEmpty())
        return false;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(r.center());
    p.rotate(s.rotation);
    p.scale(s.flipH ? -1 : 1, s.flipV ? -1 : 1);
    const QRectF box(-r.width() / 2, -r.height() / 2, r.width(), r.height());
    const double penW = std::max(1.0, s.line.weight * pxPerPt);
    QPen pen(ColorOf(s.line.color, s.line.transparency), penW);
    pen.setStyle(PenStyleOf(s.line.dash));
    p.setPen(s.line.visible ? pen : QPen(Qt::NoPen));
    p.setBrush(s.fill.visible && s.geometry != "line" ? QBrush(ColorOf(s.fill.color, s.fill.transparency))
                                                      : QBrush(Qt::NoBrush));
    if (s.geometry == "line") {
        p.drawLine(box.topLeft(), box.bottomRight());
        if (s.line.visible) {
            PaintArrow(p, s.line.begin, box.topLeft(), box.bottomRight(), penW);
            PaintArrow(p, s.line.end, box.bottomRight(), box.topLeft(), penW);
        }
    } else if (s.geometry == "freeform") {
        QPolygonF poly;
        for (const QPointF& n : s.nodes)
            poly << box.topLeft() + n * pxPerPt;
        QPainterPath path;
        path.addPolygon(poly);
        p.fillPath(path, p.brush());
        p.drawPolyline(poly);
    } else if (s.geometry == "ellipse") {
        p.drawEllipse(box);
    } else if (s.geometry == "arc") {
        // Qt counts angles anticlockwise in 16ths of a degree.
        const double a1 = s.adjustments.size() > 0 ? s.adjustments[0] : -90;
        const double a2 = s.adjustments.size() > 1 ? s.adjustments[1] : 0;
        double sweep = std::fmod(a2 - a1, 360.0);
        if (sweep <= 0)
            sweep += 360;
        if (s.fill.visible) {
            QPen none(Qt::NoPen);
            p.save();
            p.setPen(none);
            p.drawPie(box, int(-a1 * 16), int(-sweep * 16));
            p.restore();
        }
        p.drawArc(box, int(-a1 * 16), int(-sweep * 16));
    } else {
        p.drawRect(box);
    }
    if (s.type == msoTextBox && !s.text.isEmpty()) {
        p.setPen(Qt::black);
        QFont f = p.font();
        f.setPixelSize(std::max(1, int(10.5 * pxPerPt)));
        p.setFont(f);
        QTextOption o;
        o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        const double inX = 7.2 * pxPerPt, inY = 3.6 * pxPerPt;
        QString t = s.text;
        t.replace('\r', '\n');
        p.drawText(box.adjusted(inX, inY, -inX, -inY), t, o);
    }
    p.restore();
    return true;
}

} // namespace word
