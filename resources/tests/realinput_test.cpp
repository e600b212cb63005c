// The drawing board by the user's own mouse: xdotool on the test program's own display moves the
// pointer, presses and lets go as a user does. A thumbnail pressed, carried and let go, or
// clicked and clicked again, puts its item where the button is let go, in the word processor's
// window and on a slide; what is saved shows the items there in LibreOffice.
#include "platform/forms/clipboard.h"
#include "platform/forms/script.h"
#include "platform/present/frame.h"
#include "platform/present/model.h"
#include "platform/present/present.h"
#include "platform/present/window.h"
#include "platform/word/docimpl.h"
#include "platform/word/pageview.h"
#include "platform/word/shapes.h"
#include "platform/word/view.h"
#include "platform/word/window.h"
#include "platform/word/word.h"
#include "resources/basCONHB.h"
#include "resources/frmMoVeHB.h"
#include "resources/frmPicHB.h"
#include "resources/tests/resources_fixture.h"
#include "tests/harness/display.h"
#include "tests/harness/office.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTest>

using namespace zytest;

namespace {

class RealInputTest : public ResourcesTest
{
protected:
    void SetUp() override
    {
        ResourcesTest::SetUp();
        if (HasFatalFailure())
            return;
        if (!qbtest::OnX11())
            GTEST_SKIP() << "needs an X display of the test's own (the openbox. variant)";
        xdotool = QStandardPaths::findExecutable("xdotool");
        if (xdotool.isEmpty())
            GTEST_SKIP() << "xdotool is not installed";
        forms::Clipboard::SetText("老师剪贴板");
        EXPECT_FALSE(openManager("初中物理", true));
        board = frmPicHB::loaded();
        ASSERT_TRUE(board);
        QTest::qWait(300);
    }
    void TearDown() override
    {
        CloseBoard();
        ResourcesTest::TearDown();
    }

    // Runs the pointer through `steps` (xdotool's commands) while the program takes its events.
    void mouse(const QStringList& steps)
    {
        QProcess p;
        p.start(xdotool, steps);
        ASSERT_TRUE(p.waitForStarted(5000));
        QElapsedTimer t;
        t.start();
        while (p.state() != QProcess::NotRunning && t.elapsed() < 20000)
            QTest::qWait(20);
        ASSERT_EQ(p.state(), QProcess::NotRunning) << "xdotool did not end";
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        QTest::qWait(250);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static QStringList moveTo(QPoint at)
    {
        return {"mousemove", QString::number(at.x()), QString::number(at.y())};
    }
    // The way from `from` to `to` in small steps, as a hand moves.
    static QStringList path(QPoint from, QPoint to)
    {
        QStringList s;
        for (int i = 1; i <= 8; ++i)
            s << "sleep"
              << "0.04" << moveTo(from + (to - from) * i / 8);
        return s;
    }
    // The centre of thumbnail `i` on the screen, with the panel in full view.
    QPoint thumb(int i)
    {
        const QPoint inside = board->mapToGlobal(QPoint(board->width() / 2, 10));
        mouse(moveTo(inside) << "sleep"
                             << "0.7");
        QList<ThumbButton*> b;
        for (int k : board->optThumb.Indexes())
            b << board->optThumb(k);
        return b.value(i) ? b[i]->mapToGlobal(b[i]->rect().center()) : QPoint();
    }
    void pressDragRelease(int button, QPoint to)
    {
        const QPoint from = thumb(button);
        mouse(moveTo(from) << "sleep"
                           << "0.2"
                           << "mousedown"
                           << "1" << path(from, to) << "sleep"
                           << "0.3"
                           << "mouseup"
                           << "1");
    }
    void clickMoveClick(int button, QPoint to)
    {
        const QPoint from = thumb(button);
        mouse(moveTo(from) << "sleep"
                           << "0.2"
                           << "click"
                           << "1" << path(from, to) << "sleep"
                           << "0.3"
                           << "click"
                           << "1");
    }
    void chooseCategory(int list, const QString& name)
    {
        board->FCombo1(list)->Text(name);
        emit board->FCombo1(list)->Click();
        QTest::qWait(100);
    }
    void showFolderPictures(const QString& folder)
    {
        forms::script::QueueFolder(folder);
        board->frmEDit->Item(0)->action()->trigger();
        QTest::qWait(100);
    }
    word::Document workDoc() const
    {
        return word::Application::Instance()->Documents().Item(basCONHB::TempDir + "Quilmo题库.docx");
    }

    QString xdotool;
    frmPicHB* board = nullptr;
};

// The shapes of `doc` not in `seen`, which then holds them too.
QList<word::Shape> NewShapes(word::Document doc, QSet<int>& seen)
{
    QList<word::Shape> out;
    for (int i = 1; i <= doc.Shapes().Count(); ++i)
        if (!seen.contains(doc.Shapes().Item(i).Id())) {
            out << doc.Shapes().Item(i);
            seen.insert(doc.Shapes().Item(i).Id());
        }
    return out;
}

// Pixels of a page picture darker than white inside `r`, and outside it within `margin`.
int InkIn(const QImage& page, const QRect& r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (page.rect().contains(x, y) && qGray(page.pixel(x, y)) < 200)
                ++n;
    return n;
}

} // namespace

TEST_F(RealInputTest, BothGesturesPutEachItemWhereTheButtonIsLetGo)
{
    const QString folder = appPath() + "/图片";
    QDir().mkpath(folder);
    QImage picture(90, 60, QImage::Format_RGB32);
    picture.fill(QColor(20, 60, 160));
    ASSERT_TRUE(picture.save(folder + "/蓝色.png"));

    word::Document doc = workDoc();
    ASSERT_FALSE(doc.IsNull());
    doc.ActiveWindow().Visible(true);
    auto* win = qobject_cast<word::WordWindow*>(doc.impl()->window.data());
    ASSERT_TRUE(win);
    win->window()->setGeometry(10, 30, 900, 700);
    win->window()->raise();
    QTest::qWait(300);
    int l0 = 0, t0 = 0, w0 = 0, h0 = 0;
    ASSERT_TRUE(doc.ActiveWindow().GetPoint(l0, t0, w0, h0, doc.Range(0, 1)));

    // Into the word processor's window: graphics and folder pictures, by both gestures, each at
    // a point of its own.
    struct Drop
    {
        const char* what;
        bool folderPicture, drag;
        QPoint at;
    };
    const Drop drops[] = {
        {"graphic, pressed and carried", false, true, {l0 + 40, t0 + 60}},
        {"graphic, clicked and clicked", false, false, {l0 + 330, t0 + 200}},
        {"folder picture, pressed and carried", true, true, {l0 + 60, t0 + 380}},
        {"folder picture, clicked and clicked", true, false, {l0 + 360, t0 + 470}},
    };
    QSet<int> seen;
    QList<QRect> placed; // on the screen
    for (const Drop& d : drops) {
        SCOPED_TRACE(d.what);
        if (d.folderPicture)
            showFolderPictures(folder);
        else
            chooseCategory(0, "力学图形");
        if (d.drag)
            pressDragRelease(0, d.at);
        else
            clickMoveClick(0, d.at);
        EXPECT_FALSE(frmMoVeHB::IsLoaded());
        const QList<word::Shape> added = NewShapes(doc, seen);
        ASSERT_EQ(added.size(), 1) << board->lastMessage.toStdString();
        int l = 0, t = 0, w = 0, h = 0;
        ASSERT_TRUE(doc.ActiveWindow().GetPoint(l, t, w, h, added.first()));
        EXPECT_NEAR(l, d.at.x(), 3) << "its corner where the button was let go";
        EXPECT_NEAR(t, d.at.y(), 3);
        placed << QRect(l, t, w, h);
    }
    EXPECT_EQ(doc.InlineShapes().Count(), 0) << "nothing stayed at the insertion point";
    // A formula goes in at the insertion point at the press, once, whichever way the mouse goes on.
    chooseCategory(1, "常用公式");
    const int fields = doc.Fields().Count();
    pressDragRelease(0, {l0 + 200, t0 + 300});
    EXPECT_EQ(doc.Fields().Count(), fields + 1) << board->lastMessage.toStdString();
    EXPECT_EQ(doc.Content().Text().count(QStringLiteral("密度")), 1);
    clickMoveClick(0, {l0 + 200, t0 + 300});
    EXPECT_EQ(doc.Fields().Count(), fields + 2) << board->lastMessage.toStdString();
    EXPECT_EQ(doc.Content().Text().count(QStringLiteral("密度")), 2);
    EXPECT_EQ(forms::Clipboard::GetText(), "老师剪贴板");

    // The page's corner on the screen, to find the items on the PDF's page.
    auto* pages = win->findChild<word::PageView*>();
    ASSERT_TRUE(pages);
    const QPoint page = pages->viewport()->mapToGlobal(pages->pageRect(0).topLeft());
    ASSERT_TRUE(doc.Save());

    // Onto a slide: a formula, a graphic and a folder picture, by both gestures.
    board->frmEDit->Item(7)->action()->trigger();
    QTest::qWait(300);
    auto ppt = present::GetObject("PowerPoint.Application");
    ASSERT_TRUE(ppt);
    present::DocumentWindow pwin = ppt->ActiveWindow();
    ASSERT_FALSE(pwin.IsNull());
    ASSERT_TRUE(pwin.widget());
    pwin.widget()->window()->setGeometry(10, 30, 900, 700);
    pwin.widget()->window()->raise();
    QTest::qWait(400);
    present::Slide slide = pwin.Selection().SlideRange();
    ASSERT_FALSE(slide.IsNull());
    auto at = [&](double x, double y) {
        return QPoint(qRound(pwin.PointsToScreenPixelsX(x)), qRound(pwin.PointsToScreenPixelsY(y)));
    };
    struct SlideDrop
    {
        const char* what;
        int kind; // 0 formula, 1 graphic, 2 folder picture
        bool drag;
        QPointF points;
    };
    const SlideDrop slideDrops[] = {
        {"formula, pressed and carried", 0, true, {40, 40}},
        {"formula, clicked and clicked", 0, false, {40, 470}},
        {"graphic, clicked and clicked", 1, false, {400, 30}},
        {"graphic, pressed and carried", 1, true, {40, 220}},
        {"folder picture, clicked and clicked", 2, false, {430, 300}},
        {"folder picture, pressed and carried", 2, true, {300, 420}},
    };
    for (const SlideDrop& d : slideDrops) {
        SCOPED_TRACE(d.what);
        if (d.kind == 0)
            chooseCategory(1, "常用公式");
        else if (d.kind == 1)
            chooseCategory(0, "力学图形");
        else
            showFolderPictures(folder);
        const int before = slide.Shapes().Count();
        const QPoint to = at(d.points.x(), d.points.y());
        ASSERT_TRUE(pwin.widget()->window()->frameGeometry().contains(to)) << to.x() << "," << to.y();
        if (d.drag)
            pressDragRelease(0, to);
        else
            clickMoveClick(0, to);
        EXPECT_FALSE(frmMoVeHB::IsLoaded());
        ASSERT_EQ(slide.Shapes().Count(), before + 1) << board->lastMessage.toStdString();
        present::Shape s = slide.Shapes().Item(before + 1);
        EXPECT_NEAR(s.Left(), d.points.x(), 3) << "its corner where the button was let go";
        EXPECT_NEAR(s.Top(), d.points.y(), 3);
        if (d.kind == 0)
            EXPECT_EQ(s.Type(), present::msoGroup) << "the formula's text and fraction, grouped";
    }
    present::Presentation pres = ppt->Presentations().Item(basCONHB::PresentationPath());
    ASSERT_FALSE(pres.IsNull());
    ASSERT_TRUE(pres.Save());

    // What LibreOffice shows: every item where it was let go, the formula with its fraction.
    QB_REQUIRE_OFFICE();
    const qbtest::OfficePdf docPdf(doc.FullName());
    ASSERT_TRUE(docPdf.ok()) << docPdf.error().toStdString();
    const QByteArray keep = qgetenv("QB_OFFICE_PNG");
    const QString pngs = keep.isEmpty() ? appPath() : QString::fromLocal8Bit(keep);
    const QStringList docPages = docPdf.renderPng(pngs + "/拖放文档", 96);
    ASSERT_FALSE(docPages.isEmpty());
    const QImage docPage(docPages.first());
    // Each item's place on the page has its ink, most of it (a drawing's lines, a picture).
    for (const QRect& r : placed) {
        const QRect onPage = r.translated(-page);
        EXPECT_GT(InkIn(docPage, onPage), onPage.width() * 2) << onPage.x() << "," << onPage.y();
    }
    EXPECT_TRUE(qbtest::StandsAbove(docPdf.words(), "m", "V")) << "the formula's fraction";

    const qbtest::OfficePdf slidePdf(pres.FullName());
    ASSERT_TRUE(slidePdf.ok()) << slidePdf.error().toStdString();
    const QStringList slidePages = slidePdf.renderPng(pngs + "/拖放幻灯片", 96);
    ASSERT_FALSE(slidePages.isEmpty());
    const QImage slidePage(slidePages.first());
    for (int i = 0; i < int(std::size(slideDrops)); ++i) {
        present::Shape s = slide.Shapes().Item(slide.Shapes().Count() - int(std::size(slideDrops)) + 1 + i);
        const QRect onPage = QRectF(s.Left(), s.Top(), s.Width(), s.Height()).toRect();
        const QRect px(onPage.topLeft() * 96 / 72, onPage.size() * 96 / 72);
        EXPECT_GT(InkIn(slidePage, px), px.width() * 2) << slideDrops[i].what;
    }
    EXPECT_TRUE(qbtest::StandsAbove(slidePdf.words(), "m", "V")) << "the formula's fraction on the slide";
    bool formulaThere = false;
    for (const qbtest::PdfWord& w : slidePdf.words())
        formulaThere = formulaThere || (w.text.contains(QStringLiteral("密度")) &&
                                        std::abs(w.box.left() - 60) < 20 && std::abs(w.box.top() - 60) < 30);
    EXPECT_TRUE(formulaThere) << "the formula stands where it was let go";
}

TEST_F(RealInputTest, AShapeDraggedFromTheWordProcessorOntoTheDropButtonIsStored)
{
    word::Document doc = workDoc();
    ASSERT_FALSE(doc.IsNull());
    doc.ActiveWindow().Visible(true);
    auto* win = qobject_cast<word::WordWindow*>(doc.impl()->window.data());
    ASSERT_TRUE(win);
    win->window()->setGeometry(10, 30, 900, 700);
    win->window()->raise();
    doc.Content().Text(QStringLiteral("拖出的图形在这段文字上"));
    word::Shape shape = doc.Shapes().AddShape(1, 100, 60, 120, 80);
    ASSERT_FALSE(shape.IsNull());
    QTest::qWait(300);
    ASSERT_TRUE(shape.Select());
    int l = 0, t = 0, w = 0, h = 0;
    ASSERT_TRUE(doc.ActiveWindow().GetPoint(l, t, w, h, shape));
    const QPoint from(l + w / 2, t + h / 2);
    const int count = board->optThumb.Count();
    const QPoint drop = thumb(count - 1);
    ASSERT_EQ(board->optThumb(board->optThumb.UBound())->Caption(), QStringLiteral("拖放添加"));
    // Back in the text, then pressed on the shape and carried to the screen's right edge, where
    // the panel comes out, and on to its drop button.
    mouse(moveTo(from) << "sleep"
                       << "0.7");
    const QPoint edge(1275, drop.y());
    engine->answers = {true};
    mouse(moveTo(from) << "sleep"
                       << "0.2"
                       << "mousedown"
                       << "1" << path(from, edge) << "sleep"
                       << "0.8" << path(edge, drop) << "sleep"
                       << "0.4"
                       << "mouseup"
                       << "1");
    QTest::qWait(300);
    EXPECT_EQ(engine->lastText(), QStringLiteral("确实要将拖放的图形保存到图形库当中吗？"));
    EXPECT_EQ(board->optThumb.Count(), count + 1) << board->lastMessage.toStdString();
    ASSERT_FALSE(picboard::PicDocObj.IsNull());
    EXPECT_GE(picboard::PicDocObj.Shapes().Count(), 1);
    EXPECT_EQ(doc.Shapes().Count(), 1) << "the shape stays in the document it was dragged from";
}
