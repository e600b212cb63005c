#include "platform/present/pptx_xml.h"
#include "platform/word/xmlutil.h"

#include <QStringList>
#include <cstring>

namespace present {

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

QString RelId(pugi::xml_node n, const char* local)
{
    for (pugi::xml_attribute a : n.attributes()) {
        const char* colon = std::strchr(a.name(), ':');
        if (colon && std::strcmp(colon + 1, local) == 0)
            return QString::fromUtf8(a.value());
    }
    return {};
}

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

bool LoadXml(pugi::xml_document& d, const QByteArray& bytes)
{
    return !bytes.isEmpty() && d.load_buffer(bytes.constData(), size_t(bytes.size()), kParseOptions);
}

QMap<QString, QString> ReadRels(const QMap<QString, QByteArray>& parts, const QString& part)
{
    QMap<QString, QString> out;
    pugi::xml_document d;
    if (!LoadXml(d, parts.value(RelsPart(part))))
        return out;
    for (pugi::xml_node r : d.document_element().children()) {
        if (r.type() != pugi::node_element ||
            Attr(r, "TargetMode").compare("External", Qt::CaseInsensitive) == 0)
            continue;
        out.insert(Attr(r, "Id"), Resolve(part, Attr(r, "Target")));
    }
    return out;
}

QString RelOfType(const QMap<QString, QByteArray>& parts, const QString& part, const QString& type)
{
    pugi::xml_document d;
    if (!LoadXml(d, parts.value(RelsPart(part))))
        return {};
    for (pugi::xml_node r : d.document_element().children())
        if (Attr(r, "Type").section('/', -1) == type &&
            Attr(r, "TargetMode").compare("External", Qt::CaseInsensitive) != 0)
            return Resolve(part, Attr(r, "Target"));
    return {};
}

bool AppendXml(pugi::xml_node parent, const QString& xml)
{
    if (xml.isEmpty())
        return true;
    const QByteArray b = xml.toUtf8();
    return parent.append_buffer(b.constData(), size_t(b.size()), kParseOptions);
}

pugi::xml_node LocalDescendant(pugi::xml_node n, const char* local)
{
    for (pugi::xml_node k : n.children()) {
        if (k.type() != pugi::node_element)
            continue;
        if (word::LocalName(k) == QLatin1String(local))
            return k;
        if (pugi::xml_node d = LocalDescendant(k, local))
            return d;
    }
    return {};
}

} // namespace present
