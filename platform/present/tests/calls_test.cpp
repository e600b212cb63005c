// The presentation calls the drawing board makes, with PowerPoint's meaning, and their refusals.
#include "platform/present/frame.h"
#include "platform/present/paste.h"
#include "platform/present/tests/present_fixture.h"
#include "platform/word/docimpl.h"
#include "platform/word/eqeditor.h"
#include "platform/word/fragment.h"
#include "platform/word/omml.h"
#include "platform/word/tests/docx_maker.h"
#include "platform/word/word.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <cmath>
#include <gtest/gtest.h>

using namespace present;

namespace {

class CallsTest : public presenttest::PresentTest
{
};

TEST_F(CallsTest, ApplicationIsFoundAgainWhileItLivesAndStartsTheWayTheDrawingBoardStartsIt)
{
    EXPECT_EQ(GetObject("PowerPoint.Application"), app);
    EXPECT_EQ(CreateObject("powerpoint.application"), app);
    EXPECT_EQ(GetObject("Word.Application"), nullptr);
    app->Activate();
    app->Visible(true);
    Presentation p = app->Presentations().Add(true);
    ASSERT_FALSE(p.IsNull());
    EXPECT_TRUE(p.Name().startsWith(QStringLiteral("演示文稿")));
    EXPECT_EQ(p.Slides().Count(), 0);
    const QString base = dataPath() + "/QlmWork";
    ASSERT_TRUE(p.SaveAs(base, ppSaveAsPresentation, msoTriStateMixed)) << app->LastError().toStdString();
    EXPECT_TRUE(QFileInfo::exists(base + ".pptx"));
    EXPECT_EQ(p.Name().right(4).toUpper(), "PPTX");
    Slide s = app->ActivePresentation().Slides().Add(1, ppLayoutTitle);
    ASSERT_FALSE(s.IsNull());
    EXPECT_EQ(s.Shapes().Count(), 2); // title and subtitle placeholders
    EXPECT_TRUE(app->ActiveWindow().View().GotoSlide(s.SlideIndex()));
    EXPECT_TRUE(app->ActiveWindow().View().GotoSlide(1));
    EXPECT_EQ(app->ActiveWindow().Selection().SlideRange().SlideID(), s.SlideID());
    EXPECT_EQ(app->ActiveWindow().widget()->windowTitle(), p.Name() + QStringLiteral(" - 演示"));

    app->Quit();
    EXPECT_EQ(Application::GetObject(), nullptr);
    EXPECT_TRUE(p.IsNull());
    // Used after Quit, the program's object starts a new application.
    auto again = Application::Instance();
    EXPECT_NE(again.get(), nullptr);
    EXPECT_EQ(again->Presentations().Count(), 0);
}

TEST_F(CallsTest, SlidesAddTakesPositionsOneToCountPlusOneAndKnownLayouts)
{
    Presentation p = app->Presentations().Add(true);
    const struct
    {
        int index, layout;
        bool ok;
        int countAfter;
    } cases[] = {
        {0, 1, false, 0}, {2, 1, false, 0}, {-5, 1, false, 0}, {1, 0, false, 0},  {1, 37, false, 0},
        {1, 12, true, 1}, {1, 1, true, 2},  {3, 2, true, 3},   {5, 11, false, 3}, {4, 11, true, 4},
    };
    for (const auto& c : cases) {
        Slide s = p.Slides().Add(c.index, c.layout);
        EXPECT_EQ(!s.IsNull(), c.ok) << c.index << "," << c.layout;
        EXPECT_EQ(p.Slides().Count(), c.countAfter) << c.index << "," << c.layout;
        if (!c.ok)
            EXPECT_FALSE(app->LastError().isEmpty());
        else
            EXPECT_EQ(s.SlideIndex(), c.index);
    }
    // The blank slide made first was pushed to position 2 by the title slide before it.
    EXPECT_EQ(p.Slides().Item(2).Layout(), ppLayoutBlank);
    EXPECT_EQ(p.Slides().Item(1).Shapes().Count(), 2);
    EXPECT_EQ(p.Slides().Item(3).Shapes().Count(), 2);
    EXPECT_EQ(p.Slides().Item(4).Shapes().Count(), 1);
    EXPECT_TRUE(p.Slides().Item(0).IsNull());
    EXPECT_TRUE(p.Slides().Item(5).IsNull());
    EXPECT_FALSE(app->ActiveWindow().View().GotoSlide(0));
    EXPECT_FALSE(app->ActiveWindow().View().GotoSlide(5));
}

TEST_F(CallsTest, SaveAsNamesAndFormats)
{
    Presentation p = Blank();
    const struct
    {
        QString name;
        int format;
        QString written; // "" when refused
    } cases[] = {
        {"a", ppSaveAsPresentation, "a.pptx"},
        {"b.pptx", ppSaveAsDefault, "b.pptx"},
        {"c.PPT", ppSaveAsOpenXMLPresentation, "c.PPT"},
        {"d.v1", ppSaveAsPresentation, "d.v1.pptx"},
        {"e", 32, ""}, // PDF is not written
        {"", ppSaveAsPresentation, ""},
    };
    for (const auto& c : cases) {
        const bool ok = p.SaveAs(c.name.isEmpty() ? QString() : dataPath() + "/" + c.name, c.format);
        EXPECT_EQ(ok, !c.written.isEmpty()) << c.name.toStdString();
        if (ok) {
            EXPECT_TRUE(QFileInfo::exists(dataPath() + "/" + c.written)) << c.written.toStdString();
            EXPECT_EQ(p.Name(), c.written);
        }
    }
    EXPECT_FALSE(p.SaveAs(rootPath() + "/no/such/folder/x"));
    EXPECT_FALSE(app->LastError().isEmpty());
    // The drawing board starts a new presentation on the same file each time: the file that an
    // open presentation holds is not overwritten by another one.
    Presentation second = Blank();
    EXPECT_FALSE(second.SaveAs(dataPath() + "/d.v1"));
    EXPECT_TRUE(app->LastError().contains(QStringLiteral("已在另一个演示文稿中打开")));
    EXPECT_FALSE(second.Name().endsWith(".pptx"));
    p.Close();
    EXPECT_TRUE(second.SaveAs(dataPath() + "/d.v1"));
}

TEST_F(CallsTest, ShapePropertiesAndTheirLimits)
{
    Presentation p = Blank();
    Shapes shapes = p.Slides().Item(1).Shapes();
    Shape box = shapes.AddTextbox(msoTextOrientationHorizontal, 40, 40, 200, 30);
    ASSERT_FALSE(box.IsNull());
    EXPECT_EQ(box.Type(), msoTextBox);
    EXPECT_TRUE(box.HasTextFrame());
    EXPECT_EQ(box.Name(), QStringLiteral("文本框 1"));
    // An empty box is as high as one line of its 18-point text.
    EXPECT_GT(box.Height(), 18);
    EXPECT_LT(box.Height(), 40);

    const struct
    {
        const char* what;
        std::function<bool()> call;
        bool ok;
        std::function<bool()> after;
    } cases[] = {
        {"left", [&] { return box.Left(100); }, true, [&] { return box.Left() == 100; }},
        {"top", [&] { return box.Top(-20); }, true, [&] { return box.Top() == -20; }},
        {"increment left", [&] { return box.IncrementLeft(5.5); }, true, [&] { return box.Left() == 105.5; }},
        {"increment top", [&] { return box.IncrementTop(20); }, true, [&] { return box.Top() == 0; }},
        {"width", [&] { return box.Width(300); }, true, [&] { return box.Width() == 300; }},
        {"name", [&] { return box.Name("甲"); }, true, [&] { return shapes.Item("甲").Id() == box.Id(); }},
        {"empty name", [&] { return box.Name(""); }, false, [&] { return box.Name() == "甲"; }},
        {"huge left", [&] { return box.Left(1e9); }, false, [&] { return box.Left() == 105.5; }},
        {"huge width", [&] { return box.Width(1e9); }, false, [&] { return box.Width() == 300; }},
        {"negative height", [&] { return box.Height(-1); }, false, [&] { return box.Height() > 0; }},
        {"not a number", [&] { return box.Top(std::nan("")); }, false, [&] { return box.Top() == 0; }},
        {"increment past the limit", [&] { return box.IncrementLeft(1e9); }, false,
         [&] { return box.Left() == 105.5; }},
        {"huge text box", [&] { return !shapes.AddTextbox(1, 0, 0, 1e9, 10).IsNull(); }, false,
         [&] { return shapes.Count() == 1; }},
        {"vertical text box", [&] { return !shapes.AddTextbox(5, 0, 0, 10, 10).IsNull(); }, false,
         [&] { return shapes.Count() == 1; }},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.call(), c.ok) << c.what;
        EXPECT_TRUE(c.after()) << c.what;
    }
    EXPECT_TRUE(box.Delete());
    EXPECT_TRUE(box.IsNull());
    EXPECT_FALSE(box.Left(1)); // a handle to a deleted shape reports failure
    EXPECT_EQ(shapes.Count(), 0);
}

TEST_F(CallsTest, PicturesComeFromPictureFilesOnly)
{
    Presentation p = Blank();
    Shapes shapes = p.Slides().Item(1).Shapes();
    const QString png = PngFile("p.png", QSize(96, 48));
    QFile text(dataPath() + "/fake.jpg");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("这不是图片");
    text.close();
    QFile truncated(dataPath() + "/cut.png");
    ASSERT_TRUE(truncated.open(QIODevice::WriteOnly));
    truncated.write(qbtest::FileBytes(png).left(30));
    truncated.close();

    const struct
    {
        QString file;
        bool link;
        double w, h;
        bool ok;
        double wantW, wantH;
    } cases[] = {
        {png, false, -1, -1, true, 72, 36},   // its own size at 96 dpi
        {png, false, 200, 50, true, 200, 50}, // the size given
        {png, false, 144, -1, true, 144, 72}, // one side given: proportions kept
        {png, true, -1, -1, false, 0, 0},     // linked pictures are not offered
        {dataPath() + "/fake.jpg", false, -1, -1, false, 0, 0},
        {dataPath() + "/cut.png", false, -1, -1, false, 0, 0},
        {dataPath() + "/missing.png", false, -1, -1, false, 0, 0},
        {png, false, 1e12, 10, false, 0, 0},
    };
    int count = 0;
    for (const auto& c : cases) {
        Shape s = shapes.AddPicture(c.file, c.link, true, 166, 38, c.w, c.h);
        EXPECT_EQ(!s.IsNull(), c.ok) << c.file.toStdString();
        if (!c.ok) {
            EXPECT_FALSE(app->LastError().isEmpty());
            continue;
        }
        ++count;
        EXPECT_EQ(s.Type(), msoPicture);
        EXPECT_FALSE(s.HasTextFrame());
        EXPECT_DOUBLE_EQ(s.Width(), c.wantW);
        EXPECT_DOUBLE_EQ(s.Height(), c.wantH);
        EXPECT_EQ(s.Left(), 166);
    }
    EXPECT_EQ(shapes.Count(), count);
}

TEST_F(CallsTest, EquationObjectIsAddedSelectedAndEditedInTheEquationEditor)
{
    Presentation p = Blank();
    DocumentWindow win = app->ActiveWindow();
    Shapes shapes = win.Selection().SlideRange().Shapes();
    EXPECT_TRUE(shapes.AddOLEObject(120, 110, 480, 40, "Excel.Sheet.8").IsNull());
    EXPECT_TRUE(shapes.AddOLEObject(120, 110, 480, 40, "Equation.3", "/tmp/x.bin").IsNull());
    EXPECT_TRUE(shapes.AddOLEObject(120, 110, 480, 40, "Equation.3", "", false, "", 0, "", true).IsNull());
    Shape eq = shapes.AddOLEObject(120, 110, 480, 40, "Equation.3", "", false, "", 0, "", false);
    ASSERT_FALSE(eq.IsNull());
    EXPECT_EQ(eq.Type(), msoEmbeddedOLEObject);
    EXPECT_FALSE(eq.HasTextFrame());
    ASSERT_TRUE(eq.Select(true));
    ShapeRange sel = win.Selection().ShapeRange();
    ASSERT_EQ(sel.Count(), 1);
    ASSERT_TRUE(sel.OLEFormat().Activate());
    auto* ed = qApp->findChild<word::EquationEditor*>(); // its window belongs to the presentation window
    if (!ed)
        for (QWidget* w : QApplication::topLevelWidgets())
            if ((ed = qobject_cast<word::EquationEditor*>(w)))
                break;
    ASSERT_NE(ed, nullptr);
    ed->input()->setText("x^2+1");
    ed->accept();
    EXPECT_EQ(p.impl()->slide(eq.Id() ? p.Slides().Item(1).SlideID() : 0)->shapes.back().linear, "x^2+1");
    // A text box has no object to activate.
    Shape box = shapes.AddTextbox(1, 0, 0, 100, 20);
    EXPECT_FALSE(box.OLEFormat().Activate());
}

TEST_F(CallsTest, SymbolsGoIntoTheSelectedTextOrIntoANewTextBox)
{
    Presentation p = Blank();
    DocumentWindow win = app->ActiveWindow();
    // Nothing selected: the palette's recovery adds a text box, selects it and types there.
    TextRange none = win.Selection().TextRange();
    EXPECT_TRUE(none.IsNull());
    Shape box =
        win.Selection().SlideRange().Shapes().AddTextbox(msoTextOrientationHorizontal, 40, 40, 200, 30);
    ASSERT_TRUE(box.Select());
    TextRange r = win.Selection().TextRange();
    ASSERT_FALSE(r.IsNull());
    r.InsertAfter(QStringLiteral("α"));
    ASSERT_TRUE(r.Font().Name("Symbol"));
    EXPECT_EQ(box.TextFrame().TextRange().Text(), QStringLiteral("α"));
    EXPECT_EQ(box.TextFrame().TextRange().Font().Name(), "Symbol");
    // Editing text: the symbol lands at the caret and the caret goes on after it.
    auto impl = p.impl();
    impl->selection.clear();
    impl->textShape = box.Id();
    impl->textStart = 0;
    impl->textLength = 0;
    EXPECT_EQ(win.Selection().Type(), ppSelectionText);
    TextRange caret = win.Selection().TextRange();
    TextRange got = caret.InsertAfter(QStringLiteral("≈"));
    caret.Font().Name(QStringLiteral("宋体"));
    EXPECT_EQ(got.Text(), QStringLiteral("≈"));
    EXPECT_EQ(box.TextFrame().TextRange().Text(), QStringLiteral("≈α"));
    EXPECT_EQ(impl->textStart, 1);
    EXPECT_EQ(got.Font().Name(), QStringLiteral("宋体"));
    EXPECT_EQ(TextRange(impl, impl->currentSlide, box.Id(), 1, 1).Font().Name(), "Symbol");
    // Font sizes PowerPoint refuses.
    for (double bad : {0.0, -3.0, 4001.0, std::nan("")})
        EXPECT_FALSE(got.Font().Size(bad)) << bad;
    EXPECT_TRUE(got.Font().Size(12));
    EXPECT_EQ(got.Font().Size(), 12);
    // Paragraphs and the text of a range.
    TextRange all = box.TextFrame().TextRange();
    all.Text(QStringLiteral("一\n二\r\n三"));
    EXPECT_EQ(box.TextFrame().TextRange().Text(), QStringLiteral("一\r二\r三"));
    EXPECT_GT(box.Height(), 60); // three lines now
    EXPECT_TRUE(Shape(impl, impl->currentSlide, 9999).TextFrame().TextRange().IsNull());
}

TEST_F(CallsTest, GroupingTakesTwoOrMoreShapesByName)
{
    Presentation p = Blank();
    Shapes shapes = p.Slides().Item(1).Shapes();
    Shape a = shapes.AddTextbox(1, 10, 10, 100, 20);
    Shape b = shapes.AddTextbox(1, 200, 50, 50, 20);
    Shape c = shapes.AddTextbox(1, 300, 300, 50, 20);
    a.TextFrame().TextRange().Text("甲");
    b.TextFrame().TextRange().Text("乙");
    const struct
    {
        QStringList names;
        bool range, group;
    } cases[] = {
        {{}, false, false},
        {{a.Name()}, true, false},
        {{a.Name(), a.Name()}, true, false}, // the same shape twice is one shape
        {{a.Name(), "没有"}, false, false},
    };
    for (const auto& k : cases) {
        ShapeRange r = shapes.Range(k.names);
        EXPECT_EQ(!r.IsNull(), k.range) << k.names.join(',').toStdString();
        EXPECT_EQ(!r.Group().IsNull(), k.group) << k.names.join(',').toStdString();
        EXPECT_EQ(shapes.Count(), 3);
    }
    Shape g = shapes.Range({b.Name(), a.Name()}).Group();
    ASSERT_FALSE(g.IsNull());
    EXPECT_EQ(g.Type(), msoGroup);
    EXPECT_EQ(shapes.Count(), 2);
    EXPECT_EQ(shapes.Item(1).Id(), g.Id()); // below c, where its topmost member stood
    EXPECT_DOUBLE_EQ(g.Left(), 10);
    EXPECT_DOUBLE_EQ(g.Top(), 10);
    EXPECT_DOUBLE_EQ(g.Width(), 240);
    ASSERT_TRUE(g.Select());
    // Moving the group moves its members.
    g.IncrementLeft(10);
    EXPECT_DOUBLE_EQ(a.Left(), 20);
    EXPECT_DOUBLE_EQ(b.Left(), 210);
    EXPECT_FALSE(a.Select()); // a member is not selected alone
    // A group that loses a member keeps no group of one.
    EXPECT_TRUE(b.Delete());
    EXPECT_TRUE(g.IsNull());
    EXPECT_EQ(shapes.Count(), 2);
    EXPECT_EQ(shapes.Item(1).Id(), a.Id());
    (void)c;
}

// What the drawing board's formula drop does with what the clipboard brings.
TEST_F(CallsTest, PastingAWordFragmentGivesOneShapePerPiece)
{
    auto wapp = word::Application::Instance();
    word::Document d = wapp->Documents().Add();
    d.Range(0, 0).InsertAfter(QStringLiteral("解：\r"));
    const int at = d.Content().End() - 1;
    ASSERT_GT(word::InsertEquation(d.impl(), at, at, "a/b"), 0);
    d.Range(d.Content().End() - 1, d.Content().End() - 1).InsertAfter(QStringLiteral("。"));
    ASSERT_TRUE(d.Content().Copy()) << wapp->LastError().toStdString();

    Presentation p = Blank();
    DocumentWindow win = app->ActiveWindow();
    ASSERT_TRUE(win.Activate());
    ASSERT_TRUE(win.View().Zoom(100));
    Slide slide = win.Selection().SlideRange();
    const int n = slide.Shapes().Count();
    ASSERT_TRUE(win.View().Paste()) << app->LastError().toStdString();
    ASSERT_EQ(slide.Shapes().Count(), n + 3);
    EXPECT_EQ(slide.Shapes().Item(1).Type(), msoTextBox);
    EXPECT_EQ(slide.Shapes().Item(1).TextFrame().TextRange().Text(), QStringLiteral("解："));
    EXPECT_EQ(slide.Shapes().Item(2).Type(), msoEmbeddedOLEObject);
    EXPECT_EQ(slide.Shapes().Item(3).TextFrame().TextRange().Text(), QStringLiteral("。"));
    // Pasted pieces stand side by side and are selected.
    EXPECT_LE(slide.Shapes().Item(1).Left() + slide.Shapes().Item(1).Width(),
              slide.Shapes().Item(2).Left() + 0.01);
    EXPECT_EQ(win.Selection().ShapeRange().Count(), 3);
    // The drop's layout: names of the pieces, grouped and selected.
    QStringList names;
    for (int i = n + 1; i <= slide.Shapes().Count(); ++i) {
        Shape s = slide.Shapes().Item(i);
        s.Select(true);
        if (s.Type() == msoAutoShape)
            win.Selection().TextRange().Font().Size(12);
        names << s.Name();
    }
    Shape g = slide.Shapes().Range(names).Group();
    ASSERT_FALSE(g.IsNull());
    EXPECT_TRUE(g.Select());
    // Step P: the group's corner goes to a screen point.
    const double x = win.PointsToScreenPixelsX(g.Left()), y = win.PointsToScreenPixelsY(g.Top());
    const double k = word::Application::PixelsToPoints(1);
    g.IncrementLeft(word::Application::PixelsToPoints(500 - x));
    g.IncrementTop(word::Application::PixelsToPoints(300 - y));
    EXPECT_NEAR(win.PointsToScreenPixelsX(g.Left()), 500, 2 / k);
    EXPECT_NEAR(win.PointsToScreenPixelsY(g.Top()), 300, 2 / k);
    // The graphics drop pastes the same copy as one picture of it.
    const int before = slide.Shapes().Count();
    ShapeRange pic = slide.Shapes().PasteSpecial(ppPasteMetafilePicture);
    ASSERT_EQ(pic.Count(), 1);
    EXPECT_EQ(pic.Item(1).Type(), msoPicture);
    EXPECT_EQ(slide.Shapes().Count(), before + 1);
    wapp->Quit(word::wdDoNotSaveChanges);
}

// An EQ field of the word processor comes onto a slide as the equation it shows, between text
// boxes of the text round it; a field that shows only text stays text.
TEST_F(CallsTest, AnEqFieldPastedOnASlideIsAnEquation)
{
    const struct
    {
        const char* code;
        const char* omml; // a piece of the equation's Office Math; none: the field shows as text
        const char* text;
    } cases[] = {
        {"eq \\f(m,V)", "<m:f>", ""},
        {"EQ \\R(3,8)", "<m:rad>", ""},
        {"EQ \\F(\\R(p\\S\\up(2)+q),w)", "<m:sSup>", ""},
        {"EQ x\\S\\up(2)", "<m:sSup><m:e><m:r><m:t xml:space=\"preserve\">x</m:t>", ""},
        {"EQ \\o\\ac(○,1)", nullptr, "①"},
    };
    auto wapp = word::Application::Instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        word::Document d = wapp->Documents().Add();
        d.Range(0, 0).InsertAfter(QStringLiteral("密度 ρ = 。"));
        d.Fields().Add(d.Range(7, 7), word::wdFieldEmpty, QString::fromUtf8(c.code), false);
        ASSERT_TRUE(d.Content().Copy()) << wapp->LastError().toStdString();
        std::vector<ShapeItem> shapes;
        QString err;
        ASSERT_TRUE(ShapesFromClipboard(ppPasteDefault, PresModel(), shapes, &err)) << err.toStdString();
        std::vector<QString> texts;
        for (const ShapeItem& s : shapes)
            if (!s.equation)
                texts.push_back(FrameText(s));
        if (!c.omml) {
            ASSERT_EQ(shapes.size(), 1u);
            EXPECT_EQ(texts,
                      std::vector<QString>{QStringLiteral("密度 ρ = %1。").arg(QString::fromUtf8(c.text))});
        } else {
            ASSERT_EQ(shapes.size(), 3u);
            ASSERT_TRUE(shapes[1].equation);
            EXPECT_TRUE(word::MathToOmml(word::ParseLinearMath(shapes[1].linear)).contains(c.omml))
                << shapes[1].linear.toStdString();
            EXPECT_FALSE(shapes[1].linear.contains(QChar(0x200B)));
            EXPECT_EQ(texts, (std::vector<QString>{QStringLiteral("密度 ρ = "), QStringLiteral("。")}));
        }
        d.Close(word::wdDoNotSaveChanges);
    }
}

// A piece that cannot become a shape (a picture whose image is missing) is told, and no part
// of the content goes on the slide: half a formula would be a wrong one.
TEST_F(CallsTest, APieceThatCannotBePlacedIsToldAndNothingIsPasted)
{
    const QByteArray fragment =
        wordtest::Docx(QStringLiteral("<w:p><w:r><w:t xml:space=\"preserve\">密度 ρ = </w:t></w:r>%1</w:p>")
                           .arg(wordtest::InlinePic(30, 20)));
    QMimeData mime;
    mime.setData(word::kFragmentMime, fragment);
    std::vector<ShapeItem> shapes;
    QString err;
    EXPECT_FALSE(ShapesFromMime(&mime, ppPasteDefault, PresModel(), shapes, &err));
    EXPECT_TRUE(shapes.empty());
    EXPECT_TRUE(err.contains(QStringLiteral("1个部分"))) << err.toStdString();
    // With its picture there, both pieces come.
    mime.setData(
        word::kFragmentMime,
        wordtest::Docx(QStringLiteral("<w:p><w:r><w:t xml:space=\"preserve\">密度 ρ = </w:t></w:r>%1</w:p>")
                           .arg(wordtest::InlinePic(30, 20)),
                       "<Relationship Id=\"rIdImg\" "
                       "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
                       "Target=\"media/a.png\"/>",
                       {{"word/media/a.png", wordtest::Png()}}));
    ASSERT_TRUE(ShapesFromMime(&mime, ppPasteDefault, PresModel(), shapes, &err)) << err.toStdString();
    EXPECT_EQ(shapes.size(), 2u);
}

TEST_F(CallsTest, PasteAndPasteSpecialByWhatTheClipboardHolds)
{
    Presentation p = Blank();
    Shapes shapes = p.Slides().Item(1).Shapes();
    QClipboard* cb = QGuiApplication::clipboard();
    QImage img(80, 40, QImage::Format_RGB32);
    img.fill(Qt::blue);
    const auto picture = [&] {
        auto* m = new QMimeData;
        m->setImageData(img);
        m->setText("图");
        cb->setMimeData(m);
    };
    const auto text = [&] { cb->setText(QStringLiteral("第一行\n第二行")); };
    const auto empty = [&] { cb->setMimeData(new QMimeData); };
    const auto broken = [&] {
        auto* m = new QMimeData;
        m->setData("application/x-qb-word-fragment", "PK\x03\x04 not a package");
        cb->setMimeData(m);
    };
    const struct
    {
        const char* what;
        std::function<void()> fill;
        int type;
        int added; // -1: refused
        int shapeType;
    } cases[] = {
        {"picture, default", picture, ppPasteDefault, 1, msoPicture},
        {"picture as metafile", picture, ppPasteMetafilePicture, 1, msoPicture},
        {"picture as text", picture, ppPasteText, 1, msoTextBox},
        {"text, default", text, ppPasteDefault, 1, msoTextBox},
        {"text as picture", text, ppPasteMetafilePicture, -1, 0},
        {"nothing", empty, ppPasteDefault, -1, 0},
        {"unknown type", picture, 99, -1, 0},
        {"damaged fragment", broken, ppPasteDefault, -1, 0},
    };
    for (const auto& c : cases) {
        c.fill();
        const int before = shapes.Count();
        ShapeRange r = shapes.PasteSpecial(c.type);
        if (c.added < 0) {
            EXPECT_TRUE(r.IsNull()) << c.what;
            EXPECT_EQ(shapes.Count(), before) << c.what;
            EXPECT_FALSE(app->LastError().isEmpty()) << c.what;
            continue;
        }
        ASSERT_EQ(r.Count(), c.added) << c.what;
        EXPECT_EQ(r.Item(1).Type(), c.shapeType) << c.what;
        EXPECT_EQ(shapes.Count(), before + c.added) << c.what;
    }
    text();
    ShapeRange r = shapes.Paste();
    ASSERT_EQ(r.Count(), 1);
    EXPECT_EQ(r.Item(1).TextFrame().TextRange().Text(), QStringLiteral("第一行\r第二行"));
    EXPECT_TRUE(shapes.PasteSpecial(0, true).IsNull()); // as an icon: refused
}

TEST_F(CallsTest, NoPresentationWindowMeansNoWindowCalls)
{
    EXPECT_TRUE(app->ActiveWindow().IsNull());
    EXPECT_FALSE(app->ActiveWindow().View().Paste());
    EXPECT_TRUE(app->ActiveWindow().Selection().SlideRange().IsNull());
    Presentation hidden = app->Presentations().Add(false);
    hidden.Slides().Add(1, 12);
    EXPECT_TRUE(app->ActiveWindow().IsNull());
    EXPECT_EQ(hidden.Window().widget(), nullptr);
    Presentation shown = Blank();
    EXPECT_FALSE(app->ActiveWindow().IsNull());
    EXPECT_EQ(app->ActiveWindow().Presentation().Name(), shown.Name());
    EXPECT_FALSE(app->ActiveWindow().View().Zoom(5));
    EXPECT_TRUE(app->ActiveWindow().View().Zoom(100));
    EXPECT_EQ(app->ActiveWindow().View().Zoom(), 100);
    // Empty slide: no shapes selected.
    EXPECT_TRUE(app->ActiveWindow().Selection().ShapeRange().IsNull());
    EXPECT_EQ(app->ActiveWindow().Selection().Type(), ppSelectionSlides);
    shown.Close();
    EXPECT_TRUE(app->ActiveWindow().IsNull());
}

} // namespace
