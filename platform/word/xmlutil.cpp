#include "platform/word/xmlutil.h"

#include <algorithm>
#include <cstring>

namespace word {

QString LocalName(pugi::xml_node n)
{
    const char* name = n.name();
    const char* colon = std::strchr(name, ':');
    return QString::fromUtf8(colon ? colon + 1 : name);
}

pugi::xml_node LocalChild(pugi::xml_node n, const char* local)
{
    for (pugi::xml_node k : n.children())
        if (LocalName(k) == QLatin1String(local))
            return k;
    return {};
}

QString NodeXml(pugi::xml_node n)
{
    if (!n)
        return {};
    // Into bytes directly: a string stream sets itself up anew for every element.
    struct Bytes : pugi::xml_writer
    {
        QByteArray out;
        void write(const void* data, size_t size) override
        {
            out.append(static_cast<const char*>(data), qsizetype(size));
        }
    } w;
    n.print(w, "", pugi::format_raw);
    return QString::fromUtf8(w.out);
}

static bool XmlChar(char16_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c != 0xFFFE && c != 0xFFFF);
}

// Whether a character goes into XML text as it stands (`attr`: into an attribute's value).
static bool Plain(char16_t c, bool attr)
{
    if (c < 0x20)
        return !attr && (c == 0x9 || c == 0xA || c == 0xD);
    if (c == '&' || c == '<' || c == '>' || (attr && c == '"'))
        return false;
    return !QChar::isSurrogate(c) && c != 0xFFFE && c != 0xFFFF;
}

static bool AllPlain(const QString& s, bool attr)
{
    return std::all_of(s.cbegin(), s.cend(), [attr](QChar c) { return Plain(c.unicode(), attr); });
}

QString EscapeText(const QString& s)
{
    if (AllPlain(s, false))
        return s; // nearly all text: shared, not copied
    QString out;
    out.reserve(s.size() + 8);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            out += c;
            out += s[++i];
            continue;
        }
        if (c.isSurrogate() || !XmlChar(c.unicode()))
            continue;
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString EscapeAttr(const QString& s)
{
    if (AllPlain(s, true))
        return s;
    QString out = EscapeText(s);
    out.replace('"', QLatin1String("&quot;"));
    out.replace('\n', QLatin1String("&#10;"));
    out.replace('\r', QLatin1String("&#13;"));
    out.replace('\t', QLatin1String("&#9;"));
    return out;
}

bool OnOff(pugi::xml_node n)
{
    const pugi::xml_attribute a = n.attribute("w:val");
    if (!a)
        return true;
    const QByteArray v = a.value();
    return !(v == "0" || v == "false" || v == "off");
}

QString CleanText(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u == '\t' ||
            (u >= 0x20 && u != 0x2029 && u != 0xFFFC && u != 0xFDD0 && u != 0xFDD1 && u != 0x200B))
            out += c;
        else if (u == '\n' || u == '\r')
            out += ' ';
    }
    return out;
}

void AppendCleanText(std::string& out, const char* s)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    const unsigned char* from = p;
    for (; *p; ++p) {
        const unsigned char c = *p;
        if (c >= 0x20 && c != 0xE2 && c != 0xEF)
            continue;
        int drop = 0;
        char instead = 0;
        if (c < 0x20) {
            drop = 1;
            instead = c == '\t' ? '\t' : c == '\n' || c == '\r' ? ' ' : 0;
        } else if (c == 0xE2 && p[1] == 0x80 && (p[2] == 0xA9 || p[2] == 0x8B)) {
            drop = 3; // U+2029, U+200B
        } else if (c == 0xEF &&
                   ((p[1] == 0xBF && p[2] == 0xBC) || (p[1] == 0xB7 && (p[2] == 0x90 || p[2] == 0x91)))) {
            drop = 3; // U+FFFC, U+FDD0, U+FDD1
        }
        if (!drop)
            continue;
        out.append(reinterpret_cast<const char*>(from), size_t(p - from));
        if (instead)
            out += instead;
        p += drop - 1;
        from = p + 1;
    }
    out.append(reinterpret_cast<const char*>(from), size_t(p - from));
}

Qt::Alignment AlignmentOfJc(const QString& jc)
{
    if (jc == "center")
        return Qt::AlignHCenter;
    if (jc == "right" || jc == "end")
        return Qt::AlignRight;
    if (jc == "both" || jc == "distribute")
        return Qt::AlignJustify;
    return Qt::AlignLeft;
}

void ApplyDisplayFonts(QTextCharFormat& f)
{
    QStringList fam;
    const QString a = f.property(P_AsciiFont).toString(), h = f.property(P_HAnsiFont).toString(),
                  e = f.property(P_EastAsiaFont).toString();
    if (!a.isEmpty())
        fam << a;
    else if (!h.isEmpty())
        fam << h;
    if (!e.isEmpty())
        fam << e;
    if (!fam.isEmpty())
        f.setFontFamilies(fam);
}

void ApplyCharIndents(QTextBlockFormat& bf)
{
    constexpr double charPt = 10.5 / 100; // hundredths of a character of the default size
    if (bf.hasProperty(P_LeftChars))
        bf.setLeftMargin(bf.property(P_LeftChars).toInt() * charPt);
    if (bf.hasProperty(P_RightChars))
        bf.setRightMargin(bf.property(P_RightChars).toInt() * charPt);
    if (bf.hasProperty(P_FirstLineChars))
        bf.setTextIndent(bf.property(P_FirstLineChars).toInt() * charPt);
    if (bf.hasProperty(P_HangingChars))
        bf.setTextIndent(-bf.property(P_HangingChars).toInt() * charPt);
}

void ApplyLineSpacing(QTextBlockFormat& bf, int line, const QString& rule)
{
    if (rule == "exact")
        bf.setLineHeight(line / 20.0, QTextBlockFormat::FixedHeight);
    else if (rule == "atLeast")
        bf.setLineHeight(line / 20.0, QTextBlockFormat::MinimumHeight);
    else if (line > 0)
        bf.setLineHeight(line * 100.0 / 240, QTextBlockFormat::ProportionalHeight);
}

namespace {

// A key of the values, to tell whether any changed: numbers by their bits, which a fresh read
// gives back exactly, since formatting doubles as text is slow.
struct Key
{
    QString s;
    Key& operator<<(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        s += QString::number(bits, 16);
        s += u'|';
        return *this;
    }
    Key& operator<<(const QVariant& v)
    {
        s += v.toString();
        s += u'|';
        return *this;
    }
};

} // namespace

QString IndentKey(const QTextBlockFormat& bf)
{
    Key k;
    k << bf.leftMargin() << bf.rightMargin() << bf.textIndent() << bf.property(P_LeftChars)
      << bf.property(P_RightChars) << bf.property(P_FirstLineChars) << bf.property(P_HangingChars);
    return k.s;
}

QString SpacingKey(const QTextBlockFormat& bf)
{
    Key k;
    k << bf.topMargin() << bf.bottomMargin() << bf.lineHeight() << double(bf.lineHeightType())
      << bf.property(P_BeforeLines) << bf.property(P_AfterLines) << bf.property(P_LineRule);
    return k.s;
}

} // namespace word
