#include "resources/frmFuHaoHB.h"

#include "engine/Engine.h"
#include "engine/clsRegEx.h"
#include "platform/forms/twips.h"
#include "platform/present/application.h"
#include "platform/present/presentation.h"
#include "platform/present/shapes.h"
#include "platform/present/text.h"
#include "platform/present/window.h"
#include "platform/word/application.h"
#include "platform/word/document.h"
#include "platform/word/format.h"
#include "platform/word/selection.h"
#include "resources/basCONHB.h"

#include <QPointer>
#include <QTabBar>

namespace {
QPointer<frmFuHaoHB> g_palette;
const QString kSection = QStringLiteral("常用符号");
const QString kExit = QStringLiteral("退出");
constexpr int kTemplLeft = 0, kTemplTop = 360, kTemplW = 450, kTemplH = 450; // twips
constexpr int kTabTop = 0, kTabHeight = 375;
} // namespace

std::function<bool()> frmFuHaoHB::TargetIsWord;
std::function<std::shared_ptr<present::Application>()> frmFuHaoHB::Presentation;

frmFuHaoHB* frmFuHaoHB::Load(QWidget* owner)
{
    if (!g_palette)
        g_palette = new frmFuHaoHB(owner);
    g_palette->show();
    g_palette->raise();
    return g_palette;
}

frmFuHaoHB* frmFuHaoHB::loaded()
{
    return g_palette;
}

void frmFuHaoHB::UnloadWindow()
{
    if (g_palette)
        g_palette->deleteLater();
    g_palette = nullptr;
}

QString frmFuHaoHB::TabFont(const QString& caption)
{
    if (caption == QStringLiteral("英标"))
        return QStringLiteral("Kingsoft Phonetic Plain");
    if (caption == QStringLiteral("希腊"))
        return QStringLiteral("Symbol");
    return QStringLiteral("宋体");
}

QRect frmFuHaoHB::ButtonRect(int i, const QRect& templ)
{
    // The horizontal step is the button's height, as the palette has always been laid out.
    return {(i % 10) * templ.height(), (i / 10) * templ.height() + templ.top(), templ.width(),
            templ.height()};
}

int frmFuHaoHB::WindowHeight(int m, int buttonHeight, int tabTop, int tabHeight)
{
    return (m / 10 + 2) * buttonHeight + tabTop + tabHeight + 150;
}

frmFuHaoHB::frmFuHaoHB(QWidget* owner) : forms::Form(owner)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    Caption(QStringLiteral("插入符号"));
    ClientSize(4605, 2520);
    TabStrip1 = new QTabBar(this);
    TabStrip1->setGeometry(forms::ToPixels(0, kTabTop, 4575, kTabHeight));
    TabStrip1->setExpanding(false);
    auto* b = new QPushButton(this);
    b->setGeometry(forms::ToPixels(kTemplLeft, kTemplTop, kTemplW, kTemplH));
    QFont f(QStringLiteral("宋体"));
    f.setPointSizeF(10.5);
    b->setFont(f);
    b->hide();
    coMfh << b;
    connect(b, &QPushButton::clicked, this, [this] { coMfh_Click(0); });
    connect(TabStrip1, &QTabBar::tabBarClicked, this, [this](int i) {
        TabStrip1->setCurrentIndex(i);
        TabStrip1_Click();
    });
    Form_Load();
    forms::CenterOnScreen(this);
}

void frmFuHaoHB::Form_Load()
{
    QStringList keys{QString()};
    int n = 0;
    if (auto& e = Engine())
        n = e->GetSection(kSection, keys, basCONHB::IniPath);
    QSignalBlocker block(TabStrip1);
    // The section's last key gets no tab.
    for (int k = 1; k <= n - 1 && k < keys.size(); ++k)
        TabStrip1->addTab(keys[k]);
    TabStrip1->addTab(kExit);
    TabStrip1->setCurrentIndex(0);
    const int tabW = TabStrip1->tabRect(0).width();
    // Never narrower than a row of ten buttons, which the tab widths alone can be.
    setFixedWidth(std::max(int(tabW * (n >= 2 ? n + 0.5 : 1.5)), forms::ToPixels(10 * kTemplH + 150)));
    TabStrip1->setFixedWidth(width());
    if (TabStrip1->tabText(0) != kExit)
        TabStrip1_Click();
}

void frmFuHaoHB::TabStrip1_Click()
{
    const QString caption = TabStrip1->tabText(TabStrip1->currentIndex());
    if (caption == kExit) {
        close();
        return;
    }
    FillSymbols(TabFont(caption));
}

void frmFuHaoHB::FillSymbols(const QString& fontName)
{
    while (coMfh.size() > 1)
        delete coMfh.takeLast();
    QPushButton* t = coMfh[0];
    QFont f = t->font();
    f.setFamily(fontName);
    f.setPointSizeF(10.5);
    t->setFont(f);
    const QString caption = TabStrip1->tabText(TabStrip1->currentIndex());
    QString s = QStringLiteral("0");
    if (auto& e = Engine())
        s = e->ReadIni(kSection, caption, basCONHB::IniPath);
    const QRect templ(kTemplLeft, kTemplTop, kTemplW, kTemplH);
    for (int i = 0; i < s.size(); ++i) {
        QPushButton* b = i == 0 ? t : new QPushButton(this);
        if (i > 0) {
            b->setFont(f);
            coMfh << b;
            connect(b, &QPushButton::clicked, this, [this, i] { coMfh_Click(i); });
        }
        const QRect r = ButtonRect(i, templ);
        b->setGeometry(forms::ToPixels(r.left(), r.top(), r.width(), r.height()));
        b->setText(s.mid(i, 1));
        b->show();
    }
    if (s.isEmpty())
        t->hide();
    setFixedHeight(forms::ToPixels(WindowHeight(int(s.size()), kTemplH, kTabTop, kTabHeight)));
    Caption(QStringLiteral("插入符号-") + caption);
}

void frmFuHaoHB::coMfh_Click(int Index)
{
    if (Index < 0 || Index >= coMfh.size())
        return;
    const QString c = coMfh[Index]->text();
    const QString font = coMfh[Index]->font().family();
    lastError.clear();
    const bool toWord = !TargetIsWord || TargetIsWord();
    const bool ok = toWord ? insertIntoWord(c, font) : insertOntoSlide(c, font);
    if (!ok)
        if (auto& e = Engine())
            e->msGBoxXP(QStringLiteral("符号“%1”没有插入：%2").arg(c, lastError), 2);
}

bool frmFuHaoHB::insertIntoWord(const QString& c, const QString& font)
{
    auto& e = Engine();
    word::Application* app = basCONHB::WordObj;
    if (!app || !app->Running()) {
        // Word was closed meanwhile: the engine's running one carries on.
        app = e ? e->GETWord() : nullptr;
        basCONHB::WordObj = app;
    }
    word::Document doc = app ? app->ActiveDocument() : word::Document();
    if (doc.IsNull()) {
        lastError = QStringLiteral("文字处理程序里没有打开的文档。");
        return false;
    }
    doc.Activate();
    word::Selection sel = app->Selection();
    if (!sel.InsertAfter(c)) {
        lastError = QStringLiteral("文档不接受插入。");
        return false;
    }
    sel.Font().Name(font);
    sel.Collapse(word::wdCollapseEnd);
    return true;
}

bool frmFuHaoHB::insertOntoSlide(const QString& c, const QString& font)
{
    std::shared_ptr<present::Application> ppt = Presentation ? Presentation() : nullptr;
    if (!ppt) {
        lastError = QStringLiteral("演示程序没有运行。");
        return false;
    }
    present::DocumentWindow w = ppt->ActiveWindow();
    present::TextRange r = w.Selection().TextRange();
    if (!r.IsNull()) {
        present::TextRange added = r.InsertAfter(c);
        if (!added.IsNull()) {
            added.Font().Name(font);
            return true;
        }
    }
    // No text selected: a text box of its own on the slide in view.
    present::Slide slide = w.Selection().SlideRange();
    if (slide.IsNull()) {
        lastError = QStringLiteral("没有选中幻灯片。");
        return false;
    }
    present::Shape box = slide.Shapes().AddTextbox(1, 40, 40, 200, 30);
    if (box.IsNull()) {
        lastError = QStringLiteral("幻灯片上无法添加文本框。");
        return false;
    }
    box.Select();
    present::TextRange t = box.TextFrame().TextRange();
    present::TextRange added = t.InsertAfter(c);
    if (added.IsNull()) {
        lastError = QStringLiteral("文本框不接受插入。");
        return false;
    }
    added.Font().Name(font);
    return true;
}
