#include "platform/win/vb.h"

#include <QTime>

#include <cmath>
#include <limits>

namespace vb {

namespace {

bool blank(QChar c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Banker's rounding as CInt/CLng do it.
double roundHalfEven(double v)
{
    const double r = std::nearbyint(v); // default rounding mode is to nearest, ties to even
    return r;
}

} // namespace

double Val(const QString& s)
{
    // Val skips blanks anywhere in the number and stops at the first other character.
    QString t;
    t.reserve(s.size());
    for (QChar c : s)
        if (!blank(c))
            t += c;
    if (t.startsWith("&H", Qt::CaseInsensitive) || t.startsWith("&O", Qt::CaseInsensitive)) {
        const int base = t[1].toUpper() == 'H' ? 16 : 8;
        quint64 v = 0;
        for (qsizetype i = 2; i < t.size(); ++i) {
            const char c = t[i].toLower().toLatin1();
            const int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : 99;
            if (d >= base || v > 0xFFFFFFFFull)
                break;
            v = v * base + static_cast<quint64>(d);
        }
        // A literal that fits 16 bits is an Integer, else a Long: both signed.
        if (v <= 0xFFFF)
            return static_cast<double>(static_cast<int16_t>(static_cast<uint16_t>(v)));
        return static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(v)));
    }
    qsizetype i = 0;
    QString num;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        num += t[i++];
    bool digits = false, dot = false;
    while (i < t.size()) {
        const QChar c = t[i];
        if (c.isDigit() && c.unicode() < 128) {
            num += c;
            digits = true;
        } else if (c == '.' && !dot) {
            num += c;
            dot = true;
        } else {
            break;
        }
        ++i;
    }
    if (!digits)
        return 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E' || t[i] == 'd' || t[i] == 'D')) {
        QString exp = "e";
        qsizetype j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-'))
            exp += t[j++];
        bool expDigits = false;
        while (j < t.size() && t[j].isDigit() && t[j].unicode() < 128) {
            exp += t[j++];
            expDigits = true;
        }
        if (expDigits)
            num += exp;
    }
    return num.toDouble();
}

bool IsNumeric(const QString& s)
{
    const QString t = s.trimmed();
    if (t.isEmpty())
        return false;
    if (t.startsWith("&H", Qt::CaseInsensitive)) {
        bool ok = false;
        t.mid(2).toLongLong(&ok, 16);
        return ok;
    }
    qsizetype i = 0;
    if (t[i] == '+' || t[i] == '-')
        ++i;
    bool digits = false, dot = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit() && c.unicode() < 128)
            digits = true;
        else if (c == '.' && !dot)
            dot = true;
        else if (c == ',' && digits && !dot)
            continue;
        else
            break;
    }
    if (!digits)
        return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
        bool expDigits = false;
        while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
            ++i;
            expDigits = true;
        }
        if (!expDigits)
            return false;
    }
    return i == t.size();
}

int16_t CInt(double v, bool* ok)
{
    const double r = roundHalfEven(v);
    const bool in = std::isfinite(r) && r >= -32768.0 && r <= 32767.0;
    if (ok)
        *ok = in;
    return in ? static_cast<int16_t>(r) : 0;
}

int32_t CLng(double v, bool* ok)
{
    const double r = roundHalfEven(v);
    const bool in = std::isfinite(r) && r >= -2147483648.0 && r <= 2147483647.0;
    if (ok)
        *ok = in;
    return in ? static_cast<int32_t>(r) : 0;
}

QString Mid(const QString& s, int start, int length)
{
    if (start < 1)
        start = 1;
    if (start > s.size() || length == 0)
        return {};
    return length < 0 ? s.mid(start - 1) : s.mid(start - 1, length);
}

QString Left(const QString& s, int n)
{
    return n <= 0 ? QString() : s.left(n);
}

QString Right(const QString& s, int n)
{
    return n <= 0 ? QString() : s.right(n);
}

int InStr(const QString& s, const QString& find, int start)
{
    if (start < 1)
        start = 1;
    if (start > s.size() + 1)
        return 0;
    if (find.isEmpty())
        return start;
    const qsizetype at = s.indexOf(find, start - 1);
    return at < 0 ? 0 : static_cast<int>(at) + 1;
}

int InStrRev(const QString& s, const QString& find)
{
    if (find.isEmpty())
        return static_cast<int>(s.size());
    const qsizetype at = s.lastIndexOf(find);
    return at < 0 ? 0 : static_cast<int>(at) + 1;
}

int Len(const QString& s)
{
    return static_cast<int>(s.size());
}

QString LTrim(const QString& s)
{
    qsizetype a = 0;
    while (a < s.size() && s[a] == ' ')
        ++a;
    return s.mid(a);
}

QString RTrim(const QString& s)
{
    qsizetype b = s.size();
    while (b > 0 && s[b - 1] == ' ')
        --b;
    return s.left(b);
}

QString Trim(const QString& s)
{
    return LTrim(RTrim(s));
}

QString UCase(const QString& s)
{
    return s.toUpper();
}

QString LCase(const QString& s)
{
    return s.toLower();
}

long DateDiffDays(const QDate& from, const QDate& to)
{
    if (!from.isValid() || !to.isValid())
        return 0;
    return static_cast<long>(from.daysTo(to));
}

QString FormatYMD(const QDate& d)
{
    return d.isValid() ? d.toString("yyyy年MM月dd日") : QString();
}

QString LongDate(const QDate& d)
{
    return d.isValid() ? d.toString("yyyy年M月d日") : QString();
}

QString ShortDate(const QDate& d)
{
    return d.isValid() ? d.toString("yyyy/M/d") : QString();
}

double Timer()
{
    const QTime t = QTime::currentTime();
    return t.msecsSinceStartOfDay() / 1000.0;
}

} // namespace vb
