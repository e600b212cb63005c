// Not a test: the other program of the clipboard test. On a real display it either copies a
// drawing and keeps the clipboard until its input closes, or pastes what the clipboard holds
// into a document pane and saves that document.
//   word_clip_peer copy        prints "ready" once the drawing is on the clipboard
//   word_clip_peer paste FILE  prints the clipboard's types, one a line, then "saved"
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
    // The clipboard lives as long as its owner: until the test closes our input.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, qApp, [] {
        char c;
        if (read(STDIN_FILENO, &c, 1) <= 0)
            qApp->quit();
    });
    QTimer::singleShot(60000, qApp, &QApplication::quit);
    return qApp->exec();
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

} // namespace

int main(int argc, char** argv)
{
    QApplication a(argc, argv);
    const QStringList args = a.arguments();
    if (args.size() >= 2 && args[1] == "copy")
        return Copy();
    if (args.size() >= 3 && args[1] == "paste")
        return Paste(args[2]);
    std::fprintf(stderr, "usage: word_clip_peer copy | paste FILE\n");
    return 2;
}
