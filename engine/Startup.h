#pragma once
// The programs' start-up check: the components (and the platform libraries they load from
// beside themselves) that are missing from the system folder are copied there from the
// program folder and registered.
#include <QString>
#include <QStringList>
#include <functional>

class QCoreApplication;

namespace startup {

// The four components, in the order they are checked.
QStringList ComponentFiles();

// The system folder with exactly one trailing separator; "" when there is none.
QString GetSystemFolder();

// Copies the missing platform libraries, then each missing component, registering it with the
// program folder's registration program and waiting for it (the programs use the components
// right after). `beforeEach(i)` runs before component i is looked at, `afterInstall(i)` after
// it was installed. Returns the components installed; what could not be copied is added to
// `failed`.
QStringList InstallComponents(const std::function<void(int)>& beforeEach = {},
                              const std::function<void(int)>& afterInstall = {},
                              QStringList* failed = nullptr);

// Says which components could not be installed: through the engine's box, or the platform's
// when there is no engine. Nothing when `failed` is empty.
void ReportFailedComponents(const QStringList& failed);

// Asks every running process of that executable name in the program folder, but this one, to
// close (a forced end only after a few seconds). Returns how many were asked.
int CloseOtherProgram(const QString& exeName);

// A request to close (SIGTERM, from a newer instance or the other program) runs `close` on the
// user-interface thread and ends the event loop.
void CloseOnRequest(QCoreApplication& app, std::function<void()> close);

} // namespace startup
