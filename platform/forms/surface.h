#pragma once
// What the picture painter needs of a picture box or form: its size, the pixels it shows,
// and a way to give it a new persistent picture.
#include <QImage>
#include <QSize>

namespace forms {

class DrawSurface
{
public:
    virtual ~DrawSurface() = default;
    virtual QSize pixelSize() const = 0;              // client area in pixels
    virtual QImage picture() const = 0;               // what it shows now (its persistent picture)
    virtual void setPicture(const QImage& image) = 0; // replaces it; stays after the window is covered
};

} // namespace forms
