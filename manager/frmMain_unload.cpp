// Shutting the main window down, and the help menu.
#include "manager/basCON.h"
#include "manager/frmMain.h"
#include "manager/frmPPT.h"
#include "manager/frmuPZip.h"

#include "engine/Engine.h"
#include "platform/win/paths.h"
#include "platform/win/process.h"

#include <QApplication>
#include <QFileInfo>

namespace {

// The update program beside this one, started without waiting; nothing when it is missing.
void startUpdater(const QString& argument)
{
    const QString program = win::AppPath() + QStringLiteral("/Upload");
    const QFileInfo info(program);
    if (info.isFile() && info.isExecutable())
        win::Shell(program, {argument}, false);
}

} // namespace

qint64 frmMain::ExitCount(const QString& stored)
{
    // The leading whole number; anything else, or a negative count, starts again at 0.
    const QString t = stored.trimmed();
    int digits = 0;
    while (digits < t.size() && t[digits].isDigit())
        ++digits;
    bool ok = false;
    const qint64 n = t.left(std::min(digits, 15)).toLongLong(&ok);
    return ok && n >= 0 ? n : 0;
}

void frmMain::Form_Unload()
{
    basCON::SetSolidBackground(tbToolBar, static_cast<int32_t>(0x8000000F));
    MousePointer(0);
    QApplication::restoreOverrideCursor();
    if (auto& e = Engine()) {
        const QString key = QStringLiteral("Software\\QuilmoTk");
        const qint64 n = ExitCount(e->GetString(key, QStringLiteral("TExtGx"), true));
        e->SaveString(key, QStringLiteral("TExtGx"), QString::number(n + 1));
        if (n % 60 == 0)
            startUpdater(QString::fromLatin1(basCON::kProgramName) + QStringLiteral(".EXEP"));
    }
    frmPPT::UnloadWindow();
    frmuPZip::Close();
    PngLoader.reset();
    if (auto& e = Engine())
        e->CloseMdbConn();
    DropEngine();
    UnloadWindow();
    QCoreApplication::quit();
}

void frmMain::mnuHelp_Click(int Index)
{
    if (Index == 1)
        startUpdater(QString::fromLatin1(basCON::kProgramName) + QStringLiteral(".EXE"));
    else if (Index == 10)
        win::ShellExecuteOpen(win::AppPath() + QStringLiteral("/data/Quilmo帮助.html"));
}
