#include "manager/frmReg.h"

#include "bankwin/Chooser.h"
#include "engine/Engine.h"
#include "manager/basCON.h"
#include "manager/frmMain.h"
#include "platform/forms/vbtypes.h"
#include "platform/win/paths.h"
#include "pnglib/LoadPNG.h"

#include <QApplication>
#include <QCloseEvent>

frmReg::frmReg()
{
    StrEncry.Add(0, bankwin::BuildChooser(this, StrEMDB));
    Label1.Add(0, bankwin::ChooserTitle(this, QStringLiteral("完全兼容WORD"), QStringLiteral("华文行楷"),
                                        21.75, 2640, 2520, 2865, 450));
    StrEMDB.OnEach([this](controls::XPButton* b, int i) {
        connect(b, &controls::XPButton::Click, this, [this, i] { StrEMDB_Click(i); });
    });
    StrEncry.OnEach([this](controls::XPButton* b, int i) {
        connect(b, &controls::XPButton::Click, this, [this, i] { StrEncry_Click(i); });
    });
    Form_Load();
    forms::CenterOnScreen(this);
}

void frmReg::Form_Load()
{
    ListBanks();
    bankwin::PaintBanner(this, 50, 15);
}

QStringList frmReg::BankFiles()
{
    return bankwin::BankFiles();
}

void frmReg::ListBanks()
{
    QStringList captions;
    for (const QString& bank : BankFiles())
        captions << bank.left(4);
    bankwin::ShowChoices(StrEMDB, captions, ScaleWidth(), 1.1);
    Caption(QStringLiteral("Quilmo"));
}

void frmReg::StrEMDB_Click(int Index)
{
    controls::XPButton* button = StrEMDB(Index);
    if (!button) {
        finish();
        return;
    }
    const QString name = button->Caption();
    frmMain* already = frmMain::loaded();
    QString previous;
    if (already && Engine())
        previous = Engine()->FileMdb();
    auto bankPath = [](const QString& bank) { return win::AppPath() + "\\data\\" + bank + ".QBD"; };
    bool opened = Engine() && Engine()->OpenMdbConn(bankPath(name));
    QString shownBank = name;
    if (!opened) {
        const QString why = Engine() ? Engine()->LastDbError() : QStringLiteral("题库引擎不能建立");
        DropEngine();
        if (!already) {
            // Nothing else is open: the teacher stays here and may choose another bank.
            if (Engine())
                Engine()->msGBoxXP(QStringLiteral("无法打开题库《") + name + QStringLiteral("》：") +
                                       (why.isEmpty() ? QStringLiteral("题库文件已损坏") : why) +
                                       QStringLiteral("！请选择其他题库。"),
                                   5, false, QString());
            return;
        }
        if (already) {
            // The main window must not go on showing a bank that is no longer open.
            if (!previous.isEmpty() && Engine() && Engine()->OpenMdbConn(bankPath(previous))) {
                already->HandOver();
                opened = true;
                shownBank = previous;
                Engine()->msGBoxXP(QStringLiteral("无法打开题库《") + name +
                                       QStringLiteral("》，已重新打开《") + previous + QStringLiteral("》！"),
                                   4, false, QString());
            } else {
                if (Engine())
                    Engine()->msGBoxXP(QStringLiteral("无法打开题库《") + name +
                                           QStringLiteral("》，程序将关闭！"),
                                       5, false, QString());
                DropEngine();
                frmMain::UnloadWindow();
                finish();
                QCoreApplication::quit();
                return;
            }
        }
    }
    if (opened) {
        frmMain* w = frmMain::instance();
        if (already)
            w->ForgetBank(); // the old bank's list, selection and panes
        auto& e = Engine();
        e->ComboMdb(QStringLiteral("能力"), w->ComboAdd(1), w->ztList);
        e->ComboMdb(QStringLiteral("题型"), w->ComboAdd(0), w->TxList);
        w->munPpt_Click(0);
        if (forms::Tab* first = w->TabStrip1->Tabs().Item(1)) {
            if (first->Selected())
                w->TabStrip1_Click();
            else
                first->Selected(true);
        }
    }
    finish();
}

void frmReg::StrEncry_Click(int Index)
{
    if (Index == 0)
        finish();
}

void frmReg::finish()
{
    if (done_)
        return;
    done_ = true;
    const bool modal = isModalShowing();
    Unload();
    if (!modal) {
        deleteLater();
        if (!frmMain::loaded())
            QCoreApplication::quit();
    }
}

void frmReg::closeEvent(QCloseEvent* e)
{
    e->ignore();
    finish();
}
