#include "manager/frmMain.h"

#include "bankwin/bankwin.h"
#include "engine/Engine.h"
#include "manager/basCON.h"
#include "manager/frmReg.h"
#include "platform/forms/doevents.h"
#include "platform/forms/script.h"
#include "platform/forms/vbtypes.h"
#include "platform/win/vb.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QStyle>

namespace {

QPointer<frmMain>& theWindow()
{
    static QPointer<frmMain> w;
    return w;
}

QImage iconImage(QStyle::StandardPixmap sp)
{
    return QApplication::style()->standardIcon(sp).pixmap(16, 16).toImage();
}

struct MenuRow
{
    int index;
    const char* caption;
    const char* shortcut;
    bool visible;
};

void fill(forms::MenuArray* menu, std::initializer_list<MenuRow> rows)
{
    for (const MenuRow& r : rows) {
        forms::MenuItem* item = menu->Add(r.index, QString::fromUtf8(r.caption), r.visible);
        if (item && r.shortcut && *r.shortcut)
            item->Shortcut(QKeySequence(QString::fromLatin1(r.shortcut)));
    }
}

} // namespace

frmMain* frmMain::instance()
{
    auto& w = theWindow();
    if (!w) {
        w = new frmMain;
        w->Form_Load();
    }
    return w;
}

frmMain* frmMain::loaded()
{
    return theWindow();
}

void frmMain::UnloadWindow()
{
    if (frmMain* w = theWindow()) {
        theWindow() = nullptr;
        w->hide();
        w->deleteLater();
    }
}

frmMain::frmMain()
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    Caption(QStringLiteral("Quilmo-题库管理"));
    menuBar = new QMenuBar(this);
    client_->installEventFilter(this);
    panelSpecs_ = {{"ZhangJ", 0.22, "题库查询章节"},
                   {"TiShi", 0.35, "题库查询状态"},
                   {"TingANDZhuTi", 0.07, "题库查询题型和能力"},
                   {"TaoTi", 0.20, "套题文件名"},
                   {"ZhiShi", 0.16, "题库查询知识"}};
    buildControls();
    buildToolbar();
    buildMenus();
    connectEvents();
    resize(1000, 680);
}

frmMain::~frmMain()
{
    if (menuSkin_) {
        menuSkin_->Detach();
        menuSkin_.reset();
    }
    PngLoader.reset();
}

void frmMain::buildControls()
{
    buildSharedControls();
    QWidget* c = client_;
    // Icons of the tabs and menus.
    const QStyle::StandardPixmap list0[] = {
        QStyle::SP_FileDialogNewFolder, QStyle::SP_DialogCloseButton, QStyle::SP_FileDialogContentsView,
        QStyle::SP_MediaPlay,           QStyle::SP_BrowserReload,     QStyle::SP_FileDialogDetailedView,
        QStyle::SP_DialogOpenButton,    QStyle::SP_DialogSaveButton,  QStyle::SP_FileDialogListView,
        QStyle::SP_TrashIcon,           QStyle::SP_FileDialogStart};
    for (auto sp : list0)
        imImageList[0]->ListImages().Add(0, {}, iconImage(sp));
    TabStrip1->ImageList(imImageList[0]);
    TabStrip1->Tabs().Add(0, {}, QStringLiteral("章节"), 3);
    TabStrip1->Tabs().Add(0, {}, QStringLiteral("套题"), 9);
    TabStrip1->Tabs().Add(0, {}, QStringLiteral("知识点"), 6);
    TabStrip1->bar()->setElideMode(Qt::ElideNone);
    TabStrip1->bar()->setIconSize(QSize(14, 14));
    tvwC->OLEDropMode(true);
    tvwC->LabelEdit(forms::lvwManual);
    LVew->OLEDragMode(true);

    Frame1 = new forms::Frame(c);
    Frame1->Caption(QStringLiteral("向导组卷与属性设置"));
    Frame1->Visible(false);
    Frame1->setAutoFillBackground(true);
    for (int i = 1; i <= 2; ++i)
        ChePZ.Add(i, new forms::CheckBox(Frame1));
    ChePZ(1)->Caption(QStringLiteral("勾选插入来源，否则不插入！"));
    ChePZ(1)->Move(200, 560, 4200, 300);
    ChePZ(2)->Caption(QStringLiteral("勾选是游览选择导出，否则是游览全部导出！"));
    ChePZ(2)->Move(200, 880, 4200, 300);
    HScroll1 = new forms::HScrollBar(Frame1);
    HScroll1->Min(0);
    HScroll1->Max(300);
    HScroll1->SmallChange(2);
    HScroll1->LargeChange(10);
    HScroll1->Move(200, 1500, 4200, 255);
    ztList = new forms::ListView(Frame1);
    ztList->ColumnHeaders().Add(0, {}, QStringLiteral("能力"));
    ztList->Move(200, 2900, 1800, 2600);
    TxList = new forms::ListView(Frame1);
    for (const char* h : {"题型", "分值", "试题数", "是否一卷", "默认能力"})
        TxList->ColumnHeaders().Add(0, {}, QString::fromUtf8(h));
    TxList->Move(2100, 2900, 5200, 2600);
    for (forms::ListView* l : {ztList, TxList}) {
        l->Checkboxes(true);
        l->LabelEdit(forms::lvwManual);
    }
    // Wide enough for the paper's head (学号、姓名、班级), in a smaller font.
    for (int i = 0; i < 2; ++i) {
        auto* t = new controls::FTextBox(Frame1);
        t->Move(4600, 560 + i * 400, 4300, i == 0 ? 360 : 400);
        FTextBox2.Add(i, t);
    }
    QFont head = FTextBox2(1)->font();
    head.setPointSize(9);
    FTextBox2(1)->setFont(head);
    FTextBox2(0)->ToolTipText(QStringLiteral("导出文件的试卷名"));
    FTextBox2(1)->ToolTipText(QStringLiteral("导出文件的试卷头"));
    XPButton1 = new controls::XPButton(Frame1);
    XPButton1->Caption(QStringLiteral("保存"));
    XPButton1->Move(4600, 1500, 1200, 360);

    // Labels: 4 sits on the answer bar, the others belong to the wizard frame.
    for (int i : {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13}) {
        auto* l = new forms::Label(Frame1);
        l->Visible(false);
        Label1.Add(i, l);
    }
    // The wizard's steps and notes, top to bottom.
    const struct
    {
        int index, top;
        const char* text;
    } steps[] = {
        {10, 240, "第一：基本设置"},
        {5, 1230, "同一试题导出时间差：0天"},
        {1, 1950, "第二：勾选章节(在最左侧章节列表框进行勾选)"},
        {8, 2250, "第三：勾选能力(列表顺序是出题或游览的顺序,你可通过右击菜单上移或下移来改变顺序)"},
        {9, 2550, "第四：勾选题型(列表顺序是出题或游览的顺序,你可通过右击菜单上移或下移来改变顺序)"},
        {12, 5650, "第五：在菜单《试卷生成》中进行《模糊直接组卷》"},
        {2, 5950, "模糊直接组卷：按上面步骤的选择条件自动组合到试卷"},
        {7, 6250, "注意1：在组卷时请不要点击窗口以免出现差错"},
        {3, 6550, "注意2：只有进行前面四步后才能《模糊直接组卷》"},
        {6, 6850, "注意4：导出第一卷解析请使用《生成段落答案》"},
        {11, 7150,
         "章节导出或套题导出：点击某章节或某套题，然后在游览表框中看到查询结果，再点击工具条《游览》即可随机"
         "导出！"},
        {0, 7450,
         "人工导出：点击某章节或某套题，当在游览区点击查看到合适试题就点击工具条《人工》即可归类发送到文档当"
         "中！"},
    };
    for (const auto& st : steps) {
        forms::Label* l = Label1(st.index);
        l->Caption(QString::fromUtf8(st.text));
        // The line beside the paper's name and head boxes stops short of them.
        l->Move(200, st.top, st.index == 5 ? 4300 : 11000, 270);
        l->Visible(true);
    }
    Label1(10)->ForeColor(QColor(0, 0, 160));
}

void frmMain::buildToolbar()
{
    struct Row
    {
        const char* caption;
        const char* tip;
        int style;
    };
    const Row rows[16] = {{"退出", "退出关闭WORD", 0},
                          {"打开", "打开新的学科", 0},
                          {"", "", forms::tbrSeparator},
                          {"导出", "试题自动导出与属性设置", 0},
                          {"游览", "将游览区选择或直接自动组卷导出", 0},
                          {"人工", "将内容区插入到该题型的最后", 0},
                          {"", "", forms::tbrSeparator},
                          {"删除", "从题库中删除所选择的试题", 0},
                          {"保存", "保存到数据库", 0},
                          {"", "", forms::tbrSeparator},
                          {"导入", "导入第一步：打开导入的WORD文档", 0},
                          {"格式", "导入第二步：对打开WORD文档格式成标准格式", forms::tbrDropdown},
                          {"分解", "导入第三步：分解到游览区，选择章节题型能力保存！", 0},
                          {"", "", forms::tbrSeparator},
                          {"整理", "将编辑内容整理成标准格式", forms::tbrDropdown},
                          {"公式", "插入Word公式", forms::tbrDropdown}};
    for (const Row& r : rows) {
        forms::Button* b = tbToolBar->Buttons().Add(0, {}, QString::fromUtf8(r.caption), r.style);
        if (b && *r.tip)
            b->ToolTipText(QString::fromUtf8(r.tip));
        // Buttons as wide as their 60-pixel pictures, which the tab strip's width is taken from.
        if (b && r.style != forms::tbrSeparator && b->widget())
            b->widget()->setMinimumWidth(62);
    }
    auto menus = [this](int button, std::initializer_list<const char*> entries) {
        forms::Button* b = tbToolBar->Buttons().Item(button);
        if (!b)
            return;
        for (const char* e : entries)
            b->ButtonMenus().Add(0, {}, QString::fromUtf8(e));
    };
    menus(12, {"表格答案转化", "-", "插入答案标志", "-", "试题导入帮助"});
    menus(15, {"嵌入转居中", "嵌入转环绕", "环绕转嵌入", "-", "插入编号域"});
    menus(16, {"定义分式", "定义根式", "定义上下标", "-", "撤销", "恢复", "上标", "下标"});
    tbToolBar->ImageList(imImageList[2]);
}

void frmMain::buildMenus()
{
    auto top = [this](const QString& caption) {
        QMenu* m = new QMenu(caption, this);
        menuBar->addMenu(m);
        return m;
    };
    mnuFileS = top(QStringLiteral("题库管理(&F)"));
    mnuFile = new forms::MenuArray(mnuFileS, this);
    fill(mnuFile, {{1, "新建学科", "", true},
                   {2, "打开学科", "", true},
                   {3, "-", "", true},
                   {4, "导入资源", "Ctrl+I", true},
                   {6, "-", "", true},
                   {7, "编号导出", "", true},
                   {8, "章节选择", "", false},
                   {9, "章节导出", "", false},
                   {10, "-", "", true},
                   {11, "备份题库", "", true},
                   {12, "恢复题库", "", true},
                   {13, "整理题库", "Ctrl+Y", true},
                   {14, "-", "", true},
                   {15, "退出关闭WORD", "", true},
                   {16, "退出不关闭WORD", "", true},
                   {17, "退出强制关闭WORD", "Ctrl+Q", false}});

    mnuEditS = top(QStringLiteral("章节管理(&Z)"));
    mnuEdit = new forms::MenuArray(mnuEditS, this);
    fill(mnuEdit, {{0, "新建篇", "", true},
                   {1, "-", "", true},
                   {2, "新建章节", "", true},
                   {3, "删除", "Shift+Del", true},
                   {4, "-", "", true},
                   {5, "编辑更改", "", true},
                   {6, "-", "", true},
                   {7, "上移", "Ctrl+U", true},
                   {8, "下移", "Ctrl+D", true},
                   {9, "-", "", true},
                   {10, "查找丢失章节", "", false},
                   {11, "收缩章节", "", true}});
    mnuEdit->Item(10)->Enabled(false);
    mnuEdit->Item(11)->action()->setCheckable(true);
    mnuEdit->Item(11)->Checked(true);

    // Pop-ups of the two wizard lists; not on the menu bar.
    mnuToolsS = new QMenu(QStringLiteral("题型属性"), this);
    mnuTools = new forms::MenuArray(mnuToolsS, this);
    fill(mnuTools, {{0, "新建题型", "", true},
                    {1, "编辑题型", "", true},
                    {2, "编辑属性值", "", true},
                    {3, "-", "", true},
                    {4, "上移题型", "Ctrl+S", true},
                    {5, "下移题型", "Ctrl+W", true},
                    {6, "-", "", true},
                    {7, "删除题型", "", true}});
    mnuZuTiS = new QMenu(QStringLiteral("能力属性(&T)"), this);
    mnuZuTi = new forms::MenuArray(mnuZuTiS, this);
    fill(mnuZuTi, {{0, "新建能力", "", true},
                   {1, "编辑能力", "Ctrl+G", true},
                   {2, "-", "", true},
                   {3, "上移能力", "", true},
                   {4, "下移能力", "", true},
                   {5, "-", "", true},
                   {6, "删除能力", "", true}});

    munPptS = top(QStringLiteral("幻灯演示(&P)"));
    munPpt = new forms::MenuArray(munPptS, this);
    fill(munPpt, {{0, "加入幻灯", "", true},
                  {1, "-", "", true},
                  {2, "清除幻灯", "", true},
                  {3, "-", "", true},
                  {4, "演示幻灯", "", true},
                  {5, "-", "", true}});

    munTest0 = top(QStringLiteral("试题导入"));
    munTestIn = new forms::MenuArray(munTest0, this);
    fill(munTestIn, {{0, "打开导入文档", "", true},
                     {1, "保存分解试题", "", true},
                     {2, "-", "", true},
                     {3, "保存后自动选择下一题", "", true},
                     {4, "-", "", true},
                     {5, "插入组合试题第一卷答题框", "", true},
                     {6, "-", "", true},
                     {7, "格式是否删除空格", "", true},
                     {8, "格式后图形是否环绕", "", true}});
    for (int i : {0, 3, 7, 8})
        munTestIn->Item(i)->action()->setCheckable(true);
    munTestIn->Item(3)->Checked(true);

    mnuTest = top(QStringLiteral("试卷生成"));
    mnuTestS = new forms::MenuArray(mnuTest, this);
    fill(mnuTestS, {{1, "模糊直接组卷", "Ctrl+J", true},
                    {2, "-", "", true},
                    {3, "转换编号显示", "", true},
                    {4, "-", "", true},
                    {5, "人工插入到该题型最前面", "", true},
                    {6, "图形靠右", "", true},
                    {7, "-", "", true},
                    {8, "首行缩进与悬挂缩进转化", "", true},
                    {9, "-", "", true},
                    {10, "发送到幻灯演示", "", true}});
    for (int i : {1, 5})
        mnuTestS->Item(i)->action()->setCheckable(true);

    munAnser = top(QStringLiteral("答案生成"));
    munAnserS = new forms::MenuArray(munAnser, this);
    fill(munAnserS, {{1, "生成表格答案", "", true},
                     {2, "-", "", true},
                     {3, "生成段落答案", "", true},
                     {4, "-", "", true},
                     {5, "生成答题卷", "", true},
                     {6, "-", "", true},
                     {7, "生成多维表", "", true}});

    munWindowS = top(QStringLiteral("编辑窗口"));
    munWindow = new forms::MenuArray(munWindowS, this);
    fill(munWindow, {{1, "编辑内容", "", true},
                     {2, "关闭编辑", "", true},
                     {3, "-", "", true},
                     {4, "打开文档", "", true},
                     {5, "-", "", true},
                     {6, "粘贴内容", "", true}});

    mnuHelpS = top(QStringLiteral("帮助(&H)"));
    mnuHelp = new forms::MenuArray(mnuHelpS, this);
    fill(mnuHelp, {{1, "Quilmo软件更新", "", true}, {2, "-", "", true}, {10, "Quilmo题库帮助", "", true}});

    muuTaoTiS = top(QString());
    muuTaoTiS->menuAction()->setVisible(false);
}

void frmMain::connectEvents()
{
    connect(tbToolBar, &forms::Toolbar::ButtonClick, this,
            [this](forms::Button* b) { tbToolBar_ButtonClick(b); });
    connect(tbToolBar, &forms::Toolbar::ButtonMenuClick, this,
            [this](forms::ButtonMenu* m) { tbToolBar_ButtonMenuClick(m); });
    connect(munWindow, &forms::MenuArray::Click, this, [this](int i) { munWindow_Click(i); });
    ComboAdd.OnEach([this](controls::FCombo* box, int i) {
        connect(box, &controls::FCombo::Click, this, [this, i] { ComboAdd_Click(i); });
    });
    connectSharedEvents();
    connect(LVew, &forms::ListView::MouseUp, this,
            [this](int b, int s, double x, double y) { LVew_MouseUp(b, s, x, y); });
    OLE.OnEach([this](word::DocumentPane* pane, int i) {
        connect(pane, &word::DocumentPane::Click, this, [this, i] { OLE_Click(i); });
        connect(pane, &word::DocumentPane::DblClick, this, [this, i] { OLE_DblClick(i); });
        connect(pane, &word::DocumentPane::MouseMove, this,
                [this, i](int b, int s, float x, float y) { OLE_MouseMove(i, b, s, x, y); });
        connect(pane, &word::DocumentPane::MouseUp, this,
                [this, i](int b, int s, float x, float y) { OLE_MouseUp(i, b, s, x, y); });
    });
    connect(tvwC, &forms::TreeView::MouseDown, this,
            [this](int b, int s, double x, double y) { tvwC_MouseDown(b, s, x, y); });
    connect(tvwC, &forms::TreeView::MouseMove, this,
            [this](int b, int s, double x, double y) { tvwC_MouseMove(b, s, x, y); });
    connect(tvwC, &forms::TreeView::MouseUp, this,
            [this](int b, int s, double x, double y) { tvwC_MouseUp(b, s, x, y); });
    connect(tvwC, &forms::TreeView::DragOver, this,
            [this](QWidget* src, double x, double y, int st) { tvwC_DragOver(src, x, y, st); });
    connect(tvwC, &forms::TreeView::DragDrop, this,
            [this](QWidget* src, double x, double y) { tvwC_DragDrop(src, x, y); });
    connect(tvwC, &forms::TreeView::OLEDragOver, this,
            [this](forms::DataObject* d, int& e, int b, int s, double x, double y, int st) {
                tvwC_OLEDragOver(d, e, b, s, x, y, st);
            });
    connect(tvwC, &forms::TreeView::OLEDragDrop, this,
            [this](forms::DataObject* d, int& e, int b, int s, double x, double y) {
                tvwC_OLEDragDrop(d, e, b, s, x, y);
            });
    connect(munPpt, &forms::MenuArray::Click, this, [this](int i) { munPpt_Click(i); });
    ConnectDocumentMenus();
    connect(mnuFile, &forms::MenuArray::Click, this, [this](int i) { mnuFile_Click(i); });
    connect(mnuHelp, &forms::MenuArray::Click, this, [this](int i) { mnuHelp_Click(i); });
    connect(XPButton1, &controls::XPButton::Click, this, [this] { XPButton1_Click(); });
    connect(tvwC, &forms::TreeView::NodeCheck, this, [this](forms::Node* n) { tvwC_NodeCheck(n); });
    connect(ztList, &forms::ListView::ItemCheck, this, [this](forms::ListItem* r) { ztList_ItemCheck(r); });
    connect(TxList, &forms::ListView::ItemCheck, this, [this](forms::ListItem* r) { TxList_ItemCheck(r); });
    connect(mnuEdit, &forms::MenuArray::Click, this, [this](int i) { mnuEdit_Click(i); });
    connect(tvwC, &forms::TreeView::AfterLabelEdit, this,
            [this](int& c, QString& t) { tvwC_AfterLabelEdit(c, t); });
    connect(mnuTools, &forms::MenuArray::Click, this, [this](int i) { mnuTools_Click(i); });
    connect(mnuZuTi, &forms::MenuArray::Click, this, [this](int i) { mnuZuTi_Click(i); });
    connect(TxList, &forms::ListView::MouseUp, this,
            [this](int b, int s, double x, double y) { TxList_MouseUp(b, s, x, y); });
    connect(ztList, &forms::ListView::MouseUp, this,
            [this](int b, int s, double x, double y) { ztList_MouseUp(b, s, x, y); });
    connect(ztList, &forms::ListView::ItemClick, this, [this](forms::ListItem* r) { ztList_ItemClick(r); });
    connect(TxList, &forms::ListView::AfterLabelEdit, this,
            [this](int& c, QString& t) { TxList_AfterLabelEdit(c, t); });
    connect(ztList, &forms::ListView::AfterLabelEdit, this,
            [this](int& c, QString& t) { ztList_AfterLabelEdit(c, t); });
}

QCursor frmMain::upArrow() const
{
    static const QCursor c = bankwin::ArrowCursor(true);
    return c;
}

QCursor frmMain::downArrow() const
{
    static const QCursor c = bankwin::ArrowCursor(false);
    return c;
}

void frmMain::HandOver()
{
    auto& e = Engine();
    if (!e)
        return;
    BankWindow::HandOver();
    basCON::DocKzm = e->FileKzm();
}

void frmMain::Form_Load()
{
    loading_ = true;
    // 1-3. Toolbar background and pictures.
    PaintToolbar({{1, 2012},
                  {2, 2002},
                  {4, 2001},
                  {5, 2007},
                  {6, 2003},
                  {8, 2005},
                  {9, 2006},
                  {11, 2008},
                  {12, 2009},
                  {13, 2004},
                  {15, 2010},
                  {16, 2011}});
    // 4. Flat column headers.
    for (forms::ListView* l : {LVew, TxList, ztList})
        basCON::FlattenListHeader(l);
    // 5.
    WindowSta(true);
    // 6. Menu icons.
    if (!menuSkin_) {
        menuSkin_ = com::CreateObject<_MenuIconSkin>(xpmenu::kProgId);
        if (menuSkin_ && !menuSkin_->Attach(this))
            menuSkin_.reset();
    }
    if (menuSkin_) {
        if (auto images = menuSkin_->MenuImages()) {
            const struct
            {
                forms::MenuArray* menu;
                int item, list, image;
            } icons[] = {{mnuFile, 1, 0, 1},   {mnuFile, 4, 0, 7},  {mnuFile, 11, 0, 8},
                         {mnuFile, 16, 0, 2},  {munPpt, 0, 0, 11},  {munPpt, 4, 0, 4},
                         {mnuHelp, 1, 0, 5},   {mnuTestS, 1, 0, 6}, {munTestIn, 0, 1, 2},
                         {munAnserS, 5, 0, 9}, {mnuEdit, 10, 0, 3}, {mnuEdit, 3, 0, 10}};
            for (const auto& r : icons)
                if (forms::MenuItem* item = r.menu->Item(r.item))
                    images->SetMenuImage(item->action(), imImageList[r.list]->icon(r.image));
        }
    }
    // 7-11 through the engine.
    auto& e = Engine();
    if (e) {
        e->DelSysMenu(forms::hWnd(this));
        ReadWizardSettings(false);
        HandOver();
    }
    // 12.
    QCoreApplication::processEvents();
    // 13, 14.
    FillQueryCombos();
    loading_ = false;
    applyMinimumSize();
    // 15.
    show();
}

QSize frmMain::MinimumWindowSize() const
{
    // The toolbar's buttons side by side (narrower, its separators would cut their captions),
    // the tree and list beside a question pane that still shows a line of text, and height for
    // the list's rows, the question, the answer bar and the answer.
    const forms::Button* first = tbToolBar->Buttons().Item(1);
    const int firstWidth = first && first->widget() ? first->widget()->sizeHint().width() : 62;
    const int left = static_cast<int>(3.2 * firstWidth) + Frame2->width() + 4;
    const int width = std::max(tbToolBar->sizeHint().width(), left + 420);
    return {width, 560};
}

void frmMain::applyMinimumSize()
{
    setMinimumSize(MinimumWindowSize());
}

void frmMain::resizeEvent(QResizeEvent* e)
{
    forms::Form::resizeEvent(e);
    const int mh = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, width(), mh);
    client_->setGeometry(0, mh, width(), std::max(0, height() - mh));
    Form_Resize();
}

void frmMain::closeEvent(QCloseEvent* e)
{
    if (forms::PutOffClose(this, e))
        return;
    // The close box counts the exit as the menu's exits do; Word is left as it is.
    e->accept();
    if (loaded() == this)
        Form_Unload();
}

QString& frmMain::treeMode()
{
    return basCON::TreeMode;
}

QString& frmMain::listQuery()
{
    return basCON::ListQuery;
}

QString frmMain::iniPath() const
{
    return basCON::IniPath;
}

void frmMain::ListEnter()
{
    tbToolBar_ButtonClick(tbToolBar->Buttons().Item(6));
}

bool frmMain::TreeModeChosen(const QString& mode)
{
    const bool chapters = mode == QStringLiteral("章节");
    for (int i : {0, 1, 9})
        mnuEdit->Item(i)->Visible(chapters);
    forms::MenuItem* expand = mnuEdit->Item(11);
    expand->Caption((expand->Checked() ? QStringLiteral("收缩") : QStringLiteral("展开")) + mode);
    mnuEdit->Item(2)->Caption(QStringLiteral("新建") + mode);
    mnuEditS->setTitle(mode + QStringLiteral("管理(&Z)"));
    return expand->Checked();
}
