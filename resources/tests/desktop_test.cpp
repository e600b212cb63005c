// The resource program's windows as the user handles them with the mouse: the document manager's
// splitter and list, its SWF documents and its 打开, the drawing board's working document, and
// (under a window manager) which window stands in front.
#include "engine/Engine.h"
#include "platform/present/frame.h"
#include "platform/present/present.h"
#include "platform/present/window.h"
#include "platform/word/view.h"
#include "platform/word/word.h"
#include "resources/basCONHB.h"
#include "resources/frmPicHB.h"
#include "resources/frmRegHB.h"
#include "resources/frmWgs.h"
#include "resources/tests/resources_fixture.h"
#include "tests/harness/display.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QScreen>
#include <QTest>

using namespace zytest;

namespace {

QByteArray docxBytes(const QString& text)
{
    auto app = word::Application::Instance();
    word::Document d = app->Documents().Add({}, false, 0, false);
    d.Content().Text(text);
    const QString path =
        QDir::temp().filePath(QString("qbzy-desk-%1.docx").arg(QCoreApplication::applicationPid()));
    d.SaveAs(path);
    d.Close();
    const QByteArray bytes = qbtest::FileBytes(path);
    QFile::remove(path);
    return bytes;
}

class DesktopTest : public ResourcesTest
{
protected:
    void SetUp() override
    {
        ResourcesTest::SetUp();
        for (const QString& f : QDir(dataPath()).entryList({"*资源.QBD"}, QDir::Files))
            QFile::remove(dataPath() + "/" + f);
        lib = makeLibrary("测试", {"A教案|函数", "A教案|数列"});
    }
    void TearDown() override
    {
        CloseBoard();
        frmWgs::UnloadWindow();
        if (frmRegHB* c = frmRegHB::loaded())
            c->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ResourcesTest::TearDown();
    }
    frmWgs* shownManager()
    {
        frmWgs* w = openManager("测试");
        if (w) {
            w->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
            qbtest::SettleWindow(w);
        }
        return w;
    }
    forms::ListItem* row(frmWgs* w, const QString& text)
    {
        for (int i = 1; i <= w->ListView1->ListItems().Count(); ++i)
            if (w->ListView1->ListItems().Item(i)->Text() == text)
                return w->ListView1->ListItems().Item(i);
        return nullptr;
    }
    void clickNode(frmWgs* w, const QString& main, const QString& sub)
    {
        forms::Node* n = findNode(w->TreeView1, sub, main);
        ASSERT_TRUE(n);
        w->TreeView1->scrollToItem(n->item());
        const QRect r = w->TreeView1->visualItemRect(n->item());
        QTest::mouseClick(w->TreeView1->viewport(), Qt::LeftButton, {}, r.center());
        QCoreApplication::processEvents();
    }
    // Drags the splitter bar sideways by dx pixels with that button, in steps as a hand does.
    static void dragBar(frmWgs* w, int dx, Qt::MouseButton button = Qt::LeftButton)
    {
        QWidget* bar = w->HSplitterBar1;
        QWidget* client = bar->parentWidget();
        // The points of the hand in the window, handed to the bar that holds the mouse.
        const QPoint from = bar->mapTo(client, QPoint(bar->width() / 2, bar->height() / 2));
        auto at = [&](int step) { return bar->mapFrom(client, from + QPoint(dx * step / 4, 0)); };
        QTest::mousePress(bar, button, {}, at(0));
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(bar, at(i));
        QTest::mouseRelease(bar, button, {}, at(4));
        QCoreApplication::processEvents();
    }
    // A graphics category of one rectangle, so that the chooser opens the drawing board.
    void addDrawing()
    {
        auto app = word::Application::Instance();
        word::Document d = app->Documents().Add(QString(), false, 0, false);
        d.Shapes().AddShape(1, 10, 10, 60, 40);
        const QString file = appPath() + "/g.docx";
        ASSERT_TRUE(d.SaveAs(file));
        d.Close();
        ASSERT_TRUE(exec(lib, "insert into 作图表(类别,内容) values('力学图形',X'" +
                                  QString::fromLatin1(qbtest::FileBytes(file).toHex()) + "')"));
    }
    QString lib;
};

// What the layout makes of the bar's place: the tree left of it, the boxes and the list in the
// left half of the document area, the preview in the right half.
void ExpectLaidOutAround(frmWgs* w)
{
    const int bar = w->HSplitterBar1->x();
    const int W = w->OLE1->parentWidget()->width() - bar - 3;
    SCOPED_TRACE(bar);
    EXPECT_EQ(w->TreeView1->x(), 0);
    EXPECT_NEAR(w->TreeView1->width(), bar - 3, 1);
    EXPECT_EQ(w->TreeView1->height(), w->OLE1->parentWidget()->height());
    EXPECT_NEAR(w->FTextBox1->x(), bar + 2, 1);
    EXPECT_NEAR(w->FTextBox1->width(), 0.35 * W, 1.5);
    EXPECT_NEAR(w->FTextBox2->x(), bar + 2 + 0.35 * W + 2, 1.5);
    EXPECT_NEAR(w->FTextBox3->x(), bar + 2 + 0.4 * W + 4, 1.5);
    EXPECT_EQ(w->ListView1->x(), w->FTextBox1->x());
    EXPECT_NEAR(w->ListView1->y(), w->FTextBox1->geometry().bottom() + 3, 1.5);
    EXPECT_NEAR(w->ListView1->width(), 0.5 * W, 1.5);
    EXPECT_NEAR(w->OLE1->x(), w->ListView1->x() + 0.5 * W + 6, 1.5);
    EXPECT_NEAR(w->OLE1->width(), 0.5 * W - 6, 1.5);
    EXPECT_NEAR(w->ListView1->columnWidth(0), (0.25 * W * 15 + 30) / 15, 1.5);
}

} // namespace

TEST_F(DesktopTest, TheBarDraggedWithTheMouseLaysTheWindowOutAgainWithinItsLimits)
{
    frmWgs* w = shownManager();
    ASSERT_TRUE(w);
    ExpectLaidOutAround(w);
    // The limits come from the window's width at load (1100 pixels): 15 % of it from the left
    // edge, 20 % from the right one (0 below stands for the right limit, taken from the window's
    // width then, which a window manager may have changed).
    const struct
    {
        int dx, expected;
    } drags[] = {{150, 192 + 150}, {-60, 192 + 90}, {-2000, 165}, {3000, 0}};
    for (const auto& d : drags) {
        dragBar(w, d.dx);
        const int right = w->OLE1->parentWidget()->width() - 220 - w->HSplitterBar1->width();
        EXPECT_EQ(w->HSplitterBar1->x(), d.expected ? d.expected : right) << d.dx;
        ExpectLaidOutAround(w);
    }
}

TEST_F(DesktopTest, ARightDragOrAClickOnTheBarChangesNothing)
{
    frmWgs* w = shownManager();
    ASSERT_TRUE(w);
    const struct
    {
        Qt::MouseButton button;
        int dx;
    } cases[] = {{Qt::RightButton, 200}, {Qt::LeftButton, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // The user made the first column wider; a new layout would undo that.
        w->ListView1->header()->resizeSection(0, 250);
        const int bar = w->HSplitterBar1->x();
        const QRect tree = w->TreeView1->geometry(), list = w->ListView1->geometry();
        dragBar(w, c.dx, c.button);
        EXPECT_EQ(w->HSplitterBar1->x(), bar);
        EXPECT_EQ(w->TreeView1->geometry(), tree);
        EXPECT_EQ(w->ListView1->geometry(), list);
        EXPECT_EQ(w->ListView1->columnWidth(0), 250);
        EXPECT_FALSE(w->splitter()->dragging());
    }
}

TEST_F(DesktopTest, AnUnfilteredFillFitsTheColumnsAndAFilteredOneKeepsThem)
{
    addDocument(lib, "函数", "一篇名字很长很长很长的讲义文档", "DOCX", "x", "2012年01月16日");
    addDocument(lib, "数列", "短", "TXT", "x", "2011年12月30日");
    frmWgs* w = shownManager();
    ASSERT_TRUE(w);
    clickNode(w, "A教案", "函数");
    const int before = w->ListView1->width();
    w->FillDocList(true, QString());
    ASSERT_EQ(w->ListView1->ListItems().Count(), 2);
    QHeaderView* h = w->ListView1->header();
    const QFontMetrics fm(w->ListView1->font());
    int total = 0;
    for (int c = 0; c < 5; ++c) {
        const int width = w->ListView1->columnWidth(c);
        EXPECT_GE(width,
                  h->fontMetrics().horizontalAdvance(h->model()->headerData(c, Qt::Horizontal).toString()))
            << c;
        for (int i = 1; i <= 2; ++i) {
            forms::ListItem* item = w->ListView1->ListItems().Item(i);
            const QString text = c == 0 ? item->Text() : item->SubItems(c);
            EXPECT_GE(width, fm.horizontalAdvance(text)) << c << " " << text.toStdString();
        }
        total += width;
    }
    // The list shrinks to its columns, all of them in view, and never grows.
    EXPECT_LE(w->ListView1->width(), before);
    EXPECT_GE(w->ListView1->viewport()->width(), total);
    EXPECT_EQ(w->ListView1->horizontalScrollBar()->maximum(), 0);
    // A sub-folder's listing leaves the fitted columns as they are.
    const int first = w->ListView1->columnWidth(0);
    clickNode(w, "A教案", "数列");
    EXPECT_EQ(w->ListView1->ListItems().Count(), 1);
    EXPECT_EQ(w->ListView1->columnWidth(0), first);
}

TEST_F(DesktopTest, ASingleClickOnAnSwfDocumentPlaysItsCopy)
{
    addDocument(lib, "函数", "单摆", "SWF", "FWS-movie");
    addDocument(lib, "函数", "讲义", "TXT", "text");
    addDocument(lib, "函数", "教案", "DOCX", docxBytes("教案的内容"));
    qbtest::StubPrograms stubs;
    ASSERT_TRUE(stubs.add("xdg-open"));
    frmWgs* w = shownManager();
    ASSERT_TRUE(w);
    clickNode(w, "A教案", "函数");
    forms::ListItem* swf = row(w, "单摆");
    ASSERT_TRUE(swf);
    // A document in the preview first.
    QTest::mouseClick(w->ListView1->viewport(), Qt::LeftButton, {},
                      w->ListView1->visualItemRect(row(w, "教案")->item()).center());
    ASSERT_FALSE(w->OLE1->object().IsNull());
    QTest::mouseClick(w->ListView1->viewport(), Qt::LeftButton, {},
                      w->ListView1->visualItemRect(swf->item()).center());
    QTest::qWaitFor([&] { return !stubs.runs("xdg-open").isEmpty(); }, 3000);
    const QString copy = tempDir() + "单摆.SWF";
    ASSERT_EQ(stubs.runs("xdg-open"), QList<QStringList>{{copy}})
        << engine->lastText().toStdString() << w->FTextBox1->Text().toStdString();
    EXPECT_EQ(qbtest::FileBytes(copy), "FWS-movie");
    EXPECT_EQ(w->FTextBox1->Text(), "单摆");
    EXPECT_EQ(w->FTextBox2->Text(), "SWF");
    EXPECT_EQ(w->CurDocPath, copy);
    // Played, and the preview no longer shows the other document.
    EXPECT_TRUE(w->OLE1->object().IsNull());
    EXPECT_FALSE(w->NoteView->isVisible());

    // A player named in the settings that is not there: the user is told so.
    Engine()->Writereg("播放器", "SWF", appPath() + "/没有的播放器", basCONHB::IniPath);
    QFile::remove(copy);
    forms::ListItem* other = row(w, "讲义");
    QTest::mouseClick(w->ListView1->viewport(), Qt::LeftButton, {},
                      w->ListView1->visualItemRect(other->item()).center());
    QTest::mouseClick(w->ListView1->viewport(), Qt::LeftButton, {},
                      w->ListView1->visualItemRect(swf->item()).center());
    QTest::qWait(300);
    EXPECT_EQ(engine->lastText(), QString("没有能播放《单摆.SWF》的程序！"));
    EXPECT_EQ(stubs.runs("xdg-open").size(), 1);
}

TEST_F(DesktopTest, OpenFromTheLibraryMenuBringsTheChooserInFrontAndKeepsTheManager)
{
    addDocument(lib, "函数", "讲义", "TXT", "text");
    frmWgs* w = shownManager();
    ASSERT_TRUE(w);
    clickNode(w, "A教案", "函数");
    ASSERT_EQ(w->ListView1->ListItems().Count(), 1);
    ASSERT_FALSE(frmRegHB::loaded());
    ASSERT_TRUE(qbtest::ClickMenuItem(w->munWenG->Item(3)->action()));
    frmRegHB* chooser = frmRegHB::loaded();
    ASSERT_TRUE(chooser);
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_EQ(frmWgs::loaded(), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->ListView1->ListItems().Count(), 1);
    if (qbtest::UnderWindowManager()) {
        EXPECT_TRUE(qbtest::WaitForWindows([&] { return qbtest::StandsAbove(chooser, w); }));
        EXPECT_TRUE(qbtest::WaitForWindows([&] { return qbtest::ActiveWindow() == chooser->winId(); }));
    }
    // A second 打开 shows the same chooser, not another one.
    ASSERT_TRUE(qbtest::ClickMenuItem(w->munWenG->Item(3)->action()));
    EXPECT_EQ(frmRegHB::loaded(), chooser);
}

TEST_F(DesktopTest, AWorkingDocumentThatCannotBeSavedIsReportedAndLeavesNothingBehind)
{
    // A folder stands where the working document is to be saved.
    addDrawing();
    ASSERT_TRUE(QDir().mkpath(tempDir() + "Quilmo题库.docx"));
    auto app = word::Application::Instance();
    const int documents = app->Documents().Count();
    EXPECT_FALSE(openManager("测试", true));
    EXPECT_FALSE(frmPicHB::loaded());
    EXPECT_TRUE(engine->lastText().startsWith(
        "理科画板的工作文档《Quilmo题库.docx》不能保存：临时文件夹里有一个同名的文件夹。"))
        << engine->lastText().toStdString();
    EXPECT_TRUE(engine->lastText().contains(tempDir())) << engine->lastText().toStdString();
    // No blank document is left open in the word processor.
    EXPECT_EQ(app->Documents().Count(), documents);
    // The chooser stays, and once the way is free the drawing board opens.
    frmRegHB* chooser = frmRegHB::loaded();
    ASSERT_TRUE(chooser);
    ASSERT_TRUE(QDir(tempDir() + "Quilmo题库.docx").removeRecursively());
    QTest::mouseClick(chooser->StrEMDB(chooser->StrEMDB.Indexes().first()), Qt::LeftButton);
    EXPECT_TRUE(frmPicHB::loaded()) << engine->lastText().toStdString();
}

TEST_F(DesktopTest, TheBoardStaysInFrontOfTheWordProcessorAndThePresentation)
{
    if (!qbtest::UnderWindowManager())
        GTEST_SKIP() << "needs a window manager (the openbox. run)";
    addDrawing();
    EXPECT_FALSE(openManager("测试", true));
    frmPicHB* p = frmPicHB::loaded();
    ASSERT_TRUE(p);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p));
    // Docked at the right edge, its frame included.
    const QRect s = p->screen()->geometry();
    EXPECT_TRUE(qbtest::WaitForWindows([&] { return p->frameGeometry().right() == s.right(); }))
        << p->frameGeometry().right();
    EXPECT_NEAR(p->frameGeometry().height(), s.height() * 0.9, 1);

    auto app = word::Application::Instance();
    word::Document doc = app->Documents().Item(basCONHB::TempDir + "Quilmo题库.docx");
    ASSERT_FALSE(doc.IsNull());
    QWidget* wordWindow = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (qobject_cast<word::WordWindow*>(t) && t->isVisible())
            wordWindow = t;
    ASSERT_TRUE(wordWindow);
    // The user clicks into the word processor: it becomes active, the panel stays in front.
    doc.Activate();
    QTest::mouseClick(wordWindow, Qt::LeftButton, {}, wordWindow->rect().center());
    EXPECT_TRUE(qbtest::WaitForWindows([&] { return qbtest::ActiveWindow() == wordWindow->winId(); }));
    EXPECT_TRUE(qbtest::StandsAbove(p, wordWindow));

    // The presentation target: its window comes up, and under the panel all the same.
    p->frmEDit->Item(7)->action()->trigger();
    auto ppt = present::GetObject("PowerPoint.Application");
    ASSERT_TRUE(ppt);
    QWidget* show = ppt->ActiveWindow().widget();
    ASSERT_TRUE(show);
    EXPECT_TRUE(qbtest::WaitForWindows([&] { return qbtest::ActiveWindow() == show->winId(); }));
    EXPECT_TRUE(qbtest::StandsAbove(p, show));
    EXPECT_TRUE(qbtest::StandsAbove(p, wordWindow));
}
