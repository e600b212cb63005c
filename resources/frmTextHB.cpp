#include "resources/frmTextHB.h"

#include "engine/Engine.h"
#include "engine/clsRegEx.h"
#include "platform/win/vb.h"
#include "platform/word/application.h"
#include "platform/word/document.h"
#include "platform/word/selection.h"
#include "platform/word/shapes.h"
#include "platform/word/view.h"
#include "platform/word/window.h"
#include "resources/basCONHB.h"
#include "resources/basTestHB.h"
#include "resources/figuresHB.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>

namespace {
QPointer<frmTextHB> g_window;

bool dashTicked()
{
    return g_window && g_window->Check1[1] && g_window->Check1[1]->isChecked();
}
} // namespace

frmTextHB* frmTextHB::Load(QWidget* owner)
{
    if (!g_window)
        g_window = new frmTextHB(owner);
    basTestHB::DashLastShape = dashTicked;
    g_window->show();
    g_window->raise();
    return g_window;
}

frmTextHB* frmTextHB::loaded()
{
    return g_window;
}

void frmTextHB::UnloadWindow()
{
    if (g_window)
        g_window->deleteLater();
    g_window = nullptr;
}

frmTextHB::frmTextHB(QWidget* owner) : forms::Form(owner)
{
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    Caption(QStringLiteral("理科工具"));
    ClientSize(3120, 4590);
    forms::FixedDialogBorder(this);
    const int W = width();
    TabStrip1 = new QTabBar(this);
    for (const char* t : {"正弦", "方格", "标注"})
        TabStrip1->addTab(QString::fromUtf8(t));
    TabStrip1->setGeometry(4, 4, W - 8, 26);
    for (int i = 0; i < 3; ++i) {
        Frame1[i] = new QFrame(this);
        Frame1[i]->setFrameShape(QFrame::StyledPanel);
        Frame1[i]->setGeometry(4, 32, W - 8, height() - 80);
    }
    auto edit = [&](int i, QWidget* page, const QString& text, const QString& tip, int y) {
        Text1[i] = new QLineEdit(text, page);
        Text1[i]->setToolTip(tip);
        Text1[i]->setGeometry(70, y, W - 90, 24);
        auto* l = new QLabel(tip, page);
        l->setGeometry(6, y, 62, 24);
        Text1[i]->installEventFilter(this);
    };
    auto check = [&](int i, QWidget* page, const QString& text, int y) {
        Check1[i] = new QCheckBox(text, page);
        Check1[i]->setGeometry(6, y, W - 20, 24);
    };
    // 正弦
    const int starts[3][3] = {{0, 180, 0}, {270, 720, 540}, {1, 10, 5}};
    const char* tips[3] = {"初角", "末角", "幅值"};
    const char* captions[3] = {"0°", "540°", "5"};
    for (int i = 0; i < 3; ++i) {
        HScroll1[i] = new QScrollBar(Qt::Horizontal, Frame1[0]);
        HScroll1[i]->setRange(starts[i][0], starts[i][1]);
        HScroll1[i]->setValue(starts[i][2]);
        HScroll1[i]->setSingleStep(1);
        HScroll1[i]->setPageStep(1);
        HScroll1[i]->setToolTip(QString::fromUtf8(tips[i]));
        HScroll1[i]->setGeometry(6, 8 + 34 * i, W - 70, 20);
        Label2[i] = new QLabel(QString::fromUtf8(captions[i]), Frame1[0]);
        Label2[i]->setToolTip(QString::fromUtf8(tips[i]));
        Label2[i]->setGeometry(W - 60, 8 + 34 * i, 48, 20);
        connect(HScroll1[i], &QScrollBar::valueChanged, this,
                [this, i](int v) { Label2[i]->setText(QString::number(v)); });
    }
    edit(0, Frame1[0], QStringLiteral("t/s"), QStringLiteral("横轴"), 112);
    edit(1, Frame1[0], QStringLiteral("y/m"), QStringLiteral("纵轴"), 142);
    check(1, Frame1[0], QStringLiteral("生成虚线"), 176);
    check(2, Frame1[0], QStringLiteral("不生成轴"), 204);
    // 方格
    Combo1[1] = new QComboBox(Frame1[1]);
    Combo1[1]->setGeometry(70, 8, W - 90, 24);
    (new QLabel(QStringLiteral("格数"), Frame1[1]))->setGeometry(6, 8, 62, 24);
    edit(2, Frame1[1], QStringLiteral("U/V"), QStringLiteral("纵轴"), 40);
    edit(3, Frame1[1], QStringLiteral("1.0"), QStringLiteral("纵轴起始值"), 70);
    edit(4, Frame1[1], QStringLiteral("I/A"), QStringLiteral("横轴"), 100);
    edit(5, Frame1[1], QStringLiteral("0.1"), QStringLiteral("横轴起始值"), 130);
    check(3, Frame1[1], QStringLiteral("不生成坐标轴"), 164);
    // 标注
    const char* options[4] = {"===双虚线", "---单虚线", "-→单箭头", "双箭头可逆"};
    for (int i = 0; i < 4; ++i) {
        Option2[i] = new QRadioButton(QString::fromUtf8(options[i]), Frame1[2]);
        Option2[i]->setGeometry(6, 6 + 26 * i, W - 20, 24);
    }
    Option2[0]->setChecked(true);
    Combo1[0] = new QComboBox(Frame1[2]);
    Combo1[0]->setGeometry(6, 116, W - 20, 24);
    connect(Combo1[0], &QComboBox::activated, this, [this] { Combo1_Click(0); });
    edit(6, Frame1[2], QString(), QStringLiteral("上标"), 150);
    edit(7, Frame1[2], QString(), QStringLiteral("下标"), 180);

    const char* cmd[2] = {"退出(&E)", "确定(&Y)"};
    for (int i = 0; i < 2; ++i) {
        Command1[i] = new QPushButton(QString::fromUtf8(cmd[i]), this);
        Command1[i]->setGeometry(i == 0 ? 8 : W / 2 + 4, height() - 42, W / 2 - 12, 34);
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    connect(TabStrip1, &QTabBar::tabBarClicked, this, [this](int i) {
        TabStrip1->setCurrentIndex(i);
        TabStrip1_Click();
    });
    Form_Load();
    // One page at a time from the start, not the three on top of each other.
    TabStrip1_Click();
    forms::CenterOnScreen(this);
}

void frmTextHB::Form_Load()
{
    QString phrases = QStringLiteral("0");
    if (auto& e = Engine())
        phrases = e->ReadIni(QStringLiteral("常用符号"), QStringLiteral("标注"), basCONHB::IniPath);
    Combo1[0]->addItems(phrases.split(QStringLiteral("，")));
    for (int n = 4; n <= 10; ++n)
        Combo1[1]->addItem(QString::number(n));
    Combo1[0]->setCurrentIndex(0);
    Combo1[1]->setCurrentIndex(0);
    Text1[7]->clear();
}

bool frmTextHB::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress)
        for (int i = 0; i < 8; ++i)
            if (o == Text1[i])
                lastUpper = i == 6;
    return forms::Form::eventFilter(o, e);
}

void frmTextHB::TabStrip1_Click()
{
    for (int i = 0; i < 3; ++i)
        Frame1[i]->setVisible(TabStrip1->currentIndex() == i);
}

void frmTextHB::Combo1_Click(int Index)
{
    if (Index != 0)
        return;
    QLineEdit* target = lastUpper ? Text1[6] : Text1[7];
    target->setText(Combo1[0]->currentText() + target->text());
}

void frmTextHB::Command1_Click(int Index)
{
    if (Index == 0) {
        close();
        return;
    }
    QString why;
    if (!DrawFigure(&why) && !why.isEmpty())
        if (auto& e = Engine())
            e->msGBoxXP(QStringLiteral("图形没有画成：") + why, 2);
}

bool frmTextHB::DrawFigure(QString* error)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    word::Application* app = nullptr;
    if (auto& e = Engine())
        app = e->GETWord();
    if (!app) {
        QApplication::restoreOverrideCursor();
        if (error)
            *error = QStringLiteral("文字处理程序没有运行。");
        return false;
    }
    basCONHB::WordObj = app;
    word::Document doc = app->ActiveDocument();
    if (doc.IsNull()) {
        QApplication::restoreOverrideCursor();
        if (error)
            *error = QStringLiteral("没有打开的文档。");
        return false;
    }
    app->ScreenUpdating(false);
    doc.ActiveWindow().View().Type(word::wdPrintView);
    basTestHB::ClearShapeNames();
    word::Selection sel = app->Selection();
    sel.HomeKey();
    bool ok = true;
    QString why;
    switch (TabStrip1->currentIndex() + 1) {
    case 3: {
        int option = -1;
        for (int i = 0; i < 4; ++i)
            if (Option2[i]->isChecked())
                option = i;
        figuresHB::Draw(figuresHB::Mark(option, Text1[6]->text(), Text1[7]->text(), sel.Font().Size()), sel);
        ok = basTestHB::GroupAtCursor(sel, 0, &why);
        break;
    }
    case 2: {
        figuresHB::GridInput in;
        in.units = Combo1[1]->currentText();
        in.yTitle = Text1[2]->text();
        in.yUnit = Text1[3]->text();
        in.xTitle = Text1[4]->text();
        in.xUnit = Text1[5]->text();
        in.noLabels = Check1[3]->isChecked();
        figuresHB::Draw(figuresHB::Grid(in), sel);
        ok = basTestHB::GroupAtCursor(sel, 0, &why);
        break;
    }
    case 1: {
        figuresHB::SineInput in;
        in.start = HScroll1[0]->value();
        in.span = HScroll1[1]->value();
        in.amplitude = HScroll1[2]->value();
        in.xTitle = Text1[0]->text();
        in.yTitle = Text1[1]->text();
        in.noAxes = Check1[2]->isChecked();
        figuresHB::Draw(figuresHB::Sine(in), sel);
        ok = basTestHB::GroupAtCursor(sel, 1, &why);
        break;
    }
    default:
        break;
    }
    app->ScreenUpdating(true);
    QApplication::restoreOverrideCursor();
    if (!ok && error)
        *error = why;
    return ok;
}
