#include "resources/frmPicHB.h"

#include "engine/Engine.h"
#include "platform/forms/doevents.h"
#include "platform/present/present.h"
#include "resources/basCONHB.h"
#include "resources/frmFuHaoHB.h"
#include "resources/frmMoVeHB.h"
#include "resources/frmTextHB.h"
#include "resources/menurows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <cmath>

namespace picboard {
word::Document PicDocObj;
int16_t ThumbIndex = 0;
int16_t DragFlag = 0;
int16_t CaptureState = 0;
QString PicPath;
QPointer<QWidget> FocusCtl;
std::shared_ptr<present::Application> PptObj;
} // namespace picboard

using namespace picboard;

// ---------------------------------------------------------------- ThumbButton

ThumbButton::ThumbButton(QWidget* parent) : QToolButton(parent)
{
    setCheckable(true);
    setAutoExclusive(true);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

void ThumbButton::Picture(const QImage& v)
{
    picture_ = v;
    setIcon(v.isNull() ? QIcon() : QIcon(QPixmap::fromImage(v)));
    setIconSize(v.isNull() ? QSize() : v.size().boundedTo(size() - QSize(6, text().isEmpty() ? 6 : 22)));
}

void ThumbButton::mousePressEvent(QMouseEvent* e)
{
    QToolButton::mousePressEvent(e);
    emit MouseDown();
}

void ThumbButton::mouseReleaseEvent(QMouseEvent* e)
{
    const bool outside = !rect().contains(e->position().toPoint());
    QToolButton::mouseReleaseEvent(e);
    if (outside && e->button() == Qt::LeftButton) {
        e->accept();
        emit ReleasedOutside(e->globalPosition().toPoint());
    }
}

void ThumbButton::mouseMoveEvent(QMouseEvent* e)
{
    QToolButton::mouseMoveEvent(e);
    emit MouseMove();
}

void ThumbButton::focusInEvent(QFocusEvent* e)
{
    QToolButton::focusInEvent(e);
    emit GotFocus();
}

void ThumbButton::focusOutEvent(QFocusEvent* e)
{
    QToolButton::focusOutEvent(e);
    emit LostFocus();
}

void ThumbButton::dragEnterEvent(QDragEnterEvent* e)
{
    if (dropTarget)
        e->acceptProposedAction();
    else
        e->ignore();
}

void ThumbButton::dragMoveEvent(QDragMoveEvent* e)
{
    if (dropTarget)
        e->acceptProposedAction();
    else
        e->ignore();
}

void ThumbButton::dropEvent(QDropEvent* e)
{
    if (!dropTarget) {
        e->ignore();
        return;
    }
    e->setDropAction(Qt::CopyAction);
    e->accept();
    emit OLEDragDrop();
}

// ---------------------------------------------------------------- the panel

namespace {

QPointer<frmPicHB>& thePanel()
{
    static QPointer<frmPicHB> p;
    return p;
}

using menurows::fill;
using menurows::iconImage;

constexpr int kPanelWidth = 260; // pixels, the frame included
constexpr int kComboHeight = 24;

} // namespace

frmPicHB* frmPicHB::instance()
{
    if (!thePanel())
        thePanel() = new frmPicHB;
    return thePanel();
}

frmPicHB* frmPicHB::loaded()
{
    frmPicHB* p = thePanel();
    return p && !p->unloaded_ ? p : nullptr;
}

void frmPicHB::UnloadWindow()
{
    if (frmPicHB* p = thePanel())
        p->Form_Unload();
}

frmPicHB::frmPicHB()
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    Caption(QStringLiteral("理科画板"));
    menuBar = new QMenuBar(this);
    menuBar->setNativeMenuBar(false);
    buildControls();
    buildMenus();
    resize(kPanelWidth, 600);
}

frmPicHB::~frmPicHB() = default;

void frmPicHB::buildControls()
{
    imImageList = new forms::ImageList(this);
    // Menu pictures 1 to 6: exit, open, add, delete, screenshot, science tools; 7 the drop button.
    for (auto sp : {QStyle::SP_DialogCloseButton, QStyle::SP_DirOpenIcon, QStyle::SP_FileDialogNewFolder,
                    QStyle::SP_TrashIcon, QStyle::SP_DesktopIcon, QStyle::SP_FileDialogDetailedView})
        imImageList->ListImages().Add(0, {}, iconImage(sp));
    imImageList->ListImages().Add(0, {}, iconImage(QStyle::SP_ArrowDown, 32));

    for (int i = 0; i < 2; ++i) {
        auto* c = new controls::FCombo(this);
        c->setToolTip(i == 0 ? QStringLiteral("图形类别") : QStringLiteral("公式类别"));
        FCombo1.Add(i, c);
        connect(c, &controls::FCombo::Click, this, [this, i] { FCombo1_Click(i); });
    }
    picFrame = new QWidget(this);
    picFrame->setToolTip(QStringLiteral("请点击工具栏的\"公式\"或\"图形\"的附加菜单"));
    picFrame->setAutoFillBackground(true);
    picFrame->setBackgroundRole(QPalette::Base);
    picSlide = new QWidget(picFrame);
    vsbSlide = new QScrollBar(Qt::Vertical, picFrame);
    vsbSlide->setFocusPolicy(Qt::StrongFocus);
    connect(vsbSlide, &QScrollBar::valueChanged, this, [this] { vsbSlide_Change(); });
    vsbSlide->installEventFilter(this);
    auto* model = new ThumbButton(picSlide);
    model->hide();
    optThumb.Add(0, model);
    optThumb.OnEach([this](ThumbButton* b, int i) {
        connect(b, &ThumbButton::MouseDown, this, [this, i] { optThumb_MouseDown(i); });
        connect(b, &ThumbButton::MouseMove, this, [this, i] { optThumb_MouseMove(i); });
        connect(b, &ThumbButton::GotFocus, this, [this, i] { optThumb_GotFocus(i); });
        connect(b, &ThumbButton::LostFocus, this, [this, i] { optThumb_LostFocus(i); });
        connect(b, &ThumbButton::OLEDragDrop, this, [this, i] { optThumb_OLEDragDrop(i); });
        connect(b, &ThumbButton::ReleasedOutside, this, [this](QPoint at) { optThumb_ReleasedOutside(at); });
        b->installEventFilter(this);
    });
    upProBar1 = new controls::upProBar(this);
    upProBar1->hide();
    Timer1 = new QTimer(this);
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    picFrame->installEventFilter(this);
    picSlide->installEventFilter(this);
}

void frmPicHB::buildMenus()
{
    auto top = [this](const QString& caption) {
        QMenu* m = new QMenu(caption, this);
        menuBar->addMenu(m);
        return m;
    };
    frmEditS = top(QStringLiteral("管理"));
    frmEDit = new forms::MenuArray(frmEditS, this);
    fill(frmEDit, {{0, "打开外部图形", ""},
                   {1, "-", ""},
                   {2, "添加WORD图形文件", "Ctrl+A"},
                   {3, "-", ""},
                   {4, "编辑当前的图形文件", ""},
                   {5, "保存编辑后图形文件", "Ctrl+S"},
                   {6, "-", ""},
                   {7, "插入Word或插入PPT", ""},
                   {9, "-", ""},
                   {10, "从当前文件中删除", ""},
                   {11, "-", ""},
                   {12, "退出是否关闭WORD或PPT", ""},
                   {13, "退出", "Ctrl+E"}});
    for (int i : {3, 4, 5})
        frmEDit->Item(i)->Visible(false);
    frmEDit->Item(7)->Checked(true);
    frmEDit->Item(12)->Checked(true);
    frmTOOS = top(QStringLiteral("工具"));
    frmTOO = new forms::MenuArray(frmTOOS, this);
    fill(frmTOO, {{0, "截图自动插入", ""},
                  {1, "-", ""},
                  {2, "WORD理科工具", ""},
                  {3, "-", ""},
                  {6, "WORD公式编辑", ""},
                  {7, "常用符号", ""},
                  {8, "-", ""},
                  {9, "清除各种网站标志", ""}});
    munHXSy = top(QStringLiteral("化学"));
    munHXS = new forms::MenuArray(munHXSy, this);
    fill(munHXS,
         {{0, "元素符号", ""}, {1, "核外电子轨道", ""}, {2, "元素周期表", ""}, {3, "标注化合价", ""}});
    mnuHXX = top(QStringLiteral("元素小于"));
    mnuHx = new forms::MenuArray(mnuHXX, this);
    mnuHx->Add(0, QString());
    mnuHXD = top(QStringLiteral("元素大于"));
    mnuHd = new forms::MenuArray(mnuHXD, this);
    mnuHd->Add(0, QString());
    for (QMenu* m : {munHXSy, mnuHXX, mnuHXD})
        m->menuAction()->setVisible(false);
    connect(frmEDit, &forms::MenuArray::Click, this, [this](int i) { frmEDit_Click(i); });
    connect(frmTOO, &forms::MenuArray::Click, this, [this](int i) { frmTOO_Click(i); });
    connect(munHXS, &forms::MenuArray::Click, this, [this](int i) { munHXS_Click(i); });
    connect(mnuHx, &forms::MenuArray::Click, this, [this](int i) { insertElement(i + 1); });
    connect(mnuHd, &forms::MenuArray::Click, this, [this](int i) { insertElement(i + 61); });
}

void frmPicHB::dock()
{
    QScreen* s = QGuiApplication::primaryScreen();
    const QRect g = s ? s->geometry() : QRect(0, 0, 1280, 800);
    dockedFrame_ = frameExtra();
    const int frameW = dockedFrame_.width(), frameH = dockedFrame_.height();
    const int outerW = width() + frameW;
    const int outerH = int(std::lround(g.height() * 0.9));
    resize(width(), std::max(100, outerH - frameH));
    move(g.x() + g.width() - outerW, g.y() + int(std::lround(g.height() * 0.02)));
}

bool frmPicHB::Form_Load(QString* error)
{
    thePanel() = this;
    unloaded_ = false;
    vsbSlide->setFixedWidth(vsbSlide->sizeHint().width());
    const int half = (width() - 4) / 2;
    const int top = menuBar->sizeHint().height();
    FCombo1(0)->setGeometry(2, top + 2, half, kComboHeight);
    FCombo1(1)->setGeometry(2 + half, top + 2, half, kComboHeight);
    dock();
    layoutControls();
    qApp->installEventFilter(this);
    if (auto skin = basCONHB::AttachXpMenu()) {
        if (auto images = skin->MenuImages()) {
            const struct
            {
                forms::MenuArray* menu;
                int item, picture;
            } pictures[] = {{frmEDit, 0, 2},  {frmEDit, 10, 4}, {frmEDit, 2, 3},
                            {frmEDit, 13, 1}, {frmTOO, 0, 5},   {frmTOO, 2, 6}};
            for (const auto& p : pictures)
                if (forms::MenuItem* item = p.menu->Item(p.item))
                    images->SetMenuImage(item->action(), imImageList->icon(p.picture));
        }
    }
    if (!buildElementMenus(error))
        return false;
    ThumbAreaWidth = picFrame->width() - vsbSlide->width();
    QStringList names;
    if (!categoryNames(&names, error))
        return false;
    LoadCategories();
    Timer1->start();
    FCombo1_Click(0);
    return true;
}

void frmPicHB::layoutControls()
{
    // The combos side by side under the menu bar, the strip under them down to the bottom.
    const int top = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, width(), top);
    const int stripTop = FCombo1(0)->geometry().bottom() + 1;
    picFrame->setGeometry(0, stripTop, FCombo1(1)->geometry().right() + 1, height() - stripTop);
    upProBar1->setGeometry(0, stripTop, picFrame->width() - vsbSlide->width(), 16);
}

void frmPicHB::showEvent(QShowEvent* e)
{
    forms::Form::showEvent(e);
    // The frame is known once the window is on the screen.
    dock();
}

QSize frmPicHB::frameExtra() const
{
    return QSize(std::max(0, frameGeometry().width() - width()),
                 std::max(0, frameGeometry().height() - height()));
}

void frmPicHB::moveEvent(QMoveEvent* e)
{
    forms::Form::moveEvent(e);
    // A window manager frames the panel only after it is shown: dock it again with its frame.
    if (isVisible() && frameExtra() != dockedFrame_)
        dock();
}

void frmPicHB::resizeEvent(QResizeEvent* e)
{
    forms::Form::resizeEvent(e);
    if (!optThumb(0))
        return;
    layoutControls();
    ArrangeThumbnails(cols_);
}

bool frmPicHB::buildElementMenus(QString* error)
{
    auto& e = Engine();
    const bool chemistry = e && e->FileMdb() == QStringLiteral("化学资源");
    for (QMenu* m : {munHXSy, mnuHXX, mnuHXD})
        m->menuAction()->setVisible(chemistry);
    if (!chemistry)
        return true;
    for (forms::MenuArray* a : {mnuHx, mnuHd})
        for (int i : a->Indexes())
            if (i > 0)
                a->Unload(i);
    e->strSQL(QStringLiteral("select * from 元素表"));
    auto rs = e->TkRecord();
    if (!rs) {
        *error = QStringLiteral("元素表不能读取：") + e->LastDbError();
        return false;
    }
    int n = 0;
    for (; !rs->EOF(); rs->MoveNext(), ++n) {
        forms::MenuArray* a = n < 60 ? mnuHx : mnuHd;
        const int index = n < 60 ? n : n - 60;
        forms::MenuItem* item = index == 0 ? a->Item(0) : a->Load(index);
        if (!item)
            continue;
        item->Caption(QString::number(n + 1) + rs->Fields(QStringLiteral("元素中文名称")).Value().toString() +
                      rs->Fields(QStringLiteral("元素符号")).Value().toString());
        item->Visible(true);
    }
    rs->Close();
    munHXS->Item(0)->Checked(true);
    return true;
}

void frmPicHB::Timer1_Timer()
{
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s || !isVisible())
        return;
    const QRect g = s->geometry();
    const int outerW = frameGeometry().width();
    const int left = g.x() + basPICHB::PanelLeft(QCursor::pos().x() - g.x(), g.width(), outerW);
    if (frameGeometry().x() != left)
        move(left, frameGeometry().y());
}

void frmPicHB::vsbSlide_Change()
{
    picSlide->move(picSlide->x(), -static_cast<int16_t>(vsbSlide->value()));
}

void frmPicHB::Form_KeyDown(int KeyCode)
{
    if (KeyCode == 27) {
        CaptureState = 0;
        frmMoVeHB::UnloadOverlay();
    }
}

void frmPicHB::keyPressEvent(QKeyEvent* e)
{
    Form_KeyDown(e->key() == Qt::Key_Escape ? 27 : e->key());
    forms::Form::keyPressEvent(e);
}

void frmPicHB::mouseReleaseEvent(QMouseEvent* e)
{
    frmMoVeHB::UnloadOverlay();
    forms::Form::mouseReleaseEvent(e);
}

bool frmPicHB::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn && o == vsbSlide)
        FocusCtl = vsbSlide;
    else if (e->type() == QEvent::FocusOut && o == vsbSlide && FocusCtl == vsbSlide)
        FocusCtl = nullptr;
    else if (e->type() == QEvent::KeyPress && o->isWidgetType() &&
             static_cast<QWidget*>(o)->window() == this && o != this &&
             static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
        Form_KeyDown(27);
    if (e->type() != QEvent::Wheel || !o->isWidgetType() || static_cast<QWidget*>(o)->window() != this)
        return false;
    // The wheel scrolls what has the focus: the scroll bar by its small step, the strip by 100.
    QWidget* target = FocusCtl;
    if (!target)
        return false;
    const int delta = static_cast<QWheelEvent*>(e)->angleDelta().y();
    if (delta == 0)
        return false;
    int value = vsbSlide->value();
    if (target == vsbSlide)
        value += delta > 0 ? -vsbSlide->singleStep() : vsbSlide->singleStep();
    else if (qobject_cast<ThumbButton*>(target))
        value += delta > 0 ? -100 : 100;
    else
        return false;
    // A value beyond the bar's range is refused: the step is skipped.
    if (value >= vsbSlide->minimum() && value <= vsbSlide->maximum())
        vsbSlide->setValue(value);
    return true;
}

void frmPicHB::closeEvent(QCloseEvent* e)
{
    if (forms::PutOffClose(this, e))
        return;
    e->ignore();
    Form_Unload();
}

void frmPicHB::Form_Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    Timer1->stop();
    frmMoVeHB::UnloadOverlay();
    frmTextHB::UnloadWindow();
    frmFuHaoHB::UnloadWindow();
    if (auto& e = Engine())
        e->CloseMdbConn();
    qApp->removeEventFilter(this);
    FocusCtl = nullptr;
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    hide();
    DropEngine();
    basCONHB::ReleaseXpMenu(com::Ptr<_MenuIconSkin>());
    if (thePanel() == this)
        thePanel() = nullptr;
    deleteLater();
    basCONHB::QuitWhenNoWindow();
}

bool frmPicHB::box(const QString& text, int icon, bool exitButton)
{
    lastMessage = text;
    auto& e = Engine();
    return e ? e->msGBoxXP(text, static_cast<int16_t>(icon), exitButton, QString()) : false;
}

void frmPicHB::report(const QString& text)
{
    box(text, 5);
}
