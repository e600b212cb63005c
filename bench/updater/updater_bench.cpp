// The updater fetches a 200 MB package over HTTPS from a local server, checks its size and
// SHA-256 and starts it; curl fetches the same file from the same server into a file.
#include "bench/ratio.h"
#include "updater/clsUPQLM.h"
#include "updater/tests/https_server.h"

#include "platform/win/cp936.h"
#include "platform/win/profile.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

constexpr qint64 kSize = 200ll << 20;
qbtest::HttpsServer* g_server = nullptr;
QString g_app, g_curl;

void Updater(benchmark::State& state)
{
    for (auto _ : state) {
        clsUPQLM up;
        const QString r = up.FileDown(QStringLiteral("QuilmoTK.EXE"));
        if (r != upqlm::kDone) {
            state.SkipWithError("the updater did not install the package");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}

void Curl(benchmark::State& state)
{
    const QString out = g_app + QStringLiteral("/curl.out");
    for (auto _ : state) {
        // As the updater does: the earlier copy goes first (curl would truncate it, which makes
        // the file system write it out).
        QFile::remove(out);
        QProcess p;
        p.start(g_curl, {"-s", "-f", "--cacert", g_server->caFile(), "-o", out,
                         g_server->baseUrl() + "/ZeziDO/QuilmoTK.EXE"});
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            state.SkipWithError("curl failed");
            return;
        }
    }
    if (QFileInfo(out).size() != kSize)
        state.SkipWithError("curl fetched a different size");
    state.SetBytesProcessed(state.iterations() * kSize);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
    if (g_curl.isEmpty()) {
        std::fprintf(stderr, "curl is not installed\n");
        return 1;
    }
    QTemporaryDir dir, root;
    g_app = dir.path();
    qputenv("QUILMO_ROOT", root.path().toLocal8Bit());
    qputenv("QUILMO_APP_PATH", g_app.toLocal8Bit());
    QDir().mkpath(g_app + "/data");
    qbtest::HttpsServer server(root.path());
    if (!server.start()) {
        std::fprintf(stderr, "the local HTTPS server did not start\n");
        return 1;
    }
    g_server = &server;

    // The package: a script that ends at once, padded to its size.
    const QString file = root.path() + "/package";
    QCryptographicHash sha(QCryptographicHash::Sha256);
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        QByteArray block(1 << 20, '#');
        block.replace(0, 16, "#!/bin/sh\nexit 0");
        block[16] = '\n';
        for (qint64 done = 0; done < kSize; done += block.size()) {
            f.write(block);
            sha.addData(block);
            block.fill(char('a' + done / block.size() % 26));
        }
    }
    qbtest::HttpsServer::Route r;
    r.file = file;
    server.route("/ZeziDO/QuilmoTK.EXE", r);
    win::WritePrivateProfileString("升级", "服务器", server.baseUrl(), g_app + "/data/sysFile.ini");
    win::WritePrivateProfileString("升级", "证书", server.caFile(), g_app + "/data/sysFile.ini");
    win::WritePrivateProfileString("升级", "QuilmoTK",
                                   "1.0.0.1," + QString::number(kSize) + "," +
                                       QString::fromLatin1(sha.result().toHex()),
                                   g_app + "/data/UPQLM.TXT");

    std::printf(
        "updater: fetches %lld bytes over HTTPS, checks length and SHA-256, moves it into place, starts it\n"
        "curl:    fetches the same %lld bytes over HTTPS into a file\n",
        kSize, kSize);
    benchmark::RegisterBenchmark("Updater", Updater)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("Curl", Curl)->Unit(benchmark::kMillisecond)->UseRealTime();
    RatioReporter reporter;
    RunRepeatedInterleaved(argc, argv, reporter);
    const double curl = reporter.time("Curl"), ours = reporter.time("Updater");
    if (curl <= 0 || ours <= 0)
        return 1;
    std::printf("ratio updater / curl: %.2f (target 1.20 or less)\n", ours / curl);
    return 0;
}
