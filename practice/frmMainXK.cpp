#include "practice/frmMainXK.h"

#include "bankwin/bankwin.h"
#include "engine/Engine.h"
#include "engine/Startup.h"
#include "platform/forms/doevents.h"
#include "platform/forms/vbtypes.h"
#include "platform/win/vb.h"
#include "practice/basCONXK.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

namespace {

QPointer<frmMainXK>& theWindow()
{
    static QPointer<frmMainXK> w;
    return w;
}

QColor rgb(int32_t value)
{
    return forms::FromRGBValue(value);
}

void paint(QWidget* w, const QColor& back, const QColor& fore)
{
    QPalette pal = w->palette();
    if (back.isValid()) {
        pal.setColor(QPalette::Window, back);
        w->setAutoFillBackground(true);
    }
    if (fore.isValid())
        pal.setColor(QPalette::WindowText, fore);
    w->setPalette(pal);
}

// The toolbar: caption, tooltip, style, picture, button menu.
struct ToolRow
{
    const char* caption;
    const char* tip;
    int style;
    int16_t png;
    std::initializer_list<const char*> menu;
};

const ToolRow kToolbar[15] = {
    {"退出", "退出关闭WORD", 0, 2012, {}},
    {"打开", "打开新的学科", 0, 2002, {}},
    {"", "", forms::tbrSeparator, 0, {}},
    {"自学", "自己查找章节或套题自学", 0, 2003, {}},
    {"练习", "自己查找章节或套题练习", 0, 2001, {}},
    {"测试", "设置自动组合试题的属性", 0, 2007, {}},
    {"", "", forms::tbrSeparator, 0, {}},
    {"组卷", "自动组合成在线测试试卷", 0, 2008, {}},
    {"答案",
     "练习当中有第一卷解析或第二卷答案进行显示",
     forms::tbrDropdown,
     2009,
     {"生成WORD段落答案", "生成WORD表格答案", "-", "生成WORD答题卷", "-", "将组合的试卷输出到WORD"}},
    {"", "", forms::tbrSeparator, 0, {}},
    {"删除", "从题库中删除所选择的试题", 0, 2005, {}},
    {"保存", "保存到数据库", 0, 2006, {}},
    {"", "", forms::tbrSeparator, 0, {}},
    {"整理",
     "将编辑内容整理成标准格式",
     forms::tbrDropdown,
     2010,
     {"嵌入转居中", "嵌入转环绕", "环绕转嵌入", "-", "插入编号域"}},
    {"公式",
     "插入Word公式",
     forms::tbrDropdown,
     2011,
     {"定义分式", "定义根式", "定义上下标", "-", "撤销", "恢复", "上标", "下标"}},
};

} // namespace

frmMainXK* frmMainXK::instance()
{
    auto& w = theWindow();
    if (!w) {
        w = new frmMainXK;
        w->Form_Load();
    }
    return w;
}

frmMainXK* frmMainXK::loaded()
{
    return theWindow();
}

void frmMainXK::UnloadWindow()
{
    if (frmMainXK* w = theWindow()) {
        theWindow() = nullptr;
        w->hide();
        w->deleteLater();
    }
}

frmMainXK::frmMainXK()
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    Caption(QStringLiteral("Quilmo-练习精灵"));
    client_->installEventFilter(this);
    panelSpecs_ = {{"ZhangJ", 0.3, "题库查询章节"},
                   {"TiShi", 0.4, "题库查询状态"},
                   {"TingANDZhuTi", 0.1, "题库查询题型和能力"},
                   {"TaoTi", 0.2, "套题文件名"}};
    tabFraction_ = 0.45;
    buildControls();
    buildWizard();
    buildPractice();
    buildToolbar();
    connectEvents();
    resize(1000, 680);
}

frmMainXK::~frmMainXK()
{
    PngLoader.reset();
}

void frmMainXK::buildControls()
{
    buildSharedControls();
    TabStrip1->Tabs().Add(0, QStringLiteral("TabZJ"), QStringLiteral("章节"));
    TabStrip1->Tabs().Add(0, QStringLiteral("TabLY"), QStringLiteral("套题"));
    paint(Frame2, rgb(0x00008000), QColor());
    Frame2->setFlat(true);
    for (int i : {0, 1}) {
        QPalette pal = ComboAdd(i)->palette();
        pal.setColor(QPalette::Text, rgb(255));
        pal.setColor(QPalette::Base, rgb(8454016));
        pal.setColor(QPalette::ButtonText, rgb(255));
        ComboAdd(i)->setPalette(pal);
    }
    vkBar1->Color(12937777);
    vkBar1->ShowText(true);
    paint(OLE(2), rgb(0x00FFC0C0), QColor());
    OLE(1)->HostName(QStringLiteral("Quilmo-内容"));
    OLE(2)->HostName(QStringLiteral("Quilmo-答案"));
    HSplitterBar1->BackColor(rgb(0x00FF0000));
    Label1(4)->ForeColor(rgb(255));
    // The lower zone's pointer is the answer pane's mouse icon.
    OLE(2)->MouseIcon(downArrow());
    auto* ok = new controls::XPButton(Picture2);
    ok->Caption(QStringLiteral("确定"));
    ok->Move(1785, 20, 615, 405);
    ok->Visible(false);
    XPButtOK.Add(0, ok);

    munWindowS = new QMenu(QStringLiteral("编辑窗口"), this);
    munWindow = new forms::MenuArray(munWindowS, this);
    const char* items[] = {"编辑内容", "关闭编辑", "-", "打开文档", "-", "粘贴内容"};
    for (int i = 0; i < 6; ++i)
        munWindow->Add(i + 1, QString::fromUtf8(items[i]), true);
}

void frmMainXK::buildWizard()
{
    Frame1 = new forms::Frame(client_);
    Frame1->Caption(QStringLiteral("向导组卷与属性设置"));
    Frame1->Visible(false);
    paint(Frame1, rgb(0x0080FF80), rgb(0x00FF0000));
    const QFont song(QStringLiteral("宋体"), 10);
    const QColor magenta = rgb(0x00FF00FF);
    const struct
    {
        int index, left, top, width, height;
        const char* text;
        bool magenta;
    } labels[] = {
        {10, 120, 240, 1470, 210, "第一：基本设置", true},
        {5, 840, 1080, 3420, 255, "", false},
        {9, 120, 2760, 4770, 420,
         "第四：勾选题型(列表顺序是出题或游览的顺序,你可通过右击菜单上移或下移来改变顺序)", true},
        {1, 5160, 240, 4410, 210, "第二：勾选章节(在最左侧章节列表框进行勾选)", true},
        {8, 5160, 600, 4770, 420,
         "第三：勾选能力(列表顺序是出题或游览的顺序,你可通过右击菜单上移或下移来改变顺序)", true},
        {12, 5160, 3360, 3150, 210, "第五：在工具条当中点击《组卷》", true},
        {2, 5160, 3840, 4320, 180, "模糊直接组卷：按上面步骤的选择条件自动组合到试卷", false},
        {7, 5160, 4200, 3690, 180, "注意1：在组卷时请不要点击窗口以免出现差错", false},
        {3, 5160, 4560, 4050, 180, "注意2：只有进行前面四步后才能《模糊直接组卷》", false},
        {6, 5160, 5280, 3870, 180, "注意4：导出第一卷解析请使用《生成段落答案》", false},
        {11, 120, 6240, 9720, 180,
         "章节导出或套题导出：点击某章节或某套题，然后在游览表框中看到查询结果，再点击工具条《游览》即可随机"
         "导出！",
         false},
        {0, 120, 6600, 9540, 180,
         "人工导出：点击某章节或某套题，当在游览区点击查看到合适试题就点击工具条《人工》即可归类发送到文档当"
         "中！",
         false},
    };
    for (const auto& l : labels) {
        auto* label = new forms::Label(Frame1);
        label->Caption(QString::fromUtf8(l.text));
        label->BackStyle(0);
        if (l.magenta) {
            label->ForeColor(magenta);
            label->setFont(song);
        } else {
            label->ForeColor(l.index == 5 ? rgb(255) : QColor(Qt::black));
        }
        label->setWordWrap(l.height > 300);
        // Heights leave room for the CJK fonts, which are taller than the design's.
        label->Move(l.left, l.top, l.width, std::max(l.height, 260));
        Label1.Add(l.index, label);
    }
    for (int i = 1; i <= 2; ++i) {
        auto* box = new forms::CheckBox(Frame1);
        QPalette pal = box->palette();
        pal.setColor(QPalette::WindowText, rgb(255));
        box->setPalette(pal);
        ChePZ.Add(i, box);
    }
    ChePZ(1)->Caption(QStringLiteral("勾选插入来源，否则不插入！"));
    ChePZ(1)->Move(120, 520, 3060, 260);
    ChePZ(1)->Value(1);
    ChePZ(2)->Caption(QStringLiteral("勾选是游览选择导出，否则是游览全部导出！"));
    ChePZ(2)->Move(120, 800, 4860, 260);
    ChePZ(2)->Value(1);
    HScroll1 = new forms::HScrollBar(Frame1);
    HScroll1->Min(0);
    HScroll1->Max(300);
    HScroll1->SmallChange(2);
    HScroll1->LargeChange(10);
    HScroll1->Move(120, 1320, 4860, 255);
    // The boxes are as tall as their font needs; the paper's head (学号、姓名、班级) takes a
    // smaller one so that the whole of it shows.
    QFont head = song;
    head.setPointSize(8);
    for (int i = 0; i < 2; ++i) {
        auto* t = new controls::FTextBox(Frame1);
        t->Move(120, i == 0 ? 1680 : 2070, 4170, i == 0 ? 375 : 465);
        t->setFont(i == 0 ? song : head);
        FTextBox2.Add(i, t);
    }
    FTextBox2(0)->ToolTipText(QStringLiteral("导出文件的试卷名"));
    FTextBox2(1)->ToolTipText(QStringLiteral("导出文件的试卷头"));
    XPButton2 = new controls::XPButton(Frame1);
    XPButton2->Caption(QStringLiteral("保存"));
    XPButton2->Move(4320, 1560, 675, 975);
    TxList = new forms::ListView(Frame1);
    for (const char* h : {"题型", "分值", "试题数", "是否一卷", "默认能力"})
        TxList->ColumnHeaders().Add(0, {}, QString::fromUtf8(h));
    TxList->Move(120, 3240, 4770, 2775);
    ztList = new forms::ListView(Frame1);
    ztList->ColumnHeaders().Add(0, {}, QStringLiteral("能力"));
    ztList->Move(5160, 1080, 4770, 2160);
    for (forms::ListView* l : {ztList, TxList})
        l->Checkboxes(true);
    // The steps above the two lists take the lines their text needs; each list starts below.
    for (auto [step, list] : {std::pair{Label1(8), ztList}, std::pair{Label1(9), TxList}}) {
        step->resize(step->width(), std::max(step->height(), step->heightForWidth(step->width())));
        const int bottom = step->geometry().bottom() + 1;
        if (list->y() < bottom)
            list->setGeometry(list->x(), bottom, list->width(), list->height() - (bottom - list->y()));
    }
}

void frmMainXK::buildPractice()
{
    FrameXK = new forms::Frame(client_);
    FrameXK->Caption(QStringLiteral("自主练习向导与状态"));
    paint(FrameXK, QApplication::palette().color(QPalette::Highlight).lighter(190), rgb(255));
    FrameXK->Visible(false);
    auto* da = new forms::Label(FrameXK);
    da->Move(3120, 240, 525, 225);
    da->ForeColor(rgb(0x0000FF00));
    da->BackStyle(0);
    da->adjustSize();
    LabDa.Add(0, da);
    auto* an = new forms::Label(FrameXK);
    an->Move(240, 360, 90, 180);
    an->ForeColor(rgb(0x0000FF00));
    an->BackStyle(0);
    an->adjustSize();
    an->Visible(false);
    LabAN.Add(0, an);
}

void frmMainXK::buildToolbar()
{
    for (const ToolRow& r : kToolbar) {
        forms::Button* b = tbToolBar->Buttons().Add(0, {}, QString::fromUtf8(r.caption), r.style);
        if (!b)
            continue;
        if (*r.tip)
            b->ToolTipText(QString::fromUtf8(r.tip));
        // Buttons as wide as their 60-pixel pictures, which the tab strip's width is taken from.
        if (r.style != forms::tbrSeparator && b->widget())
            b->widget()->setMinimumWidth(62);
        for (const char* m : r.menu)
            b->ButtonMenus().Add(0, {}, QString::fromUtf8(m));
    }
    tbToolBar->ImageList(imImageList[2]);
}

void frmMainXK::connectEvents()
{
    connect(tbToolBar, &forms::Toolbar::ButtonClick, this,
            [this](forms::Button* b) { tbToolBar_ButtonClick(b); });
    connect(tbToolBar, &forms::Toolbar::ButtonMenuClick, this,
            [this](forms::ButtonMenu* m) { tbToolBar_ButtonMenuClick(m); });
    ComboAdd.OnEach([this](controls::FCombo* box, int i) {
        connect(box, &controls::FCombo::Click, this, [this, i] { ComboAdd_Click(i); });
        connect(box, &controls::FCombo::LockChanged, this, [this, i](bool) { ComboAdd_LockChanged(i); });
    });
    connectSharedEvents();
    OLE.OnEach([this](word::DocumentPane* pane, int i) {
        connect(pane, &word::DocumentPane::Click, this, [this, i] { OLE_Click(i); });
        connect(pane, &word::DocumentPane::MouseMove, this,
                [this, i](int b, int s, float x, float y) { OLE_MouseMove(i, b, s, x, y); });
        connect(pane, &word::DocumentPane::MouseUp, this,
                [this, i](int b, int s, float x, float y) { OLE_MouseUp(i, b, s, x, y); });
    });
    XPButtOK.OnEach([this](controls::XPButton* b, int i) {
        connect(b, &controls::XPButton::Click, this, [this, i] { XPButtOK_Click(i); });
    });
    connect(Picture2, &forms::PictureBox::MouseMove, this,
            [this](int b, int s, double x, double y) { Picture2_MouseMove(b, s, x, y); });
    // The answer bar's tooltip follows the pointer, not only a drag.
    Picture2->setMouseTracking(true);
    connect(tvwC, &forms::TreeView::NodeCheck, this, [this](forms::Node* n) { tvwC_NodeCheck(n); });
    connect(TxList, &forms::ListView::ItemCheck, this, [this](forms::ListItem* r) { TxList_ItemCheck(r); });
    connect(ztList, &forms::ListView::ItemCheck, this, [this](forms::ListItem* r) { ztList_ItemCheck(r); });
    connect(XPButton2, &controls::XPButton::Click, this, [this] { XPButton2_Click(); });
    connect(munWindow, &forms::MenuArray::Click, this, [this](int i) { munWindow_Click(i); });
}

QCursor frmMainXK::upArrow() const
{
    return bankwin::ArrowCursor(true);
}

QCursor frmMainXK::downArrow() const
{
    return bankwin::ArrowCursor(false);
}

void frmMainXK::Form_Load()
{
    // 1-3. Toolbar background and pictures, keyed QLM1 to QLM11 in button order.
    QHash<int, int16_t> pictures;
    for (int i = 0; i < 15; ++i)
        if (kToolbar[i].png)
            pictures.insert(i + 1, kToolbar[i].png);
    PaintToolbar(pictures);
    // 4. Flat column headers.
    for (forms::ListView* l : {LVew, TxList, ztList})
        bankwin::FlattenListHeader(l);
    // 5.
    WindowSta(true);
    // 6. Settings, and the controls lent to the engine.
    if (auto& e = Engine()) {
        e->DelSysMenu(forms::hWnd(this));
        ReadWizardSettings(true);
        HScroll1_Change();
        HandOver();
    }
    // 7.
    QCoreApplication::processEvents();
    // 8, 9.
    FillQueryCombos();
    // 10. Opened maximised (also where no window manager maximises it).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    showMaximized();
}

void frmMainXK::Form_Unload()
{
    if (unloading_)
        return;
    unloading_ = true;
    bankwin::SetSolidBackground(tbToolBar, static_cast<int32_t>(0x8000000F));
    MousePointer(0);
    QApplication::restoreOverrideCursor();
    PngLoader.reset();
    if (auto& e = Engine())
        e->CloseMdbConn();
    DropEngine();
    UnloadWindow();
    QCoreApplication::quit();
}

void frmMainXK::resizeEvent(QResizeEvent* e)
{
    forms::Form::resizeEvent(e);
    client_->setGeometry(0, 0, width(), height());
    Form_Resize();
}

void frmMainXK::closeEvent(QCloseEvent* e)
{
    if (forms::PutOffClose(this, e))
        return;
    // The close box is an exit as well; after a close request nobody is asked.
    if (loaded() == this && !unloading_ && !startup::CloseRequested() && !startup::KeepDocumentsAtExit()) {
        e->ignore();
        return;
    }
    e->accept();
    if (loaded() == this)
        Form_Unload();
}

void frmMainXK::placeOwnControls()
{
    // The practice panel covers the tree and the question list when shown.
    if (!SplitterMoved)
        FrameXK->Move(0, TabStrip1->Top() + 20, TabStrip1->Width() + Frame2->Width(), TabStrip1->Height());
    FrameXK->raise();
}
