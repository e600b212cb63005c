#include "resources/frmMoVeHB.h"

#include "platform/present/application.h"
#include "platform/present/presentation.h"
#include "platform/present/shapes.h"
#include "platform/present/window.h"
#include "platform/word/application.h"
#include "platform/word/document.h"
#include "platform/word/shapes.h"
#include "platform/word/view.h"
#include "platform/word/window.h"
#include "resources/basCONHB.h"
#include "resources/captureHB.h"
#include "resources/frmFuHaoHB.h"
#include "resources/frmPicHB.h"
#include "resources/frmTextHB.h"

#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSet>

namespace {
QPointer<frmMoVeHB> g_overlay;

word::Document workingDocument()
{
    word::Application* app = basCONHB::WordObj;
    return app ? app->Documents().Item(basCONHB::WorkDocName + basCONHB::DocKzm) : word::Document();
}

QSet<int> shapeIds(const word::Document& doc)
{
    QSet<int> ids;
    if (!doc.IsNull())
        for (int i = 1; i <= doc.Shapes().Count(); ++i)
            ids.insert(doc.Shapes().Item(i).Id());
    return ids;
}

QSet<int> inlineIds(const word::Document& doc)
{
    QSet<int> ids;
    if (!doc.IsNull())
        for (int i = 1; i <= doc.InlineShapes().Count(); ++i)
            ids.insert(doc.InlineShapes().Item(i).Id());
    return ids;
}

// An item lands where it is dropped, whatever its source holds: the pictures the insertion put
// in the text become floating shapes in front of the text, which the placement then moves.
bool floatNewPictures(const QSet<int>& before, QString* error)
{
    word::Document doc = workingDocument();
    if (doc.IsNull())
        return true;
    for (int i = 1; i <= doc.InlineShapes().Count(); ++i) {
        word::InlineShape s = doc.InlineShapes().Item(i);
        if (before.contains(s.Id()))
            continue;
        word::Shape f = s.ConvertToShape();
        if (f.IsNull()) {
            *error = QStringLiteral("插入的图形不能放到松开鼠标的位置，它留在插入点。") +
                     (basCONHB::WordObj ? basCONHB::WordObj->LastError() : QString());
            return false;
        }
        --i; // the collection has one picture less
    }
    return true;
}

present::Slide currentSlide()
{
    auto& ppt = picboard::PptObj;
    if (!ppt || !ppt->Running())
        return {};
    return ppt->ActiveWindow().Selection().SlideRange();
}
} // namespace

void frmMoVeHB::Show(frmPicHB* panel)
{
    UnloadOverlay();
    if (!panel)
        return;
    auto* f = new frmMoVeHB(panel);
    QString why;
    if (picboard::DragFlag == -1) {
        if (!f->loadDrag(&why)) {
            delete f;
            panel->setCursor(Qt::ArrowCursor);
            if (!why.isEmpty())
                panel->reportFailure(why);
            return;
        }
    } else {
        f->loadScreenshot();
    }
    g_overlay = f;
}

void frmMoVeHB::UnloadOverlay()
{
    if (g_overlay) {
        g_overlay->Timer1->stop();
        g_overlay->hide();
        g_overlay->showOurWindows();
        g_overlay->deleteLater();
    }
    g_overlay = nullptr;
}

bool frmMoVeHB::IsLoaded()
{
    return g_overlay != nullptr;
}

frmMoVeHB* frmMoVeHB::loaded()
{
    return g_overlay;
}

QRect frmMoVeHB::Band(QPoint a, QPoint b)
{
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QSize(std::abs(b.x() - a.x()), std::abs(b.y() - a.y())));
}

frmMoVeHB::frmMoVeHB(frmPicHB* panel) : panel_(panel)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    ClientSize(2265, 1875);
    Timer1 = new QTimer(this);
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, &frmMoVeHB::Timer1_Timer);
}

frmMoVeHB::~frmMoVeHB()
{
    showOurWindows();
}

void frmMoVeHB::hideOurWindows()
{
    // The docked panel stays on top at the screen edge and would be in the picture, covering
    // what lies under it; the science tools and the palette likewise.
    for (QWidget* w : {static_cast<QWidget*>(panel_.data()), static_cast<QWidget*>(frmTextHB::loaded()),
                       static_cast<QWidget*>(frmFuHaoHB::loaded())})
        if (w && w->isVisible()) {
            hidden_ << w;
            w->hide();
        }
    if (hidden_.isEmpty())
        return;
    // The windows under them repaint before the screen is read.
    QElapsedTimer t;
    t.start();
    do
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    while (t.elapsed() < 60);
}

void frmMoVeHB::showOurWindows()
{
    const QList<QPointer<QWidget>> back = std::exchange(hidden_, {});
    for (const QPointer<QWidget>& w : back)
        if (w)
            w->show();
}

bool frmMoVeHB::loadDrag(QString* error)
{
    ThumbButton* b = panel_ ? panel_->optThumb(picboard::ThumbIndex) : nullptr;
    if (!b) {
        *error = QStringLiteral("该项已不存在。");
        return false;
    }
    if (b->dropTarget)
        return false; // the drop button carries nothing
    if (b->item.kind == basPICHB::ItemKind::None && b->Caption().isEmpty()) {
        *error = QStringLiteral("该按钮没有对应的图形或公式。");
        return false;
    }
    if (b->item.kind == basPICHB::ItemKind::None) {
        // A folder picture: the overlay has its size.
        picture_ = QImage(picboard::PicPath + b->Caption());
        if (picture_.isNull()) {
            *error = QStringLiteral("图片文件《") + picboard::PicPath + b->Caption() +
                     QStringLiteral("》不能读取。");
            return false;
        }
    } else {
        picture_ = b->Picture();
        if (picture_.isNull())
            picture_ = QImage(b->size(), QImage::Format_ARGB32);
    }
    QSize size = picture_.size().boundedTo(QSize(800, 600));
    if (size.isEmpty())
        size = QSize(151, 125);
    resize(size);
    move(QCursor::pos());
    tongmingH::SetWindowAlpha(this, 150);
    QWidget::show();
    Timer1->start();
    return true;
}

void frmMoVeHB::loadScreenshot()
{
    QScreen* s = QGuiApplication::primaryScreen();
    const QRect g = s ? s->geometry() : QRect(0, 0, 1280, 800);
    setGeometry(g);
    // Neither the overlay nor our other windows are on the screen while the still image is taken.
    hideOurWindows();
    still_ = captureHB::GrabScreenImage().toImage();
    setCursor(Qt::CrossCursor);
    tongmingH::SetWindowAlpha(this, 255);
    QWidget::show();
    activateWindow();
    setFocus();
}

void frmMoVeHB::Timer1_Timer()
{
    if (picboard::DragFlag == -1)
        move(QCursor::pos());
}

void frmMoVeHB::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (picboard::DragFlag == -1) {
        p.drawImage(rect(), picture_);
        return;
    }
    p.drawImage(rect(), still_);
    if (pressed_) {
        p.setPen(QPen(QColor(255, 255, 0), 1));
        p.drawRect(band().adjusted(0, 0, -1, -1));
    }
}

void frmMoVeHB::mousePressEvent(QMouseEvent* e)
{
    if (picboard::DragFlag != 0 || picboard::CaptureState != 1)
        return;
    picboard::CaptureState = 2;
    pressed_ = true;
    bandStart_ = bandNow_ = e->position().toPoint();
}

void frmMoVeHB::mouseMoveEvent(QMouseEvent* e)
{
    if (picboard::DragFlag != 0 || picboard::CaptureState != 2)
        return;
    bandNow_ = e->position().toPoint();
    update();
}

void frmMoVeHB::mouseReleaseEvent(QMouseEvent* e)
{
    if (picboard::DragFlag == 0 && picboard::CaptureState == 2)
        bandNow_ = e->position().toPoint();
    // Where the cursor is: the overlay's corner hangs on it.
    Drop(QCursor::pos());
}

void frmMoVeHB::keyPressEvent(QKeyEvent* e)
{
    Form_KeyDown(e->key() == Qt::Key_Escape ? 27 : e->key());
}

void frmMoVeHB::Form_KeyDown(int KeyCode)
{
    if (KeyCode != 27)
        return;
    picboard::CaptureState = 0;
    if (panel_)
        panel_->setCursor(Qt::ArrowCursor);
    UnloadOverlay();
}

void frmMoVeHB::Drop(QPoint screen)
{
    QPointer<frmPicHB> panel = panel_;
    Timer1->stop();
    hide();
    if (!panel) {
        UnloadOverlay();
        return;
    }
    panel->setCursor(Qt::ArrowCursor);
    QString why;
    bool ok = true;
    if (picboard::DragFlag == -1) {
        // What the target held before, so that only the item's own shape is moved.
        const bool toWord = panel->targetIsWord();
        const word::Document doc = toWord ? workingDocument() : word::Document();
        const QSet<int> before = shapeIds(doc), inlineBefore = inlineIds(doc);
        const present::Slide slide = toWord ? present::Slide() : currentSlide();
        const int slideBefore = slide.IsNull() ? 0 : slide.Shapes().Count();
        ok = panel->InsertItem(picboard::ThumbIndex, &why) &&
             (!toWord || floatNewPictures(inlineBefore, &why)) && placeAt(screen, before, slideBefore);
    } else if (picboard::CaptureState == 2) {
        picboard::CaptureState = 0;
        const QRect r = band().intersected(QRect(QPoint(0, 0), still_.size()));
        if (!r.isEmpty()) {
            const QImage part = still_.copy(r);
            ok = panel->InsertPicture(part, &why);
        }
    }
    UnloadOverlay();
    if (!ok && panel)
        panel->reportFailure(why);
}

bool frmMoVeHB::placeAt(QPoint screen, const QSet<int>& shapesBefore, int slideShapesBefore)
{
    if (panel_ && panel_->targetIsWord()) {
        word::Document doc = workingDocument();
        if (doc.IsNull())
            return true;
        // The item's new floating shapes (the collection keeps the text's order, so the new
        // ones need not be last), moved together so that the first one's corner lies there.
        QList<word::Shape> added;
        for (int i = 1; i <= doc.Shapes().Count(); ++i)
            if (!shapesBefore.contains(doc.Shapes().Item(i).Id()))
                added << doc.Shapes().Item(i);
        if (added.isEmpty())
            return true;
        // Points and pixels agree only at 100 % in the page layout.
        word::View v = doc.ActiveWindow().View();
        v.Zoom(100);
        v.Type(word::wdPrintView);
        v.DisplayPageBoundaries(true);
        int l = 0, t = 0, w = 0, h = 0;
        if (!doc.ActiveWindow().GetPoint(l, t, w, h, added.first()))
            return true; // the window is not on the screen: the item stays at the insertion point
        const double dx = word::Application::PixelsToPoints(screen.x() - l),
                     dy = word::Application::PixelsToPoints(screen.y() - t);
        for (word::Shape& s : added) {
            s.IncrementLeft(dx);
            s.IncrementTop(dy);
        }
        return true;
    }
    present::Slide slide = currentSlide();
    if (slide.IsNull() || slide.Shapes().Count() <= slideShapesBefore)
        return true;
    present::Shape s = slide.Shapes().Item(slide.Shapes().Count());
    present::DocumentWindow win = picboard::PptObj->ActiveWindow();
    const double x = win.PointsToScreenPixelsX(s.Left()), y = win.PointsToScreenPixelsY(s.Top());
    // The slide's points are the screen's at 100 %; the window's scale is in the conversion.
    const double scale = win.PointsToScreenPixelsX(s.Left() + 72) - x;
    if (scale <= 0)
        return true; // the window is not on the screen: the item stays where it was pasted
    s.IncrementLeft((screen.x() - x) * 72 / scale);
    s.IncrementTop((screen.y() - y) * 72 / scale);
    return true;
}
