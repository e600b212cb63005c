// The updater fetches a 200 MB package over HTTPS from a local server, checks its size and
// SHA-256, moves it into place and starts it; the whole window does the same after fetching and
// reading the version list. The reference does the same work with curl: curl fetches the file
// and this program takes it from curl's output through the same SHA-256 into a file. The
// server is measured alone too (curl reading into nothing), to show it is not what limits.
#include "bench/ratio.h"
#include "updater/clsUPQLM.h"
#include "updater/frmQLM.h"
#include "updater/tests/https_server.h"

#include "platform/forms/script.h"
#include "platform/net/sha256.h"
#include "platform/win/cp936.h"
#include "platform/win/profile.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr qint64 kSize = 200ll << 20;
qbtest::HttpsServer* g_server = nullptr;
QString g_app, g_curl;
QByteArray g_sha;

// Runs curl on the package with its output into `out` (a pipe's end or /dev/null); `consume`
// reads the pipe while curl runs. False when curl failed.
bool curl(int out, const std::function<void()>& consume = {})
{
    const QByteArray exe = QFile::encodeName(g_curl), ca = QFile::encodeName(g_server->caFile()),
                     url = (g_server->baseUrl() + "/ZeziDO/QuilmoTK.EXE").toUtf8();
    const char* argv[] = {exe.constData(), "-s", "-f", "--cacert", ca.constData(), url.constData(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    pid_t pid = -1;
    const int spawned =
        posix_spawn(&pid, exe.constData(), &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    if (consume)
        consume();
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void ServerAlone(benchmark::State& state)
{
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    for (auto _ : state)
        if (!curl(null)) {
            state.SkipWithError("curl failed");
            break;
        }
    ::close(null);
    state.SetBytesProcessed(state.iterations() * kSize);
}

void CurlSha256(benchmark::State& state)
{
    const QString out = g_app + QStringLiteral("/data/curl.out");
    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    for (auto _ : state) {
        // As the updater does: the earlier copy goes first, then a new file takes what comes.
        QFile::remove(out);
        QFile file(out);
        int pipe[2];
        if (!file.open(QIODevice::WriteOnly) || ::pipe2(pipe, O_CLOEXEC) != 0) {
            state.SkipWithError("no pipe or file");
            return;
        }
        net::Sha256 sha;
        qint64 total = 0;
        const bool ok = curl(pipe[1], [&] {
            ::close(pipe[1]);
            for (;;) {
                const ssize_t n = ::read(pipe[0], buffer.data(), size_t(buffer.size()));
                if (n <= 0)
                    break;
                sha.add(buffer.constData(), n);
                file.write(buffer.constData(), n);
                total += n;
            }
        });
        ::close(pipe[0]);
        file.close();
        if (!ok || total != kSize || sha.hexDigest() != g_sha) {
            state.SkipWithError("curl fetched something else");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}

void Updater(benchmark::State& state)
{
    for (auto _ : state) {
        clsUPQLM up;
        if (up.FileDown(QStringLiteral("QuilmoTK.EXE")) != upqlm::kDone) {
            state.SkipWithError("the updater did not install the package");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * kSize);
}

// Start to end as the user has it: the list is fetched and compared, the click fetches,
// checks and starts the package, and the box is answered.
void Window(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(g_app + "/QuilmoTK");
        QFile::copy(QStringLiteral(QB_FAKE_PROGRAM), g_app + "/QuilmoTK");
        forms::script::Reset();
        forms::script::QueueOk();
        state.ResumeTiming();
        frmQLM w;
        if (!w.Form_Load(QStringLiteral("QuilmoTK.EXE")) || w.XPButton1(0)->Caption() != upqlm::kUpdate) {
            state.SkipWithError("the window offered no update");
            return;
        }
        QTest::mouseClick(w.XPButton1(0), Qt::LeftButton);
        if (forms::script::Last().prompt != upqlm::kDone) {
            state.SkipWithError("the window did not install the package");
            return;
        }
    }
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
    g_sha = sha.result().toHex();
    qbtest::HttpsServer::Route r;
    r.file = file;
    server.route("/ZeziDO/QuilmoTK.EXE", r);
    qbtest::HttpsServer::Route list;
    list.body = win::ToCp936(QStringLiteral("[升级]\r\nQuilmoTK=1.0.0.1,%1,").arg(kSize) + g_sha + "\r\n");
    server.route("/ZeziDO/UPQLM.TXT", list);
    win::WritePrivateProfileString("升级", "服务器", server.baseUrl(), g_app + "/data/sysFile.ini");
    win::WritePrivateProfileString("升级", "证书", server.caFile(), g_app + "/data/sysFile.ini");
    win::WritePrivateProfileString("升级", "QuilmoTK", QStringLiteral("1.0.0.1,%1,").arg(kSize) + g_sha,
                                   g_app + "/data/UPQLM.TXT");

    std::printf(
        "updater:     fetches %lld bytes over HTTPS, checks length and SHA-256, moves it into place, "
        "starts it\n"
        "window:      the same after fetching and reading the version list, through the window\n"
        "curl_sha256: curl fetches the same bytes; its output goes through the same SHA-256 into a file\n"
        "server:      curl fetches the same bytes into nothing: what the server gives alone\n",
        kSize);
    benchmark::RegisterBenchmark("Updater", Updater)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("Window", Window)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("CurlSha256", CurlSha256)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("ServerAlone", ServerAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
    RatioReporter reporter;
    RunRepeatedInterleaved(argc, argv, reporter);
    const double curl = reporter.time("CurlSha256"), server_ = reporter.time("ServerAlone"),
                 ours = reporter.time("Updater"), window = reporter.time("Window");
    if (curl <= 0 || ours <= 0 || window <= 0 || server_ <= 0)
        return 1;
    std::printf("server alone / curl + SHA-256: %.2f (below 1: the server is not what limits)\n",
                server_ / curl);
    std::printf("ratio updater / curl + SHA-256: %.2f (target 1.20 or less)\n", ours / curl);
    std::printf("ratio window / curl + SHA-256:  %.2f (target 1.20 or less)\n", window / curl);
    return 0;
}
