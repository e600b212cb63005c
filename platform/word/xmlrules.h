#pragma once
// What XML must keep for Word to open it: element names and namespaces as XML allows them, and
// the children of the property elements in the order the schema gives them.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <pugixml.hpp>

namespace word {

// The place of a child among the children of a property element (pPr, rPr, tblPr, tcPr,
// sectPr, the border and margin lists, ...), both by local name; -1 when the parent has no
// order or the child is not one of its own.
int SchemaRank(QStringView parent, QStringView child);
// Children of `parent` as XML ("<w:jc .../>" each) joined in the schema's order; children the
// order does not know keep their places after the known ones.
QString InSchemaOrder(QStringView parent, QStringList children);

// Why a parsed part is not XML Word reads (a prefix bound nowhere, a name XML does not allow, an
// attribute given twice, more than one root); empty when it is sound.
QString XmlFault(const pugi::xml_document& doc);
// The same for a part's bytes, parsing them first (malformed tags, bad encoding, control
// characters included). With `parsed`, the part stays parsed there with `options`, for a reader.
QString XmlFault(const QByteArray& bytes, pugi::xml_document* parsed = nullptr,
                 unsigned options = pugi::parse_default);
// The first property element of WordprocessingML whose children stand out of the schema's
// order, as "w:pPr: w:kinsoku after w:spacing"; empty when every one is in order.
QString OrderFault(const pugi::xml_document& doc);

// The prefix → namespace declarations of an opening tag.
QMap<QString, QString> DeclaredPrefixes(const QString& tag);
// The opening tag `root` with declarations added for the prefixes `xml` (its content) uses but
// `root` does not declare: Office's usual prefixes, and those of `more`.
QString DeclaringPrefixesUsed(const QString& root, QStringView xml, const QMap<QString, QString>& more);

// Tests ask every package the writer makes to be checked for both faults: a fault then stops
// the program with the part and the fault. Shipped programs leave it off.
bool CheckingWrittenXml();
void CheckWrittenPart(const QString& part, const QByteArray& bytes);

} // namespace word
