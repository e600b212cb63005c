#include "platform/ado/sql.h"

#include "platform/win/vb.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace sql {

QString text(const QString& value)
{
    QString v = value;
    v.remove(QChar(0)); // a NUL would end the statement text early
    v.replace(u'\'', QStringLiteral("''"));
    return u'\'' + v + u'\'';
}

QString containing(const QString& value)
{
    QString v;
    v.reserve(value.size() + 2);
    for (const QChar c : value) {
        if (c == u'\\' || c == u'%' || c == u'_')
            v += u'\\';
        v += c;
    }
    return text(u'%' + v + u'%') + QStringLiteral(" ESCAPE '\\'");
}

QString number(qint64 value)
{
    return QString::number(value);
}

QString number(int value)
{
    return QString::number(value);
}

QString number(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    if (value == std::floor(value) && std::fabs(value) < 9.0e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString number(const QString& value)
{
    return number(vb::Val(value));
}

} // namespace sql
