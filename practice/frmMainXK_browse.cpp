// Browsing the bank: what the student window adds to the shared browsing handlers.
#include "practice/frmMainXK.h"

#include "engine/Engine.h"
#include "platform/ado/sql.h"
#include "practice/basCONXK.h"

QString frmMainXK::iniPath() const
{
    return basCONXK::IniPath;
}

void frmMainXK::ListEnter()
{
    // No manual export here: Enter shows the chosen question.
    ShowQuestion(selectedIndex());
}

void frmMainXK::XPButton2_Click()
{
    SavePaperSettings();
}

void frmMainXK::ComboAdd_LockChanged(int Index)
{
    // Only locking reclassifies; unlocking just lets the combo follow the questions again.
    controls::FCombo* box = ComboAdd(Index);
    if ((Index != 0 && Index != 1) || !box || !box->Locked())
        return;
    auto& e = Engine();
    if (!e)
        return;
    QList<forms::ListItem*> rows;
    QStringList statements;
    const QString value = box->Text().trimmed();
    const QString column = Index == 0 ? QStringLiteral("题型") : QStringLiteral("能力");
    for (int i = LVew->ListItems().Count(); i >= 1; --i) {
        forms::ListItem* row = LVew->ListItems().Item(i);
        int32_t number = 0;
        if (!row || !row->Selected() || !QueryNumber(row->SubItems(2), &number))
            continue;
        rows << row;
        statements << QStringLiteral("Update 文件表 set ") + column + "=" + sql::text(value) +
                          QStringLiteral(" Where 编号=") + sql::number(number);
    }
    if (rows.isEmpty() || value.isEmpty())
        return;
    if (!e->msGBoxXP(QStringLiteral("确实需要将选择的《") + box->ToolTipText() +
                         QStringLiteral("》更改为《") + value + QStringLiteral("》吗？"),
                     2, true, QString()))
        return;
    if (!RunInTransaction(statements)) {
        const QString why = e->LastDbError();
        e->msGBoxXP(QStringLiteral("没有更改所选的") + QString::number(rows.size()) +
                        QStringLiteral("道试题的") + column + QStringLiteral("：") +
                        (why.isEmpty() ? QStringLiteral("题库拒绝了更改") : why) + QStringLiteral("！"),
                    5, false, QString());
        return;
    }
    for (forms::ListItem* row : rows) {
        if (Index == 0)
            row->Text(value);
        else
            row->SubItems(1, value);
    }
    setPanel(2, QStringLiteral("已将所选的") + QString::number(rows.size()) + QStringLiteral("道试题的") +
                    column + QStringLiteral("更改为《") + value + QStringLiteral("》。"));
}

