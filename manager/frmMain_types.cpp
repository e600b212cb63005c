// The editors of the bank's question types and abilities: the two pop-up menus of the wizard's
// lists, renaming in place and moving rows.
#include "manager/basCON.h"
#include "manager/frmMain.h"

#include "engine/Engine.h"
#include "platform/ado/sql.h"
#include "platform/forms/form.h"
#include "platform/win/vb.h"

namespace {

// A row whose text begins with `text`.
bool listHas(forms::ListView* list, const QString& text)
{
    for (int i = 1; i <= list->ListItems().Count(); ++i)
        if (list->ListItems().Item(i)->Text().startsWith(text))
            return true;
    return false;
}

// The row's table number; false when its tag is no number.
bool rowNumber(forms::ListItem* row, int32_t* n)
{
    return row && QueryNumber(row->Tag(), n);
}

// Whether another row of the table (题型 or 能力) bears the name.
bool takenByAnother(_clsRegEx& e, const QString& column, const QString& name, int32_t self)
{
    e.strSQL(QStringLiteral("select count(*) from ") + column + QStringLiteral("表 where ") + column + "=" +
             sql::text(name) + QStringLiteral(" and 编号<>") + sql::number(self));
    auto rs = e.TkRecord();
    return rs && !rs->EOF() && rs->Fields(0).Value().toInt() > 0;
}

QString partOne(const QString& shown)
{
    return shown == QStringLiteral("是") ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

bool frmMain::AddType(const QString& entry, const QString& title)
{
    auto& e = Engine();
    if (!e)
        return false;
    if (entry.size() != 6 || entry.indexOf('-') != 3 || entry[2] != QChar(u'题')) {
        e->msGBoxXP(QStringLiteral("不能添加此次输入的题型，请重新输入！"), 1, false, title);
        return false;
    }
    const QString T = entry.left(3), A = entry.right(2);
    if (listHas(TxList, T)) {
        e->msGBoxXP(QStringLiteral("题库中存在题型为：《") + T + QStringLiteral("》请重新输入！"), 1, false,
                    QString());
        return false;
    }
    if (!listHas(ztList, A)) {
        e->msGBoxXP(QStringLiteral("题库中没有对应的能力：") + A + QStringLiteral("请重新输入！"), 1, false,
                    QString());
        return false;
    }
    if (!RunInTransaction({QStringLiteral("Insert into 题型表(题型,第一卷,默认) Values(") + sql::text(T) +
                           ",'0'," + sql::text(A) + ")"}))
        return false;
    RefillTypes();
    return true;
}

void frmMain::RefillTypes()
{
    if (auto& e = Engine())
        e->ComboMdb(QStringLiteral("题型"), ComboAdd(0), TxList);
}

void frmMain::RefillAbilities()
{
    if (auto& e = Engine())
        e->ComboMdb(QStringLiteral("能力"), ComboAdd(1), ztList);
}

void frmMain::TxList_MouseUp(int Button, int, double, double)
{
    if (Button == 2)
        forms::PopupMenu(mnuToolsS, TxList);
}

void frmMain::ztList_MouseUp(int Button, int, double, double)
{
    if (Button == 2)
        forms::PopupMenu(mnuZuTiS, ztList);
}

void frmMain::ztList_ItemClick(forms::ListItem*)
{
    setPanel(2, QStringLiteral("你可以右击鼠标进行相应的操作！"));
}

void frmMain::mnuTools_Click(int Index)
{
    forms::MenuItem* item = mnuTools->Item(Index);
    auto& e = Engine();
    if (!item || !e)
        return;
    const QString caption = item->Caption();
    forms::ListItem* S = TxList->SelectedItem();
    if (caption == QStringLiteral("新建题型")) {
        const QString E = S ? S->Text() + "-" + S->SubItems(4) : QString("-");
        const QString title = QStringLiteral("添加题型和能力默认值输入方法是：") + E;
        AddType(e->InputBoxXP(QStringLiteral("请输入三个字的题型和对应的能力默认值！"), title, E, true),
                title);
        return;
    }
    if (caption == QStringLiteral("编辑题型")) {
        if (S)
            TxList->StartLabelEdit();
        return;
    }
    if (caption == QStringLiteral("编辑属性值")) {
        int32_t no = 0;
        if (!rowNumber(S, &no))
            return;
        const QString F = S->SubItems(3), D = S->SubItems(4);
        const QString R = e->InputBoxXP(
            S->Text() + QStringLiteral("编辑的属性值是：是否一卷《") + F +
                QStringLiteral("》，默认分解的能力是《") + D + QStringLiteral("》"),
            QStringLiteral("编辑《") + S->Text() + QStringLiteral("》的属性值"), F + "-" + D, true);
        if (R.size() != 4 || R[1] != '-' || (R[0] != QChar(u'是') && R[0] != QChar(u'否')))
            return;
        if (!e->msGBoxXP(QStringLiteral("确实要将") + S->Text() + QStringLiteral("属性值：是否一卷《") + F +
                             QStringLiteral("→") + R.left(1) + QStringLiteral("》，默认分解的能力是《") + D +
                             QStringLiteral("→") + R.right(2) + QStringLiteral("》吗？"),
                         1, true, QString()))
            return;
        if (!listHas(ztList, R.right(2))) {
            e->msGBoxXP(QStringLiteral("题库中没有对应的能力：") + R, 1, false, QString());
            return;
        }
        if (RunInTransaction({QStringLiteral("Update 题型表 set 第一卷=") + sql::text(partOne(R.left(1))) +
                              QStringLiteral(",默认=") + sql::text(R.right(2)) +
                              QStringLiteral(" Where 编号=") + sql::number(no)}))
            RefillTypes();
        return;
    }
    if (caption == QStringLiteral("上移题型") || caption == QStringLiteral("下移题型")) {
        if (!S)
            return;
        const int i = S->Index();
        const bool up = caption == QStringLiteral("上移题型");
        if ((up && i <= 1) || (!up && i >= TxList->ListItems().Count()))
            return;
        SwapListRows(up ? i - 1 : i + 1, TxList);
        return;
    }
    if (caption == QStringLiteral("删除题型")) {
        if (TxList->ListItems().Count() <= 3) {
            e->msGBoxXP(QStringLiteral("至少要保留三个系统配置的题型，因此不能删除！"), 1, false, QString());
            return;
        }
        int32_t no = 0;
        if (!rowNumber(S, &no) ||
            !e->msGBoxXP(QStringLiteral("确实要删除题型《") + S->Text() + QStringLiteral("》吗？"), 2, true,
                         QString()))
            return;
        if (RunInTransaction({QStringLiteral("Delete * From 题型表 where 编号=") + sql::number(no)}))
            TxList->ListItems().Remove(S);
    }
}

void frmMain::mnuZuTi_Click(int Index)
{
    forms::MenuItem* item = mnuZuTi->Item(Index);
    auto& e = Engine();
    if (!item || !e)
        return;
    const QString caption = item->Caption();
    forms::ListItem* S = ztList->SelectedItem();
    if (caption == QStringLiteral("新建能力")) {
        const QString A = e->InputBoxXP(QStringLiteral("请输入要添加的能力，要求是两个字！"),
                                        QStringLiteral("添加能力"), QString(), true);
        if (A.isEmpty())
            return;
        if (A.size() != 2) {
            e->msGBoxXP(QStringLiteral("不能添加：") + A, 1, false, QString());
            return;
        }
        if (listHas(ztList, A)) {
            e->msGBoxXP(QStringLiteral("题库存在能力为") + A, 1, false, QString());
            return;
        }
        if (RunInTransaction({QStringLiteral("Insert into 能力表(能力) Values(") + sql::text(A) + ")"}))
            RefillAbilities();
        return;
    }
    if (caption == QStringLiteral("编辑能力")) {
        if (S)
            ztList->StartLabelEdit();
        return;
    }
    if (caption == QStringLiteral("上移能力") || caption == QStringLiteral("下移能力")) {
        if (!S)
            return;
        const int i = S->Index();
        const bool up = caption == QStringLiteral("上移能力");
        if ((up && i <= 1) || (!up && i >= ztList->ListItems().Count()))
            return;
        SwapListRows(up ? i - 1 : i + 1, ztList);
        return;
    }
    if (caption == QStringLiteral("删除能力")) {
        if (ztList->ListItems().Count() <= 3) {
            e->msGBoxXP(QStringLiteral("至少要保留三个能力，因此不能删除！"), 1, false, QString());
            return;
        }
        int32_t no = 0;
        if (!rowNumber(S, &no) ||
            !e->msGBoxXP(QStringLiteral("确实要删除能力《") + S->Text() + QStringLiteral("》吗？"), 2, true,
                         QString()))
            return;
        if (RunInTransaction({QStringLiteral("Delete * From 能力表 where 编号=") + sql::number(no)}))
            ztList->ListItems().Remove(S);
    }
}

void frmMain::TxList_AfterLabelEdit(int& Cancel, QString& NewString)
{
    forms::ListItem* S = TxList->SelectedItem();
    auto& e = Engine();
    int32_t no = 0;
    const QString O = S ? S->Text() : QString();
    const QString N = NewString;
    // Two rows of one name would merge their questions for good.
    if (e && rowNumber(S, &no) && N.size() == 3 && takenByAnother(*e, QStringLiteral("题型"), N, no)) {
        e->msGBoxXP(QStringLiteral("题库中存在题型为：《") + N + QStringLiteral("》请重新输入！"), 1, false,
                    QString());
        Cancel = 1;
        return;
    }
    if (e && rowNumber(S, &no) && N.size() == 3 &&
        e->msGBoxXP(QStringLiteral("确信将《") + O + QStringLiteral("》改为《") + N +
                        QStringLiteral("》吗？"),
                    1, true, QStringLiteral("提示:选择“是”将会被更改")) &&
        RunInTransaction({QStringLiteral("Update 题型表 set 题型=") + sql::text(N) +
                              QStringLiteral(" Where 编号=") + sql::number(no),
                          QStringLiteral("Update 文件表 set 题型=") + sql::text(N) +
                              QStringLiteral(" Where 题型=") + sql::text(O)})) {
        // The row takes the new text; the combo is read again.
        e->ComboMdb(QStringLiteral("题型"), ComboAdd(0), nullptr);
        return;
    }
    setPanel(2, QStringLiteral("题型的长度只能更改为三个"));
    Cancel = 1;
}

void frmMain::ztList_AfterLabelEdit(int& Cancel, QString& NewString)
{
    forms::ListItem* S = ztList->SelectedItem();
    auto& e = Engine();
    int32_t no = 0;
    const QString O = S ? S->Text() : QString();
    const QString N = NewString;
    if (e && rowNumber(S, &no) && N.size() == 2 && takenByAnother(*e, QStringLiteral("能力"), N, no)) {
        e->msGBoxXP(QStringLiteral("题库存在能力为") + N, 1, false, QString());
        Cancel = 1;
        return;
    }
    if (e && rowNumber(S, &no) && N.size() == 2 &&
        e->msGBoxXP(QStringLiteral("确信将《") + O + QStringLiteral("》改为《") + N +
                        QStringLiteral("》吗？"),
                    1, true, QStringLiteral("提示:选择“是”将会被更改")) &&
        RunInTransaction({QStringLiteral("Update 能力表 set 能力=") + sql::text(N) +
                              QStringLiteral(" Where 编号=") + sql::number(no),
                          QStringLiteral("Update 文件表 set 能力=") + sql::text(N) +
                              QStringLiteral(" Where 能力=") + sql::text(O)})) {
        e->ComboMdb(QStringLiteral("能力"), ComboAdd(1), nullptr);
        return;
    }
    setPanel(2, QStringLiteral("能力的长度只能更改为两个"));
    Cancel = 1;
}

bool frmMain::SwapListRows(int target, forms::ListView* list)
{
    forms::ListItem* S = list->SelectedItem();
    forms::ListItem* G = list->ListItems().Item(target);
    int32_t s = 0, g = 0;
    if (!rowNumber(S, &s) || !rowNumber(G, &g) || s == g)
        return false;
    const bool types = list == TxList;
    const QString K = types ? QStringLiteral("题型") : QStringLiteral("能力");
    const QString qs = sql::number(s), qg = sql::number(g);
    // Both rows change in one statement, addressed by their numbers; no name stands in between.
    auto exchange = [&](const QString& column, const QString& ofS, const QString& ofG) {
        return column + "=CASE 编号 WHEN " + qs + " THEN " + sql::text(ofG) + " ELSE " + sql::text(ofS) +
               " END";
    };
    QString set = exchange(K, S->Text(), G->Text());
    if (types)
        set += "," + exchange(QStringLiteral("默认"), S->SubItems(4), G->SubItems(4)) + "," +
               exchange(QStringLiteral("第一卷"), partOne(S->SubItems(3)), partOne(G->SubItems(3)));
    if (!RunInTransaction({QStringLiteral("Update ") + K + "表 set " + set +
                           QStringLiteral(" Where 编号 in (") + qs + "," + qg + ")"}))
        return false;
    if (types)
        RefillTypes();
    else
        RefillAbilities();
    // The moved entry stays selected at its new place.
    if (forms::ListItem* moved = list->ListItems().Item(target))
        list->SelectedItem(moved);
    return true;
}
