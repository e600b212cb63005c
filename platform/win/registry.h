#pragma once
// The registry stand-in: one file per hive under the platform root, keys by path
// ("Software\\QuilmoTk"), string values only; names compare ignoring case. An empty value
// name is the key's default value.
#include <QString>
#include <QStringList>
#include <optional>

namespace win::reg {

enum Hive { HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE };

bool KeyExists(Hive hive, const QString& key);
bool CreateKey(Hive hive, const QString& key); // open-or-create, with its parents
std::optional<QString> QueryValue(Hive hive, const QString& key, const QString& name);
QString GetValue(Hive hive, const QString& key, const QString& name, const QString& def = {});
bool SetValue(Hive hive, const QString& key, const QString& name, const QString& value); // creates the key
bool DeleteValue(Hive hive, const QString& key, const QString& name);
bool DeleteKey(Hive hive, const QString& key); // with everything below it
QStringList SubKeys(Hive hive, const QString& key);
QStringList ValueNames(Hive hive, const QString& key);

// VB's GetSetting/SaveSetting store: HKCU\Software\VB and VBA Program Settings\<app>\<section>.
QString GetSetting(const QString& app, const QString& section, const QString& key, const QString& def = {});
bool SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value);

} // namespace win::reg
