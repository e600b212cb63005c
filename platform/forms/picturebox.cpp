#include "platform/forms/picturebox.h"

#include "platform/forms/vbtypes.h"

#include <QMouseEvent>
#include <QPainter>

namespace forms {

void PictureLayer::Picture(const QImage& image, QWidget* owner)
{
    picture_ = image;
    drawn_ = QImage();
    owner->update();
}

QImage PictureLayer::Image(const QWidget* owner) const
{
    // The persistent image holds the whole picture even while the box is still smaller than it
    // (before the window's first layout).
    const QSize size = owner->size().expandedTo(picture_.size()).expandedTo(QSize(1, 1));
    if (!drawn_.isNull() && drawn_.size() == size)
        return drawn_;
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(back_);
    QPainter g(&img);
    if (!picture_.isNull())
        g.drawImage(0, 0, picture_);
    if (!drawn_.isNull())
        g.drawImage(0, 0, drawn_);
    return img;
}

void PictureLayer::Cls(QWidget* owner)
{
    drawn_ = QImage();
    owner->update();
}

void PictureLayer::draw(const QImage& image, QWidget* owner)
{
    drawn_ = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    owner->update();
}

void PictureLayer::PaintPicture(const QImage& image, int x, int y, QWidget* owner)
{
    QImage base = Image(owner);
    QPainter g(&base);
    g.drawImage(x, y, image);
    g.end();
    drawn_ = base;
    owner->update();
}

void PictureLayer::paint(QWidget* owner, QPainter& g) const
{
    g.fillRect(owner->rect(), back_);
    if (!picture_.isNull())
        g.drawImage(0, 0, picture_);
    if (!drawn_.isNull())
        g.drawImage(0, 0, drawn_);
}

void PictureLayer::BackColor(const QColor& c, QWidget* owner)
{
    back_ = c;
    owner->update();
}

PictureBox::PictureBox(QWidget* parent) : Control<QWidget>(parent) {}

void PictureBox::MousePointer(int pointer)
{
    pointer_ = pointer;
    if (pointer == vbDefault)
        unsetCursor();
    else
        setCursor(CursorOf(pointer, icon_));
}

void PictureBox::MouseIcon(const QCursor& c)
{
    icon_ = c;
    if (pointer_ == vbCustom)
        setCursor(c);
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    layer_.paint(this, g);
}

void PictureBox::mousePressEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    emit MouseDown(ButtonOf(e->button()), ShiftOf(e->modifiers()), ToTwips(p.x()), ToTwips(p.y()));
}

void PictureBox::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    emit MouseMove(ButtonOf(e->buttons()), ShiftOf(e->modifiers()), ToTwips(p.x()), ToTwips(p.y()));
}

void PictureBox::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    if (e->button() == Qt::LeftButton && rect().contains(p))
        emit Click();
    emit MouseUp(ButtonOf(e->button()), ShiftOf(e->modifiers()), ToTwips(p.x()), ToTwips(p.y()));
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent*)
{
    emit DblClick();
}

} // namespace forms
