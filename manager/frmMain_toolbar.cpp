// The main toolbar: commands chosen by the clicked button's caption, the button menus by their
// entries' texts, and the question commands 导出, 删除, 保存, 整理 and 公式.
#include "manager/basCON.h"
#include "manager/basWGeShi.h"
#include "manager/frmMain.h"

#include "engine/Engine.h"
#include "platform/ado/sql.h"
#include "platform/forms/form.h"
#include "platform/word/view.h"

#include <QApplication>
#include <QTimer>

void frmMain::tbToolBar_ButtonClick(forms::Button* button)
{
    if (!button)
        return;
    if (ToolbarCommands.isEmpty()) {
        ToolbarCommands = {
            {QStringLiteral("导出"), [this] { SwitchWizard(); }},
            {QStringLiteral("游览"), [this] { BrowseExport(); }},
            {QStringLiteral("人工"), [this] { ManualInsert(); }},
            {QStringLiteral("打开"), [this] { mnuFile_Click(2); }},
            {QStringLiteral("删除"), [this] { DeleteQuestions(); }},
            {QStringLiteral("保存"), [this] { SaveQuestion(); }},
            {QStringLiteral("导入"), [this] { ImportDocument(); }},
            {QStringLiteral("格式"), [this] { FormatDocument(); }},
            {QStringLiteral("分解"), [this] { SplitDocument(true); }},
            {QStringLiteral("整理"), [this] { CleanPane(); }},
            {QStringLiteral("公式"), [this] { InsertEquation(); }},
            {QStringLiteral("退出"), [this] { mnuFile_Click(15); }},
        };
    }
    const QString caption = button->Caption();
    const auto command = ToolbarCommands.constFind(caption);
    if (command == ToolbarCommands.constEnd() || !*command)
        return;
    // The import's steps follow one another: a click on one of them that arrives while another
    // still runs (Word's window may take it while the document opens) waits for it and then runs.
    static const QStringList steps{QStringLiteral("导入"), QStringLiteral("格式"), QStringLiteral("分解"),
                                   QStringLiteral("保存")};
    if (!steps.contains(caption)) {
        (*command)();
        return;
    }
    if (!ImportStepRunning.isEmpty()) {
        if (!ImportStepsWaiting.contains(caption))
            ImportStepsWaiting << caption;
        setPanel(2, QStringLiteral("请稍等，《") + ImportStepRunning + QStringLiteral("》还没有结束，《") +
                        caption + QStringLiteral("》随后进行！"));
        return;
    }
    ImportStepRunning = caption;
    (*command)();
    ImportStepRunning.clear();
    if (!ImportStepsWaiting.isEmpty()) {
        const QString next = ImportStepsWaiting.takeFirst();
        QTimer::singleShot(0, this, [this, next] {
            for (int i = 1; i <= tbToolBar->Buttons().Count(); ++i)
                if (forms::Button* b = tbToolBar->Buttons().Item(i); b && b->Caption() == next) {
                    tbToolBar_ButtonClick(b);
                    return;
                }
        });
    }
}

void frmMain::tbToolBar_ButtonMenuClick(forms::ButtonMenu* menu)
{
    if (!menu)
        return;
    // Every entry, a separator too, brings the panes back from the wizard.
    WindowSta(true);
    if (ButtonMenuCommands.isEmpty())
        AddButtonMenuCommands();
    const auto command = ButtonMenuCommands.constFind(menu->Text());
    if (command != ButtonMenuCommands.constEnd() && *command)
        (*command)();
}

void frmMain::SwitchWizard()
{
    if (basCON::TreeMode != QStringLiteral("章节"))
        ShowChapters();
    showMaximized();
    tvwC->Checkboxes(!tvwC->Checkboxes());
    WindowSta(!tvwC->Checkboxes());
}

void frmMain::DeleteQuestions()
{
    auto& e = Engine();
    forms::ListItem* current = LVew->SelectedItem();
    if (!e || !tvwC->SelectedItem() || !current)
        return;
    QList<forms::ListItem*> rows;
    QStringList statements;
    for (int i = LVew->ListItems().Count(); i >= 1; --i) {
        forms::ListItem* row = LVew->ListItems().Item(i);
        int32_t number = 0;
        if (row && row->Selected() && QueryNumber(row->SubItems(2), &number)) {
            rows << row;
            statements << QStringLiteral("Delete * From 文件表 where 编号=") + sql::number(number);
        }
    }
    if (rows.isEmpty())
        return;
    const QString what = rows.size() == 1 ? tvwC->SelectedItem()->Text() + "--" + current->Text()
                                          : tvwC->SelectedItem()->Text() + QStringLiteral("--选定的") +
                                                QString::number(rows.size()) + QStringLiteral("道试题");
    if (!e->msGBoxXP(QStringLiteral("确实要删除《") + what + QStringLiteral("》吗？"), 5, true, QString()))
        return;
    if (!RunInTransaction(statements)) {
        const QString why = e->LastDbError();
        e->msGBoxXP(QStringLiteral("试题没有删除：题库拒绝了删除") +
                        (why.isEmpty() ? QString() : "（" + why + "）") + QStringLiteral("，列表保持不变。"),
                    5, false, QString());
        return;
    }
    for (forms::ListItem* row : rows) {
        if (row == CurrentListItem)
            CurrentListItem = nullptr;
        LVew->ListItems().Remove(row->Index());
    }
    // Nothing of a deleted question stays: panes, lit answer boxes, its panels.
    ClearQuestion(false);
    if (forms::ListItem* now = LVew->SelectedItem())
        now->Selected(true);
    setPanel(2, QStringLiteral("已从题库中删除") + QString::number(rows.size()) + QStringLiteral("道试题！"));
}

void frmMain::SaveQuestion()
{
    auto& e = Engine();
    if (!e)
        return;
    // A locked combo reclassifies the shown question; its edited content is saved as well below.
    const bool typeLocked = ComboAdd(0)->Locked(), abilityLocked = ComboAdd(1)->Locked();
    if ((typeLocked || abilityLocked) && CurrentQuestionNo != 0) {
        const QString column = typeLocked ? QStringLiteral("题型") : QStringLiteral("能力");
        const QString value = ComboAdd(typeLocked ? 0 : 1)->Text();
        if (!RunInTransaction({QStringLiteral("Update 文件表 set ") + column + "=" + sql::text(value) +
                               QStringLiteral(" Where 编号=") + sql::number(CurrentQuestionNo)})) {
            e->msGBoxXP(QStringLiteral("试题的") + column + QStringLiteral("没有更改，题库拒绝了更改！"), 1,
                        false, QString());
            return;
        }
        if (forms::ListItem* row = LVew->SelectedItem()) {
            if (typeLocked)
                row->Text(value);
            else
                row->SubItems(1, value);
        }
        // The engine stores the classification the status bar shows.
        const QString shown = panel(3) ? panel(3)->Text() : QString();
        const int at = shown.indexOf('@');
        setPanel(3, typeLocked ? value + (at >= 0 ? shown.mid(at) : "@" + ComboAdd(1)->Text())
                               : (at >= 0 ? shown.left(at) : ComboAdd(0)->Text()) + "@" + value);
    }
    if (basCON::TreeMode != QStringLiteral("章节"))
        ShowChapters();
    forms::Node* node = tvwC->SelectedItem();
    if (!node || node->Image() != 2) {
        e->msGBoxXP(QStringLiteral("没有选择具体的某一“节”,不能保存！"), 1, false, QString());
        return;
    }
    if (OLE(1)->OLEType() == word::DocumentPane::OLENone) {
        e->msGBoxXP(QStringLiteral("试题内容为空,不能保存！"), 1, false, QString());
        return;
    }
    if (const int k = ActivePane())
        OLE(k)->Close();
    // A pane that holds an empty document is as empty as one that holds none.
    if (basWGeShi::IsBlank(OLE(1)->object().Content().Text())) {
        e->msGBoxXP(QStringLiteral("试题内容为空,不能保存！"), 1, false, QString());
        return;
    }
    if (tvwC->Checkboxes() && CurrentQuestionNo != 0) {
        e->msGBoxXP(QStringLiteral("情况不明,不能保存！！"), 1, false, QString());
        return;
    }
    setPanel(2, QStringLiteral("正在保存文档，请稍等！"));
    const bool firstVolume = e->FindFirstTx(ComboAdd(0)->Text());
    const int32_t number = CurrentQuestionNo;
    const QString result = e->SaveToMdb(AnswerBoxes, OLE(1), OLE(2), sbStatusBar, firstVolume, number);
    if (result == QStringLiteral("QBD")) {
        setPanel(2, QStringLiteral("没有保存！"));
        return;
    }
    if (!result.isEmpty()) {
        setPanel(2, result);
        e->msGBoxXP(result, 1, false, QString());
        return;
    }
    OLE(1)->Delete();
    OLE(2)->Delete();
    setPanel(2, QStringLiteral("保存文档结束！"));
    if (munTestIn->Item(3)->Checked() && number == 0 && !basCON::ImportDocName.isEmpty())
        SplitDocument(false);
    else
        CurrentQuestionNo = 0;
}

void frmMain::CleanPane()
{
    auto& e = Engine();
    if (!e)
        return;
    // The active pane's document; with no pane active, the document of the word-processor
    // window the teacher used last (the import document or the paper).
    const int k = ActivePane();
    word::Document doc;
    if (k != 0) {
        doc = OLE(k)->object();
        if (doc.IsNull()) {
            e->msGBoxXP((k == 1 ? QStringLiteral("内容") : QStringLiteral("答案")) +
                            QStringLiteral("窗口中没有文档，不能整理！"),
                        1, false, QString());
            return;
        }
    } else {
        word::Application* app = e->GETWord();
        doc = app ? app->RecentDocument() : word::Document();
        if (doc.IsNull()) {
            setPanel(2, QStringLiteral("没有可以整理的文档！"));
            e->msGBoxXP(QStringLiteral("没有打开的WORD文档，不能整理！请先点击内容或答案窗口，"
                                       "或者导入文档、打开试卷。"),
                        1, false, QString());
            return;
        }
    }
    doc.Activate();
    word::Selection sel = doc.ActiveWindow().Selection();
    e->DFind(&sel, true);
    if (k != 0)
        OLE(k)->Update();
    setPanel(2, QStringLiteral("已整理《") +
                    (k == 1   ? QStringLiteral("内容窗口")
                     : k == 2 ? QStringLiteral("答案窗口")
                              : doc.Name()) +
                    QStringLiteral("》。"));
}

void frmMain::InsertEquation()
{
    auto& e = Engine();
    if (!e)
        return;
    // The equation goes into the pane the teacher works in; the focus there is on its view.
    const int k = ActivePane();
    if (k == 0) {
        setPanel(2, QStringLiteral("请先点击内容或答案窗口，再插入公式！"));
        e->msGBoxXP(QStringLiteral("请先点击内容或答案窗口，再插入公式！"), 1, false, QString());
        return;
    }
    e->WordUndo(3, QString(), QString(), QString(), OLE(k));
}
