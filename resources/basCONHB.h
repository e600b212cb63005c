#pragma once
// The start module of the resource-library program: the program-wide state its windows share,
// the start procedure, the menu-icon object of the open library window and the directory load.
#include "platform/forms/xpmenu/MenuIconSkin.h"

#include <QString>
#include <QStringList>

namespace forms {
class TreeView;
}
namespace word {
class Application;
}

namespace basCONHB {

extern QString TempDir; // the temporary folder, ending with a separator
extern QString DocKzm;  // ".doc" or ".docx"
extern int16_t LibMode; // -1 document manager, 0 drawing board
extern word::Application* WordObj;
extern QString WorkDocName; // base name of the drawing board's working document
extern QString IniPath;     // <App.Path>/data/sysFile.ini

inline constexpr const char kProgramName[] = "QuilmoZY";

// Start of the program: the components, the temporary folder, the chooser.
void Main();

// The system folder with exactly one trailing separator.
QString GetSystemFolder();

// The menu-icon object of the library window that is open, created and attached on first use.
com::Ptr<_MenuIconSkin> AttachXpMenu();
// Nothing detaches the current object from its window; the value is kept otherwise.
void ReleaseXpMenu(com::Ptr<_MenuIconSkin> value);

// Fills `tree` with the root, the main folders and their sub-folders of the open library.
// False when the directory cannot be read; the reason is in `error` then.
bool LoadDocumentChapters(forms::TreeView* tree, QString* error = nullptr);

// The presentation program as the drawing board's target: the running one or a new one, with
// the board's presentation of one slide (saved under the working document's name) in front.
// False, with the reason, when it cannot be started or the presentation not saved.
bool StartPowerPoint(QString* error = nullptr);
// Where the board's presentation is saved.
QString PresentationPath();

// Ends the program when none of its windows is left on the screen.
void QuitWhenNoWindow();
// From now on the program ends once its last window (the word processor's included) goes.
void QuitWithLastWindow();

} // namespace basCONHB
