// The toolbar's document commands: deleting the selected questions, saving the question in the
// panes, tidying a document's text and inserting an equation.
#include "practice/frmMainXK.h"
#include "practice/xkRun.h"

#include "engine/Engine.h"
#include "platform/ado/sql.h"
#include "platform/forms/statusbar.h"
#include "platform/word/word.h"

#include <QApplication>

using namespace xkrun;

namespace {

void notice(const QString& text)
{
    if (auto& e = Engine())
        e->msGBoxXP(text, 1, false, QString());
}

void deleteQuestions(frmMainXK& w)
{
    auto& e = Engine();
    if (!e)
        return;
    // The list of a run is the run's questions: they are answered there, not removed.
    if (e->xsHiOK()) {
        notice(QStringLiteral("只能在自学模式下进行删除,不能删除！"));
        return;
    }
    QList<forms::ListItem*> rows;
    for (int i = w.LVew->ListItems().Count(); i >= 1; --i)
        if (forms::ListItem* r = w.LVew->ListItems().Item(i); r && r->Selected())
            rows << r;
    if (rows.isEmpty()) {
        notice(QStringLiteral("没有选择要删除的试题！"));
        return;
    }
    const QString node = w.tvwC->SelectedItem() ? w.tvwC->SelectedItem()->Text() : QString();
    const QString question = rows.size() == 1
                                 ? QStringLiteral("确实要删除《") + node + QStringLiteral("--") +
                                       rows.first()->Text() + QStringLiteral("》吗？")
                                 : QStringLiteral("确实要删除《") + node + QStringLiteral("》中选择的") +
                                       QString::number(rows.size()) + QStringLiteral("道试题吗？");
    if (!e->msGBoxXP(question, 5, true, QString()))
        return;
    // All or nothing: a list that shows rows gone which the bank still holds would lie.
    QStringList statements;
    for (forms::ListItem* r : rows)
        statements << QStringLiteral("Delete * From 文件表 where 编号=") + sql::number(r->SubItems(2));
    if (!w.RunInTransaction(statements)) {
        notice(QStringLiteral("删除试题失败，题库没有改变！") + e->LastDbError());
        return;
    }
    for (forms::ListItem* r : rows) {
        if (r == w.CurrentListItem)
            w.CurrentListItem = nullptr;
        w.LVew->ListItems().Remove(r);
    }
    w.OLE(1)->Delete();
    w.OLE(2)->Delete();
    if (forms::ListItem* r = w.LVew->SelectedItem())
        r->Selected(true);
    w.setPanel(2,
               QStringLiteral("已从题库中删除") + QString::number(rows.size()) + QStringLiteral("道试题！"));
}

void saveQuestion(frmMainXK& w)
{
    auto& e = Engine();
    if (!e)
        return;
    if (w.TreeMode != QStringLiteral("章节"))
        w.ShowChapters();
    forms::Node* node = w.tvwC->SelectedItem();
    if (!node || node->Image() != 2) {
        notice(QStringLiteral("没有选择具体的某一“节”,不能保存！"));
        return;
    }
    if (e->xsHiOK()) {
        notice(QStringLiteral("只能在自学模式下进行保存,不能保存！"));
        return;
    }
    if (w.OLE(1)->OLEType() == 3) {
        notice(QStringLiteral("试题内容为空,不能保存！"));
        return;
    }
    if (word::DocumentPane* pane = ActivePane(w))
        pane->Close();
    if (w.tvwC->Checkboxes() && w.CurrentQuestionNo != 0) {
        notice(QStringLiteral("情况不明,不能保存！！"));
        return;
    }
    w.setPanel(2, QStringLiteral("正在保存文档，请稍等！"));
    const bool first = e->FindFirstTx(w.ComboAdd(0)->Text());
    // The engine stores the question's place from the panels; this window shows no knowledge
    // point, so a bar of the engine's five panels carries the one the question has.
    forms::StatusBar places;
    for (int i = 1; i <= 4; ++i)
        places.Panels().Add(i, {}, w.panel(i) ? w.panel(i)->Text() : QString());
    QString point;
    if (w.CurrentQuestionNo != 0) {
        e->strSQL(QStringLiteral("select 知识 from 文件表 where 编号=") +
                  sql::number(qint64(w.CurrentQuestionNo)));
        if (auto rs = e->TkRecord(); rs && !rs->EOF() && !ado::IsNull(rs->Fields(0).Value()))
            point = rs->Fields(0).Value().toString();
    }
    places.Panels().Add(5, {}, point.isEmpty() ? QString() : QStringLiteral("知识点是：") + point);
    const QString result =
        e->SaveToMdb(w.AnswerBoxes, w.OLE(1), w.OLE(2), &places, first, w.CurrentQuestionNo);
    if (result == QStringLiteral("QBD"))
        return;
    if (!result.isEmpty()) {
        w.setPanel(2, QString());
        notice(result);
        return;
    }
    w.OLE(1)->Delete();
    w.OLE(2)->Delete();
    w.setPanel(2, QStringLiteral("保存文档结束！"));
    w.CurrentQuestionNo = 0;
}

void tidy(frmMainXK& w)
{
    auto& e = Engine();
    if (!e)
        return;
    if (word::DocumentPane* pane = ActivePane(w))
        pane->object().Activate();
    word::Application* app = e->GETWord();
    if (!app)
        return;
    word::Selection s = app->Selection();
    if (s.IsNull()) {
        notice(QStringLiteral("没有可以整理的文档，请先在试题或答案窗口中选定要整理的内容！"));
        return;
    }
    e->DFind(&s, true);
}

} // namespace

void frmMainXK::DocumentCommand(const QString& caption)
{
    if (caption == QStringLiteral("删除"))
        deleteQuestions(*this);
    else if (caption == QStringLiteral("保存"))
        saveQuestion(*this);
    else if (caption == QStringLiteral("整理"))
        tidy(*this);
    else if (caption == QStringLiteral("公式")) {
        if (auto& e = Engine()) {
            QObject* pane = ActivePane(*this);
            e->WordUndo(3, QString(), QString(), QString(), pane ? pane : QApplication::focusWidget());
        }
    }
}
