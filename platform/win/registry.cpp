#include "platform/win/registry.h"

#include "platform/win/paths.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace win::reg {

namespace {

constexpr qint64 kMaxHiveBytes = 64 * 1024 * 1024;

// A hive file holds nested nodes: {"v": {value name: text}, "k": {subkey name: node}}.
QString hiveFile(Hive hive)
{
    return PlatformRoot() + "/registry/" +
           (hive == HKEY_CURRENT_USER ? "HKEY_CURRENT_USER.json" : "HKEY_LOCAL_MACHINE.json");
}

QJsonObject loadHive(Hive hive)
{
    QFile f(hiveFile(hive));
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxHiveBytes)
        return {};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
    return doc.isObject() ? doc.object() : QJsonObject{};
}

bool saveHive(Hive hive, const QJsonObject& root)
{
    QDir().mkpath(PlatformRoot() + "/registry");
    return WriteFileAtomic(hiveFile(hive), QJsonDocument(root).toJson(QJsonDocument::Compact));
}

// Serialises read-modify-write of one hive between threads and processes.
class HiveLock
{
public:
    explicit HiveLock(Hive hive)
    {
        QDir().mkpath(PlatformRoot() + "/registry");
        fd_ = ::open(QFile::encodeName(hiveFile(hive) + ".lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC,
                     0600);
        if (fd_ >= 0)
            ::flock(fd_, LOCK_EX);
    }
    ~HiveLock()
    {
        if (fd_ >= 0) {
            ::flock(fd_, LOCK_UN);
            ::close(fd_);
        }
    }

private:
    int fd_ = -1;
};

QStringList splitKey(const QString& key)
{
    QString k = key;
    k.replace('/', '\\');
    return k.split('\\', Qt::SkipEmptyParts);
}

// The stored spelling of a name among an object's keys, compared ignoring case.
QString findName(const QJsonObject& o, const QString& name)
{
    if (o.contains(name))
        return name;
    for (auto it = o.begin(); it != o.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.key();
    return {};
}

// Follows the path; nullopt when a component is missing.
std::optional<QJsonObject> findNode(const QJsonObject& root, const QStringList& path)
{
    QJsonObject node = root;
    for (const QString& part : path) {
        const QJsonObject kids = node.value("k").toObject();
        const QString n = findName(kids, part);
        if (n.isEmpty())
            return std::nullopt;
        node = kids.value(n).toObject();
    }
    return node;
}

// Applies `edit` to the node at `path` (created on the way when `create`), rebuilding the
// copies on the way up. Returns false when the path is missing and not created.
template <class F>
bool editNode(QJsonObject& node, const QStringList& path, qsizetype depth, bool create, F&& edit)
{
    if (depth == path.size())
        return edit(node);
    QJsonObject kids = node.value("k").toObject();
    QString n = findName(kids, path[depth]);
    if (n.isEmpty()) {
        if (!create)
            return false;
        n = path[depth];
    }
    QJsonObject child = kids.value(n).toObject();
    if (!editNode(child, path, depth + 1, create, edit))
        return false;
    kids.insert(n, child);
    node.insert("k", kids);
    return true;
}

template <class F> bool modify(Hive hive, const QString& key, bool create, F&& edit)
{
    HiveLock lock(hive);
    QJsonObject root = loadHive(hive);
    if (!editNode(root, splitKey(key), 0, create, edit))
        return false;
    return saveHive(hive, root);
}

} // namespace

bool KeyExists(Hive hive, const QString& key)
{
    return findNode(loadHive(hive), splitKey(key)).has_value();
}

bool CreateKey(Hive hive, const QString& key)
{
    if (KeyExists(hive, key))
        return true;
    return modify(hive, key, true, [](QJsonObject&) { return true; });
}

std::optional<QString> QueryValue(Hive hive, const QString& key, const QString& name)
{
    const auto node = findNode(loadHive(hive), splitKey(key));
    if (!node)
        return std::nullopt;
    const QJsonObject values = node->value("v").toObject();
    const QString n = name.isEmpty() ? QString("") : findName(values, name);
    if ((!name.isEmpty() && n.isEmpty()) || !values.contains(n))
        return std::nullopt;
    const QJsonValue v = values.value(n);
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

QString GetValue(Hive hive, const QString& key, const QString& name, const QString& def)
{
    return QueryValue(hive, key, name).value_or(def);
}

bool SetValue(Hive hive, const QString& key, const QString& name, const QString& value)
{
    return modify(hive, key, true, [&](QJsonObject& node) {
        QJsonObject values = node.value("v").toObject();
        QString n = name.isEmpty() ? QString("") : findName(values, name);
        if (n.isEmpty())
            n = name;
        values.insert(n, value);
        node.insert("v", values);
        return true;
    });
}

bool DeleteValue(Hive hive, const QString& key, const QString& name)
{
    return modify(hive, key, false, [&](QJsonObject& node) {
        QJsonObject values = node.value("v").toObject();
        const QString n = name.isEmpty() ? QString("") : findName(values, name);
        if ((!name.isEmpty() && n.isEmpty()) || !values.contains(n))
            return false;
        values.remove(n);
        node.insert("v", values);
        return true;
    });
}

bool DeleteKey(Hive hive, const QString& key)
{
    QStringList path = splitKey(key);
    if (path.isEmpty())
        return false;
    const QString last = path.takeLast();
    return modify(hive, path.join('\\'), false, [&](QJsonObject& node) {
        QJsonObject kids = node.value("k").toObject();
        const QString n = findName(kids, last);
        if (n.isEmpty())
            return false;
        kids.remove(n);
        node.insert("k", kids);
        return true;
    });
}

QStringList SubKeys(Hive hive, const QString& key)
{
    const auto node = findNode(loadHive(hive), splitKey(key));
    return node ? node->value("k").toObject().keys() : QStringList{};
}

QStringList ValueNames(Hive hive, const QString& key)
{
    const auto node = findNode(loadHive(hive), splitKey(key));
    return node ? node->value("v").toObject().keys() : QStringList{};
}

static QString settingKey(const QString& app, const QString& section)
{
    return "Software\\VB and VBA Program Settings\\" + app + "\\" + section;
}

QString GetSetting(const QString& app, const QString& section, const QString& key, const QString& def)
{
    return GetValue(HKEY_CURRENT_USER, settingKey(app, section), key, def);
}

bool SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value)
{
    return SetValue(HKEY_CURRENT_USER, settingKey(app, section), key, value);
}

} // namespace win::reg
