// The engine's paper members on banks of 1,000, 10,000 and 100,000 questions (ten types, three
// abilities, twenty chapter sections; --banks=N,N,... chooses others), each against the floor of
// its work in the same run, interleaved and repeated:
// - TikuOut composing a 100-question paper and saving it, against opening and saving the finished
//   paper plus the bare SQLite read of the candidate rows (the same statement, collation and
//   columns); per bank row, against the bare read alone;
// - TkAnserS(1) and DoWeiTable, each against opening and saving the document it makes;
// - the wizards' count of a type's questions over the ticked sections and abilities, against one
//   bare grouped SQLite count, and beside the former one count per section and ability.
// Prints the ratios of real and CPU time.
#include "engine/TypeCount.h"
#include "engine/clsRegEx_impl.h"
#include "platform/ado/jet.h"
#include "platform/ado/sql.h"
#include "platform/forms/listview.h"
#include "platform/forms/progressbar.h"
#include "platform/forms/script.h"
#include "platform/forms/treeview.h"
#include "platform/word/word.h"

#include "bench/engine/bench_program.h"
#include "bench/ratio.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <sqlite3.h>
#include <string>

namespace {

constexpr int kTypes = 10, kAbilities = 3, kSections = 20, kWanted = 10;
QString g_program, g_paper;
clsRegEx* g_engine;
std::map<int, QString> g_banks; // by size
int g_openBank = 0;

QString typeName(int t)
{
    return QStringLiteral("题型%1").arg(QChar(u'甲' + t));
}
QString abilityName(int a)
{
    return QStringList{"识记", "理解", "应用"}[a];
}
QString sectionName(int s)
{
    return QStringLiteral("第%1节").arg(s + 1);
}

QByteArray docx(const QStringList& paragraphs)
{
    return enginebench::Docx(g_program, paragraphs);
}

bool makeBank(const QString& bank, int questions)
{
    const QByteArray question = docx({"一辆汽车以 72 km/h 的速度匀速行驶，求它 10 s 内通过的路程。",
                                      "A.200 m B.720 m C.20 m D.7.2 m"}),
                     answer = docx({"解：v = 72 km/h = 20 m/s，s = vt = 20 m/s × 10 s = 200 m。"});
    sqlite3* db = nullptr;
    if (question.isEmpty() || sqlite3_open(QFile::encodeName(bank).constData(), &db) != SQLITE_OK)
        return false;
    QFile schema(QStringLiteral(QB_ENGINE_SCHEMA));
    bool ok = schema.open(QIODevice::ReadOnly) &&
              sqlite3_exec(db, schema.readAll().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "insert into 章节表(篇,章,章节) values('第一篇',?,?)", -1, &st, nullptr);
    for (int s = 0; s < kSections; ++s) {
        const QByteArray chapter = QStringLiteral("A第%1章").arg(s / 4 + 1).toUtf8(),
                         section = sectionName(s).toUtf8();
        sqlite3_bind_text(st, 1, chapter.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, section.constData(), -1, SQLITE_TRANSIENT);
        ok = ok && sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_prepare_v2(db, "insert into 文件表(章节,题型,能力,内容,答案1,答案2) values(?,?,?,?,?,?)", -1, &st,
                       nullptr);
    for (int q = 0; q < questions; ++q) {
        const QByteArray section = sectionName(q % kSections).toUtf8(), type = typeName(q % kTypes).toUtf8(),
                         ability = abilityName(q % kAbilities).toUtf8();
        sqlite3_bind_text(st, 1, section.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, type.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, ability.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_blob(st, 4, question.constData(), int(question.size()), SQLITE_STATIC);
        // The first type is answered by letters; the others by their answer documents.
        if (q % kTypes == 0) {
            sqlite3_bind_null(st, 5);
            sqlite3_bind_text(st, 6, "A", -1, SQLITE_STATIC);
        } else {
            sqlite3_bind_blob(st, 5, answer.constData(), int(answer.size()), SQLITE_STATIC);
            sqlite3_bind_null(st, 6);
        }
        ok = ok && sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ok;
}

class Bar : public forms::ProgressBar
{
public:
    int32_t Max() const override { return max_; }
    void Max(int32_t v) override { max_ = v; }
    int32_t Value() const override { return value_; }
    void Value(int32_t v) override { value_ = v; }
    bool Visible() const override { return visible_; }
    void Visible(bool v) override { visible_ = v; }

private:
    int32_t max_ = 0, value_ = 0;
    bool visible_ = false;
};

QStringList sections()
{
    QStringList v;
    for (int s = 0; s < kSections; ++s)
        v << sectionName(s);
    return v;
}
QStringList abilities()
{
    QStringList v;
    for (int a = 0; a < kAbilities; ++a)
        v << abilityName(a);
    return v;
}

// The engine on the bank of this size.
bool useBank(int size)
{
    if (g_openBank == size)
        return true;
    g_engine->CloseMdbConn();
    if (!g_engine->OpenMdbConn(g_banks.at(size)))
        return false;
    g_engine->AddTvwc(true, true);
    g_openBank = size;
    return true;
}

// No paper open or on disk, and every question a candidate again, so each run draws from the
// whole bank.
void resetPaper()
{
    word::Application::Instance()->Documents().Close(word::wdDoNotSaveChanges);
    QFile::remove(g_paper);
    g_engine->TkUpdate(QStringLiteral("Update 文件表 set mDATA=NULL"));
}

// Composes the paper into a new document and saves it.
bool compose()
{
    auto app = word::Application::Instance();
    StringTable types;
    for (int t = 0; t < kTypes; ++t)
        types << QStringList{typeName(t), QString::number(kWanted), "4", t == 0 ? "1" : "0"};
    types << QStringList{"", "", "", ""};
    QStringList chosenSections = sections() << QString(), chosenAbilities = abilities() << QString();
    g_engine->TikuOut(types, chosenSections, chosenAbilities, 30);
    word::Document d = app->ActiveDocument();
    return !d.IsNull() && d.FullName() == g_paper && d.Save();
}

QString companion(const QString& suffix)
{
    return QFileInfo(g_paper).path() + "/基准试卷" + suffix + ".docx";
}
// A finished document kept aside for the floors.
QString finished(const QString& what)
{
    return g_program + "/完成的" + what + ".docx";
}

// The paper open, and no document of this suffix open or on disk.
bool openPaperOnly(const QString& suffix)
{
    auto app = word::Application::Instance();
    bool open = false;
    for (word::Document d : app->Documents().all()) {
        if (d.FullName() == g_paper)
            open = true;
        else
            d.Close(word::wdDoNotSaveChanges);
    }
    QFile::remove(companion(suffix));
    return open || !app->Documents().Open(g_paper).IsNull();
}

void closeAll()
{
    word::Application::Instance()->Documents().Close(word::wdDoNotSaveChanges);
}

// The paper composed from the documents' bank back in its place, so that the answers and the
// table find every question of it whichever bank the composition ran on last.
bool restorePaper()
{
    closeAll();
    QFile::remove(g_paper);
    return QFile::copy(finished("试卷"), g_paper);
}

// Makes the document with this suffix and saves it.
template <class Make> bool remake(const QString& suffix, Make make)
{
    auto app = word::Application::Instance();
    const QString file = companion(suffix);
    make();
    word::Document d = app->ActiveDocument();
    return !d.IsNull() && d.FullName() == file && d.Save();
}

// Opens a finished document in its window, as the members leave theirs, builds its text document
// and saves it under another name: the floor of making it.
bool openAndSave(const QString& file)
{
    auto app = word::Application::Instance();
    word::Document d = app->Documents().Open(file);
    // The members build their documents and write them: so does the floor, which would
    // otherwise save the XML as it was read.
    if (!d.IsNull())
        d.Content();
    if (d.IsNull() || !d.SaveAs(g_program + "/再存.docx"))
        return false;
    d.Close(word::wdDoNotSaveChanges);
    return true;
}

// The bare SQLite side: its own connection with the same collations, on a copy of the bank (the
// engine holds the bank itself locked).
struct Bare
{
    sqlite3* db = nullptr;
    explicit Bare(const QString& bank)
    {
        const QString copy = bank + ".bare";
        QFile::copy(bank, copy);
        sqlite3_open_v2(QFile::encodeName(copy).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        jet::Register(db);
    }
    ~Bare() { sqlite3_close(db); }
    sqlite3_stmt* prepare(const QString& jetSql) const
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, jet::Translate(jetSql).sql.toUtf8().constData(), -1, &st, nullptr);
        return st;
    }
};
std::map<int, std::unique_ptr<Bare>> g_bare;

QString inList(const QStringList& values)
{
    QStringList quoted;
    for (const QString& v : values)
        quoted << sql::text(v);
    return "(" + quoted.join(',') + ")";
}

// The candidate rows the composition reads, each column read; the rows read.
qint64 readCandidates(int size)
{
    QStringList types;
    for (int t = 0; t < kTypes; ++t)
        types << typeName(t);
    sqlite3_stmt* st = g_bare.at(size)->prepare(
        "select 编号, mDATA, 题型, 章节, 能力 from 文件表 Where 题型 in " + inList(types) + " and 章节 in " +
        inList(sections()) + " and 能力 in " + inList(abilities()));
    qint64 rows = 0, sum = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        sum += sqlite3_column_int64(st, 0);
        for (int c = 1; c < 5; ++c)
            sum += sqlite3_column_bytes(st, c) + (sqlite3_column_text(st, c) ? 1 : 0);
        ++rows;
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(sum);
    return rows;
}

// One grouped count of a type over the sections and abilities, summed.
qint64 bareCount(int size, const QString& type)
{
    sqlite3_stmt* st = g_bare.at(size)->prepare(
        "select 章节, 能力, Count(章节) from 文件表 Where 题型 =" + sql::text(type) + " Group By 章节, 能力");
    const QStringList s = sections(), a = abilities();
    qint64 total = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QString section = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                      ability = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        if (s.contains(section, Qt::CaseInsensitive) && a.contains(ability, Qt::CaseInsensitive))
            total += sqlite3_column_int64(st, 2);
    }
    sqlite3_finalize(st);
    return total;
}

template <class F> void runs(benchmark::State& state, int size, F body)
{
    for (auto _ : state) {
        state.PauseTiming();
        const bool ready = useBank(size);
        state.ResumeTiming();
        if (!ready || !body(state)) {
            state.SkipWithError("the run failed");
            return;
        }
    }
}

void registerRuns(int size)
{
    const std::string n = "/" + std::to_string(size);
    const auto reg = [](const std::string& name, auto fn, const char* label, int iterations = 3) {
        benchmark::RegisterBenchmark(name.c_str(),
                                     [fn, label](benchmark::State& st) {
                                         fn(st);
                                         st.SetLabel(label);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(iterations);
    };
    reg(
        "TikuOut" + n,
        [size](benchmark::State& st) {
            runs(st, size, [](benchmark::State& s) {
                s.PauseTiming();
                resetPaper();
                s.ResumeTiming();
                return compose();
            });
        },
        "read the candidates of 10 types x 20 sections x 3 abilities, draw 100, insert, tidy, save");
    reg(
        "PaperFloor" + n,
        [size](benchmark::State& st) {
            runs(st, size, [size](benchmark::State& s) {
                s.PauseTiming();
                closeAll();
                s.ResumeTiming();
                return readCandidates(size) > 0 && openAndSave(finished("试卷"));
            });
        },
        "bare read of the candidate rows, open the finished paper, build it, save it");
    reg(
        "CandidateRead" + n,
        [size](benchmark::State& st) {
            runs(st, size, [size](benchmark::State&) { return readCandidates(size) > 0; });
        },
        "bare read of the candidate rows", 10);
    const QString type = typeName(1);
    reg(
        "WizardCount" + n,
        [size, type](benchmark::State& st) {
            runs(st, size, [type](benchmark::State&) {
                return CountTypeQuestions(*g_engine, sections(), abilities(), type).value_or(0) > 0;
            });
        },
        "the wizards' count: one grouped read through the engine", 10);
    reg(
        "WizardFloor" + n,
        [size, type](benchmark::State& st) {
            runs(st, size, [size, type](benchmark::State&) { return bareCount(size, type) > 0; });
        },
        "one bare grouped SQLite count", 10);
    reg(
        "WizardPerPair" + n,
        [size, type](benchmark::State& st) {
            runs(st, size, [type](benchmark::State&) {
                qint64 total = 0;
                for (const QString& s : sections())
                    for (const QString& a : abilities()) {
                        g_engine->strSQL("select Count(章节) from 文件表 Where 章节 =" + sql::text(s) +
                                         " and 题型 =" + sql::text(type) + " and 能力 =" + sql::text(a));
                        if (auto rs = g_engine->TkRecord(); rs && !rs->EOF())
                            total += rs->Fields(0).Value().toLongLong();
                    }
                return total > 0;
            });
        },
        "the former way: one count per section and ability", 3);
}

void registerDocumentRuns(int size)
{
    const auto reg = [](const char* name, auto fn, const char* label) {
        benchmark::RegisterBenchmark(name,
                                     [fn, label](benchmark::State& st) {
                                         fn(st);
                                         st.SetLabel(label);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    };
    // Making the document with this suffix from the open paper, and its floor.
    const auto pair = [&](const char* name, const char* floorName, const QString& suffix, void (*make)(),
                          const char* label, const char* floorLabel) {
        reg(
            name,
            [size, suffix, make](benchmark::State& st) {
                runs(st, size, [suffix, make](benchmark::State& s) {
                    s.PauseTiming();
                    const bool open = restorePaper() && openPaperOnly(suffix);
                    s.ResumeTiming();
                    return open && remake(suffix, make);
                });
            },
            label);
        reg(
            floorName,
            [size, suffix](benchmark::State& st) {
                runs(st, size, [suffix](benchmark::State& s) {
                    s.PauseTiming();
                    closeAll();
                    s.ResumeTiming();
                    return openAndSave(finished(suffix));
                });
            },
            floorLabel);
    };
    pair(
        "TkAnserS", "AnswerFloor", "答题", [] { g_engine->TkAnserS(1); },
        "read the paper back, 100 answers (table and documents), save",
        "open the finished answer document, build it, save it");
    pair(
        "DoWeiTable", "TableFloor", "多维表", [] { g_engine->DoWeiTable(); },
        "read the paper back, table of 100 rows x 20 sections, save",
        "open the finished two-way table, build it, save it");
}

// Takes --banks=N,N,... off the command line.
std::vector<int> bankSizes(int& argc, char** argv)
{
    std::vector<int> sizes{1000, 10000, 100000};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--banks=", 0) != 0)
            continue;
        sizes.clear();
        for (const QString& v : QString::fromStdString(a.substr(8)).split(',', Qt::SkipEmptyParts))
            if (v.toInt() >= 100)
                sizes.push_back(v.toInt());
        std::copy(argv + i + 1, argv + argc, argv + i);
        --argc;
        break;
    }
    return sizes;
}

// Makes the finished paper, answers and table once, before the runs interleave.
bool makeFinished(int size)
{
    if (!useBank(size))
        return false;
    resetPaper();
    if (!compose() || !QFile::copy(g_paper, finished("试卷")))
        return false;
    if (!openPaperOnly("答题") || !remake("答题", [] { g_engine->TkAnserS(1); }) ||
        !QFile::copy(companion("答题"), finished("答题")))
        return false;
    return openPaperOnly("多维表") && remake("多维表", [] { g_engine->DoWeiTable(); }) &&
           QFile::copy(companion("多维表"), finished("多维表"));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    const std::vector<int> sizes = bankSizes(argc, argv);
    if (sizes.empty()) {
        std::fprintf(stderr, "--banks= names no bank size of 100 or more\n");
        return 1;
    }
    enginebench::Program program;
    const QTemporaryDir& dir = program.dir;
    g_program = dir.path();
    QDir(g_program).mkpath("data");
    for (int size : sizes) {
        const QString bank = g_program + QStringLiteral("/data/基准%1.QBD").arg(size);
        if (!makeBank(bank, size)) {
            std::fprintf(stderr, "could not make the bank of %d questions\n", size);
            return 1;
        }
        g_banks[size] = bank;
        g_bare[size] = std::make_unique<Bare>(bank);
    }
    clsRegEx* engine = new clsRegEx();
    g_engine = engine;
    forms::ListView types;
    forms::TreeView tree;
    Bar bar;
    for (int t = 0; t < kTypes; ++t)
        types.ListItems().Add(0, {}, typeName(t))->SubItems(3, t == 0 ? "是" : "否");
    engine->TxListObj(&types);
    engine->TreeVObj(&tree);
    engine->VaBarObj(&bar);
    engine->FileKzm(".docx");
    engine->ActivWordFile("基准试卷");
    engine->ActivWordbiaot("（满分100分，时间90分钟）");
    g_paper = QFileInfo(g_program + "/WordFile/基准试卷.docx").absoluteFilePath();
    // The documents' runs use the middle bank: their work does not read the bank's size.
    const int documentBank = sizes[sizes.size() / 2];
    if (!makeFinished(documentBank)) {
        std::fprintf(stderr, "cannot make the finished paper, answers and table\n");
        return 1;
    }
    for (int size : sizes)
        registerRuns(size);
    registerDocumentRuns(documentBank);
    RatioReporter reporter;
    RunRepeatedInterleaved(argc, argv, reporter);

    for (int size : sizes) {
        const std::string n = "/" + std::to_string(size);
        reporter.PrintRatio("TikuOut" + n, "PaperFloor" + n, "(target: within 4x)");
        reporter.PrintRatio("WizardCount" + n, "WizardFloor" + n, "(target: within 2x)");
        reporter.PrintRatio("WizardPerPair" + n, "WizardFloor" + n, "(the former way)");
    }
    // Per bank row: the growth from the smallest bank to the largest.
    if (sizes.size() > 1) {
        const std::string lo = "/" + std::to_string(sizes.front()), hi = "/" + std::to_string(sizes.back());
        const double rows = sizes.back() - sizes.front(),
                     ours = (reporter.time("TikuOut" + hi) - reporter.time("TikuOut" + lo)) / rows,
                     bare =
                         (reporter.time("CandidateRead" + hi) - reporter.time("CandidateRead" + lo)) / rows;
        // Times are in milliseconds.
        if (bare > 0)
            std::printf("TikuOut per bank row: %.2f us, bare read %.2f us: %.2fx (target: within 1.5x)\n",
                        ours * 1000, bare * 1000, ours / bare);
    }
    reporter.PrintRatio("TkAnserS", "AnswerFloor", "(target: within 4x)");
    reporter.PrintRatio("DoWeiTable", "TableFloor", "(target: within 4x)");
    for (const forms::script::Shown& b : forms::script::History())
        if (!b.answered)
            std::printf("box shown: %s: %s\n", b.title.toUtf8().constData(), b.prompt.toUtf8().constData());
    g_bare.clear();
    engine->CloseMdbConn();
    engine->Release();
    if (auto a = word::Application::GetObject())
        a->Quit();
    return 0;
}
