#pragma once
// The clipboard as the system uses it: text, pictures (PNG on the clipboard) and document
// fragments in the Word stand-in's private type.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace forms::Clipboard {

void Clear();
void SetText(const QString& text);
QString GetText();
void SetData(const QImage& picture);
QImage GetData();
void SetFragment(const QByteArray& fragment, const QString& plainText = {});
QByteArray GetFragment();
bool GetFormat(int format); // vbCFText, vbCFBitmap, vbCFDIB, vbCFFragment

} // namespace forms::Clipboard
