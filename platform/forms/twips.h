#pragma once
// The window scale of the system: 15 twips to the pixel at 96 dpi.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cmath>

namespace forms {

inline constexpr int TwipsPerPixel = 15;

inline int ToPixels(double twips)
{
    return static_cast<int>(std::lround(twips / TwipsPerPixel));
}
inline double ToTwips(int pixels)
{
    return static_cast<double>(pixels) * TwipsPerPixel;
}
inline QPoint ToPixels(double x, double y)
{
    return {ToPixels(x), ToPixels(y)};
}
inline QRect ToPixels(double left, double top, double width, double height)
{
    return {ToPixels(left), ToPixels(top), ToPixels(width), ToPixels(height)};
}

} // namespace forms
