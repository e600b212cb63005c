#include "platform/win/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <unistd.h>

namespace win {

QString PlatformRoot()
{
    const QByteArray env = qgetenv("QUILMO_ROOT");
    QString root = !env.isEmpty()
                       ? QString::fromLocal8Bit(env)
                       : QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Quilmo";
    QDir().mkpath(root);
    return QDir::cleanPath(root);
}

QString AppPath()
{
    const QByteArray env = qgetenv("QUILMO_APP_PATH");
    if (!env.isEmpty())
        return QDir::cleanPath(QString::fromLocal8Bit(env));
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return QDir::currentPath();
    return QFileInfo(QString::fromLocal8Bit(buf, static_cast<int>(n))).absolutePath();
}

QString SystemFolder()
{
    const QString dir = PlatformRoot() + "/system";
    QDir().mkpath(dir);
    return dir;
}

QString TempFolder()
{
    QString t = QDir::tempPath();
    if (!t.endsWith('/'))
        t += '/';
    return t;
}

// Resolves each component of an absolute path against what exists, ignoring case.
static QString resolveCase(const QString& absolute)
{
    const QStringList parts = absolute.split('/', Qt::SkipEmptyParts);
    QString cur = "/";
    qsizetype i = 0;
    // Mostly only the name is missing: its folder standing as written, the rest is not looked up.
    if (const qsizetype slash = absolute.lastIndexOf('/'); slash > 0 && parts.size() > 1 &&
                                                           !parts.contains(QStringLiteral("..")) &&
                                                           QFileInfo(absolute.left(slash)).isDir()) {
        cur = absolute.left(slash);
        i = parts.size() - 1;
    }
    for (; i < parts.size(); ++i) {
        const QString& part = parts[i];
        const QString exact = cur + (cur.endsWith('/') ? "" : "/") + part;
        if (part == "." || part == ".." || QFileInfo::exists(exact)) {
            cur = exact;
            continue;
        }
        // The folder's names read once, without sorting or looking at each entry; only when
        // names differ in case alone does the sorted listing say which comes first.
        QString found;
        int matches = 0;
        if (DIR* dir = ::opendir(QFile::encodeName(cur).constData())) {
            while (const dirent* e = ::readdir(dir)) {
                if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
                    continue;
                const QString name = QFile::decodeName(e->d_name);
                if (name.compare(part, Qt::CaseInsensitive) == 0 && ++matches == 1)
                    found = name;
            }
            ::closedir(dir);
        }
        if (matches > 1) {
            const QStringList entries =
                QDir(cur).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString& e : entries)
                if (e.compare(part, Qt::CaseInsensitive) == 0) {
                    found = e;
                    break;
                }
        }
        if (found.isEmpty())
            break;
        cur = cur + (cur.endsWith('/') ? "" : "/") + found;
    }
    for (; i < parts.size(); ++i)
        cur += (cur.endsWith('/') ? "" : "/") + parts[i];
    return cur;
}

QString FixPath(const QString& systemPath)
{
    if (systemPath.isEmpty())
        return systemPath;
    QString p = systemPath;
    p.replace('\\', '/');
    if (!p.startsWith('/'))
        p = AppPath() + "/" + p;
    p = QDir::cleanPath(p);
    // A path that stands as it is written needs no component looked up.
    return QFileInfo::exists(p) ? p : resolveCase(p);
}

QString JoinPath(const QString& folder, const QString& name)
{
    QString f = folder;
    f.replace('\\', '/');
    QString n = name;
    n.replace('\\', '/');
    while (f.endsWith('/') && f.size() > 1)
        f.chop(1);
    while (n.startsWith('/'))
        n.remove(0, 1);
    return FixPath(f.isEmpty() ? n : f + "/" + n);
}

static QRegularExpression wildcard(const QString& pattern)
{
    QString rx;
    for (const QChar c : pattern) {
        if (c == '*')
            rx += ".*";
        else if (c == '?')
            rx += '.';
        else
            rx += QRegularExpression::escape(QString(c));
    }
    // "*.*" matches names without a dot too, as on Windows.
    if (pattern == "*.*")
        rx = ".*";
    return QRegularExpression("^" + rx + "$", QRegularExpression::CaseInsensitiveOption);
}

static void splitPattern(const QString& pattern, QString& folder, QString& mask)
{
    QString p = pattern;
    p.replace('\\', '/');
    const qsizetype slash = p.lastIndexOf('/');
    folder = slash >= 0 ? FixPath(p.left(slash).isEmpty() ? "/" : p.left(slash)) : AppPath();
    mask = slash >= 0 ? p.mid(slash + 1) : p;
    if (mask.isEmpty())
        mask = "*";
}

QStringList Dir(const QString& pattern, int attributes)
{
    QString folder, mask;
    splitPattern(pattern, folder, mask);
    const QRegularExpression rx = wildcard(mask);
    QDir::Filters filters = QDir::Files | QDir::NoDotAndDotDot;
    if (attributes & vbDirectory)
        filters |= QDir::Dirs;
    if (attributes & (vbHidden | vbSystem))
        filters |= QDir::Hidden | QDir::System;
    QStringList out;
    for (const QString& e : QDir(folder).entryList(filters, QDir::Name))
        if (rx.match(e).hasMatch())
            out.append(e);
    return out;
}

bool FileExists(const QString& path)
{
    return QFileInfo::exists(FixPath(path));
}

bool FileCopy(const QString& source, const QString& dest)
{
    const QString src = FixPath(source);
    const QString dst = FixPath(dest);
    if (src == dst)
        return QFileInfo(src).isFile();
    QFile in(src);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(dst);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    char buf[1 << 16];
    for (;;) {
        const qint64 n = in.read(buf, sizeof buf);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (out.write(buf, n) != n)
            return false;
    }
    return out.commit();
}

bool Kill(const QString& pattern)
{
    QString folder, mask;
    splitPattern(pattern, folder, mask);
    const QStringList names = Dir(pattern);
    bool ok = !names.isEmpty();
    for (const QString& n : names)
        ok = QFile::remove(folder + "/" + n) && ok;
    return ok;
}

bool Name(const QString& oldPath, const QString& newPath)
{
    const QString from = FixPath(oldPath);
    const QString to = FixPath(newPath);
    if (!QFileInfo::exists(from) || QFileInfo::exists(to))
        return false;
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

qint64 FileLen(const QString& path)
{
    const QFileInfo fi(FixPath(path));
    return fi.isFile() ? fi.size() : -1;
}

QDateTime FileDateTime(const QString& path)
{
    const QFileInfo fi(FixPath(path));
    return fi.exists() ? fi.lastModified() : QDateTime();
}

bool MkDir(const QString& path)
{
    return QDir().mkpath(FixPath(path));
}

bool WriteFileAtomic(const QString& path, const QByteArray& data)
{
    QSaveFile f(path);
    f.setDirectWriteFallback(false);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(data) != data.size())
        return false;
    return f.commit();
}

} // namespace win
