#pragma once
// The slide-show strip: a borderless topmost bar across the top of the screen with the slide
// and zoom choosers, the pen's tools, the note text and the commands 退出, 隐藏 and 公式. It
// runs the show of the presentation document from its start to 退出 or to its closing.
#include "controls/FCombo.h"
#include "controls/FTextBox.h"
#include "manager/slidedoc.h"
#include "platform/forms/controlarray.h"
#include "platform/forms/form.h"
#include "platform/forms/imagelist.h"
#include "platform/forms/toolbar.h"

#include <QColor>
#include <QFont>
#include <QStringList>
#include <memory>

class frmPPT : public forms::Form
{
    Q_OBJECT
public:
    // The strip, loaded on first use.
    static frmPPT* instance();
    static frmPPT* loaded();
    // Unloads the strip; a show still running ends first.
    static void UnloadWindow();

    // Starts the show on the chooser items ("display text:编号") at item `first` (0-based):
    // hides the main window, shows the strip and serves every window until the show ends.
    // False, and nothing shown, when there are no items.
    static bool StartShow(const QStringList& items, int first);
    // 发送到幻灯演示: the questions of the open paper, in paper order, as a show.
    static bool ShowPaper();

    forms::ImageList* ImageList1;
    forms::Toolbar* Toolbar1;
    forms::Toolbar* Toolbar2;
    forms::ControlArray<controls::FCombo> FCombo1; // 0 slides, 1 zoom
    controls::FTextBox* FTextBox1;

    // The pen's colours and the note font.
    QColor FillColor;
    QColor ForeColor;
    QFont Font;

    void FCombo1_Click(int Index);
    void Toolbar1_ButtonClick(forms::Button* button);
    void Toolbar2_ButtonClick(forms::Button* button);
    void Toolbar2_ButtonMenuClick(forms::ButtonMenu* menu);
    void FTextBox1_MouseDown();

    // The presentation document of the show.
    slides::ShowDocument& document() { return *document_; }
    // The zoom the chooser stands at.
    int zoom() const;
    // The button of Toolbar1 or Toolbar2 with that caption.
    forms::Button* button(forms::Toolbar* bar, const QString& caption) const;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    frmPPT();
    void Form_Load();
    void buildControls();
    void placeControls();
    void keepOnTop();
    // Ends the show: main window and word processor back, pen and loop ended, strip unloaded.
    void EndShow();
    std::unique_ptr<slides::ShowDocument> document_;
    bool ending_ = false;
};
