#pragma once
// INI files with the Windows profile semantics: names compare ignoring case, values are
// trimmed, the file is in code page 936, writes replace the file atomically.
#include <QString>
#include <QStringList>

namespace win {

// GetPrivateProfileString: the value, or `def` when the file, section or key is missing.
QString GetPrivateProfileString(const QString& section, const QString& key, const QString& def,
                                const QString& file);
// The keys of a section, in file order (GetPrivateProfileString with a null key).
QStringList GetProfileKeys(const QString& section, const QString& file);
// The section names, in file order (GetPrivateProfileSectionNames).
QStringList GetProfileSections(const QString& file);
// WritePrivateProfileString with a value: creates the file and the section when missing.
bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& file);
// WritePrivateProfileString with a null value / with a null key.
bool DeleteProfileKey(const QString& section, const QString& key, const QString& file);
bool DeleteProfileSection(const QString& section, const QString& file);

} // namespace win
