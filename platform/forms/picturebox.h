#pragma once
// Picture box and form: a persistent picture (what is drawn stays when the window is covered
// and shown again), the background Picture, Image (the drawn result), Cls; both can be drawn
// into by the picture painter (DrawSurface).
#include "platform/forms/control.h"
#include "platform/forms/surface.h"

#include <QCursor>
#include <QImage>
#include <QWidget>

namespace forms {

// The persistent picture shared by picture boxes and forms.
class PictureLayer
{
public:
    QImage Picture() const { return picture_; }
    void Picture(const QImage& image, QWidget* owner);
    QImage Image(const QWidget* owner) const; // background colour, Picture, then what was drawn
    void Cls(QWidget* owner);
    void draw(const QImage& image, QWidget* owner); // the new persistent picture
    void PaintPicture(const QImage& image, int x, int y, QWidget* owner);
    void paint(QWidget* owner, QPainter& g) const;
    QColor BackColor() const { return back_; }
    void BackColor(const QColor& c, QWidget* owner);

private:
    QImage picture_, drawn_;
    QColor back_ = QColor(240, 240, 240);
};

class PictureBox : public Control<QWidget>, public DrawSurface
{
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);
    QImage Picture() const { return layer_.Picture(); }
    void Picture(const QImage& image) { layer_.Picture(image, this); }
    QImage Image() const { return layer_.Image(this); }
    void Cls() { layer_.Cls(this); }
    QColor BackColor() const { return layer_.BackColor(); }
    void BackColor(const QColor& c) { layer_.BackColor(c, this); }
    // Draws at a place given in twips; kept as part of the persistent picture.
    void PaintPicture(const QImage& image, double x, double y)
    {
        layer_.PaintPicture(image, ToPixels(x), ToPixels(y), this);
    }
    double ScaleWidth() const { return ToTwips(width()); }
    double ScaleHeight() const { return ToTwips(height()); }
    void MousePointer(int pointer);
    int MousePointer() const { return pointer_; }
    void MouseIcon(const QCursor& c);
    QCursor MouseIcon() const { return icon_; }

    QSize pixelSize() const override { return size(); }
    QImage picture() const override { return Image(); }
    void setPicture(const QImage& image) override { layer_.draw(image, this); }

signals:
    void Click();
    void DblClick();
    void MouseDown(int Button, int Shift, double X, double Y);
    void MouseMove(int Button, int Shift, double X, double Y);
    void MouseUp(int Button, int Shift, double X, double Y);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    PictureLayer layer_;
    int pointer_ = 0;
    QCursor icon_;
};

} // namespace forms
