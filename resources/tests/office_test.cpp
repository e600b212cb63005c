// What the drawing board writes, made through its panel on the sample library and read back
// through LibreOffice's PDF: the working document with a graphic, a formula, a science figure,
// a screenshot and typed text, and a slide of the presentation it fills.
#include "platform/forms/clipboard.h"
#include "platform/present/present.h"
#include "platform/word/docimpl.h"
#include "platform/word/fields.h"
#include "platform/word/pageview.h"
#include "platform/word/shapes.h"
#include "platform/word/view.h"
#include "platform/word/word.h"
#include "resources/basCONHB.h"
#include "resources/frmMoVeHB.h"
#include "resources/frmPicHB.h"
#include "resources/frmTextHB.h"
#include "resources/tests/resources_fixture.h"
#include "tests/harness/office.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

using namespace zytest;

namespace {

// The drawing board opened through the chooser on the library `library` names.
class BoardOfficeTest : public ResourcesTest
{
protected:
    void SetUp() override
    {
        ResourcesTest::SetUp();
        if (HasFatalFailure())
            return;
        QB_REQUIRE_OFFICE();
        const QString name = library();
        if (HasFatalFailure())
            return;
        forms::Clipboard::SetText("老师剪贴板");
        EXPECT_FALSE(openManager(name, true));
        board = frmPicHB::loaded();
        ASSERT_TRUE(board);
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        frmTextHB::UnloadWindow();
        CloseBoard();
        ResourcesTest::TearDown();
    }
    // The sample library the program ships.
    virtual QString library()
    {
        EXPECT_TRUE(QFile::exists(dataPath() + "/初中物理资源.QBD")) << "the sample library ships";
        return "初中物理";
    }
    QList<ThumbButton*> buttons() const
    {
        QList<ThumbButton*> out;
        for (int i : board->optThumb.Indexes())
            out << board->optThumb(i);
        return out;
    }
    void chooseCategory(int list, const QString& name)
    {
        board->FCombo1(list)->Text(name);
        emit board->FCombo1(list)->Click();
    }
    void clickMenu(forms::MenuArray* menu, int index)
    {
        EXPECT_TRUE(qbtest::ClickMenuItem(menu->Item(index)->action())) << index;
        QCoreApplication::processEvents();
    }
    // A press on an item's button, and the release that puts it where the overlay hangs.
    void insertItem(int index)
    {
        ASSERT_LT(index, buttons().size());
        QTest::mouseClick(buttons()[index], Qt::LeftButton);
        if (frmMoVeHB* o = frmMoVeHB::loaded())
            QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(0, 0));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    word::Document workDoc() const
    {
        return word::Application::Instance()->Documents().Item(basCONHB::TempDir + "Quilmo题库.docx");
    }
    // The widget that takes the keys of the working document's window.
    QWidget* editor(word::Document d) const
    {
        auto* w = qobject_cast<word::WordWindow*>(d.impl()->window.data());
        if (!w)
            return nullptr;
        auto* pv = w->findChild<word::PageView*>();
        return pv && pv->isVisibleTo(w) ? static_cast<QWidget*>(pv) : w->view();
    }

    frmPicHB* board = nullptr;
};

} // namespace

TEST_F(BoardOfficeTest, WorkingDocumentWithEveryKindOfItem)
{
    word::Document doc = workDoc();
    ASSERT_FALSE(doc.IsNull());
    doc.ActiveWindow().Visible(true);
    if (QWidget* w = doc.impl()->window.data())
        w->window()->setGeometry(0, 0, 900, 700);
    QCoreApplication::processEvents();

    // A graphic of the first category, dropped right of the text, then a formula of the formula
    // category.
    ASSERT_EQ(board->Caption(), "图形- 力学图形");
    const int pictures = doc.InlineShapes().Count();
    int l = 0, t = 0, w = 0, h = 0;
    ASSERT_TRUE(doc.ActiveWindow().GetPoint(l, t, w, h, doc.Range(0, 1)));
    QCursor::setPos(l + 330, t + 40);
    insertItem(0);
    ASSERT_EQ(doc.InlineShapes().Count() + doc.Shapes().Count(), pictures + 1)
        << board->lastMessage.toStdString();
    chooseCategory(1, "常用公式");
    insertItem(0);
    ASSERT_TRUE(doc.Content().Text().contains("密度")) << doc.Content().Text().toStdString();
    ASSERT_GE(doc.Fields().Count(), 1);

    // A science figure: the grid of the science tools, over the text.
    clickMenu(board->frmTOO, 2);
    frmTextHB* tools = frmTextHB::loaded();
    ASSERT_TRUE(tools);
    ASSERT_TRUE(doc.ActiveWindow().GetPoint(l, t, w, h, doc.Range(0, 1)));
    QCursor::setPos(l + 200, t + 150);
    QTest::mouseClick(tools->TabStrip1, Qt::LeftButton, {}, tools->TabStrip1->tabRect(1).center());
    const int shapes = doc.Shapes().Count();
    QTest::mouseClick(tools->Command1[1], Qt::LeftButton);
    ASSERT_EQ(doc.Shapes().Count(), shapes + 1) << engine->lastText().toStdString();
    frmTextHB::UnloadWindow();

    // A screenshot dragged out on the still screen.
    doc.Content().InsertParagraphAfter();
    doc.Range(doc.Content().End() - 1, doc.Content().End() - 1).Select();
    const int inlines = doc.InlineShapes().Count();
    clickMenu(board->frmTOO, 0);
    frmMoVeHB* o = frmMoVeHB::loaded();
    ASSERT_TRUE(o);
    QTest::mousePress(o, Qt::LeftButton, {}, QPoint(120, 100));
    QTest::mouseMove(o, QPoint(220, 160));
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(220, 160), o->mapToGlobal(QPointF(220, 160)),
                   Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(o, &up);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(doc.InlineShapes().Count(), inlines + 1) << board->lastMessage.toStdString();

    // Typed text: End and the keys, right after the screenshot.
    QWidget* keys = editor(doc);
    ASSERT_TRUE(keys);
    keys->activateWindow();
    keys->setFocus();
    QTest::keyClick(keys, Qt::Key_End);
    QTest::keyClicks(keys, "ABC");
    QTest::keyClick(keys, Qt::Key_Return);
    QTest::keyClicks(keys, "typed");
    ASSERT_TRUE(doc.Content().Text().contains("ABC")) << doc.Content().Text().toStdString();

    // The graphic, floating where it was dropped, and the screenshot in the text, once each;
    // the figure is drawn as shapes.
    EXPECT_EQ(qbtest::Pictures(doc), inlines + 1);
    EXPECT_EQ(qbtest::ExpectReadsAlike(doc, QStringLiteral("作图文档")), qbtest::Pictures(doc) + 1)
        << "no picture more than was inserted";
    const qbtest::OfficePdf pdf(doc.FullName());
    const QString shown = qbtest::NoSpaces(pdf.text());
    EXPECT_TRUE(shown.contains("ABC")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("typed"));
}

TEST_F(BoardOfficeTest, SlideOfThePresentation)
{
    clickMenu(board->frmEDit, 7);
    auto ppt = present::GetObject("PowerPoint.Application");
    ASSERT_TRUE(ppt);
    const QString file = tempDir() + "Quilmo题库.pptx";
    present::Slide slide = ppt->ActiveWindow().Selection().SlideRange();
    ASSERT_FALSE(slide.IsNull());
    const int placeholders = slide.Shapes().Count();
    // A graphic, a formula of the formula category and an equation of the editor, the first two
    // dropped on the slide.
    present::DocumentWindow win = ppt->ActiveWindow();
    QCursor::setPos(int(win.PointsToScreenPixelsX(60)), int(win.PointsToScreenPixelsY(300)));
    insertItem(0);
    QCursor::setPos(int(win.PointsToScreenPixelsX(420)), int(win.PointsToScreenPixelsY(300)));
    chooseCategory(1, "常用公式");
    insertItem(0);
    clickMenu(board->frmTOO, 6);
    QDialog* equation = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "presentEquationEditor" && w->isVisible())
            equation = qobject_cast<QDialog*>(w);
    ASSERT_TRUE(equation);
    QTest::keyClicks(equation->findChild<QLineEdit*>(), "E=mc^2");
    QTest::mouseClick(equation->findChild<QPushButton*>("ok"), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(slide.Shapes().Count(), placeholders + 3) << board->lastMessage.toStdString();

    present::Presentation pres = ppt->Presentations().Item(file);
    ASSERT_FALSE(pres.IsNull());
    ASSERT_TRUE(pres.Save());
    const qbtest::OfficePdf pdf(file);
    ASSERT_TRUE(pdf.ok()) << pdf.error().toStdString();
    if (const QByteArray dir = qgetenv("QB_OFFICE_PNG"); !dir.isEmpty())
        pdf.renderPng(QString::fromLocal8Bit(dir) + "/幻灯片");
    const QString shown = qbtest::NoSpaces(pdf.text());
    // Every text on the slide, and the pieces of the equation.
    for (int i = 1; i <= slide.Shapes().Count(); ++i) {
        present::Shape s = slide.Shapes().Item(i);
        if (s.HasTextFrame())
            EXPECT_TRUE(shown.contains(qbtest::NoSpaces(s.TextFrame().TextRange().Text())))
                << s.TextFrame().TextRange().Text().toStdString() << "\n"
                << shown.toStdString();
    }
    for (const char* piece : {"E", "mc", "2"})
        EXPECT_TRUE(shown.contains(piece)) << piece << "\n" << shown.toStdString();
    // The formula's text and fraction, grouped, on the slide.
    EXPECT_TRUE(shown.contains(QStringLiteral("密度ρ="))) << shown.toStdString();
    EXPECT_TRUE(qbtest::StandsAbove(pdf.words(), "m", "V")) << "the formula's fraction";
    EXPECT_GE(pdf.imageCount(), 1) << "the graphic";
}

namespace {

// The board on a chemistry library of eleven elements, the eleventh sodium.
class ChemistryOfficeTest : public BoardOfficeTest
{
protected:
    QString library() override
    {
        makeChemistry();
        return "化学";
    }
    void makeChemistry()
    {
        const QString lib = makeLibrary("化学");
        for (int n = 1; n <= 10; ++n)
            ASSERT_TRUE(exec(
                lib, QString("insert into 元素表 values(%1,'E%1','元素%1','','2,%1','金属','%1.5(2)','+%1')")
                         .arg(n)));
        ASSERT_TRUE(exec(lib, "insert into 元素表 values(11,'Na','钠','','2,8,1','金属','22.99','+1')"));
        // The board opens on a library with a graphics category.
        word::Document d = word::Application::Instance()->Documents().Add(QString(), false, 0, false);
        ASSERT_FALSE(d.Shapes().AddShape(1, 10, 10, 60, 40).IsNull());
        ASSERT_TRUE(d.SaveAs(appPath() + "/g.docx"));
        d.Close();
        ASSERT_TRUE(exec(lib, "insert into 作图表(类别,内容) values('化学图形', X'" +
                                  qbtest::FileBytes(appPath() + "/g.docx").toHex() + "')"));
    }
};

} // namespace

TEST_F(ChemistryOfficeTest, ElementsOfTheChemistryMenus)
{
    word::Document doc =
        word::Application::Instance()->Documents().Item(basCONHB::TempDir + "Quilmo题库.docx");
    ASSERT_FALSE(doc.IsNull());
    // The symbol with its number and mass, then the symbol with its valence.
    clickMenu(board->munHXS, 0);
    clickMenu(board->mnuHx, 10);
    doc.Content().InsertParagraphAfter();
    doc.Range(doc.Content().End() - 1, doc.Content().End() - 1).Select();
    clickMenu(board->munHXS, 3);
    clickMenu(board->mnuHx, 10);
    ASSERT_GE(doc.Fields().Count(), 2) << board->lastMessage.toStdString();
    qbtest::ExpectReadsAlike(doc, QStringLiteral("化学元素"));
}
