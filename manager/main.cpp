// The teacher's program: starts in basCON::Main and lives on in its windows.
#include "engine/Startup.h"
#include "manager/basCON.h"
#include "platform/forms/form.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    forms::InstallFontSubstitutes();
    forms::InstallChineseTranslations();
    // Asked to close (by the student's program): the loop ends, and End closes the bank in order.
    startup::CloseOnRequest(app);
    basCON::Main();
    const int code = startup::Exec(app);
    basCON::End();
    return code;
}
