#pragma once
// The common dialogs (open and save a file, choose a folder, a colour, a font) over Qt's
// dialogs, through the script seam (forms/script.h).
#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace forms::dialogs {

struct FileFilter
{
    QString description; // "Me File(*.QBD)"
    QString pattern;     // "*.QBD" or "*.DOC;*.DOCX"
};

struct FileRequest
{
    QWidget* owner = nullptr;
    QString title;
    QList<FileFilter> filters;
    QString folder;        // starting folder; empty: where the platform chooses
    QString defaultSuffix; // appended to a name typed without extension
    bool save = false;
    // Open: the file must exist. Save: only its folder must exist.
    bool mustExist = true;
};

// The chosen path, or nothing when cancelled.
std::optional<QString> File(const FileRequest& r);
std::optional<QString> Folder(QWidget* owner, const QString& title);
std::optional<QColor> Colour(QWidget* owner, const QColor& initial, QList<QColor>& customColours,
                             bool expanded);
std::optional<QFont> Font(QWidget* owner, const QFont& initial, const QString& title = {});

// Qt's form of one filter entry: "Me File(*.QBD)" or "*.DOC;*.DOCX (*.DOC *.DOCX)".
QString QtFilter(const FileFilter& f);

} // namespace forms::dialogs
