#include "resources/frmWgs.h"

#include "engine/Engine.h"
#include "platform/forms/doevents.h"
#include "platform/forms/vbtypes.h"
#include "resources/basCONHB.h"
#include "resources/basWg.h"
#include "resources/menurows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QStyle>
#include <cmath>

namespace {

QPointer<frmWgs>& theWindow()
{
    static QPointer<frmWgs> w;
    return w;
}

using menurows::fill;
using menurows::iconImage;

double whole(double v)
{
    return std::round(v);
}

} // namespace

frmWgs* frmWgs::instance()
{
    auto& w = theWindow();
    if (!w) {
        w = new frmWgs;
        w->Form_Load();
    }
    return w;
}

frmWgs* frmWgs::loaded()
{
    return theWindow();
}

void frmWgs::UnloadWindow()
{
    if (frmWgs* w = theWindow())
        w->Form_Unload();
}

frmWgs::frmWgs()
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    Caption(QStringLiteral("Quilmo文档管理"));
    menuBar = new QMenuBar(this);
    client_ = new QWidget(this);
    client_->installEventFilter(this);
    buildControls();
    buildMenus();
    connectEvents();
    resize(1100, 700);
}

frmWgs::~frmWgs() = default;

void frmWgs::buildControls()
{
    QWidget* c = client_;
    for (auto& list : imImageList)
        list = new forms::ImageList(this);
    // Menu pictures 1 to 8: new, exit, edit, download to a folder, backup, open, delete, save.
    for (auto sp : {QStyle::SP_FileDialogNewFolder, QStyle::SP_DialogCloseButton,
                    QStyle::SP_FileDialogDetailedView, QStyle::SP_ArrowDown, QStyle::SP_DriveHDIcon,
                    QStyle::SP_DialogOpenButton, QStyle::SP_TrashIcon, QStyle::SP_DialogSaveButton})
        imImageList[0]->ListImages().Add(0, {}, iconImage(sp));
    // Tree pictures: 1 root, 2 sub-folder, 3 selected, 4 main folder.
    for (auto sp : {QStyle::SP_DriveHDIcon, QStyle::SP_FileIcon, QStyle::SP_DialogApplyButton,
                    QStyle::SP_DirClosedIcon})
        imImageList[1]->ListImages().Add(0, {}, iconImage(sp));

    TreeView1 = new forms::TreeView(c);
    TreeView1->ImageList(imImageList[1]);
    TreeView1->LabelEdit(forms::lvwManual);
    TreeView1->OLEDropMode(true);

    HSplitterBar1 = new forms::PictureBox(c);
    HSplitterBar1->Move(2880, 40, 60, 6000);
    HSplitterBar1->BackColor(QColor(150, 170, 200));
    HSplitterBar1->ToolTipText(QStringLiteral("拖动竖条改变窗口大小"));
    HSplitterBar1->MousePointer(forms::vbSizeWE);

    FTextBox1 = new controls::FTextBox(c);
    FTextBox1->ToolTipText(QStringLiteral("文档名称"));
    FTextBox1->Height(300);
    FTextBox2 = new controls::FTextBox(c);
    FTextBox2->ToolTipText(QStringLiteral("类型"));
    FTextBox3 = new controls::FTextBox(c);
    FTextBox3->ToolTipText(QStringLiteral("建立时间"));

    ListView1 = new forms::ListView(c);
    ListView1->OLEDragMode(true);
    ListView1->OLEDropMode(true);
    ListView1->setRootIsDecorated(false);

    OLE1 = new word::DocumentPane(c);
    PicView = new QLabel(c);
    PicView->setAlignment(Qt::AlignCenter);
    PicView->setAutoFillBackground(true);
    PicView->setBackgroundRole(QPalette::Base);
    PicView->setFrameShape(QFrame::StyledPanel);
    PicView->hide();
    NoteView = new QLabel(c);
    NoteView->setAlignment(Qt::AlignCenter);
    NoteView->setWordWrap(true);
    NoteView->setAutoFillBackground(true);
    NoteView->setBackgroundRole(QPalette::Base);
    NoteView->setFrameShape(QFrame::StyledPanel);
    NoteView->hide();
}

void frmWgs::buildMenus()
{
    auto top = [this](const QString& caption) {
        QMenu* m = new QMenu(caption, this);
        menuBar->addMenu(m);
        return m;
    };
    munWenGS = top(QStringLiteral("文件管理"));
    munWenG = new forms::MenuArray(munWenGS, this);
    fill(munWenG, {{0, "备份", "Ctrl+B"},
                   {1, "压缩", ""},
                   {2, "-", ""},
                   {3, "打开", ""},
                   {4, "-", ""},
                   {5, "退出", "Ctrl+E"}});
    mnuFileS = top(QStringLiteral("文档设置"));
    mnuFile = new forms::MenuArray(mnuFileS, this);
    fill(mnuFile, {{0, "新建", "Ctrl+N"},
                   {1, "编辑", ""},
                   {2, "-", ""},
                   {3, "删除", ""},
                   {4, "-", ""},
                   {5, "上移", "Ctrl+U"},
                   {6, "下移", "Ctrl+D"}});
    munFileGS = top(QStringLiteral("文档管理"));
    munFileG = new forms::MenuArray(munFileGS, this);
    fill(munFileG, {{1, "下载打开文件", "Ctrl+O"},
                    {2, "-", ""},
                    {3, "上传到数据库", ""},
                    {4, "保存到数据库", "Ctrl+S"},
                    {5, "-", ""},
                    {6, "从数据库删除", "Del"},
                    {7, "-", ""},
                    {8, "下载到文件夹", ""}});
}

void frmWgs::connectEvents()
{
    connect(HSplitterBar1, &forms::PictureBox::MouseDown, this,
            [this](int b, int s, double x, double y) { HSplitterBar1_MouseDown(b, s, x, y); });
    connect(TreeView1, &forms::TreeView::Expand, this, [this](forms::Node* n) { TreeView1_Expand(n); });
    connect(TreeView1, &forms::TreeView::NodeClick, this, [this](forms::Node* n) { TreeView1_NodeClick(n); });
    connect(TreeView1, &forms::TreeView::MouseDown, this,
            [this](int b, int s, double x, double y) { TreeView1_MouseDown(b, s, x, y); });
    connect(TreeView1, &forms::TreeView::MouseUp, this,
            [this](int b, int s, double x, double y) { TreeView1_MouseUp(b, s, x, y); });
    connect(TreeView1, &forms::TreeView::AfterLabelEdit, this,
            [this](int& c, QString& t) { TreeView1_AfterLabelEdit(c, t); });
    connect(TreeView1, &forms::TreeView::OLEDragOver, this,
            [this](forms::DataObject* d, int& e, int b, int s, double x, double y, int st) {
                TreeView1_OLEDragOver(d, e, b, s, x, y, st);
            });
    connect(TreeView1, &forms::TreeView::OLEDragDrop, this,
            [this](forms::DataObject* d, int& e, int b, int s, double x, double y) {
                TreeView1_OLEDragDrop(d, e, b, s, x, y);
            });
    connect(ListView1, &forms::ListView::ItemClick, this,
            [this](forms::ListItem* i) { ListView1_ItemClick(i); });
    connect(ListView1, &forms::ListView::DblClick, this, [this] { ListView1_DblClick(); });
    connect(ListView1, &forms::ListView::MouseUp, this,
            [this](int b, int s, double x, double y) { ListView1_MouseUp(b, s, x, y); });
    connect(ListView1, &forms::ListView::ColumnClick, this,
            [this](forms::ColumnHeader* h) { ListView1_ColumnClick(h); });
    connect(ListView1, &forms::ListView::OLEDragOver, this,
            [this](forms::DataObject* d, int& e, int b, int s, double x, double y, int st) {
                ListView1_OLEDragOver(d, e, b, s, x, y, st);
            });
    connect(munWenG, &forms::MenuArray::Click, this, [this](int i) { munWenG_Click(i); });
    connect(mnuFile, &forms::MenuArray::Click, this, [this](int i) { mnuFile_Click(i); });
    connect(munFileG, &forms::MenuArray::Click, this, [this](int i) { munFileG_Click(i); });
}

forms::SplitterTracker* frmWgs::splitter()
{
    if (!mSplitter)
        mSplitter = new forms::SplitterTracker(this);
    return mSplitter;
}

void frmWgs::Form_Load()
{
    HSplitterBar1->Top(40);
    forms::SplitterTracker* s = splitter();
    s->Bar(HSplitterBar1);
    s->Orientation(forms::SplitterTracker::Vertical);
    const int tpx = forms::TwipsPerPixel;
    const double W = forms::ToTwips(width());
    s->SetLimit(1, static_cast<int>(whole(0.15 * W)) / tpx);
    s->SetLimit(3, static_cast<int>(whole(0.2 * W)) / tpx);
    s->SetLimit(2, static_cast<int>(whole(HSplitterBar1->Top())) / tpx);
    if (auto skin = basCONHB::AttachXpMenu()) {
        if (auto images = skin->MenuImages()) {
            const struct
            {
                forms::MenuArray* menu;
                int item, picture;
            } pictures[] = {{munWenG, 0, 5}, {munWenG, 5, 2},  {mnuFile, 0, 1},  {mnuFile, 1, 3},
                            {mnuFile, 3, 7}, {munFileG, 1, 6}, {munFileG, 4, 8}, {munFileG, 8, 4}};
            for (const auto& p : pictures)
                if (forms::MenuItem* item = p.menu->Item(p.item))
                    images->SetMenuImage(item->action(), imImageList[0]->icon(p.picture));
        }
    }
    const struct
    {
        const char *text, *tag;
        int alignment;
    } columns[] = {{"文档名称", "STRING", forms::lvwColumnLeft},
                   {"类型", "STRING", forms::lvwColumnLeft},
                   {"建立时间", "DATE", forms::lvwColumnRight},
                   {"上传时间", "DATE", forms::lvwColumnRight},
                   {"编号", "NUMBER", forms::lvwColumnCenter}};
    for (const auto& col : columns) {
        forms::ColumnHeader* h = ListView1->ColumnHeaders().Add(0, {}, QString::fromUtf8(col.text));
        if (h) {
            h->Tag(QString::fromLatin1(col.tag));
            h->Alignment(col.alignment);
        }
    }
    basWg::FlattenListHeader(ListView1);
}

void frmWgs::resizeEvent(QResizeEvent* e)
{
    forms::Form::resizeEvent(e);
    const int mh = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, width(), mh);
    client_->setGeometry(0, mh, width(), std::max(0, height() - mh));
    Form_Resize();
}

void frmWgs::Form_Resize()
{
    const double TPX = forms::TwipsPerPixel;
    const double SW = forms::ToTwips(client_->width()), SH = forms::ToTwips(client_->height());
    const double L = HSplitterBar1->Left();
    HSplitterBar1->Height(SH);
    TreeView1->Move(0, 40, std::max(0.0, L - 3 * TPX), SH);
    const double W = whole(SW - L - 3 * TPX - TreeView1->Left());
    if (W <= 0)
        return;
    FTextBox1->Move(L + 2 * TPX, TreeView1->Top(), 0.35 * W);
    FTextBox2->Move(FTextBox1->Left() + 0.35 * W + 30, TreeView1->Top(), 0.05 * W, FTextBox1->Height());
    FTextBox3->Move(FTextBox1->Left() + 0.4 * W + 60, TreeView1->Top(), 0.1 * W, FTextBox1->Height());
    ListView1->Move(FTextBox1->Left(), FTextBox1->Top() + FTextBox1->Height() + 30, 0.5 * W,
                    std::max(0.0, TreeView1->Height() - FTextBox1->Height() - FTextBox1->Top() - 100));
    const QRect preview = forms::ToPixels(ListView1->Left() + 0.5 * W + 90, TreeView1->Top() - 30,
                                          std::max(0.0, 0.5 * W - 90), TreeView1->Height() + 40);
    OLE1->setGeometry(preview);
    PicView->setGeometry(preview);
    NoteView->setGeometry(preview);
    const double widths[] = {0.25 * W + 30, 0.05 * W + 60, 0.1 * W, 0.1 * W, 0.05 * W};
    for (int i = 1; i <= 5; ++i)
        if (forms::ColumnHeader* h = ListView1->ColumnHeaders().Item(i))
            h->Width(widths[i - 1]);
    if (PicView->isVisible() && !PicView->property("source").toString().isEmpty())
        showPreview(PicView->property("source").toString(), QStringLiteral("PNG"));
}

void frmWgs::HSplitterBar1_MouseDown(int, int, double X, double Y)
{
    splitter()->BeginDrag(client_, whole(X), whole(Y));
}

void frmWgs::Form_MouseMove(int Button, int, double X, double Y)
{
    if (Button == 1)
        splitter()->TrackDrag(whole(X), whole(Y));
}

void frmWgs::Form_MouseUp(int Button, int, double X, double Y)
{
    bool moved = false;
    splitter()->EndDrag(whole(X), whole(Y), moved);
    if (Button == 1 && moved)
        Form_Resize();
}

bool frmWgs::eventFilter(QObject* o, QEvent* e)
{
    if (o == client_ && (e->type() == QEvent::MouseMove || e->type() == QEvent::MouseButtonRelease)) {
        auto* me = static_cast<QMouseEvent*>(e);
        const double x = forms::ToTwips(me->position().x()), y = forms::ToTwips(me->position().y());
        if (e->type() == QEvent::MouseMove)
            Form_MouseMove(forms::ButtonOf(me->buttons()), forms::ShiftOf(me->modifiers()), x, y);
        else
            Form_MouseUp(forms::ButtonOf(me->button()), forms::ShiftOf(me->modifiers()), x, y);
    }
    return forms::Form::eventFilter(o, e);
}

void frmWgs::ForgetLibrary()
{
    ListView1->ListItems().Clear();
    FTextBox1->Text({});
    FTextBox2->Text({});
    FTextBox3->Text({});
    CurDocPath.clear();
    CurDocNo = 0;
    clearPreview();
}

void frmWgs::Form_Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    if (theWindow() == this)
        theWindow() = nullptr;
    clearPreview();
    DropEngine();
    basCONHB::ReleaseXpMenu(com::Ptr<_MenuIconSkin>());
    hide();
    deleteLater();
    basCONHB::QuitWhenNoWindow();
}

void frmWgs::closeEvent(QCloseEvent* e)
{
    if (forms::PutOffClose(this, e))
        return;
    e->accept();
    Form_Unload();
}

bool frmWgs::box(const QString& text, int icon, bool exitButton, const QString& title)
{
    lastMessage = text;
    auto& e = Engine();
    return e && e->msGBoxXP(text, static_cast<int16_t>(icon), exitButton, title);
}

void frmWgs::report(const QString& text)
{
    box(text, 5);
}
