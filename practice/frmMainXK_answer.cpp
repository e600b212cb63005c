// Answer checking and moving through the listed questions: the question pane's zones, loading a
// question in a run, the submit buttons and the result pairs.
#include "practice/basCONXK.h"
#include "practice/frmMainXK.h"
#include "practice/xkRun.h"

#include "engine/Engine.h"
#include "platform/word/word.h"

using namespace xkrun;

namespace {

void notice(const QString& text)
{
    if (auto& e = Engine())
        e->msGBoxXP(text, 1, false, QString());
}

} // namespace

void frmMainXK::OLE_MouseMove(int Index, int, int, double X, double Y)
{
    word::DocumentPane* pane = OLE(Index);
    if (!pane)
        return;
    const double W = pane->width(), H = pane->height();
    const bool listed = LVew->ListItems().Count() > 0;
    if (Index == 1 && listed && X > 0.2 * W && Y < 0.5 * H) {
        pane->MouseIcon(Picture2->MouseIcon());
        NavigateUp = true;
        pane->MousePointer(word::DocumentPane::vbCustom);
    } else if (Index == 1 && listed && X > 0.2 * W && Y > 0.5 * H) {
        pane->MouseIcon(OLE(2)->MouseIcon());
        NavigateUp = false;
        pane->MousePointer(word::DocumentPane::vbCustom);
    } else {
        pane->MousePointer(word::DocumentPane::vbDefault);
    }
}

void frmMainXK::OLE_Click(int Index)
{
    auto& e = Engine();
    if (!e)
        return;
    WordObj = e->GETWord();
    const int count = LVew->ListItems().Count();
    if (Index == 2 || count == 0 || OLE(1)->MousePointer() == word::DocumentPane::vbDefault)
        return;
    forms::ListItem* current = currentRow();
    const int at = current ? current->Index() : 0;
    const int selected = selectedIndex();
    if (Index != 3) {
        // The selection moved away from the question on screen: nothing to move from.
        if (!current || selected != at)
            return;
        if (NavigateUp && at == 1) {
            notice(QStringLiteral("已经到第一个了，不能再向上！"));
            return;
        }
        if (!NavigateUp && at == count) {
            notice(QStringLiteral("已经到最后一个了，不能再向下！"));
            return;
        }
    }
    int target = 1;
    if (Index == 1 && NavigateUp) {
        target = at - 1;
    } else if (Index == 1) {
        if (e->FindFirstTx(current->Text())) {
            const QString why = xk::MoveOnRefusal(AnsweredEarlier, OpenButtons(*this));
            if (!why.isEmpty()) {
                notice(why);
                return;
            }
        } else if (XPButtOK(0)) {
            XPButtOK(0)->Visible(false);
        }
        target = at + 1;
    } else if (Index != 3) {
        return;
    }
    forms::ListItem* row = LVew->ListItems().Item(target);
    if (!row)
        return;
    if (current)
        current->Selected(false);
    CurrentListItem = row;
    row->Selected(true);
    if (!FrameXK->Visible()) {
        row->EnsureVisible();
        ShowQuestion(selectedIndex());
        return;
    }

    // A question of the run.
    CurrentQuestionNo = row->SubItems(2).toInt();
    const QString q = DataFile(QStringLiteral("temp1.doc"));
    const bool hasAnswer = e->ReadToFile(CurrentQuestionNo, AnswerBoxes, sbStatusBar);
    if (e->ReadRefused() || !OLE(1)->CreateEmbed(q)) {
        ArrangeAnswerBar(true, 0);
        BuildSubmitButtons(false);
        setPanel(2, QStringLiteral("无法显示编号为") + QString::number(CurrentQuestionNo) +
                        QStringLiteral("的试题！") + e->LastDbError());
        return;
    }
    BuildSubmitButtons(e->FindFirstTx(row->Text()));
    OLE(2)->Delete();
    // Answers given on an earlier visit go back into their boxes.
    const QString number = QString::number(CurrentQuestionNo);
    int n = 0;
    for (int i = 0; i < PairCount(*this); ++i) {
        if (LabAN(i)->Tag() != number) {
            LabDa(i)->ForeColor(kOther);
            continue;
        }
        LabDa(i)->ForeColor(kWrong);
        if (n < AnswerBoxes.size()) {
            AnswerBoxes[n]->Value(xk::LettersOf(LabDa(i)->Caption()));
            // A test's answers stand once given.
            if (InTest(*this) && XPButtOK(n))
                XPButtOK(n)->Enabled(false);
        }
        ++n;
    }
    AnsweredEarlier = n > 0;
    if (forms::Button* b = tbToolBar->Buttons().Item(9))
        b->ToolTipText(hasAnswer ? QStringLiteral("有答案解析") : QStringLiteral("无答案解析"));
    ArrangeAnswerBar(false, static_cast<int>(AnswerBoxes.size()) - 1);
}

void frmMainXK::BuildSubmitButtons(bool IsPart1)
{
    for (int i = XPButtOK.UBound(); i >= 1; --i)
        XPButtOK.Unload(i);
    controls::XPButton* first = XPButtOK(0);
    if (!first)
        return;
    if (!IsPart1) {
        first->Visible(false);
        return;
    }
    for (int i = 0; i < AnswerBoxes.size(); ++i) {
        controls::XPButton* b = i == 0 ? first : XPButtOK.Load(i);
        const controls::TestAn* box = AnswerBoxes[i];
        if (!b || !box)
            continue;
        b->Caption(QStringLiteral("确定"));
        b->Visible(true);
        b->Enabled(true);
        if (i < 4) {
            b->Left(AnswerBoxes[0]->Width() + box->Left());
            if (i > 0)
                b->Top(first->Top());
        } else if (controls::XPButton* above = XPButtOK(i - 4)) {
            b->Move(above->Left(), box->Top() + 30);
        }
        b->ToolTipText(QStringLiteral("第%1题确定键").arg(i + 1));
        b->raise();
    }
}

void frmMainXK::XPButtOK_Click(int Index)
{
    auto& e = Engine();
    if (!e || Index < 0 || Index >= AnswerBoxes.size())
        return;
    const QString number = QString::number(CurrentQuestionNo);
    QList<bool> ofQuestion;
    for (int i = 0; i < PairCount(*this); ++i)
        ofQuestion << (LabAN(i)->Tag() == number && LabDa(i)->ForeColor() == kWrong);
    QStringList values;
    for (const controls::TestAn* box : AnswerBoxes)
        values << (box ? box->Value() : QString());
    int k = xk::ReusedPair(ofQuestion, Index);
    if (k >= 0 && values[Index].isEmpty()) {
        notice(xk::SubmitRefusal(values, {}, Index));
        return;
    }
    if (k < 0) {
        const QString why = xk::SubmitRefusal(values, OpenButtons(*this), Index);
        if (!why.isEmpty()) {
            notice(why);
            return;
        }
        if (LabAN(0)->Caption().isEmpty()) {
            k = 0;
        } else {
            k = LabAN.UBound() + 1;
            forms::Label* an = LabAN.Load(k);
            forms::Label* da = LabDa.Load(k);
            if (!an || !da)
                return;
            for (auto [copy, model] : {std::pair{an, LabAN(0)}, std::pair{da, LabDa(0)}}) {
                copy->BackStyle(model->BackStyle());
                copy->ForeColor(model->ForeColor());
            }
            da->Visible(true);
            an->Top(LabAN(k - 1)->Top() + 1.2 * LabAN(k - 1)->Height());
        }
        const int position = currentRow() ? CurrentListItem->Index() : 0;
        LabDa(k)->ToolTipText(xk::PairTooltip(position, static_cast<int>(AnswerBoxes.size()), Index));
        if (RunKind(*this) == QStringLiteral("F"))
            LabAN(k)->Visible(true);
    }
    forms::Label* an = LabAN(k);
    forms::Label* da = LabDa(k);
    QString tag = AnswerBoxes[Index]->Tag();
    an->Caption(xk::CorrectCaption(e->FindABCD(tag)));
    da->Caption(xk::GivenCaption(AnswerBoxes[Index]->Value()));
    an->adjustSize();
    da->adjustSize();
    da->Move(LabAN(0)->Left() + 1.2 * LabAN(0)->Width(), an->Top());
    an->Tag(number);
    // The pair keeps its colour (a new one took pair 0's): red marks the answers the question had
    // when it was loaded, so that 答案 waits until every sub-question of this visit is in.
    da->Visible(true);
    if (FrameXK->Visible() && RunKind(*this) == QStringLiteral("F")) {
        const bool right = xk::SameLetters(xk::LettersOf(an->Caption()), xk::LettersOf(da->Caption()));
        basCONXK::PlaySound(DataFile(right ? QStringLiteral("对.WAV") : QStringLiteral("错.WAV")));
    }
    if (controls::XPButton* b = XPButtOK(Index))
        b->Enabled(false);
}

void frmMainXK::Picture2_MouseMove(int, int, double, double)
{
    auto& e = Engine();
    if (e && e->xsHiOK()) {
        Picture2->ToolTipText(QString());
        return;
    }
    QStringList values;
    for (const controls::TestAn* box : AnswerBoxes)
        values << (box ? box->Value() : QString());
    Picture2->ToolTipText(xk::AnswerBarTooltip(values));
}
