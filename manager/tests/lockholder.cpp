// Holds the program's instance lock like a running teacher's program: on a request to close
// (SIGTERM) it writes "closed" to the marker file and exits cleanly.
#include <QCoreApplication>
#include <QFile>
#include <QLockFile>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

static int fds[2];

static void onTerm(int)
{
    const char c = 1;
    [[maybe_unused]] ssize_t n = ::write(fds[1], &c, 1);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    QLockFile lock(QString::fromLocal8Bit(argv[1]));
    if (!lock.tryLock(0))
        return 3;
    ::socketpair(AF_UNIX, SOCK_STREAM, 0, fds);
    QSocketNotifier n(fds[0], QSocketNotifier::Read);
    const QString marker = QString::fromLocal8Bit(argv[2]);
    QObject::connect(&n, &QSocketNotifier::activated, [&] {
        QFile f(marker);
        if (f.open(QIODevice::WriteOnly))
            f.write("closed");
        f.close();
        lock.unlock();
        app.quit();
    });
    std::signal(SIGTERM, onTerm);
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
