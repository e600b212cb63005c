// AddTvwc and SearchFile into real controls, ReadToFile and SaveToMdb of one question, on a bank
// of 10,000 questions in 500 sections; each against the same work done with the bare SQLite API
// (the same control calls, atomic file writes and package check, document saves and similarity
// query) in the same run, interleaved and repeated.
// Prints the ratios of real and CPU time.
#include "controls/TestAn.h"
#include "engine/clsRegEx_impl.h"
#include "engine/libstate.h"
#include "platform/forms/listview.h"
#include "platform/forms/script.h"
#include "platform/forms/statusbar.h"
#include "platform/forms/treeview.h"
#include "platform/word/docx.h"
#include "platform/word/view.h"
#include "platform/word/word.h"

#include "bench/engine/bench_program.h"
#include "bench/ratio.h"
#include <QApplication>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <sqlite3.h>
#include <vector>

namespace {

QString g_bank, g_folder;
QByteArray g_doc, g_answer;
constexpr int kQuestions = 10000, kSections = 500, kChapters = 50, kParts = 10;
const char* kTypes[] = {"选择题", "填空题", "实验题", "计算题", "作图题"};
const char* kAbilities[] = {"识记", "理解", "应用", "综合"};

QByteArray docx(const QStringList& paragraphs)
{
    return enginebench::Docx(g_folder, paragraphs);
}

bool makeBank()
{
    QFile::remove(g_bank);
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(g_bank).constData(), &db) != SQLITE_OK)
        return false;
    QFile schema(QStringLiteral(QB_ENGINE_SCHEMA));
    if (!schema.open(QIODevice::ReadOnly))
        return false;
    bool ok = sqlite3_exec(db, schema.readAll().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "insert into 章节表(篇,章,章节) values(?,?,?)", -1, &st, nullptr);
    for (int s = 0; s < kSections; ++s) {
        const int c = s / (kSections / kChapters), p = c / (kChapters / kParts);
        const QByteArray part = QString("第%1篇").arg(p + 1).toUtf8(),
                         chapter = QString("第%1章").arg(c + 1).toUtf8(),
                         section = QString("第%1节").arg(s + 1).toUtf8();
        sqlite3_bind_text(st, 1, part.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, chapter.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, section.constData(), -1, SQLITE_TRANSIENT);
        ok = ok && sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_prepare_v2(
        db, "insert into 文件表(章节,题型,能力,内容,答案1,答案2,检录,TypeBlo) values(?,?,?,?,?,?,?,1)", -1,
        &st, nullptr);
    for (int q = 0; q < kQuestions; ++q) {
        const QByteArray section = QString("第%1节").arg(q % kSections + 1).toUtf8(),
                         key = QString("题目%1的检录文字").arg(q).toUtf8();
        sqlite3_bind_text(st, 1, section.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, kTypes[q % 5], -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 3, kAbilities[q % 4], -1, SQLITE_STATIC);
        sqlite3_bind_blob(st, 4, g_doc.constData(), int(g_doc.size()), SQLITE_STATIC);
        sqlite3_bind_blob(st, 5, g_answer.constData(), int(g_answer.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 6, "A", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 7, key.constData(), -1, SQLITE_TRANSIENT);
        ok = ok && sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    for (int t = 0; t < 5; ++t)
        sqlite3_exec(db,
                     QString("insert into 题型表(题型,第一卷,默认) values('%1',%2,'理解')")
                         .arg(kTypes[t])
                         .arg(t == 0)
                         .toUtf8(),
                     nullptr, nullptr, nullptr);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ok;
}

sqlite3* openBare()
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(g_bank).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                    nullptr);
    sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
    return db;
}

QString column(sqlite3_stmt* st, int i)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                             sqlite3_column_bytes(st, i));
}

void fillTypes(forms::ListView& types)
{
    types.ListItems().Clear();
    for (const char* t : kTypes)
        types.ListItems().Add(QString::fromUtf8(t));
}

struct Engine
{
    Engine()
    {
        e = new clsRegEx();
        ok = e->OpenMdbConn(g_bank);
    }
    ~Engine()
    {
        e->CloseMdbConn();
        e->Release();
    }
    clsRegEx* e;
    bool ok;
};

void TreeReference(benchmark::State& state)
{
    sqlite3* db = openBare();
    forms::TreeView tree;
    for (auto _ : state) {
        tree.Nodes().Clear();
        sqlite3_stmt* parts = nullptr;
        sqlite3_prepare_v2(db, "select distinct 篇 from 章节表 order by 篇", -1, &parts, nullptr);
        while (sqlite3_step(parts) == SQLITE_ROW) {
            const QString part = column(parts, 0);
            forms::Node* top = tree.Nodes().Add(QVariant(), forms::tvwLast, part.left(2) + part, part, 1);
            sqlite3_stmt* chapters = nullptr;
            sqlite3_prepare_v2(db, "select distinct 章 from 章节表 where 篇=? order by 章", -1, &chapters,
                               nullptr);
            const QByteArray p = part.toUtf8();
            sqlite3_bind_text(chapters, 1, p.constData(), -1, SQLITE_STATIC);
            while (sqlite3_step(chapters) == SQLITE_ROW) {
                const QString chapter = column(chapters, 0);
                forms::Node* n = tree.Nodes().Add(top->Index(), forms::tvwChild, QString(), chapter, 4, 3);
                tree.Nodes().Add(n->Index(), forms::tvwChild, QString(), "***");
                n->Tag(chapter);
            }
            sqlite3_finalize(chapters);
        }
        sqlite3_finalize(parts);
        tree.Nodes().Item(2)->Selected(true);
    }
    sqlite3_close(db);
}

void AddTvwc(benchmark::State& state)
{
    Engine engine;
    forms::TreeView tree;
    engine.e->TreeVObj(&tree);
    for (auto _ : state)
        engine.e->AddTvwc(true, false);
    if (tree.Nodes().Count() != kParts + 2 * kChapters)
        state.SkipWithError("wrong tree");
}

void ListReference(benchmark::State& state)
{
    sqlite3* db = openBare();
    forms::ListView list, types;
    fillTypes(types);
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "select * from 文件表", -1, &st, nullptr);
        list.ListItems().Clear();
        list.setUpdatesEnabled(false);
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString type = column(st, 4);
            forms::ListItem* item = list.ListItems().Add(0, QString(), type);
            if (forms::ListItem* found = types.FindItem(type))
                item->SubItems(3, QString::number(found->Index()));
            item->SubItems(1, column(st, 5));
            item->SubItems(2, QString::number(sqlite3_column_int64(st, 0)));
        }
        list.setUpdatesEnabled(true);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
}

void SearchFile(benchmark::State& state)
{
    Engine engine;
    forms::ListView list, types;
    fillTypes(types);
    engine.e->ListVObj(&list);
    engine.e->TxListObj(&types);
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.e->SearchFile("select * from 文件表", false));
    if (list.ListItems().Count() < kQuestions)
        state.SkipWithError("wrong list");
}

void writeBytes(const QString& path, const void* data, int size)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(static_cast<const char*>(data), size);
}

// What ReadToFile does, with the bare API: the row, both documents written atomically (a
// temporary file renamed into place), the question's package read back and checked, the answer
// box and the status bar's panels filled.
void LoadReference(benchmark::State& state)
{
    sqlite3* db = openBare();
    QWidget window;
    controls::TestAn box(&window);
    forms::StatusBar bar;
    for (int i = 0; i < 5; ++i)
        bar.Panels().Add();
    auto atomicWrite = [](const QString& path, const void* data, int size) {
        QSaveFile f(path);
        f.setDirectWriteFallback(false);
        return f.open(QIODevice::WriteOnly) && f.write(static_cast<const char*>(data), size) == size &&
               f.commit();
    };
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "select * from 文件表 where 编号=5000", -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW) {
            atomicWrite(g_folder + "/ref1.doc", sqlite3_column_blob(st, 6), sqlite3_column_bytes(st, 6));
            QFile back(g_folder + "/ref1.doc");
            word::DocModel model;
            if (!back.open(QIODevice::ReadOnly) || !word::ReadDocx(back.readAll(), model, nullptr)) {
                state.SkipWithError("the stored question is not a package");
                sqlite3_finalize(st);
                break;
            }
            atomicWrite(g_folder + "/ref2.doc", sqlite3_column_blob(st, 7), sqlite3_column_bytes(st, 7));
            box.Value(column(st, 8));
            bar.Panels().Item(3)->Text(column(st, 4) + "@" + column(st, 5));
            bar.Panels().Item(1)->Text("章节名是：" + column(st, 1));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
}

void ReadToFile(benchmark::State& state)
{
    Engine engine;
    QWidget window;
    TestAnArray boxes{new controls::TestAn(&window)};
    forms::StatusBar bar;
    for (int i = 0; i < 5; ++i)
        bar.Panels().Add();
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.e->ReadToFile(5000, boxes, &bar));
    if (engine.e->ReadRefused())
        state.SkipWithError("refused");
}

void SaveReference(benchmark::State& state)
{
    sqlite3* db = openBare();
    QWidget window;
    word::DocumentPane q(&window), a(&window);
    q.CreateEmbed(g_folder + "/q.docx");
    a.CreateEmbed(g_folder + "/a.docx");
    for (auto _ : state) {
        q.object().SaveAs(g_folder + "/ref1.doc");
        a.object().SaveAs(g_folder + "/ref2.doc");
        QFile f1(g_folder + "/ref1.doc"), f2(g_folder + "/ref2.doc");
        f1.open(QIODevice::ReadOnly);
        f2.open(QIODevice::ReadOnly);
        const QByteArray b1 = f1.readAll(), b2 = f2.readAll();
        // The same similarity search the save makes before it adds the row.
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "select 题型,能力,编号 from 文件表 where 检录 like ?", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, "%个是长度的单位A%", -1, SQLITE_STATIC);
        while (sqlite3_step(st) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_int64(st, 2));
        sqlite3_finalize(st);
        sqlite3_prepare_v2(db,
                           "insert into 文件表(章节,题型,能力,内容,答案1,答案2,检录,TypeBlo) "
                           "values('第1节','选择题','理解',?,?,'A','x',1)",
                           -1, &st, nullptr);
        sqlite3_bind_blob(st, 1, b1.constData(), int(b1.size()), SQLITE_STATIC);
        sqlite3_bind_blob(st, 2, b2.constData(), int(b2.size()), SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_finalize(st);
    }
    sqlite3_exec(db, "delete from 文件表 where 检录='x'", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void SaveToMdb(benchmark::State& state)
{
    Engine engine;
    QWidget window;
    word::DocumentPane q(&window), a(&window);
    q.CreateEmbed(g_folder + "/q.docx");
    a.CreateEmbed(g_folder + "/a.docx");
    forms::ListView list;
    engine.e->ListVObj(&list);
    TestAnArray boxes{new controls::TestAn(&window)};
    forms::StatusBar bar;
    for (int i = 0; i < 5; ++i)
        bar.Panels().Add();
    for (auto _ : state) {
        bar.Panels().Item(1)->Text("章节名是：第1节");
        bar.Panels().Item(3)->Text("选择题@理解");
        boxes.first()->Value("A");
        const QString r = engine.e->SaveToMdb(boxes, &q, &a, &bar, true, 0);
        if (!r.isEmpty()) {
            state.SkipWithError(r.toStdString().c_str());
            break;
        }
        // Each save is of a new question: the one just saved would be found as similar.
        state.PauseTiming();
        engine.e->TkUpdate("Delete * From 文件表 where 编号>10000");
        state.ResumeTiming();
    }
    engine.e->TkUpdate("Delete * From 文件表 where 编号>10000");
}

BENCHMARK(TreeReference)->Unit(benchmark::kMillisecond);
BENCHMARK(AddTvwc)->Unit(benchmark::kMillisecond);
BENCHMARK(ListReference)->Unit(benchmark::kMillisecond);
BENCHMARK(SearchFile)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadReference)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadToFile)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveReference)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveToMdb)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    enginebench::Program program;
    const QTemporaryDir& dir = program.dir;
    g_folder = dir.path();
    g_bank = dir.path() + "/物理.QBD";
    g_doc = docx({"下列哪个是长度的单位？", "A.米 B.千克 C.秒 D.牛"});
    g_answer = docx({"答案：A。米是长度的国际单位，千克是质量的单位。"});
    writeBytes(g_folder + "/q.docx", g_doc.constData(), int(g_doc.size()));
    writeBytes(g_folder + "/a.docx", g_answer.constData(), int(g_answer.size()));
    if (g_doc.isEmpty() || !makeBank()) {
        std::fprintf(stderr, "could not make the bank\n");
        return 1;
    }
    RatioReporter reporter;
    RunRepeatedInterleaved(argc, argv, reporter);
    // Real time of ReadToFile and SaveToMdb is dominated by fsync: their CPU time shows the work.
    reporter.PrintRatio("AddTvwc", "TreeReference");
    reporter.PrintRatio("SearchFile", "ListReference", "(target: real 2.00x or less)");
    reporter.PrintRatio("ReadToFile", "LoadReference");
    reporter.PrintRatio("SaveToMdb", "SaveReference");
    return 0;
}
