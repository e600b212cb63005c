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
    startup::CloseOnRequest(app, [] {
        if (auto& e = Engine())
            e->CloseMdbConn();
        DropEngine();
        frmMain::UnloadWindow();
    });
    basCON::Main();
    const int code = app.exec();
    frmMain::UnloadWindow();
    if (auto& e = Engine())
        e->CloseMdbConn();
    DropEngine();
    basCON::ReleaseInstanceLock();
    return code;
}
