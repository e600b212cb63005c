// The teacher's program: starts in basCON::Main and lives on in its windows.
#include "engine/Engine.h"
#include "engine/Startup.h"
#include "manager/basCON.h"
#include "manager/frmMain.h"
#include "platform/forms/form.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    forms::InstallFontSubstitutes();
    forms::InstallChineseTranslations();
    // Asked to close (by the student's program): the loop ends, and the bank is closed cleanly here.
    startup::CloseOnRequest(app);
    basCON::Main();
    const int code = startup::Exec(app);
    if (startup::CloseRequested())
        startup::KeepDocumentsAtClose();
    frmMain::UnloadWindow();
    if (auto& e = Engine())
        e->CloseMdbConn();
    DropEngine();
    basCON::ReleaseInstanceLock();
    return code;
}
