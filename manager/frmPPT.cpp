#include "manager/frmPPT.h"

#include "engine/Engine.h"
#include "manager/CLogFont.h"
#include "manager/basCON.h"
#include "manager/basPen.h"
#include "manager/frmMain.h"
#include "manager/slidelist.h"
#include "platform/forms/vbtypes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QToolButton>
#include <QWindow>

namespace {

QPointer<frmPPT>& theStrip()
{
    static QPointer<frmPPT> w;
    return w;
}

constexpr int kIcon = 22;

// The pictures of both toolbars, drawn rather than shipped.
QImage toolPicture(int kind)
{
    QImage img(kIcon * 2, kIcon * 2, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter g(&img);
    g.setRenderHint(QPainter::Antialiasing);
    g.scale(2, 2);
    const QColor ink(36, 72, 140), red(214, 40, 40);
    QPen pen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    g.setPen(pen);
    g.setBrush(Qt::NoBrush);
    const QRectF box(4, 5, 14, 12);
    switch (kind) {
    case 1: { // 退出: a door with an arrow
        g.drawRect(QRectF(3, 3, 9, 16));
        g.setPen(QPen(red, 2, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(9, 11), QPointF(19, 11));
        g.drawLine(QPointF(15, 7), QPointF(19, 11));
        g.drawLine(QPointF(15, 15), QPointF(19, 11));
        break;
    }
    case 2: // 隐藏: an eye
        g.drawEllipse(QRectF(2, 6, 18, 10));
        g.setBrush(ink);
        g.drawEllipse(QRectF(8, 8, 6, 6));
        break;
    case 3: { // 公式: a square root
        QFont f(QStringLiteral("Serif"));
        f.setPixelSize(12);
        f.setItalic(true);
        g.setFont(f);
        g.drawLine(QPointF(2, 12), QPointF(5, 18));
        g.drawLine(QPointF(5, 18), QPointF(9, 4));
        g.drawLine(QPointF(9, 4), QPointF(20, 4));
        g.drawText(QRectF(9, 5, 12, 14), Qt::AlignCenter, QStringLiteral("x"));
        break;
    }
    case 10: // 取消: a crossed pen
        g.drawLine(QPointF(5, 17), QPointF(17, 5));
        g.setPen(QPen(red, 2, Qt::SolidLine, Qt::RoundCap));
        g.drawEllipse(QRectF(3, 3, 16, 16));
        g.drawLine(QPointF(5, 5), QPointF(17, 17));
        break;
    case 11: { // 曲线
        QPainterPath p(QPointF(3, 15));
        p.cubicTo(QPointF(7, 2), QPointF(12, 22), QPointF(19, 6));
        g.drawPath(p);
        break;
    }
    case 12: // 直线
        g.drawLine(QPointF(4, 18), QPointF(18, 4));
        break;
    case 13: // 箭头
        g.drawLine(QPointF(4, 18), QPointF(18, 4));
        g.drawLine(QPointF(18, 4), QPointF(11, 5));
        g.drawLine(QPointF(18, 4), QPointF(17, 11));
        break;
    case 14: // 三角
        g.drawPolygon(QPolygonF({QPointF(4, 4), QPointF(4, 18), QPointF(18, 18)}));
        break;
    case 15: // 椭圆
        g.drawEllipse(box);
        break;
    case 16: // 矩形
        g.drawRect(box);
        break;
    case 17: // 圆角
        g.drawRoundedRect(box, 4, 4);
        break;
    case 18: // 擦除
        g.setBrush(QColor(250, 250, 250));
        g.drawRoundedRect(QRectF(3, 8, 16, 8), 2, 2);
        g.setBrush(QColor(240, 150, 160));
        g.drawRoundedRect(QRectF(3, 8, 6, 8), 2, 2);
        break;
    case 19: { // 标注
        QFont f(QStringLiteral("Sans"));
        f.setPixelSize(16);
        f.setBold(true);
        g.setFont(f);
        g.drawText(QRectF(0, 0, kIcon, kIcon), Qt::AlignCenter, QStringLiteral("A"));
        break;
    }
    case 20: // 颜色
        g.setPen(Qt::NoPen);
        g.setBrush(red);
        g.drawEllipse(QRectF(3, 3, 9, 9));
        g.setBrush(QColor(40, 160, 60));
        g.drawEllipse(QRectF(10, 3, 9, 9));
        g.setBrush(QColor(40, 90, 220));
        g.drawEllipse(QRectF(6.5, 10, 9, 9));
        break;
    case 21: { // 字体
        QFont f(QStringLiteral("Serif"));
        f.setPixelSize(17);
        g.setFont(f);
        g.drawText(QRectF(0, 0, kIcon, kIcon), Qt::AlignCenter, QStringLiteral("字"));
        break;
    }
    default:
        break;
    }
    return img;
}

// Buttons of the drawing toolbar by index: caption, picture, tooltip.
const struct
{
    const char* caption;
    int picture;
    const char* tip;
} kTools[] = {{"取消", 10, "收起画笔"}, {"曲线", 11, ""}, {"直线", 12, ""}, {"箭头", 13, ""},
              {"三角", 14, ""},         {"椭圆", 15, ""}, {"矩形", 16, ""}, {"圆角", 17, ""},
              {"擦除", 18, ""},         {"标注", 19, ""}};

void compact(forms::Button* b)
{
    if (auto* t = qobject_cast<QToolButton*>(b->widget())) {
        t->setIconSize(QSize(kIcon, kIcon));
        t->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        t->setStyleSheet(
            QStringLiteral("QToolButton { padding: 1px 3px; }"
                           "QToolButton:checked { background: #cfe0f7; border: 1px solid #6d97d4;"
                           " border-radius: 3px; }"));
    }
}

} // namespace

frmPPT* frmPPT::instance()
{
    auto& w = theStrip();
    if (!w) {
        w = new frmPPT;
        w->Form_Load();
    }
    return w;
}

frmPPT* frmPPT::loaded()
{
    return theStrip();
}

void frmPPT::UnloadWindow()
{
    frmPPT* w = theStrip();
    if (!w)
        return;
    if (basPen::Running()) {
        w->EndShow();
        return;
    }
    theStrip() = nullptr;
    w->hide();
    w->deleteLater();
}

frmPPT::frmPPT()
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    Caption(QStringLiteral("Quilmo演示"));
    forms::Borderless(this, true);
    forms::ShowInTaskbar(this, false);
    buildControls();
}

void frmPPT::buildControls()
{
    ImageList1 = new forms::ImageList(this);
    for (int kind : {1, 2, 3, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21})
        ImageList1->ListImages().Add(0, QStringLiteral("p%1").arg(kind), toolPicture(kind));
    auto image = [this](int kind) {
        const forms::ListImage* li = ImageList1->ListImages().Item(QStringLiteral("p%1").arg(kind));
        return li ? li->Index() : 0;
    };

    Toolbar1 = new forms::Toolbar(this);
    Toolbar1->ImageList(ImageList1);
    Toolbar1->Align(1);
    Toolbar1->Buttons().Add(0, {}, {}, forms::tbrSeparator);
    forms::Button* b = Toolbar1->Buttons().Add(0, QStringLiteral("exit"), QStringLiteral("退出"),
                                               forms::tbrDefault, image(1));
    compact(b);
    Toolbar1->Buttons().Add(0, {}, {}, forms::tbrSeparator);
    b = Toolbar1->Buttons().Add(0, QStringLiteral("hide"), QStringLiteral("隐藏"), forms::tbrDefault,
                                image(2));
    b->ToolTipText(QStringLiteral("隐藏演示画面"));
    compact(b);
    Toolbar1->Buttons().Add(0, {}, {}, forms::tbrSeparator);
    b = Toolbar1->Buttons().Add(0, QStringLiteral("eq"), QStringLiteral("公式"), forms::tbrDefault, image(3));
    b->ToolTipText(QStringLiteral("在演示中使用公式编辑器"));
    compact(b);
    Toolbar1->Buttons().Add(0, {}, {}, forms::tbrSeparator);

    for (int i = 0; i < 2; ++i) {
        auto* c = new controls::FCombo(Toolbar1);
        FCombo1.Add(i, c);
    }
    FCombo1(1)->setToolTip(QStringLiteral("显示的比例大小"));
    FCombo1(0)->setToolTip(QStringLiteral("演示试题的编号"));

    Toolbar2 = new forms::Toolbar(Toolbar1);
    Toolbar2->ImageList(ImageList1);
    for (const auto& t : kTools) {
        b = Toolbar2->Buttons().Add(0, {}, QString::fromUtf8(t.caption), forms::tbrButtonGroup,
                                    image(t.picture));
        if (*t.tip)
            b->ToolTipText(QString::fromUtf8(t.tip));
        compact(b);
    }
    Toolbar2->Buttons().Add(0, {}, {}, forms::tbrSeparator);
    b = Toolbar2->Buttons().Add(0, {}, QStringLiteral("颜色"), forms::tbrDropdown, image(20));
    b->ToolTipText(QStringLiteral("设置作图的前景色"));
    b->ButtonMenus().Add(0, {}, QStringLiteral("设置画笔宽度"))->Enabled(false);
    for (int w = 3; w <= 8; ++w)
        b->ButtonMenus().Add(0, {}, QStringLiteral("%1个单位").arg(w));
    compact(b);
    b = Toolbar2->Buttons().Add(0, {}, QStringLiteral("字体"), forms::tbrDefault, image(21));
    b->ToolTipText(QStringLiteral("设置标注的字体"));
    compact(b);
    Toolbar2->Buttons().Add(0, {}, {}, forms::tbrSeparator);
    Toolbar2->Buttons().Item(1)->Value(true);

    FTextBox1 = new controls::FTextBox(Toolbar1);
    QFont small(QStringLiteral("宋体"));
    small.setPointSizeF(10.5);
    FTextBox1->setFont(small);
    FTextBox1->installEventFilter(this);

    connect(Toolbar1, &forms::Toolbar::ButtonClick, this,
            [this](forms::Button* b) { Toolbar1_ButtonClick(b); });
    connect(Toolbar2, &forms::Toolbar::ButtonClick, this,
            [this](forms::Button* b) { Toolbar2_ButtonClick(b); });
    connect(Toolbar2, &forms::Toolbar::ButtonMenuClick, this,
            [this](forms::ButtonMenu* m) { Toolbar2_ButtonMenuClick(m); });
    for (int i = 0; i < 2; ++i)
        connect(FCombo1(i), &controls::FCombo::Click, this, [this, i] { FCombo1_Click(i); });
}

void frmPPT::placeControls()
{
    Toolbar1->adjustSize();
    const int height = Toolbar1->sizeHint().height();
    const QWidget* last = Toolbar1->Buttons().Item(Toolbar1->Buttons().Count())->widget();
    int x = last->geometry().right() + 6;
    auto place = [&](QWidget* w, int width, int h) {
        w->setGeometry(x, (height - h) / 2, width, h);
        x += width + 6;
    };
    const int comboHeight = FCombo1(0)->sizeHint().height();
    place(FCombo1(1), 74, comboHeight);
    place(FCombo1(0), std::max(forms::ToPixels(1845), 130), comboHeight);
    Toolbar2->adjustSize();
    place(Toolbar2, Toolbar2->sizeHint().width(), std::min(height, Toolbar2->sizeHint().height()));
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const int screenWidth = s ? s->geometry().width() : 1280;
    const int textWidth = std::clamp(screenWidth - x - 6, 120, forms::ToPixels(5175));
    place(FTextBox1, textWidth, FTextBox1->sizeHint().height());
    setFixedSize(std::min(x, screenWidth), height);
}

void frmPPT::Form_Load()
{
    for (int n : {100, 80, 60, 40, 20, 0})
        FCombo1(1)->AddItem(QString::number(340 - n));
    FCombo1(1)->Text(QStringLiteral("280"));
    FTextBox1->Text(QStringLiteral("在此输入标注的文字"));
    FillColor = QColor(0xFF, 0, 0);
    ForeColor = QColor(0xFF, 0, 0);
    Font = QFont(QStringLiteral("宋体"));
    Font.setPointSize(24);
    basPen::PenWidth = 3;
    document_ = std::make_unique<slides::ShowDocument>(nullptr);
    placeControls();
    move(0, 0);
    forms::TopMost(this, true);
}

int frmPPT::zoom() const
{
    return slides::ZoomOf(FCombo1(1)->Text());
}

forms::Button* frmPPT::button(forms::Toolbar* bar, const QString& caption) const
{
    for (int i = 1; i <= bar->Buttons().Count(); ++i)
        if (bar->Buttons().Item(i)->Caption() == caption)
            return bar->Buttons().Item(i);
    return nullptr;
}

void frmPPT::keepOnTop()
{
    if (!isVisible())
        return;
    if (basPen::Overlay* o = basPen::overlay(); o && o->isVisible())
        o->raise();
    raise();
}

bool frmPPT::StartShow(const QStringList& items, int first)
{
    if (items.isEmpty() || basPen::Running())
        return false;
    frmPPT* w = instance();
    w->FCombo1(0)->Clear();
    for (const QString& item : items)
        w->FCombo1(0)->AddItem(item);
    w->FCombo1(0)->ListIndex(std::clamp(first, 0, static_cast<int>(items.size()) - 1));
    // Setting the choice by code raises no event: the first slide is loaded here.
    w->FCombo1_Click(0);
    if (frmMain* m = frmMain::loaded())
        m->hide();
    // A window manager puts the full-screen show above every topmost window but its own
    // transients: the strip belongs to the show's window.
    if (QWidget* show = w->document().document().ActiveWindow().widget()) {
        w->winId();
        show->winId();
        w->windowHandle()->setTransientParent(show->windowHandle());
    }
    w->show();
    w->keepOnTop();
    basPen::RunOverlay();
    return true;
}

bool frmPPT::ShowPaper()
{
    auto& e = Engine();
    if (!e)
        return false;
    // A table of its own: the wizard's table of ticked types must survive the show.
    StringTable rows;
    if (!e->TaKeAnSer(rows)) {
        const frmMain* m = frmMain::loaded();
        const QString paper = m ? m->FTextBox2(0)->Text() : e->ActivWordFile();
        e->msGBoxXP(QStringLiteral("你没有打开——") + paper + basCON::DocKzm, 4, false, QString());
        return false;
    }
    QStringList items;
    for (const QStringList& row : rows)
        if (row.size() >= 3 && !row[0].isEmpty())
            items << row[2] + ':' + row[0];
    return StartShow(items, 0);
}

void frmPPT::FCombo1_Click(int Index)
{
    auto& e = Engine();
    if (!e)
        return;
    word::Application* app = e->GETWord();
    document_ = std::make_unique<slides::ShowDocument>(app);
    const QString name = slides::DocumentName();
    if (!document_->Open(e->sTemPath())) {
        e->msGBoxXP(QStringLiteral("无法打开演示文档“") + name + QStringLiteral("”，不能演示。"), 4, false,
                    QString());
        return;
    }
    if (Index == 1) {
        document_->Layout(zoom());
    } else {
        slides::Slide slide;
        frmMain* m = frmMain::loaded();
        const QString text = FCombo1(0)->Text();
        int32_t number = 0;
        const QString question = e->TempDoc(1), answer = e->TempDoc(2);
        if (!slides::SlideNumber(text, &number)) {
            slide.failure = QStringLiteral("幻灯“") + text + QStringLiteral("”没有试题编号，无法显示。");
        } else if (!m || question.isEmpty()) {
            slide.failure = QStringLiteral("没有打开题库，无法显示编号为") + QString::number(number) +
                            QStringLiteral("的试题。");
        } else {
            // What an earlier question left must not pass for this one.
            QFile::remove(question);
            QFile::remove(answer);
            const bool hasAnswer = e->ReadToFile(number, m->AnswerBoxes, m->sbStatusBar);
            if (e->ReadRefused() || !QFile::exists(question)) {
                slide.failure = QStringLiteral("无法显示编号为") + QString::number(number) +
                                QStringLiteral("的试题，它已不在题库中或其文档已损坏。");
            } else {
                slide.question = question;
                if (hasAnswer && QFile::exists(answer))
                    slide.answer = answer;
                for (const controls::TestAn* box : m->AnswerBoxes)
                    slide.answers << (box ? box->Value() : QString());
            }
        }
        document_->Fill(slide, zoom());
    }
    basPen::ShowChanged();
    keepOnTop();
}

void frmPPT::Toolbar1_ButtonClick(forms::Button* b)
{
    if (!b)
        return;
    const QString caption = b->Caption();
    if (caption == QStringLiteral("退出")) {
        EndShow();
    } else if (caption == QStringLiteral("隐藏")) {
        document_->ToggleWindow();
        basPen::ShowChanged();
        keepOnTop();
    } else if (caption == QStringLiteral("公式")) {
        // The pen's window would cover the editor and its frozen picture hide the new equation.
        if (forms::Button* cancel = Toolbar2->Buttons().Item(1); cancel && !cancel->Value())
            Toolbar2_ButtonClick(cancel);
        if (!document_->InsertEquation())
            if (auto& e = Engine())
                e->msGBoxXP(QStringLiteral("无法在演示文档中插入公式。"), 4, false, QString());
        keepOnTop();
    }
}

void frmPPT::Toolbar2_ButtonClick(forms::Button* b)
{
    if (!b)
        return;
    const int index = b->Index();
    if (index >= 1 && index <= 10)
        for (int i = 1; i <= 10; ++i)
            Toolbar2->Buttons().Item(i)->Value(i == index);
    auto& e = Engine();
    if (index == 1) {
        basPen::ShowOverlay(false);
        if (e)
            if (word::Application* app = e->GETWord()) {
                app->ScreenRefresh();
                app->ScreenUpdating(true);
            }
    } else if (index >= 2 && index <= 10) {
        basPen::PenTool = static_cast<int16_t>(index - 2);
        basPen::ShowOverlay(true);
    } else if (index == 12) {
        if (e) {
            const int32_t c = e->SelectColor(forms::hWnd(this), forms::RGBValue(FillColor), false, true);
            if (c != -1)
                FillColor = forms::FromRGBValue(c);
        }
        keepOnTop();
    } else if (index == 13) {
        CLogFont::Instance().mFont();
        keepOnTop();
    }
}

void frmPPT::Toolbar2_ButtonMenuClick(forms::ButtonMenu* menu)
{
    if (!menu || menu->Text().isEmpty())
        return;
    const int width = menu->Text().left(1).toInt();
    if (width >= 3 && width <= 8)
        basPen::PenWidth = static_cast<int16_t>(width);
}

void frmPPT::FTextBox1_MouseDown()
{
    FTextBox1->Text(QString());
}

bool frmPPT::eventFilter(QObject* o, QEvent* e)
{
    if (o == FTextBox1 && e->type() == QEvent::MouseButtonPress)
        FTextBox1_MouseDown();
    return Form::eventFilter(o, e);
}

void frmPPT::EndShow()
{
    if (ending_)
        return;
    ending_ = true;
    if (frmMain* m = frmMain::loaded()) {
        m->show();
        m->update();
        // The answer boxes held the slides' answers: the pane's question gets its own back.
        if (forms::ListItem* row = m->LVew->SelectedItem())
            m->ShowQuestion(row->Index());
        else
            m->ClearQuestion(false);
    }
    document_->End();
    basPen::CloseOverlay();
    basPen::PenTool = basPen::NoTool;
    if (theStrip() == this)
        theStrip() = nullptr;
    hide();
    // The teacher comes back to the main window, in front of the papers and taking the keys, once
    // the show's windows have gone (the window manager hands the focus on as each one goes).
    if (frmMain* m = frmMain::loaded()) {
        m->raise();
        m->activateWindow();
    }
    deleteLater();
}

void frmPPT::closeEvent(QCloseEvent* e)
{
    // However the strip is closed, the show ends with it.
    EndShow();
    e->accept();
}
