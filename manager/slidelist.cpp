#include "manager/slidelist.h"

#include "platform/win/cp936.h"
#include "platform/win/profile.h"

#include <QRegularExpression>

namespace slides {

namespace {

bool needsEscape(const QString& ch, bool atEdge)
{
    static const QString special = QStringLiteral("=;[]%\r\n\t");
    if (ch.size() == 1 && special.contains(ch[0]))
        return true;
    if (atEdge && ch.size() == 1 && ch[0].isSpace())
        return true;
    if (ch.size() == 1 && ch[0].unicode() < 0x20)
        return true;
    // What the code page cannot hold comes back as '?'.
    return ch != QStringLiteral("?") && win::ToCp936(ch) == "?";
}

QString percent(const QString& ch)
{
    QString out;
    for (const char b : ch.toUtf8())
        out += QStringLiteral("%%1").arg(static_cast<unsigned char>(b), 2, 16, QChar('0')).toUpper();
    return out;
}

} // namespace

QString Section(const QString& bankName)
{
    return bankName + QStringLiteral("幻灯");
}

QString EscapeKey(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString ch = text.mid(i, n);
        const bool edge = i == 0 || i + n == text.size();
        out += needsEscape(ch, edge) ? percent(ch) : ch;
        i += n;
    }
    return out;
}

QString UnescapeKey(const QString& key)
{
    if (!key.contains('%'))
        return key;
    // Only %XX runs are decoded; a lone '%' of a hand-written key stays.
    static const QRegularExpression run(QStringLiteral("(%[0-9A-Fa-f]{2})+"));
    QString out;
    qsizetype last = 0;
    for (auto it = run.globalMatch(key); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += key.mid(last, m.capturedStart() - last);
        out += QString::fromUtf8(QByteArray::fromPercentEncoding(m.captured().toLatin1()));
        last = m.capturedEnd();
    }
    return out + key.mid(last);
}

QString SlideKey(const QString& rowText, int32_t number)
{
    return EscapeKey(rowText) + ':' + QString::number(number);
}

QStringList ReadKeys(const QString& section, const QString& iniFile)
{
    QStringList keys = win::GetProfileKeys(section, iniFile);
    keys.removeAll(QString());
    return keys;
}

QString MenuCaption(int n, const QString& value, const QString& storedKey)
{
    return QString::number(n) + QStringLiteral("：") + value + UnescapeKey(storedKey);
}

bool SlideNumber(const QString& item, int32_t* number)
{
    const qsizetype colon = item.lastIndexOf(':');
    if (colon < 0)
        return false;
    const QString digits = item.mid(colon + 1).trimmed();
    static const QRegularExpression whole(QStringLiteral("^[0-9]{1,10}$"));
    if (!whole.match(digits).hasMatch())
        return false;
    bool ok = false;
    const qlonglong v = digits.toLongLong(&ok);
    if (!ok || v > INT32_MAX)
        return false;
    if (number)
        *number = static_cast<int32_t>(v);
    return true;
}

QStringList AnswerLines(const QStringList& boxValues)
{
    const QString mark = QStringLiteral("【答案】");
    if (boxValues.isEmpty() || boxValues.first().isEmpty())
        return {mark};
    if (boxValues.size() == 1)
        return {mark + boxValues.first()};
    QStringList lines;
    for (int k = 0; k < boxValues.size(); ++k)
        lines << mark + QStringLiteral("第") + QString::number(k + 1) + QStringLiteral("小题：") +
                     boxValues[k];
    return lines;
}

int ZoomOf(const QString& text)
{
    static const QRegularExpression lead(QStringLiteral("^\\s*([0-9]{1,6})"));
    const QRegularExpressionMatch m = lead.match(text);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

double PageWidthCm(int zoom)
{
    return 11 - (zoom - 280) * 0.04;
}

} // namespace slides
