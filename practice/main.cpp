// The student's program: starts in basCONXK::Main and lives on in its windows.
#include "engine/Engine.h"
#include "engine/Startup.h"
#include "platform/forms/form.h"
#include "practice/basCONXK.h"
#include "practice/frmMainXK.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    forms::InstallFontSubstitutes();
    forms::InstallChineseTranslations();
    // Asked to close (by the teacher's program): the bank is closed cleanly.
    startup::CloseOnRequest(app, [] {
        if (auto& e = Engine())
            e->CloseMdbConn();
        DropEngine();
        frmMainXK::UnloadWindow();
    });
    if (!basCONXK::Main())
        return 0;
    const int code = app.exec();
    frmMainXK::UnloadWindow();
    if (auto& e = Engine())
        e->CloseMdbConn();
    DropEngine();
    basCONXK::ReleaseInstanceLock();
    return code;
}
