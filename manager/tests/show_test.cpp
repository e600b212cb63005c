// The slide show as the teacher runs it: the strip's own controls, the presentation document,
// the pen's strokes, and the ways a show ends.
#include "manager/CLogFont.h"
#include "manager/basCON.h"
#include "manager/basPen.h"
#include "manager/frmMain.h"
#include "manager/frmPPT.h"
#include "manager/slidedoc.h"
#include "manager/tests/manager_fixture.h"

#include "engine/Engine.h"
#include "platform/forms/script.h"
#include "platform/word/eqeditor.h"
#include "platform/word/word.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <functional>

using mgrtest::InShow;
using mgrtest::ManagerTest;

namespace {

void click(forms::Button* b)
{
    ASSERT_TRUE(b);
    QTest::mouseClick(b->widget(), Qt::LeftButton);
}

word::Document showDocument()
{
    return word::Application::Instance()->Documents().Item(slides::DocumentName());
}

QString showText()
{
    const word::Document d = showDocument();
    return d.IsNull() ? QString() : d.Content().Text();
}

// The colour of the character at the first place `what` stands in the show document.
int colourAt(const QString& what)
{
    const word::Document d = showDocument();
    word::Range r = d.Content();
    word::FindArgs a;
    a.FindText = what;
    a.Forward = true;
    a.Wrap = word::wdFindStop;
    if (!r.Find().Execute(a))
        return -1;
    return d.Range(r.Start(), r.Start() + 1).Font().Color();
}

void choose(controls::FCombo* combo, int steps)
{
    combo->setFocus();
    for (int i = 0; i < steps; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
}

double cm(double v)
{
    return word::Application::CentimetersToPoints(v);
}

} // namespace

TEST_F(ManagerTest, ShowFromTheMenuLoadsSlidesZoomsHidesAndEndsWithExit)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    for (const char* key : {"选择题:3", "填空题:4", "选择题:5"})
        Engine()->Writereg("初中物理幻灯", key, "", basCON::IniPath);
    w->munPpt_Click(0);
    ASSERT_TRUE(w->munPpt->Item(7));
    auto app = word::Application::Instance();
    // The paper is the active document when the show starts; nothing of it may go.
    word::Document paper = app->Documents().Add();
    paper.Content().Text(QStringLiteral("试卷的内容"));
    paper.Activate();

    InShow([&] { w->munPpt->Item(7)->action()->trigger(); },
           [&] {
               frmPPT* strip = frmPPT::loaded();
               ASSERT_TRUE(strip);
               EXPECT_TRUE(strip->isVisible());
               EXPECT_FALSE(w->isVisible());
               EXPECT_EQ(strip->pos(), QPoint(0, 0));
               EXPECT_TRUE(forms::IsTopMost(strip));
               EXPECT_EQ(strip->FCombo1(0)->ListCount(), 3);
               EXPECT_EQ(strip->FCombo1(0)->ListIndex(), 1);
               EXPECT_EQ(strip->FCombo1(1)->Text(), "280");
               // The second slide: question, answer letters, answer document, from 【答案】 on red.
               QString text = showText();
               EXPECT_TRUE(text.contains("第4题 物体的运动")) << text.toStdString();
               EXPECT_TRUE(text.contains("【答案】A"));
               EXPECT_TRUE(text.contains("答案：B"));
               EXPECT_EQ(colourAt("【答案】A"), 255);
               EXPECT_EQ(colourAt("答案：B"), 255);
               EXPECT_NE(colourAt("第4题"), 255);
               const word::Document d = showDocument();
               EXPECT_NEAR(d.PageSetup().PageWidth(), cm(11), 0.01);
               EXPECT_NEAR(d.PageSetup().PageHeight(), cm(21), 0.01);
               EXPECT_NEAR(d.PageSetup().LeftMargin(), cm(1), 0.01);
               EXPECT_NEAR(d.PageSetup().TopMargin(), cm(2), 0.01);
               EXPECT_TRUE(d.ActiveWindow().View().FullScreen());
               EXPECT_EQ(d.ActiveWindow().View().Type(), word::wdPrintView);
               EXPECT_EQ(d.ActiveWindow().View().Zoom().Percentage(), 280);
               EXPECT_FALSE(app->DisplayStatusBar());
               EXPECT_EQ(paper.Content().Text().trimmed(), QStringLiteral("试卷的内容"));
               // Saved in the temporary folder, never where the program happens to stand.
               EXPECT_TRUE(d.FullName().startsWith(Engine()->sTemPath())) << d.FullName().toStdString();
               EXPECT_FALSE(QFile::exists(QDir::current().filePath(slides::DocumentName())));

               // Zoom 340: the narrowest page.
               choose(strip->FCombo1(1), 3);
               EXPECT_EQ(strip->FCombo1(1)->Text(), "340");
               EXPECT_NEAR(d.PageSetup().PageWidth(), cm(8.6), 0.01);
               EXPECT_EQ(strip->document().TextWidth(), 187);
               EXPECT_EQ(d.ActiveWindow().View().Zoom().Percentage(), 340);

               // The third slide has no answer document; its answer line is red all the same.
               choose(strip->FCombo1(0), 1);
               text = showText();
               EXPECT_TRUE(text.contains("第5题 物体的运动")) << text.toStdString();
               EXPECT_FALSE(text.contains("第4题"));
               EXPECT_FALSE(text.contains("答案：B"));
               EXPECT_EQ(colourAt("【答案】A"), 255);
               EXPECT_NEAR(d.PageSetup().PageWidth(), cm(8.6), 0.01);

               // 隐藏 twice: the word processor's window goes and comes back.
               click(strip->button(strip->Toolbar1, "隐藏"));
               EXPECT_FALSE(d.ActiveWindow().Visible());
               click(strip->button(strip->Toolbar1, "隐藏"));
               EXPECT_TRUE(d.ActiveWindow().Visible());

               click(strip->button(strip->Toolbar1, "退出"));
           });
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(frmPPT::loaded());
    EXPECT_TRUE(showDocument().IsNull());
    EXPECT_TRUE(app->DisplayStatusBar());
    EXPECT_TRUE(app->commandBarVisible("Standard"));
    EXPECT_TRUE(app->commandBarVisible("Formatting"));
    EXPECT_EQ(basPen::PenTool, basPen::NoTool);
    EXPECT_EQ(paper.Content().Text().trimmed(), QStringLiteral("试卷的内容"));
    paper.Close();
}

TEST_F(ManagerTest, ClosingTheStripAnyWayEndsTheShow)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    for (int round = 0; round < 3; ++round) {
        // A window-manager close, Alt+F4 (which the window system turns into the same), and the
        // main window's shut-down unloading the strip.
        InShow([] { EXPECT_TRUE(frmPPT::StartShow({"选择题:3"}, 0)); },
               [&] {
                   frmPPT* strip = frmPPT::loaded();
                   ASSERT_TRUE(strip);
                   click(strip->button(strip->Toolbar2, "直线"));
                   ASSERT_TRUE(basPen::overlay());
                   EXPECT_TRUE(basPen::overlay()->isVisible());
                   if (round < 2)
                       strip->close();
                   else
                       frmPPT::UnloadWindow();
               });
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(frmPPT::loaded());
        EXPECT_FALSE(basPen::overlay());
        EXPECT_TRUE(showDocument().IsNull());
    }
}

TEST_F(ManagerTest, SlidesThatCannotBeShownSaySoInsteadOfAnOldQuestion)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    InShow(
        [] {
            EXPECT_TRUE(frmPPT::StartShow({"选择题:3", "坏幻灯", "选择题:99999"}, 0));
        },
        [&] {
            frmPPT* strip = frmPPT::loaded();
            ASSERT_TRUE(strip);
            EXPECT_TRUE(showText().contains("第3题"));
            choose(strip->FCombo1(0), 1);
            QString text = showText();
            EXPECT_TRUE(text.contains("没有试题编号")) << text.toStdString();
            EXPECT_FALSE(text.contains("第3题"));
            choose(strip->FCombo1(0), 1);
            text = showText();
            EXPECT_TRUE(text.contains("无法显示编号为99999的试题")) << text.toStdString();
            EXPECT_FALSE(text.contains("第3题"));
            EXPECT_FALSE(text.contains("【答案】"));
            click(strip->button(strip->Toolbar1, "退出"));
        });
    EXPECT_TRUE(w->isVisible());
}

TEST_F(ManagerTest, ShowReadsTheExchangeDocumentsOfTheOpenBank)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    // The same bank opened from a folder of its own: its exchange documents are there.
    Engine()->CloseMdbConn();
    const QString folder = QDir::temp().filePath("qbtk-elsewhere");
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString elsewhere = folder + "/初中物理.QBD";
    ASSERT_TRUE(QFile::copy(bank, elsewhere));
    ASSERT_TRUE(Engine()->OpenMdbConn(elsewhere));
    QFile::remove(dataPath() + "/temp1.doc");
    InShow([] { EXPECT_TRUE(frmPPT::StartShow({"选择题:6"}, 0)); },
           [&] {
               EXPECT_TRUE(showText().contains("第6题 物体的运动")) << showText().toStdString();
               EXPECT_TRUE(QFile::exists(folder + "/temp1.doc"));
               frmPPT::loaded()->close();
           });
    Engine()->CloseMdbConn();
    QDir(folder).removeRecursively();
}

TEST_F(ManagerTest, PenDrawsShapesCurvesErasesAndWritesNotes)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    InShow([] { EXPECT_TRUE(frmPPT::StartShow({"选择题:3"}, 0)); },
           [&] {
               frmPPT* strip = frmPPT::loaded();
               ASSERT_TRUE(strip);
               EXPECT_TRUE(strip->Toolbar2->Buttons().Item(1)->Value()); // 取消 is pressed at start
               click(strip->button(strip->Toolbar2, "直线"));
               EXPECT_EQ(basPen::PenTool, basPen::Line);
               EXPECT_TRUE(strip->button(strip->Toolbar2, "直线")->Value());
               EXPECT_FALSE(strip->Toolbar2->Buttons().Item(1)->Value());
               basPen::Overlay* o = basPen::overlay();
               ASSERT_TRUE(o);
               ASSERT_TRUE(o->isVisible());
               const QImage ground = o->frame();
               const QRgb red = qRgb(255, 0, 0);

               // While dragging, one inverted outline; after the release one solid red line.
               QTest::mousePress(o, Qt::LeftButton, {}, QPoint(100, 100));
               QTest::mouseMove(o, QPoint(300, 200));
               EXPECT_TRUE(o->stroking());
               const QImage dragging = o->frame();
               EXPECT_EQ(dragging.pixel(200, 150) & 0xFFFFFF, ~ground.pixel(200, 150) & 0xFFFFFF);
               QTest::mouseRelease(o, Qt::LeftButton, {}, QPoint(300, 200));
               const QImage done = o->frame();
               EXPECT_EQ(done.pixel(200, 150), red);
               int inverted = 0, changedNotRed = 0;
               for (int y = 80; y < 220; ++y)
                   for (int x = 80; x < 320; ++x) {
                       const QRgb was = ground.pixel(x, y), now = done.pixel(x, y);
                       if (now != was && now != red)
                           ++changedNotRed;
                       if (was != red && (now & 0xFFFFFF) == (~was & 0xFFFFFF) && now != red)
                           ++inverted;
                   }
               EXPECT_EQ(changedNotRed, 0);
               EXPECT_EQ(inverted, 0);

               // A freehand curve draws nothing while Shift is held.
               click(strip->button(strip->Toolbar2, "曲线"));
               const QImage before = o->strokes();
               QTest::mousePress(o, Qt::LeftButton, {}, QPoint(500, 400));
               QTest::mouseMove(o, QPoint(560, 460));
               QMouseEvent shifted(QEvent::MouseMove, QPointF(600, 500), QPointF(600, 500), Qt::NoButton,
                                   Qt::LeftButton, Qt::ShiftModifier);
               QApplication::sendEvent(o, &shifted);
               QTest::mouseRelease(o, Qt::LeftButton, {}, QPoint(600, 500));
               const QImage curve = o->strokes();
               EXPECT_NE(qAlpha(curve.pixel(530, 430)), 0);
               EXPECT_EQ(qAlpha(curve.pixel(590, 490)), 0);
               EXPECT_EQ(before.pixel(530, 430), 0u);

               // Width 8 from the colour button's menu; the eraser is white and four times as wide.
               forms::Button* colour = strip->button(strip->Toolbar2, "颜色");
               ASSERT_TRUE(colour);
               EXPECT_FALSE(colour->ButtonMenus().Item(1)->Enabled());
               colour->ButtonMenus().Item(7)->action()->trigger();
               EXPECT_EQ(basPen::PenWidth, 8);
               // The pen colour from the colour dialog; cancelling it keeps the colour.
               forms::script::QueueColour(QColor(0, 128, 0));
               click(colour);
               EXPECT_EQ(strip->FillColor, QColor(0, 128, 0));
               forms::script::QueueCancel("colour");
               click(colour);
               EXPECT_EQ(strip->FillColor, QColor(0, 128, 0));
               click(strip->button(strip->Toolbar2, "擦除"));
               QTest::mousePress(o, Qt::LeftButton, {}, QPoint(200, 100));
               QTest::mouseMove(o, QPoint(200, 200));
               QTest::mouseRelease(o, Qt::LeftButton, {}, QPoint(200, 200));
               const QImage erased = o->frame();
               EXPECT_EQ(erased.pixel(200, 150), qRgb(255, 255, 255));
               EXPECT_EQ(erased.pixel(214, 150), qRgb(255, 255, 255));
               EXPECT_EQ(erased.pixel(230, 165), red); // the line beyond the eraser's reach stays

               // A note in a chosen font and colour, its top-left corner at the release point.
               QFont hei(QStringLiteral("黑体"));
               hei.setPointSize(36);
               hei.setBold(true);
               forms::script::Answer a;
               a.kind = "font";
               a.action = forms::script::Action::Choose;
               a.font = hei;
               a.colour = QColor(0, 0, 255);
               forms::script::Queue(a);
               click(strip->button(strip->Toolbar2, "字体"));
               EXPECT_EQ(strip->Font.family(), QStringLiteral("黑体"));
               EXPECT_EQ(strip->Font.pointSize(), 36);
               EXPECT_EQ(strip->Font.weight(), QFont::Bold);
               EXPECT_EQ(strip->ForeColor, QColor(0, 0, 255));
               QTest::mouseClick(strip->FTextBox1, Qt::LeftButton);
               EXPECT_TRUE(strip->FTextBox1->Text().isEmpty());
               QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("第1题"));
               QApplication::sendEvent(strip->FTextBox1, &typed);
               EXPECT_EQ(strip->FTextBox1->Text(), QStringLiteral("第1题"));
               click(strip->button(strip->Toolbar2, "标注"));
               QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(400, 250));
               const QImage note = o->strokes();
               int blue = 0, outside = 0;
               ASSERT_GE(note.width(), 800);
               ASSERT_GE(note.height(), 450);
               for (int y = 200; y < 450; ++y)
                   for (int x = 350; x < 800; ++x) {
                       const QColor c = QColor::fromRgba(note.pixel(x, y));
                       if (c.alpha() > 200 && c.blue() > 200 && c.red() < 60) {
                           ++blue;
                           if (x < 400 || y < 250)
                               ++outside;
                       }
                   }
               EXPECT_GT(blue, 50);
               EXPECT_EQ(outside, 0);

               // 取消 puts the pen away and wipes what it drew.
               click(strip->button(strip->Toolbar2, "取消"));
               EXPECT_FALSE(o->isVisible());
               EXPECT_EQ(o->strokes().pixel(200, 150), 0u);
               click(strip->button(strip->Toolbar1, "退出"));
           });
    EXPECT_TRUE(w->isVisible());
}

TEST_F(ManagerTest, FontDialogCancelledChangesNothing)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    InShow([] { EXPECT_TRUE(frmPPT::StartShow({"选择题:3"}, 0)); },
           [&] {
               frmPPT* strip = frmPPT::loaded();
               ASSERT_TRUE(strip);
               EXPECT_EQ(strip->Font.pointSize(), 24);
               forms::script::QueueCancel("font");
               click(strip->button(strip->Toolbar2, "字体"));
               EXPECT_EQ(strip->Font.pointSize(), 24);
               EXPECT_EQ(strip->ForeColor, QColor(255, 0, 0));
               // A size past the dialog's limits comes back as the largest it offers.
               QFont big(QStringLiteral("宋体"));
               big.setPointSize(96);
               forms::script::QueueFont(big);
               click(strip->button(strip->Toolbar2, "字体"));
               EXPECT_EQ(strip->Font.pointSize(), CLogFont::kMaxSize);
               click(strip->button(strip->Toolbar1, "退出"));
           });
}

TEST_F(ManagerTest, SendingAClosedPaperToTheShowSaysWhichPaper)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    w->FTextBox2(0)->Text(QStringLiteral("期中试卷"));
    engine->shown.clear();
    w->mnuTestS->Item(10)->action()->trigger();
    ASSERT_FALSE(engine->shown.isEmpty());
    EXPECT_EQ(engine->shown.last().text, QStringLiteral("你没有打开——期中试卷") + basCON::DocKzm);
    EXPECT_FALSE(frmPPT::loaded());
    EXPECT_TRUE(w->isVisible());
}

TEST_F(ManagerTest, FloatingShapesEndAtTheRightMarginOfTheNarrowPage)
{
    auto app = word::Application::Instance();
    slides::ShowDocument show(app.get());
    ASSERT_TRUE(show.Open(QDir::temp().path() + "/"));
    word::Document d = show.document();
    word::Shape picture = d.Shapes().AddShape(1, 10, 10, 100, 40);
    ASSERT_FALSE(picture.IsNull());
    show.Layout(340);
    EXPECT_EQ(show.TextWidth(), 187);
    EXPECT_NEAR(d.Shapes().Item(1).Left(), 87, 0.01);
    show.Layout(240);
    EXPECT_EQ(show.TextWidth(), static_cast<int>(std::nearbyint(cm(12.6) - cm(2))));
    EXPECT_NEAR(d.Shapes().Item(1).Left(), show.TextWidth() - 100, 0.01);
    show.End();
    EXPECT_TRUE(showDocument().IsNull());
}

TEST_F(ManagerTest, SendingThePaperShowsItsQuestionsInPaperOrder)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    auto& e = Engine();
    e->ActivWordFile(QStringLiteral("期末试卷"));
    e->WordActiv(QString());
    e->WordTest(QStringLiteral("选择题"), QStringLiteral("选择题，2小题，每小题3分，共计6分。"), false, 0);
    for (int n : {9, 3}) {
        e->ReadToFile(n, w->AnswerBoxes, nullptr);
        e->WordTest(QStringLiteral("选择题"), QStringLiteral("选择题"), false, n);
    }
    const word::Document paper = word::Application::Instance()->ActiveDocument();
    // The paper keeps its questions however the show goes (reading it back shows hidden text).
    const auto paperWhole = [&] {
        const QString t = paper.Content().Text();
        return t.contains("第9题 物体的运动") && t.contains("第3题 物体的运动") && t.contains("每小题3分");
    };
    ASSERT_TRUE(paperWhole());
    InShow([&] { w->mnuTestS->Item(10)->action()->trigger(); },
           [&] {
               frmPPT* strip = frmPPT::loaded();
               ASSERT_TRUE(strip);
               ASSERT_EQ(strip->FCombo1(0)->ListCount(), 2);
               EXPECT_EQ(strip->FCombo1(0)->List(0), "选择题:9");
               EXPECT_EQ(strip->FCombo1(0)->List(1), "选择题:3");
               EXPECT_EQ(strip->FCombo1(0)->ListIndex(), 0);
               EXPECT_TRUE(showText().contains("第9题 物体的运动")) << showText().toStdString();
               EXPECT_TRUE(paperWhole());
               click(strip->button(strip->Toolbar1, "退出"));
           });
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(paperWhole());
}

TEST_F(ManagerTest, EquationEditorOpenedWhileDrawingIsNotHiddenUnderThePen)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    InShow([] { EXPECT_TRUE(frmPPT::StartShow({"选择题:3"}, 0)); },
           [&] {
               frmPPT* strip = frmPPT::loaded();
               ASSERT_TRUE(strip);
               click(strip->button(strip->Toolbar2, "直线"));
               basPen::Overlay* o = basPen::overlay();
               ASSERT_TRUE(o);
               ASSERT_TRUE(o->isVisible());
               click(strip->button(strip->Toolbar1, "公式"));
               EXPECT_FALSE(o->isVisible());
               EXPECT_TRUE(strip->Toolbar2->Buttons().Item(1)->Value()); // 取消 is pressed again
               EXPECT_FALSE(strip->button(strip->Toolbar2, "直线")->Value());
               word::EquationEditor* editor = nullptr;
               for (QWidget* top : QApplication::topLevelWidgets())
                   if (auto* ed = qobject_cast<word::EquationEditor*>(top); ed && ed->isVisible())
                       editor = ed;
               ASSERT_TRUE(editor);
               editor->reject();
               click(strip->button(strip->Toolbar1, "退出"));
           });
    EXPECT_TRUE(w->isVisible());
}

TEST(PenOverlay, TranslucentOverTheLiveShowItStillTakesEveryClick)
{
    basPen::Overlay o(true);
    const QImage ground = o.frame();
    // Practically invisible, but no pixel is fully transparent, so the mouse never falls through.
    EXPECT_EQ(qAlpha(ground.pixel(10, 10)), 1);
    EXPECT_EQ(qAlpha(ground.pixel(ground.width() - 1, ground.height() - 1)), 1);
    basPen::PenTool = basPen::Rectangle;
    basPen::PenWidth = 3;
    QTest::mousePress(&o, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseMove(&o, QPoint(150, 120));
    QTest::mouseRelease(&o, Qt::LeftButton, {}, QPoint(150, 120));
    const QImage done = o.frame();
    EXPECT_EQ(done.pixel(100, 51), qRgb(255, 0, 0)); // the top edge, inside the frame
    EXPECT_EQ(qAlpha(done.pixel(100, 85)), 1);       // the inside stays see-through
    basPen::PenTool = basPen::NoTool;
}
