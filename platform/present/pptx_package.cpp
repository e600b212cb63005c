// Writing the model as a .pptx package. A presentation read from a file keeps every part of
// its package (layouts, masters, themes, notes, charts, media, anything else) with their
// relationships and content types; its slides are written back, new ones added, and what only
// a slide that is gone reached goes with it. A new presentation gets one master, one blank
// layout and one theme.
#include "platform/present/pptx.h"
#include "platform/present/pptx_slidexml.h"
#include "platform/present/pptx_xml.h"
#include "platform/present/types.h"
#include "platform/win/paths.h"
#include "platform/word/docx.h"
#include "platform/word/xmlutil.h"

#include <QMap>
#include <QSet>
#include <QUrl>
#include <cmath>

namespace present {

namespace {

using word::LocalChild;
using word::LocalName;

constexpr const char* kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr const char* kNs = "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                            "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"";
constexpr const char* kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kRelsNs = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char* kSlideType = "application/vnd.openxmlformats-officedocument.presentationml.slide+xml";

const char* kEmptyTree =
    "<p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
    "<p:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/><a:chOff x=\"0\" "
    "y=\"0\"/><a:chExt cx=\"0\" cy=\"0\"/></a:xfrm></p:grpSpPr></p:spTree>";

QByteArray Utf8(const QString& s)
{
    return QByteArray(kXmlHead) + s.toUtf8();
}

QString RelsXml(const QStringList& rels)
{
    return QStringLiteral("<Relationships xmlns=\"%1\">").arg(QLatin1String(kRelsNs)) + rels.join(QString()) +
           "</Relationships>";
}

QString Rel(const QString& id, const QString& type, const QString& target)
{
    return QStringLiteral("<Relationship Id=\"%1\" Type=\"%2/%3\" Target=\"%4\"/>")
        .arg(id, QLatin1String(kRelNs), type, word::EscapeAttr(target));
}

const char* kTheme =
    "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"Office "
    "主题\"><a:themeElements>"
    "<a:clrScheme name=\"Office\"><a:dk1><a:sysClr val=\"windowText\" "
    "lastClr=\"000000\"/></a:dk1><a:lt1><a:sysClr "
    "val=\"window\" lastClr=\"FFFFFF\"/></a:lt1><a:dk2><a:srgbClr val=\"1F497D\"/></a:dk2><a:lt2><a:srgbClr "
    "val=\"EEECE1\"/></a:lt2><a:accent1><a:srgbClr val=\"4F81BD\"/></a:accent1><a:accent2><a:srgbClr "
    "val=\"C0504D\"/></a:accent2><a:accent3><a:srgbClr val=\"9BBB59\"/></a:accent3><a:accent4><a:srgbClr "
    "val=\"8064A2\"/></a:accent4><a:accent5><a:srgbClr val=\"4BACC6\"/></a:accent5><a:accent6><a:srgbClr "
    "val=\"F79646\"/></a:accent6><a:hlink><a:srgbClr val=\"0000FF\"/></a:hlink><a:folHlink><a:srgbClr "
    "val=\"800080\"/></a:folHlink></a:clrScheme>"
    "<a:fontScheme name=\"Office\"><a:majorFont><a:latin typeface=\"Calibri\"/><a:ea "
    "typeface=\"宋体\"/><a:cs "
    "typeface=\"\"/></a:majorFont><a:minorFont><a:latin typeface=\"Calibri\"/><a:ea typeface=\"宋体\"/><a:cs "
    "typeface=\"\"/></a:minorFont></a:fontScheme>"
    "<a:fmtScheme name=\"Office\"><a:fillStyleLst><a:solidFill><a:schemeClr "
    "val=\"phClr\"/></a:solidFill><a:solidFill>"
    "<a:schemeClr val=\"phClr\"/></a:solidFill><a:solidFill><a:schemeClr "
    "val=\"phClr\"/></a:solidFill></a:fillStyleLst>"
    "<a:lnStyleLst><a:ln w=\"9525\"><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill></a:ln><a:ln "
    "w=\"25400\"><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill></a:ln><a:ln "
    "w=\"38100\"><a:solidFill>"
    "<a:schemeClr "
    "val=\"phClr\"/></a:solidFill></a:ln></a:lnStyleLst><a:effectStyleLst><a:effectStyle><a:effectLst/>"
    "</a:effectStyle><a:effectStyle><a:effectLst/></a:effectStyle><a:effectStyle><a:effectLst/></"
    "a:effectStyle>"
    "</a:effectStyleLst><a:bgFillStyleLst><a:solidFill><a:schemeClr "
    "val=\"phClr\"/></a:solidFill><a:solidFill>"
    "<a:schemeClr val=\"phClr\"/></a:solidFill><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>"
    "</a:bgFillStyleLst></a:fmtScheme></a:themeElements><a:objectDefaults/><a:extraClrSchemeLst/></a:theme>";

// The parts of a presentation made here, before its slides.
QMap<QString, QByteArray> FreshPackage(const PresModel& m)
{
    QMap<QString, QByteArray> parts;
    parts["[Content_Types].xml"] = Utf8(
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Default Extension=\"png\" ContentType=\"image/png\"/>"
        "<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>"
        "<Default Extension=\"gif\" ContentType=\"image/gif\"/>"
        "<Override PartName=\"/ppt/presentation.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml\"/>"
        "<Override PartName=\"/ppt/slideMasters/slideMaster1.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.slideMaster+xml\"/>"
        "<Override PartName=\"/ppt/slideLayouts/slideLayout1.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml\"/>"
        "<Override PartName=\"/ppt/theme/theme1.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.theme+xml\"/></Types>");
    parts["_rels/.rels"] = Utf8(RelsXml({Rel("rId1", "officeDocument", "ppt/presentation.xml")}));
    parts["ppt/presentation.xml"] =
        Utf8(QStringLiteral("<p:presentation ") + kNs +
             " saveSubsetFonts=\"1\"><p:sldMasterIdLst><p:sldMasterId id=\"2147483648\" r:id=\"rId1\"/>"
             "</p:sldMasterIdLst>" +
             QStringLiteral(
                 "<p:sldSz cx=\"%1\" cy=\"%2\"/><p:notesSz cx=\"6858000\" cy=\"9144000\"/></p:presentation>")
                 .arg(std::llround(m.slideWidth * kEmuPerPoint))
                 .arg(std::llround(m.slideHeight * kEmuPerPoint)));
    parts["ppt/_rels/presentation.xml.rels"] =
        Utf8(RelsXml({Rel("rId1", "slideMaster", "slideMasters/slideMaster1.xml"),
                      Rel("rId2", "theme", "theme/theme1.xml")}));
    parts["ppt/slideMasters/slideMaster1.xml"] = Utf8(
        QStringLiteral("<p:sldMaster ") + kNs +
        "><p:cSld><p:bg><p:bgRef idx=\"1001\"><a:schemeClr val=\"bg1\"/>" + "</p:bgRef></p:bg>" + kEmptyTree +
        "</p:cSld><p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" accent1=\"accent1\" "
        "accent2=\"accent2\" accent3=\"accent3\" accent4=\"accent4\" accent5=\"accent5\" accent6=\"accent6\" "
        "hlink=\"hlink\" folHlink=\"folHlink\"/><p:sldLayoutIdLst><p:sldLayoutId id=\"2147483649\" "
        "r:id=\"rId1\"/>"
        "</p:sldLayoutIdLst></p:sldMaster>");
    parts["ppt/slideMasters/_rels/slideMaster1.xml.rels"] =
        Utf8(RelsXml({Rel("rId1", "slideLayout", "../slideLayouts/slideLayout1.xml"),
                      Rel("rId2", "theme", "../theme/theme1.xml")}));
    parts["ppt/slideLayouts/slideLayout1.xml"] =
        Utf8(QStringLiteral("<p:sldLayout ") + kNs + " type=\"blank\" preserve=\"1\"><p:cSld name=\"空白\">" +
             kEmptyTree + "</p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sldLayout>");
    parts["ppt/slideLayouts/_rels/slideLayout1.xml.rels"] =
        Utf8(RelsXml({Rel("rId1", "slideMaster", "../slideMasters/slideMaster1.xml")}));
    parts["ppt/theme/theme1.xml"] = Utf8(QString::fromUtf8(kTheme));
    return parts;
}

// The target of a relationship from `from` to `to`, as the package writes it.
QString RelativeTarget(const QString& from, const QString& to)
{
    QStringList a = from.split('/'), b = to.split('/');
    a.removeLast();
    while (!a.isEmpty() && b.size() > 1 && a.first() == b.first()) {
        a.removeFirst();
        b.removeFirst();
    }
    return QString("../").repeated(a.size()) + b.join('/');
}

// Every part the package's relationships reach from its root.
QSet<QString> Reachable(const QMap<QString, QByteArray>& parts)
{
    QSet<QString> seen;
    QStringList todo = {QString()};
    while (!todo.isEmpty()) {
        const QString part = todo.takeLast();
        for (const QString& t : ReadRels(parts, part))
            if (!seen.contains(t) && parts.contains(t)) {
                seen.insert(t);
                todo << t;
            }
    }
    return seen;
}

// The layout a new slide takes: of the kind Slides.Add asked for, else the first there is.
QString LayoutFor(const QMap<QString, QByteArray>& parts, const QString& main, int layout)
{
    const QString want = layout == ppLayoutTitle       ? QStringLiteral("title")
                         : layout == ppLayoutText      ? QStringLiteral("obj")
                         : layout == ppLayoutTitleOnly ? QStringLiteral("titleOnly")
                                                       : QStringLiteral("blank");
    QString first;
    pugi::xml_document rels;
    LoadXml(rels, parts.value(RelsPart(main)));
    for (pugi::xml_node r : rels.document_element().children()) {
        if (Attr(r, "Type").section('/', -1) != "slideMaster")
            continue;
        const QString master = Resolve(main, Attr(r, "Target"));
        pugi::xml_document mr;
        LoadXml(mr, parts.value(RelsPart(master)));
        for (pugi::xml_node l : mr.document_element().children()) {
            if (Attr(l, "Type").section('/', -1) != "slideLayout")
                continue;
            const QString part = Resolve(master, Attr(l, "Target"));
            pugi::xml_document d;
            if (!LoadXml(d, parts.value(part)))
                continue;
            if (first.isEmpty())
                first = part;
            if (Attr(d.document_element(), "type") == want)
                return part;
        }
    }
    return first;
}

QString PrefixOfNamespace(pugi::xml_node root, const char* uri, const QString& fallback)
{
    for (pugi::xml_attribute a : root.attributes()) {
        const QString n = QString::fromUtf8(a.name());
        if (n.startsWith("xmlns:") && QString::fromUtf8(a.value()) == QLatin1String(uri))
            return n.mid(6) + ':';
    }
    return fallback;
}

QString FreshId(const QSet<QString>& taken)
{
    int n = 1;
    while (taken.contains(QStringLiteral("rId%1").arg(n)))
        ++n;
    return QStringLiteral("rId%1").arg(n);
}

QSet<QString> IdsOf(const pugi::xml_document& rels)
{
    QSet<QString> ids;
    for (pugi::xml_node r : rels.document_element().children())
        if (r.type() == pugi::node_element)
            ids.insert(Attr(r, "Id"));
    return ids;
}

void LoadRels(pugi::xml_document& d, const QByteArray& bytes)
{
    if (!LoadXml(d, bytes) || LocalName(d.document_element()) != "Relationships") {
        d.reset();
        AppendXml(d, RelsXml({}));
    }
}

// Relationships of a slide written again that nothing on it names any more: a deleted
// picture's, chart's or link's. Their parts go too when nothing else reaches them.
void DropUnnamedRels(pugi::xml_document& rels, const QByteArray& slide)
{
    static const QSet<QString> named = {"image",
                                        "chart",
                                        "oleObject",
                                        "package",
                                        "video",
                                        "audio",
                                        "media",
                                        "hyperlink",
                                        "diagramData",
                                        "diagramLayout",
                                        "diagramQuickStyle",
                                        "diagramColors",
                                        "diagramDrawing"};
    pugi::xml_node root = rels.document_element();
    for (pugi::xml_node r = root.first_child(); r;) {
        pugi::xml_node next = r.next_sibling();
        if (named.contains(Attr(r, "Type").section('/', -1)) &&
            !slide.contains("\"" + Attr(r, "Id").toUtf8() + "\""))
            root.remove_child(r);
        r = next;
    }
}

// The content types: one for each part there is, the new slides' too.
void WriteContentTypes(QMap<QString, QByteArray>& parts, const QStringList& newSlides)
{
    pugi::xml_document d;
    if (!LoadXml(d, parts.value("[Content_Types].xml")))
        AppendXml(d, "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                     "<Default Extension=\"rels\" "
                     "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                     "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>");
    pugi::xml_node root = d.document_element();
    // Part names are compared as the package compares them: without case, percent-decoded.
    QSet<QString> names;
    for (auto it = parts.cbegin(); it != parts.cend(); ++it)
        names.insert(it.key().toLower());
    QSet<QString> defaults;
    for (pugi::xml_node o = root.first_child(); o;) {
        pugi::xml_node next = o.next_sibling();
        const QString name = QUrl::fromPercentEncoding(Attr(o, "PartName").mid(1).toUtf8()).toLower();
        if (LocalName(o) == "Override" && !names.contains(name))
            root.remove_child(o);
        else if (LocalName(o) == "Default")
            defaults.insert(Attr(o, "Extension").toLower());
        o = next;
    }
    for (const QString& s : newSlides) {
        pugi::xml_node o = root.append_child("Override");
        o.append_attribute("PartName").set_value(("/" + s).toUtf8().constData());
        o.append_attribute("ContentType").set_value(kSlideType);
    }
    for (const auto& [ext, type] :
         {std::pair{"png", "image/png"}, std::pair{"jpeg", "image/jpeg"}, std::pair{"gif", "image/gif"}}) {
        if (defaults.contains(ext))
            continue;
        bool used = false;
        for (auto it = parts.cbegin(); it != parts.cend() && !used; ++it)
            used =
                it.key().startsWith("ppt/media/") && it.key().endsWith(QLatin1Char('.') + QLatin1String(ext));
        if (!used)
            continue;
        pugi::xml_node o = root.prepend_child("Default");
        o.append_attribute("Extension").set_value(ext);
        o.append_attribute("ContentType").set_value(type);
    }
    parts["[Content_Types].xml"] = QByteArray(kXmlHead) + word::NodeXml(root).toUtf8();
}

} // namespace

QByteArray WritePptx(const PresModel& m)
{
    const bool read = !m.parts.isEmpty() && m.parts.contains(m.mainPart);
    QMap<QString, QByteArray> parts = read ? m.parts : FreshPackage(m);
    const QString main = read ? m.mainPart : QStringLiteral("ppt/presentation.xml");
    pugi::xml_document presRels;
    LoadRels(presRels, parts.value(RelsPart(main)));
    QSet<QString> presIds = IdsOf(presRels);
    QMap<QString, QString> slideRels; // id -> part, of the slides the package had
    for (pugi::xml_node r : presRels.document_element().children())
        if (Attr(r, "Type").section('/', -1) == "slide")
            slideRels.insert(Attr(r, "Id"), Resolve(main, Attr(r, "Target")));
    QSet<QString> used, keptRels;
    QStringList sldIds, newSlides;
    for (const SlideItem& slide : m.slides) {
        QString part, rid;
        const SlideOrigin* o = slide.origin.get();
        if (o && slideRels.value(o->relId) == o->part && !used.contains(o->part)) {
            part = o->part;
            rid = o->relId;
        } else {
            int n = 1;
            while (parts.contains(QStringLiteral("ppt/slides/slide%1.xml").arg(n)) ||
                   used.contains(QStringLiteral("ppt/slides/slide%1.xml").arg(n)))
                ++n;
            part = QStringLiteral("ppt/slides/slide%1.xml").arg(n);
            rid = FreshId(presIds);
            presIds.insert(rid);
            AppendXml(presRels.document_element(), Rel(rid, "slide", RelativeTarget(main, part)));
            newSlides << part;
        }
        used.insert(part);
        keptRels.insert(rid);
        pugi::xml_document rels;
        if (o) {
            LoadRels(rels, parts.value(RelsPart(o->part)));
        } else {
            LoadRels(rels, QByteArray());
            const QString layout = LayoutFor(parts, main, slide.layout);
            if (!layout.isEmpty())
                AppendXml(rels.document_element(), Rel("rId1", "slideLayout", RelativeTarget(part, layout)));
        }
        SlideXmlWriter w(parts, IdsOf(rels));
        bool verbatim = false;
        const QByteArray xml = w.slide(slide, &verbatim);
        parts[part] = xml;
        if (!verbatim)
            DropUnnamedRels(rels, xml);
        for (const QString& r : w.rels)
            AppendXml(rels.document_element(), r);
        if (!verbatim || !w.rels.isEmpty() || part != (o ? o->part : QString()))
            parts[RelsPart(part)] = QByteArray(kXmlHead) + word::NodeXml(rels.document_element()).toUtf8();
        sldIds << QString::number(std::clamp(slide.id, 256, 2147483647)) << rid;
    }
    // Slides that are gone: their relationships, their parts.
    pugi::xml_node rr = presRels.document_element();
    for (pugi::xml_node r = rr.first_child(); r;) {
        pugi::xml_node next = r.next_sibling();
        const QString id = Attr(r, "Id");
        if (slideRels.contains(id) && !keptRels.contains(id)) {
            const QString part = slideRels.value(id);
            if (!used.contains(part)) {
                parts.remove(part);
                parts.remove(RelsPart(part));
            }
            rr.remove_child(r);
        }
        r = next;
    }
    parts[RelsPart(main)] = QByteArray(kXmlHead) + word::NodeXml(rr).toUtf8();
    // The slide list of the presentation part.
    pugi::xml_document pres;
    if (LoadXml(pres, parts.value(main))) {
        pugi::xml_node root = pres.document_element();
        const QString pp = PrefixOfNamespace(
            root, "http://schemas.openxmlformats.org/presentationml/2006/main", QStringLiteral("p:"));
        QString rp = PrefixOfNamespace(root, kRelNs, QString());
        if (rp.isEmpty()) {
            root.append_attribute("xmlns:r").set_value(kRelNs);
            rp = QStringLiteral("r:");
        }
        pugi::xml_node list = LocalChild(root, "sldIdLst");
        if (list)
            root.remove_child(list);
        if (!sldIds.isEmpty()) {
            pugi::xml_node after;
            for (const char* k : {"sldMasterIdLst", "notesMasterIdLst", "handoutMasterIdLst"})
                if (pugi::xml_node n = LocalChild(root, k))
                    after = n;
            list = after ? root.insert_child_after((pp + "sldIdLst").toUtf8().constData(), after)
                         : root.prepend_child((pp + "sldIdLst").toUtf8().constData());
            for (qsizetype i = 0; i + 1 < sldIds.size(); i += 2) {
                pugi::xml_node n = list.append_child((pp + "sldId").toUtf8().constData());
                n.append_attribute("id").set_value(sldIds[i].toUtf8().constData());
                n.append_attribute((rp + "id").toUtf8().constData())
                    .set_value(sldIds[i + 1].toUtf8().constData());
            }
        }
        parts[main] = QByteArray(kXmlHead) + word::NodeXml(root).toUtf8();
    }
    // What only the slides that are gone reached goes with them (a deleted slide's notes).
    if (read) {
        const QSet<QString> before = Reachable(m.parts), now = Reachable(parts);
        for (const QString& p : before)
            if (!now.contains(p)) {
                parts.remove(p);
                parts.remove(RelsPart(p));
            }
    }
    WriteContentTypes(parts, newSlides);
    QByteArray zipped;
    if (!word::ZipParts(parts, &zipped))
        return {};
    return zipped;
}

bool SavePresentationFile(const QString& path, const PresModel& m, QString* error)
{
    const QByteArray data = WritePptx(m);
    if (data.isEmpty()) {
        *error = QStringLiteral("无法生成演示文稿");
        return false;
    }
    if (!win::WriteFileAtomic(path, data)) {
        *error = QStringLiteral("无法写入文件：%1").arg(path);
        return false;
    }
    return true;
}

} // namespace present
