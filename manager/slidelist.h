#pragma once
// The slide list of a bank in the settings file, the texts the show builds from it, and the
// page the show lays its slides out on.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace slides {

// The settings-file section of a bank's slide list.
QString Section(const QString& bankName);

// A list row's text as a key name that any text survives: the characters the settings file
// gives a meaning to (=, ;, [, ], line ends), a blank at either end, '%' itself and what code
// page 936 cannot hold are written as %XX bytes of UTF-8. Other text stays as it is, so keys
// written by hand or by older lists read back unchanged.
QString EscapeKey(const QString& text);
QString UnescapeKey(const QString& key);
// The stored key of a slide: the escaped row text, ":" and the question's number.
QString SlideKey(const QString& rowText, int32_t number);

// Every key of the section, in file order, however long the list is.
QStringList ReadKeys(const QString& section, const QString& iniFile);

// The menu caption of slide n: n, "：", the key's value and the key as the teacher wrote it.
QString MenuCaption(int n, const QString& value, const QString& storedKey);

// The question number of a chooser item: the digits after its last ":" (a type name may hold a
// colon itself). False when there are none or they do not make a number.
bool SlideNumber(const QString& item, int32_t* number);

// The answer lines of a slide from the values of the answer boxes, in box order.
QStringList AnswerLines(const QStringList& boxValues);

// The zoom a chooser text stands for: its leading whole number, 0 when it has none.
int ZoomOf(const QString& text);
// The page width in centimetres for a zoom: the larger the zoom, the narrower the page.
double PageWidthCm(int zoom);

} // namespace slides
