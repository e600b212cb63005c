#include "manager/basPen.h"

#include "manager/CLogFont.h"
#include "manager/frmPPT.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cmath>

#if __has_include(<xcb/xcb.h>) && __has_include(<QtGui/qguiapplication_platform.h>)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#define QB_PEN_XCB 1
#endif

namespace basPen {

int16_t PenTool = NoTool;
int16_t PenWidth = 3;

namespace {

QPointer<Overlay>& theOverlay()
{
    static QPointer<Overlay> o;
    return o;
}

QEventLoop*& theLoop()
{
    static QEventLoop* loop = nullptr;
    return loop;
}

// Whether the show wants the pen on (a tool chosen, not 取消 since).
bool& wanted()
{
    static bool on = false;
    return on;
}

int roundEven(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

QRect screenRect()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect(0, 0, 1280, 800);
}

} // namespace

std::vector<QLine> ArrowLines(int x1, int y1, int x2, int y2)
{
    const double L = roundEven(std::sqrt(double(x2 - x1) * (x2 - x1) + double(y2 - y1) * (y2 - y1)));
    if (L == 0)
        return {};
    const double dx = x1 - x2, dy = y1 - y2;
    const QPoint tip(x2, y2);
    const QPoint p1(roundEven(x2 + 20 * (dx + dy / 2) / L), roundEven(y2 + 20 * (dy - dx / 2) / L));
    const QPoint p2(roundEven(x2 + 20 * (dx - dy / 2) / L), roundEven(y2 + 20 * (dy + dx / 2) / L));
    return {QLine(p1, tip), QLine(p2, tip), QLine(QPoint(x1, y1), tip)};
}

QPolygon TrianglePoints(int x1, int y1, int x2, int y2)
{
    return QPolygon({QPoint(x1, y1), QPoint(x1, y2), QPoint(x2, y2)});
}

QRect InsideFrame(const QPoint& a, const QPoint& b, int penWidth)
{
    // The outline stays inside the dragged rectangle, as a pen drawn inside the frame does.
    const QRect r = QRect(a, b).normalized();
    const int in = penWidth / 2;
    const QRect inner = r.adjusted(in, in, -in, -in);
    return inner.isValid() ? inner : QRect(r.center(), QSize(1, 1));
}

QPainterPath RoundRectPath(const QPoint& a, const QPoint& b, int penWidth)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(InsideFrame(a, b, penWidth)), 6, 6);
    return path;
}

QPen StrokePen(int tool, const QColor& colour, int width)
{
    QPen pen(tool == Eraser ? QColor(Qt::white) : colour, tool == Eraser ? 4 * width : width);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

void DrawFigure(QPainter& g, int tool, const QPoint& a, const QPoint& b, const QPen& pen)
{
    g.setPen(pen);
    g.setBrush(Qt::NoBrush);
    switch (tool) {
    case Line:
        g.drawLine(a, b);
        break;
    case Arrow:
        for (const QLine& l : ArrowLines(a.x(), a.y(), b.x(), b.y()))
            g.drawLine(l);
        break;
    case Triangle:
        g.drawPolygon(TrianglePoints(a.x(), a.y(), b.x(), b.y()));
        break;
    case Ellipse:
        g.drawEllipse(InsideFrame(a, b, pen.width()));
        break;
    case Rectangle:
        g.drawRect(InsideFrame(a, b, pen.width()));
        break;
    case RoundRect:
        g.drawPath(RoundRectPath(a, b, pen.width()));
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- Overlay

Overlay::Overlay(bool translucent)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::NoDropShadowWindowHint),
      translucent_(translucent)
{
    setWindowTitle(QStringLiteral("QLMPPT"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setCursor(Qt::ArrowCursor);
    if (translucent_)
        setAttribute(Qt::WA_TranslucentBackground);
    else
        setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(screenRect());
    strokes_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    strokes_.fill(Qt::transparent);
}

void Overlay::clearStrokes()
{
    strokes_.fill(Qt::transparent);
    update();
}

void Overlay::recapture()
{
    if (translucent_)
        return;
    QImage shot;
    if (QScreen* s = QGuiApplication::primaryScreen())
        shot = s->grabWindow(0).toImage();
    if (shot.isNull() || shot.size() != size()) {
        // Without a picture of the screen the ground is plain white, never a stale picture.
        QImage ground(size(), QImage::Format_RGB32);
        ground.fill(Qt::white);
        if (!shot.isNull()) {
            QPainter g(&ground);
            g.drawImage(0, 0, shot);
        }
        shot = ground;
    }
    capture_ = shot.convertToFormat(QImage::Format_RGB32);
    update();
}

void Overlay::render(QPainter& g, const QRect& area) const
{
    if (translucent_) {
        // Practically invisible, but every pixel still takes the mouse.
        g.setCompositionMode(QPainter::CompositionMode_Source);
        g.fillRect(area, QColor(0, 0, 0, 1));
        g.setCompositionMode(QPainter::CompositionMode_SourceOver);
    } else if (!capture_.isNull()) {
        g.drawImage(area, capture_, area);
    } else {
        g.fillRect(area, Qt::white);
    }
    g.drawImage(area, strokes_, area);
    if (rubber_) {
        QPen pen = pen_;
        if (translucent_) {
            pen.setStyle(Qt::DashLine);
        } else {
            // Inverted, as the outline of a shape being dragged has always been drawn.
            g.setCompositionMode(QPainter::RasterOp_NotDestination);
        }
        DrawFigure(g, tool_, press_, rubberPoint_, pen);
        g.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
}

QImage Overlay::frame() const
{
    QImage out(size(), translucent_ ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    out.fill(Qt::transparent);
    QPainter g(&out);
    render(g, out.rect());
    return out;
}

void Overlay::paintEvent(QPaintEvent* e)
{
    QPainter g(this);
    render(g, e->rect());
}

QRect Overlay::figureBounds(const QPoint& a, const QPoint& b) const
{
    const int m = pen_.width() * 2 + 24;
    return QRect(a, b).normalized().adjusted(-m, -m, m, m);
}

void Overlay::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || PenTool == NoTool)
        return;
    const frmPPT* strip = frmPPT::loaded();
    tool_ = PenTool;
    press_ = e->position().toPoint();
    pen_ = StrokePen(tool_, strip ? strip->FillColor : QColor(Qt::red), PenWidth);
    stroking_ = true;
    last_ = press_;
    if (tool_ != Curve && tool_ != Eraser && tool_ != Note) {
        rubberPoint_ = press_;
        rubber_ = true;
        update(figureBounds(press_, rubberPoint_));
    }
}

void Overlay::mouseMoveEvent(QMouseEvent* e)
{
    // Only a drag with the left button alone, without Shift or Ctrl.
    if (!stroking_ || e->buttons() != Qt::LeftButton ||
        (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)))
        return;
    const QPoint pt = e->position().toPoint();
    if (tool_ == Curve || tool_ == Eraser) {
        QPainter g(&strokes_);
        g.setPen(pen_);
        g.drawLine(last_, pt);
        update(figureBounds(last_, pt));
        last_ = pt;
    } else if (rubber_) {
        const QRect before = figureBounds(press_, rubberPoint_);
        rubberPoint_ = pt;
        update(before.united(figureBounds(press_, rubberPoint_)));
    }
}

void Overlay::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !stroking_)
        return;
    const QPoint pt = e->position().toPoint();
    stroking_ = false;
    if (rubber_) {
        rubber_ = false;
        update(figureBounds(press_, rubberPoint_));
    }
    if (tool_ == Note) {
        drawNote(pt);
    } else if (tool_ != Curve && tool_ != Eraser) {
        QPainter g(&strokes_);
        DrawFigure(g, tool_, press_, pt, pen_);
        update(figureBounds(press_, pt));
    }
}

void Overlay::drawNote(const QPoint& at)
{
    const frmPPT* strip = frmPPT::loaded();
    if (!strip)
        return;
    const QString text = strip->FTextBox1->Text();
    if (text.isEmpty())
        return;
    CLogFont& holder = CLogFont::Instance();
    holder.LOGFONT(strip->Font);
    QPainter g(&strokes_);
    g.setFont(holder.Handle());
    g.setPen(strip->ForeColor);
    // The text's top-left corner at the release point, on a transparent ground.
    const QFontMetrics m(holder.Handle());
    g.drawText(at.x(), at.y() + m.ascent(), text);
    update(QRect(at, m.size(0, text)).adjusted(-4, -4, 4, 4));
}

// ---------------------------------------------------------------- the show's loop

bool Composited()
{
    // Wayland always composites; elsewhere only the X server can tell.
    if (QGuiApplication::platformName().startsWith(QStringLiteral("wayland")))
        return true;
#ifdef QB_PEN_XCB
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return false;
    xcb_connection_t* c = x11->connection();
    // A compositing manager owns the selection _NET_WM_CM_S<screen>.
    const QByteArray name = QByteArrayLiteral("_NET_WM_CM_S0");
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(name.size()), name.constData()), nullptr);
    if (!atom)
        return false;
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr);
    const bool composited = owner && owner->owner != XCB_NONE;
    free(owner);
    free(atom);
    return composited;
#else
    return false;
#endif
}

Overlay* overlay()
{
    return theOverlay();
}

bool Running()
{
    return theLoop() != nullptr;
}

void RunOverlay()
{
    if (theLoop())
        return; // one show at a time
    auto* o = new Overlay(Composited());
    theOverlay() = o;
    QEventLoop loop;
    theLoop() = &loop;
    // A program that ends meanwhile ends the show with it.
    const QMetaObject::Connection quit =
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(quit);
    theLoop() = nullptr;
    theOverlay() = nullptr;
    wanted() = false;
    o->hide();
    delete o;
}

bool ShowOverlay(bool show)
{
    Overlay* o = overlay();
    if (!o)
        return false;
    wanted() = show;
    if (!show) {
        o->hide();
        o->clearStrokes();
        return false;
    }
    if (!o->isVisible()) {
        o->recapture();
        o->show();
    }
    o->raise();
    if (frmPPT* strip = frmPPT::loaded())
        strip->raise(); // the strip stays above the pen
    return false;
}

void ShowChanged()
{
    Overlay* o = overlay();
    if (!o)
        return;
    o->clearStrokes();
    if (o->translucent() || !o->isVisible())
        return;
    // The capture must show the new slide: take it once the window below has been drawn.
    o->hide();
    QTimer::singleShot(250, o, [] {
        if (overlay() && wanted())
            ShowOverlay(true);
    });
}

void CloseOverlay()
{
    if (Overlay* o = overlay())
        o->hide();
    if (QEventLoop* loop = theLoop())
        loop->quit();
}

} // namespace basPen
