#include "resources/captureHB.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace captureHB {

QPixmap GrabWindowImage(QWidget* SrcWnd, bool ClientArea, int SrcX, int SrcY, int SrcW, int SrcH)
{
    if (!SrcWnd || SrcW <= 0 || SrcH <= 0)
        return {};
    QScreen* screen = SrcWnd->screen() ? SrcWnd->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    // The screen's pixels under the window: what the user sees, other windows on top included.
    const QPoint origin = ClientArea ? SrcWnd->mapToGlobal(QPoint(0, 0)) : SrcWnd->frameGeometry().topLeft();
    return screen->grabWindow(0, origin.x() + SrcX, origin.y() + SrcY, SrcW, SrcH);
}

QPixmap GrabScreenImage()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QRect g = screen->geometry();
    return screen->grabWindow(0, g.x(), g.y(), g.width(), g.height());
}

QPixmap PictureFromBitmap(const QImage& bitmap)
{
    return QPixmap::fromImage(bitmap);
}

} // namespace captureHB

namespace tongmingH {

void SetWindowAlpha(QWidget* hWnd, int Alpha)
{
    if (hWnd)
        hWnd->setWindowOpacity(std::clamp(Alpha, 0, 255) / 255.0);
}

} // namespace tongmingH
