// The menus 试卷生成 and 答案生成: the wizard's automatic paper, the paper's hidden numbers,
// pictures and indents, the slide show of the paper, and the answer documents.
#include "manager/basCON.h"
#include "manager/frmMain.h"
#include "manager/frmPPT.h"
#include "manager/paperitems.h"

#include "engine/Engine.h"
#include "platform/forms/form.h"
#include "platform/word/word.h"

#include <QApplication>
#include <QCursor>

void frmMain::mnuTestS_Click(int Index)
{
    auto& e = Engine();
    if (!e)
        return;
    switch (Index) {
    case 1: {
        if (basCON::TIDstr.size() <= 1) {
            e->msGBoxXP(QStringLiteral("请通过工具栏《导出》进行设置！"), 4, false, QString());
            return;
        }
        forms::TopMost(this, true);
        const int before = paperitems::Count(*e);
        // The engine's chapter and ability lists end in one spare element; the wizard's hold names only.
        basCON::EIDstr << QString();
        QStringList abilities = basCON::ZIDstr;
        abilities << QString();
        e->TikuOut(basCON::TIDstr, basCON::EIDstr, abilities, static_cast<int16_t>(HScroll1->Value()));
        if (!basCON::EIDstr.isEmpty() && basCON::EIDstr.last().isEmpty())
            basCON::EIDstr.removeLast();
        const int written = paperitems::Count(*e) - before;
        // The engine has said why a type was left out; the panel says what the paper got.
        setPanel(2, written > 0 ? QStringLiteral("组卷成功！试卷《") + e->ActivWordFile() +
                                      QStringLiteral("》写入了") + QString::number(written) +
                                      QStringLiteral("道试题。")
                                : QStringLiteral("组卷失败：试卷中没有写入试题！"));
        for (int i = TxList->ListItems().Count(); i >= 1; --i)
            TxList->ListItems().Item(i)->Checked(false);
        tvwC->Checkboxes(false);
        forms::TopMost(this, false);
        WindowSta(true);
        break;
    }
    case 3: {
        e->WordActiv(QString());
        word::Application* app = e->GETWord();
        const word::Document doc = app ? app->ActiveDocument() : word::Document();
        if (doc.IsNull())
            return;
        word::View view = doc.ActiveWindow().View();
        view.ShowHiddenText(!view.ShowHiddenText());
        break;
    }
    case 5:
        mnuTestS->Item(5)->Checked(!mnuTestS->Item(5)->Checked());
        break;
    case 6: {
        word::Application* app = e->GETWord();
        word::Document doc = app ? app->ActiveDocument() : word::Document();
        if (!doc.IsNull())
            e->picShape(&doc, false);
        break;
    }
    case 8:
        if (!e->TaKuParagraph(ParagraphIndent))
            e->msGBoxXP(QStringLiteral("你没有打开——") + FTextBox2(0)->Text() + basCON::DocKzm, 4, false,
                        QString());
        ParagraphIndent = !ParagraphIndent;
        break;
    case 10:
        // The paper's rows go into a table of the show's own: the wizard's choice of types stays.
        frmPPT::ShowPaper();
        break;
    default:
        break;
    }
}

void frmMain::munAnserS_Click(int Index)
{
    auto& e = Engine();
    if (!e || Index % 2 == 0 || Index < 1 || Index > 7)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (Index == 7) {
        ShowChapters();
        e->DoWeiTable();
        basCON::TIDstr.clear();
    } else {
        e->TkAnserS(static_cast<int16_t>(Index));
    }
    QApplication::restoreOverrideCursor();
}

void frmMain::ConnectDocumentMenus()
{
    const auto route = [this](forms::MenuArray* menu, void (frmMain::*handler)(int)) {
        connect(menu, &forms::MenuArray::Click, this, [this, handler](int i) { (this->*handler)(i); });
    };
    route(mnuTestS, &frmMain::mnuTestS_Click);
    route(munAnserS, &frmMain::munAnserS_Click);
    route(munTestIn, &frmMain::munTestIn_Click);
    // A menu of the bar without items: opening it is its click.
    connect(muuTaoTiS, &QMenu::aboutToShow, this, [this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                muuTaoTiS->hide();
                muuTaoTiS_Click();
            },
            Qt::QueuedConnection);
    });
}
