#include "platform/win/profile.h"

#include "platform/win/cp936.h"
#include "platform/win/paths.h"

#include <QFile>

namespace win {

namespace {

constexpr qint64 kMaxProfileBytes = 64 * 1024 * 1024; // larger files read as missing

struct Line
{
    QString text;
    enum Kind { Other, Section, Entry } kind = Other;
    QString name;  // section or key, trimmed
    QString value; // entry value, trimmed and unquoted
};

QString trimBlanks(const QString& s)
{
    qsizetype a = 0, b = s.size();
    auto blank = [](QChar c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
    };
    while (a < b && blank(s[a]))
        ++a;
    while (b > a && blank(s[b - 1]))
        --b;
    return s.mid(a, b - a);
}

Line parseLine(const QString& raw)
{
    Line l;
    l.text = raw;
    const QString t = trimBlanks(raw);
    if (t.startsWith('[')) {
        const qsizetype close = t.indexOf(']');
        if (close > 0) {
            l.kind = Line::Section;
            l.name = trimBlanks(t.mid(1, close - 1));
            return l;
        }
    }
    const qsizetype eq = t.indexOf('=');
    if (eq > 0) {
        l.kind = Line::Entry;
        l.name = trimBlanks(t.left(eq));
        QString v = trimBlanks(t.mid(eq + 1));
        // Windows drops one pair of matching quotes around a value.
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.mid(1, v.size() - 2);
        l.value = v;
    }
    return l;
}

struct Profile
{
    QList<Line> lines;
    bool existed = false;
    bool crlf = true;

    bool load(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        if (f.size() > kMaxProfileBytes)
            return false;
        const QByteArray data = f.readAll();
        existed = true;
        crlf = data.isEmpty() || data.contains("\r\n");
        qsizetype start = 0;
        while (start < data.size()) {
            qsizetype end = data.indexOf('\n', start);
            if (end < 0)
                end = data.size();
            QByteArray raw = data.mid(start, end - start);
            if (raw.endsWith('\r'))
                raw.chop(1);
            lines.append(parseLine(FromCp936(raw)));
            start = end + 1;
        }
        return true;
    }

    bool save(const QString& path) const
    {
        QByteArray out;
        const QByteArray eol = crlf ? "\r\n" : "\n";
        for (const Line& l : lines) {
            out += ToCp936(l.text);
            out += eol;
        }
        return WriteFileAtomic(path, out);
    }

    // Index of the section header, -1 when missing.
    qsizetype findSection(const QString& section) const
    {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].kind == Line::Section && lines[i].name.compare(section, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    // One past the section's last line.
    qsizetype sectionEnd(qsizetype header) const
    {
        qsizetype i = header + 1;
        while (i < lines.size() && lines[i].kind != Line::Section)
            ++i;
        return i;
    }

    qsizetype findKey(qsizetype header, const QString& key) const
    {
        const qsizetype end = sectionEnd(header);
        for (qsizetype i = header + 1; i < end; ++i)
            if (lines[i].kind == Line::Entry && lines[i].name.compare(key, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
};

QString realPath(const QString& file)
{
    return FixPath(file);
}

} // namespace

QString GetPrivateProfileString(const QString& section, const QString& key, const QString& def,
                                const QString& file)
{
    Profile p;
    if (!p.load(realPath(file)))
        return def;
    const qsizetype s = p.findSection(section);
    if (s < 0)
        return def;
    const qsizetype k = p.findKey(s, key);
    return k < 0 ? def : p.lines[k].value;
}

QStringList GetProfileKeys(const QString& section, const QString& file)
{
    QStringList keys;
    Profile p;
    if (!p.load(realPath(file)))
        return keys;
    const qsizetype s = p.findSection(section);
    if (s < 0)
        return keys;
    const qsizetype end = p.sectionEnd(s);
    for (qsizetype i = s + 1; i < end; ++i)
        if (p.lines[i].kind == Line::Entry)
            keys.append(p.lines[i].name);
    return keys;
}

QStringList GetProfileSections(const QString& file)
{
    QStringList names;
    Profile p;
    if (!p.load(realPath(file)))
        return names;
    for (const Line& l : p.lines)
        if (l.kind == Line::Section)
            names.append(l.name);
    return names;
}

bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& file)
{
    if (section.isEmpty() || key.isEmpty())
        return false;
    const QString path = realPath(file);
    Profile p;
    if (!p.load(path) && QFile::exists(path))
        return false; // unreadable or oversized: never replace it
    const QString text = key + "=" + value;
    qsizetype s = p.findSection(section);
    if (s < 0) {
        p.lines.append(parseLine("[" + section + "]"));
        p.lines.append(parseLine(text));
        return p.save(path);
    }
    const qsizetype k = p.findKey(s, key);
    if (k >= 0) {
        p.lines[k] = parseLine(text);
    } else {
        // After the section's last non-blank line, as Windows appends.
        qsizetype at = p.sectionEnd(s);
        while (at > s + 1 && trimBlanks(p.lines[at - 1].text).isEmpty())
            --at;
        p.lines.insert(at, parseLine(text));
    }
    return p.save(path);
}

bool DeleteProfileKey(const QString& section, const QString& key, const QString& file)
{
    const QString path = realPath(file);
    Profile p;
    if (!p.load(path))
        return !QFile::exists(path);
    const qsizetype s = p.findSection(section);
    if (s < 0)
        return true;
    const qsizetype k = p.findKey(s, key);
    if (k < 0)
        return true;
    p.lines.removeAt(k);
    return p.save(path);
}

bool DeleteProfileSection(const QString& section, const QString& file)
{
    const QString path = realPath(file);
    Profile p;
    if (!p.load(path))
        return !QFile::exists(path);
    const qsizetype s = p.findSection(section);
    if (s < 0)
        return true;
    p.lines.erase(p.lines.begin() + s, p.lines.begin() + p.sectionEnd(s));
    return p.save(path);
}

} // namespace win
