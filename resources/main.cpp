// The resource-library program: starts in basCONHB::Main and ends with its last window.
#include "engine/Engine.h"
#include "engine/Startup.h"
#include "platform/forms/form.h"
#include "resources/basCONHB.h"
#include "resources/frmWgs.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    forms::InstallFontSubstitutes();
    forms::InstallChineseTranslations();
    // Asked to close (the desktop's log-out): the loop ends, and the library is closed cleanly here.
    startup::CloseOnRequest(app);
    basCONHB::QuitWithLastWindow();
    basCONHB::Main();
    const int code = startup::Exec(app);
    if (startup::CloseRequested())
        startup::KeepDocumentsAtClose();
    frmWgs::UnloadWindow();
    basCONHB::ReleaseXpMenu(com::Ptr<_MenuIconSkin>());
    if (auto& e = Engine())
        e->CloseMdbConn();
    DropEngine();
    return code;
}
