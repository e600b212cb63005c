// Holds a bank open through the engine until a line arrives on stdin ("hold"), or compacts a
// bank over and over until killed ("compact"). A helper of the engine tests.
#include "engine/Engine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QByteArray mode = argv[1];
    const QString path = QString::fromLocal8Bit(argv[2]);
    if (!Engine())
        return 3;
    if (mode == "hold") {
        const bool ok = Engine()->OpenMdbConn(path);
        std::fputs(ok ? "open\n" : "fail\n", stdout);
        std::fflush(stdout);
        char line[16];
        (void)std::fgets(line, sizeof line, stdin);
        DropEngine();
        return ok ? 0 : 1;
    }
    if (mode == "compact") {
        std::fputs("start\n", stdout);
        std::fflush(stdout);
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 30000)
            Engine()->JRODBP(path);
        return 0;
    }
    return 2;
}
