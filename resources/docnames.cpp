#include "resources/docnames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace docnames {

QString BaseName(const QString& stored)
{
    QString s = stored;
    s.replace('\\', '/');
    const qsizetype slash = s.lastIndexOf('/');
    if (slash >= 0)
        s = s.mid(slash + 1);
    QString clean;
    for (QChar c : s)
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F)
            clean += c;
    clean = clean.trimmed();
    if (clean == "." || clean == "..")
        return {};
    return clean;
}

QString FileIn(const QString& folder, const QString& name, const QString& type)
{
    const QString base = BaseName(name);
    const QString ext = BaseName(type);
    if (base.isEmpty() || folder.isEmpty())
        return {};
    const QString file = ext.isEmpty() ? base : base + "." + ext;
    const QDir dir(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    const QString path = QDir::cleanPath(dir.absoluteFilePath(file));
    if (QFileInfo(path).absolutePath() != dir.absolutePath())
        return {};
    return path;
}

NameAndType SplitFileName(const QString& path)
{
    QString file = path;
    file.replace('\\', '/');
    file = file.mid(file.lastIndexOf('/') + 1);
    const qsizetype dot = file.lastIndexOf('.');
    if (dot <= 0)
        return {file, {}};
    return {file.left(dot), file.mid(dot + 1).toUpper()};
}

bool IsExecutableType(const QString& type)
{
    static const QSet<QString> kinds{"EXE",      "COM",     "BAT",     "CMD",  "MSI", "SCR", "PIF", "CPL",
                                     "HTA",      "VBS",     "VBE",     "JS",   "JSE", "WSF", "WSH", "PS1",
                                     "REG",      "LNK",     "SH",      "BASH", "CSH", "KSH", "ZSH", "FISH",
                                     "PY",       "PL",      "RB",      "PHP",  "JAR", "RUN", "BIN", "OUT",
                                     "APPIMAGE", "DESKTOP", "COMMAND", "APP",  "ELF", "SO",  "DEB", "RPM"};
    return kinds.contains(BaseName(type).toUpper());
}

bool LooksExecutable(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(4);
    return head.startsWith("\x7F"
                           "ELF") ||
           head.startsWith("#!") || head.startsWith("MZ");
}

bool IsPictureType(const QString& type)
{
    static const QSet<QString> kinds{"PNG", "JPG", "JPEG", "GIF", "BMP", "WEBP", "TIF", "TIFF", "SVG", "ICO"};
    return kinds.contains(BaseName(type).toUpper());
}

} // namespace docnames
