// The teacher's program: starts in basCON::Main and lives on in its windows.
#include "engine/Engine.h"
#include "manager/basCON.h"
#include "manager/frmMain.h"
#include "platform/forms/form.h"

#include <QApplication>
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int closeRequest[2] = {-1, -1};

void onTerminate(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(closeRequest[1], &c, 1);
}

// A request to close (from a newer instance or the other program) closes the bank cleanly.
void closeOnRequest(QApplication& app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, closeRequest) != 0)
        return;
    auto* notifier = new QSocketNotifier(closeRequest[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char c;
        [[maybe_unused]] const ssize_t n = ::read(closeRequest[0], &c, 1);
        if (auto& e = Engine())
            e->CloseMdbConn();
        DropEngine();
        frmMain::UnloadWindow();
        QCoreApplication::quit();
    });
    struct sigaction sa = {};
    sa.sa_handler = onTerminate;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    forms::InstallFontSubstitutes();
    closeOnRequest(app);
    basCON::Main();
    const int code = app.exec();
    frmMain::UnloadWindow();
    if (auto& e = Engine())
        e->CloseMdbConn();
    DropEngine();
    basCON::ReleaseInstanceLock();
    return code;
}
