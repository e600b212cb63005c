#pragma once
// The file dialog as the programs show it: Qt's own dialog, in Chinese throughout (labels,
// columns, sizes, dates, file types), its columns wide enough for what they show, and each
// dialog starting in the folder it was last used in.
#include <QFileDialog>
#include <QString>

namespace forms::dialogs {

// Makes `d` speak Chinese and fit its columns; call before it is shown.
void MakeChinese(QFileDialog& d);

// The filter text the dialog shows for one entry: "Me File(*.QBD)" reads "QBD 文件(*.QBD)".
QString ShownFilter(const QString& qtFilter);

// The folder a dialog (named by its kind, "open", "save" or "folder", and its title) was last
// used in, or `fallback` when it has none that still exists.
QString StartFolder(const QString& kind, const QString& title, const QString& fallback);
void RememberFolder(const QString& kind, const QString& title, const QString& folder);
void ForgetFolders(); // a fresh start, as for a new test

} // namespace forms::dialogs
