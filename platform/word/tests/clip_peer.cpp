// Not a test: the other program of the clipboard test. On a real display it either copies a
// drawing and keeps the clipboard until its input closes, or pastes what the clipboard holds
// into a document pane and saves that document.
//   word_clip_peer copy        prints "ready" once the drawing is on the clipboard
//   word_clip_peer paste FILE  prints the clipboard's types, one a line, then "saved"
//   word_clip_peer drop FILE MS shows a word-processor window at the screen's right for drops,
//                              and saves its document once a shape came, or after MS
//   word_clip_peer drag        shows a window with a grouped drawing, prints "ready X Y"
#include "platform/word/docimpl.h"
#include "platform/word/shapes.h"
#include "platform/word/tests/figure.h"
#include "platform/word/view.h"
#include "platform/word/word.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

using namespace word;

namespace {

// Runs until the test closes our input (a minute at most).
int RunUntilInputCloses()
{
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, qApp, [] {
        char c;
        if (read(STDIN_FILENO, &c, 1) <= 0)
            qApp->quit();
    });
    QTimer::singleShot(60000, qApp, &QApplication::quit);
    return qApp->exec();
}

int Copy()
{
    auto app = Application::Instance();
    Document d = app->Documents().Add();
    d.Content().Text(QStringLiteral("复制的一方"));
    const QStringList names = wordtest::DrawFigure(d);
    Shape g = d.Shapes().Range(names).Group();
    if (g.IsNull() || !g.Select() || !app->Selection().Copy()) {
        std::fprintf(stderr, "copy failed: %s\n", qPrintable(app->LastError()));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    // The clipboard lives as long as its owner.
    return RunUntilInputCloses();
}

int Paste(const QString& file)
{
    // The clipboard answers once the event loop has seen the display.
    QApplication::processEvents();
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    if (!mime)
        return 1;
    for (const QString& f : mime->formats())
        std::printf("%s\n", qPrintable(f));
    DocumentPane pane;
    if (!pane.Paste() || !pane.object().SaveAs(file)) {
        std::fprintf(stderr, "paste failed\n");
        return 1;
    }
    std::printf("saved\n");
    return 0;
}

// Prints "ready", then saves once a shape has been dropped in, or after `ms`.
int Drop(const QString& file, int ms)
{
    auto app = Application::Instance();
    Document d = app->Documents().Add();
    d.Content().Text(QStringLiteral("放下的一方\r第二段\r第三段"));
    ShowDocumentWindow(d.impl(), true);
    QWidget* w = d.impl()->window;
    w->resize(270, 700);
    w->move(1010, 0);
    QTimer::singleShot(500, qApp, [] {
        std::printf("ready\n");
        std::fflush(stdout);
    });
    const auto finish = [&] {
        d.SaveAs(file);
        std::printf("shapes %d\n", d.Shapes().Count());
        std::fflush(stdout);
        qApp->quit();
    };
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, qApp, [&] {
        if (d.Shapes().Count() > 0)
            finish();
    });
    poll.start(200);
    QTimer::singleShot(ms, qApp, finish);
    return qApp->exec();
}

// Shows a window with a grouped drawing selected and prints "ready X Y", the screen point at
// the group's centre, for a drag to start from; ends when its input closes.
int DragSource()
{
    auto app = Application::Instance();
    Document d = app->Documents().Add();
    d.Content().Text(QStringLiteral("拖出的一方"));
    Shape g = d.Shapes().Range(wordtest::DrawFigure(d)).Group();
    ShowDocumentWindow(d.impl(), true);
    QWidget* w = d.impl()->window;
    w->resize(600, 700);
    w->move(0, 0);
    QTimer::singleShot(500, qApp, [&] {
        int l = 0, t = 0, wd = 0, ht = 0;
        if (g.IsNull() || !g.Select() || !d.ActiveWindow().GetPoint(l, t, wd, ht, g)) {
            std::fprintf(stderr, "no drawing: %s\n", qPrintable(app->LastError()));
            qApp->exit(1);
            return;
        }
        // Below the text box, on the group's oval and curve.
        std::printf("ready %d %d\n", l + wd / 2, t + ht * 3 / 4);
        std::fflush(stdout);
    });
    return RunUntilInputCloses();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication a(argc, argv);
    const QStringList args = a.arguments();
    if (args.size() >= 2 && args[1] == "copy")
        return Copy();
    if (args.size() >= 3 && args[1] == "paste")
        return Paste(args[2]);
    if (args.size() >= 4 && args[1] == "drop")
        return Drop(args[2], args[3].toInt());
    if (args.size() >= 2 && args[1] == "drag")
        return DragSource();
    std::fprintf(stderr, "usage: word_clip_peer copy | paste FILE\n");
    return 2;
}
