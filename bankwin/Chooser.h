#pragma once
// What the programs' choosers share: the files they offer and how their buttons are placed.
#include "controls/XPButton.h"
#include "platform/forms/controlarray.h"
#include "platform/forms/intrinsics.h"

#include <QString>
#include <QStringList>

namespace forms {
class Form;
}

namespace bankwin {

// The choosers' common design on `form`: 8700 × 4680 twips on navy with a fixed border, the
// hidden template button `buttons(0)` (tooltip 点击它打开) and the exit button 退出(&E), which is
// answered.
controls::XPButton* BuildChooser(forms::Form* form, forms::ControlArray<controls::XPButton>& buttons);
// Paints the banner (PNG resource 3001) onto the form's persistent picture at x, y pixels.
void PaintBanner(forms::Form* form, int x, int y);
// The chooser's title in light yellow on the navy ground, at left/top twips in the given font.
forms::Label* ChooserTitle(forms::Form* form, const QString& caption, const QString& family, double points,
                           double left, double top, double width, double height);

// Bank files of the program's data folder (four-character names with .QBD), in listing order.
QStringList BankFiles();

// Whether a file holds a question bank. A file that holds a database but cannot be looked into
// now (open elsewhere) counts as a bank: opening it says why it failed.
bool LooksLikeBank(const QString& path);

// Shows one button per caption: the template `buttons(0)` takes the first, the others are loaded
// after it (those of an earlier listing are unloaded first) with its tooltip and picture. One
// button is centred in `formWidth`, two stand at a quarter and three quarters of the free width,
// more stand in a row from the template's place, `step` button widths apart; all at its top.
void ShowChoices(forms::ControlArray<controls::XPButton>& buttons, const QStringList& captions,
                 double formWidth, double step);

} // namespace bankwin
