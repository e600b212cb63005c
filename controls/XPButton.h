#pragma once
// Push button with a rounded gradient face, an optional picture and a caption whose "&" marks
// the access key. Click is raised for a mouse click, Space, Enter and the access key.
#include "platform/forms/control.h"

#include <QAbstractButton>
#include <QImage>

namespace controls {

class XPButton : public forms::Control<QAbstractButton>
{
    Q_OBJECT
public:
    enum ImageAlign { ImageLeft = 0, ImageTop = 1, ImageRight = 2 };
    explicit XPButton(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void Caption(const QString& v);
    QImage Image() const { return image_; }
    void Image(const QImage& v);
    int ImgAlign() const { return imgAlign_; }
    void ImgAlign(int v);
    // Design colours as the system stores them (red in the low byte).
    int32_t cfore() const { return cfore_; }
    void cfore(int32_t v);
    int32_t cback() const { return cback_; }
    void cback(int32_t v);
    int32_t cgradient() const { return cgradient_; }
    void cgradient(int32_t v);
    QSize sizeHint() const override;

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    QImage image_;
    int imgAlign_ = ImageLeft;
    int32_t cfore_ = 0xF0D1B5, cback_ = 0xF0F0F0, cgradient_ = 0;
    bool hover_ = false;
};

} // namespace controls
