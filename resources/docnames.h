#pragma once
// Names stored in a resource library become file names of temporary copies and downloads;
// they come from whoever made the library, so they are reduced and confined here.
#include <QString>

namespace docnames {

// The last component of a stored name (either separator), without NULs, control characters or
// surrounding blanks; "" when nothing usable remains ("", ".", "..").
QString BaseName(const QString& stored);

// <folder>/<name>.<type> from the reduced name and type (no dot when the type is empty), or ""
// when the name reduces to nothing or the path would not lie directly in `folder`.
QString FileIn(const QString& folder, const QString& name, const QString& type);

// A picked file's name split at its last dot: "plan.docx" gives "plan" and "DOCX"; a name
// without a dot (or with a leading dot only) has no type.
struct NameAndType
{
    QString name, type;
};
NameAndType SplitFileName(const QString& path);

// Types the desktop's handler would run as a program rather than show as a document.
bool IsExecutableType(const QString& type);
// Whether the file's first bytes mark it as a program or script (an ELF file, "#!").
bool LooksExecutable(const QString& path);

// The picture types the preview shows as a picture.
bool IsPictureType(const QString& type);

} // namespace docnames
