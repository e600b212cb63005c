// The resource-library program: starts in basCONHB::Main and ends with its last window.
#include "engine/Engine.h"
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
    basCONHB::QuitWithLastWindow();
    basCONHB::Main();
    const int code = app.exec();
    frmWgs::UnloadWindow();
    basCONHB::ReleaseXpMenu(com::Ptr<_MenuIconSkin>());
    if (auto& e = Engine())
        e->CloseMdbConn();
    DropEngine();
    return code;
}
