#pragma once
// Answer box: a title (such as 第1题答案) over four round letter toggles A to D. Value is the
// chosen letters in the order A to D, the empty text when none.
#include "platform/forms/control.h"

#include <QWidget>

class QAbstractButton;
class QLabel;

namespace controls {

class TestAn : public forms::Control<QWidget>
{
    Q_OBJECT
public:
    explicit TestAn(QWidget* parent = nullptr);
    QString TitleText() const;
    void TitleText(const QString& v);
    QString Value() const;
    // Letters A to D in either case (full-width too) are chosen, others are ignored.
    void Value(const QString& v);
    QAbstractButton* letterButton(int i) const { return letters_[i]; } // 0 is A
    QSize sizeHint() const override;

signals:
    void Change(); // the user chose or cleared a letter

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QLabel* title_;
    QAbstractButton* letters_[4];
    bool internal_ = false;
};

} // namespace controls
