#include "bankwin/BankWindow.h"

#include "engine/Engine.h"

BankWindow::BankWindow() : client_(new QWidget(this))
{
    client_->setMouseTracking(false);
}

BankWindow::~BankWindow() = default;

void BankWindow::ChePZ_Click(int Index)
{
    auto& e = Engine();
    if (!e || !ChePZ(Index))
        return;
    const int v = ChePZ(Index)->Value();
    e->SaveString(QStringLiteral("Software\\QuilmoTk"), QStringLiteral("chepz(%1)").arg(Index),
                  QString::number(v));
    if (Index == 1)
        e->IsNotTaoTiMing(v != 0);
}

void BankWindow::HScroll1_Change()
{
    const int v = HScroll1->Value();
    Label1(5)->Caption(QStringLiteral("同一试题导出时间差：") + QString::number(v) + QStringLiteral("天"));
    if (auto& e = Engine())
        e->SaveString(QStringLiteral("Software\\QuilmoTk"), QStringLiteral("m_DATA"), QString::number(v));
}

void BankWindow::SavePaperSettings()
{
    auto& e = Engine();
    if (!e)
        return;
    e->Writereg(QStringLiteral("试卷"), QStringLiteral("试卷名"), FTextBox2(0)->Text(), iniPath());
    e->Writereg(QStringLiteral("试卷"), QStringLiteral("试卷头"), FTextBox2(1)->Text(), iniPath());
    e->ActivWordFile(FTextBox2(0)->Text());
    e->ActivWordbiaot(FTextBox2(1)->Text());
}

void BankWindow::ShowProgress(bool hide, int value)
{
    vkBar1->Max(value);
    vkBar1->Visible(!hide);
}

void BankWindow::HandOver()
{
    auto& e = Engine();
    if (!e)
        return;
    e->ActivWordFile(FTextBox2(0)->Text());
    e->ActivWordbiaot(FTextBox2(1)->Text());
    e->IsNotTaoTiMing(ChePZ(1)->Value() != 0);
    e->VaBarObj(vkBar1);
    e->TxListObj(TxList);
    e->ListVObj(LVew);
    e->TreeVObj(tvwC);
}
