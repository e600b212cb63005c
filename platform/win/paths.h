#pragma once
// Paths, folders and the file functions of the VB runtime.
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace win {

// Environment: QUILMO_ROOT sets the platform root (registry hives, system folder);
// QUILMO_APP_PATH overrides App.Path (tests run the code against a temporary program folder).
QString PlatformRoot();
QString AppPath();      // folder of the running program, without a trailing separator
QString SystemFolder(); // <platform root>/system, created on demand
QString TempFolder();   // with a trailing "/", as GetTempPath gives it

// Takes a path as the system writes it ("data\\sysFile.ini", "D:\\x\\DATA\\a.QBD") to the
// real file: "\\" becomes "/", and every existing component is matched ignoring case.
// A relative path is relative to App.Path.
QString FixPath(const QString& systemPath);
// Joins with "/" and resolves the components ignoring case, as FixPath.
QString JoinPath(const QString& folder, const QString& name);

// Dir attributes.
enum DirAttr { vbNormal = 0, vbHidden = 2, vbSystem = 4, vbDirectory = 16 };
// Names (not paths) of the entries in the pattern's folder that match its file part
// ("*.QBD", "?", case ignored), sorted by name; folders only when vbDirectory is given.
QStringList Dir(const QString& pattern, int attributes = vbNormal);
bool FileExists(const QString& path);
bool FileCopy(const QString& source, const QString& dest); // replaces dest
bool Kill(const QString& pattern);                         // deletes matching files
bool Name(const QString& oldPath, const QString& newPath); // rename or move, fails when newPath exists
qint64 FileLen(const QString& path);                       // -1 when missing
QDateTime FileDateTime(const QString& path);               // invalid when missing
bool MkDir(const QString& path);

// Writes `data` to `path` through a temporary file beside it and a rename.
bool WriteFileAtomic(const QString& path, const QByteArray& data);

} // namespace win
