#pragma once
// Helpers the .pptx reader and writer share: attributes whatever their prefix, relationships,
// part names, and XML fragments parsed and printed as they came.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <pugixml.hpp>

namespace present {

// Slides and fragments keep white space that is text ("A", " ", "B" stays "A B").
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata;
constexpr double kEmuPerPoint = 12700;

// An attribute by its local name, whatever its prefix.
QString Attr(pugi::xml_node n, const char* local);
// A relationship attribute (r:id, r:embed), told from a plain id by its prefix.
QString RelId(pugi::xml_node n, const char* local);
// "../media/image1.png" seen from "ppt/slides/slide1.xml" is "ppt/media/image1.png".
QString Resolve(const QString& fromPart, const QString& target);
// "ppt/slides/slide1.xml" -> "ppt/slides/_rels/slide1.xml.rels".
QString RelsPart(const QString& part);
// A part's relationships inside the package: id -> part; external targets are left out.
QMap<QString, QString> ReadRels(const QMap<QString, QByteArray>& parts, const QString& part);
// The part a relationship of that type (its last segment, "slideLayout") leads to; empty if none.
QString RelOfType(const QMap<QString, QByteArray>& parts, const QString& part, const QString& type);
bool LoadXml(pugi::xml_document& d, const QByteArray& bytes);
// Parses `xml` (one or more elements) and appends it to `parent`; false when it is no XML.
bool AppendXml(pugi::xml_node parent, const QString& xml);
// The first descendant of that local name.
pugi::xml_node LocalDescendant(pugi::xml_node n, const char* local);

} // namespace present
