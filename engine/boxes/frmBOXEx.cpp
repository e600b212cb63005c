#include "engine/boxes/frmBOXEx.h"

#include "engine/boxes/boxes.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTimer>

namespace boxes {

frmBOXEx::frmBOXEx()
{
    setObjectName("frmBOXEx");
    Caption("Quilmo软件");
    ClientSize(5250, 2250);
    Picture(BackgroundArt());
    setWindowIcon(QIcon(QPixmap::fromImage(ScrollArt(32))));

    Label1 = new forms::Label(this);
    Label1->setObjectName("Label1");
    Label1->Move(1630, 240, 3585, 780);
    Label1->BackStyle(0);
    Label1->ForeColor(QColor(0, 0, 255));
    QFont song("宋体");
    song.setPointSizeF(10.5);
    Label1->setFont(song);
    Label1->setTextFormat(Qt::PlainText);

    Text1 = new controls::FTextBox(this);
    Text1->setObjectName("Text1");
    Text1->Move(1630, 1200, 3620, 330);
    Text1->setFont(song);
    connect(Text1, &controls::FTextBox::KeyPress, this, [this](int& k) { Text1_KeyPress(k); });

    QFont small("宋体");
    small.setPointSize(9);
    auto* exitButton = new controls::XPButton(this);
    exitButton->setObjectName("CmdRespon0");
    exitButton->Move(3720, 1560, 1455, 615);
    exitButton->Caption("退出(&E)");
    exitButton->Image(ExitArt(32));
    auto* okButton = new controls::XPButton(this);
    okButton->setObjectName("CmdRespon1");
    okButton->Move(1680, 1560, 1575, 615);
    okButton->Caption("确定(&Y)");
    okButton->Image(ScrollArt(32));
    for (controls::XPButton* b : {exitButton, okButton}) {
        b->setFont(small);
        b->cfore(15782325);
        b->cgradient(0);
        b->cback(0xF0F0F0);
    }
    CmdRespon.OnEach([this](controls::XPButton* b, int index) {
        connect(b, &controls::XPButton::Click, this, [this, index] { CmdRespon_Click(index); });
    });
    CmdRespon.Add(0, exitButton);
    CmdRespon.Add(1, okButton);
    // Tab order: 退出, 确定, the input field.
    setTabOrder(exitButton, okButton);
    setTabOrder(okButton, Text1);
    Form_Load();
}

void frmBOXEx::Form_Load()
{
    forms::FixedDialogBorder(this);
    forms::TopMost(this, true);
    forms::CenterOnScreen(this);
}

void frmBOXEx::FitMessage()
{
    const int extra = Label1->heightForWidth(Label1->width()) - Label1->height();
    if (extra <= 0)
        return;
    Label1->resize(Label1->width(), Label1->height() + extra);
    for (QWidget* w : {static_cast<QWidget*>(Text1), static_cast<QWidget*>(CmdRespon(0)),
                       static_cast<QWidget*>(CmdRespon(1))})
        w->move(w->x(), w->y() + extra);
    setFixedSize(width(), height() + extra);
    forms::CenterOnScreen(this);
}

QString frmBOXEx::ElideNames(const QString& message)
{
    // A name is a run without spaces or sentence marks; brackets around it end it too.
    static const QRegularExpression run(QStringLiteral("[^\\s，。！？；：、,!?;（）()《》“”\"]+"));
    constexpr int longest = 60, keep = 24;
    QString out;
    qsizetype at = 0;
    for (auto it = run.globalMatch(message); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedLength() <= longest)
            continue;
        out += message.mid(at, m.capturedStart() - at);
        const QString name = m.captured();
        out += name.left(keep) + QStringLiteral("…") + name.right(keep);
        at = m.capturedEnd();
    }
    return at == 0 ? message : out + message.mid(at);
}

void frmBOXEx::Form_Activate()
{
    if (Text1->Visible()) {
        Text1->SetFocus();
        // The preset is selected, so what the user types replaces it.
        Text1->selectAll();
        return;
    }
    // The focus stays on the first visible button in tab order.
    for (int i : {0, 1})
        if (controls::XPButton* b = CmdRespon(i); b && b->Visible()) {
            b->SetFocus();
            return;
        }
}

void frmBOXEx::showEvent(QShowEvent* e)
{
    forms::Form::showEvent(e);
    Form_Activate();
}

void frmBOXEx::CmdRespon_Click(int Index)
{
    if (Index == 0)
        BoxResult() = QString();
    else if (Index == 1)
        BoxResult() = Text1->Visible() ? Text1->Text() : QStringLiteral("QBD");
    byButton_ = true;
    Unload();
    forms::TopMost(this, false);
}

void frmBOXEx::Text1_KeyPress(int& KeyAscii)
{
    if (KeyAscii == 13)
        CmdRespon_Click(Text1->Text().isEmpty() ? 0 : 1);
    else if (KeyAscii == 27)
        CmdRespon_Click(0);
}

void frmBOXEx::keyPressEvent(QKeyEvent* e)
{
    // Escape answers as the cancelling button does: 退出, or 确定 when it is the only one.
    // The input field has answered its own Escape already; the key comes here after it.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        if (!byButton_ && isVisible())
            CmdRespon_Click(CmdRespon(0)->Visible() ? 0 : 1);
        return;
    }
    forms::Form::keyPressEvent(e);
}

void frmBOXEx::closeEvent(QCloseEvent* e)
{
    // Closing the window counts as 退出, so no earlier answer is taken for this box.
    if (!byButton_)
        BoxResult() = QString();
    e->accept();
    forms::Form::closeEvent(e);
}

QImage frmBOXEx::BackgroundArt()
{
    QImage img(350, 176, QImage::Format_ARGB32_Premultiplied);
    QPainter g(&img);
    QLinearGradient lg(0, 0, 0, img.height());
    lg.setColorAt(0.0, QColor(24, 104, 44));
    lg.setColorAt(0.10, QColor(112, 182, 118));
    lg.setColorAt(0.32, QColor(204, 234, 204));
    lg.setColorAt(1.0, QColor(238, 250, 236));
    g.fillRect(img.rect(), lg);
    return img;
}

QImage frmBOXEx::ScrollArt(int side)
{
    QImage img(64, 64, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter g(&img);
    g.setRenderHint(QPainter::Antialiasing);
    // the scroll: a sheet with a roll at each end
    QLinearGradient paper(0, 14, 0, 52);
    paper.setColorAt(0, QColor(255, 246, 214));
    paper.setColorAt(1, QColor(236, 208, 150));
    g.setPen(QPen(QColor(150, 104, 40), 1.6));
    g.setBrush(paper);
    g.drawRect(QRectF(10, 16, 40, 34));
    g.setBrush(QColor(214, 168, 96));
    g.drawRoundedRect(QRectF(6, 11, 48, 8), 4, 4);
    g.drawRoundedRect(QRectF(6, 47, 48, 8), 4, 4);
    g.setPen(QPen(QColor(170, 140, 100), 1.4));
    for (int y : {25, 31, 37})
        g.drawLine(QPointF(16, y), QPointF(38, y));
    // the hand holding a pen
    g.setPen(QPen(QColor(40, 40, 60), 1.2));
    g.setBrush(QColor(40, 90, 170));
    QPainterPath pen;
    pen.moveTo(60, 6);
    pen.lineTo(64, 10);
    pen.lineTo(36, 42);
    pen.lineTo(31, 44);
    pen.lineTo(33, 39);
    pen.closeSubpath();
    g.drawPath(pen);
    g.setBrush(QColor(250, 206, 160));
    g.setPen(QPen(QColor(180, 120, 80), 1.2));
    QPainterPath hand;
    hand.moveTo(40, 30);
    hand.cubicTo(46, 24, 56, 26, 58, 34);
    hand.cubicTo(60, 42, 52, 50, 44, 46);
    hand.cubicTo(40, 44, 38, 38, 40, 30);
    g.drawPath(hand);
    g.end();
    return img.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage frmBOXEx::ExitArt(int side)
{
    QImage img(64, 64, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter g(&img);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(120, 70, 30), 2));
    g.setBrush(QColor(196, 132, 70));
    g.drawRect(QRectF(10, 8, 28, 48)); // door
    g.setBrush(QColor(250, 230, 120));
    g.drawEllipse(QRectF(30, 32, 4, 4));
    g.setPen(QPen(QColor(200, 40, 40), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    g.drawLine(QPointF(30, 32), QPointF(56, 32)); // arrow out of the door
    g.drawLine(QPointF(48, 22), QPointF(58, 32));
    g.drawLine(QPointF(48, 42), QPointF(58, 32));
    g.end();
    return img.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace boxes
