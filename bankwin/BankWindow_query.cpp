#include "bankwin/BankWindow.h"

#include "engine/Engine.h"
#include "platform/ado/sql.h"
#include "platform/win/vb.h"

bool QueryNumber(const QString& text, int32_t* value)
{
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    if (i == t.size())
        return false;
    for (int k = i; k < t.size(); ++k)
        if (t[k] < '0' || t[k] > '9')
            return false;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    if (!ok || v < INT32_MIN || v > INT32_MAX)
        return false;
    if (value)
        *value = static_cast<int32_t>(v);
    return true;
}

bool QueryRange(const QString& text, int32_t* low, int32_t* high)
{
    const QString t = text.trimmed();
    const int dash = t.indexOf('-', 1);
    if (dash < 0)
        return false;
    return QueryNumber(t.left(dash), low) && QueryNumber(t.mid(dash + 1), high);
}

void BankWindow::RunListQuery(const QString& statement, bool showSummary)
{
    listQuery() = statement;
    auto& e = Engine();
    if (!e)
        return;
    const QString summary = e->SearchFile(statement, ChePZ(2)->Value() != 0);
    if (showSummary)
        setPanel(2, summary);
    // No hit: the question of the previous list must not read as one of this result. A new
    // question (an imported one not yet saved) belongs to no list and stays.
    if (LVew->ListItems().Count() == 0 && CurrentQuestionNo != 0)
        ClearQuestion(false);
}

void BankWindow::ClearQuestion(bool allPanels)
{
    CurrentListItem = nullptr;
    ArrangeAnswerBar(true, 0);
    // The tree's own panel names the chosen place, which stays chosen.
    const int own = treeMode() == QStringLiteral("套题") ? 4 : treeMode() == QStringLiteral("知识") ? 5 : 1;
    for (int i : {1, 3, 4, 5})
        if (allPanels || i != own)
            setPanel(i, QString());
}

void BankWindow::ComboAdd_Click(int Index)
{
    if (tvwC->Nodes().Count() <= 1 || Index == 2)
        return;
    auto& e = Engine();
    if (!e)
        return;
    forms::Node* node = tvwC->SelectedItem();
    const QString T = vb::Trim(ComboAdd(0)->Text());
    const QString A = vb::Trim(ComboAdd(1)->Text());
    const QString mode = ComboAdd(2)->Text();
    const QString base = QStringLiteral("select * from 文件表 where ");
    if (node && mode == QStringLiteral("两者之一")) {
        const QString chapter = QStringLiteral("章节 = ") + sql::text(node->Text()) + " and ";
        listQuery() = base + chapter + (Index == 0 ? "题型 = " + sql::text(T) : "能力 = " + sql::text(A));
    } else if (node && mode == QStringLiteral("两者都要")) {
        listQuery() = base + QStringLiteral("章节 = ") + sql::text(node->Text()) +
                      " and 题型 = " + sql::text(T) + " and 能力 = " + sql::text(A);
    } else if (mode == QStringLiteral("两者所有")) {
        listQuery() = base + (Index == 0 ? "题型 = " + sql::text(T) : "能力 = " + sql::text(A));
    }
    RunListQuery(listQuery(), true);
    setPanel(3, ComboAdd(0)->Text() + "@" + ComboAdd(1)->Text());
}

void BankWindow::FCombo1_Click()
{
    auto& e = Engine();
    if (!e)
        return;
    const QString choice = FCombo1->Text();
    const QString base = QStringLiteral("select * from 文件表 where 编号");
    QString statement;
    const struct
    {
        const char* choice;
        const char* prompt;
        const char* title;
        const char* op;
    } single[] = {{"编号等于", "请输入试题等于的编号！", "请输入试题等于的编号！", "="},
                  {"编号大于", "请输入试题大于的编号！", "请输入试题大于的编号", ">"},
                  {"编号小于", "请输入试题小于的编号！", "请输入试题小于的编号！", "<"}};
    // What was typed but is no question number is answered with the format, never with the old list.
    const auto refuse = [&](const QString& typed, const QString& format) {
        e->msGBoxXP(QStringLiteral("《") + typed + QStringLiteral("》不是有效的试题编号！请输入") + format +
                        QStringLiteral("。"),
                    5, false, QStringLiteral("提示：试题编号只能是半角数字"));
    };
    for (const auto& s : single) {
        if (choice != QString::fromUtf8(s.choice))
            continue;
        int32_t n = 0;
        const QString typed =
            e->InputBoxXP(QString::fromUtf8(s.prompt), QString::fromUtf8(s.title), QString(), true);
        if (typed.trimmed().isEmpty())
            return;
        if (!QueryNumber(typed, &n)) {
            refuse(typed, QStringLiteral("半角数字的编号，如《25》"));
            return;
        }
        statement = base + QString::fromLatin1(s.op) + sql::number(n);
    }
    if (choice == QStringLiteral("编号介于")) {
        const int32_t n = CurrentQuestionNo;
        QString range = QStringLiteral("4-20");
        if (n >= 2)
            range = QString::number(std::max<int64_t>(0, int64_t(n) - 10)) + "-" +
                    QString::number(int64_t(n) + 10);
        const QString prompt =
            QStringLiteral("请输入试题编号介于的范围！介于输入的方法是《") + range + QStringLiteral("》！");
        int32_t lo = 0, hi = 0;
        const QString typed =
            e->InputBoxXP(prompt, QStringLiteral("请输入试题编号介于的范围！"), range, true);
        if (typed.trimmed().isEmpty())
            return;
        if (!QueryRange(typed, &lo, &hi) || lo > hi) {
            refuse(typed,
                   QStringLiteral("由小到大的两个编号，中间用“-”隔开，如《") + range + QStringLiteral("》"));
            return;
        }
        statement = base + " BeTween " + sql::number(lo) + " AND " + sql::number(hi);
    } else if (choice == QStringLiteral("文字查询")) {
        const QString prompt = QStringLiteral("请输入试题最前面4到30以内的文字！");
        const QString s = e->InputBoxXP(prompt, prompt, QString(), true);
        if (s.isEmpty())
            return;
        statement = QStringLiteral("select * from 文件表 Where 检录 Like ") + sql::containing(s);
    }
    if (statement.isEmpty())
        return;
    RunListQuery(statement, false);
}
