#include "bankwin/BankWindow.h"

#include "engine/Engine.h"
#include "platform/forms/doevents.h"
#include "platform/forms/vbtypes.h"

#include <QMouseEvent>

#include "platform/win/vb.h"

#include <QCoreApplication>
#include <cmath>

namespace {

// Whole numbers round half to even, as the system's conversions do.
double whole(double v)
{
    return std::nearbyint(v);
}

} // namespace

forms::SplitterTracker* BankWindow::splitter()
{
    if (!splitter_)
        splitter_ = new forms::SplitterTracker(this);
    return splitter_;
}

void BankWindow::Form_Resize()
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
        S->TabFixedWidth(tabFraction_ * S->Width());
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
        for (int i = 0; i < panelSpecs_.size(); ++i) {
            sbStatusBar->Panels().Add(i + 1, QString::fromLatin1(panelSpecs_[i].key));
            if (forms::Panel* p = sbStatusBar->Panels().Item(i + 1)) {
                p->Width(panelSpecs_[i].width * barWidth);
                p->ToolTipText(QString::fromUtf8(panelSpecs_[i].tip));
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
        forms::DoEvents();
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
    placeOwnControls();
    SplitterMoved = false;
}

void BankWindow::placeAnswerHint()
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

void BankWindow::WindowSta(bool WinSta1)
{
    if (OLE(1))
        OLE(1)->Visible(WinSta1);
    if (OLE(2))
        OLE(2)->Visible(WinSta1);
    HSplitterBar1->Visible(WinSta1);
    Frame1->Visible(!WinSta1);
}

void BankWindow::HSplitterBar1_MouseDown(int, int, double X, double Y)
{
    splitter()->BeginDrag(client_, whole(X), whole(Y));
}

void BankWindow::Form_MouseMove(int Button, int, double X, double Y)
{
    if (Button != 1)
        return;
    splitter()->TrackDrag(whole(X), whole(Y));
}

void BankWindow::Form_MouseUp(int Button, int, double X, double Y)
{
    bool moved = false;
    splitter()->EndDrag(whole(X), whole(Y), moved);
    if (Button == 1 && moved) {
        SplitterMoved = true;
        Form_Resize();
    }
}

void BankWindow::ArrangeAnswerBar(bool clear, int lastIndex)
{
    if (clear) {
        CurrentQuestionNo = 0;
        OLE(1)->Delete();
        OLE(2)->Delete();
        if (auto& e = Engine())
            e->FirsTFrm(QString(), AnswerBoxes);
    }
    controls::TestAn* last = AnswerBoxes.value(lastIndex);
    if (!last)
        last = TestAn1.Item(0);
    if (last)
        Picture2->Height(last->Top() + last->Height());
    placeAnswerHint();
    word::DocumentPane* q = OLE(1);
    const double qh = forms::ToTwips(q->height());
    const double h = FreeHeight - (Picture2->Height() + qh);
    if (h > 0)
        OLE(2)->setGeometry(q->x(), forms::ToPixels(Picture2->Top() + Picture2->Height()), q->width(),
                            forms::ToPixels(h));
}

bool BankWindow::eventFilter(QObject* o, QEvent* e)
{
    if (o == client_) {
        if (e->type() == QEvent::MouseMove) {
            auto* me = static_cast<QMouseEvent*>(e);
            Form_MouseMove(forms::ButtonOf(me->buttons()), forms::ShiftOf(me->modifiers()),
                           forms::ToTwips(me->position().x()), forms::ToTwips(me->position().y()));
        } else if (e->type() == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(e);
            Form_MouseUp(forms::ButtonOf(me->button()), forms::ShiftOf(me->modifiers()),
                         forms::ToTwips(me->position().x()), forms::ToTwips(me->position().y()));
        }
    }
    return forms::Form::eventFilter(o, e);
}
