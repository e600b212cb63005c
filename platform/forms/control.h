#pragma once
// What every control of a window offers: place and size in twips, Visible, Enabled, Tag,
// ToolTipText, SetFocus, Move. Mixed into a Qt widget class.
#include "platform/forms/twips.h"

#include <QString>
#include <QWidget>
#include <cmath>

namespace forms {

template <class W> class Control : public W
{
public:
    using W::W;

    double Left() const { return ToTwips(this->x()); }
    void Left(double v) { this->move(ToPixels(v), this->y()); }
    double Top() const { return ToTwips(this->y()); }
    void Top(double v) { this->move(this->x(), ToPixels(v)); }
    double Width() const { return ToTwips(this->width()); }
    void Width(double v) { this->resize(std::max(0, ToPixels(v)), this->height()); }
    double Height() const { return ToTwips(this->height()); }
    void Height(double v) { this->resize(this->width(), std::max(0, ToPixels(v))); }
    // Arguments left out (NAN) keep their value.
    void Move(double left, double top = NAN, double width = NAN, double height = NAN)
    {
        const int l = ToPixels(left);
        const int t = std::isnan(top) ? this->y() : ToPixels(top);
        const int w = std::isnan(width) ? this->width() : std::max(0, ToPixels(width));
        const int h = std::isnan(height) ? this->height() : std::max(0, ToPixels(height));
        this->setGeometry(l, t, w, h);
    }
    // The property as set, not whether the window around it is on the screen.
    bool Visible() const
    {
        const QWidget* p = this->parentWidget();
        return p ? this->isVisibleTo(p) : this->isVisible();
    }
    void Visible(bool v) { this->setVisible(v); }
    bool Enabled() const { return this->isEnabled(); }
    void Enabled(bool v) { this->setEnabled(v); }
    QString Tag() const { return tag_; }
    void Tag(const QString& v) { tag_ = v; }
    QString ToolTipText() const { return this->toolTip(); }
    void ToolTipText(const QString& v) { this->setToolTip(v); }
    void SetFocus() { this->setFocus(Qt::OtherFocusReason); }

private:
    QString tag_;
};

} // namespace forms
