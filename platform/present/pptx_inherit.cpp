#include "platform/present/pptx_inherit.h"
#include "platform/present/pptx_xml.h"
#include "platform/word/xmlutil.h"

#include <cmath>

namespace present {

using word::LocalChild;
using word::LocalName;

struct Inheritance::Doc
{
    pugi::xml_document xml;
};

Inheritance::Inheritance(const QMap<QString, QByteArray>& parts, const QString& mainPart) : parts_(parts)
{
    LoadXml(pres_, parts.value(mainPart));
}

Inheritance::~Inheritance() = default;

std::shared_ptr<Inheritance::Doc> Inheritance::doc(const QString& part)
{
    if (part.isEmpty())
        return {};
    auto it = docs_.find(part);
    if (it != docs_.end())
        return it.value();
    auto d = std::make_shared<Doc>();
    if (!LoadXml(d->xml, parts_.value(part)))
        d.reset();
    docs_.insert(part, d);
    return d;
}

Inheritance::Chain Inheritance::chain(const QString& slidePart)
{
    auto it = chains_.find(slidePart);
    if (it != chains_.end())
        return it.value();
    Chain c;
    const QString layout = RelOfType(parts_, slidePart, "slideLayout");
    const QString master = RelOfType(parts_, layout, "slideMaster");
    c.layout = doc(layout);
    c.master = doc(master);
    c.theme = doc(RelOfType(parts_, master, "theme"));
    chains_.insert(slidePart, c);
    return c;
}

namespace {

pugi::xml_node Tree(const pugi::xml_document& d)
{
    return LocalChild(LocalChild(d.document_element(), "cSld"), "spTree");
}

// The master has one placeholder per kind: a centred title is its title, a subtitle or content
// placeholder its body.
QString MasterType(const QString& type)
{
    if (type == "ctrTitle")
        return QStringLiteral("title");
    if (type.isEmpty() || type == "subTitle" || type == "obj" || type == "body")
        return QStringLiteral("body");
    return type;
}

} // namespace

pugi::xml_node MatchingPlaceholder(pugi::xml_node spTree, const QString& type, int idx, bool master)
{
    pugi::xml_node byType;
    const QString want = master ? MasterType(type) : type;
    for (pugi::xml_node sp : spTree.children()) {
        if (LocalName(sp) != "sp")
            continue;
        pugi::xml_node ph = LocalChild(LocalChild(LocalChild(sp, "nvSpPr"), "nvPr"), "ph");
        if (!ph)
            continue;
        const QString t = Attr(ph, "type");
        bool ok = false;
        const int i = Attr(ph, "idx").toInt(&ok);
        if (!master && idx > 0 && ok && i == idx)
            return sp;
        if (!byType && (master ? MasterType(t) == want : t == want || (want.isEmpty() && t == "obj")))
            byType = sp;
    }
    return byType;
}

InheritedBox Inheritance::box(const QString& slidePart, const QString& type, int idx)
{
    InheritedBox b;
    const Chain c = chain(slidePart);
    for (const auto& [d, master] : {std::pair{c.layout, false}, std::pair{c.master, true}}) {
        if (!d)
            continue;
        pugi::xml_node sp = MatchingPlaceholder(Tree(d->xml), type, idx, master);
        pugi::xml_node x = LocalChild(LocalChild(sp, "spPr"), "xfrm");
        if (!x)
            continue;
        const auto pt = [](const QString& v) {
            const double d = v.toDouble() / kEmuPerPoint;
            return std::isfinite(d) ? std::clamp(d, -kMaxCoordinate, kMaxCoordinate) : 0.0;
        };
        b.left = pt(Attr(LocalChild(x, "off"), "x"));
        b.top = pt(Attr(LocalChild(x, "off"), "y"));
        b.width = std::max(0.0, pt(Attr(LocalChild(x, "ext"), "cx")));
        b.height = std::max(0.0, pt(Attr(LocalChild(x, "ext"), "cy")));
        b.found = true;
        return b;
    }
    return b;
}

QString Inheritance::themeFont(const Chain& c, const QString& face) const
{
    if (!face.startsWith('+'))
        return face;
    if (!c.theme)
        return {};
    pugi::xml_node fonts =
        LocalChild(LocalChild(c.theme->xml.document_element(), "themeElements"), "fontScheme");
    pugi::xml_node set = LocalChild(fonts, face.startsWith("+mj") ? "majorFont" : "minorFont");
    QString ea = Attr(LocalChild(set, "ea"), "typeface"), latin = Attr(LocalChild(set, "latin"), "typeface");
    return face.endsWith("-ea") && !ea.isEmpty() ? ea : latin;
}

void ApplyParagraphProps(pugi::xml_node pPr, InheritedText& t)
{
    if (!pPr)
        return;
    const QString algn = Attr(pPr, "algn");
    if (algn == "ctr")
        t.align = Qt::AlignHCenter;
    else if (algn == "r")
        t.align = Qt::AlignRight;
    else if (algn == "just" || algn == "dist")
        t.align = Qt::AlignJustify;
    else if (algn == "l")
        t.align = Qt::AlignLeft;
    const auto points = [&](const char* a, double& v) {
        bool ok = false;
        const double emu = Attr(pPr, a).toDouble(&ok);
        if (ok && std::isfinite(emu))
            v = std::clamp(emu / kEmuPerPoint, -1000.0, 1000.0);
    };
    points("marL", t.marL);
    points("indent", t.indent);
    if (LocalChild(pPr, "buNone") || LocalChild(pPr, "buAutoNum") || LocalChild(pPr, "buBlip"))
        t.bullet.clear(); // numbers and picture bullets are not drawn
    else if (pugi::xml_node bu = LocalChild(pPr, "buChar"))
        t.bullet = Attr(bu, "char").left(2);
}

void Inheritance::apply(pugi::xml_node lvl, const Chain& c, InheritedText& t) const
{
    if (!lvl)
        return;
    ApplyParagraphProps(lvl, t);
    pugi::xml_node r = LocalChild(lvl, "defRPr");
    if (!r)
        return;
    bool ok = false;
    const int sz = Attr(r, "sz").toInt(&ok);
    if (ok && sz >= 100 && sz <= 400000)
        t.format.size = sz / 100.0;
    const QString b = Attr(r, "b"), i = Attr(r, "i");
    if (!b.isEmpty())
        t.format.bold = b == "1" || b == "true";
    if (!i.isEmpty())
        t.format.italic = i == "1" || i == "true";
    for (const char* which : {"ea", "latin"}) {
        const QString face = themeFont(c, Attr(LocalChild(r, which), "typeface")).left(64);
        if (!face.isEmpty()) {
            t.format.font = face;
            break;
        }
    }
}

InheritedText Inheritance::text(const QString& slidePart, const QString& type, int idx, int level,
                                pugi::xml_node own)
{
    InheritedText t;
    t.format.set = 0;
    const Chain c = chain(slidePart);
    const QByteArray lvl = "lvl" + QByteArray::number(std::clamp(level, 1, 9)) + "pPr";
    const bool placeholder = !type.isEmpty() || idx >= 0;
    // The theme's body font first: what text shows that names no font.
    t.format.font = themeFont(c, placeholder && MasterType(type) == "title" ? "+mj-ea" : "+mn-ea");
    if (t.format.font.isEmpty())
        t.format.font = QStringLiteral("宋体");
    if (!placeholder) {
        apply(LocalChild(LocalChild(pres_.document_element(), "defaultTextStyle"), lvl.constData()), c, t);
    } else if (c.master) {
        pugi::xml_node styles = LocalChild(c.master->xml.document_element(), "txStyles");
        const QString mt = MasterType(type);
        apply(LocalChild(LocalChild(styles, mt == "title"  ? "titleStyle"
                                            : mt == "body" ? "bodyStyle"
                                                           : "otherStyle"),
                         lvl.constData()),
              c, t);
        for (const auto& [d, master] : {std::pair{c.master, true}, std::pair{c.layout, false}})
            if (d)
                apply(LocalChild(LocalChild(LocalChild(MatchingPlaceholder(Tree(d->xml), type, idx, master),
                                                       "txBody"),
                                            "lstStyle"),
                                 lvl.constData()),
                      c, t);
    }
    apply(LocalChild(own, lvl.constData()), c, t);
    return t;
}

} // namespace present
