#include "bankwin/BankWindow.h"

#include "bankwin/bankwin.h"
#include "engine/Engine.h"
#include "platform/forms/vbtypes.h"
#include "platform/win/vb.h"

#include <QApplication>
#include <QStyle>

BankWindow::BankWindow() : client_(new QWidget(this))
{
    client_->setMouseTracking(false);
}

BankWindow::~BankWindow() = default;

void BankWindow::buildSharedControls()
{
    QWidget* c = client_;
    for (int i = 0; i < 3; ++i)
        imImageList[i] = new forms::ImageList(this);
    // Icons of the tree and the lists: 1 top level, 2 leaf, 3 selected, 4 middle level, 5 chosen.
    const QStyle::StandardPixmap list1[] = {QStyle::SP_DriveHDIcon, QStyle::SP_FileIcon,
                                            QStyle::SP_DialogApplyButton, QStyle::SP_DirClosedIcon,
                                            QStyle::SP_DialogYesButton};
    for (auto sp : list1)
        imImageList[1]->ListImages().Add(0, {},
                                         QApplication::style()->standardIcon(sp).pixmap(16, 16).toImage());
    imImageList[2]->ImageWidth(60);
    imImageList[2]->ImageHeight(60);

    tbToolBar = new forms::Toolbar(c);
    tbToolBar->Align(1);
    sbStatusBar = new forms::StatusBar(c);
    sbStatusBar->Align(2);
    TabStrip1 = new forms::TabStrip(c);
    tvwC = new forms::TreeView(c);
    tvwC->ImageList(imImageList[1]);

    Frame2 = new forms::Frame(c);
    Frame2->Caption(QStringLiteral("查询窗口"));
    // Wide enough that the type and ability combos show whole names, not one character.
    Frame2->Move(0, 0, 3300, 675);
    Frame2->setAutoFillBackground(true);
    Frame2->setFont(QFont(QStringLiteral("宋体"), 9));
    FCombo1 = new controls::FCombo(Frame2);
    FCombo1->Move(15, 15, 1515, 300);
    FCombo1->ToolTipText(QStringLiteral("编号查询"));
    const struct
    {
        int left, top;
        const char* tip;
    } combos[] = {{1560, 15, "查询题型"}, {1560, 345, "查询能力或难度"}, {15, 345, "查询题型与能力方式"}};
    for (int i = 0; i < 3; ++i) {
        auto* box = new controls::FCombo(Frame2);
        box->Move(combos[i].left, combos[i].top, i == 2 ? 1515 : 1710, 300);
        box->ToolTipText(QString::fromUtf8(combos[i].tip));
        ComboAdd.Add(i, box);
    }

    LVew = new forms::ListView(c);
    LVew->ColumnHeaders().Add(0, {}, QStringLiteral("题型"));
    LVew->ColumnHeaders().Add(0, {}, QStringLiteral("能力"));
    LVew->ColumnHeaders().Add(0, {}, QStringLiteral("编号"));
    LVew->ColumnHeaders().Add(0, {}, QStringLiteral("编码"), 0);
    LVew->SmallIcons(imImageList[1]);
    LVew->ToolTipText(QStringLiteral("可拖放文字查询"));
    LVew->MultiSelect(true);
    LVew->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LVew->OLEDropMode(true);

    vkBar1 = new controls::upProBar(c);
    vkBar1->Visible(false);

    for (int i = 1; i <= 2; ++i)
        OLE.Add(i, new word::DocumentPane(c));

    HSplitterBar1 = new forms::PictureBox(c);
    HSplitterBar1->Height(30);
    HSplitterBar1->BackColor(QColor(150, 170, 200));
    HSplitterBar1->ToolTipText(QStringLiteral("拖动横条改变窗口大小"));
    HSplitterBar1->MousePointer(forms::vbSizeNS);

    Picture2 = new forms::PictureBox(c);
    Picture2->Height(440);
    Picture2->Picture(bankwin::Gradient(900, 78, QColor(226, 234, 246), QColor(190, 206, 232)));
    Picture2->MouseIcon(bankwin::ArrowCursor(true));
    auto* first = new controls::TestAn(Picture2);
    first->Move(0, 0, 1785, 435);
    first->TitleText(QStringLiteral("第1题答案"));
    TestAn1.Add(0, first);
    AnswerBoxes = {first};
    auto* hint = new forms::Label(Picture2);
    hint->Caption(QStringLiteral("鼠标双击横条清除内容和答案"));
    hint->BackStyle(0);
    hint->ForeColor(QColor(60, 60, 120));
    hint->Move(0, 60, 2340, 300);
    Label1.Add(4, hint);

    Picture1 = new forms::PictureBox(c);
    Picture1->resize(646, 78);
    Picture1->Picture(bankwin::Gradient(646, 78, QColor(246, 248, 252), QColor(214, 224, 240)));
    Picture1->Visible(false);
}

void BankWindow::connectSharedEvents()
{
    connect(FCombo1, &controls::FCombo::Click, this, [this] { FCombo1_Click(); });
    connect(LVew, &forms::ListView::Click, this, [this] { LVew_Click(); });
    connect(LVew, &forms::ListView::DblClick, this, [this] { LVew_DblClick(); });
    connect(LVew, &forms::ListView::KeyDown, this, [this](int& k, int s) { LVew_KeyDown(k, s); });
    connect(LVew, &forms::ListView::OLEDragOver, this,
            [this](forms::DataObject* d, int& e, int b, int s, double x, double y, int st) {
                LVew_OLEDragOver(d, e, b, s, x, y, st);
            });
    connect(LVew, &forms::ListView::OLEDragDrop, this,
            [this](forms::DataObject* d, int& e, int b, int s, double x, double y) {
                LVew_OLEDragDrop(d, e, b, s, x, y);
            });
    Label1.OnEach([this](forms::Label* l, int i) {
        connect(l, &forms::Label::DblClick, this, [this, i] { Label1_DblClick(i); });
    });
    connect(Picture2, &forms::PictureBox::DblClick, this, [this] { Picture2_DblClick(); });
    connect(HSplitterBar1, &forms::PictureBox::MouseDown, this,
            [this](int b, int s, double x, double y) { HSplitterBar1_MouseDown(b, s, x, y); });
    connect(TabStrip1, &forms::TabStrip::Click, this, [this] { TabStrip1_Click(); });
    connect(tvwC, &forms::TreeView::Click, this, [this] { tvwC_Click(); });
    connect(tvwC, &forms::TreeView::NodeClick, this, [this](forms::Node* n) { tvwC_NodeClick(n); });
    connect(tvwC, &forms::TreeView::Expand, this, [this](forms::Node* n) { tvwC_Expand(n); });
    ChePZ.OnEach([this](forms::CheckBox* box, int i) {
        connect(box, &forms::CheckBox::Click, this, [this, i] { ChePZ_Click(i); });
    });
    connect(HScroll1, &forms::HScrollBar::Change, this, [this] { HScroll1_Change(); });
    connect(HScroll1, &forms::HScrollBar::Scroll, this, [this] { HScroll1_Change(); });
    connect(TxList, &forms::ListView::ItemClick, this, [this](forms::ListItem* r) { TxList_ItemClick(r); });
}

void BankWindow::PaintToolbar(const QHash<int, int16_t>& pictures)
{
    bankwin::SetPatternBackground(tbToolBar, Picture1->Picture());
    if (!PngLoader)
        PngLoader = com::CreateObject<_LoadPNG>(qlm::kLoadPNGProgId);
    if (PngLoader) {
        PngLoader->PicBox(Picture1);
        PngLoader->SetToBkgrnd(true, 1, 1);
        PngLoader->BackgroundPicture(Picture2);
    }
    int n = 0;
    for (int i = 1; i <= tbToolBar->Buttons().Count(); ++i) {
        forms::Button* b = tbToolBar->Buttons().Item(i);
        if (!b || b->Style() == forms::tbrSeparator)
            continue;
        Picture1->Cls();
        if (PngLoader && pictures.contains(i))
            PngLoader->OpenPNGfromRes(pictures.value(i), QStringLiteral("CUSTOM"));
        imImageList[2]->ListImages().Add(n + 1, QStringLiteral("QLM%1").arg(n + 1),
                                         Picture1->Image().copy(1, 1, 60, 60));
        b->Image(n + 1);
        ++n;
    }
}

void BankWindow::ReadWizardSettings(bool missingClears)
{
    auto& e = Engine();
    if (!e)
        return;
    auto readNumber = [&e, missingClears](const char* name, int lo, int hi, auto apply) {
        const QString s = e->GetString("Software\\QuilmoTk", QString::fromLatin1(name), true);
        bool ok = false;
        const int16_t v = vb::CInt(vb::Val(s), &ok);
        if (ok && v >= lo && v <= hi)
            apply(v);
        else if (missingClears)
            apply(0);
    };
    readNumber("chepz(1)", 0, 2, [this](int v) { ChePZ(1)->Value(v); });
    readNumber("chepz(2)", 0, 2, [this](int v) { ChePZ(2)->Value(v); });
    readNumber("m_DATA", 0, 300, [this](int v) { HScroll1->Value(v); });
    FTextBox2(0)->Text(e->ReadIni(QStringLiteral("试卷"), QStringLiteral("试卷名"), iniPath()));
    FTextBox2(1)->Text(e->ReadIni(QStringLiteral("试卷"), QStringLiteral("试卷头"), iniPath()));
}

void BankWindow::FillQueryCombos()
{
    for (const char* s : {"两者之一", "两者都要", "两者所有"})
        ComboAdd(2)->AddItem(QString::fromUtf8(s));
    ComboAdd(2)->Text(QStringLiteral("两者所有"));
    for (const char* s : {"编号等于", "编号大于", "编号小于", "编号介于", "文字查询"})
        FCombo1->AddItem(QString::fromUtf8(s));
    FCombo1->Text(QStringLiteral("编号等于"));
}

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
