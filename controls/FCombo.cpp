#include "controls/FCombo.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace controls {

namespace {
QIcon padlock(bool closed)
{
    QImage img(28, 28, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter g(&img);
    g.setRenderHint(QPainter::Antialiasing);
    const QColor ink = closed ? QColor(196, 98, 16) : QColor(120, 134, 150);
    g.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap));
    g.setBrush(Qt::NoBrush);
    // shackle: closed sits on the body, open swings up to the right
    if (closed)
        g.drawArc(QRectF(8, 3, 12, 14), 0, 180 * 16);
    else
        g.drawArc(QRectF(12, 1, 12, 14), 20 * 16, 160 * 16);
    if (closed) {
        g.drawLine(QPointF(8, 10), QPointF(8, 13));
        g.drawLine(QPointF(20, 10), QPointF(20, 13));
    } else {
        g.drawLine(QPointF(12, 8), QPointF(12, 13));
    }
    g.setPen(Qt::NoPen);
    g.setBrush(ink);
    g.drawRoundedRect(QRectF(5, 12, 18, 13), 3, 3);
    g.setBrush(Qt::white);
    g.drawEllipse(QRectF(12, 16, 4, 4));
    return QIcon(QPixmap::fromImage(img));
}
} // namespace

FCombo::FCombo(QWidget* parent) : forms::Control<QComboBox>(parent), lock_(new QToolButton(this))
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    lineEdit()->setReadOnly(true);
    lineEdit()->installEventFilter(this);
    lineEdit()->setTextMargins(0, 0, 18, 0);
    setStyleSheet("QComboBox { border: 1px solid #9db4d0; border-radius: 4px; padding: 1px 4px;"
                  " background: #ffffff; }"
                  "QComboBox:focus { border-color: #2f7bd8; }"
                  "QComboBox::drop-down { width: 18px; border-left: 1px solid #c9d6e6; }"
                  "QComboBox QAbstractItemView { selection-background-color: #3d8ee6; }");
    lock_->setAutoRaise(true);
    lock_->setCheckable(true);
    // Tab reaches the padlock and Space toggles it; Ctrl+L does so from the combo itself.
    lock_->setFocusPolicy(Qt::TabFocus);
    lock_->setCursor(Qt::PointingHandCursor);
    lock_->setIconSize(QSize(14, 14));
    lock_->setIcon(padlock(false));
    lock_->setToolTip("锁定 (Ctrl+L)");
    lock_->setStyleSheet("QToolButton { border: none; background: transparent; padding: 0; }"
                         "QToolButton:focus { border: 1px dotted #2f7bd8; }");
    // The line edit that setEditable made lies above the padlock and would take its clicks.
    lock_->raise();
    connect(lock_, &QToolButton::toggled, this, [this](bool on) { setLocked(on); });
    connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int) { emit Click(); });
}

void FCombo::AddItem(const QString& text, int index)
{
    if (index < 0 || index > count())
        addItem(text);
    else
        insertItem(index, text);
}

void FCombo::ListIndex(int index)
{
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
    if (index < 0)
        setEditText(QString());
}

void FCombo::Text(const QString& v)
{
    const int i = findText(v, Qt::MatchExactly);
    if (i >= 0) {
        setCurrentIndex(i);
        setEditText(v);
        return;
    }
    setCurrentIndex(-1);
    setEditText(v);
}

void FCombo::setLocked(bool v)
{
    if (locked_ == v)
        return;
    locked_ = v;
    lock_->setIcon(padlock(v));
    lock_->setToolTip(v ? "解除锁定 (Ctrl+L)" : "锁定 (Ctrl+L)");
    emit LockChanged(v);
}

void FCombo::resizeEvent(QResizeEvent* e)
{
    forms::Control<QComboBox>::resizeEvent(e);
    const int side = std::max(12, std::min(height() - 4, 16));
    lock_->setGeometry(width() - 19 - side - 1, (height() - side) / 2, side, side);
    lock_->raise();
}

void FCombo::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_L && e->modifiers() == Qt::ControlModifier) {
        lock_->toggle();
        return;
    }
    forms::Control<QComboBox>::keyPressEvent(e);
}

bool FCombo::eventFilter(QObject* o, QEvent* e)
{
    // The text field is only for showing: a click on it opens the list.
    if (o == lineEdit() && e->type() == QEvent::MouseButtonPress) {
        showPopup();
        return true;
    }
    return forms::Control<QComboBox>::eventFilter(o, e);
}

} // namespace controls
