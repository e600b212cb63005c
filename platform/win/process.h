#pragma once
// Processes: the process list, ending processes, starting programs with an argument vector.
#include <QList>
#include <QString>
#include <QStringList>

namespace win {

struct ProcessEntry
{
    qint64 pid;
    QString exeName; // file name of the executable, as the process snapshot gives it
};

QList<ProcessEntry> ProcessList();
// Executable names compare ignoring case and a trailing ".exe".
bool SameExeName(const QString& a, const QString& b);
bool ProcessRuns(const QString& exeName);
// Ends the first process of that name other than this one; false when none ran.
bool TerminateFirstProcess(const QString& exeName);
// Asks the process to end (SIGTERM); after graceMs a forced end (SIGKILL).
bool EndProcess(qint64 pid, int graceMs = 3000);
bool TerminateProcess(qint64 pid); // forced
// taskkill for a program of our own installation: the user's processes whose executable is
// the file `programFile` itself (never a program of the same name elsewhere) are asked to
// end, and ended by force after graceMs. True when none of them is left.
bool CloseProgram(const QString& programFile, int graceMs = 5000);

// Starts a program with an argument vector, never a joined command line. Returns the pid,
// or -1 when it could not be started. With wait, returns after it ended and gives its
// exit code in `exitCode`.
qint64 Shell(const QString& program, const QStringList& args, bool wait = false, int* exitCode = nullptr,
             const QString& workingDir = {});
// The desktop's open handler for a file or address (xdg-open).
bool ShellExecuteOpen(const QString& fileOrUrl);
// Finds a program on PATH; empty when missing.
QString FindProgram(const QString& name);

} // namespace win
