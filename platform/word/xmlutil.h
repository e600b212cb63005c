#pragma once
// Small helpers shared by the .docx reader and writer.
#include "platform/word/model.h"

#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <pugixml.hpp>
#include <string>

namespace word {

QString LocalName(pugi::xml_node n);
// The first child element of that local name, whatever its prefix.
pugi::xml_node LocalChild(pugi::xml_node n, const char* local);
// The element as XML text, without indentation.
QString NodeXml(pugi::xml_node n);
// Escapes for element text and attribute values; characters XML cannot carry are dropped.
QString EscapeText(const QString& s);
QString EscapeAttr(const QString& s);
// Text as it may stand in the body (control characters other than tab dropped).
QString CleanText(const QString& s);
// The same for UTF-8 text, appended to `out`.
void AppendCleanText(std::string& out, const char* utf8);
// A toggle property (w:b, w:vanish, ...): on unless its w:val says off.
bool OnOff(pugi::xml_node n);

Qt::Alignment AlignmentOfJc(const QString& jc);
// Families for display from the run's ASCII and East Asian fonts.
void ApplyDisplayFonts(QTextCharFormat& f);
// Indents given in characters override the absolute ones for display.
void ApplyCharIndents(QTextBlockFormat& bf);
void ApplyLineSpacing(QTextBlockFormat& bf, int line, const QString& rule);
// Keys that tell whether the indents or the spacing of a paragraph changed since reading.
QString IndentKey(const QTextBlockFormat& bf);
QString SpacingKey(const QTextBlockFormat& bf);

} // namespace word
