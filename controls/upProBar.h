#pragma once
// Progress bar with its percentage written on it; the bar shows Value out of Max (a Value
// beyond Max shows a full bar). What the engine drives it through is forms::ProgressBar.
#include "platform/forms/control.h"
#include "platform/forms/progressbar.h"

#include <QWidget>

namespace controls {

class upProBar : public forms::Control<QWidget>, public forms::ProgressBar
{
    Q_OBJECT
public:
    explicit upProBar(QWidget* parent = nullptr);
    int32_t Max() const override { return max_; }
    void Max(int32_t v) override;
    int32_t Min() const { return min_; }
    void Min(int32_t v);
    int32_t Value() const override { return value_; }
    void Value(int32_t v) override;
    bool Visible() const override { return forms::Control<QWidget>::Visible(); }
    void Visible(bool v) override { forms::Control<QWidget>::Visible(v); }
    // The share shown, 0 to 100.
    int percent() const;
    // Text written before the share; the bar's colour as the system stores it (red in the low
    // byte), 0 for the default blue; whether anything is written on the bar.
    QString Text() const { return text_; }
    void Text(const QString& v);
    int32_t Color() const { return color_; }
    void Color(int32_t v);
    bool ShowText() const { return showText_; }
    void ShowText(bool v);
    QString text() const; // what is written on the bar

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int32_t min_ = 0, max_ = 100, value_ = 0;
    QString text_;
    int32_t color_ = 0;
    bool showText_ = true;
};

} // namespace controls
