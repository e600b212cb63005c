// The drawing primitives, the science tools window, the element insertion, the symbol palette
// and the web-mark clean-up, on a real working document of the word-processor stand-in.
#include "engine/Engine.h"
#include "engine/clsRegEx.h"
#include "platform/ado/ado.h"
#include "platform/present/application.h"
#include "platform/present/presentation.h"
#include "platform/present/shapes.h"
#include "platform/present/text.h"
#include "platform/present/window.h"
#include "platform/word/application.h"
#include "platform/word/docimpl.h"
#include "platform/word/document.h"
#include "platform/word/fields.h"
#include "platform/word/format.h"
#include "platform/word/hyperlinks.h"
#include "platform/word/pagesetup.h"
#include "platform/word/pageview.h"
#include "platform/word/range.h"
#include "platform/word/selection.h"
#include "platform/word/shapes.h"
#include "platform/word/tests/docx_maker.h"
#include "platform/word/view.h"
#include "platform/word/window.h"
#include "resources/NewMacros.h"
#include "resources/basCONHB.h"
#include "resources/basMDBHB.h"
#include "resources/basTestHB.h"
#include "resources/frmFuHaoHB.h"
#include "resources/frmTextHB.h"
#include "resources/tests/resources_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>
#include <QTest>

namespace zytest {
namespace {

// Where a line begins and ends, from its box and flips.
struct Ends
{
    QPointF begin, end;
};
Ends endsOf(const word::ShapeData& s)
{
    const double l = s.left, t = s.top, r = s.left + s.width, b = s.top + s.height;
    return {{s.flipH ? r : l, s.flipV ? b : t}, {s.flipH ? l : r, s.flipV ? t : b}};
}

class DrawingTest : public ResourcesTest
{
protected:
    void SetUp() override
    {
        ResourcesTest::SetUp();
        app = word::Application::Instance();
        basCONHB::WordObj = app.get();
        basCONHB::WorkDocName = "工作";
        basCONHB::DocKzm = ".docx";
        work = app->Documents().Add();
        work.Content().Text("第一段\r");
        ASSERT_TRUE(work.SaveAs(tempDir() + "工作.docx"));
        showLarge();
        basTestHB::ClearShapeNames();
    }
    void TearDown() override
    {
        frmTextHB::UnloadWindow();
        frmFuHaoHB::UnloadWindow();
        frmFuHaoHB::TargetIsWord = nullptr;
        frmFuHaoHB::Presentation = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (app)
            app->Quit();
        basCONHB::WordObj = nullptr;
        ResourcesTest::TearDown();
    }
    void showLarge()
    {
        work.ActiveWindow().Visible(true);
        work.ActiveWindow().View().Zoom(100);
        if (QWidget* w = work.impl()->window.data()) {
            w->window()->setGeometry(0, 0, 1200, 800);
            QCoreApplication::processEvents();
        }
    }
    // The cursor over the middle of the document's first paragraph, in screen pixels.
    QPoint overText()
    {
        int l = 0, t = 0, w = 0, h = 0;
        EXPECT_TRUE(work.ActiveWindow().GetPoint(l, t, w, h, work.Range(0, 2)));
        return {l + 200, t + 150};
    }
    // The figure's group reopened from the saved file.
    word::ShapeData savedGroup()
    {
        EXPECT_TRUE(work.Save());
        const QString path = work.FullName();
        work.Close();
        work = app->Documents().Open(path);
        EXPECT_EQ(work.Shapes().Count(), 1);
        return work.Shapes().Item(1).data();
    }
    void tabClick(QTabBar* bar, int index)
    {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
    void writeIni(const QString& section, const QList<QPair<QString, QString>>& keys)
    {
        Engine()->DelIniSec(section, basCONHB::IniPath);
        for (const auto& k : keys)
            Engine()->Writereg(section, k.first, k.second, basCONHB::IniPath);
    }

    std::shared_ptr<word::Application> app;
    word::Document work;
};

TEST_F(DrawingTest, PrimitivesRecordNamesAndDrawArrowsWithTheHeadWhereAsked)
{
    word::Selection sel = app->Selection();
    basTestHB::AddLineShape(108, 80, 200, 80, 0, sel);
    basTestHB::AddArrowLine(108, 80, 200, 80, 0, sel);
    basTestHB::AddArrowLine(152, 230, 152, 75, 1, sel);
    EXPECT_EQ(basTestHB::ShapeCount, 3);
    ASSERT_EQ(basTestHB::ShapeNames.size(), 4);
    EXPECT_TRUE(basTestHB::ShapeNames[3].isEmpty());
    auto recorded = [&](int i) { return work.Shapes().Item(basTestHB::ShapeNames[i]).data(); };
    EXPECT_EQ(QSet<QString>(basTestHB::ShapeNames.begin(), basTestHB::ShapeNames.begin() + 3).size(), 3);

    const word::ShapeData plain = recorded(0);
    EXPECT_EQ(plain.geometry, "line");
    EXPECT_DOUBLE_EQ(plain.line.weight, 0.75) << "Word's default width";
    const word::ShapeData back = recorded(1);
    EXPECT_EQ(back.line.begin.style, 3);
    EXPECT_EQ(back.line.end.style, 1) << "no head";
    EXPECT_EQ(endsOf(back).begin, QPointF(108, 80)) << "the head at x = 108";
    const word::ShapeData up = recorded(2);
    EXPECT_EQ(up.line.end.style, 3);
    EXPECT_EQ(up.line.begin.style, 1);
    EXPECT_DOUBLE_EQ(up.line.weight, 0.75);
    EXPECT_EQ(endsOf(up).begin, QPointF(152, 230));
    EXPECT_EQ(endsOf(up).end, QPointF(152, 75)) << "the flip puts the head at the top";

    basTestHB::ClearShapeNames();
    EXPECT_EQ(basTestHB::ShapeNames, QStringList{QString()});
    basTestHB::AddLineShape(0, 0, 10, 10, 1, sel);
    EXPECT_DOUBLE_EQ(recorded(0).line.weight, 1.2);
    basTestHB::AddTextBox(9, 10, 20, 40, 20, "点燃", 1, sel, 1);
    const word::ShapeData box = recorded(1);
    EXPECT_EQ(box.text, "点燃");
    EXPECT_EQ(box.textAlign, 1);
    EXPECT_DOUBLE_EQ(box.textSize, 9);
    EXPECT_FALSE(box.line.visible);
    EXPECT_EQ(basTestHB::ShapeCount, 2);
}

TEST_F(DrawingTest, GroupingShiftsOnlyWhenAskedAndCentresTheGroupOnTheCursor)
{
    bool dash = true;
    static bool* dashFlag = &dash;
    basTestHB::DashLastShape = [] { return *dashFlag; };
    word::Selection sel = app->Selection();
    struct Case
    {
        int16_t shift;
        bool ticked;
        double offset; // of the last line from the first, in the group
        int dashStyle;
    } cases[] = {{0, true, 0, 1}, {1, false, 152, 1}, {1, true, 152, 4}};
    for (const Case& c : cases) {
        for (int i = work.Shapes().Count(); i >= 1; --i)
            work.Shapes().Item(i).Delete();
        basTestHB::ClearShapeNames();
        dash = c.ticked;
        basTestHB::AddLineShape(10, 10, 60, 10, 0, sel);
        // The last shape is not recorded: the grouping takes it from the selection.
        word::Shape last = work.Shapes().AddLine(10, 40, 60, 40);
        last.Select();
        const QPoint cursor = overText();
        QString why;
        ASSERT_TRUE(basTestHB::GroupAtCursor(sel, c.shift, cursor, &why)) << why.toStdString();
        ASSERT_EQ(work.Shapes().Count(), 1);
        word::Shape g = work.Shapes().Item(1);
        const word::ShapeData d = g.data();
        ASSERT_EQ(d.members.size(), 2u);
        EXPECT_DOUBLE_EQ(d.members[1].left - d.members[0].left, c.offset) << c.shift;
        EXPECT_EQ(d.members[1].line.dash, c.dashStyle) << c.shift << c.ticked;
        EXPECT_EQ(d.wrap.type, 0);
        EXPECT_NE(g.Left(), 10) << "moved to the cursor";
        // Placed again at another point, the group moves by the cursor's offset from where
        // it stands, less half its size.
        int l1 = 0, t1 = 0, w1 = 0, h1 = 0;
        ASSERT_TRUE(work.ActiveWindow().GetPoint(l1, t1, w1, h1, g));
        const double left1 = g.Left(), top1 = g.Top();
        basTestHB::ClearShapeNames();
        g.Select();
        const QPoint next = cursor + QPoint(40, 30);
        ASSERT_TRUE(basTestHB::GroupAtCursor(sel, 0, next, &why)) << why.toStdString();
        EXPECT_NEAR(g.Left(), left1 + word::Application::PixelsToPoints(next.x() - l1) - g.Width() / 2, 0.01);
        EXPECT_NEAR(g.Top(), top1 + word::Application::PixelsToPoints(next.y() - t1) - g.Height() / 2, 0.01);
    }
    basTestHB::DashLastShape = nullptr;
}

TEST_F(DrawingTest, ScienceToolsDrawTheGridFromTheWindowIntoTheSavedDocument)
{
    frmTextHB* f = frmTextHB::Load();
    EXPECT_TRUE(f->Frame1[0]->isVisible()) << "the first page, alone";
    EXPECT_FALSE(f->Frame1[1]->isVisible());
    EXPECT_FALSE(f->Frame1[2]->isVisible());
    QCursor::setPos(overText());
    tabClick(f->TabStrip1, 1);
    EXPECT_TRUE(f->Frame1[1]->isVisible());
    EXPECT_FALSE(f->Frame1[0]->isVisible());
    QTest::mouseClick(f->Command1[1], Qt::LeftButton);
    EXPECT_TRUE(engine->shown.isEmpty()) << engine->lastText().toStdString();
    const word::ShapeData g = savedGroup();
    EXPECT_EQ(g.geometry, "group");
    // 40 grid lines, 2 axes, 11 labels.
    ASSERT_EQ(g.members.size(), 53u);
    int heavy = 0, arrows = 0, texts = 0;
    for (const auto& m : g.members) {
        heavy += m.line.weight > 1.1;
        arrows += m.line.end.style == 3;
        texts += !m.text.isEmpty();
    }
    EXPECT_EQ(heavy, 8);
    EXPECT_EQ(arrows, 2);
    EXPECT_EQ(texts, 11);
    EXPECT_TRUE(app->ScreenUpdating());
    EXPECT_EQ(work.ActiveWindow().View().Type(), word::wdPrintView);
}

// The three figures, placed on the page and wrapped, stand in the window where the file puts
// them on the page, each at its own place, not down at the paragraph they hang on.
TEST_F(DrawingTest, ScienceFiguresStandInTheWindowWhereTheFileHasThem)
{
    work.Content().Text(QString("图形：") + QString(20, QChar('\r')));
    showLarge();
    frmTextHB* f = frmTextHB::Load();
    auto* win = qobject_cast<word::WordWindow*>(work.impl()->window.data());
    ASSERT_TRUE(win);
    auto* pages = win->findChild<word::PageView*>();
    ASSERT_TRUE(pages && pages->isVisible());
    const QPoint text = overText();
    const struct
    {
        int tab;
        QPoint at;
    } figures[] = {{0, text + QPoint(-100, -100)}, {1, text + QPoint(250, -100)}, {2, text + QPoint(0, 200)}};
    for (const auto& fig : figures) {
        QCursor::setPos(fig.at);
        tabClick(f->TabStrip1, fig.tab);
        QTest::mouseClick(f->Command1[1], Qt::LeftButton);
    }
    ASSERT_EQ(work.Shapes().Count(), 3) << engine->lastText().toStdString();
    QCoreApplication::processEvents();
    const QPoint page = pages->viewport()->mapToGlobal(pages->pageRect(0).topLeft());
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        word::Shape s = work.Shapes().Item(i);
        ASSERT_EQ(s.RelativeVerticalPosition(), word::wdRelativeVerticalPositionPage);
        ASSERT_EQ(s.RelativeHorizontalPosition(), word::wdRelativeHorizontalPositionPage);
        int l = 0, t = 0, w = 0, h = 0;
        ASSERT_TRUE(work.ActiveWindow().GetPoint(l, t, w, h, s));
        EXPECT_NEAR(l - page.x(), s.Left() * 96 / 72, 2);
        EXPECT_NEAR(t - page.y(), s.Top() * 96 / 72, 2) << "as high on the page as in the file";
    }
}

TEST_F(DrawingTest, ScienceToolsSineCurveStartsOnTheYAxisAndIsDashedWhenTicked)
{
    frmTextHB* f = frmTextHB::Load();
    QCursor::setPos(overText());
    QTest::mouseClick(f->Check1[1], Qt::LeftButton, {}, QPoint(5, f->Check1[1]->height() / 2));
    ASSERT_TRUE(f->Check1[1]->isChecked());
    f->HScroll1[1]->setValue(600);
    EXPECT_EQ(f->Label2[1]->text(), "600");
    tabClick(f->TabStrip1, 0);
    QTest::mouseClick(f->Command1[1], Qt::LeftButton);
    const word::ShapeData g = savedGroup();
    ASSERT_EQ(g.members.size(), 21u); // 8 labels, 10 ticks, 2 axes and the curve
    const word::ShapeData* curve = nullptr;
    const word::ShapeData* yAxis = nullptr;
    for (const auto& m : g.members) {
        if (m.geometry == "freeform")
            curve = &m;
        if (m.line.end.style == 3 && m.width < 1)
            yAxis = &m;
    }
    ASSERT_TRUE(curve && yAxis);
    EXPECT_NEAR(curve->left, yAxis->left, 0.01) << "the curve begins on the y axis";
    EXPECT_NEAR(curve->width, 600 / 180.0 * 48, 0.5);
    EXPECT_EQ(curve->line.dash, 4);
    EXPECT_EQ(yAxis->line.dash, 1) << "only the curve is dashed";
}

TEST_F(DrawingTest, ScienceToolsPhrasesGoInFrontOfTheLastTextBoxAndTheMarkIsDrawn)
{
    writeIni("常用符号", {{"标注", "点燃，高温，催化剂"}, {"结束", "x"}});
    frmTextHB* f = frmTextHB::Load();
    ASSERT_EQ(f->Combo1[0]->count(), 3);
    tabClick(f->TabStrip1, 2);
    f->Text1[7]->setText("△");
    // No text box clicked yet: the lower one; twice: twice in front.
    f->Combo1[0]->setCurrentIndex(1);
    f->Combo1_Click(0);
    f->Combo1_Click(0);
    EXPECT_EQ(f->Text1[7]->text(), "高温高温△");
    QTest::mouseClick(f->Text1[6], Qt::LeftButton);
    f->Combo1[0]->setCurrentIndex(2);
    f->Combo1_Click(0);
    EXPECT_EQ(f->Text1[6]->text(), "催化剂");
    QTest::mouseClick(f->Option2[3], Qt::LeftButton, {}, QPoint(5, f->Option2[3]->height() / 2));
    QCursor::setPos(overText());
    QTest::mouseClick(f->Command1[1], Qt::LeftButton);
    const word::ShapeData g = savedGroup();
    ASSERT_EQ(g.members.size(), 5u); // two arrows, the bar between them, two texts
    QStringList texts;
    for (const auto& m : g.members)
        if (!m.text.isEmpty())
            texts << m.text;
    texts.sort();
    EXPECT_EQ(texts, (QStringList{"催化剂", "高温高温△"}));
    QTest::mouseClick(f->Command1[0], Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmTextHB::loaded(), nullptr);
}

class ElementTest : public DrawingTest
{
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        const QString lib = makeLibrary("化学");
        ASSERT_TRUE(
            exec(lib, "insert into 元素表 values(6,'C','碳','','2,4','非金属','12.01(1)','+2,+4,-4')"));
        ASSERT_TRUE(
            exec(lib, "insert into 元素表 values(26,'Fe','铁','','2,8,14,2','金属','55.85(2)','+2,+3')"));
        ASSERT_TRUE(exec(lib, "insert into 元素表 values(11,'Na','钠','','2,8,1','金属','22.99','+1')"));
        ASSERT_TRUE(Engine()->OpenMdbConn(appPath() + "\\data\\化学资源.QBD"));
        work.Content().Text("\r");
        work.Range(0, 0).Select();
    }
};

TEST_F(ElementTest, FourModesInsertTheirFieldsListAndDiagram)
{
    work.Range(0, 0).Font().Size(10.5);
    QString why;
    ASSERT_TRUE(basMDBHB::InsertElement(26, basMDBHB::SymbolMode, &why)) << why.toStdString();
    ASSERT_EQ(work.Fields().Count(), 1);
    EXPECT_EQ(work.Fields().Item(1).Code().trimmed(), "eq \\s \\do2(\\d\\ba7(26))");
    EXPECT_TRUE(work.Content().Text().startsWith("55.85"));
    EXPECT_TRUE(work.Content().Text().contains(" Fe"));
    EXPECT_EQ(app->Selection().Font().Superscript(), word::False);
    EXPECT_EQ(app->Selection().Font().Subscript(), word::False);

    // One valence: no question; several: the answer.
    ASSERT_TRUE(basMDBHB::InsertElement(11, basMDBHB::ValenceMode, &why));
    EXPECT_TRUE(engine->shown.isEmpty());
    engine->inputs << "+3";
    ASSERT_TRUE(basMDBHB::InsertElement(26, basMDBHB::ValenceMode, &why));
    ASSERT_EQ(engine->shown.size(), 1);
    EXPECT_EQ(engine->shown[0].text, "这是该元素对应的化合价！");
    // Cancelled: nothing.
    ASSERT_TRUE(basMDBHB::InsertElement(6, basMDBHB::ValenceMode, &why));
    ASSERT_EQ(work.Fields().Count(), 3);
    EXPECT_TRUE(work.Fields().Item(2).Code().contains("\\s\\up 9(+1),Na)"));
    EXPECT_TRUE(work.Fields().Item(3).Code().contains("\\s\\up 9(+3),Fe)"));

    ASSERT_TRUE(app->Options().ReplaceSelection());
    ASSERT_TRUE(basMDBHB::InsertElement(6, basMDBHB::ListMode, &why));
    EXPECT_TRUE(work.Content().Text().contains("1、原子序数：6\r2、元素符号：C\r3、元素中文名称：碳\r"));
    EXPECT_TRUE(app->Options().ReplaceSelection()) << "typing replaces the selection again";

    QCursor::setPos(overText());
    ASSERT_TRUE(basMDBHB::InsertElement(26, basMDBHB::ShellMode, &why)) << why.toStdString();
    const word::ShapeData g = savedGroup();
    int arcs = 0;
    for (const auto& m : g.members)
        arcs += m.geometry == "arc";
    EXPECT_EQ(arcs, 4);
    EXPECT_EQ(g.members.size(), 7u); // nucleus, charge, four shells, their label
}

TEST_F(ElementTest, MissingElementOrDocumentIsToldAndChangesNothing)
{
    const QString before = work.Content().Text();
    QString why;
    EXPECT_FALSE(basMDBHB::InsertElement(99, basMDBHB::SymbolMode, &why));
    EXPECT_TRUE(why.contains("99"));
    basCONHB::WorkDocName = "别的";
    EXPECT_FALSE(basMDBHB::InsertElement(26, basMDBHB::SymbolMode, &why));
    EXPECT_TRUE(why.contains("别的.docx"));
    EXPECT_EQ(work.Content().Text(), before);
    EXPECT_EQ(app->Selection().Font().Superscript(), word::False);
}

TEST_F(DrawingTest, WebMarksAreClearedFromTheWorkingDocumentOnlyAfterAskingInOneUndoStep)
{
    const QString rel =
        "<Relationship Id=\"rIdLink\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink\" "
        "Target=\"http://example.com/q\" TargetMode=\"External\"/>"
        "<Relationship Id=\"rIdImg\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
        "Target=\"media/image1.png\"/>";
    const QString body = "<w:p><w:r><w:t>来自abc网的题目ABCdef</w:t></w:r><w:hyperlink r:id=\"rIdLink\"><w:r>"
                         "<w:t>链接</w:t></w:r></w:hyperlink></w:p><w:p>" +
                         wordtest::InlinePic(4.9, 4, 1) + wordtest::InlinePic(30, 20, 2) +
                         "<w:r><w:t>B站</w:t></w:r></w:p>";
    work.Close();
    const QString path = tempDir() + "工作.docx";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(wordtest::Docx(body, rel, {{"word/media/image1.png", wordtest::Png(8, 8)}}));
    f.close();
    work = app->Documents().Open(path);
    ASSERT_FALSE(work.IsNull());
    showLarge();
    word::Shape tiny = work.Shapes().AddTextbox(1, 10, 10, 4.9, 20);
    word::Shape five = work.Shapes().AddTextbox(1, 10, 40, 5, 20);
    word::Shape oval = work.Shapes().AddShape(9, 50, 50, 3, 3);
    for (word::Shape s : {tiny, five, oval})
        s.AlternativeText("网站说明");
    ASSERT_TRUE(work.Sections().First().Headers(1).Range().Text("某网站出品"));
    ASSERT_TRUE(work.Sections().First().Footers(1).Range().Text("www.example.com"));
    writeIni("网站标志", {{"abc", "1"}, {"B站", "1"}});
    // Another document is active: it is not touched.
    word::Document other = app->Documents().Add();
    other.Content().Text("abc");

    engine->answers << false;
    EXPECT_FALSE(NewMacros::ClearWebMarks());
    EXPECT_TRUE(engine->lastText().contains("工作.docx"));
    EXPECT_TRUE(work.Content().Text().contains("abc"));

    engine->answers << true;
    ASSERT_TRUE(NewMacros::ClearWebMarks());
    EXPECT_EQ(other.Content().Text(), "abc\r");
    const QString text = work.Content().Text();
    EXPECT_FALSE(text.contains("abc", Qt::CaseInsensitive)) << "case and word edges do not matter";
    EXPECT_TRUE(text.contains("B站")) << "the section's last key is no mark";
    EXPECT_TRUE(text.contains("def"));
    ASSERT_EQ(work.Hyperlinks().Count(), 1);
    EXPECT_EQ(work.Hyperlinks().Item(1).Address(), "");
    EXPECT_EQ(work.InlineShapes().Count(), 1);
    EXPECT_EQ(work.InlineShapes().Item(1).AlternativeText(), "");
    ASSERT_EQ(work.Shapes().Count(), 2) << "the narrow text box goes, the narrow oval stays";
    for (word::Shape s : work.Shapes())
        EXPECT_EQ(s.AlternativeText(), "");
    EXPECT_EQ(work.Sections().First().Headers(1).Range().Text().trimmed(), "");
    EXPECT_EQ(work.Sections().First().Footers(1).Range().Text().trimmed(), "");
    EXPECT_EQ(app->Selection().Start(), 0);

    ASSERT_TRUE(work.Undo(1));
    EXPECT_TRUE(work.Content().Text().contains("abc")) << "one undo step brings the text back";
    EXPECT_EQ(work.InlineShapes().Count(), 2);
}

TEST_F(DrawingTest, ShippedSettingsNameTheWebMarksThatAreRemoved)
{
    // The program folder holds the settings as shipped: the marks are the keys of their section.
    QStringList keys{QString()};
    ASSERT_GE(Engine()->GetSection("网站标志", keys, basCONHB::IniPath), 2);
    work.Content().Text("题目来自http://www.example.com和https://b.cn\r");
    engine->answers << true;
    ASSERT_TRUE(NewMacros::ClearWebMarks());
    const QString text = work.Content().Text();
    for (const char* mark : {"http://", "https://", "www."})
        EXPECT_FALSE(text.contains(QString::fromUtf8(mark))) << mark;
    EXPECT_TRUE(text.contains("example.com"));
}

// The palette on the settings as shipped: a tab for every key of symbols, each of its buttons
// one symbol, none blank, and the science tools' phrases still read from the same section.
TEST_F(DrawingTest, ShippedSymbolsStandOneAButtonWithATabPerKey)
{
    QStringList keys{QString()};
    const int n = Engine()->GetSection("常用符号", keys, basCONHB::IniPath);
    ASSERT_GE(n, 3);
    ASSERT_EQ(keys.size(), n + 1) << "every key of the section is read, the last one too";
    frmFuHaoHB* p = frmFuHaoHB::Load();
    QTabBar* tabs = p->TabStrip1;
    QStringList shown;
    for (int i = 0; i < tabs->count(); ++i)
        shown << tabs->tabText(i);
    for (const QString& key : {QStringLiteral("单位"), QStringLiteral("希腊字母"), QStringLiteral("数学")})
        EXPECT_TRUE(shown.contains(key)) << key.toStdString() << ": " << shown.join(' ').toStdString();
    EXPECT_EQ(shown.last(), "退出");
    for (int t = 0; t + 1 < tabs->count(); ++t) {
        SCOPED_TRACE(shown[t].toStdString());
        tabClick(tabs, t);
        const QString value = Engine()->ReadIni("常用符号", shown[t], basCONHB::IniPath);
        ASSERT_EQ(p->coMfh.size(), value.size());
        for (QPushButton* b : p->coMfh) {
            EXPECT_EQ(b->text().size(), 1);
            EXPECT_FALSE(b->text().trimmed().isEmpty()) << "no blank button";
        }
    }
    // The unit signs that are letters elsewhere stand whole: kilogram and square metre.
    tabClick(tabs, int(shown.indexOf("单位")));
    QStringList units;
    for (QPushButton* b : p->coMfh)
        units << b->text();
    EXPECT_TRUE(units.contains("㎏"));
    EXPECT_TRUE(units.contains("㎡"));
    EXPECT_TRUE(units.contains("℃"));
}

TEST_F(DrawingTest, SymbolPaletteTabsButtonsAndInsertion)
{
    writeIni("常用符号",
             {{"数学", "≈≠≤≥±×÷∞∑∏√∫∮∝∠⊥∥△○□◇☆→"}, {"希腊", "abg"}, {"空", ""}, {"标注", "点燃"}});
    frmFuHaoHB* p = frmFuHaoHB::Load();
    QTabBar* tabs = p->TabStrip1;
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->tabText(0), "数学");
    EXPECT_EQ(tabs->tabText(2), "空");
    EXPECT_EQ(tabs->tabText(3), "退出");
    EXPECT_NEAR(p->width(), std::max(tabs->tabRect(0).width() * 4.5, 310.0), 1)
        << "four and a half tabs wide, or at least a row of ten buttons";
    ASSERT_EQ(p->coMfh.size(), 23);
    EXPECT_EQ(p->coMfh[12]->geometry().topLeft(), QPoint(60, 54));
    EXPECT_EQ(p->windowTitle(), "插入符号-数学");

    work.Content().Text("甲乙");
    work.Range(1, 1).Select();
    QTest::mouseClick(p->coMfh[1], Qt::LeftButton);
    EXPECT_EQ(work.Content().Text(), "甲≠乙\r");
    EXPECT_EQ(app->Selection().Start(), 2) << "the insertion point after the symbol";
    tabClick(tabs, 1);
    ASSERT_EQ(p->coMfh.size(), 3);
    EXPECT_EQ(p->coMfh[0]->font().family(), "Symbol");
    QTest::mouseClick(p->coMfh[2], Qt::LeftButton);
    EXPECT_EQ(work.Content().Text(), "甲≠g乙\r");
    EXPECT_EQ(work.Range(2, 3).Font().Name(), "Symbol");

    // Onto a slide: without a text selected, a text box of its own.
    auto ppt = present::Application::Instance();
    present::Presentation pres = ppt->Presentations().Add();
    pres.Slides().Add(1, 12);
    frmFuHaoHB::TargetIsWord = [] { return false; };
    frmFuHaoHB::Presentation = [ppt] { return ppt; };
    tabClick(tabs, 0);
    QTest::mouseClick(p->coMfh[0], Qt::LeftButton);
    EXPECT_TRUE(p->lastError.isEmpty()) << p->lastError.toStdString();
    present::Shapes shapes = pres.Slides().Item(1).Shapes();
    ASSERT_EQ(shapes.Count(), 1);
    EXPECT_EQ(shapes.Item(1).TextFrame().TextRange().Text(), "≈");
    EXPECT_DOUBLE_EQ(shapes.Item(1).Left(), 40);
    ppt->Quit();

    tabClick(tabs, 3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmFuHaoHB::loaded(), nullptr);
}

} // namespace
} // namespace zytest
