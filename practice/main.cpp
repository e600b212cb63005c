// The student's program: starts in basCONXK::Main and lives on in its windows.
#include "engine/Startup.h"
#include "platform/forms/form.h"
#include "practice/basCONXK.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    forms::InstallFontSubstitutes();
    forms::InstallChineseTranslations();
    // Asked to close (by the teacher's program): the loop ends, and End closes the bank in order.
    startup::CloseOnRequest(app);
    if (!basCONXK::Main())
        return 0;
    const int code = startup::Exec(app);
    basCONXK::End();
    return code;
}
