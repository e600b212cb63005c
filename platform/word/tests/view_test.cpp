// What the word-processor window lays out: the text only where a view shows it, the pages once.
#include "platform/word/docimpl.h"
#include "platform/word/pageview.h"
#include "platform/word/tests/app_fixture.h"
#include "platform/word/view.h"
#include "platform/word/word.h"

#include <QPaintEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <functional>
#include <gtest/gtest.h>

using namespace word;

namespace {

// What a widget is asked to paint.
struct Painted : QObject
{
    explicit Painted(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            region += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
    QRegion region;
};

class ViewTest : public wordtest::AppTest
{
protected:
    Document Paper(int paragraphs)
    {
        QString text;
        for (int i = 1; i <= paragraphs; ++i)
            text += QStringLiteral("第%1段：小车沿斜面运动。\r").arg(i);
        Document d = app->Documents().Add();
        d.Content().Text(text);
        return d;
    }
    static WordWindow* WindowOf(Document& d) { return qobject_cast<WordWindow*>(d.impl()->window.data()); }
    // Lines Qt has laid out in the body's first and last paragraphs.
    static int BodyLines(Document& d)
    {
        QTextDocument* body = d.impl()->body();
        return body->firstBlock().layout()->lineCount() + body->lastBlock().previous().layout()->lineCount();
    }
    static int Ink(QWidget* w)
    {
        const QImage shot = w->grab().toImage();
        int ink = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                ink += qGray(shot.pixel(x, y)) < 128;
        return ink;
    }
};

TEST_F(ViewTest, TheTextIsLaidOutOnlyWhereAViewShowsIt)
{
    Document d = Paper(60);
    app->Visible(true);
    WordWindow* w = WindowOf(d);
    ASSERT_NE(w, nullptr);
    auto* pages = w->findChild<PageView*>();
    ASSERT_TRUE(pages && pages->isVisible()) << "print layout shows pages";
    // The pages are a copy of their own: the editor behind them lays nothing out.
    EXPECT_GE(pages->pages()->pageCount(), 2);
    EXPECT_EQ(BodyLines(d), 0);
    app->ScreenUpdating(false);
    d.Content().InsertAfter(QStringLiteral("末段\r"));
    app->ScreenUpdating(true);
    EXPECT_EQ(BodyLines(d), 0) << "the screen updated again lays out no view that is not shown";

    // Keys pressed on the pages go to the editor, which moves by its lines.
    QTest::mouseClick(pages->viewport(), Qt::LeftButton, Qt::NoModifier,
                      pages->caretRect().center() + QPoint(2, 0));
    ASSERT_EQ(app->Selection().Start(), 0);
    QTest::keyClick(pages, Qt::Key_Down);
    EXPECT_EQ(app->Selection().Start(), d.Paragraphs().Item(2).Range().Start());
    QTest::keyClick(pages, Qt::Key_End);
    EXPECT_EQ(app->Selection().Start(), d.Paragraphs().Item(2).Range().End() - 1);

    // The normal view is the editor: shown, it lays the text out and draws it.
    d.ActiveWindow().View().Type(wdNormalView);
    EXPECT_GT(BodyLines(d), 0);
    EXPECT_GT(Ink(w->view()->viewport()), 100);
    // It follows the document: a paragraph changed by the program is drawn again, and text
    // typed past the window makes the scroll bar longer.
    {
        QTest::qWait(20);
        Painted painted(w->view()->viewport());
        QTextCursor third(d.impl()->body());
        third.setPosition(d.Paragraphs().Item(3).Range().Start());
        const QRect at = w->view()->cursorRect(third);
        d.Paragraphs().Item(3).Range().InsertBefore(QStringLiteral("新"));
        QTest::qWait(20);
        EXPECT_TRUE(painted.region.intersects(at));
    }
    QScrollBar* bar = w->view()->verticalScrollBar();
    const int tall = bar->maximum();
    w->view()->setFocus();
    for (int i = 0; i < 40; ++i)
        QTest::keyClick(w->view(), Qt::Key_Return);
    EXPECT_GT(bar->maximum(), tall);
    // Held, it keeps what it shows and lays out nothing more; released, it shows the change.
    app->ScreenUpdating(false);
    EXPECT_EQ(BodyLines(d), 0);
    d.Content().InsertBefore(QStringLiteral("标题\r"));
    app->ScreenUpdating(true);
    EXPECT_GT(BodyLines(d), 0);
    EXPECT_EQ(w->view()->document()->firstBlock().text(), QStringLiteral("标题"));
    d.ActiveWindow().View().Type(wdPrintView);
    EXPECT_EQ(BodyLines(d), 0);

    // A pane shows its document: it stays laid out while the document's window shows pages.
    const QString file = dataPath() + "/pane.docx";
    {
        Document p = Paper(8);
        ASSERT_TRUE(p.SaveAs(file));
        p.Close();
    }
    QWidget host;
    host.resize(500, 400);
    DocumentPane pane(&host);
    pane.setGeometry(0, 0, 500, 400);
    host.show();
    ASSERT_TRUE(pane.CreateEmbed(file));
    Document e = pane.object();
    EXPECT_GT(BodyLines(e), 0);
    const int shown = Ink(&pane);
    EXPECT_GT(shown, 100);
    // The window opens in print layout, its editor hidden behind the pages.
    ASSERT_TRUE(pane.DoVerb(DocumentPane::vbOLEOpen));
    ASSERT_NE(WindowOf(e), nullptr);
    EXPECT_TRUE(WindowOf(e)->findChild<PageView*>()->isVisible());
    EXPECT_GT(BodyLines(e), 0);
    EXPECT_EQ(Ink(&pane), shown);
    ASSERT_TRUE(pane.Close());
    EXPECT_GT(BodyLines(e), 0);
    EXPECT_EQ(Ink(&pane), shown);
}

// Each change of the view, and whether the pages are laid out again for it: the copy they
// are painted from is made anew, or stays.
TEST_F(ViewTest, PagesAreLaidOutOnceAndAgainOnlyWhenWhatTheyShowChanges)
{
    Document d = Paper(40);
    d.Content().InsertAfter(QStringLiteral("隐藏的字"));
    d.Paragraphs().Item(d.Paragraphs().Count()).Range().Font().Hidden(True);
    app->Visible(true);
    auto* pages = WindowOf(d)->findChild<PageView*>();
    ASSERT_NE(pages, nullptr);
    struct Case
    {
        const char* change;
        std::function<void()> make;
        bool laidOutAgain;
    };
    const std::vector<Case> cases = {
        {"the window shown", [] {}, false},
        {"zoom 150%", [&] { d.ActiveWindow().View().Zoom().Percentage(150); }, false},
        {"zoom 75%", [&] { d.ActiveWindow().View().Zoom().Percentage(75); }, false},
        {"anchors shown", [&] { d.ActiveWindow().View().ShowObjectAnchors(true); }, false},
        {"hidden text shown", [&] { d.ActiveWindow().View().ShowHiddenText(true); }, true},
        {"a wider left margin", [&] { d.PageSetup().LeftMargin(120); }, true},
        {"a paragraph typed", [&] { d.Content().InsertAfter(QStringLiteral("新段\r")); }, true},
    };
    for (const Case& c : cases) {
        QPointer<QTextDocument> before = pages->pages()->doc();
        c.make();
        QTest::qWait(120); // longer than the page view waits to gather changes
        EXPECT_EQ(before.isNull(), c.laidOutAgain) << c.change;
    }
    // The zoom still scales what is painted.
    EXPECT_EQ(pages->pageRect(0).width(), int(d.impl()->model.pageSetup.pageWidth * 96 / 72 * 0.75));
}

} // namespace
