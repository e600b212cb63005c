// Recordset::Find: the criteria it reads and how a value matches them.
#include "platform/ado/ado_impl.h"

#include <QRegularExpression>

namespace ado {

namespace {

struct Criterion
{
    int column = -1;
    QString op; // = <> < > <= >= like
    QVariant value;
    bool isText = false;
};

bool parseCriterion(const QString& text, RecordsetImpl& r, Criterion* c)
{
    static const QRegularExpression re(
        uR"(^\s*(\[[^\]]+\]|[^\s=<>!]+)\s*(<>|!=|<=|>=|=|<|>|\blike\b)\s*(.*?)\s*$)"_qs,
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    QString name = m.captured(1);
    if (name.startsWith(u'['))
        name = name.mid(1, name.size() - 2);
    const auto it = r.byName.constFind(name.toCaseFolded());
    if (it == r.byName.constEnd())
        return false;
    c->column = *it;
    c->op = m.captured(2).toLower();
    if (c->op == u"!=")
        c->op = u"<>"_qs;
    const QString v = m.captured(3);
    if (v.size() >= 2 && v.startsWith(u'\'') && v.endsWith(u'\'')) {
        c->value = v.mid(1, v.size() - 2).replace(u"''"_qs, u"'"_qs);
        c->isText = true;
    } else if (v.size() >= 2 && v.startsWith(u'#') && v.endsWith(u'#')) {
        const QString d = v.mid(1, v.size() - 2).trimmed();
        const QDate us = QDate::fromString(d, u"M/d/yyyy"_qs); // Jet's own literal order
        c->value = us.isValid() ? QVariant(QDateTime(us, QTime(0, 0))) : parseDate(d);
        if (c->value.typeId() != QMetaType::QDateTime)
            return false;
    } else if (v.compare(u"null"_qs, Qt::CaseInsensitive) == 0) {
        if (c->op != u"=" && c->op != u"<>")
            return false;
    } else {
        bool ok = false;
        const double n = v.toDouble(&ok);
        if (!ok)
            return false;
        c->value = n;
    }
    return c->op != u"like" || c->isText;
}

bool matches(const Criterion& c, const QVariant& v)
{
    if (IsNull(c.value))
        return (c.op == u"=") == IsNull(v);
    if (IsNull(v))
        return false;
    int cmp;
    if (c.op == u"like")
        return jet::Like(v.toString(), c.value.toString());
    if (c.isText) {
        cmp = jet::CompareText(v.typeId() == QMetaType::QDateTime
                                   ? v.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_qs)
                                   : v.toString(),
                               c.value.toString());
    } else if (c.value.typeId() == QMetaType::QDateTime) {
        if (v.typeId() != QMetaType::QDateTime)
            return false;
        const QDateTime a = v.toDateTime(), b = c.value.toDateTime();
        cmp = a < b ? -1 : (a > b ? 1 : 0);
    } else {
        bool ok = false;
        const double a = v.toDouble(&ok), b = c.value.toDouble();
        if (!ok)
            return false;
        cmp = a < b ? -1 : (a > b ? 1 : 0);
    }
    if (c.op == u"=")
        return cmp == 0;
    if (c.op == u"<>")
        return cmp != 0;
    if (c.op == u"<")
        return cmp < 0;
    if (c.op == u">")
        return cmp > 0;
    if (c.op == u"<=")
        return cmp <= 0;
    return cmp >= 0;
}

} // namespace

bool Recordset::Find(const QString& criteria, qint64 skip, SearchDirectionEnum direction)
{
    RecordsetImpl& r = *d;
    r.clearError();
    if (r.mode == RecordsetImpl::Closed)
        return r.fail(kNotOpen);
    Criterion c;
    if (!parseCriterion(criteria, r, &c))
        return r.fail(QStringLiteral("查找条件无效：") + criteria);
    if ((r.adding || !r.staged.empty()) && !r.update())
        return false;
    if (r.mode == RecordsetImpl::Forward) {
        if (direction == adSearchBackward)
            return r.fail(QStringLiteral("只进记录集不能后退"));
        for (qint64 i = 0; i < skip && !r.eof; ++i)
            MoveNext();
        for (; !r.eof; MoveNext())
            if (matches(c, r.value(c.column)))
                return true;
        return false;
    }
    const qint64 n = r.size();
    const bool keyset = r.mode == RecordsetImpl::Keyset;
    if (direction == adSearchForward) {
        for (qint64 i = std::max<qint64>(r.pos, 0) + skip; i < n; ++i) {
            if (keyset && r.gone[size_t(i)])
                continue;
            if (matches(c, r.findValue(i, c.column))) {
                r.pos = i;
                return true;
            }
        }
        r.pos = n;
    } else {
        for (qint64 i = std::min<qint64>(r.pos, n - 1) - skip; i >= 0; --i) {
            if (keyset && r.gone[size_t(i)])
                continue;
            if (matches(c, r.findValue(i, c.column))) {
                r.pos = i;
                return true;
            }
        }
        r.pos = -1;
    }
    return false;
}

} // namespace ado
