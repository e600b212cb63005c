#include "tests/harness/display.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace qbtest {

namespace {

// Starts a program whose end follows ours (it gets SIGTERM when the test program dies).
pid_t Spawn(const std::vector<std::string>& args)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

void End(pid_t& pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = 0;
            return;
        }
        usleep(100 * 1000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = 0;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, strlen(name), name), nullptr);
    const xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
    free(r);
    return a;
}

// The first window id of a property of the root window (0 when it is not set).
xcb_window_t RootWindowProperty(xcb_connection_t* c, xcb_window_t root, const char* name)
{
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, Atom(c, name), XCB_ATOM_WINDOW, 0, 1), nullptr);
    xcb_window_t w = 0;
    if (r && xcb_get_property_value_length(r) >= 4)
        w = *static_cast<xcb_window_t*>(xcb_get_property_value(r));
    free(r);
    return w;
}

xcb_connection_t* Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t Root(xcb_connection_t* c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// The child of the root that holds `w`: the window itself on a bare server, its frame under a
// window manager that reparents.
xcb_window_t TopOf(xcb_connection_t* c, xcb_window_t w)
{
    const xcb_window_t root = Root(c);
    for (int depth = 0; w && depth < 16; ++depth) {
        xcb_query_tree_reply_t* r = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        if (!r)
            return 0;
        const xcb_window_t parent = r->parent;
        free(r);
        if (parent == root)
            return w;
        w = parent;
    }
    return 0;
}

} // namespace

bool OwnDisplay::start(bool withWindowManager, std::string* why)
{
    int fds[2];
    if (pipe(fds) != 0) {
        *why = "no pipe";
        return false;
    }
    // Xvfb picks a free display and writes its number to the descriptor.
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    server_ = pid;
    std::string number;
    char ch;
    while (read(fds[0], &ch, 1) == 1 && ch != '\n')
        number += ch;
    close(fds[0]);
    if (number.empty()) {
        *why = "Xvfb did not start (is it installed?)";
        return false;
    }
    name_ = ":" + number;
    setenv("DISPLAY", name_.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    if (!withWindowManager)
        return true;
    manager_ = Spawn({"openbox", "--sm-disable"});
    // The manager runs once it has marked the root window as its own.
    xcb_connection_t* c = xcb_connect(name_.c_str(), nullptr);
    bool up = false;
    for (int i = 0; c && !xcb_connection_has_error(c) && i < 100 && !up; ++i) {
        up = RootWindowProperty(c, Root(c), "_NET_SUPPORTING_WM_CHECK") != 0;
        if (!up)
            usleep(50 * 1000);
    }
    if (c)
        xcb_disconnect(c);
    if (!up)
        *why = "openbox did not start (is it installed?)";
    return up;
}

OwnDisplay::~OwnDisplay()
{
    End(manager_);
    End(server_);
}

bool OnX11()
{
    return Connection() != nullptr;
}

bool UnderWindowManager()
{
    xcb_connection_t* c = Connection();
    return c && RootWindowProperty(c, Root(c), "_NET_SUPPORTING_WM_CHECK") != 0;
}

QList<WId> StackingOrder()
{
    QList<WId> order;
    xcb_connection_t* c = Connection();
    if (!c)
        return order;
    xcb_query_tree_reply_t* r = xcb_query_tree_reply(c, xcb_query_tree(c, Root(c)), nullptr);
    if (!r)
        return order;
    const xcb_window_t* kids = xcb_query_tree_children(r);
    for (int i = 0; i < xcb_query_tree_children_length(r); ++i)
        order << kids[i];
    free(r);
    return order;
}

bool StandsAbove(const QWidget* upper, const QWidget* lower)
{
    xcb_connection_t* c = Connection();
    if (!c || !upper || !lower || !upper->isVisible() || !lower->isVisible())
        return false;
    // The window's own handle: a widget whose window flags changed keeps the id of the window it
    // had before.
    const QWindow* uw = upper->window()->windowHandle();
    const QWindow* lw = lower->window()->windowHandle();
    if (!uw || !lw)
        return false;
    const QList<WId> order = StackingOrder();
    const qsizetype u = order.indexOf(TopOf(c, uw->winId()));
    const qsizetype l = order.indexOf(TopOf(c, lw->winId()));
    return u >= 0 && l >= 0 && u > l;
}

WId ActiveWindow()
{
    xcb_connection_t* c = Connection();
    return c ? RootWindowProperty(c, Root(c), "_NET_ACTIVE_WINDOW") : 0;
}

bool IsActive(const QWidget* w)
{
    const QWindow* handle = w ? w->window()->windowHandle() : nullptr;
    return handle && ActiveWindow() == handle->winId();
}

bool WaitForWindows(const std::function<bool()>& done, int ms)
{
    return QTest::qWaitFor(done, ms);
}

bool RealClick(QPoint global, std::string* why)
{
    std::string none;
    std::string& reason = why ? *why : none;
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    if (!OnX11() || xdotool.isEmpty()) {
        reason = "needs an X display and xdotool";
        return false;
    }
    QProcess p;
    p.start(xdotool, {"mousemove", QString::number(global.x()), QString::number(global.y()), "sleep", "0.2",
                      "click", "1"});
    if (!p.waitForStarted(5000)) {
        reason = "xdotool did not start";
        return false;
    }
    // The program takes its events meanwhile, as the pointer moves and the button goes down.
    QElapsedTimer t;
    t.start();
    while (p.state() != QProcess::NotRunning && t.elapsed() < 10000)
        QTest::qWait(20);
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(1000);
        reason = "xdotool did not end";
        return false;
    }
    QTest::qWait(200);
    if (p.exitCode() != 0) {
        reason = p.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

void SettleWindow(QWidget* w)
{
    if (!w || !UnderWindowManager())
        return;
    WaitForWindows([w] { return w->frameGeometry() != w->geometry(); });
    QRect last = w->frameGeometry();
    for (int quiet = 0, i = 0; quiet < 3 && i < 30; ++i) {
        QTest::qWait(100);
        quiet = w->frameGeometry() == last ? quiet + 1 : 0;
        last = w->frameGeometry();
    }
}

} // namespace qbtest
