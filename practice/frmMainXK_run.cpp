// The practice and test controller: the toolbar's commands, and the runs they start and end.
#include "practice/basCONXK.h"
#include "practice/frmMainXK.h"
#include "practice/frmRegXK.h"
#include "practice/xkRun.h"

#include "engine/Engine.h"
#include "engine/Startup.h"
#include "platform/ado/sql.h"
#include "platform/forms/doevents.h"
#include "platform/win/paths.h"

#include <QApplication>
#include <QFile>
#include <algorithm>

namespace xkrun {

QString RunKind(const frmMainXK& w)
{
    forms::Button* b = w.tbToolBar->Buttons().Item(8);
    return b ? b->Tag() : QString();
}

void RunKind(frmMainXK& w, const QString& kind)
{
    if (forms::Button* b = w.tbToolBar->Buttons().Item(8))
        b->Tag(kind);
}

bool InRun(const frmMainXK& w)
{
    return w.FrameXK->Visible();
}

bool InTest(const frmMainXK& w)
{
    return InRun(w) && RunKind(w) == QStringLiteral("T");
}

int PairCount(const frmMainXK& w)
{
    int n = 0;
    while (w.LabAN(n) && !w.LabAN(n)->Tag().isEmpty())
        ++n;
    return n;
}

QList<xk::ResultPair> Pairs(const frmMainXK& w)
{
    QList<xk::ResultPair> pairs;
    for (int i = 0; i < PairCount(w); ++i)
        pairs.append({xk::LettersOf(w.LabAN(i)->Caption()), xk::LettersOf(w.LabDa(i)->Caption()),
                      w.LabAN(i)->Tag().toInt()});
    return pairs;
}

QList<bool> OpenButtons(const frmMainXK& w)
{
    QList<bool> open;
    for (int i = 0; i < w.AnswerBoxes.size(); ++i) {
        const controls::XPButton* b = w.XPButtOK(i);
        // Hidden buttons (questions outside part I, self-study) are none to press.
        open << (b && b->Visible() && b->Enabled());
    }
    return open;
}

QString DataFile(const QString& name)
{
    return win::JoinPath(win::AppPath(), QStringLiteral("data/") + name);
}

word::DocumentPane* ActivePane(const frmMainXK& w)
{
    const QWidget* focus = QApplication::focusWidget();
    for (int i : {1, 2})
        if (word::DocumentPane* pane = w.OLE(i);
            pane && focus && (pane == focus || pane->isAncestorOf(focus)))
            return pane;
    return nullptr;
}

} // namespace xkrun

namespace {

using namespace xkrun;

void message(const QString& text, int icon = 4)
{
    if (auto& e = Engine())
        e->msGBoxXP(text, static_cast<int16_t>(icon), false, QString());
}

// Self-study: chapter tab, no ticks in the tree, panes shown, answers no longer hidden.
void toSelfStudy(frmMainXK& w)
{
    w.ShowChapters();
    w.tvwC->Checkboxes(false);
    w.WindowSta(true);
    if (auto& e = Engine())
        e->xsHiOK(false);
    w.FrameXK->Visible(false);
    w.BuildSubmitButtons(false);
}

void startRun(frmMainXK& w)
{
    for (int i = w.LabAN.UBound(); i >= 1; --i) {
        w.LabAN.Unload(i);
        w.LabDa.Unload(i);
    }
    w.LabAN(0)->Caption(QString());
    w.LabAN(0)->Tag(QString());
    w.LabAN(0)->Visible(false);
    w.LabDa(0)->Caption(QString());
    w.LabDa(0)->ForeColor(kOther);
    w.FrameXK->Visible(true);
    w.OLE(1)->MousePointer(word::DocumentPane::vbCustom);
    w.OLE_Click(3);
}

// Whether every array the composition needs holds something to draw from.
bool setUpComplete()
{
    using namespace basCONXK;
    const bool types = std::any_of(TIDstr.begin(), TIDstr.end(),
                                   [](const QStringList& row) { return !row.value(0).trimmed().isEmpty(); });
    return types && EIDstr.size() > 1 && ZIDstr.size() > 1;
}

// The answer boxes of the part-I questions the list holds: what a test is scored over.
int subQuestionsOf(frmMainXK& w)
{
    auto& e = Engine();
    if (!e)
        return 0;
    int total = 0;
    for (int i = 1; i <= w.LVew->ListItems().Count(); ++i) {
        forms::ListItem* row = w.LVew->ListItems().Item(i);
        if (!row || !e->FindFirstTx(row->Text()))
            continue;
        e->strSQL(QStringLiteral("select 答案2 from 文件表 where 编号=") + sql::number(row->SubItems(2)));
        QString answer;
        if (auto rs = e->TkRecord(); rs && !rs->EOF())
            answer = rs->Fields(0).Value().toString();
        total += xk::SubQuestionCount(answer);
    }
    return total;
}

void endPractice(frmMainXK& w)
{
    auto& e = Engine();
    const QList<int32_t> wrong = xk::WrongQuestions(Pairs(w));
    w.LVew->ListItems().Clear();
    w.ListQuery.clear();
    w.CurrentListItem = nullptr;
    if (!wrong.isEmpty() && e &&
        e->msGBoxXP(QStringLiteral("是否在退出前将错的试题重做一遍呢？"), 5, true,
                    QStringLiteral("确实要退出吗？"))) {
        w.ListQuery = xk::RedoQuery(wrong);
        w.setPanel(2, e->SearchFile(w.ListQuery, w.ChePZ(2)->Value() == 1));
        startRun(w);
        return;
    }
    toSelfStudy(w);
    // The run's last question leaves the panes: stored again it would become a second copy.
    w.ArrangeAnswerBar(true, 0);
}

void scoreTest(frmMainXK& w)
{
    const QList<xk::ResultPair> pairs = Pairs(w);
    for (int i = 0; i < pairs.size(); ++i) {
        const QColor c = pairs[i].right() ? kRight : kWrong;
        w.LabAN(i)->Visible(true);
        w.LabAN(i)->ForeColor(c);
        w.LabDa(i)->ForeColor(c);
    }
    const xk::TestScore score = xk::ScoreTest(pairs, w.TestSubQuestions);
    w.setPanel(2, xk::ScoreText(score));
    message(xk::GradeText(score));
    RunKind(w, QStringLiteral("F"));
}

void compose(frmMainXK& w)
{
    using namespace basCONXK;
    auto& e = Engine();
    if (!e)
        return;
    if (!setUpComplete()) {
        message(QStringLiteral("请通过工具栏《测试》进行设置！"));
        return;
    }
    e->xsHiOK(true);
    w.LVew->ListItems().Clear();
    w.CurrentListItem = nullptr;
    // Clicks while the questions are drawn would act on a half-filled list.
    w.setEnabled(false);
    e->TikuOut(TIDstr, EIDstr, ZIDstr, static_cast<int16_t>(w.HScroll1->Value()));
    w.setEnabled(true);
    TIDstr.clear();
    EIDstr.clear();
    for (int i = w.TxList->ListItems().Count(); i >= 1; --i)
        w.TxList->ListItems().Item(i)->Checked(false);
    w.tvwC->Checkboxes(false);
    w.WindowSta(true);
    if (w.LVew->ListItems().Count() == 0) {
        // Nothing drawn: no test to take, and the set-up has to be done again.
        e->xsHiOK(false);
        w.setPanel(2, QStringLiteral("测试组卷没有抽到试题！"));
        message(QStringLiteral("所选的章节、题型和能力中没有可以抽取的试题，请通过工具栏《测试》重新设置！"));
        return;
    }
    w.setPanel(2, QStringLiteral("测试组卷成功！"));
    w.TestSubQuestions = subQuestionsOf(w);
    RunKind(w, QStringLiteral("T"));
    startRun(w);
}

void showAnswer(frmMainXK& w)
{
    forms::Button* b = w.tbToolBar->Buttons().Item(9);
    if (!b || b->ToolTipText() != QStringLiteral("有答案解析"))
        return;
    // The answer document of a test stays closed until the test is scored.
    if (InTest(w)) {
        message(QStringLiteral("测试当中不能查看答案解析，请点击《自学》结束测试评分后再查看！"), 1);
        return;
    }
    auto& e = Engine();
    forms::ListItem* row = w.currentRow();
    if (e && row && InRun(w) && e->FindFirstTx(row->Text())) {
        const QString number = QString::number(w.CurrentQuestionNo);
        bool answered = false;
        for (int i = 0; i < PairCount(w); ++i)
            answered = answered || (w.LabAN(i)->Tag() == number && w.LabDa(i)->ForeColor() == kWrong);
        const QList<bool> open = OpenButtons(w);
        if (!answered && open.contains(true)) {
            message(QStringLiteral("请先提交本题的答案，再查看答案解析！"), 1);
            return;
        }
    }
    w.OLE(2)->CreateEmbed(DataFile(QStringLiteral("temp2.doc")));
}

} // namespace

void frmMainXK::tbToolBar_ButtonClick(forms::Button* Button)
{
    if (!Button)
        return;
    auto& e = Engine();
    const QString caption = Button->Caption();
    if (caption == QStringLiteral("退出")) {
        // The documents live in this program's word processor: they would go with it unasked.
        // A paper still being written (its member letting events through) is finished first.
        forms::WhenNoDoEvents(this, [this] {
            if (startup::KeepDocumentsAtExit())
                Form_Unload();
        });
    } else if (caption == QStringLiteral("打开")) {
        auto* chooser = new frmRegXK;
        chooser->ShowModal();
        chooser->deleteLater();
    } else if (caption == QStringLiteral("自学")) {
        CurrentQuestionNo = 0;
        if (InRun(*this) && RunKind(*this) == QStringLiteral("F"))
            endPractice(*this);
        else if (InTest(*this))
            scoreTest(*this);
        else
            toSelfStudy(*this);
    } else if (caption == QStringLiteral("练习")) {
        if (InTest(*this)) {
            message(QStringLiteral("正在测试当中，不能进行练习！"));
            return;
        }
        if (LVew->ListItems().Count() == 0) {
            message(QStringLiteral("请选择某个章节或是某个套题，然后再进行练习！"));
            return;
        }
        ShowChapters();
        RunKind(*this, QStringLiteral("F"));
        tvwC->Checkboxes(false);
        WindowSta(true);
        if (e)
            e->xsHiOK(true);
        startRun(*this);
    } else if (caption == QStringLiteral("测试")) {
        if (InRun(*this) && RunKind(*this) == QStringLiteral("F")) {
            message(QStringLiteral("正在练习当中，不能进行检测！"));
            return;
        }
        if (TreeMode != QStringLiteral("章节"))
            ShowChapters();
        showMaximized();
        tvwC->Checkboxes(!tvwC->Checkboxes());
        WindowSta(!tvwC->Checkboxes());
    } else if (caption == QStringLiteral("组卷")) {
        compose(*this);
    } else if (caption == QStringLiteral("答案")) {
        showAnswer(*this);
    } else if (caption == QStringLiteral("删除") || caption == QStringLiteral("保存") ||
               caption == QStringLiteral("整理") || caption == QStringLiteral("公式")) {
        DocumentCommand(caption);
    }
}
