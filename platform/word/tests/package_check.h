#pragma once
// Whether a saved package defines everything its parts name: the styles and lists the text
// refers to, and the relationships (with the parts they lead to) each part's ids stand for.
#include "platform/word/docx.h"

#include <QFile>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace wordtest {

namespace detail {

// Calls f(element name, attributes) for every element of the part.
template <class F> void EachElement(const QByteArray& xml, F&& f)
{
    QXmlStreamReader r(xml);
    r.setNamespaceProcessing(true);
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement)
            f(r.qualifiedName().toString(), r.attributes());
}

inline QSet<QString> ValuesOf(const QByteArray& xml, const QString& element, const QString& attr)
{
    QSet<QString> out;
    EachElement(xml, [&](const QString& name, const QXmlStreamAttributes& a) {
        if (name == element)
            out.insert(a.value(attr).toString());
    });
    return out;
}

} // namespace detail

// The references of the package that nothing in it defines, one line each; empty when none.
inline QStringList DanglingReferences(const QByteArray& docx)
{
    QMap<QString, QByteArray> parts;
    QString error;
    if (!word::ReadZip(docx, parts, &error))
        return {"unreadable package: " + error};
    constexpr auto kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    QStringList out;
    // The styles and lists of the main part's package, found by their relationships.
    QString stylesPart, numberingPart;
    QMap<QString, QSet<QString>> relIds; // part → the ids its relationships define
    for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
        const QString& name = it.key();
        if (!name.endsWith(".rels"))
            continue;
        const QString owner = name.section('/', 0, -3).isEmpty()
                                  ? name.section('/', -1).chopped(5)
                                  : name.section('/', 0, -3) + '/' + name.section('/', -1).chopped(5);
        const QString folder = owner.section('/', 0, -2);
        detail::EachElement(it.value(), [&](const QString& el, const QXmlStreamAttributes& a) {
            if (el.section(':', -1) != "Relationship")
                return;
            relIds[owner].insert(a.value("Id").toString());
            const QString type = a.value("Type").toString();
            if (a.value("TargetMode") == QLatin1String("External"))
                return;
            const QString target = word::DocModel::ResolveTarget(folder, a.value("Target").toString());
            if (!parts.contains(target))
                out << QStringLiteral("%1: relationship %2 leads to missing part %3")
                           .arg(owner, a.value("Id").toString(), target);
            if (type.endsWith("/styles") && folder == "word")
                stylesPart = target;
            if (type.endsWith("/numbering") && folder == "word")
                numberingPart = target;
        });
    }
    // Without a relationship, the parts of the usual names (as the reader takes them).
    if (stylesPart.isEmpty())
        stylesPart = "word/styles.xml";
    if (numberingPart.isEmpty())
        numberingPart = "word/numbering.xml";
    const QSet<QString> styles = detail::ValuesOf(parts.value(stylesPart), "w:style", "w:styleId");
    QSet<QString> lists = detail::ValuesOf(parts.value(numberingPart), "w:num", "w:numId");
    lists.insert("0");
    const QSet<QString> abstracts =
        detail::ValuesOf(parts.value(numberingPart), "w:abstractNum", "w:abstractNumId");
    for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
        const QString& part = it.key();
        if (!part.endsWith(".xml") || !part.startsWith("word/"))
            continue;
        const bool inStyles = part == stylesPart;
        bool inNum = false;
        QXmlStreamReader r(it.value());
        r.setNamespaceProcessing(true);
        while (!r.atEnd()) {
            const auto token = r.readNext();
            if (token == QXmlStreamReader::EndElement && r.qualifiedName() == QLatin1String("w:num"))
                inNum = false;
            if (token != QXmlStreamReader::StartElement)
                continue;
            const QString el = r.qualifiedName().toString();
            const QXmlStreamAttributes a = r.attributes();
            const QString val = a.value("w:val").toString();
            if (el == "w:num")
                inNum = true;
            const bool styleRef = el == "w:pStyle" || el == "w:rStyle" || el == "w:tblStyle" ||
                                  el == "w:numStyleLink" || el == "w:styleLink" ||
                                  (inStyles && (el == "w:basedOn" || el == "w:next" || el == "w:link"));
            if (styleRef && !styles.contains(val))
                out << QStringLiteral("%1: %2 names style %3, not defined").arg(part, el, val);
            if (el == "w:numId" && !inNum && !lists.contains(val))
                out << QStringLiteral("%1: list %2 not defined").arg(part, val);
            if (el == "w:abstractNumId" && inNum && !abstracts.contains(val))
                out << QStringLiteral("%1: abstract list %2 not defined").arg(part, val);
            for (const QXmlStreamAttribute& at : a)
                if (at.namespaceUri() == QLatin1String(kRelNs) &&
                    !relIds.value(part).contains(at.value().toString()))
                    out << QStringLiteral("%1: %2 names relationship %3, not defined")
                               .arg(part, at.qualifiedName().toString(), at.value().toString());
        }
    }
    return out;
}

inline void ExpectSelfContained(const QByteArray& docx, const QString& what = {})
{
    const QStringList dangling = DanglingReferences(docx);
    EXPECT_TRUE(dangling.isEmpty()) << what.toStdString() << "\n" << dangling.join('\n').toStdString();
}

inline void ExpectSelfContainedFile(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    ExpectSelfContained(f.readAll(), path);
}

} // namespace wordtest
