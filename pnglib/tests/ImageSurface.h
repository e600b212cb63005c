#pragma once
// A drawing surface over a QImage, standing in for a picture box or form.
#include "platform/forms/surface.h"

#include <QImage>

namespace qlmtest {

class ImageSurface : public forms::DrawSurface
{
public:
    explicit ImageSurface(QSize size, QRgb fill = qRgb(0xF0, 0xF0, 0xF0))
        : size_(size), image_(size, QImage::Format_RGB32)
    {
        image_.fill(fill);
    }
    explicit ImageSurface(const QImage& picture)
        : size_(picture.size()), image_(picture.convertToFormat(QImage::Format_RGB32))
    {
    }
    QSize pixelSize() const override { return size_; }
    QImage picture() const override { return image_; }
    void setPicture(const QImage& image) override
    {
        image_ = image;
        ++pictures;
    }
    int pictures = 0;

private:
    QSize size_;
    QImage image_;
};

} // namespace qlmtest
