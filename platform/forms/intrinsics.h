#pragma once
// The intrinsic controls of the forms runtime: label, frame, check box, option button,
// scroll bars, timer and shape.
#include "platform/forms/control.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

namespace forms {

class Label : public Control<QLabel>
{
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void Caption(const QString& v) { setText(v); }
    int BackStyle() const { return backStyle_; } // 0 transparent, 1 opaque
    void BackStyle(int v);
    QColor ForeColor() const;
    void ForeColor(const QColor& c);
    QColor BackColor() const;
    void BackColor(const QColor& c);
    void Alignment(int a); // 0 left, 1 right, 2 centre
    // Wrapped lines that do not fit wholly above the bottom edge are not shown.
    int visibleLines() const;

signals:
    void Click();
    void DblClick();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    int layoutLines(QPainter* g) const;
    int backStyle_ = 1;
};

class Frame : public Control<QGroupBox>
{
    Q_OBJECT
public:
    explicit Frame(QWidget* parent = nullptr) : Control<QGroupBox>(parent) {}
    QString Caption() const { return title(); }
    void Caption(const QString& v) { setTitle(v); }
};

class CheckBox : public Control<QCheckBox>
{
    Q_OBJECT
public:
    explicit CheckBox(QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void Caption(const QString& v) { setText(v); }
    int Value() const; // 0 cleared, 1 checked, 2 grayed
    void Value(int v); // raises Click when the value changes, as the forms runtime does
signals:
    void Click();

private:
    bool internal_ = false;
};

class OptionButton : public Control<QRadioButton>
{
    Q_OBJECT
public:
    explicit OptionButton(QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void Caption(const QString& v) { setText(v); }
    bool Value() const { return isChecked(); }
    void Value(bool v) { setChecked(v); }
    int Style() const { return style_; } // 0 standard, 1 graphical (a push button that stays down)
    void Style(int v);
    void Picture(const QImage& image);

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int style_ = 0;
    QImage picture_;
};

class ScrollBar : public Control<QScrollBar>
{
    Q_OBJECT
public:
    explicit ScrollBar(Qt::Orientation o, QWidget* parent = nullptr);
    int Min() const { return minimum(); }
    void Min(int v) { setMinimum(v); }
    int Max() const { return maximum(); }
    void Max(int v) { setMaximum(v); }
    int Value() const { return value(); }
    void Value(int v) { setValue(v); } // raises Change when it changes
    int SmallChange() const { return singleStep(); }
    void SmallChange(int v) { setSingleStep(v); }
    int LargeChange() const { return pageStep(); }
    void LargeChange(int v) { setPageStep(v); }

signals:
    void Change();
    void Scroll();
};

class HScrollBar : public ScrollBar
{
    Q_OBJECT
public:
    explicit HScrollBar(QWidget* parent = nullptr) : ScrollBar(Qt::Horizontal, parent) {}
};

class VScrollBar : public ScrollBar
{
    Q_OBJECT
public:
    explicit VScrollBar(QWidget* parent = nullptr) : ScrollBar(Qt::Vertical, parent) {}
};

class Timer : public QObject
{
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr);
    int Interval() const { return interval_; } // milliseconds; 0 stops the timer
    void Interval(int ms);
    bool Enabled() const { return enabled_; }
    void Enabled(bool v);

signals:
    void Tick(); // the Timer event

private:
    void apply();
    QTimer timer_;
    int interval_ = 0;
    bool enabled_ = true;
};

class Shape : public Control<QWidget>
{
    Q_OBJECT
public:
    enum Kind { Rectangle = 0, Square = 1, Oval = 2, Circle = 3, RoundedRectangle = 4, RoundedSquare = 5 };
    explicit Shape(QWidget* parent = nullptr);
    int ShapeKind() const { return kind_; }
    void ShapeKind(int k);
    QColor BorderColor() const { return border_; }
    void BorderColor(const QColor& c);
    int BorderWidth() const { return borderWidth_; }
    void BorderWidth(int px);
    QColor FillColor() const { return fill_; }
    void FillColor(const QColor& c);
    int FillStyle() const { return fillStyle_; } // 0 solid, 1 transparent
    void FillStyle(int v);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int kind_ = Rectangle, borderWidth_ = 1, fillStyle_ = 1;
    QColor border_ = Qt::black, fill_ = Qt::black;
};

} // namespace forms
