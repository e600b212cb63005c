#pragma once
// The start module of the teacher's program: the program-wide state the windows share and
// the small window routines several of them call.
#include "bankwin/bankwin.h"
#include "platform/forms/listview.h"
#include "platform/forms/toolbar.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class QWidget;
namespace word {
class Application;
}

namespace basCON {

// Program-wide state.
extern QString IniPath;       // <App.Path>/data/sysFile.ini
extern QString ImportDocName; // the Word document opened for import, "" when none
extern QString ImportDocPath; // the full path of its work copy, in a folder of its own
extern word::Application* WordApp;
extern QString TreeMode;  // 章节, 套题 or 知识
extern QString ListQuery; // the SQL of the last question-list query
extern QString ZipMode;   // "4" backup, "5" restore, "6" compact
extern QString DocKzm;    // ".doc" or ".docx"
extern QStringList EIDstr, ZIDstr;
extern QList<QStringList> TIDstr;

// The program's executable name and the student program's.
inline constexpr const char kProgramName[] = "QuilmoTK";
inline constexpr const char kStudentProgram[] = "QuilmoXK";

// The four components, in the order they are checked.
QStringList ComponentFiles();

// Start of the program. Returns false when the chooser could not be shown.
void Main();

// The system folder with exactly one trailing separator; "" when there is none.
QString GetSystemFolder();

// Copies the components missing from the system folder there and registers each with the
// registration program of the program folder, waiting for it; the platform libraries they load
// that are missing there are copied first. Returns the components installed.
QStringList InstallComponents();

// Asks a running earlier instance of this program to close and takes over the instance lock.
// Returns the pid that was asked to close, 0 when none ran.
qint64 ClosePreviousInstance();
// Releases the instance lock (at exit).
void ReleaseInstanceLock();
// The program's end, once its top loop has returned: after a close request the unsaved
// documents are saved first; then the window goes, the bank is closed and the instance lock
// released.
void End();
// Asks every running process of that executable name in the program folder, but this one, to
// close (a forced end only after a few seconds). Returns how many were asked.
int CloseOtherProgram(const QString& exeName);

// Shared window routines.
using bankwin::FlattenListHeader;
using bankwin::SetPatternBackground;
using bankwin::SetSolidBackground;
using bankwin::TranslateOleColor;
void ShowProgress(bool hide, int max);

// One top-level window as the enumeration hands it over.
struct TopWindow
{
    QWidget* window = nullptr; // our own windows; nullptr for another program's
    QString title;
    bool hasParent = false;
    // Moves the window, frame included (pixels); empty for windows that cannot be moved.
    std::function<void(int x, int y, int w, int h)> move;
};
// The enumeration callback of the import command: the first top-level window whose title is
// the import document's name (ignoring case, with or without its extension, or the name
// followed by the window's own suffix) and the main window are tiled 60 to 40. True: go on.
bool TileWordWindowsProc(const TopWindow& w, intptr_t lParam = 0);
// Runs TileWordWindowsProc over the program's own top-level windows.
void EnumWindows(intptr_t lParam = 0);

} // namespace basCON
