// Composing a 100-question paper through the object model (title, header, ten numbered headings
// with bookmarks, per question a list number, a hidden marker and the question's document
// inserted, then a copy with its numbers made text), against the floor: opening the finished
// paper, building its text document and saving it, the least that writing the composition's
// result costs.
#include "platform/word/tests/compose_paper.h"
#include "platform/word/word.h"

#include "bench/ratio.h"
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kQuestions = 100;
QTemporaryDir* g_dir;
QStringList g_questions;

QString PaperPath()
{
    return g_dir->filePath("试卷.docx");
}

void BM_ComposePaper(benchmark::State& state)
{
    auto app = word::Application::Instance();
    for (auto _ : state)
        if (!wordtest::ComposePaper(*app, g_questions, PaperPath(), g_dir->filePath("试卷编号.docx"))) {
            state.SkipWithError("composition failed");
            return;
        }
    state.SetLabel("compose 100 questions, save, number a copy");
}

void BM_OpenAndSaveFinishedPaper(benchmark::State& state)
{
    auto app = word::Application::Instance();
    for (auto _ : state) {
        word::Document d = app->Documents().Open(PaperPath());
        // The composition builds its text document and writes it: so does the floor, which
        // would otherwise save the XML as it was read.
        if (!d.IsNull())
            d.Content();
        if (d.IsNull() || !d.SaveAs(g_dir->filePath("再存.docx"))) {
            state.SkipWithError("open or save failed");
            return;
        }
        d.Close(word::wdDoNotSaveChanges);
    }
    state.SetLabel("open the composed paper, build its text document, save it");
}

BENCHMARK(BM_ComposePaper)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenAndSaveFinishedPaper)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    g_questions = wordtest::MakeQuestionFiles(dir.path(), kQuestions);
    // The floor needs the finished paper before the runs interleave.
    if (g_questions.size() != kQuestions ||
        !wordtest::ComposePaper(*word::Application::Instance(), g_questions, PaperPath(),
                                dir.filePath("试卷编号.docx"))) {
        std::fprintf(stderr, "cannot compose the paper\n");
        return 1;
    }
    RatioReporter reporter;
    RunRepeatedInterleaved(argc, argv, reporter);
    const double compose = reporter.time("BM_ComposePaper"),
                 floor = reporter.time("BM_OpenAndSaveFinishedPaper");
    if (compose > 0 && floor > 0) {
        std::printf("composition / open+save of the result: %.2fx (target: within 3x)\n", compose / floor);
        std::printf("composition per question: %.2f ms\n", compose / kQuestions);
    }
    if (auto a = word::Application::GetObject())
        a->Quit();
    return 0;
}
