// The engine's paper members on a bank of 10,000 questions (ten types, three abilities, twenty
// chapter sections): TikuOut composing a 100-question paper, TkAnserS(1) making its table answers
// and DoWeiTable its two-way table, each saved; against the floor, opening the finished paper
// and saving it, in the same run.
// Prints the ratios.
#include "engine/clsRegEx_impl.h"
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
#include <sqlite3.h>

namespace {

constexpr int kQuestions = 10000, kTypes = 10, kAbilities = 3, kSections = 20, kWanted = 10;
QString g_program, g_paper;
clsRegEx* g_engine;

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

bool makeBank(const QString& bank)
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
    for (int q = 0; q < kQuestions; ++q) {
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
    QStringList sections, abilities;
    for (int s = 0; s < kSections; ++s)
        sections << sectionName(s);
    for (int a = 0; a < kAbilities; ++a)
        abilities << abilityName(a);
    sections << QString();
    abilities << QString();
    g_engine->TikuOut(types, sections, abilities, 30);
    word::Document d = app->ActiveDocument();
    return !d.IsNull() && d.FullName() == g_paper && d.Save();
}

QString companion(const QString& suffix)
{
    return QFileInfo(g_paper).path() + "/基准试卷" + suffix + ".docx";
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

// Makes the document with this suffix and saves it.
template <class Make> bool remake(const QString& suffix, Make make)
{
    auto app = word::Application::Instance();
    const QString file = companion(suffix);
    make();
    word::Document d = app->ActiveDocument();
    return !d.IsNull() && d.FullName() == file && d.Save();
}

void BM_TikuOut(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        resetPaper();
        state.ResumeTiming();
        if (!compose()) {
            state.SkipWithError("composition failed");
            return;
        }
    }
    state.SetLabel("query 10 types x 20 sections x 3 abilities, draw 100, insert, tidy, save");
}

void BM_TkAnserS(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const bool open = openPaperOnly("答题");
        state.ResumeTiming();
        if (!open || !remake("答题", [] { g_engine->TkAnserS(1); })) {
            state.SkipWithError("answers failed");
            return;
        }
    }
    state.SetLabel("read the paper back, 100 answers (table and documents), save");
}

void BM_DoWeiTable(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const bool open = openPaperOnly("多维表");
        state.ResumeTiming();
        if (!open || !remake("多维表", [] { g_engine->DoWeiTable(); })) {
            state.SkipWithError("table failed");
            return;
        }
    }
    state.SetLabel("read the paper back, table of 100 rows x 20 sections, save");
}

void BM_OpenAndSaveFinishedPaper(benchmark::State& state)
{
    auto app = word::Application::Instance();
    for (auto _ : state) {
        state.PauseTiming();
        app->Documents().Close(word::wdDoNotSaveChanges);
        state.ResumeTiming();
        word::Document d = app->Documents().Open(g_paper);
        if (d.IsNull() || !d.SaveAs(g_program + "/再存.docx")) {
            state.SkipWithError("open or save failed");
            return;
        }
        d.Close(word::wdDoNotSaveChanges);
    }
    state.SetLabel("open the composed paper, save it");
}

BENCHMARK(BM_TikuOut)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TkAnserS)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DoWeiTable)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenAndSaveFinishedPaper)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    enginebench::Program program;
    const QTemporaryDir& dir = program.dir;
    g_program = dir.path();
    QDir(g_program).mkpath("data");
    const QString bank = g_program + "/data/基准.QBD";
    if (!makeBank(bank)) {
        std::fprintf(stderr, "could not make the bank\n");
        return 1;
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
    if (!engine->OpenMdbConn(bank)) {
        std::fprintf(stderr, "could not open the bank\n");
        return 1;
    }
    engine->FileKzm(".docx");
    engine->ActivWordFile("基准试卷");
    engine->ActivWordbiaot("（满分100分，时间90分钟）");
    engine->AddTvwc(true, true);
    g_paper = QFileInfo(g_program + "/WordFile/基准试卷.docx").absoluteFilePath();
    // The floor and the readers need the finished paper before the runs interleave.
    resetPaper();
    if (!compose()) {
        std::fprintf(stderr, "cannot compose the paper\n");
        return 1;
    }
    RatioReporter reporter;
    RunRepeatedInterleaved(argc, argv, reporter);
    const double floor = reporter.time("BM_OpenAndSaveFinishedPaper");
    for (const char* name : {"BM_TikuOut", "BM_TkAnserS", "BM_DoWeiTable"})
        if (const double t = reporter.time(name); t > 0 && floor > 0)
            std::printf("%s / open+save of the paper: %.2fx (target: within 4x)\n", name, t / floor);
    const QStringList failures = forms::script::Failures();
    if (!failures.isEmpty())
        std::printf("boxes shown: %s\n", failures.join(" | ").toUtf8().constData());
    engine->CloseMdbConn();
    engine->Release();
    if (auto a = word::Application::GetObject())
        a->Quit();
    return 0;
}
