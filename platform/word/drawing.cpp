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

const char* const kJc[] = {"left", "center", "right", "both"};

// A text box's paragraphs with the settings the object model gave them.
QString TextBoxXml(const ShapeData& s)
{
    QString ppr;
    const TextParagraph& tp = s.textPara;
    if (tp.set) {
        ppr += QStringLiteral("<w:kinsoku w:val=\"%1\"/>").arg(tp.kinsoku ? 1 : 0);
        ppr += QStringLiteral("<w:adjustRightInd w:val=\"%1\"/><w:snapToGrid w:val=\"%2\"/>")
                   .arg(tp.adjustRightIndent ? 1 : 0)
                   .arg(tp.snapToGrid ? 1 : 0);
        ppr += QStringLiteral("<w:spacing w:beforeLines=\"%1\" w:afterLines=\"%2\"/>")
                   .arg(std::lround(tp.linesBefore * 100))
                   .arg(std::lround(tp.linesAfter * 100));
    }
    if (s.textAlign > 0 && s.textAlign <= 3)
        ppr += "<w:jc w:val=\"" + QLatin1String(kJc[s.textAlign]) + "\"/>";
    const QString rpr = s.textSize > 0
                            ? QStringLiteral("<w:rPr><w:sz w:val=\"%1\"/><w:szCs w:val=\"%1\"/></w:rPr>")
                                  .arg(std::lround(s.textSize * 2))
                            : QString();
    if (!ppr.isEmpty() || !rpr.isEmpty())
        ppr = "<w:pPr>" + ppr + rpr + "</w:pPr>";
    QString x = QStringLiteral("<wps:txbx><w:txbxContent>");
    for (const QString& para : s.text.split('\r'))
        x += "<w:p>" + ppr +
             (para.isEmpty()
                  ? QString()
                  : "<w:r>" + rpr + "<w:t xml:space=\"preserve\">" + EscapeText(para) + "</w:t></w:r>") +
             "</w:p>";
    return x + "</w:txbxContent></wps:txbx>";
}

bool OnOff(pugi::xml_node n, bool dflt)
{
    if (!n)
        return dflt;
    const QByteArray v = n.attribute("w:val").value();
    return !(v == "0" || v == "false" || v == "off");
}

// The text and its settings, taken from the first paragraph and the first run.
void ReadTextBox(pugi::xml_node content, ShapeData& d)
{
    QStringList paras;
    bool first = true;
    for (pugi::xml_node p : content.children()) {
        if (LocalName(p) != "p")
            continue;
        if (first) {
            first = false;
            pugi::xml_node ppr = Child(p, "pPr");
            if (pugi::xml_node jc = Child(ppr, "jc"))
                d.textAlign = std::max(0, IndexOf(kJc, 4, jc.attribute("w:val").value(), 1) - 1);
            pugi::xml_node sp = Child(ppr, "spacing");
            if (Child(ppr, "snapToGrid") || Child(ppr, "kinsoku") || Child(ppr, "adjustRightInd") ||
                sp.attribute("w:beforeLines") || sp.attribute("w:afterLines")) {
                d.textPara.set = true;
                d.textPara.adjustRightIndent = OnOff(Child(ppr, "adjustRightInd"), true);
                d.textPara.snapToGrid = OnOff(Child(ppr, "snapToGrid"), true);
                d.textPara.kinsoku = OnOff(Child(ppr, "kinsoku"), true);
                d.textPara.linesBefore =
                    std::clamp(sp.attribute("w:beforeLines").as_int() / 100.0, 0.0, 100.0);
                d.textPara.linesAfter = std::clamp(sp.attribute("w:afterLines").as_int() / 100.0, 0.0, 100.0);
            }
            pugi::xml_node sz = Child(Child(Child(p, "r"), "rPr"), "sz");
            if (!sz)
                sz = Child(Child(ppr, "rPr"), "sz");
            if (sz)
                d.textSize = std::clamp(sz.attribute("w:val").as_double() / 2, 0.0, 1638.0);
        }
        QString t;
        p.find_node([&](pugi::xml_node x) {
            if (LocalName(x) == "t")
                t += QString::fromUtf8(x.text().get());
            return false;
        });
        paras << t;
    }
    d.text = paras.join('\r');
}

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

namespace {

constexpr const char* kWpgNs = "http://schemas.microsoft.com/office/word/2010/wordprocessingGroup";
// Groups nest no deeper and hold no more shapes than this, whatever a file says.
constexpr int kMaxGroupDepth = 8;
constexpr int kMaxGroupMembers = 10000;

struct Xfrm
{
    QPointF off, chOff;
    QSizeF ext, chExt;
};

Xfrm ReadXfrm(pugi::xml_node x)
{
    const auto pt = [&](const char* tag) {
        pugi::xml_node n = Child(x, tag);
        return QPointF(Finite(n.attribute("x").as_double()) / kEmu,
                       Finite(n.attribute("y").as_double()) / kEmu);
    };
    const auto sz = [&](const char* tag) {
        pugi::xml_node n = Child(x, tag);
        return QSizeF(std::clamp(Finite(n.attribute("cx").as_double()) / kEmu, 0.0, kMaxShapePoints),
                      std::clamp(Finite(n.attribute("cy").as_double()) / kEmu, 0.0, kMaxShapePoints));
    };
    Xfrm f{pt("off"), pt("chOff"), sz("ext"), sz("chExt")};
    const auto bound = [](QPointF p) {
        return QPointF(std::clamp(p.x(), -1e6, 1e6), std::clamp(p.y(), -1e6, 1e6));
    };
    f.off = bound(f.off);
    f.chOff = bound(f.chOff);
    return f;
}

void ReadTurn(pugi::xml_node x, ShapeData& d)
{
    d.rotation = std::fmod(Finite(x.attribute("rot").as_double() / kAngle), 360.0);
    d.flipH = x.attribute("flipH").as_bool();
    d.flipV = x.attribute("flipV").as_bool();
}

// One wps:wsp; a member of a group also has its name and place in the group's child space.
bool ReadWsp(pugi::xml_node wsp, ShapeData& s, bool member)
{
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
        ReadTurn(x, d);
        if (member) {
            const Xfrm f = ReadXfrm(x);
            d.left = f.off.x();
            d.top = f.off.y();
            d.width = f.ext.width();
            d.height = f.ext.height();
        }
    }
    if (member) {
        pugi::xml_node pr = Child(wsp, "cNvPr");
        d.docPrId = pr.attribute("id").as_int();
        d.name = QString::fromUtf8(pr.attribute("name").value());
        d.visible = !pr.attribute("hidden").as_bool();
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
    d.members.clear();
    if (pugi::xml_node content = Find(Child(wsp, "txbx"), "txbxContent")) {
        ReadTextBox(content, d);
        d.type = msoTextBox;
    } else {
        d.type = isLine ? msoLine : d.geometry == "freeform" ? msoFreeform : msoAutoShape;
    }
    s = std::move(d);
    return true;
}

// A wpg:wgp or wpg:grpSp of drawn shapes and groups; false when it holds anything else.
bool ReadGroup(pugi::xml_node g, ShapeData& s, bool member, int depth, int& count)
{
    if (depth > kMaxGroupDepth)
        return false;
    ShapeData d = s;
    d.type = msoGroup;
    d.geometry = QStringLiteral("group");
    d.members.clear();
    d.nodes.clear();
    d.adjustments.clear();
    d.text.clear();
    const Xfrm f = ReadXfrm(Child(Child(g, "grpSpPr"), "xfrm"));
    ReadTurn(Child(Child(g, "grpSpPr"), "xfrm"), d);
    if (member) {
        pugi::xml_node pr = Child(g, "cNvPr");
        d.docPrId = pr.attribute("id").as_int();
        d.name = QString::fromUtf8(pr.attribute("name").value());
        d.visible = !pr.attribute("hidden").as_bool();
        d.left = f.off.x();
        d.top = f.off.y();
        d.width = f.ext.width();
        d.height = f.ext.height();
    }
    // Without a child space of its own the group's children use its outer one.
    d.childExtent = f.chExt.isEmpty()
                        ? QSizeF(member ? d.width : f.ext.width(), member ? d.height : f.ext.height())
                        : f.chExt;
    const QPointF origin = f.chExt.isEmpty() ? f.off : f.chOff;
    for (pugi::xml_node c : g.children()) {
        const QString n = LocalName(c);
        if (n == "cNvPr" || n == "cNvGrpSpPr" || n == "grpSpPr" || n == "extLst")
            continue;
        if (++count > kMaxGroupMembers)
            return false;
        ShapeData m;
        if (n == "wsp"     ? !ReadWsp(c, m, true)
            : n == "grpSp" ? !ReadGroup(c, m, true, depth + 1, count)
                           : true)
            return false;
        m.left -= origin.x();
        m.top -= origin.y();
        d.members.push_back(std::move(m));
    }
    if (d.members.empty())
        return false;
    s = std::move(d);
    return true;
}

QString XfrmXml(const char* tag, const ShapeData& s, QPointF off, bool group)
{
    QString x = QStringLiteral("<a:%1").arg(QLatin1String(tag));
    if (const qint64 rot = AngleInFile(s.rotation))
        x += QStringLiteral(" rot=\"%1\"").arg(rot);
    if (s.flipH)
        x += " flipH=\"1\"";
    if (s.flipV)
        x += " flipV=\"1\"";
    x += QStringLiteral("><a:off x=\"%1\" y=\"%2\"/><a:ext cx=\"%3\" cy=\"%4\"/>")
             .arg(std::llround(off.x() * kEmu))
             .arg(std::llround(off.y() * kEmu))
             .arg(std::llround(s.width * kEmu))
             .arg(std::llround(s.height * kEmu));
    if (group)
        x += QStringLiteral("<a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"%1\" cy=\"%2\"/>")
                 .arg(std::llround(s.childExtent.width() * kEmu))
                 .arg(std::llround(s.childExtent.height() * kEmu));
    return x + QStringLiteral("</a:%1>").arg(QLatin1String(tag));
}

QString NvPrXml(const char* tag, const ShapeData& s)
{
    return QStringLiteral("<%1 id=\"%2\" name=\"%3\"%4/>")
        .arg(QLatin1String(tag))
        .arg(s.docPrId)
        .arg(EscapeAttr(s.name), s.visible ? QString() : QStringLiteral(" hidden=\"1\""));
}

QString WspXml(const ShapeData& s, bool member, const QString& ns)
{
    const bool isLine = s.geometry == "line";
    const bool isBox = s.type == msoTextBox;
    QString x = "<wps:wsp" + ns + '>';
    if (member)
        x += NvPrXml("wps:cNvPr", s);
    x += isLine  ? QStringLiteral("<wps:cNvCnPr/>")
         : isBox ? QStringLiteral("<wps:cNvSpPr txBox=\"1\"/>")
                 : QStringLiteral("<wps:cNvSpPr/>");
    x += "<wps:spPr>" + XfrmXml("xfrm", s, member ? QPointF(s.left, s.top) : QPointF(), false);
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
        x += TextBoxXml(s);
    x += QStringLiteral(
        "<wps:bodyPr rot=\"0\" vert=\"horz\" wrap=\"square\" lIns=\"91440\" tIns=\"45720\" "
        "rIns=\"91440\" bIns=\"45720\" anchor=\"t\" anchorCtr=\"0\"><a:noAutofit/></wps:bodyPr>");
    return x + "</wps:wsp>";
}

QString GroupXml(const ShapeData& s, bool member, const QString& ns)
{
    QString x = member ? "<wpg:grpSp>" + NvPrXml("wpg:cNvPr", s) : "<wpg:wgp" + ns + '>';
    x += "<wpg:cNvGrpSpPr/><wpg:grpSpPr>" +
         XfrmXml("xfrm", s, member ? QPointF(s.left, s.top) : QPointF(), true) + "</wpg:grpSpPr>";
    for (const ShapeData& m : s.members)
        x += m.geometry == "group" ? GroupXml(m, true, {}) : WspXml(m, true, {});
    return x + (member ? "</wpg:grpSp>" : "</wpg:wgp>");
}

} // namespace

bool ReadDrawnShape(pugi::xml_node graphic, ShapeData& s)
{
    pugi::xml_node data = Child(graphic, "graphicData");
    if (pugi::xml_node g = Child(data, "wgp")) {
        int count = 0;
        return ReadGroup(g, s, false, 0, count);
    }
    pugi::xml_node wsp = Find(graphic, "wsp");
    return wsp && ReadWsp(wsp, s, false);
}

QString DrawnShapeGraphicXml(const ShapeData& s)
{
    const bool group = s.geometry == "group";
    const QString ns = QStringLiteral(" xmlns:wps=\"%1\"").arg(QLatin1String(kWpsNs)) +
                       (group ? QStringLiteral(" xmlns:wpg=\"%1\"").arg(QLatin1String(kWpgNs)) : QString());
    return QStringLiteral("<a:graphic xmlns:a=\"%1\"><a:graphicData uri=\"%2\">")
               .arg(QLatin1String(kANs), QLatin1String(group ? kWpgNs : kWpsNs)) +
           (group ? GroupXml(s, false, ns) : WspXml(s, false, ns)) + "</a:graphicData></a:graphic>";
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
    if (s.geometry == "group") {
        // The members stand in the child space, which the group's box scales.
        const double sx = s.childExtent.width() > 0 ? box.width() / (s.childExtent.width() * pxPerPt) : 1;
        const double sy = s.childExtent.height() > 0 ? box.height() / (s.childExtent.height() * pxPerPt) : 1;
        for (const ShapeData& m : s.members)
            if (m.visible)
                PaintDrawnShape(p, m,
                                QRectF(box.left() + m.left * pxPerPt * sx, box.top() + m.top * pxPerPt * sy,
                                       m.width * pxPerPt * sx, m.height * pxPerPt * sy),
                                pxPerPt);
    } else if (s.geometry == "line") {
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
        f.setPixelSize(std::max(1, int((s.textSize > 0 ? s.textSize : 10.5) * pxPerPt)));
        p.setFont(f);
        QTextOption o(s.textAlign == 1   ? Qt::AlignHCenter
                      : s.textAlign == 2 ? Qt::AlignRight
                                         : Qt::AlignLeft);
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
