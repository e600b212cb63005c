// The paragraph tests of a paper and the numbers read from its text.
#include "engine/paper_text.h"

#include <QDateTime>
#include <QRegularExpression>
#include <algorithm>

// The numeral may be of any length, so papers with more than ten types read.
QString qbpaper::headingType(const QString& text)
{
    static const QString kNumerals = QStringLiteral("一二三四五六七八九十百零");
    qsizetype i = 0;
    while (i < text.size() && kNumerals.contains(text[i]))
        ++i;
    if (i == 0 || i >= text.size() || text[i] != QChar(u'、'))
        return {};
    QString rest = text.mid(i + 1);
    const qsizetype comma = rest.indexOf(QChar(u'，'));
    if (comma >= 0)
        rest.truncate(comma);
    rest = rest.trimmed();
    return rest.isNull() ? QString("") : rest;
}

int32_t qbpaper::plainNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 10 ||
        !std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit() && c < u'\x80'; }))
        return 0;
    const qint64 v = t.toLongLong();
    return v > 0 && v <= INT32_MAX ? static_cast<int32_t>(v) : 0;
}

double qbpaper::leadingNumber(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*([+-]?\\d+(?:\\.\\d+)?)"));
    const QRegularExpressionMatch m = re.match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

QString qbpaper::decimal(double value)
{
    return QString::number(value, 'g', 15);
}

QDate qbpaper::dateOf(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QDate();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString s = v.toString().trimmed();
    QDate d = QDate::fromString(s.left(10), Qt::ISODate);
    if (!d.isValid())
        d = QDateTime::fromString(s, Qt::ISODate).date();
    if (!d.isValid())
        d = QDate::fromString(s.section(' ', 0, 0), "yyyy/M/d");
    return d;
}
