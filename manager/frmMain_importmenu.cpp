// The menu 试题导入 (the import's commands and switches, answer boxes for a composite question)
// and 保存打开的文档为套题, which saves the import document's name as a test set.
#include "manager/basCON.h"
#include "manager/frmMain.h"

#include "controls/TestAn.h"
#include "engine/Engine.h"
#include "platform/ado/sql.h"
#include "platform/win/vb.h"

#include <cmath>

void frmMain::munTestIn_Click(int Index)
{
    switch (Index) {
    case 0:
        tbToolBar_ButtonClick(tbToolBar->Buttons().Item(11));
        break;
    case 1:
        tbToolBar_ButtonClick(tbToolBar->Buttons().Item(9));
        break;
    case 3:
    case 7:
    case 8:
        munTestIn->Item(Index)->Checked(!munTestIn->Item(Index)->Checked());
        break;
    case 5:
        AddAnswerBoxes();
        break;
    default:
        break;
    }
}

void frmMain::AddAnswerBoxes()
{
    auto& e = Engine();
    controls::TestAn* first = AnswerBoxes.value(0);
    if (!e || !first)
        return;
    const QString answer = e->InputBoxXP(QStringLiteral("请输入要插入的第一卷答案框的个数！"),
                                         QStringLiteral("输入第一卷答案框的个数"), QStringLiteral("3"), true);
    const double wanted = std::nearbyint(vb::Val(answer));
    if (!(wanted >= 1))
        return;
    const int m = static_cast<int>(AnswerBoxes.size());
    if (wanted > kMaxAnswerBoxes - m) {
        e->msGBoxXP(QStringLiteral("一道试题最多有%1个答题框，现在已有%2个，最多还能插入%3个，没有插入！")
                        .arg(kMaxAnswerBoxes)
                        .arg(m)
                        .arg(kMaxAnswerBoxes - m),
                    1, false, QString());
        return;
    }
    const int n = static_cast<int>(wanted);
    const double w = first->Width(), h = first->Height();
    for (int j = m; j < m + n; ++j) {
        auto* box = new controls::TestAn(first->parentWidget());
        box->setGeometry(first->geometry());
        box->Visible(true);
        AnswerBoxes.append(box);
        if (j < 5)
            box->Move(AnswerBoxes[j - 1]->Left() + 1.1 * w, first->Top());
        else if (j < 10)
            box->Move(AnswerBoxes[j - 5]->Left(), first->Top() + h + 50);
        else
            box->Move(AnswerBoxes[j - 5]->Left(), AnswerBoxes[j - 5]->Top() + h + 50);
        box->TitleText(QStringLiteral("第") + QString::number(j + 1) + QStringLiteral("题答案"));
    }
    ArrangeAnswerBar(false, m + n - 1);
}

void frmMain::muuTaoTiS_Click()
{
    auto& e = Engine();
    if (!e || muuTaoTiS->title().isEmpty())
        return;
    if (basCON::TreeMode != QStringLiteral("套题")) {
        e->msGBoxXP(QStringLiteral("没有在套题窗口当中选择合适《") + e->FileMdb() +
                        QStringLiteral("》的模块！"),
                    1, false, QStringLiteral("提示：请在套题窗口当中选择合适的模块”"));
        return;
    }
    forms::Node* node = tvwC->SelectedItem();
    if (!node || node->Image() != 4) {
        e->msGBoxXP(QStringLiteral("现在选择的是") +
                        (!node || node->Image() == 1 ? QStringLiteral("第一级") : QStringLiteral("第三级")) +
                        QStringLiteral("模块，请选择第二级模块名称！"),
                    1, false, QStringLiteral("提示：请选择需要保存的第二级模块名称！"));
        return;
    }
    const QString module = node->Text();
    const QString name = e->InputBoxXP(
        QStringLiteral("保存模块是：") + module +
            QStringLiteral("，编辑套题名，然后点击《确定》即可保存，点击《退出》则不保存！"),
        QStringLiteral("Quilmo题库—添加套题"), muuTaoTiS->menuAction()->data().toString(), true);
    if (name.size() < 3)
        return;
    const QString where =
        QStringLiteral(" Where 模块=") + sql::text(module) + QStringLiteral(" and 套题=") + sql::text(name);
    e->strSQL(QStringLiteral("Select Count(*) From 套题表") + where);
    const auto rs = e->TkRecord();
    if (!rs) {
        e->msGBoxXP(QStringLiteral("套题没有保存，读题库失败：") + e->LastDbError(), 4, false, QString());
        return;
    }
    const bool taken = !rs->EOF() && rs->Fields(0).Value().toLongLong() > 0;
    rs->Close();
    if (taken) {
        e->msGBoxXP(QStringLiteral("模块《") + module + QStringLiteral("》中已有套题《") + name +
                        QStringLiteral("》，没有重复保存，请换一个套题名！"),
                    1, false, QString());
        return;
    }
    if (!e->TkUpdate(QStringLiteral("Insert into 套题表(模块,套题) Values(") + sql::text(module) + "," +
                     sql::text(name) + ")")) {
        e->msGBoxXP(QStringLiteral("套题《") + name + QStringLiteral("》没有保存，题库拒绝了它：") +
                        e->LastDbError(),
                    4, false, QString());
        return;
    }
    e->AddTvwc(false, mnuEdit->Item(11)->Checked());
    // The new set stands under its module, which is filled when it opens.
    for (int i = 1; i <= tvwC->Nodes().Count(); ++i) {
        forms::Node* n = tvwC->Nodes().Item(i);
        if (n->Image() == 4 && n->Text() == module) {
            n->Expanded(true);
            break;
        }
    }
    for (int i = 1; i <= tvwC->Nodes().Count(); ++i) {
        forms::Node* n = tvwC->Nodes().Item(i);
        if (n->Text() == name) {
            n->Selected(true);
            n->EnsureVisible();
            setPanel(4, QStringLiteral("套题名是：") + name);
            break;
        }
    }
    muuTaoTiS->menuAction()->setVisible(false);
}
