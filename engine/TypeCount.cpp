#include "engine/TypeCount.h"

#include "platform/ado/ado.h"
#include "platform/ado/jet.h"
#include "platform/ado/sql.h"

#include <QHash>

namespace {

QHash<QString, qint64> multiplicity(const QStringList& names)
{
    QHash<QString, qint64> m;
    for (const QString& n : names)
        ++m[jet::TextKey(n)];
    return m;
}

} // namespace

std::optional<qint64> CountTypeQuestions(_clsRegEx& engine, const QStringList& sections,
                                         const QStringList& abilities, const QString& type)
{
    engine.strSQL(QStringLiteral("select 章节, 能力, Count(章节) from 文件表 Where 题型 =") +
                  sql::text(type) + QStringLiteral(" Group By 章节, 能力"));
    auto rs = engine.TkRecord();
    if (!rs)
        return std::nullopt;
    if (sections.isEmpty() || abilities.isEmpty())
        return 0;
    const QHash<QString, qint64> inSections = multiplicity(sections), inAbilities = multiplicity(abilities);
    qint64 total = 0;
    for (; !rs->EOF(); rs->MoveNext()) {
        const ado::Variant section = rs->Fields(0).Value(), ability = rs->Fields(1).Value();
        if (ado::IsNull(section) || ado::IsNull(ability))
            continue;
        const qint64 s = inSections.value(jet::TextKey(section.toString())),
                     a = inAbilities.value(jet::TextKey(ability.toString()));
        if (s && a)
            total += rs->Fields(2).Value().toLongLong() * s * a;
    }
    return total;
}
