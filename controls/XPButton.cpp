#include "controls/XPButton.h"

#include "platform/forms/vbtypes.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace controls {

XPButton::XPButton(QWidget* parent) : forms::Control<QAbstractButton>(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] { emit Click(); });
}

void XPButton::Caption(const QString& v)
{
    setText(v); // the button takes the access key from the "&"
    update();
}

void XPButton::Image(const QImage& v)
{
    image_ = v;
    update();
}

void XPButton::ImgAlign(int v)
{
    imgAlign_ = v;
    update();
}

void XPButton::cfore(int32_t v)
{
    cfore_ = v;
    update();
}

void XPButton::cback(int32_t v)
{
    cback_ = v;
    update();
}

void XPButton::cgradient(int32_t v)
{
    cgradient_ = v;
    update();
}

QSize XPButton::sizeHint() const
{
    const QFontMetrics fm(font());
    const QString plain = QString(text()).remove('&');
    int w = fm.horizontalAdvance(plain) + 24;
    if (!image_.isNull())
        w += 26;
    return {std::max(w, 72), std::max(fm.height() + 14, 30)};
}

void XPButton::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !e->isAutoRepeat()) {
        animateClick();
        return;
    }
    forms::Control<QAbstractButton>::keyPressEvent(e);
}

void XPButton::enterEvent(QEnterEvent* e)
{
    hover_ = true;
    update();
    forms::Control<QAbstractButton>::enterEvent(e);
}

void XPButton::leaveEvent(QEvent* e)
{
    hover_ = false;
    update();
    forms::Control<QAbstractButton>::leaveEvent(e);
}

void XPButton::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = std::min(6.0, r.height() / 4);
    // The face runs from a light top to the design colour; cgradient 0 is a vertical gradient.
    QColor accent = forms::FromRGBValue(cfore_);
    QColor base = forms::FromRGBValue(cback_);
    if (!isEnabled()) {
        accent = QColor(215, 215, 215);
        base = QColor(238, 238, 238);
    } else if (isDown()) {
        accent = accent.darker(112);
    } else if (hover_) {
        accent = accent.lighter(106);
    }
    QLinearGradient face = cgradient_ == 0 ? QLinearGradient(0, r.top(), 0, r.bottom())
                                           : QLinearGradient(r.left(), 0, r.right(), 0);
    face.setColorAt(0, isDown() ? accent : base.lighter(108));
    face.setColorAt(0.5, isDown() ? accent.darker(104) : accent.lighter(104));
    face.setColorAt(1, accent.darker(isDown() ? 100 : 108));
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    g.fillPath(path, face);
    QColor border = isEnabled() ? accent.darker(150) : QColor(190, 190, 190);
    if (hasFocus())
        border = QColor(0, 102, 204);
    g.setPen(QPen(border, hasFocus() ? 1.6 : 1.0));
    g.drawPath(path);
    // inner highlight
    g.setPen(QColor(255, 255, 255, isDown() ? 40 : 120));
    g.drawRoundedRect(r.adjusted(1.2, 1.2, -1.2, -1.2), radius - 1, radius - 1);

    QRect content = rect().adjusted(6, 3, -6, -3);
    const int imgSide = std::min(content.height() - 2, 32);
    if (!image_.isNull() && imgSide > 0) {
        const QImage pic = image_.scaled(imgSide, imgSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QRect ir(QPoint(0, 0), pic.size());
        const QFontMetrics fm(font());
        const int textW = fm.horizontalAdvance(QString(text()).remove('&'));
        const int total = pic.width() + (text().isEmpty() ? 0 : 6 + textW);
        int left = content.left() + std::max(0, (content.width() - total) / 2);
        if (imgAlign_ == ImageRight) {
            ir.moveTopLeft(QPoint(left + total - pic.width(), content.center().y() - pic.height() / 2));
            content.setLeft(left);
            content.setRight(ir.left() - 6);
        } else {
            ir.moveTopLeft(QPoint(left, content.center().y() - pic.height() / 2));
            content.setLeft(ir.right() + 7);
        }
        if (!isEnabled())
            g.setOpacity(0.45);
        g.drawImage(ir.topLeft(), pic);
        g.setOpacity(1);
        g.setPen(isEnabled() ? QColor(20, 40, 70) : QColor(150, 150, 150));
        g.drawText(content, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic, text());
        return;
    }
    // A caption wider than the button is drawn smaller rather than cut at both ends.
    QFont f = font();
    const QString plain = QString(text()).remove('&');
    const qreal size = f.pointSizeF();
    while (size > 0 && f.pointSizeF() > size * 0.6 &&
           QFontMetrics(f).horizontalAdvance(plain) > content.width())
        f.setPointSizeF(f.pointSizeF() * 0.94);
    g.setFont(f);
    g.setPen(isEnabled() ? QColor(20, 40, 70) : QColor(150, 150, 150));
    g.drawText(content, Qt::AlignCenter | Qt::TextShowMnemonic, text());
}

} // namespace controls
