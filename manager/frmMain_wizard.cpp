// The paper wizard's selection: settings, the checked chapters, abilities and types.
#include "manager/basCON.h"
#include "manager/frmMain.h"

#include "engine/Engine.h"
#include "engine/TypeCount.h"
#include "platform/forms/nodeticks.h"

#include <functional>

namespace {

// A number of points (positive, with an optional fraction) or of questions (whole, from 0 on: a
// type may be ticked while the chosen chapters hold none of it).
bool readAmount(const QString& text, bool fraction, double* value)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (!c.isDigit() && !(fraction && c == '.'))
            return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || v < 0 || (fraction && v == 0) || v > 1e6)
        return false;
    *value = v;
    return true;
}

} // namespace

void frmMain::ApplyMenuRule()
{
    if (!hasEID || !hasZID)
        return;
    if (forms::MenuItem* item = mnuTestS->Item(1))
        item->Checked(!basCON::EIDstr.isEmpty() && !basCON::ZIDstr.isEmpty());
}

void frmMain::XPButton1_Click()
{
    SavePaperSettings();
}

void frmMain::tvwC_NodeCheck(forms::Node* node)
{
    if (!node || tvwC->Nodes().Count() < 2)
        return;
    const int n = forms::SetNodesChecked(node, node->Checked());
    if (forms::Node* parent = node->Parent())
        parent->Checked(n > 0 || forms::CountCheckedNodes(parent) > 0);
    // The checked leaves as the tree shows them, top to bottom.
    basCON::EIDstr.clear();
    std::function<void(forms::Node*)> walk = [&](forms::Node* first) {
        for (forms::Node* x = first; x; x = x->Next()) {
            if (x->Checked() && isLeaf(x))
                basCON::EIDstr << x->Text();
            walk(x->Child());
        }
    };
    if (forms::Node* any = tvwC->Nodes().Item(1))
        walk(any->Root()->FirstSibling());
    hasEID = true;
    ApplyMenuRule();
}

void frmMain::ztList_ItemCheck(forms::ListItem*)
{
    basCON::ZIDstr.clear();
    for (int i = 1; i <= ztList->ListItems().Count(); ++i)
        if (forms::ListItem* r = ztList->ListItems().Item(i); r->Checked())
            basCON::ZIDstr << r->Text();
    hasZID = true;
    ApplyMenuRule();
}

void frmMain::TxList_ItemCheck(forms::ListItem* item)
{
    auto& e = Engine();
    if (!item || !e)
        return;
    auto rebuild = [this] {
        basCON::TIDstr.clear();
        const int rows = TxList->ListItems().Count();
        for (int i = 1; i <= rows; ++i) {
            forms::ListItem* r = TxList->ListItems().Item(i);
            if (r->Checked())
                basCON::TIDstr.append(
                    {r->Text(), r->SubItems(2), r->SubItems(1),
                     r->SubItems(3) == QStringLiteral("是") ? QStringLiteral("1") : QStringLiteral("0")});
        }
        while (basCON::TIDstr.size() <= rows)
            basCON::TIDstr.append({QString(), QString(), QString(), QString()});
        hasTID = true;
        ApplyMenuRule();
    };
    if (!hasEID || !hasZID || basCON::EIDstr.isEmpty() || basCON::ZIDstr.isEmpty()) {
        const bool wasTaken = !item->SubItems(2).isEmpty();
        item->Checked(false);
        // A type ticked before the chapters went keeps nothing of that tick.
        if (wasTaken) {
            item->SubItems(1, QString());
            item->SubItems(2, QString());
            rebuild();
        }
        return;
    }
    if (!item->Checked()) {
        item->SubItems(1, QString());
        item->SubItems(2, QString());
        rebuild();
        return;
    }
    const QString type = item->Text();
    vkBar1->Max(1);
    vkBar1->Visible(true);
    const std::optional<qint64> found = CountTypeQuestions(*e, basCON::EIDstr, basCON::ZIDstr, type);
    vkBar1->Visible(false);
    if (!found) {
        item->Checked(false);
        e->msGBoxXP(QStringLiteral("读取题库失败，无法统计《") + type + QStringLiteral("》的试题数！"), 4,
                    false, QString());
        return;
    }
    const qint64 total = *found;
    const QString count = QString::number(total);
    for (;;) {
        const QString answer = e->InputBoxXP(
            QStringLiteral("共找到《") + type + count + QStringLiteral("》个，请输入《") + type +
                QStringLiteral("》的每小题分值和试题数！"),
            QStringLiteral("每小题分值和试题数的输入方法是5分-") + count + QStringLiteral("个！"),
            QStringLiteral("5-") + count, true);
        if (answer.isEmpty()) {
            item->Checked(false);
            return;
        }
        const int p = static_cast<int>(answer.indexOf('-'));
        double points = 0, number = 0;
        if (p >= 1 && readAmount(answer.left(p), true, &points) &&
            readAmount(answer.mid(p + 1), false, &number) && number <= static_cast<double>(total)) {
            item->SubItems(1, QString::number(points, 'g', 15));
            item->SubItems(2, QString::number(static_cast<qint64>(number)));
            break;
        }
    }
    rebuild();
}
