// Upload: the update downloader, started with a program file name of the suite ("QuilmoTK.EXE",
// an upper-case "P" after it for the quiet check at start-up).
#include "platform/forms/form.h"
#include "updater/frmQLM.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    forms::InstallChineseTranslations();
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    frmQLM w;
    QObject::connect(&w, &frmQLM::unloaded, &app, &QCoreApplication::quit);
    if (!w.Form_Load(args.join(' ')))
        return 0;
    w.show();
    return app.exec();
}
