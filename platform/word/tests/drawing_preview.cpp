// Not a test: shows the word-processor window with every kind of drawn shape and a group, and a
// rectangle the text wraps round, and saves the document (run on a display to look at them):
// word_drawing_preview <folder>
#include "platform/word/docimpl.h"
#include "platform/word/tests/figure.h"
#include "platform/word/view.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

using namespace word;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    auto wordApp = Application::Instance();
    Document d = wordtest::DrawEverything(wordApp);
    d.Content().InsertAfter(QString("文字环绕在矩形的周围，矩形本身也要画出来。").repeated(12));
    Shape wrapped = d.Shapes().AddShape(msoShapeRectangle, 60, 30, 120, 50, d.Paragraphs().Item(1).Range());
    wrapped.Line().Weight(2);
    wrapped.WrapFormat().Type(wdWrapSquare);
    d.Shapes().Item(QStringLiteral("组合图")).Select();
    d.SaveAs(out + "/drawing.docx");
    ShowDocumentWindow(d.impl(), true);
    QWidget* w = d.impl()->window;
    w->resize(1000, 760);
    w->move(0, 0);
    QTimer::singleShot(500, [&] { w->grab().save(out + "/drawing-window.png"); });
    QTimer::singleShot(argc > 2 ? QString(argv[2]).toInt() : 1000, &app, &QApplication::quit);
    return app.exec();
}
