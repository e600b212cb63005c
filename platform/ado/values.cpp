// Values between SQLite and variants: column kinds, dates, binding.
#include "platform/ado/ado_impl.h"

#include <QDateTime>

namespace ado {

Kind kindOf(const char* decl)
{
    if (!decl)
        return Kind::Plain;
    const QByteArray d = QByteArray(decl).toUpper();
    if (d.contains("DATE") || d.contains("TIME"))
        return Kind::Date;
    if (d.contains("BOOL") || d.contains("BIT") || d.contains("YESNO") || d.contains("LOGICAL"))
        return Kind::Bool;
    return Kind::Plain;
}

QVariant parseDate(const QString& s)
{
    static const char* const dateTimes[] = {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy/M/d H:mm:ss",
                                            "yyyy-M-d H:mm:ss"};
    static const char* const dates[] = {"yyyy-MM-dd", "yyyy/M/d", "yyyy-M-d", "yyyy年M月d日"};
    const QString t = s.trimmed();
    for (const char* f : dateTimes) {
        const QDateTime dt = QDateTime::fromString(t, QString::fromUtf8(f));
        if (dt.isValid())
            return dt;
    }
    for (const char* f : dates) {
        const QDate d = QDate::fromString(t, QString::fromUtf8(f));
        if (d.isValid())
            return QDateTime(d, QTime(0, 0));
    }
    return s;
}

QVariant columnValue(sqlite3_stmt* st, int i, Kind kind)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_column_int64(st, i);
        if (kind == Kind::Bool)
            return QVariant(v != 0);
        return QVariant(v);
    }
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, i));
    case SQLITE_TEXT: {
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        const int n = sqlite3_column_bytes(st, i);
        QString s = n > 0 ? QString::fromUtf8(p, n) : QString(u""_qs);
        if (kind == Kind::Date && !s.isEmpty())
            return parseDate(s);
        return QVariant(s);
    }
    case SQLITE_BLOB: {
        const void* p = sqlite3_column_blob(st, i);
        const int n = sqlite3_column_bytes(st, i);
        return QVariant(n > 0 ? QByteArray(static_cast<const char*>(p), n) : QByteArray(""));
    }
    default:
        return QVariant();
    }
}

int bindValue(sqlite3_stmt* st, int idx, const QVariant& v)
{
    if (IsNull(v))
        return sqlite3_bind_null(st, idx);
    switch (v.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        if (b.isEmpty())
            return sqlite3_bind_zeroblob(st, idx, 0);
        return sqlite3_bind_blob64(st, idx, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Bool:
        return sqlite3_bind_int64(st, idx, v.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::SChar:
        return sqlite3_bind_int64(st, idx, v.toLongLong());
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(st, idx, qint64(v.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(st, idx, v.toDouble());
    case QMetaType::QDateTime:
        return sqlite3_bind_text(st, idx,
                                 v.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_qs).toUtf8().constData(), -1,
                                 SQLITE_TRANSIENT);
    case QMetaType::QDate:
        return sqlite3_bind_text(st, idx, v.toDate().toString(u"yyyy-MM-dd"_qs).toUtf8().constData(), -1,
                                 SQLITE_TRANSIENT);
    default: {
        const QByteArray u = v.toString().toUtf8();
        return sqlite3_bind_text64(st, idx, u.constData(), sqlite3_uint64(u.size()), SQLITE_TRANSIENT,
                                   SQLITE_UTF8);
    }
    }
}

QString quoteName(const QString& name)
{
    if (name.startsWith(u'[') || name.startsWith(u'"'))
        return name;
    return u'"' + QString(name).replace(u'"', u"\"\""_qs) + u'"';
}

} // namespace ado
