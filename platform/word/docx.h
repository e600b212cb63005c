#pragma once
// .docx files: reading into the model, writing it back, sniffing and legacy conversion.
#include "platform/word/model.h"

#include <QByteArray>
#include <QString>

namespace word {

enum class FileKind { Empty, Zip, LegacyDoc, Other };
FileKind SniffContent(const QByteArray& head);

// Reads a .docx package from memory. On failure the model is left empty and `error` says why.
bool ReadDocx(const QByteArray& data, DocModel& model, QString* error);
// Whether ReadDocx would read the package, without reading its body.
bool IsSoundDocx(const QByteArray& data, QString* error = nullptr);
// Writes the model as a .docx package.
QByteArray WriteDocx(DocModel& model);

// The parts of a zip package, bounded in count and size (each part, and `maxTotal` for all);
// false with the reason on a damaged or oversized package.
bool ReadZip(const QByteArray& data, QMap<QString, QByteArray>& parts, QString* error,
             qint64 maxTotal = kMaxPackageSize);
// Zips the parts, [Content_Types].xml first; media stored, the rest deflated.
bool ZipParts(const QMap<QString, QByteArray>& parts, QByteArray* out);

// A file by its content: .docx read directly, a legacy .doc converted through LibreOffice
// when it is installed. `missing` is set when there is no file of that name to read (none, or
// a folder).
bool LoadDocumentFile(const QString& path, DocModel& model, QString* error, bool* missing = nullptr);
// Writes .docx content to any name, through a temporary file and a rename.
bool SaveDocumentFile(const QString& path, DocModel& model, QString* error);

// LibreOffice's program, empty when not installed.
QString FindSoffice();
// Converts `input` with LibreOffice's headless converter into `outDir`; gives the new file.
bool ConvertWithSoffice(const QString& input, const QString& outDir, const QString& filter, QString* output,
                        QString* error, int timeoutMs = 120000);

} // namespace word
