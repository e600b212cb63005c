// Helper process for the cross-process tests: holds a bank open, tries to open one, or
// compacts one, as told on its command line.
#include "platform/ado/ado.h"

#include <QCoreApplication>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 3)
        return 2;
    const QString mode = a[1], path = a[2];
    if (mode == u"hold") {
        ado::Connection c;
        const bool ok = c.Open(path, a.size() > 3 && a[3] == u"shared" ? ado::adModeShareDenyNone
                                                                       : ado::adModeShareExclusive);
        std::printf(ok ? "open\n" : "fail\n");
        std::fflush(stdout);
        char buf[16];
        while (::read(0, buf, sizeof buf) > 0) {
        }
        return ok ? 0 : 3;
    }
    if (mode == u"try") {
        ado::Connection c;
        return c.Open(path) ? 0 : 3;
    }
    if (mode == u"compact" && a.size() > 3)
        return ado::CompactDatabase(path, a[3]) && ado::ReplaceFile(a[3], path) ? 0 : 4;
    return 2;
}
