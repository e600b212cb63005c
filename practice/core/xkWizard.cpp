#include "practice/core/xkWizard.h"

#include "engine/TypeCount.h"
#include "platform/forms/listview.h"
#include "platform/forms/nodeticks.h"
#include "platform/forms/treeview.h"

#include <functional>

namespace xk {

void PropagateTick(forms::Node* node)
{
    if (!node)
        return;
    const int n = forms::SetNodesChecked(node, node->Checked());
    if (forms::Node* parent = node->Parent())
        parent->Checked(n > 0 || forms::CountCheckedNodes(parent) > 0);
}

QStringList TickedLeaves(forms::TreeView* tree)
{
    QStringList names;
    if (!tree)
        return {QString()};
    std::function<void(forms::Node*)> walk = [&](forms::Node* first) {
        for (forms::Node* x = first; x; x = x->Next()) {
            if (x->Checked() && x->Image() == 2 && !names.contains(x->Text()))
                names << x->Text();
            walk(x->Child());
        }
    };
    if (forms::Node* any = tree->Nodes().Item(1))
        walk(any->Root()->FirstSibling());
    names << QString();
    return names;
}

QStringList TickedRows(forms::ListView* list)
{
    QStringList names;
    if (list)
        for (int i = 1; i <= list->ListItems().Count(); ++i)
            if (forms::ListItem* r = list->ListItems().Item(i); r && r->Checked())
                names << r->Text();
    names << QString();
    return names;
}

StringTable TypeTable(forms::ListView* types)
{
    StringTable table;
    const int rows = types ? types->ListItems().Count() : 0;
    for (int i = 1; i <= rows; ++i) {
        forms::ListItem* r = types->ListItems().Item(i);
        if (r && r->Checked())
            table.append(
                {r->Text(), r->SubItems(2), r->SubItems(1),
                 r->SubItems(3) == QStringLiteral("是") ? QStringLiteral("1") : QStringLiteral("0")});
    }
    while (table.size() <= rows)
        table.append({QString(), QString(), QString(), QString()});
    return table;
}

std::optional<qint64> CountQuestions(_clsRegEx& engine, const QStringList& chapters,
                                     const QStringList& abilities, const QString& type)
{
    return CountTypeQuestions(engine, chapters.mid(0, std::max<qsizetype>(0, chapters.size() - 1)),
                              abilities.mid(0, std::max<qsizetype>(0, abilities.size() - 1)), type);
}

std::optional<int32_t> WholeNumber(const QString& text, int32_t low, int32_t high)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 9)
        return std::nullopt;
    for (QChar c : t)
        if (c < '0' || c > '9')
            return std::nullopt;
    const qint64 v = t.toLongLong();
    if (v < low || v > high)
        return std::nullopt;
    return static_cast<int32_t>(v);
}

namespace {

std::optional<std::pair<QString, QString>> splitAtDash(const QString& answer)
{
    const qsizetype p = answer.indexOf(QChar('-'));
    if (p < 0)
        return std::nullopt;
    return std::make_pair(answer.left(p), answer.mid(p + 1));
}

int32_t limit(qint64 available)
{
    return static_cast<int32_t>(std::clamp<qint64>(available, 0, INT32_MAX));
}

} // namespace

std::optional<ScoreCount> ParseScoreCount(const QString& answer, qint64 available)
{
    const auto parts = splitAtDash(answer);
    if (!parts)
        return std::nullopt;
    const auto score = WholeNumber(parts->first, 1, MaxPoints);
    const auto count = WholeNumber(parts->second, 0, limit(available));
    if (!score || !count)
        return std::nullopt;
    return ScoreCount{*score, *count};
}

std::optional<CountScore> ParseCountScore(const QString& answer, qint64 available)
{
    const auto parts = splitAtDash(answer);
    if (!parts)
        return std::nullopt;
    const auto count = WholeNumber(parts->first, 1, limit(available));
    const auto score = WholeNumber(parts->second, 1, MaxPoints);
    if (!count || !score)
        return std::nullopt;
    return CountScore{*count, *score};
}

QString TypeHeading(const QString& type, int32_t count, int32_t score)
{
    return type + QStringLiteral("，") + QString::number(count) + QStringLiteral("小题，每小题") +
           QString::number(score) + QStringLiteral("分，共计") + QString::number(qint64(count) * score) +
           QStringLiteral("分。");
}

} // namespace xk
