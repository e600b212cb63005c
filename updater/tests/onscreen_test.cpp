// The updater as the user meets it on an X display with a window manager: a mouse click on
// 取消, and the window manager's close request answered in the real question box.
#include "updater/clsUPQLM.h"
#include "updater/tests/updater_fixture.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

namespace {

// A private X display with openbox on it, and xdotool to act on it.
class Screen
{
public:
    ~Screen()
    {
        for (QProcess* p : {&wm_, &x_})
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(5000))
                    p->kill();
            }
    }
    // Empty when it runs, else why not.
    QString start()
    {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb"),
                      openbox = QStandardPaths::findExecutable("openbox");
        xdotool_ = QStandardPaths::findExecutable("xdotool");
        if (xvfb.isEmpty() || openbox.isEmpty() || xdotool_.isEmpty())
            return "Xvfb, openbox or xdotool is not installed";
        x_.start(xvfb, {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
        QByteArray out;
        for (int i = 0; i < 100 && !out.contains('\n'); ++i) {
            x_.waitForReadyRead(100);
            out += x_.readAllStandardOutput();
        }
        bool ok = false;
        const int n = out.trimmed().toInt(&ok);
        if (!ok)
            return "Xvfb gave no display";
        env_ = QProcessEnvironment::systemEnvironment();
        env_.insert("DISPLAY", QStringLiteral(":%1").arg(n));
        env_.insert("QT_QPA_PLATFORM", "xcb");
        env_.remove("WAYLAND_DISPLAY");
        env_.remove("QB_SCRIPTED");
        wm_.setProcessEnvironment(env_);
        wm_.start(openbox, {"--sm-disable"});
        if (!wm_.waitForStarted(5000))
            return "openbox did not start";
        QThread::msleep(300);
        return {};
    }
    QProcessEnvironment environment() const { return env_; }
    QString xdotool(const QStringList& args) const
    {
        QProcess p;
        p.setProcessEnvironment(env_);
        p.start(xdotool_, args);
        p.waitForFinished(5000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    // The updater's visible windows, oldest first.
    QStringList windows() const
    {
        return xdotool({"search", "--onlyvisible", "--classname", "upload"}).split('\n', Qt::SkipEmptyParts);
    }
    void click(const QString& window, int x, int y) const
    {
        xdotool({"mousemove", "--window", window, QString::number(x), QString::number(y)});
        xdotool({"click", "1"});
    }
    void key(const QString& window, const QString& key) const
    {
        xdotool({"windowactivate", "--sync", window});
        xdotool({"key", "--clearmodifiers", key});
    }
    int width(const QString& window) const
    {
        for (const QString& line : xdotool({"getwindowgeometry", "--shell", window}).split('\n'))
            if (line.startsWith("WIDTH="))
                return line.mid(6).toInt();
        return 0;
    }

private:
    QProcess x_, wm_;
    QString xdotool_;
    QProcessEnvironment env_;
};

bool waitFor(const std::function<bool()>& condition, int ms = 10000)
{
    QDeadlineTimer t(ms);
    while (!condition()) {
        if (t.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

} // namespace

TEST_F(UpdaterTest, OnScreenCancelClickAndWindowManagerClose)
{
    Screen screen;
    if (const QString why = screen.start(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const struct
    {
        const char* name;
        bool byClose; // the window manager's close (Alt+F4), answered 是; else a click on 取消
    } cases[] = {{"取消 clicked", false}, {"closed by the window manager", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = runOldProgram();
        publishSlowPackage();
        QProcess upload;
        upload.setProcessEnvironment(screen.environment());
        upload.start(qbtest::DistDir() + "/Upload", {"QuilmoTK.EXE"});
        ASSERT_TRUE(upload.waitForStarted(5000));
        QString window;
        ASSERT_TRUE(waitFor([&] {
            const QStringList w = screen.windows();
            window = w.isEmpty() ? QString() : w.first();
            return !window.isEmpty() && QFile::exists(dataPath() + "/UPQLM.TXT");
        }));
        // 下载, once the version message is on the button.
        bool started = false;
        for (int attempt = 0; attempt < 5 && !started; ++attempt) {
            screen.click(window, 100, 30);
            started = waitFor([&] { return !partFiles().isEmpty(); }, 2000);
        }
        ASSERT_TRUE(started);
        QElapsedTimer sinceLeft;
        sinceLeft.start();
        if (c.byClose) {
            screen.key(window, "alt+F4");
            QString ask;
            ASSERT_TRUE(waitFor([&] {
                const QStringList w = screen.windows();
                ask = w.size() > 1 ? w.last() : QString();
                return !ask.isEmpty();
            }));
            EXPECT_FALSE(partFiles().isEmpty()); // the download goes on while it asks
            sinceLeft.start();
            screen.key(ask, "Return"); // 是
        } else {
            screen.click(window, screen.width(window) - 60, 30); // 取消
        }
        EXPECT_TRUE(waitFor([&] { return partFiles().isEmpty(); }, 2000));
        EXPECT_LT(sinceLeft.elapsed(), 2000);
        // The box that says so, answered; then the program ends.
        QString box;
        ASSERT_TRUE(waitFor([&] {
            const QStringList w = screen.windows();
            box = w.size() > 1 ? w.last() : QString();
            return !box.isEmpty();
        }));
        screen.key(box, "Return");
        EXPECT_TRUE(upload.waitForFinished(5000));
        if (upload.state() != QProcess::NotRunning) {
            upload.kill();
            upload.waitForFinished(2000);
        }
        expectNothingChanged(before);
        endProgram();
    }
}
