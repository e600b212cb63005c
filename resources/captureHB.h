#pragma once
// Pictures of a window or of the whole screen, and a window's constant opacity.
#include <QImage>
#include <QPixmap>

class QWidget;

namespace captureHB {

// A copy of the rectangle (pixels, from the client area's corner or, with ClientArea false,
// from the frame's) of the window; a null picture when the window or the screen gives none.
QPixmap GrabWindowImage(QWidget* SrcWnd, bool ClientArea, int SrcX, int SrcY, int SrcW, int SrcH);
// The whole primary screen.
QPixmap GrabScreenImage();
// The picture object of a bitmap; the picture owns its copy.
QPixmap PictureFromBitmap(const QImage& bitmap);

} // namespace captureHB

namespace tongmingH {

// Draws the window with a constant opacity, 0 transparent to 255 opaque (clamped).
void SetWindowAlpha(QWidget* hWnd, int Alpha);

} // namespace tongmingH
