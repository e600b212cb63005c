#include "manager/frmMain.h"

#include "platform/win/vb.h"

#include <QCoreApplication>
#include <cmath>

namespace {

// Whole numbers round half to even, as the system's conversions do.
double whole(double v)
{
    return std::nearbyint(v);
}

struct Fraction
{
    const char* key;
    double width;
    const char* tip;
};
constexpr Fraction kPanels[5] = {{"ZhangJ", 0.22, "题库查询章节"},
                                 {"TiShi", 0.35, "题库查询状态"},
                                 {"TingANDZhuTi", 0.07, "题库查询题型和能力"},
                                 {"TaoTi", 0.20, "套题文件名"},
                                 {"ZhiShi", 0.16, "题库查询知识"}};

} // namespace

forms::SplitterTracker* frmMain::splitter()
{
    if (!splitter_)
        splitter_ = new forms::SplitterTracker(this);
    return splitter_;
}

void frmMain::Form_Resize()
{
    const double W = forms::ToTwips(client_->width());
    const double H = forms::ToTwips(client_->height());
    if (W <= 0 || H <= 0)
        return;
    sbStatusBar->Align(2);
    forms::Toolbar* T = tbToolBar;
    FreeHeight = whole(sbStatusBar->Top() - T->Top() - T->Height());
    if (!SplitterMoved) {
        forms::TabStrip* S = TabStrip1;
        const double firstWidth = T->Buttons().Item(1) ? T->Buttons().Item(1)->Width() : 1000;
        if (FreeHeight > 0)
            S->Move(T->Left() + 10, T->Top() + T->Height(), 3.2 * firstWidth, FreeHeight);
        S->TabFixedWidth(0.3 * S->Width());
        tvwC->Move(S->ClientLeft(), S->ClientTop(), S->ClientWidth(), S->ClientHeight());
        Frame2->Move(S->Left() + S->Width(), S->Top() + 20);
        const double listHeight = FreeHeight - Frame2->Height() - 30;
        if (listHeight > 0)
            LVew->Move(S->Left() + S->Width(), Frame2->Top() + Frame2->Height(), Frame2->Width(), listHeight);
        const double frameWidth = W - S->Left() - S->Width() - 30;
        if (frameWidth > 0)
            Frame1->Move(S->Left() + S->Width() + 20, S->Top(), frameWidth, S->Height());
        if (auto* c = ztList->ColumnHeaders().Item(1))
            c->Width(ztList->Width());
        forms::SplitterTracker* tracker = splitter();
        tracker->Bar(HSplitterBar1);
        tracker->Orientation(forms::SplitterTracker::Horizontal);
        tracker->SetLimit(1,
                          static_cast<int>(whole(LVew->Left() + LVew->Width() + 100)) / forms::TwipsPerPixel);
        tracker->SetLimit(4, 64);
        tracker->SetLimit(2, static_cast<int>(whole(1.5 * T->Height())) / forms::TwipsPerPixel);
        const double barWidth = sbStatusBar->Width();
        for (int i = 0; i < 5; ++i) {
            sbStatusBar->Panels().Add(i + 1, QString::fromLatin1(kPanels[i].key));
            if (forms::Panel* p = sbStatusBar->Panels().Item(i + 1)) {
                p->Width(kPanels[i].width * barWidth);
                p->ToolTipText(QString::fromUtf8(kPanels[i].tip));
            }
        }
        if (forms::Panel* p2 = sbStatusBar->Panels().Item(2))
            vkBar1->Move(p2->Left() + 40, sbStatusBar->Top() + 40, std::max(0.0, p2->Width() - 40),
                         std::max(0.0, sbStatusBar->Height() - 60));
        vkBar1->raise();
        const double right = LVew->Left() + LVew->Width();
        if (W - right > 0)
            HSplitterBar1->Move(right, 0.7 * sbStatusBar->Top(), W - right);
        const double lw = LVew->Width();
        const double lvCols[3] = {0.45, 0.25, 0.3};
        for (int i = 0; i < 3; ++i)
            if (auto* c = LVew->ColumnHeaders().Item(i + 1))
                c->Width(lvCols[i] * lw);
        const double tw = TxList->Width();
        const double txCols[5] = {0.3, 0.15, 0.15, 0.2, 0.2};
        for (int i = 0; i < 5; ++i)
            if (auto* c = TxList->ColumnHeaders().Item(i + 1))
                c->Width(txCols[i] * tw);
    } else {
        QCoreApplication::processEvents();
        const double w = W - (LVew->Left() + LVew->Width());
        if (w > 0)
            HSplitterBar1->Width(w);
    }
    // Both layouts.
    const double R = LVew->Left() + LVew->Width();
    forms::PictureBox* B = HSplitterBar1;
    Picture2->Move(R, B->Top() + B->Height(), B->Width());
    placeAnswerHint();
    const double h1 = Picture2->Top() - (tbToolBar->Top() + tbToolBar->Height());
    if (word::DocumentPane* q = OLE(1); q && h1 > 0)
        q->setGeometry(forms::ToPixels(R), forms::ToPixels(Frame2->Top()), forms::ToPixels(B->Width()),
                       forms::ToPixels(h1));
    if (word::DocumentPane* a = OLE(2)) {
        const double h2 = FreeHeight - (forms::ToTwips(OLE(1)->height()) + Picture2->Height());
        if (h2 > 0)
            a->setGeometry(forms::ToPixels(R), forms::ToPixels(Picture2->Top() + Picture2->Height()),
                           forms::ToPixels(B->Width()), forms::ToPixels(h2));
    }
    Frame1->raise();
    SplitterMoved = false;
}

void frmMain::placeAnswerHint()
{
    forms::Label* hint = Label1(4);
    if (!hint)
        return;
    hint->Left(Picture2->Width() - hint->Width());
    double boxesRight = 0;
    for (const controls::TestAn* b : AnswerBoxes)
        if (b && b->Top() < hint->Top() + hint->Height())
            boxesRight = std::max(boxesRight, b->Left() + b->Width());
    hint->Visible(hint->Left() >= boxesRight + 60);
}

void frmMain::WindowSta(bool WinSta1)
{
    if (OLE(1))
        OLE(1)->Visible(WinSta1);
    if (OLE(2))
        OLE(2)->Visible(WinSta1);
    HSplitterBar1->Visible(WinSta1);
    Frame1->Visible(!WinSta1);
}

void frmMain::HSplitterBar1_MouseDown(int, int, double X, double Y)
{
    splitter()->BeginDrag(client_, whole(X), whole(Y));
}

void frmMain::Form_MouseMove(int Button, int, double X, double Y)
{
    if (Button != 1)
        return;
    splitter()->TrackDrag(whole(X), whole(Y));
}

void frmMain::Form_MouseUp(int Button, int, double X, double Y)
{
    bool moved = false;
    splitter()->EndDrag(whole(X), whole(Y), moved);
    if (Button == 1 && moved) {
        SplitterMoved = true;
        Form_Resize();
    }
}
