// select * from 文件表 over a bank of 10,000 questions, read to the end: through
// ado::Recordset, and through the bare SQLite API as the reference. Prints the ratio.
#include "platform/ado/ado.h"
#include "platform/ado/tests/testbank.h"
#ifdef QB_BENCH_ENGINE
#include "engine/clsRegEx_impl.h"
#endif

#include "bench/ratio.h"
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <sqlite3.h>
#include <vector>

namespace {

QString g_bank;
constexpr int kQuestions = 10000;
constexpr int kBlobBytes = 4096;

void BareSqlite(benchmark::State& state)
{
    sqlite3* db = nullptr;
    // Opened and locked as the record set's connection is, so only the layer's own cost differs.
    sqlite3_open_v2(QFile::encodeName(g_bank).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                    nullptr);
    sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
    qint64 bytes = 0, rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "select * from 文件表", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            const int n = sqlite3_column_count(st);
            for (int i = 0; i < n; ++i) {
                switch (sqlite3_column_type(st, i)) {
                case SQLITE_INTEGER:
                    bytes += sqlite3_column_int64(st, i) & 1;
                    break;
                case SQLITE_FLOAT:
                    bytes += sqlite3_column_double(st, i) > 0;
                    break;
                case SQLITE_TEXT:
                    benchmark::DoNotOptimize(sqlite3_column_text(st, i));
                    bytes += sqlite3_column_bytes(st, i);
                    break;
                case SQLITE_BLOB:
                    benchmark::DoNotOptimize(sqlite3_column_blob(st, i));
                    bytes += sqlite3_column_bytes(st, i);
                    break;
                default:
                    break;
                }
            }
            ++rows;
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    benchmark::DoNotOptimize(bytes);
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}

void Recordset(benchmark::State& state)
{
    ado::Connection conn;
    if (!conn.Open(g_bank)) {
        state.SkipWithError("bank did not open");
        return;
    }
    qint64 bytes = 0, rows = 0;
    for (auto _ : state) {
        ado::Recordset rs = conn.Execute(QStringLiteral("select * from 文件表"));
        const int n = rs.FieldsCount();
        for (; !rs.EOF(); rs.MoveNext()) {
            for (int i = 0; i < n; ++i) {
                const QVariant v = rs.Fields(i).Value();
                bytes += v.typeId() == QMetaType::QByteArray ? v.toByteArray().size()
                         : v.typeId() == QMetaType::QString  ? v.toString().size()
                                                             : 1;
            }
            ++rows;
        }
    }
    benchmark::DoNotOptimize(bytes);
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}

BENCHMARK(BareSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(Recordset)->Unit(benchmark::kMillisecond);

#ifdef QB_BENCH_ENGINE
} // namespace

// The engine class counts its objects here; its server library defines this when it is built.
namespace com {
std::atomic<long>& ServerLocks()
{
    static std::atomic<long> locks{0};
    return locks;
}
} // namespace com

namespace {

void TkRecord(benchmark::State& state)
{
    auto* engine = new clsRegEx();
    if (!engine->OpenMdbConn(g_bank)) {
        engine->Release();
        state.SkipWithError("bank did not open through the engine");
        return;
    }
    engine->strSQL(QStringLiteral("select * from 文件表"));
    qint64 bytes = 0, rows = 0;
    for (auto _ : state) {
        const std::shared_ptr<ado::Recordset> rs = engine->TkRecord();
        const int n = rs->FieldsCount();
        for (; !rs->EOF(); rs->MoveNext()) {
            for (int i = 0; i < n; ++i) {
                const QVariant v = rs->Fields(i).Value();
                bytes += v.typeId() == QMetaType::QByteArray ? v.toByteArray().size()
                         : v.typeId() == QMetaType::QString  ? v.toString().size()
                                                             : 1;
            }
            ++rows;
        }
    }
    engine->CloseMdbConn();
    engine->Release();
    benchmark::DoNotOptimize(bytes);
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}
BENCHMARK(TkRecord)->Unit(benchmark::kMillisecond);
#endif

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir, root;
    // The engine's settings and registry live in a throwaway platform root.
    qputenv("QUILMO_ROOT", root.path().toLocal8Bit());
    qputenv("QUILMO_APP_PATH", dir.path().toLocal8Bit());
    g_bank = dir.path() + QStringLiteral("/物理.QBD");
    if (!adotest::MakeBank(g_bank) || !adotest::AddQuestions(g_bank, kQuestions - 6, kBlobBytes)) {
        std::fprintf(stderr, "could not make the bank\n");
        return 1;
    }
    // Repeated and interleaved by default, so load on the machine falls on all three alike;
    // flags given on the command line come later and win.
    std::vector<char*> args{argv[0], const_cast<char*>("--benchmark_repetitions=5"),
                            const_cast<char*>("--benchmark_enable_random_interleaving=true"),
                            const_cast<char*>("--benchmark_report_aggregates_only=true")};
    args.insert(args.end(), argv + 1, argv + argc);
    int n = int(args.size());
    benchmark::Initialize(&n, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double bare = reporter.time("BareSqlite");
    if (bare <= 0)
        return 1;
    for (const char* name : {"Recordset", "TkRecord"})
        if (const double t = reporter.time(name); t > 0)
            std::printf("ratio %s / bare SQLite: %.2f (target 1.50 or less)\n", name, t / bare);
    return 0;
}
