// The toolbar's button menus: answer documents and the paper made from the question list; the
// picture, field and formula tools are the shared ones.
#include "practice/basCONXK.h"
#include "practice/core/xkWizard.h"
#include "practice/frmMainXK.h"
#include "practice/xkRun.h"

#include "bankwin/PaneTools.h"
#include "engine/Engine.h"
#include "platform/word/word.h"

using namespace xkrun;

namespace {

void composePaper(frmMainXK& w)
{
    auto& e = Engine();
    if (!e)
        return;
    if (w.LVew->ListItems().Count() == 0) {
        e->msGBoxXP(
            QStringLiteral("游览区没有可以导出的试题，你可以去选择具体的章节或套题，再进行游览导出！"), 1,
            false, QString());
        return;
    }
    // In a run the engine would list the drawn questions instead of writing them: headings
    // without questions in the paper, and rows the next type would draw from again.
    if (e->xsHiOK()) {
        e->msGBoxXP(QStringLiteral("练习或测试当中不能输出试卷，请先点击工具栏《自学》结束练习或测试！"), 1,
                    false, QString());
        return;
    }
    w.setPanel(2, QStringLiteral("自动组卷开始，请稍等！"));
    basCONXK::ZIDstr.clear();
    for (int i = 0; i < w.ComboAdd(1)->ListCount(); ++i)
        basCONXK::ZIDstr << w.ComboAdd(1)->List(i);
    basCONXK::ZIDstr << QString();
    basCONXK::hasZID = true;
    e->WordActiv(QString());
    w.ShowProgress(false, 100);
    const bool marked = w.ChePZ(2)->Value() == 1;
    int written = 0;
    for (int j = 1; j <= w.TxList->ListItems().Count(); ++j) {
        const QString type = w.TxList->ListItems().Item(j)->Text();
        QStringList numbers, abilities;
        for (int m = w.LVew->ListItems().Count(); m >= 1; --m) {
            forms::ListItem* row = w.LVew->ListItems().Item(m);
            if (!row || row->Text() != type || (marked && row->SmallIcon() != 3))
                continue;
            numbers << row->SubItems(2);
            abilities << row->SubItems(1);
        }
        const int N = static_cast<int>(numbers.size());
        if (N == 0)
            continue;
        numbers << QString();
        abilities << QString();
        const QString n = QString::number(N);
        std::optional<xk::CountScore> v;
        for (;;) {
            const QString answer =
                e->InputBoxXP(QStringLiteral("共找到《") + type + n + QStringLiteral("》个，请输入《") +
                                  type + QStringLiteral("》的试题数和每小题分值！"),
                              QStringLiteral("试题数和分值输入方法是") + n + QStringLiteral("-5"),
                              n + QStringLiteral("-5"), true);
            if (answer.isEmpty())
                break;
            v = xk::ParseCountScore(answer, N);
            if (v)
                break;
        }
        if (!v)
            continue;
        e->WordTest(type, xk::TypeHeading(type, v->count, v->score), w.ChePZ(1)->Value() == 1, 0);
        // The draw takes 16-bit counts; the list of one type never holds more rows than that.
        const auto count = static_cast<int16_t>(std::min(v->count, 32767));
        const auto pool = static_cast<int16_t>(std::min(N, 32767));
        e->Gen_Paper(count, numbers, pool, abilities, basCONXK::ZIDstr);
        ++written;
    }
    w.ShowProgress(true, 100);
    w.setPanel(2, written > 0 ? QStringLiteral("自动组卷成功，现在请游览！")
                              : QStringLiteral("没有题型写入试卷：游览区没有选中的试题，或各题型都已取消！"));
}

} // namespace

void frmMainXK::tbToolBar_ButtonMenuClick(forms::ButtonMenu* ButtonMenu)
{
    if (!ButtonMenu)
        return;
    WindowSta(true);
    auto& e = Engine();
    if (!e)
        return;
    const QString t = ButtonMenu->Text();
    if (t == QStringLiteral("生成WORD段落答案")) {
        e->TkAnserS(3);
    } else if (t == QStringLiteral("生成WORD表格答案")) {
        e->TkAnserS(1);
    } else if (t == QStringLiteral("生成WORD答题卷")) {
        e->TkAnserS(5);
    } else if (t == QStringLiteral("将组合的试卷输出到WORD")) {
        // Clicks while the paper is written would act on a half-written paper.
        setEnabled(false);
        composePaper(*this);
        setEnabled(true);
    } else {
        bankwin::PaneTool(t, ActivePane(*this), *e, WordObj);
    }
}
