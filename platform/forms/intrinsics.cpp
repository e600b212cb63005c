#include "platform/forms/intrinsics.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QTextLayout>

namespace forms {

Label::Label(QWidget* parent) : Control<QLabel>(parent)
{
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setAutoFillBackground(true);
}

void Label::BackStyle(int v)
{
    backStyle_ = v;
    setAutoFillBackground(v != 0);
    setAttribute(Qt::WA_TranslucentBackground, v == 0);
    update();
}

QColor Label::ForeColor() const
{
    return palette().color(QPalette::WindowText);
}

void Label::ForeColor(const QColor& c)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, c);
    setPalette(p);
}

QColor Label::BackColor() const
{
    return palette().color(QPalette::Window);
}

void Label::BackColor(const QColor& c)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, c);
    setPalette(p);
}

void Label::Alignment(int a)
{
    const Qt::Alignment h = a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    setAlignment(h | Qt::AlignTop);
}

int Label::layoutLines(QPainter* g) const
{
    const QRect area = contentsRect();
    QTextLayout layout(text(), font());
    QTextOption opt(alignment());
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opt);
    layout.beginLayout();
    qreal y = 0;
    int shown = 0;
    const QFontMetricsF fm(font());
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(area.width());
        if (y + fm.height() > area.height() + 0.5)
            break;
        line.setPosition(QPointF(0, y));
        y += fm.height();
        ++shown;
    }
    layout.endLayout();
    if (g) {
        g->setPen(palette().color(QPalette::WindowText));
        for (int i = 0; i < shown; ++i)
            layout.lineAt(i).draw(g, area.topLeft());
    }
    return shown;
}

int Label::visibleLines() const
{
    return layoutLines(nullptr);
}

void Label::paintEvent(QPaintEvent* e)
{
    if (!wordWrap() || textFormat() != Qt::PlainText) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter g(this);
    layoutLines(&g);
}

void Label::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        emit Click();
}

void Label::mouseDoubleClickEvent(QMouseEvent*)
{
    emit DblClick();
}

CheckBox::CheckBox(QWidget* parent) : Control<QCheckBox>(parent)
{
    connect(this, &QCheckBox::stateChanged, this, [this] { emit Click(); });
}

int CheckBox::Value() const
{
    switch (checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

void CheckBox::Value(int v)
{
    if (v == 2)
        setTristate(true);
    setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

OptionButton::OptionButton(QWidget* parent) : Control<QRadioButton>(parent)
{
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            emit Click();
    });
}

void OptionButton::Style(int v)
{
    style_ = v;
    update();
}

void OptionButton::Picture(const QImage& image)
{
    picture_ = image;
    update();
}

void OptionButton::paintEvent(QPaintEvent* e)
{
    if (style_ != 1) {
        QRadioButton::paintEvent(e);
        return;
    }
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor base = palette().color(QPalette::Button);
    QLinearGradient bg(0, 0, 0, height());
    bg.setColorAt(0, isChecked() ? base.darker(125) : base.lighter(110));
    bg.setColorAt(1, isChecked() ? base.darker(110) : base.darker(105));
    g.setBrush(bg);
    g.setPen(isChecked() ? palette().color(QPalette::Highlight) : palette().color(QPalette::Mid));
    g.drawRoundedRect(r, 4, 4);
    QRect area = rect().adjusted(3, 3, -3, -3);
    if (!picture_.isNull()) {
        const QImage p = picture_.scaled(area.size() * 0.7, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        g.drawImage(area.center() - QPoint(p.width() / 2, p.height() / 2), p);
    }
    if (!text().isEmpty()) {
        g.setPen(palette().color(QPalette::ButtonText));
        g.drawText(area, Qt::AlignCenter | Qt::TextShowMnemonic, text());
    }
}

ScrollBar::ScrollBar(Qt::Orientation o, QWidget* parent) : Control<QScrollBar>(parent)
{
    setOrientation(o);
    connect(this, &QScrollBar::valueChanged, this, [this] { emit Change(); });
    connect(this, &QScrollBar::sliderMoved, this, [this] { emit Scroll(); });
}

Timer::Timer(QObject* parent) : QObject(parent)
{
    connect(&timer_, &QTimer::timeout, this, &Timer::Tick);
}

void Timer::Interval(int ms)
{
    interval_ = std::max(0, ms);
    apply();
}

void Timer::Enabled(bool v)
{
    enabled_ = v;
    apply();
}

void Timer::apply()
{
    if (enabled_ && interval_ > 0)
        timer_.start(interval_);
    else
        timer_.stop();
}

Shape::Shape(QWidget* parent) : Control<QWidget>(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Shape::ShapeKind(int k)
{
    kind_ = k;
    update();
}

void Shape::BorderColor(const QColor& c)
{
    border_ = c;
    update();
}

void Shape::BorderWidth(int px)
{
    borderWidth_ = std::max(0, px);
    update();
}

void Shape::FillColor(const QColor& c)
{
    fill_ = c;
    update();
}

void Shape::FillStyle(int v)
{
    fillStyle_ = v;
    update();
}

void Shape::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    const qreal half = borderWidth_ / 2.0;
    QRectF r = QRectF(rect()).adjusted(half, half, -half, -half);
    if (kind_ == Square || kind_ == Circle || kind_ == RoundedSquare) {
        const qreal s = std::min(r.width(), r.height());
        r = QRectF(r.center().x() - s / 2, r.center().y() - s / 2, s, s);
    }
    g.setPen(borderWidth_ ? QPen(border_, borderWidth_) : Qt::NoPen);
    g.setBrush(fillStyle_ == 0 ? QBrush(fill_) : Qt::NoBrush);
    switch (kind_) {
    case Oval:
    case Circle:
        g.drawEllipse(r);
        break;
    case RoundedRectangle:
    case RoundedSquare:
        g.drawRoundedRect(r, std::min(r.width(), r.height()) / 6, std::min(r.width(), r.height()) / 6);
        break;
    default:
        g.drawRect(r);
        break;
    }
}

} // namespace forms
