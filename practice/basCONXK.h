#pragma once
// The start module of the student's program: the program-wide state its windows share.
#include <QList>
#include <QString>
#include <QStringList>

namespace basCONXK {

// The program's executable name and the teacher's.
inline constexpr const char kProgramName[] = "QuilmoXK";
inline constexpr const char kTeacherProgram[] = "QuilmoTK";

extern QString IniPath; // <App.Path>/data/sysFile.ini

// The test set-up selections: ticked chapters, abilities and types (name, number of questions,
// points, part-I flag), and whether each has been built since the last composition.
extern QStringList EIDstr, ZIDstr;
extern QList<QStringList> TIDstr;
extern bool hasEID, hasZID, hasTID;

// Start of the program: asks the teacher's program to close, brings an earlier instance of this
// one forward instead of starting again, checks the components and shows the chooser. False when
// this process is to end at once (an earlier instance runs).
bool Main();

// True when an earlier instance of this program runs from this program folder for this platform
// root; it is asked to come forward. Otherwise this process takes the instance lock.
bool BringEarlierInstanceForward();
// Releases the instance lock (at exit).
void ReleaseInstanceLock();
// Brings the program's window (the main window, else the chooser) to the front.
void ComeForward();

// The program's end, once its top loop has returned: after a close request the unsaved
// documents are saved first; then the window goes, the bank is closed and the instance lock
// released.
void End();

// Plays a WAV file without waiting; silent when it cannot be played.
void PlaySound(const QString& path);

} // namespace basCONXK
