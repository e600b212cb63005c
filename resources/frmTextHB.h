#pragma once
// 理科工具: a sine curve with axes, a squared grid with scale labels, and a labelled reaction
// arrow or equals sign, drawn into the active word-processor document as one group.
#include "platform/forms/form.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabBar;
class QFrame;

class frmTextHB : public forms::Form
{
    Q_OBJECT
public:
    // The window on the screen (loaded on first use).
    static frmTextHB* Load(QWidget* owner = nullptr);
    static frmTextHB* loaded();
    static void UnloadWindow();

    QTabBar* TabStrip1;
    QFrame* Frame1[3];
    QPushButton* Command1[2];
    QScrollBar* HScroll1[3];
    QLabel* Label2[3];
    QLineEdit* Text1[8] = {};
    QCheckBox* Check1[4] = {};
    QComboBox* Combo1[2];
    QRadioButton* Option2[4];

    void TabStrip1_Click();
    void Combo1_Click(int Index);
    void Command1_Click(int Index);
    // Draws the chosen tab's figure at the mouse cursor; false with the reason told.
    bool DrawFigure(QString* error = nullptr);

    bool lastUpper = false; // Text1(6) was the text box clicked last

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    explicit frmTextHB(QWidget* owner);
    void Form_Load();
};
