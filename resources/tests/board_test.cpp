// The drawing board: the panel, the library's thumbnails, their actions and the menus, through
// the panel's own controls on libraries made from the empty library.
#include "engine/Engine.h"
#include "platform/forms/clipboard.h"
#include "platform/forms/script.h"
#include "platform/present/present.h"
#include "platform/word/word.h"
#include "resources/basCONHB.h"
#include "resources/frmPicHB.h"
#include "resources/frmRegHB.h"
#include "resources/tests/resources_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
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
        frmPicHB::UnloadWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (auto app = word::Application::GetObject())
            app->Quit(word::wdDoNotSaveChanges);
        if (auto p = present::GetObject("PowerPoint.Application"))
            p->Quit();
        picboard::PptObj.reset();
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
            forms::Clipboard::SetData(solid(QColor::fromHsv(i * 40, 200, 200), 40 + 10 * i, 30));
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
    void clickMenu(forms::MenuArray* menu, int index)
    {
        menu->Item(index)->action()->trigger();
        QCoreApplication::processEvents();
    }
};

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
