#include "platform/forms/form.h"

#include "platform/forms/script.h"
#include "platform/forms/vbtypes.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <QWindow>
#include <algorithm>

namespace forms {

Form::Form(QWidget* parent) : QWidget(parent, Qt::Window)
{
    InstallFontSubstitutes();
}

Form::~Form() = default;

void Form::ClientSize(double widthTwips, double heightTwips)
{
    resize(ToPixels(widthTwips), ToPixels(heightTwips));
}

void Form::MousePointer(int pointer)
{
    pointer_ = pointer;
    if (pointer == vbDefault)
        unsetCursor();
    else
        setCursor(CursorOf(pointer, icon_));
}

void Form::MouseIcon(const QCursor& c)
{
    icon_ = c;
    if (pointer_ == vbCustom)
        setCursor(c);
}

void Form::ShowModal()
{
    const FocusReturn back;
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    connect(this, &Form::unloaded, &loop, &QEventLoop::quit);
    modal_ = true;
    show();
    if (isVisible())
        loop.exec();
    modal_ = false;
}

void Form::Unload()
{
    hide();
}

void Form::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    layer_.paint(this, g);
}

void Form::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    if (!isVisible())
        emit unloaded();
}

void Form::mousePressEvent(QMouseEvent* e)
{
    const QPointF p = e->position();
    emit MouseDown(ButtonOf(e->button()), ShiftOf(e->modifiers()), ToTwips(1) * p.x(), ToTwips(1) * p.y());
}

void Form::mouseMoveEvent(QMouseEvent* e)
{
    const QPointF p = e->position();
    emit MouseMove(ButtonOf(e->buttons()), ShiftOf(e->modifiers()), ToTwips(1) * p.x(), ToTwips(1) * p.y());
}

void Form::mouseReleaseEvent(QMouseEvent* e)
{
    const QPointF p = e->position();
    emit MouseUp(ButtonOf(e->button()), ShiftOf(e->modifiers()), ToTwips(1) * p.x(), ToTwips(1) * p.y());
}

void Form::keyPressEvent(QKeyEvent* e)
{
    if (modal_ && e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

FocusReturn::FocusReturn() : window_(QApplication::activeWindow()), widget_(QApplication::focusWidget())
{
    if (!window_ && widget_)
        window_ = widget_->window();
}

FocusReturn::~FocusReturn()
{
    QWidget* top = window_ && window_->isVisible() ? window_.data() : nullptr;
    if (!top)
        return;
    top->activateWindow();
    if (widget_ && widget_->isVisible() && widget_->window() == top && widget_->isEnabled())
        widget_->setFocus(Qt::OtherFocusReason);
}

namespace {
void setFlag(QWidget* w, Qt::WindowType flag, bool on)
{
    const bool shown = w->isVisible();
    w->setWindowFlag(flag, on);
    if (shown)
        w->show(); // changing the flags hides a shown window
}
} // namespace

void TopMost(QWidget* window, bool on)
{
    setFlag(window, Qt::WindowStaysOnTopHint, on);
}

bool IsTopMost(const QWidget* window)
{
    return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void Borderless(QWidget* window, bool on)
{
    setFlag(window, Qt::FramelessWindowHint, on);
}

void ShowInTaskbar(QWidget* window, bool on)
{
    setFlag(window, Qt::Tool, !on);
}

void CenterOnScreen(QWidget* window)
{
    const QScreen* s = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect avail = s->availableGeometry();
    const QSize size = window->frameGeometry().size();
    window->move(avail.center() - QPoint(size.width() / 2, size.height() / 2));
}

QMargins FrameMargins(const QWidget* window)
{
    if (window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return {};
    QMargins m;
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !w->windowHandle() || w->windowType() != window->windowType() ||
            w->windowFlags().testFlag(Qt::FramelessWindowHint))
            continue;
        const QMargins f = w->windowHandle()->frameMargins();
        m = QMargins(std::max(m.left(), f.left()), std::max(m.top(), f.top()), std::max(m.right(), f.right()),
                     std::max(m.bottom(), f.bottom()));
    }
    return m;
}

namespace {

bool Framed(const QWidget* w)
{
    return w->windowHandle() && !w->windowHandle()->frameMargins().isNull();
}

void Place(QWidget* window, const QRect& outer)
{
    const QMargins m = FrameMargins(window);
    window->setGeometry(outer.marginsRemoved(m));
}

// A window shown a moment ago is framed only once the window manager has seen it, and until then
// the program cannot place its frame: the placement is made again once the frame is there.
class PlaceWhenFramed : public QObject
{
public:
    static constexpr const char* kName = "qb-place-when-framed";
    PlaceWhenFramed(QWidget* window, const QRect& outer) : QObject(window), window_(window), outer_(outer)
    {
        // The last placement asked for is the one that holds.
        for (QObject* earlier : window->findChildren<QObject*>(kName, Qt::FindDirectChildrenOnly))
            delete earlier;
        setObjectName(kName);
        window->installEventFilter(this);
        QTimer::singleShot(3000, this, [this] { deleteLater(); });
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == window_ && (e->type() == QEvent::Move || e->type() == QEvent::Resize) && Framed(window_)) {
            window_->removeEventFilter(this);
            if (window_->frameGeometry() != outer_)
                Place(window_, outer_);
            deleteLater();
        }
        return false;
    }

private:
    QWidget* window_;
    QRect outer_;
};

} // namespace

void MoveWindow(QWidget* window, const QRect& outer)
{
    if (!window)
        return;
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        window->showNormal();
    Place(window, outer);
    if (window->isVisible() && !Framed(window) && !window->windowFlags().testFlag(Qt::FramelessWindowHint))
        new PlaceWhenFramed(window, outer);
}

void FixedDialogBorder(QWidget* window)
{
    window->setWindowFlags((window->windowFlags() & ~(Qt::WindowMinMaxButtonsHint)) | Qt::Dialog |
                           Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint);
    window->setFixedSize(window->size());
}

void PopupMenu(QMenu* menu, QWidget* over)
{
    if (!menu)
        return;
    if (script::Scripted()) {
        script::Shown shown;
        shown.kind = "menu";
        shown.title = menu->title();
        QList<QAction*> candidates;
        for (QAction* a : menu->actions())
            if (a->isVisible() && !a->isSeparator()) {
                shown.items << a->text();
                candidates << a;
            }
        const auto answer = script::Take(shown);
        if (answer && answer->action == script::Action::Choose)
            for (QAction* a : candidates)
                if (a->text() == answer->text && a->isEnabled()) {
                    a->trigger();
                    break;
                }
        return;
    }
    menu->exec(QCursor::pos());
    Q_UNUSED(over);
}

namespace {
struct Handles
{
    QHash<int32_t, QPointer<QWidget>> byHandle;
    int32_t next = 0x10;
};
Handles& handles()
{
    static Handles h;
    return h;
}
} // namespace

int32_t hWnd(QWidget* window)
{
    if (!window)
        return 0;
    const QVariant v = window->property("_qb_hwnd");
    if (v.isValid())
        return v.toInt();
    const int32_t h = (handles().next += 4);
    handles().byHandle.insert(h, window);
    window->setProperty("_qb_hwnd", h);
    return h;
}

QWidget* WindowFromHandle(int32_t handle)
{
    return handles().byHandle.value(handle).data();
}

QStringList SystemMenu(QWidget* window)
{
    if (!window)
        return {};
    const QVariant v = window->property("_qb_sysmenu");
    if (v.isValid())
        return v.toStringList();
    return {"还原", "移动", "大小", "最小化", "最大化", "-", "关闭"};
}

bool DeleteSystemMenuItem(QWidget* window, int position)
{
    QStringList items = SystemMenu(window);
    if (!window || position < 0 || position >= items.size())
        return false;
    items.removeAt(position);
    window->setProperty("_qb_sysmenu", items);
    return true;
}

void InstallFontSubstitutes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const QStringList serif{"Noto Serif CJK SC", "Noto Sans CJK SC", "AR PL UMing CN", "WenQuanYi Zen Hei"};
    const QStringList sans{"Noto Sans CJK SC", "WenQuanYi Zen Hei", "Noto Serif CJK SC"};
    for (const char* name : {"宋体", "SimSun", "新宋体", "隶书", "楷体", "楷体_GB2312", "仿宋"})
        QFont::insertSubstitutions(QString::fromUtf8(name), serif);
    for (const char* name : {"黑体", "SimHei", "微软雅黑", "Microsoft YaHei"})
        QFont::insertSubstitutions(QString::fromUtf8(name), sans);
}

bool InstallChineseTranslations()
{
    static QTranslator* installed = nullptr;
    if (installed)
        return true;
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(t)) {
        delete t;
        return false;
    }
    installed = t;
    return true;
}

} // namespace forms
