// The test set-up lists: ticks of chapters, abilities and types, the three selection arrays, and
// the score and number of questions per ticked type.
#include "practice/basCONXK.h"
#include "practice/core/xkWizard.h"
#include "practice/frmMainXK.h"

#include "engine/Engine.h"

namespace {

// Asks for a ticked type's score and number until the answer is valid; false when the student
// gives none. `total` is how many questions the chosen chapters and abilities hold of it.
bool askScoreCount(frmMainXK& w, forms::ListItem* row, qint64 total)
{
    auto& e = Engine();
    const QString type = row->Text(), count = QString::number(total);
    for (;;) {
        const QString answer = e->InputBoxXP(
            QStringLiteral("共找到《") + type + count + QStringLiteral("》个，请输入《") + type +
                QStringLiteral("》的每小题分值和试题数！"),
            QStringLiteral("每小题分值和试题数的输入方法是5分-") + count + QStringLiteral("个！"),
            QStringLiteral("5-") + count, true);
        if (answer.isEmpty())
            return false;
        if (const auto v = xk::ParseScoreCount(answer, total)) {
            row->SubItems(1, QString::number(v->score));
            row->SubItems(2, QString::number(v->count));
            return true;
        }
    }
}

void untick(forms::ListItem* row)
{
    row->Checked(false);
    row->SubItems(1, QString());
    row->SubItems(2, QString());
}

// Counts the type's questions over the ticked chapters and abilities; none when the bank cannot
// be read.
std::optional<qint64> count(frmMainXK& w, const QString& type)
{
    auto& e = Engine();
    if (!e)
        return std::nullopt;
    w.ShowProgress(false, 1);
    const auto total = xk::CountQuestions(*e, basCONXK::EIDstr, basCONXK::ZIDstr, type);
    w.ShowProgress(true, 100);
    return total;
}

bool chosen()
{
    return basCONXK::EIDstr.size() > 1 && basCONXK::ZIDstr.size() > 1;
}

void rebuildTypes(frmMainXK& w)
{
    basCONXK::TIDstr = xk::TypeTable(w.TxList);
    basCONXK::hasTID = true;
}

// Chapters or abilities changed: every ticked type is counted again, and a number that no longer
// fits is asked for again.
void recountTypes(frmMainXK& w)
{
    for (int i = 1; i <= w.TxList->ListItems().Count(); ++i) {
        forms::ListItem* row = w.TxList->ListItems().Item(i);
        if (!row || !row->Checked())
            continue;
        const auto total = chosen() ? count(w, row->Text()) : std::nullopt;
        if (!total) {
            untick(row);
            continue;
        }
        if (row->SubItems(2).toLongLong() > *total && !askScoreCount(w, row, *total))
            untick(row);
    }
    if (basCONXK::hasTID)
        rebuildTypes(w);
}

} // namespace

void frmMainXK::tvwC_NodeCheck(forms::Node* node)
{
    if (!node || tvwC->Nodes().Count() < 2)
        return;
    xk::PropagateTick(node);
    basCONXK::EIDstr = xk::TickedLeaves(tvwC);
    basCONXK::hasEID = true;
    recountTypes(*this);
}

void frmMainXK::ztList_ItemCheck(forms::ListItem*)
{
    basCONXK::ZIDstr = xk::TickedRows(ztList);
    basCONXK::hasZID = true;
    recountTypes(*this);
}

void frmMainXK::TxList_ItemCheck(forms::ListItem* item)
{
    if (!item)
        return;
    if (!chosen()) {
        untick(item);
        setPanel(2, QStringLiteral("请先勾选章节和能力，再勾选题型！"));
        rebuildTypes(*this);
        return;
    }
    if (TabStrip1->SelectedItem() && TabStrip1->SelectedItem()->Caption() != QStringLiteral("章节")) {
        untick(item);
        rebuildTypes(*this);
        return;
    }
    if (!item->Checked()) {
        untick(item);
        rebuildTypes(*this);
        return;
    }
    const auto total = count(*this, item->Text());
    if (!total) {
        untick(item);
        setPanel(2,
                 QStringLiteral("读取题库失败，无法统计《") + item->Text() + QStringLiteral("》的试题数！"));
        rebuildTypes(*this);
        return;
    }
    if (!askScoreCount(*this, item, *total))
        untick(item);
    rebuildTypes(*this);
}
