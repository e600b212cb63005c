#include "controls/TestAn.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace controls {

namespace {
class LetterButton : public QAbstractButton
{
public:
    LetterButton(QChar letter, QWidget* parent) : QAbstractButton(parent)
    {
        setText(letter);
        setCheckable(true);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setToolTip(QString("选择 %1").arg(letter));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter g(this);
        g.setRenderHint(QPainter::Antialiasing);
        const qreal side = std::min(width(), height()) - 2;
        const QRectF r((width() - side) / 2, (height() - side) / 2, side, side);
        if (isChecked()) {
            QLinearGradient fg(0, r.top(), 0, r.bottom());
            fg.setColorAt(0, QColor(86, 170, 255));
            fg.setColorAt(1, QColor(26, 110, 210));
            g.setBrush(fg);
            g.setPen(QPen(QColor(20, 90, 180), 1));
        } else {
            g.setBrush(underMouse() ? QColor(236, 244, 255) : QColor(255, 255, 255));
            g.setPen(QPen(hasFocus() ? QColor(47, 123, 216) : QColor(150, 170, 195), 1.2));
        }
        g.drawEllipse(r);
        QFont f = font();
        f.setBold(true);
        g.setFont(f);
        g.setPen(isChecked() ? Qt::white : QColor(40, 60, 90));
        g.drawText(r, Qt::AlignCenter, text());
    }
};
} // namespace

TestAn::TestAn(QWidget* parent) : forms::Control<QWidget>(parent), title_(new QLabel(this))
{
    title_->setAlignment(Qt::AlignCenter);
    title_->setStyleSheet("QLabel { color: #1d3c62; }");
    const char* abcd = "ABCD";
    for (int i = 0; i < 4; ++i) {
        letters_[i] = new LetterButton(QChar(abcd[i]), this);
        connect(letters_[i], &QAbstractButton::toggled, this, [this] {
            if (!internal_)
                emit Change();
        });
    }
    resize(sizeHint());
}

QString TestAn::TitleText() const
{
    return title_->text();
}

void TestAn::TitleText(const QString& v)
{
    title_->setText(v);
}

QString TestAn::Value() const
{
    QString out;
    for (int i = 0; i < 4; ++i)
        if (letters_[i]->isChecked())
            out += QChar('A' + i);
    return out;
}

void TestAn::Value(const QString& v)
{
    bool on[4] = {false, false, false, false};
    for (QChar c : v) {
        ushort u = c.unicode();
        if (u >= 0xFF21 && u <= 0xFF3A)
            u = u - 0xFF21 + 'A';
        else if (u >= 0xFF41 && u <= 0xFF5A)
            u = u - 0xFF41 + 'a';
        if (u >= 'a' && u <= 'd')
            u = u - 'a' + 'A';
        if (u >= 'A' && u <= 'D')
            on[u - 'A'] = true;
    }
    internal_ = true;
    for (int i = 0; i < 4; ++i)
        letters_[i]->setChecked(on[i]);
    internal_ = false;
}

QSize TestAn::sizeHint() const
{
    return {150, 56};
}

void TestAn::resizeEvent(QResizeEvent*)
{
    const int titleH = std::max(16, fontMetrics().height() + 2);
    title_->setGeometry(4, 2, width() - 8, titleH);
    const int avail = height() - titleH - 6;
    const int side = std::max(12, std::min(avail, (width() - 12) / 4 - 4));
    const int gap = std::max(2, (width() - 8 - 4 * side) / 5);
    for (int i = 0; i < 4; ++i)
        letters_[i]->setGeometry(4 + gap + i * (side + gap), titleH + 3 + (avail - side) / 2, side, side);
}

void TestAn::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath p;
    p.addRoundedRect(r, 6, 6);
    QLinearGradient bg(0, 0, 0, height());
    bg.setColorAt(0, QColor(250, 252, 255));
    bg.setColorAt(1, QColor(232, 240, 250));
    g.fillPath(p, bg);
    g.setPen(QColor(170, 190, 215));
    g.drawPath(p);
}

} // namespace controls
