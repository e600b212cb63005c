#include "platform/word/carry.h"
#include "platform/word/xmlutil.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <pugixml.hpp>
#include <sstream>

namespace word {

namespace {

constexpr const char* kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr const char* kImageRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
constexpr const char* kNumberingType =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml";
constexpr const char* kStylesType =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml";

// The part the main part reaches by a relationship of that kind ("styles", "numbering"), or the
// part of the usual name when no relationship names one.
QString PartOfType(const QMap<QString, QByteArray>& parts, const QMap<QString, QString>& rels,
                   const QMap<QString, QString>& relTypes, const QString& kind)
{
    for (auto it = relTypes.cbegin(); it != relTypes.cend(); ++it)
        if (it.value() == kRelNs + kind && rels.contains(it.key()))
            return rels.value(it.key());
    const QString usual = "word/" + kind + ".xml";
    return parts.contains(usual) ? usual : QString();
}

bool HasRelationship(const DocModel& m, const QString& kind)
{
    for (auto it = m.relTypes.cbegin(); it != m.relTypes.cend(); ++it)
        if (it.value() == kRelNs + kind && m.rels.contains(it.key()))
            return true;
    return false;
}

bool Load(pugi::xml_document& d, const QByteArray& bytes)
{
    return !bytes.isEmpty() && d.load_buffer(bytes.constData(), size_t(bytes.size()),
                                             pugi::parse_default | pugi::parse_declaration);
}

QByteArray Print(const pugi::xml_document& d)
{
    std::ostringstream os;
    d.save(os, "", pugi::format_raw);
    return QByteArray::fromStdString(os.str());
}

QString Val(pugi::xml_node n, const char* attr = "w:val")
{
    return QString::fromUtf8(n.attribute(attr).value());
}

void SetVal(pugi::xml_node n, const char* attr, const QString& v)
{
    pugi::xml_attribute a = n.attribute(attr);
    if (!a)
        a = n.append_attribute(attr);
    a.set_value(v.toUtf8().constData());
}

// Calls f on every element under root, root included; f may not remove what it is given.
void Walk(pugi::xml_node root, const std::function<void(pugi::xml_node)>& f)
{
    struct W : pugi::xml_tree_walker
    {
        std::vector<pugi::xml_node> all;
        bool for_each(pugi::xml_node& n) override
        {
            if (n.type() == pugi::node_element)
                all.push_back(n);
            return true;
        }
    } w;
    if (root.type() == pugi::node_element)
        w.all.push_back(root);
    root.traverse(w);
    for (pugi::xml_node n : w.all)
        f(n);
}

// Removes the elements, each once.
void Remove(std::vector<pugi::xml_node>& drop)
{
    std::sort(drop.begin(), drop.end());
    drop.erase(std::unique(drop.begin(), drop.end()), drop.end());
    for (pugi::xml_node n : drop)
        n.parent().remove_child(n);
}

bool IsStyleRef(const char* name)
{
    return std::strcmp(name, "w:pStyle") == 0 || std::strcmp(name, "w:rStyle") == 0 ||
           std::strcmp(name, "w:tblStyle") == 0;
}

// A part of its own root element, for a package that has none yet.
void EmptyPart(pugi::xml_document& d, const char* root)
{
    d.reset();
    pugi::xml_node decl = d.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    decl.append_attribute("standalone") = "yes";
    d.append_child(root).append_attribute("xmlns:w") =
        "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
}

int MaxIdOf(pugi::xml_node root, const char* element, const char* attr)
{
    int max = -1;
    for (pugi::xml_node n : root.children(element))
        max = std::max(max, n.attribute(attr).as_int(-1));
    return max;
}

} // namespace

struct Carry::Impl
{
    DocModel& dst;
    const DocModel& src;

    // Styles: parsed when the first reference is met.
    bool stylesRead = false, dstStylesRead = false, stylesDirty = false;
    pugi::xml_document srcStyles, dstStyles;
    QMap<QString, pugi::xml_node> srcStyleById;
    QSet<QString> dstStyleIds;
    QMap<QString, QString> dstStyleByName; // type + '\n' + lower-case name → id
    QMap<QString, QString> styleMap;
    QString dstStylesPart;

    // Lists.
    bool numsRead = false, numsDirty = false;
    pugi::xml_document srcNums, dstNums;
    QString dstNumsPart;
    QMap<QString, QString> numMap, abstractMap;

    // Relationships and the parts copied for them.
    QMap<QString, QString> relMap;  // source id → destination id
    QMap<QString, QString> partMap; // source part → destination part

    Impl(DocModel& d, const DocModel& s) : dst(d), src(s) {}

    static QString StyleKey(pugi::xml_node s)
    {
        QString type = Val(s, "w:type");
        if (type.isEmpty())
            type = QStringLiteral("paragraph");
        QString name = Val(s.child("w:name"));
        if (name.isEmpty())
            name = Val(s, "w:styleId");
        return type + '\n' + name.toLower();
    }

    void readStyles()
    {
        if (stylesRead)
            return;
        stylesRead = true;
        if (Load(srcStyles, src.parts.value(PartOfType(src.parts, src.rels, src.relTypes, "styles"))))
            for (pugi::xml_node s : srcStyles.document_element().children("w:style"))
                srcStyleById.insert(Val(s, "w:styleId"), s);
    }

    // The destination's styles, read once a style of the source is to be matched or copied.
    void readDstStyles()
    {
        if (dstStylesRead)
            return;
        dstStylesRead = true;
        dstStylesPart = PartOfType(dst.parts, dst.rels, dst.relTypes, "styles");
        if (dstStylesPart.isEmpty() || !Load(dstStyles, dst.parts.value(dstStylesPart)))
            EmptyPart(dstStyles, "w:styles");
        for (pugi::xml_node s : dstStyles.document_element().children("w:style")) {
            dstStyleIds.insert(Val(s, "w:styleId"));
            dstStyleByName.insert(StyleKey(s), Val(s, "w:styleId"));
        }
    }

    QString style(const QString& id)
    {
        if (auto it = styleMap.constFind(id); it != styleMap.cend())
            return *it;
        readStyles();
        const pugi::xml_node s = srcStyleById.value(id);
        if (!s) {
            // Word reads a style it does not know as the default one.
            styleMap.insert(id, QString());
            return {};
        }
        readDstStyles();
        // A style of the same name: the destination's definition wins.
        if (const QString same = dstStyleByName.value(StyleKey(s)); !same.isEmpty()) {
            styleMap.insert(id, same);
            return same;
        }
        QString newId = id;
        for (int n = 1; dstStyleIds.contains(newId); ++n)
            newId = id + QString::number(n);
        styleMap.insert(id, newId); // before the styles it names, which may name it again
        dstStyleIds.insert(newId);
        dstStyleByName.insert(StyleKey(s), newId);
        pugi::xml_node copy = dstStyles.document_element().append_copy(s);
        SetVal(copy, "w:styleId", newId);
        copy.remove_attribute("w:default"); // the destination keeps its own defaults
        for (const char* link : {"w:basedOn", "w:next", "w:link"})
            if (pugi::xml_node l = copy.child(link)) {
                const QString to = style(Val(l));
                if (to.isEmpty())
                    copy.remove_child(l);
                else
                    SetVal(l, "w:val", to);
            }
        mapLists(copy);
        stylesDirty = true;
        return newId;
    }

    void readNums()
    {
        if (numsRead)
            return;
        numsRead = true;
        Load(srcNums, src.parts.value(PartOfType(src.parts, src.rels, src.relTypes, "numbering")));
        dstNumsPart = PartOfType(dst.parts, dst.rels, dst.relTypes, "numbering");
        if (dstNumsPart.isEmpty() || !Load(dstNums, dst.parts.value(dstNumsPart)))
            EmptyPart(dstNums, "w:numbering");
    }

    static pugi::xml_node FindBy(pugi::xml_node root, const char* element, const char* attr,
                                 const QString& id)
    {
        const QByteArray v = id.toUtf8();
        for (pugi::xml_node n : root.children(element))
            if (v == n.attribute(attr).value())
                return n;
        return {};
    }

    QString abstractNum(const QString& id)
    {
        if (auto it = abstractMap.constFind(id); it != abstractMap.cend())
            return *it;
        const pugi::xml_node a = FindBy(srcNums.document_element(), "w:abstractNum", "w:abstractNumId", id);
        if (!a) {
            abstractMap.insert(id, QString());
            return {};
        }
        pugi::xml_node root = dstNums.document_element();
        const QString newId = QString::number(MaxIdOf(root, "w:abstractNum", "w:abstractNumId") + 1);
        abstractMap.insert(id, newId);
        // The schema puts every abstractNum before the first num.
        pugi::xml_node before = root.child("w:num");
        if (!before)
            before = root.child("w:numIdMacAtCleanup");
        pugi::xml_node copy = before ? root.insert_copy_before(a, before) : root.append_copy(a);
        SetVal(copy, "w:abstractNumId", newId);
        // Picture bullets stay behind; the level's text bullet stands in for them.
        std::vector<pugi::xml_node> drop;
        Walk(copy, [&](pugi::xml_node n) {
            const QByteArray name = n.name();
            if (name == "w:lvlPicBulletId")
                drop.push_back(n);
            else if (name == "w:pStyle" || name == "w:numStyleLink" || name == "w:styleLink") {
                const QString to = style(Val(n));
                if (to.isEmpty())
                    drop.push_back(n);
                else
                    SetVal(n, "w:val", to);
            }
        });
        Remove(drop);
        numsDirty = true;
        return newId;
    }

    QString num(const QString& id)
    {
        if (id == "0")
            return id; // numbering switched off
        if (auto it = numMap.constFind(id); it != numMap.cend())
            return *it;
        readNums();
        const pugi::xml_node n = FindBy(srcNums.document_element(), "w:num", "w:numId", id);
        const QString abs = n ? abstractNum(Val(n.child("w:abstractNumId"))) : QString();
        if (abs.isEmpty()) {
            numMap.insert(id, QString());
            return {};
        }
        pugi::xml_node root = dstNums.document_element();
        const QString newId = QString::number(std::max(0, MaxIdOf(root, "w:num", "w:numId")) + 1);
        numMap.insert(id, newId);
        pugi::xml_node before = root.child("w:numIdMacAtCleanup");
        pugi::xml_node copy = before ? root.insert_copy_before(n, before) : root.append_copy(n);
        SetVal(copy, "w:numId", newId);
        SetVal(copy.child("w:abstractNumId"), "w:val", abs);
        numsDirty = true;
        return newId;
    }

    // The list ids under `root` made the destination's; a list that cannot be carried goes.
    void mapLists(pugi::xml_node root)
    {
        std::vector<pugi::xml_node> drop;
        mapLists(root, drop);
        Remove(drop);
    }
    void mapLists(pugi::xml_node root, std::vector<pugi::xml_node>& drop)
    {
        Walk(root, [&](pugi::xml_node n) {
            if (std::strcmp(n.name(), "w:numId") != 0)
                return;
            const QString to = num(Val(n));
            if (!to.isEmpty())
                SetVal(n, "w:val", to);
            else
                drop.push_back(QByteArray(n.parent().name()) == "w:numPr" ? n.parent() : n);
        });
    }

    // A part of the source copied into the destination with the parts it names; gives its name.
    QString copyPart(const QString& part)
    {
        if (auto it = partMap.constFind(part); it != partMap.cend())
            return *it;
        const QString file = part.section('/', -1);
        const QString ext = file.section('.', -1);
        // "image12" → "image": the number goes, the destination gives its own.
        QString stem = file.section('.', 0, 0);
        qsizetype digits = stem.size();
        while (digits > 0 && stem[digits - 1].isDigit())
            --digits;
        stem.truncate(digits);
        const QString folder = part.section('/', 0, -2);
        const QString target = dst.freePartName(folder, stem.isEmpty() ? QStringLiteral("part") : stem, ext);
        partMap.insert(part, target);
        dst.parts[target] = src.parts.value(part);
        dst.addContentType(target, src.contentTypeOf(part));
        // A part with relationships of its own (a chart and its workbook) takes them along.
        const QString rels = folder + "/_rels/" + file + ".rels";
        pugi::xml_document r;
        if (!Load(r, src.parts.value(rels)))
            return target;
        for (pugi::xml_node rel : r.document_element().children("Relationship")) {
            if (QByteArray(rel.attribute("TargetMode").value()) == "External")
                continue;
            const QString from = DocModel::ResolveTarget(folder, Val(rel, "Target"));
            if (!src.parts.contains(from))
                continue;
            SetVal(rel, "Target", '/' + copyPart(from));
        }
        dst.parts[target.section('/', 0, -2) + "/_rels/" + target.section('/', -1) + ".rels"] = Print(r);
        return target;
    }

    // The destination's relationship for one of the source; empty when it cannot be carried.
    QString rel(const QString& id)
    {
        if (auto it = relMap.constFind(id); it != relMap.cend())
            return *it;
        const QString target = src.rels.value(id);
        const QString type = src.relTypes.value(id, kImageRel);
        QString newId;
        if (target.startsWith("external:"))
            newId = dst.addRelationship(type, target.mid(9), true);
        else if (!target.isEmpty() && src.parts.contains(target))
            newId = dst.addRelationship(type, copyPart(target));
        relMap.insert(id, newId);
        return newId;
    }

    // Maps every reference under root; false when a relationship could not be carried.
    bool mapNode(pugi::xml_node root, QString* media)
    {
        bool ok = true;
        std::vector<pugi::xml_node> drop;
        std::vector<std::pair<pugi::xml_node, pugi::xml_attribute>> dropAttrs;
        Walk(root, [&](pugi::xml_node n) {
            const char* name = n.name();
            if (IsStyleRef(name)) {
                const QString to = style(Val(n));
                if (to.isEmpty())
                    drop.push_back(n);
                else
                    SetVal(n, "w:val", to);
                return;
            }
            for (pugi::xml_attribute a : n.attributes()) {
                if (std::strncmp(a.name(), "r:", 2) != 0)
                    continue;
                const QString to = rel(QString::fromUtf8(a.value()));
                if (to.isEmpty()) {
                    ok = false;
                    dropAttrs.push_back({n, a});
                    continue;
                }
                const QString target = dst.rels.value(to);
                const QByteArray an = a.name();
                if (media && (an == "r:embed" || (an == "r:id" && LocalName(n) == "imagedata")))
                    *media = target;
                a.set_value(to.toUtf8().constData());
            }
        });
        for (auto& [n, a] : dropAttrs)
            n.remove_attribute(a);
        mapLists(root, drop);
        Remove(drop);
        return ok;
    }
};

Carry::Carry(DocModel& dst, const DocModel& src) : d_(std::make_unique<Impl>(dst, src)) {}
Carry::~Carry() = default;

QString Carry::style(const QString& id)
{
    return d_->style(id);
}

QString Carry::xml(const QString& xml, bool strict, QString* media)
{
    // Most kept XML names nothing that belongs to the package.
    if (!xml.contains(QLatin1String("Style")) && !xml.contains(QLatin1String("numId")) &&
        !xml.contains(QLatin1String(" r:")))
        return xml;
    pugi::xml_document x;
    const QByteArray bytes = xml.toUtf8();
    if (!x.load_buffer(bytes.constData(), size_t(bytes.size()),
                       pugi::parse_default | pugi::parse_fragment | pugi::parse_ws_pcdata))
        return xml; // the opening of a wrapper, closed elsewhere: kept as it is
    bool ok = true;
    // Taken first: a reference that cannot be carried may take its element away.
    std::vector<pugi::xml_node> top(x.children().begin(), x.children().end());
    for (pugi::xml_node n : top)
        ok = d_->mapNode(n, media) && ok;
    if (!ok && strict)
        return {};
    QString out;
    for (pugi::xml_node n : x.children())
        out += n.type() == pugi::node_element ? NodeXml(n) : EscapeText(QString::fromUtf8(n.value()));
    return out;
}

QString Carry::attributes(const QString& attrs)
{
    if (!attrs.contains(QLatin1String(" r:")))
        return attrs;
    const QString el = xml("<x" + attrs + "/>");
    return el.mid(2, el.size() - 4);
}

void Carry::finish()
{
    Impl& d = *d_;
    if (d.stylesDirty) {
        if (d.dstStylesPart.isEmpty())
            d.dstStylesPart = QStringLiteral("word/styles.xml");
        if (!HasRelationship(d.dst, "styles")) {
            d.dst.addRelationship(QString::fromLatin1(kRelNs) + "styles", d.dstStylesPart);
            d.dst.addContentType(d.dstStylesPart, kStylesType);
        }
        d.dst.parts[d.dstStylesPart] = Print(d.dstStyles);
    }
    if (d.numsDirty) {
        if (d.dstNumsPart.isEmpty()) {
            d.dstNumsPart = d.dst.parts.contains("word/numbering.xml")
                                ? d.dst.freePartName("word", "numbering", "xml")
                                : QStringLiteral("word/numbering.xml");
            d.dst.addRelationship(QString::fromLatin1(kRelNs) + "numbering", d.dstNumsPart);
            d.dst.addContentType(d.dstNumsPart, kNumberingType);
        }
        d.dst.parts[d.dstNumsPart] = Print(d.dstNums);
    }
    d.stylesDirty = d.numsDirty = false;
}

DefinedIds DefinedIds::Of(const QMap<QString, QByteArray>& parts, const QMap<QString, QString>& rels,
                          const QMap<QString, QString>& relTypes)
{
    DefinedIds out;
    pugi::xml_document s, n;
    out.known = Load(s, parts.value(PartOfType(parts, rels, relTypes, "styles")));
    if (out.known)
        for (pugi::xml_node st : s.document_element().children("w:style"))
            out.styles.insert(Val(st, "w:styleId"));
    if (Load(n, parts.value(PartOfType(parts, rels, relTypes, "numbering")))) {
        QSet<QString> abstracts;
        for (pugi::xml_node a : n.document_element().children("w:abstractNum"))
            abstracts.insert(Val(a, "w:abstractNumId"));
        for (pugi::xml_node num : n.document_element().children("w:num"))
            if (abstracts.contains(Val(num.child("w:abstractNumId"))))
                out.lists.insert(Val(num, "w:numId"));
    }
    out.lists.insert(QStringLiteral("0"));
    return out;
}

void DropUndefinedReferences(pugi::xml_node root, const DefinedIds& ids)
{
    if (!ids.known)
        return;
    std::vector<pugi::xml_node> drop;
    Walk(root, [&](pugi::xml_node n) {
        const char* name = n.name();
        if (IsStyleRef(name) && !ids.styles.contains(Val(n)))
            drop.push_back(n);
        else if (std::strcmp(name, "w:numPr") == 0 && n.child("w:numId") &&
                 !ids.lists.contains(Val(n.child("w:numId"))))
            drop.push_back(n);
    });
    Remove(drop);
}

} // namespace word
