#include "engine/TypeCount.h"

#include "platform/ado/ado.h"
#include "platform/ado/jet.h"
#include "platform/ado/sql.h"

#include <QSet>

namespace {

QSet<QString> keys(const QStringList& names)
{
    QSet<QString> k;
    for (const QString& n : names)
        k.insert(jet::TextKey(n));
    return k;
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
    const QSet<QString> inSections = keys(sections), inAbilities = keys(abilities);
    qint64 total = 0;
    for (; !rs->EOF(); rs->MoveNext()) {
        const ado::Variant section = rs->Fields(0).Value(), ability = rs->Fields(1).Value();
        if (ado::IsNull(section) || ado::IsNull(ability))
            continue;
        if (inSections.contains(jet::TextKey(section.toString())) &&
            inAbilities.contains(jet::TextKey(ability.toString())))
            total += rs->Fields(2).Value().toLongLong();
    }
    return total;
}
