// The import of a 100-question paper with answers (pictures in some, a table for the last
// ones) into the bank through the main window, against the floor of what the import must at
// least do: open the paper once, write each question and each answer as a document of its own
// and store a row with both.
#include "bench/ratio.h"
#include "manager/basCON.h"
#include "manager/frmMain.h"
#include "manager/tests/import_fixture.h"

#include "engine/Engine.h"
#include "platform/forms/script.h"
#include "platform/word/tables.h"
#include "platform/word/view.h"
#include "platform/word/word.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>

namespace {

constexpr int kQuestions = 100;

// The paper: 一、选择题 with 100 choice questions, a picture in every tenth; the answers as
// lines (an explanation with a picture now and then), the last four in a table.
void writePaper(const QString& path)
{
    auto app = word::Application::Instance();
    word::Document doc = app->Documents().Add({}, false, 0, false);
    doc.Activate();
    word::Selection s = app->Selection();
    QImage img(80, 40, QImage::Format_RGB32);
    img.fill(Qt::darkGray);
    auto picture = [&] {
        QApplication::clipboard()->setImage(img);
        s.Paste();
        s.TypeText("\r");
    };
    s.TypeText("高一物理单元测试题\r一、选择题（每小题1分，共100分）\r");
    for (int i = 1; i <= kQuestions; ++i) {
        // Texts that differ from their third character on: no question reads as another's copy.
        s.TypeText(QString::number(i) + "．小车" + QString::number(100000 + i * 7919) +
                   "号沿斜面运动，关于它的运动，下列说法正确的是（　　）\r");
        if (i % 10 == 0)
            picture();
        s.TypeText("A．甲说法　　B．乙说法　　C．丙说法　　D．丁说法\r");
    }
    s.TypeText("参考答案\r");
    for (int i = 1; i <= 96; ++i) {
        if (i % 25 == 0) {
            s.TypeText(QString::number(i) + "．B 解：由题意可知物体做匀速直线运动，如图。\r");
            picture();
        } else {
            s.TypeText(QString::number(i) + "．" + QString(QChar('A' + i % 4)) + "\r");
        }
    }
    word::Table t = doc.Tables().Add(s.Range(), 2, 5);
    const QStringList top{"题号", "97", "98", "99", "100"}, bottom{"答案", "A", "B", "C", "D"};
    for (int c = 1; c <= 5; ++c) {
        t.Cell(1, c).Range().InsertBefore(top[c - 1]);
        t.Cell(2, c).Range().InsertBefore(bottom[c - 1]);
    }
    doc.SaveAs(path);
    doc.Close();
}

class Bench : public mgrtest::ImportTestBase
{
public:
    void TestBody() override {}
    void Up() { SetUp(); }
    void Down() { TearDown(); }
    frmMain* window() const { return w; }
    mgrtest::ScriptedEngine* scripted() const { return engine; }
    QString data() const { return dataPath(); }
    QString count() { return one("select count(*) from 文件表"); }
    void removeImported() { sql("delete from 文件表 where 编号>30"); }
};

Bench* bench = nullptr;
QString paper;

void BM_ImportThroughTheWindow(benchmark::State& state)
{
    frmMain* w = bench->window();
    int saved = 0;
    for (auto _ : state) {
        forms::script::QueueFile(paper);
        w->ImportDocument();
        bench->scripted()->answers = {false, true};
        w->FormatDocument();
        // Every confirmation of the save answered yes.
        bench->scripted()->answers = QList<bool>(4 * kQuestions, true);
        w->SplitDocument();
        while (!basCON::ImportDocName.isEmpty() && saved < 10 * kQuestions) {
            w->SaveQuestion();
            ++saved;
        }
        state.PauseTiming();
        bench->removeImported();
        state.ResumeTiming();
    }
    state.counters["questions"] = benchmark::Counter(
        kQuestions * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The floor: the paper opened once; for each question its text and its answer copied into
// documents of their own, saved, and stored in one row.
void BM_Floor(benchmark::State& state)
{
    auto app = word::Application::Instance();
    auto& e = Engine();
    const QString q = bench->data() + "/floor-q.docx", a = bench->data() + "/floor-a.docx";
    auto hex = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().toHex()) : QString();
    };
    for (auto _ : state) {
        word::Document doc = app->Documents().Open(paper);
        const QString body = doc.Content().Text();
        const int answers = body.indexOf("参考答案");
        for (int i = 1; i <= kQuestions; ++i) {
            const QString mark = QString::number(i) + "．", next = QString::number(i + 1) + "．";
            const int qs = body.indexOf(mark), qe = i < kQuestions ? body.indexOf(next, qs) : answers;
            const int as = std::max(answers, static_cast<int>(body.indexOf(mark, answers)));
            int ae = body.indexOf(next, as + 1);
            if (ae < 0)
                ae = doc.Content().End() - 1;
            for (const auto& [s, t, file] : {std::tuple{qs, qe, q}, std::tuple{as, ae, a}}) {
                word::Document one = app->Documents().Add({}, false, 0, false);
                one.Content().FormattedText(doc.Range(s, std::max(s, t)));
                one.SaveAs(file);
                one.Close();
            }
            e->TkUpdate(
                "insert into 文件表 (章节, 题型, 能力, 内容, 答案1, 答案2, 检录) values ('声音', '选择题', "
                "'识记', X'" +
                hex(q) + "', X'" + hex(a) + "', 'A', '" + QString::number(i) + "')");
        }
        doc.Close();
        state.PauseTiming();
        bench->removeImported();
        state.ResumeTiming();
    }
    state.counters["questions"] = benchmark::Counter(
        kQuestions * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

TEST(ImportBench, HundredQuestionPaperAgainstTheFloor)
{
    Bench b;
    b.Up();
    bench = &b;
    paper = b.data() + "/百题.docx";
    writePaper(paper);
    frmMain* w = b.window();
    forms::Node* chapter = mgrtest::FindNode(w->tvwC, "第一章 运动");
    chapter->Expanded(true);
    forms::Node* leaf = mgrtest::FindNode(w->tvwC, "第一节 速度", chapter);
    leaf->Selected(true);
    w->tvwC_NodeClick(leaf);

    // One run checked: every question reaches the bank.
    const int before = b.count().toInt();
    forms::script::QueueFile(paper);
    w->ImportDocument();
    b.scripted()->answers = {false, true};
    w->FormatDocument();
    b.scripted()->answers = QList<bool>(4 * kQuestions, true);
    w->SplitDocument();
    for (int k = 0; k < 10 * kQuestions && !basCON::ImportDocName.isEmpty(); ++k)
        w->SaveQuestion();
    EXPECT_EQ(b.count().toInt() - before, kQuestions)
        << w->sbStatusBar->Panels().Item(2)->Text().toStdString() << " / "
        << (b.scripted()->shown.isEmpty() ? std::string() : b.scripted()->shown.last().text.toStdString());
    b.removeImported();

    benchmark::RegisterBenchmark("BM_ImportThroughTheWindow", BM_ImportThroughTheWindow)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("BM_Floor", BM_Floor)->Unit(benchmark::kMillisecond)->Iterations(1);
    RatioReporter reporter;
    char name[] = "qb_manager_import_bench";
    char* argv[] = {name};
    RunRepeatedInterleaved(1, argv, reporter, 3);
    const double ours = reporter.time("BM_ImportThroughTheWindow"), floor = reporter.time("BM_Floor");
    std::printf("import of %d questions through the window (open, format, split, save each): %.1f ms, "
                "%.2f ms a question\nfloor (paper opened once, each question and answer written as a "
                "document and a row): %.1f ms\n",
                kQuestions, ours, ours / kQuestions, floor);
    // Real time is bound by the syncs to disk both sides make; CPU time shows the work.
    reporter.PrintRatio("BM_ImportThroughTheWindow", "BM_Floor", "(target: 3x or less, CPU too)");
    bench = nullptr;
    b.Down();
}
