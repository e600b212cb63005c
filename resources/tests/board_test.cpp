// The drawing board: the panel, the library's thumbnails, their actions and the menus, through
// the panel's own controls on libraries made from the empty library.
#include "engine/Engine.h"
#include "platform/forms/clipboard.h"
#include "platform/forms/script.h"
#include "platform/present/model.h"
#include "platform/present/present.h"
#include "platform/word/docimpl.h"
#include "platform/word/docx.h"
#include "platform/word/eqeditor.h"
#include "platform/word/fields.h"
#include "platform/word/pageview.h"
#include "platform/word/picture.h"
#include "platform/word/view.h"
#include "platform/word/window.h"
#include "platform/word/word.h"
#include "resources/basCONHB.h"
#include "resources/captureHB.h"
#include "resources/frmFuHaoHB.h"
#include "resources/frmMoVeHB.h"
#include "resources/frmPicHB.h"
#include "resources/frmRegHB.h"
#include "resources/frmTextHB.h"
#include "resources/tests/resources_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <functional>
#include <sqlite3.h>

using namespace zytest;

namespace {

QImage solid(QColor c, int w = 40, int h = 30)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

class BoardTest : public ResourcesTest
{
protected:
    void SetUp() override
    {
        ResourcesTest::SetUp();
        for (const QString& f : QDir(dataPath()).entryList({"*资源.QBD"}, QDir::Files))
            QFile::remove(dataPath() + "/" + f);
    }
    void TearDown() override
    {
        CloseBoard();
        ResourcesTest::TearDown();
    }

    // A category document: one paragraph holding `pictures` inline pictures and `rects`
    // floating rectangles, or (with formulas) one paragraph per line.
    QString graphicsDoc(const QString& file, int pictures, int rects)
    {
        auto app = word::Application::Instance();
        word::Document d = app->Documents().Add(QString(), false, 0, false);
        word::Selection sel(d.impl());
        for (int i = 0; i < pictures; ++i) {
            forms::Clipboard::SetData(solid(QColor::fromHsv(i * 40 % 360, 200, 200), 40 + 10 * i, 30));
            EXPECT_TRUE(sel.Paste());
        }
        for (int i = 0; i < rects; ++i)
            EXPECT_FALSE(d.Shapes().AddShape(1, 10 + i * 5, 10, 60, 40 + i * 5).IsNull());
        EXPECT_TRUE(d.SaveAs(file));
        d.Close();
        return file;
    }
    QString formulaDoc(const QString& file, const QStringList& lines)
    {
        auto app = word::Application::Instance();
        word::Document d = app->Documents().Add(QString(), false, 0, false);
        d.Content().Text(lines.join('\r'));
        EXPECT_TRUE(d.SaveAs(file));
        d.Close();
        return file;
    }
    void addCategory(const QString& library, const QString& name, const QString& file)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(library.toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "insert into 作图表(类别,内容) values(?,?)", -1, &st, nullptr),
                  SQLITE_OK);
        const QByteArray n = name.toUtf8();
        sqlite3_bind_text(st, 1, n.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_blob(st, 2, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    // A library with a graphics category (3 pictures, 2 rectangles) and a formula category.
    QString standardLibrary(const QString& name = "物理")
    {
        const QString lib = makeLibrary(name);
        addCategory(lib, "力学图形", graphicsDoc(appPath() + "/g.docx", 3, 2));
        addCategory(
            lib, "力学公式",
            formulaDoc(appPath() + "/f.docx", {"F = m a", "ab", "p = F / S", "W = F s", "P = W / t"}));
        return lib;
    }
    frmPicHB* openBoard(const QString& name = "物理")
    {
        forms::Clipboard::SetText("老师剪贴板");
        EXPECT_FALSE(openManager(name, true));
        frmPicHB* p = frmPicHB::loaded();
        if (p)
            QCoreApplication::processEvents();
        return p;
    }
    QList<ThumbButton*> buttons(frmPicHB* p)
    {
        QList<ThumbButton*> out;
        for (int i : p->optThumb.Indexes())
            out << p->optThumb(i);
        return out;
    }
    void chooseCategory(frmPicHB* p, int list, const QString& name)
    {
        p->FCombo1(list)->Text(name);
        emit p->FCombo1(list)->Click();
    }
    word::Document workDoc()
    {
        return word::Application::Instance()->Documents().Item(basCONHB::TempDir + "Quilmo题库.docx");
    }
    // A chemistry library with six elements and a graphics category of two shapes.
    frmPicHB* chemistryBoard()
    {
        const QString lib = makeLibrary("化学");
        EXPECT_TRUE(exec(lib, "insert into 元素表 values(1,'H','氢','','1','1','1.008(1)','+1')"));
        for (int n = 2; n <= 6; ++n)
            EXPECT_TRUE(exec(
                lib, QString("insert into 元素表 values(%1,'E%1','元素%1','','2,%1','2','%1.5(2)','+%1')")
                         .arg(n)));
        addCategory(lib, "化学图形", graphicsDoc(appPath() + "/g.docx", 0, 2));
        return openBoard("化学");
    }
    // The release that puts the carried item where the overlay hangs.
    void dropOverlay()
    {
        if (frmMoVeHB* o = frmMoVeHB::loaded())
            QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(0, 0));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The screenshot's rectangle dragged on the still image, from `from` to `to`.
    static void dragScreenshot(frmMoVeHB* o, QPoint from, QPoint to)
    {
        QTest::mousePress(o, Qt::LeftButton, {}, from);
        QTest::mouseMove(o, to);
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(to), o->mapToGlobal(QPointF(to)), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(o, &up);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void clickMenu(forms::MenuArray* menu, int index)
    {
        menu->Item(index)->action()->trigger();
        QCoreApplication::processEvents();
    }
};

TEST_F(BoardTest, ChemistryMenusTickOneFormAndInsertTheChosenElement)
{
    frmPicHB* p = chemistryBoard();
    ASSERT_TRUE(p);
    ASSERT_FALSE(workDoc().IsNull());
    clickMenu(p->munHXS, 1);
    clickMenu(p->munHXS, 2);
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(p->munHXS->Item(j)->Checked(), j == 2) << j;
    clickMenu(p->mnuHx, 5);
    EXPECT_TRUE(workDoc().Content().Text().contains("2、元素符号：E6\r"))
        << workDoc().Content().Text().toStdString();
    clickMenu(p->munHXS, 0);
    clickMenu(p->mnuHx, 0);
    EXPECT_TRUE(workDoc().Content().Text().contains("1.008"));
    EXPECT_GE(workDoc().Fields().Count(), 1);
}

TEST_F(BoardTest, ToolsMenuOpensScienceToolsAndPaletteAndCleansAfterAsking)
{
    frmPicHB* p = chemistryBoard();
    ASSERT_TRUE(p);
    clickMenu(p->frmTOO, 2);
    ASSERT_TRUE(frmTextHB::loaded());
    EXPECT_TRUE(frmTextHB::loaded()->isVisible());
    clickMenu(p->frmTOO, 7);
    ASSERT_TRUE(frmFuHaoHB::loaded());
    workDoc().Content().Text("www.题目");
    engine->answers << false;
    clickMenu(p->frmTOO, 9);
    EXPECT_TRUE(engine->lastText().contains("网站标志"));
    EXPECT_EQ(workDoc().Content().Text(), "www.题目\r") << "declined: nothing changes";
    frmPicHB::UnloadWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frmTextHB::loaded()) << "the panel takes its tool windows with it";
    EXPECT_FALSE(frmFuHaoHB::loaded());
}

TEST_F(BoardTest, DraggedItemFollowsTheCursorAndGoesInWhereReleasedClipboardKept)
{
    frmPicHB* p = chemistryBoard();
    ASSERT_TRUE(p);
    word::Document doc = workDoc();
    doc.ActiveWindow().Visible(true);
    if (QWidget* w = doc.impl()->window.data())
        w->window()->setGeometry(0, 0, 900, 700);
    QCoreApplication::processEvents();
    ThumbButton* b = p->optThumb(1);
    ASSERT_TRUE(b);
    QTest::mousePress(b, Qt::LeftButton);
    QTest::mouseRelease(b, Qt::LeftButton);
    frmMoVeHB* o = frmMoVeHB::loaded();
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->isVisible());
    EXPECT_LT(o->windowOpacity(), 0.7);
    // A point inside the text area, where the item may stand.
    int l0 = 0, t0 = 0, w0 = 0, h0 = 0;
    ASSERT_TRUE(doc.ActiveWindow().GetPoint(l0, t0, w0, h0, doc.Range(0, 1)));
    const QPoint at(l0 + 120, t0 + 90);
    QCursor::setPos(at);
    QTest::qWait(40);
    EXPECT_EQ(o->pos(), at) << "the overlay hangs at the cursor";
    const int before = doc.Shapes().Count();
    QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(0, 0));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frmMoVeHB::IsLoaded());
    ASSERT_EQ(doc.Shapes().Count(), before + 1) << p->lastMessage.toStdString();
    int l = 0, t = 0, w = 0, h = 0;
    ASSERT_TRUE(doc.ActiveWindow().GetPoint(l, t, w, h, doc.Shapes().Item(doc.Shapes().Count())));
    EXPECT_NEAR(l, at.x(), 2) << "the item's corner where the button was released";
    EXPECT_NEAR(t, at.y(), 2);
    EXPECT_EQ(forms::Clipboard::GetText(), "老师剪贴板");

    // A picture that cannot be loaded is told, and nothing hangs at the cursor.
    ThumbButton* gone = p->optThumb(0);
    gone->item = {};
    gone->Caption("不在了.png");
    picboard::PicPath = appPath() + "/";
    QTest::mousePress(gone, Qt::LeftButton);
    EXPECT_FALSE(frmMoVeHB::IsLoaded());
    EXPECT_TRUE(p->lastMessage.contains("不在了.png")) << p->lastMessage.toStdString();
    QTest::mouseRelease(gone, Qt::LeftButton);

    // Esc: nothing goes in.
    QTest::mousePress(b, Qt::LeftButton);
    ASSERT_TRUE(frmMoVeHB::loaded());
    QTest::keyClick(frmMoVeHB::loaded(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frmMoVeHB::IsLoaded());
    EXPECT_EQ(doc.Shapes().Count(), before + 1);
}

// The button that took the press gets the release: let go over the text, the item goes in there;
// let go back over the panel, nothing does.
TEST_F(BoardTest, APressCarriedOffItsButtonGoesInWhereLetGoAndOverThePanelIsCancelled)
{
    frmPicHB* p = chemistryBoard();
    ASSERT_TRUE(p);
    word::Document doc = workDoc();
    doc.ActiveWindow().Visible(true);
    if (QWidget* w = doc.impl()->window.data())
        w->window()->setGeometry(0, 0, 900, 700);
    QCoreApplication::processEvents();
    int l0 = 0, t0 = 0, w0 = 0, h0 = 0;
    ASSERT_TRUE(doc.ActiveWindow().GetPoint(l0, t0, w0, h0, doc.Range(0, 1)));
    ThumbButton* b = p->optThumb(1);
    ASSERT_TRUE(b);
    auto releaseAt = [&](QPoint screen) {
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(b->mapFromGlobal(screen)), QPointF(screen),
                       Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(b, &up);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const int before = doc.Shapes().Count();
    QTest::mousePress(b, Qt::LeftButton);
    ASSERT_TRUE(frmMoVeHB::IsLoaded());
    releaseAt(p->frameGeometry().center());
    EXPECT_FALSE(frmMoVeHB::IsLoaded());
    EXPECT_EQ(doc.Shapes().Count(), before) << "let go over the panel: nothing goes in";
    const QPoint at(l0 + 150, t0 + 120);
    QTest::mousePress(b, Qt::LeftButton);
    ASSERT_TRUE(frmMoVeHB::IsLoaded());
    releaseAt(at);
    EXPECT_FALSE(frmMoVeHB::IsLoaded());
    ASSERT_EQ(doc.Shapes().Count(), before + 1) << p->lastMessage.toStdString();
    int l = 0, t = 0, w = 0, h = 0;
    ASSERT_TRUE(doc.ActiveWindow().GetPoint(l, t, w, h, doc.Shapes().Item(doc.Shapes().Count())));
    EXPECT_NEAR(l, at.x(), 2);
    EXPECT_NEAR(t, at.y(), 2);
}

TEST_F(BoardTest, ScreenshotRectangleGoesInWhicheverWayItWasDragged)
{
    EXPECT_EQ(frmMoVeHB::Band({50, 40}, {10, 90}), QRect(10, 40, 40, 50));
    EXPECT_EQ(frmMoVeHB::Band({10, 90}, {50, 40}), QRect(10, 40, 40, 50));
    frmPicHB* p = chemistryBoard();
    ASSERT_TRUE(p);
    word::Document doc = workDoc();
    const int pictures = doc.InlineShapes().Count();
    // A release without a press captures nothing.
    clickMenu(p->frmTOO, 0);
    frmMoVeHB* o = frmMoVeHB::loaded();
    ASSERT_TRUE(o);
    QTest::mouseRelease(o, Qt::LeftButton, {}, QPoint(30, 30));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frmMoVeHB::IsLoaded());
    EXPECT_EQ(picboard::CaptureState, 1);
    EXPECT_EQ(doc.InlineShapes().Count(), pictures);

    // The docked panel is not in the still image and is back once the overlay has gone.
    p->setAutoFillBackground(true);
    QPalette marked = p->palette();
    marked.setColor(QPalette::Window, QColor(255, 0, 255));
    p->setPalette(marked);
    p->repaint();
    QCoreApplication::processEvents();
    auto markedPixels = [p](const QImage& still) {
        int n = 0;
        const QRect r = p->frameGeometry().intersected(still.rect());
        for (int y = r.top(); y <= r.bottom(); y += 2)
            for (int x = r.left(); x <= r.right(); x += 2)
                n += still.pixelColor(x, y) == QColor(255, 0, 255);
        return n;
    };
    ASSERT_GT(markedPixels(captureHB::GrabScreenImage().toImage()), 0) << "the panel is on the screen";
    clickMenu(p->frmTOO, 0);
    o = frmMoVeHB::loaded();
    ASSERT_TRUE(o);
    EXPECT_FALSE(o->still().isNull());
    EXPECT_EQ(markedPixels(o->still()), 0);
    EXPECT_FALSE(p->isVisible());
    dragScreenshot(o, QPoint(120, 100), QPoint(60, 70));
    EXPECT_FALSE(frmMoVeHB::IsLoaded());
    EXPECT_EQ(picboard::CaptureState, 0);
    ASSERT_EQ(doc.InlineShapes().Count(), pictures + 1) << p->lastMessage.toStdString();
    EXPECT_NEAR(doc.InlineShapes().Item(pictures + 1).Width(), word::Application::PixelsToPoints(60), 1);
    EXPECT_EQ(forms::Clipboard::GetText(), "老师剪贴板");
    EXPECT_TRUE(p->isVisible());
    // Esc brings the panel back too.
    clickMenu(p->frmTOO, 0);
    ASSERT_TRUE(frmMoVeHB::loaded());
    EXPECT_FALSE(p->isVisible());
    QTest::keyClick(frmMoVeHB::loaded(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(p->isVisible());
}

} // namespace

TEST_F(BoardTest, ThePanelDocksAtTheRightEdgeAndShowsTheFirstGraphicsCategory)
{
    standardLibrary();
    frmPicHB* p = openBoard();
    ASSERT_TRUE(p);
    EXPECT_FALSE(frmRegHB::loaded());
    const QRect s = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(p->frameGeometry().right(), s.right());
    EXPECT_NEAR(p->frameGeometry().top(), s.height() * 0.02, 1);
    EXPECT_NEAR(p->frameGeometry().height(), s.height() * 0.9, 1);
    EXPECT_TRUE(p->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(p->Caption(), "图形- 力学图形");
    EXPECT_EQ(p->FCombo1(0)->Text(), "力学图形");
    EXPECT_EQ(p->FCombo1(1)->Text(), "力学公式");
    EXPECT_TRUE(p->FCombo1(1)->isVisible());
    // Three inline pictures first, then two rectangles, then the drop button.
    const QList<ThumbButton*> b = buttons(p);
    ASSERT_EQ(b.size(), 6);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(b[i]->Tag(), "G");
        EXPECT_EQ(b[i]->item.kind, basPICHB::ItemKind::InlineShape);
        EXPECT_FALSE(b[i]->Picture().isNull());
    }
    for (int i = 3; i < 5; ++i)
        EXPECT_EQ(b[i]->item.kind, basPICHB::ItemKind::FloatingShape);
    EXPECT_EQ(b[5]->Caption(), "拖放添加");
    EXPECT_TRUE(b[5]->acceptDrops());
    // Two columns of square buttons half the strip wide.
    const int W = p->ThumbAreaWidth;
    EXPECT_EQ(b[0]->size(), QSize(W / 2, W / 2));
    EXPECT_EQ(b[1]->pos(), QPoint(W / 2, 0));
    EXPECT_EQ(b[2]->pos(), QPoint(0, W / 2));
    EXPECT_EQ(p->picSlide->height(), 4 * (W / 2));
    // The user's clipboard is what it was.
    EXPECT_EQ(forms::Clipboard::GetText(), "老师剪贴板");
}

TEST_F(BoardTest, TheChemistryLibraryGetsItsElementMenus)
{
    const struct
    {
        int rows;
        int small, large;
    } cases[] = {{118, 60, 58}, {0, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        const QString lib = standardLibrary("化学");
        for (int n = 1; n <= c.rows; ++n)
            ASSERT_TRUE(exec(
                lib, QString("insert into 元素表(原子序数,元素符号,元素中文名称) values(%1,'E%1','元%1')")
                         .arg(n)));
        frmPicHB* p = openBoard("化学");
        ASSERT_TRUE(p);
        for (QMenu* m : {p->munHXSy, p->mnuHXX, p->mnuHXD})
            EXPECT_TRUE(m->menuAction()->isVisible());
        EXPECT_EQ(p->mnuHx->Count(), c.small);
        EXPECT_EQ(p->mnuHd->Count(), c.large);
        EXPECT_TRUE(p->munHXS->Item(0)->Checked());
        if (c.rows) {
            EXPECT_EQ(p->mnuHx->Item(0)->Caption(), "1元1E1");
            EXPECT_EQ(p->mnuHx->Item(59)->Caption(), "60元60E60");
            EXPECT_EQ(p->mnuHd->Item(0)->Caption(), "61元61E61");
            EXPECT_EQ(p->mnuHd->Item(57)->Caption(), "118元118E118");
        } else {
            EXPECT_EQ(p->mnuHx->Item(0)->Caption(), "");
        }
        frmPicHB::UnloadWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        newEngine();
    }
    // Any other library: no chemistry menus.
    standardLibrary("物理");
    frmPicHB* p = openBoard("物理");
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->munHXSy->menuAction()->isVisible());
    EXPECT_FALSE(p->mnuHXD->menuAction()->isVisible());
}

TEST_F(BoardTest, FormulasStandOnePerWideButtonAndGoIntoTheWorkingDocument)
{
    standardLibrary();
    frmPicHB* p = openBoard();
    ASSERT_TRUE(p);
    chooseCategory(p, 1, "力学公式");
    EXPECT_EQ(p->Caption(), "公式- 力学公式");
    // Five paragraphs, one of them too short: four buttons.
    const QList<ThumbButton*> b = buttons(p);
    ASSERT_EQ(b.size(), 5);
    const int W = p->ThumbAreaWidth;
    EXPECT_EQ(b[0]->size(), QSize(W, W / 4));
    EXPECT_EQ(b[3]->pos(), QPoint(0, 3 * (W / 4)));
    QList<int> paragraphs;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(b[i]->Tag(), "D");
        paragraphs << b[i]->item.number;
    }
    EXPECT_EQ(paragraphs, QList<int>({1, 3, 4, 5}));
    // A formula's line fills its wide button one way, its proportions kept.
    {
        const auto inkOf = [](const QImage& pic) {
            QRect r;
            for (int y = 0; y < pic.height(); ++y)
                for (int x = 0; x < pic.width(); ++x)
                    if (qGray(pic.pixel(x, y)) < 200)
                        r |= QRect(x, y, 1, 1);
            return r.size();
        };
        const QImage pic = b[0]->Picture();
        const QSize ink = inkOf(pic);
        const QSize natural = inkOf(word::PictureOf(picboard::PicDocObj.Paragraphs().Item(1).Range()));
        ASSERT_FALSE(ink.isEmpty());
        ASSERT_FALSE(natural.isEmpty());
        EXPECT_TRUE(ink.width() >= pic.width() - 8 || ink.height() >= pic.height() - 8)
            << ink.width() << "x" << ink.height() << " in " << pic.width() << "x" << pic.height();
        EXPECT_GT(ink.width(), natural.width() * 1.5) << "drawn larger than its natural size";
        EXPECT_NEAR(ink.width() * 1.0 / ink.height(), natural.width() * 1.0 / natural.height(), 0.6)
            << "its proportions kept";
    }
    // The tooltip counts the items, not the drop button.
    auto hover = [](QWidget* w) {
        QMouseEvent e(QEvent::MouseMove, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    hover(b[2]);
    EXPECT_EQ(b[2]->toolTip(), "共有4个，这是第3个！");
    hover(b[4]);
    EXPECT_EQ(b[4]->toolTip(), "从WORD当中拖放图形或公式到最右侧后再移动到该按钮释放即可");
    QTest::mouseClick(b[1], Qt::LeftButton);
    EXPECT_EQ(picboard::ThumbIndex, 1);
    EXPECT_TRUE(workDoc().Content().Text().contains("p = F / S")) << workDoc().Content().Text().toStdString();
    EXPECT_EQ(forms::Clipboard::GetText(), "老师剪贴板");
    // Down to two paragraphs after deleting, the last formula is still shown as a formula.
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(buttons(p)[0], Qt::LeftButton);
        engine->answers = {true};
        clickMenu(p->frmEDit, 10);
    }
    ASSERT_EQ(picboard::PicDocObj.Paragraphs().Count(), 2);
    ASSERT_EQ(buttons(p).size(), 2);
    EXPECT_EQ(buttons(p)[0]->Tag(), "D");
    EXPECT_EQ(buttons(p)[0]->item.number, 2);
    // A press on the drop button inserts nothing.
    const QString before = workDoc().Content().Text();
    QTest::mouseClick(buttons(p).last(), Qt::LeftButton);
    EXPECT_EQ(workDoc().Content().Text(), before);
}

TEST_F(BoardTest, EveryItemLandsWhereItIsDroppedWhateverItsSourceHolds)
{
    standardLibrary();
    frmPicHB* p = openBoard();
    ASSERT_TRUE(p);
    word::Document w = workDoc();
    w.ActiveWindow().Visible(true);
    if (QWidget* win = w.impl()->window.data())
        win->window()->setGeometry(0, 0, 900, 700);
    QCoreApplication::processEvents();
    int l0 = 0, t0 = 0, w0 = 0, h0 = 0;
    ASSERT_TRUE(w.ActiveWindow().GetPoint(l0, t0, w0, h0, w.Range(0, 1)));
    // Two inline pictures of the category and one of its floating shapes, each dropped at a
    // point of its own: none of them stays at the insertion point.
    const struct
    {
        int button;
        QPoint at;
        double width; // points
    } drops[] = {{1, {l0 + 60, t0 + 40}, 50 * 72.0 / 96},
                 {2, {l0 + 300, t0 + 220}, 60 * 72.0 / 96},
                 {3, {l0 + 150, t0 + 400}, 60}};
    QSet<int> seen;
    for (const auto& d : drops) {
        SCOPED_TRACE(d.button);
        QTest::mouseClick(buttons(p)[d.button], Qt::LeftButton);
        QCursor::setPos(d.at);
        QTest::qWait(30);
        dropOverlay();
        ASSERT_EQ(w.Shapes().Count(), seen.size() + 1) << p->lastMessage.toStdString();
        EXPECT_EQ(w.InlineShapes().Count(), 0);
        word::Shape s;
        for (int i = 1; i <= w.Shapes().Count(); ++i)
            if (!seen.contains(w.Shapes().Item(i).Id()))
                s = w.Shapes().Item(i);
        seen.insert(s.Id());
        EXPECT_EQ(s.Visible(), word::True);
        EXPECT_NEAR(s.Width(), d.width, 1);
        int l = 0, t = 0, sw = 0, sh = 0;
        ASSERT_TRUE(w.ActiveWindow().GetPoint(l, t, sw, sh, s));
        EXPECT_NEAR(l, d.at.x(), 2) << "the item's corner where it was dropped";
        EXPECT_NEAR(t, d.at.y(), 2);
    }
    EXPECT_EQ(picboard::DragFlag, -1);
    EXPECT_EQ(forms::Clipboard::GetText(), "老师剪贴板");
    // Saved and read again, they stand where they were dropped.
    const QString saved = appPath() + "/dropped.docx";
    ASSERT_TRUE(w.SaveAs(saved));
    word::Document back = word::Application::Instance()->Documents().Open(saved, false, false, false, false);
    ASSERT_EQ(back.Shapes().Count(), 3);
    for (int i = 1; i <= 3; ++i)
        EXPECT_NEAR(back.Shapes().Item(i).Left(), w.Shapes().Item(i).Left(), 0.5) << i;
    back.Close(word::wdDoNotSaveChanges);
    w.Close(word::wdDoNotSaveChanges);

    // The teacher closed the working document: a new one is made under its name and takes the
    // item, through the overlay and by a formula press alike.
    const QString path = basCONHB::TempDir + "Quilmo题库.docx";
    ASSERT_TRUE(workDoc().IsNull());
    QTest::mouseClick(buttons(p)[1], Qt::LeftButton);
    dropOverlay();
    word::Document again = workDoc();
    ASSERT_FALSE(again.IsNull()) << p->lastMessage.toStdString();
    EXPECT_EQ(QDir::cleanPath(again.FullName()), QDir::cleanPath(path));
    EXPECT_EQ(again.Shapes().Count(), 1);
    EXPECT_TRUE(word::Application::Instance()->Visible());
    again.Close(word::wdDoNotSaveChanges);
    chooseCategory(p, 1, "力学公式");
    QTest::mouseClick(buttons(p)[0], Qt::LeftButton);
    ASSERT_FALSE(workDoc().IsNull()) << p->lastMessage.toStdString();
    EXPECT_TRUE(workDoc().Content().Text().contains("F = m a"));
}

// What the board inserts stays one object when the teacher types beside it in the window.
TEST_F(BoardTest, TextTypedBesideAnInsertedItemStaysText)
{
    standardLibrary();
    frmPicHB* p = openBoard();
    ASSERT_TRUE(p);
    const struct
    {
        const char* name;
        std::function<void()> insert;
    } roads[] = {
        {"graphics thumbnail",
         [&] {
             QTest::mouseClick(buttons(p)[1], Qt::LeftButton);
             dropOverlay();
         }},
        {"floating shape",
         [&] {
             QTest::mouseClick(buttons(p)[3], Qt::LeftButton);
             dropOverlay();
         }},
        {"screenshot",
         [&] {
             clickMenu(p->frmTOO, 0);
             frmMoVeHB* o = frmMoVeHB::loaded();
             ASSERT_TRUE(o);
             dragScreenshot(o, QPoint(20, 20), QPoint(80, 60));
         }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        road.insert();
        word::Document doc = workDoc();
        ASSERT_FALSE(doc.IsNull()) << p->lastMessage.toStdString();
        ASSERT_EQ(doc.InlineShapes().Count() + doc.Shapes().Count(), 1) << p->lastMessage.toStdString();
        doc.ActiveWindow().Visible(true);
        auto* w = qobject_cast<word::WordWindow*>(doc.impl()->window.data());
        ASSERT_TRUE(w);
        w->setGeometry(0, 0, 900, 700);
        QCoreApplication::processEvents();
        auto* pages = w->findChild<word::PageView*>();
        ASSERT_TRUE(pages && pages->isVisible());
        // A click just right of the object on its line, then the keys.
        const int at = int(doc.impl()->body()->toPlainText().indexOf(QChar::ObjectReplacementCharacter));
        ASSERT_GE(at, 0);
        const QRect r = w->screenRectOf(at, at + 1, 0);
        ASSERT_FALSE(r.isEmpty());
        QTest::mouseClick(pages->viewport(), Qt::LeftButton, {},
                          pages->viewport()->mapFromGlobal(QPoint(r.right() + 6, r.center().y())));
        QTest::keyClicks(pages, "ABC");
        QTextCursor typed(doc.impl()->body());
        typed.setPosition(at + 2);
        EXPECT_FALSE(typed.charFormat().hasProperty(word::P_ObjKind)) << "typed text took the item's format";
        ASSERT_TRUE(doc.Save());
        word::DocModel m;
        QString err;
        ASSERT_TRUE(word::LoadDocumentFile(doc.FullName(), m, &err)) << err.toStdString();
        const QString xml = QString::fromUtf8(m.parts.value("word/document.xml"));
        EXPECT_EQ(xml.count("<w:drawing>"), 1) << xml.toStdString();
        EXPECT_EQ(xml.count("ABC"), 1) << xml.toStdString();
        EXPECT_LT(xml.indexOf("<w:drawing>"), xml.indexOf("ABC")) << "typed after the object";
        doc.Close(word::wdDoNotSaveChanges);
    }
}

TEST_F(BoardTest, TheWheelScrollsWhatHasTheFocus)
{
    const QString lib = makeLibrary("物理");
    addCategory(lib, "力学图形", graphicsDoc(appPath() + "/g.docx", 20, 0));
    frmPicHB* p = openBoard();
    ASSERT_TRUE(p);
    QScrollBar* bar = p->vsbSlide;
    ASSERT_TRUE(bar->isEnabled());
    ASSERT_GT(bar->maximum(), 300);
    auto wheel = [&](QWidget* at, int delta) {
        QWheelEvent e(QPointF(5, 5), at->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(at, &e);
    };
    picboard::FocusCtl = nullptr;
    wheel(buttons(p)[0], -120);
    EXPECT_EQ(bar->value(), 0);
    buttons(p)[0]->setFocus();
    p->optThumb_GotFocus(0);
    wheel(buttons(p)[0], -120);
    EXPECT_EQ(bar->value(), 100);
    EXPECT_EQ(p->picSlide->y(), -100);
    wheel(buttons(p)[0], 120);
    wheel(buttons(p)[0], 120); // below 0: refused
    EXPECT_EQ(bar->value(), 0);
    bar->setFocus();
    picboard::FocusCtl = bar;
    wheel(bar, -120);
    EXPECT_EQ(bar->value(), bar->singleStep());
    EXPECT_EQ(bar->singleStep(), buttons(p)[0]->height());
    // Esc disarms a screenshot.
    picboard::CaptureState = 1;
    QTest::keyClick(p, Qt::Key_Escape);
    EXPECT_EQ(picboard::CaptureState, 0);
}

TEST_F(BoardTest, ThePanelSlidesHalfOutWhenTheCursorLeaves)
{
    standardLibrary();
    frmPicHB* p = openBoard();
    ASSERT_TRUE(p);
    const QRect s = QGuiApplication::primaryScreen()->geometry();
    const int w = p->frameGeometry().width();
    QCursor::setPos(s.left() + 10, s.top() + 10);
    p->Timer1_Timer();
    EXPECT_EQ(p->frameGeometry().left(), s.left() + s.width() - w / 2);
    QCursor::setPos(s.right() - 5, s.top() + 100);
    p->Timer1_Timer();
    EXPECT_EQ(p->frameGeometry().left(), s.left() + s.width() - w);
    EXPECT_EQ(p->Timer1->interval(), 500);
    EXPECT_TRUE(p->Timer1->isActive());
}

TEST_F(BoardTest, AWordFileBecomesANewCategoryUnderAUniqueFourCharacterName)
{
    const QString lib = standardLibrary();
    const QString file =
        formulaDoc(appPath() + "/新公式.docx", {"E = m c²", "v = s / t", "a = v / t", "ρ = m / V"});
    frmPicHB* p = openBoard();
    ASSERT_TRUE(p);
    struct Case
    {
        const char* what;
        QStringList names;
        QString message; // "" when none
        bool added;
    };
    const Case cases[] = {
        {"too short ends", {"公式"}, "不是四个字", false},
        {"cancelled ends quietly", {""}, "", false},
        {"taken, then cancelled", {"力学公式", ""}, "已经存在", false},
        {"single-byte letters ask again", {"光学AB", "电学公式"}, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        forms::script::QueueFile(file);
        engine->answers = {true};
        engine->inputs = c.names;
        engine->shown.clear();
        p->lastMessage.clear();
        clickMenu(p->frmEDit, 2);
        EXPECT_TRUE(engine->inputs.isEmpty());
        if (c.message.isEmpty())
            EXPECT_TRUE(p->lastMessage.isEmpty()) << p->lastMessage.toStdString();
        else
            EXPECT_TRUE(p->lastMessage.contains(c.message)) << p->lastMessage.toStdString();
        EXPECT_EQ(rows(lib, "select count(*) from 作图表 where 类别='电学公式'"),
                  QStringList{c.added ? "1" : "0"});
    }
    // Word documents of either extension are offered.
    bool offered = false;
    for (const forms::script::Shown& s : forms::script::History())
        offered = offered || (s.kind == "file" && s.filters.join(";").contains("*.doc;*.docx"));
    EXPECT_TRUE(offered);
    EXPECT_EQ(rows(lib, "select count(*) from 作图表"), QStringList{"3"});
    EXPECT_EQ(p->Caption(), "公式- 电学公式");
    EXPECT_EQ(p->FCombo1(1)->ListCount(), 2);
    EXPECT_EQ(p->optThumb.Count(), 5); // four formulas and the drop button
    // A refused confirmation changes nothing.
    forms::script::QueueFile(file);
    engine->answers = {false};
    engine->inputs = {"热学公式"};
    clickMenu(p->frmEDit, 2);
    EXPECT_EQ(engine->inputs.size(), 1);
    EXPECT_EQ(rows(lib, "select count(*) from 作图表"), QStringList{"3"});
}

TEST_F(BoardTest, DeletingAsksFirstAndRemovesExactlyThePressedItem)
{
    const QString lib = standardLibrary();
    frmPicHB* p = openBoard();
    ASSERT_TRUE(p);
    auto widths = [&] {
        QList<int> w;
        for (int i = 1; i <= picboard::PicDocObj.InlineShapes().Count(); ++i)
            w << int(std::lround(picboard::PicDocObj.InlineShapes().Item(i).Width() * 96 / 72));
        return w;
    };
    ASSERT_EQ(widths(), QList<int>({40, 50, 60}));
    QTest::mouseClick(buttons(p)[1], Qt::LeftButton);
    engine->answers = {false};
    clickMenu(p->frmEDit, 10);
    EXPECT_TRUE(engine->lastText().contains("删除第2个")) << engine->lastText().toStdString();
    EXPECT_EQ(widths(), QList<int>({40, 50, 60}));
    engine->answers = {true};
    clickMenu(p->frmEDit, 10);
    EXPECT_EQ(widths(), QList<int>({40, 60}));
    EXPECT_EQ(picboard::PicDocObj.Shapes().Count(), 2);
    ASSERT_EQ(buttons(p).size(), 5) << p->lastMessage.toStdString();
    // A floating shape: only that shape goes, the pictures in its paragraph stay.
    ASSERT_EQ(buttons(p)[2]->item.kind, basPICHB::ItemKind::FloatingShape);
    QTest::mouseClick(buttons(p)[2], Qt::LeftButton);
    engine->answers = {true};
    clickMenu(p->frmEDit, 10);
    EXPECT_EQ(widths(), QList<int>({40, 60}));
    EXPECT_EQ(picboard::PicDocObj.Shapes().Count(), 1);
    EXPECT_EQ(p->optThumb.Count(), 4);
    // The library holds the document as shown.
    newEngine();
    EXPECT_EQ(rows(lib, "select count(*) from 作图表 where 类别='力学图形'"), QStringList{"1"});
    // The drop button is not an item.
    QTest::mouseClick(buttons(p).last(), Qt::LeftButton);
    engine->answers = {true};
    clickMenu(p->frmEDit, 10);
    EXPECT_TRUE(p->lastMessage.contains("请先点击")) << p->lastMessage.toStdString();
}

TEST_F(BoardTest, FolderPicturesAreShownAndCannotBeDeleted)
{
    standardLibrary();
    const QString folder = appPath() + "/pics";
    QDir().mkpath(folder);
    solid(Qt::red).save(folder + "/a.jpg", "JPG");
    solid(Qt::green).save(folder + "/b.PNG", "PNG");
    solid(Qt::blue).save(folder + "/d.bmp", "BMP");
    QFile emf(folder + "/c.Emf");
    ASSERT_TRUE(emf.open(QIODevice::WriteOnly));
    emf.write(QByteArray(64, 1));
    emf.close();
    QFile txt(folder + "/e.txt");
    ASSERT_TRUE(txt.open(QIODevice::WriteOnly));
    txt.close();
    frmPicHB* p = openBoard();
    ASSERT_TRUE(p);
    const QString caption = p->Caption();
    forms::script::QueueFolder(folder);
    clickMenu(p->frmEDit, 0);
    QStringList captions;
    for (ThumbButton* b : buttons(p))
        captions << b->Caption();
    captions.sort();
    EXPECT_EQ(captions, QStringList({"a.jpg", "b.PNG", "d.bmp"}));
    EXPECT_TRUE(p->lastMessage.contains("c.Emf")) << p->lastMessage.toStdString();
    EXPECT_EQ(p->Caption(), caption);
    EXPECT_EQ(buttons(p)[1]->pos(), QPoint(p->ThumbAreaWidth / 2, 0));
    EXPECT_FALSE(p->frmEDit->Item(10)->Enabled());
    // A press and a release put the picture where the overlay hung.
    QTest::mouseClick(buttons(p)[0], Qt::LeftButton);
    dropOverlay();
    EXPECT_EQ(workDoc().InlineShapes().Count(), 0);
    ASSERT_EQ(workDoc().Shapes().Count(), 1) << p->lastMessage.toStdString();
    // Choosing a category again brings the command back.
    chooseCategory(p, 0, "力学图形");
    EXPECT_TRUE(p->frmEDit->Item(10)->Enabled());
}

TEST_F(BoardTest, AnItemDroppedFromTheWordProcessorIsStoredFirstInTheCategory)
{
    const QString lib = standardLibrary();
    frmPicHB* p = openBoard();
    ASSERT_TRUE(p);
    word::Document w = workDoc();
    forms::Clipboard::SetData(solid(Qt::black, 90, 20));
    word::Selection(w.impl()).Paste();
    forms::Clipboard::SetText("老师剪贴板");
    auto drop = [&] {
        ASSERT_TRUE(w.InlineShapes().Item(1).Select());
        w.Activate();
        ThumbButton* target = buttons(p).last();
        auto* mime = new QMimeData;
        mime->setText("x");
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        delete mime;
    };
    engine->answers = {false};
    drop();
    EXPECT_EQ(engine->lastText(), "确实要将拖放的公式保存到公式库当中吗？");
    EXPECT_EQ(p->optThumb.Count(), 6);
    engine->answers = {true};
    drop();
    ASSERT_EQ(p->optThumb.Count(), 7);
    EXPECT_EQ(picboard::PicDocObj.InlineShapes().Count(), 4);
    EXPECT_NEAR(picboard::PicDocObj.InlineShapes().Item(1).Width(), 90 * 72.0 / 96, 1);
    EXPECT_EQ(p->vsbSlide->value(), p->vsbSlide->maximum());
    EXPECT_EQ(forms::Clipboard::GetText(), "老师剪贴板");
    // A text selection saves nothing.
    ASSERT_TRUE(w.Range(0, 0).InsertBefore("文字"));
    w.Range(0, 2).Select();
    engine->shown.clear();
    ThumbButton* target = buttons(p).last();
    auto* mime = new QMimeData;
    QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
    delete mime;
    EXPECT_TRUE(engine->shown.isEmpty());
    EXPECT_EQ(p->optThumb.Count(), 7);
}

TEST_F(BoardTest, SavingStopsAtTheFirstFailureAndStoresNothing)
{
    const QString lib = standardLibrary();
    frmPicHB* p = openBoard();
    ASSERT_TRUE(p);
    const QStringList before = rows(lib, "select hex(内容) from 作图表 where 类别='力学图形'");
    // A temporary file that cannot be replaced is never stored in its place.
    const QString picTest = tempDir() + "PicTest.DOC";
    QFile::remove(picTest);
    QDir().mkpath(picTest + "/held");
    picboard::PicDocObj.InlineShapes().Item(1).Delete();
    clickMenu(p->frmEDit, 5);
    EXPECT_TRUE(p->lastMessage.contains("没有保存")) << p->lastMessage.toStdString();
    EXPECT_EQ(rows(lib, "select hex(内容) from 作图表 where 类别='力学图形'"), before);
    QDir(picTest).removeRecursively();
    // A category whose row has gone is reported, not stored under another row.
    ASSERT_TRUE(engine->TkUpdate("update 作图表 set 类别='别的图形' where 类别='力学图形'"));
    clickMenu(p->frmEDit, 5);
    EXPECT_TRUE(p->lastMessage.contains("不存在")) << p->lastMessage.toStdString();
    EXPECT_EQ(rows(lib, "select hex(内容) from 作图表 where 类别='别的图形'"), before);
}

TEST_F(BoardTest, ThePresentationTargetTakesItemsAndEquations)
{
    const QString lib = standardLibrary();
    // A formula of text, a picture and text.
    {
        word::Document d = word::Application::Instance()->Documents().Add(QString(), false, 0, false);
        d.Content().Text("U = I R\rP = W\rQ = I t");
        forms::Clipboard::SetData(solid(Qt::red, 60, 20));
        ASSERT_TRUE(d.Range(12, 12).Paste());
        ASSERT_TRUE(d.SaveAs(appPath() + "/e.docx"));
        d.Close();
        addCategory(lib, "电学公式", appPath() + "/e.docx");
    }
    frmPicHB* p = openBoard();
    ASSERT_TRUE(p);
    EXPECT_FALSE(present::GetObject("PowerPoint.Application"));
    clickMenu(p->frmEDit, 7);
    EXPECT_FALSE(p->frmEDit->Item(7)->Checked());
    auto ppt = present::GetObject("PowerPoint.Application");
    ASSERT_TRUE(ppt);
    EXPECT_TRUE(ppt->Visible());
    EXPECT_TRUE(QFile::exists(tempDir() + "Quilmo题库.pptx"));
    present::Slide slide = ppt->ActiveWindow().Selection().SlideRange();
    ASSERT_FALSE(slide.IsNull());
    const int placeholders = slide.Shapes().Count();
    clickMenu(p->frmTOO, 6);
    ASSERT_EQ(slide.Shapes().Count(), placeholders + 1) << p->lastMessage.toStdString();
    EXPECT_EQ(slide.Shapes().Item(placeholders + 1).Left(), 120);
    EXPECT_EQ(slide.Shapes().Item(placeholders + 1).Width(), 480);
    QDialog* editor = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "presentEquationEditor" && w->isVisible())
            editor = qobject_cast<QDialog*>(w);
    ASSERT_TRUE(editor);
    editor->findChild<QLineEdit*>()->setText("E=mc^2");
    QTest::mouseClick(editor->findChild<QPushButton*>("ok"), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(slide.Shapes().Count(), placeholders + 1);
    // A formula of one piece goes onto the slide in view as that piece, not grouped, with the
    // clipboard kept.
    chooseCategory(p, 1, "力学公式");
    QTest::mouseClick(buttons(p)[0], Qt::LeftButton);
    dropOverlay();
    ASSERT_EQ(slide.Shapes().Count(), placeholders + 2)
        << p->lastMessage.toStdString() << engine->lastText().toStdString();
    EXPECT_EQ(slide.Shapes().Item(placeholders + 2).Type(), present::msoTextBox);
    EXPECT_EQ(slide.Shapes().Item(placeholders + 2).TextFrame().TextRange().Text(), "F = m a");
    EXPECT_EQ(forms::Clipboard::GetText(), "老师剪贴板");

    // The formula of three pieces comes as they stand side by side, grouped and selected.
    chooseCategory(p, 1, "电学公式");
    ASSERT_GE(buttons(p).size(), 3);
    // What the pieces measure when pasted as they come.
    double pieces = 0;
    {
        ASSERT_TRUE(picboard::PicDocObj.Paragraphs().Item(2).Range().Copy());
        present::ShapeRange loose = slide.Shapes().Paste();
        ASSERT_EQ(loose.Count(), 3) << ppt->LastError().toStdString();
        for (int i = 1; i <= 3; ++i)
            pieces += loose.Item(i).Width();
        ASSERT_TRUE(loose.Delete());
        forms::Clipboard::SetText("老师剪贴板");
    }
    const int shapes = slide.Shapes().Count();
    present::DocumentWindow win = ppt->ActiveWindow();
    const QPoint at(qRound(win.PointsToScreenPixelsX(100)), qRound(win.PointsToScreenPixelsY(150)));
    QTest::mouseClick(buttons(p)[1], Qt::LeftButton);
    QCursor::setPos(at);
    QTest::qWait(40);
    dropOverlay();
    ASSERT_EQ(slide.Shapes().Count(), shapes + 1) << p->lastMessage.toStdString();
    present::Shape group = slide.Shapes().Item(shapes + 1);
    EXPECT_EQ(group.Type(), present::msoGroup);
    EXPECT_NEAR(group.Width(), pieces, 2) << "the pieces stand side by side";
    EXPECT_NEAR(win.PointsToScreenPixelsX(group.Left()), at.x(), 2) << "the formula's corner at the cursor";
    EXPECT_NEAR(win.PointsToScreenPixelsY(group.Top()), at.y(), 2);
    present::ShapeRange chosen = ppt->ActiveWindow().Selection().ShapeRange();
    ASSERT_EQ(chosen.Count(), 1);
    EXPECT_EQ(chosen.Item(1).Name(), group.Name());
    EXPECT_EQ(forms::Clipboard::GetText(), "老师剪贴板");
    // Back to Word: the equation goes into the working document.
    clickMenu(p->frmEDit, 7);
    EXPECT_TRUE(p->frmEDit->Item(7)->Checked());
    const int before = int(workDoc().Content().Text().size());
    clickMenu(p->frmTOO, 6);
    EXPECT_EQ(workDoc().Content().Text().size(), before + 1) << p->lastMessage.toStdString();
    bool editing = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        editing = editing || (qobject_cast<word::EquationEditor*>(w) && w->isVisible());
    EXPECT_TRUE(editing);
}

TEST_F(BoardTest, ExitClosesOnlyWhatTheBoardMadeAndAsksForTheRest)
{
    standardLibrary();
    frmPicHB* p = openBoard();
    ASSERT_TRUE(p);
    auto app = word::Application::GetObject();
    word::Document mine = app->Documents().Add();
    mine.Content().Text("老师的文档");
    workDoc().Content().Text("插入的内容");
    engine->answers = {false, false}; // do not save the working document; keep the others
    QPointer<frmPicHB> panel = p;
    clickMenu(p->frmEDit, 13);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(panel);
    ASSERT_TRUE(app->Running());
    QStringList open;
    for (word::Document d : app->Documents().all())
        open << d.Name();
    EXPECT_EQ(open.size(), 1);
    EXPECT_FALSE(mine.IsNull());
    EXPECT_EQ(mine.Content().Text(), "老师的文档\r");
    // The presentation program was never used, so it was not started to be ended.
    EXPECT_FALSE(present::GetObject("PowerPoint.Application"));
}
