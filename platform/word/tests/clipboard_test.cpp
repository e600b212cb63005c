// A drawing copied in one program lands whole in another's document pane, through the system
// clipboard of a display of the test's own; and dropped on a page, it comes in whole too.
#include "platform/word/docimpl.h"
#include "platform/word/fragment.h"
#include "platform/word/pageview.h"
#include "platform/word/shapes.h"
#include "platform/word/tests/figure.h"
#include "platform/word/tests/pixels.h"
#include "platform/word/tests/saving_fixture.h"
#include "platform/word/word.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace word;

namespace {

using ClipboardTest = wordtest::SavingTest;

// A display no one else uses, ended with the test.
class PrivateDisplay
{
public:
    bool start(QString* why)
    {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        if (xvfb.isEmpty()) {
            *why = "Xvfb is not installed";
            return false;
        }
        // Xvfb picks a free display and writes its number to the descriptor.
        server_.setProgram(xvfb);
        server_.setArguments({"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
        server_.start();
        if (!server_.waitForStarted(5000)) {
            *why = "Xvfb did not start";
            return false;
        }
        QByteArray out;
        for (int i = 0; i < 100 && !out.contains('\n'); ++i) {
            server_.waitForReadyRead(100);
            out += server_.readAllStandardOutput();
        }
        bool ok = false;
        const int n = out.trimmed().toInt(&ok);
        if (!ok) {
            *why = "Xvfb gave no display";
            return false;
        }
        display_ = QStringLiteral(":%1").arg(n);
        return true;
    }
    ~PrivateDisplay()
    {
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            if (!server_.waitForFinished(5000))
                server_.kill();
        }
    }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display_);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.remove("WAYLAND_DISPLAY");
        return env;
    }

private:
    QProcess server_;
    QString display_;
};

// Starts the peer in a mode and waits for the line it prints first.
QByteArray StartPeer(QProcess& p, const PrivateDisplay& display, const QStringList& args)
{
    p.setProcessEnvironment(display.environment());
    p.start(QCoreApplication::applicationDirPath() + "/word_clip_peer", args);
    if (!p.waitForStarted(5000))
        return {};
    QByteArray said;
    for (int i = 0; i < 150 && !said.contains('\n'); ++i) {
        p.waitForReadyRead(100);
        said += p.readAllStandardOutput();
    }
    return said;
}

TEST_F(ClipboardTest, ADrawingCopiedInOneProgramPastesWholeIntoAnotherProgramsPane)
{
    PrivateDisplay display;
    QString why;
    if (!display.start(&why))
        GTEST_SKIP() << why.toStdString();
    QProcess source;
    ASSERT_TRUE(StartPeer(source, display, {"copy"}).contains("ready"))
        << source.readAllStandardError().toStdString();

    const QString file = dataPath() + "/粘贴.docx";
    QProcess target;
    target.setProcessEnvironment(display.environment());
    target.start(QCoreApplication::applicationDirPath() + "/word_clip_peer", {"paste", file});
    ASSERT_TRUE(target.waitForFinished(30000));
    const QString out = QString::fromUtf8(target.readAllStandardOutput());
    source.closeWriteChannel();
    source.waitForFinished(5000);
    if (source.state() != QProcess::NotRunning)
        source.kill();
    ASSERT_EQ(target.exitCode(), 0) << target.readAllStandardError().toStdString();
    // Our fragment for our programs, a picture and the text for any other.
    const QStringList types = out.split('\n');
    EXPECT_TRUE(types.contains(QLatin1String(kFragmentMime))) << out.toStdString();
    EXPECT_TRUE(types.contains("image/png")) << out.toStdString();
    EXPECT_TRUE(types.contains("text/plain")) << out.toStdString();
    EXPECT_TRUE(types.contains("saved"));

    Document d = app->Documents().Open(file);
    ASSERT_FALSE(d.IsNull());
    ASSERT_EQ(d.Shapes().Count(), 1);
    Shape g = d.Shapes().Item(1);
    EXPECT_EQ(g.Type(), msoGroup);
    const ShapeData data = g.data();
    ASSERT_EQ(data.members.size(), 5u);
    EXPECT_EQ(data.members[0].text, QStringLiteral("图注"));
    EXPECT_EQ(data.members[1].line.end.style, msoArrowheadOpen);
    EXPECT_EQ(data.members[4].nodes.size(), 41u);
    EXPECT_NEAR(g.Left(), 100, 0.01);
    EXPECT_NEAR(g.Top(), 100, 0.01);
}

TEST_F(ClipboardTest, ADrawingDraggedFromOneProgramsWindowLandsWholeInAnothers)
{
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    if (xdotool.isEmpty())
        GTEST_SKIP() << "xdotool is not installed";
    PrivateDisplay display;
    QString why;
    if (!display.start(&why))
        GTEST_SKIP() << why.toStdString();
    const QString file = dataPath() + "/拖入.docx";
    QProcess target, source;
    ASSERT_TRUE(StartPeer(target, display, {"drop", file, "15000"}).contains("ready"));
    const QList<QByteArray> ready = StartPeer(source, display, {"drag"}).trimmed().split(' ');
    ASSERT_EQ(ready.size(), 3) << source.readAllStandardError().toStdString();
    const int x = ready[1].toInt(), y = ready[2].toInt();
    // The user's mouse: pressed on the group, carried to the other window, let go on its page.
    QStringList steps = {"mousemove", QString::number(x), QString::number(y), "sleep", "0.3", "mousedown",
                         "1"};
    for (int to : {x + 40, x + 150, 600, 800, 1000, 1060, 1100, 1120})
        steps << "sleep"
              << "0.15"
              << "mousemove" << QString::number(to) << "300";
    steps << "sleep"
          << "0.4"
          << "mouseup"
          << "1";
    QProcess mouse;
    mouse.setProcessEnvironment(display.environment());
    mouse.start(xdotool, steps);
    ASSERT_TRUE(mouse.waitForFinished(20000));
    ASSERT_TRUE(target.waitForFinished(20000));
    source.closeWriteChannel();
    if (!source.waitForFinished(5000))
        source.kill();
    EXPECT_TRUE(target.readAllStandardOutput().contains("shapes 1"));
    Document d = app->Documents().Open(file);
    ASSERT_FALSE(d.IsNull());
    ASSERT_EQ(d.Shapes().Count(), 1);
    EXPECT_EQ(d.Shapes().Item(1).Type(), msoGroup);
    EXPECT_EQ(d.Shapes().Item(1).data().members.size(), 5u);
}

TEST_F(ClipboardTest, ADrawingDroppedOnAPageComesInWhole)
{
    Document from = app->Documents().Add();
    const QStringList names = wordtest::DrawFigure(from);
    Shape g = from.Shapes().Range(names).Group();
    ASSERT_TRUE(g.Select());
    std::unique_ptr<QMimeData> mime(FragmentMime(from.impl(), from.impl()->selection));
    // What another program takes: a picture of the drawing, not of an empty line.
    const QImage pic = qvariant_cast<QImage>(mime->imageData());
    ASSERT_FALSE(pic.isNull());
    EXPECT_GT(pic.width(), 150);
    EXPECT_GT(pic.height(), 150);

    Document to = app->Documents().Add();
    to.Content().Text("第一段\r第二段\r第三段");
    PageView page(to.impl(), nullptr);
    page.resize(900, 700);
    page.show();
    page.relayoutNow();
    // On the text of the first page.
    const QPoint at = page.pageRect(0).topLeft() + QPoint(160, 110);
    QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page.viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page.viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    ASSERT_EQ(to.Shapes().Count(), 1);
    EXPECT_EQ(to.Shapes().Item(1).Type(), msoGroup);
    EXPECT_EQ(to.Shapes().Item(1).data().members.size(), 5u);
    EXPECT_EQ(from.Shapes().Count(), 1);
    EXPECT_EQ(to.Content().Text().remove(QChar(1)), QStringLiteral("第一段\r第二段\r第三段\r"));
}

TEST_F(ClipboardTest, ThePictureOfTextWithAShapeShowsTheShape)
{
    Document d = app->Documents().Add();
    d.Content().Text("第一段");
    const int end = d.Content().End();
    const QImage plain = SelectionPicture(d.impl(), 0, end);
    Shape oval = d.Shapes().AddShape(msoShapeOval, 10, 30, 60, 60, d.Paragraphs().Item(1).Range());
    ASSERT_TRUE(oval.Line().Weight(3));
    const QImage with = SelectionPicture(d.impl(), 0, d.Content().End());
    ASSERT_FALSE(plain.isNull());
    ASSERT_FALSE(with.isNull());
    // Taller, to hold the oval below the line, and the oval's outline is drawn.
    EXPECT_GE(with.height(), int((30 + 60) * 96 / 72.0));
    EXPECT_GT(wordtest::DarkPixels(with), wordtest::DarkPixels(plain) + 300);
}

} // namespace
