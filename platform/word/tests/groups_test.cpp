// Shape ranges by name and their formatting, groups, floating pictures from files, text boxes
// typed into through the selection, the East Asian paragraph switches, and where shapes stand
// on the screen.
#include "platform/word/docimpl.h"
#include "platform/word/docx.h"
#include "platform/word/pageview.h"
#include "platform/word/shapes.h"
#include "platform/word/tests/docx_maker.h"
#include "platform/word/tests/figure.h"
#include "platform/word/tests/pixels.h"
#include "platform/word/tests/saving_fixture.h"
#include "platform/word/view.h"
#include "platform/word/word.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace word;

namespace {

using GroupsTest = wordtest::SavingTest;

using wordtest::DrawFigure;

// A document of this body written to the test's folder and opened.
Document OpenBody(const std::shared_ptr<Application>& app, const QString& file, const QString& body)
{
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(wordtest::Docx(body));
    f.close();
    return app->Documents().Open(file);
}

TEST_F(GroupsTest, AGroupIsOneShapeThatComesBackWithItsMembersThroughASave)
{
    Document d = app->Documents().Add();
    d.Content().Text("正文");
    QStringList names = DrawFigure(d);
    ASSERT_EQ(d.Shapes().Count(), 5);
    // The figure's last shape stands in the list twice, as the drawing tools leave it.
    names << names.back();
    Shape g = d.Shapes().Range(names).Group();
    ASSERT_FALSE(g.IsNull()) << app->LastError().toStdString();
    ASSERT_TRUE(g.Select());
    EXPECT_EQ(app->Selection().Type(), wdSelectionShape);
    EXPECT_EQ(d.Shapes().Count(), 1);
    EXPECT_EQ(d.Shapes().Item(d.Shapes().Count()).Id(), g.Id());
    EXPECT_EQ(g.Type(), msoGroup);
    EXPECT_TRUE(g.Name().startsWith("Group "));
    EXPECT_NEAR(g.Left(), 100, 1e-6);
    EXPECT_NEAR(g.Top(), 100, 1e-6);
    EXPECT_NEAR(g.Width(), 120, 1e-6);
    EXPECT_NEAR(g.Height(), 120, 1e-6);
    const QString name = g.Name();
    const QString path = dataPath() + "/组合.docx";
    ASSERT_TRUE(d.SaveAs(path));
    const QString xml = DocumentXml(path);
    const qsizetype anchor = xml.indexOf("<wp:anchor");
    ASSERT_GE(anchor, 0);
    const qsizetype wgp = xml.indexOf("<wpg:wgp", anchor);
    EXPECT_GT(wgp, anchor);
    EXPECT_LT(wgp, xml.indexOf("</wp:anchor>", anchor));
    for (const char* part :
         {"uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingGroup\"", "<wpg:cNvGrpSpPr/>",
          "<a:chOff x=\"0\" y=\"0\"/>", "<wps:cNvPr id=", "<a:tailEnd type=\"arrow\"", "<a:custGeom>"})
        EXPECT_TRUE(xml.contains(QLatin1String(part))) << part;
    EXPECT_EQ(xml.count("<wps:wsp"), 5);
    d.Close();
    d = app->Documents().Open(path);
    ASSERT_EQ(d.Shapes().Count(), 1);
    Shape r = d.Shapes().Item(1);
    EXPECT_EQ(r.Type(), msoGroup);
    EXPECT_EQ(r.Name(), name);
    const ShapeData data = r.data();
    ASSERT_EQ(data.members.size(), 5u);
    const struct
    {
        int type;
        double left, top, width, height;
    } members[] = {{msoTextBox, 0, 0, 80, 30},
                   {msoLine, 0, 40, 100, 20},
                   {msoAutoShape, 30, 50, 20, 20},
                   {msoAutoShape, 50, 30, 40, 40},
                   {msoFreeform, 0, 80, 120, 40}};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const ShapeData& m = data.members[i];
        EXPECT_EQ(m.type, members[i].type);
        EXPECT_EQ(m.name, names[int(i)]);
        EXPECT_NEAR(m.left, members[i].left, 0.01);
        EXPECT_NEAR(m.top, members[i].top, 0.01);
        EXPECT_NEAR(m.width, members[i].width, 0.01);
        EXPECT_NEAR(m.height, members[i].height, 0.01);
    }
    EXPECT_EQ(data.members[0].text, QStringLiteral("图注"));
    EXPECT_TRUE(data.members[1].flipV);
    EXPECT_EQ(data.members[1].line.end.style, msoArrowheadOpen);
    EXPECT_EQ(data.members[4].nodes.size(), 41u);
}

TEST_F(GroupsTest, GroupingRefusesWhatCannotBeGroupedAndLeavesTheShapes)
{
    Document d = app->Documents().Add();
    d.Content().Text("一\r二");
    const QString a = d.Shapes().AddShape(msoShapeOval, 10, 10, 20, 20).Name();
    const QString b = d.Shapes().AddShape(msoShapeRectangle, 40, 10, 20, 20).Name();
    const QString p1 = d.Shapes().AddShape(msoShapeOval, 0, 0, 20, 20, d.Paragraphs().Item(1).Range()).Name();
    const QString p2 = d.Shapes().AddShape(msoShapeOval, 0, 0, 20, 20, d.Paragraphs().Item(2).Range()).Name();
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(dataPath() + "/小图.png"));
    const QString pic = d.Shapes().AddPicture(dataPath() + "/小图.png").Name();
    const struct
    {
        const char* what;
        QStringList names;
    } cases[] = {
        {"no names", {}},
        {"one shape", {a}},
        {"one shape named twice", {a, a}},
        {"unknown name", {a, QStringLiteral("没有这个")}},
        {"paragraphs apart", {p1, p2}},
        {"a picture among them", {a, pic}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app->setError({});
        EXPECT_TRUE(d.Shapes().Range(c.names).Group().IsNull());
        EXPECT_FALSE(app->LastError().isEmpty());
        EXPECT_EQ(d.Shapes().Count(), 5);
    }
    // A shape that went away between naming and grouping.
    ShapeRange r = d.Shapes().Range({a, b});
    ASSERT_TRUE(d.Shapes().Item(b).Delete());
    EXPECT_TRUE(r.Group().IsNull());
    EXPECT_EQ(d.Shapes().Count(), 4);
}

TEST_F(GroupsTest, AGroupMovesAndTurnsAsOneAndIsPainted)
{
    Document d = app->Documents().Add();
    Shape g = d.Shapes().Range(DrawFigure(d)).Group();
    ASSERT_FALSE(g.IsNull());
    const std::vector<ShapeData> before = g.data().members;
    ASSERT_TRUE(g.IncrementLeft(50));
    ASSERT_TRUE(g.IncrementTop(-20));
    ASSERT_TRUE(g.Rotation(30));
    ASSERT_TRUE(g.Line().Weight(2));
    EXPECT_NEAR(g.Left(), 150, 1e-6);
    EXPECT_NEAR(g.Top(), 80, 1e-6);
    const ShapeData after = Reopen(d).Shapes().Item(1).data();
    ASSERT_EQ(after.members.size(), before.size());
    EXPECT_NEAR(after.rotation, 30, 1e-6);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_NEAR(after.members[i].left, before[i].left, 0.01);
        EXPECT_NEAR(after.members[i].top, before[i].top, 0.01);
        EXPECT_NEAR(after.members[i].line.weight, 2, 1e-6);
    }
}

using wordtest::DarkPixels;

QRect OnScreen(const PageView& page, int id)
{
    for (const PlacedShape& s : page.pages()->shapes())
        if (s.id == id) {
            const QRect pr = page.pageRect(s.page);
            const double z = pr.width() / page.pages()->pageSizePx().width();
            return QRectF(s.rect.topLeft() * z + QPointF(pr.topLeft()), s.rect.size() * z).toAlignedRect();
        }
    return {};
}

TEST_F(GroupsTest, PageViewPaintsGroupsAndWrappedShapesAndMovesAShapeByTheMouse)
{
    Document d = app->Documents().Add();
    d.Content().Text(QString(400, QChar(0x5b57)));
    Shape g = d.Shapes().Range(DrawFigure(d)).Group();
    Shape wrapped = d.Shapes().AddShape(msoShapeRectangle, 300, 300, 100, 60);
    ASSERT_TRUE(wrapped.Line().Weight(3));
    ASSERT_TRUE(wrapped.WrapFormat().Type(wdWrapSquare));
    PageView page(d.impl(), nullptr);
    page.resize(900, 800);
    page.show();
    page.relayoutNow();
    const QImage shot = page.viewport()->grab().toImage();
    EXPECT_GT(DarkPixels(shot, OnScreen(page, g.Id())), 200);
    // The text flows round the wrapped rectangle, which is drawn where the text leaves room.
    const QRect box = OnScreen(page, wrapped.Id());
    ASSERT_FALSE(box.isNull());
    EXPECT_GT(DarkPixels(shot, QRect(box.left(), box.top(), 4, box.height())), box.height());
    // Dragged by the mouse, the group moves by as much on the page.
    const QRect at = OnScreen(page, g.Id());
    const QPoint from = at.center() + QPoint(0, at.height() / 4);
    QTest::mousePress(page.viewport(), Qt::LeftButton, {}, from);
    EXPECT_EQ(app->Selection().Type(), wdSelectionShape);
    QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(40, 20)),
                     page.viewport()->mapToGlobal(from + QPoint(40, 20)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(page.viewport(), &move);
    QTest::mouseRelease(page.viewport(), Qt::LeftButton, {}, from + QPoint(40, 20));
    const double z = page.pageRect(0).width() / page.pages()->pageSizePx().width();
    EXPECT_NEAR(g.Left(), 100 + 40 / z * 0.75, 0.5);
    EXPECT_NEAR(g.Top(), 100 + 20 / z * 0.75, 0.5);
}

struct RangeCase
{
    const char* what;
    std::function<bool(ShapeRange)> set;
    std::function<double(Shape)> get;
    double expected;
};

TEST_F(GroupsTest, AShapeRangeFormatsEveryShapeInIt)
{
    const RangeCase cases[] = {
        {"Line.Visible", [](ShapeRange r) { return r.Line().Visible(False); },
         [](Shape s) { return s.Line().Visible(); }, False},
        {"Line.Weight", [](ShapeRange r) { return r.Line().Weight(1.2); },
         [](Shape s) { return s.Line().Weight(); }, 1.2},
        {"Line.DashStyle", [](ShapeRange r) { return r.Line().DashStyle(msoLineDash); },
         [](Shape s) { return s.Line().DashStyle(); }, msoLineDash},
        {"Line.Transparency", [](ShapeRange r) { return r.Line().Transparency(0.5); },
         [](Shape s) { return s.Line().Transparency(); }, 0.5},
        {"EndArrowheadStyle", [](ShapeRange r) { return r.Line().EndArrowheadStyle(msoArrowheadOpen); },
         [](Shape s) { return s.Line().EndArrowheadStyle(); }, msoArrowheadOpen},
        {"BeginArrowheadLength",
         [](ShapeRange r) {
             return r.Line().BeginArrowheadStyle(msoArrowheadTriangle) &&
                    r.Line().BeginArrowheadLength(msoArrowheadShort);
         },
         [](Shape s) { return s.Line().BeginArrowheadLength(); }, msoArrowheadShort},
        {"BeginArrowheadWidth",
         [](ShapeRange r) {
             return r.Line().BeginArrowheadStyle(msoArrowheadOval) &&
                    r.Line().BeginArrowheadWidth(msoArrowheadNarrow);
         },
         [](Shape s) { return s.Line().BeginArrowheadWidth(); }, msoArrowheadNarrow},
        {"Fill.Visible", [](ShapeRange r) { return r.Fill().Visible(False); },
         [](Shape s) { return s.Fill().Visible(); }, False},
        {"Fill.Transparency", [](ShapeRange r) { return r.Fill().Transparency(0.25); },
         [](Shape s) { return s.Fill().Transparency(); }, 0.25},
        {"Rotation", [](ShapeRange r) { return r.Rotation(45); }, [](Shape s) { return s.Rotation(); }, 45},
        {"Flip", [](ShapeRange r) { return r.Flip(msoFlipVertical); },
         [](Shape s) { return double(s.data().flipV); }, 1},
        {"Visible", [](ShapeRange r) { return r.Visible(False); }, [](Shape s) { return s.Visible(); },
         False},
        {"IncrementLeft", [](ShapeRange r) { return r.IncrementLeft(152); }, [](Shape s) { return s.Left(); },
         162},
        {"IncrementTop", [](ShapeRange r) { return r.IncrementTop(-5); }, [](Shape s) { return s.Top(); },
         15},
        {"Width", [](ShapeRange r) { return r.Width(33); }, [](Shape s) { return s.Width(); }, 33},
        {"Height", [](ShapeRange r) { return r.Height(44); }, [](Shape s) { return s.Height(); }, 44},
        {"RelativeHorizontalPosition",
         [](ShapeRange r) { return r.RelativeHorizontalPosition(wdRelativeHorizontalPositionColumn); },
         [](Shape s) { return s.RelativeHorizontalPosition(); }, wdRelativeHorizontalPositionColumn},
        {"RelativeVerticalPosition",
         [](ShapeRange r) { return r.RelativeVerticalPosition(wdRelativeVerticalPositionParagraph); },
         [](Shape s) { return s.RelativeVerticalPosition(); }, wdRelativeVerticalPositionParagraph},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        Document d = app->Documents().Add();
        const QStringList names = {d.Shapes().AddShape(msoShapeOval, 10, 20, 20, 20).Name(),
                                   d.Shapes().AddShape(msoShapeRectangle, 10, 20, 30, 30).Name()};
        ASSERT_TRUE(c.set(d.Shapes().Range(names))) << app->LastError().toStdString();
        d = Reopen(d);
        for (int i = 1; i <= 2; ++i)
            EXPECT_NEAR(c.get(d.Shapes().Item(i)), c.expected, 1e-6) << i;
        d.Close(wdDoNotSaveChanges);
    }
    // The selection's range is the same object: the name of one, and moves refused past Word's range.
    Document d = app->Documents().Add();
    Shape s = d.Shapes().AddShape(msoShapeOval, 10, 20, 20, 20);
    ASSERT_TRUE(s.Select());
    ASSERT_TRUE(app->Selection().ShapeRange().Name(QStringLiteral("圆")));
    EXPECT_EQ(s.Name(), QStringLiteral("圆"));
    EXPECT_FALSE(app->Selection().ShapeRange().IncrementLeft(1e9));
    EXPECT_FALSE(app->Selection().ShapeRange().Width(1e9));
    EXPECT_NEAR(s.Left(), 10, 1e-9);
    EXPECT_NEAR(s.Width(), 20, 1e-9);
}

TEST_F(GroupsTest, ASelectedTextBoxTakesTheTypingAndTheTextSettings)
{
    Document d = app->Documents().Add();
    d.Content().Text("正文");
    Shape box = d.Shapes().AddTextbox(msoTextOrientationHorizontal, 100, 100, 120, 40);
    ASSERT_TRUE(box.Select());
    Selection sel = app->Selection();
    sel.Font().Size(12);
    ASSERT_TRUE(sel.TypeText(QStringLiteral("氧化铜")));
    ParagraphFormat pf = sel.ParagraphFormat();
    pf.LineUnitBefore(0);
    pf.LineUnitAfter(0);
    pf.AutoAdjustRightIndent(True);
    pf.DisableLineHeightGrid(True);
    pf.FarEastLineBreakControl(True);
    pf.Alignment(wdAlignParagraphCenter);
    ASSERT_TRUE(sel.ShapeRange().Line().Visible(False));
    ASSERT_TRUE(sel.ShapeRange().ZOrder(msoSendToBack));
    EXPECT_EQ(d.Content().Text().remove(QChar(1)), QStringLiteral("正文\r"));
    EXPECT_EQ(d.Paragraphs().Item(1).Range().ParagraphFormat().Alignment(), wdAlignParagraphJustify);
    EXPECT_EQ(sel.Font().Size(), 12);
    EXPECT_EQ(pf.DisableLineHeightGrid(), True);
    EXPECT_EQ(pf.Alignment(), wdAlignParagraphCenter);
    const QString path = dataPath() + "/文本框.docx";
    ASSERT_TRUE(d.SaveAs(path));
    const QString xml = DocumentXml(path);
    for (const char* part : {"<w:snapToGrid w:val=\"0\"/>", "<w:kinsoku w:val=\"1\"/>",
                             "<w:jc w:val=\"center\"/>", "<w:sz w:val=\"24\"/>", "w:beforeLines=\"0\""})
        EXPECT_TRUE(xml.contains(QLatin1String(part))) << part;
    d.Close();
    d = app->Documents().Open(path);
    const ShapeData r = d.Shapes().Item(1).data();
    EXPECT_EQ(r.text, QStringLiteral("氧化铜"));
    EXPECT_EQ(r.textSize, 12);
    EXPECT_EQ(r.textAlign, wdAlignParagraphCenter);
    EXPECT_TRUE(r.textPara.set);
    EXPECT_FALSE(r.textPara.snapToGrid);
    EXPECT_FALSE(r.line.visible);
}

struct FlagCase
{
    const char* what;
    std::function<void(ParagraphFormat, int)> set;
    std::function<int(ParagraphFormat)> get;
    const char* element;
    int dflt;
};

TEST_F(GroupsTest, EastAsianParagraphSwitchesComeBackThroughASave)
{
    const FlagCase cases[] = {
        {"AutoAdjustRightIndent", [](ParagraphFormat p, int v) { p.AutoAdjustRightIndent(v); },
         [](ParagraphFormat p) { return p.AutoAdjustRightIndent(); }, "adjustRightInd", True},
        {"DisableLineHeightGrid", [](ParagraphFormat p, int v) { p.DisableLineHeightGrid(v); },
         [](ParagraphFormat p) { return p.DisableLineHeightGrid(); }, "snapToGrid", False},
        {"FarEastLineBreakControl", [](ParagraphFormat p, int v) { p.FarEastLineBreakControl(v); },
         [](ParagraphFormat p) { return p.FarEastLineBreakControl(); }, "kinsoku", True},
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.what);
        Document d = app->Documents().Add();
        d.Content().Text("一\r二");
        EXPECT_EQ(c.get(d.Content().ParagraphFormat()), c.dflt);
        const int other = c.dflt == True ? False : True;
        c.set(d.Paragraphs().Item(1).Range().ParagraphFormat(), other);
        EXPECT_EQ(c.get(d.Content().ParagraphFormat()), wdUndefined);
        const QString path = dataPath() + QStringLiteral("/%1.docx").arg(QLatin1String(c.what));
        ASSERT_TRUE(d.SaveAs(path));
        EXPECT_TRUE(DocumentXml(path).contains(QStringLiteral("<w:%1 w:val=").arg(QLatin1String(c.element))));
        d.Close();
        d = app->Documents().Open(path);
        EXPECT_EQ(c.get(d.Paragraphs().Item(1).Range().ParagraphFormat()), other);
        EXPECT_EQ(c.get(d.Paragraphs().Item(2).Range().ParagraphFormat()), c.dflt);
        // Set twice, the paragraph holds one element.
        c.set(d.Paragraphs().Item(1).Range().ParagraphFormat(), c.dflt);
        c.set(d.Paragraphs().Item(1).Range().ParagraphFormat(), other);
        ASSERT_TRUE(d.SaveAs(path));
        EXPECT_EQ(DocumentXml(path).count(QStringLiteral("<w:%1 ").arg(QLatin1String(c.element))), 1);
        d.Close(wdDoNotSaveChanges);
    }
}

TEST_F(GroupsTest, AddPictureFloatsAPictureFileAndRefusesWhatIsNoPicture)
{
    QImage img(120, 60, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QString png = dataPath() + "/图.png";
    ASSERT_TRUE(img.save(png));
    const QString jpg = dataPath() + "/图.jpg";
    ASSERT_TRUE(img.save(jpg));
    Document d = app->Documents().Add();
    d.Content().Text("一\r二");
    Shape p = d.Shapes().AddPicture(png, false, true, d.Paragraphs().Item(2).Range());
    ASSERT_FALSE(p.IsNull()) << app->LastError().toStdString();
    EXPECT_EQ(p.Type(), msoPicture);
    EXPECT_NEAR(p.Width(), 90, 1e-6);
    EXPECT_NEAR(p.Height(), 45, 1e-6);
    EXPECT_EQ(p.Anchor().Start(), d.Paragraphs().Item(2).Range().Start());
    Shape j = d.Shapes().AddPicture(jpg, false, true, 20, 30, 60, 30);
    ASSERT_FALSE(j.IsNull());
    d = Reopen(d);
    ASSERT_EQ(d.Shapes().Count(), 2);
    EXPECT_EQ(d.Shapes().Item(1).Type(), msoPicture);
    EXPECT_NEAR(d.Shapes().Item(2).Width(), 60, 1e-6);
    int media = 0;
    for (const QString& part : d.impl()->model.parts.keys())
        media += part.startsWith("word/media/");
    EXPECT_EQ(media, 2);
    // The picture shows, and converts to an inline picture.
    EXPECT_FALSE(d.impl()->model.objectImage(d.Shapes().Item(1).Id()).isNull());
    EXPECT_FALSE(d.Shapes().Item(1).ConvertToInlineShape().IsNull());

    QFile text(dataPath() + "/不是图片.png");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("这不是图片");
    text.close();
    QFile cut(dataPath() + "/半截.png");
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    QFile whole(png);
    whole.open(QIODevice::ReadOnly);
    cut.write(whole.read(30));
    cut.close();
    const struct
    {
        const char* what;
        std::function<Shape(Shapes)> add;
    } bad[] = {
        {"text named .png", [&](Shapes s) { return s.AddPicture(text.fileName()); }},
        {"truncated PNG", [&](Shapes s) { return s.AddPicture(cut.fileName()); }},
        {"missing file", [&](Shapes s) { return s.AddPicture(dataPath() + "/没有.png"); }},
        {"neither linked nor saved", [&](Shapes s) { return s.AddPicture(png, false, false); }},
        {"10^9 points wide", [&](Shapes s) { return s.AddPicture(png, false, true, 0, 0, 1e9, 10); }},
        {"placed 10^9 points off", [&](Shapes s) { return s.AddPicture(png, false, true, 1e9, 0); }},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.what);
        app->setError({});
        EXPECT_TRUE(c.add(d.Shapes()).IsNull());
        EXPECT_FALSE(app->LastError().isEmpty());
    }
    EXPECT_EQ(d.Shapes().Count(), 1);
}

TEST_F(GroupsTest, GetPointGivesTheScreenRectangleOfAShapeOrARange)
{
    Document d = app->Documents().Add();
    d.Content().Text("第一段文字");
    Shape oval = d.Shapes().AddShape(msoShapeOval, 150, 150, 75, 30);
    Window w = d.ActiveWindow();
    int l = 0, t = 0, wd = 0, ht = 0;
    app->setError({});
    EXPECT_FALSE(w.GetPoint(l, t, wd, ht, oval));
    EXPECT_FALSE(app->LastError().isEmpty());
    w.Visible(true);
    w.View().Zoom(100);
    ASSERT_TRUE(w.GetPoint(l, t, wd, ht, oval)) << app->LastError().toStdString();
    EXPECT_NEAR(wd, Application::PointsToPixels(75), 1);
    EXPECT_NEAR(ht, Application::PointsToPixels(30), 1);
    // Moved by as many points as the pixels say, it stands that much further.
    const int l0 = l, t0 = t;
    ASSERT_TRUE(oval.IncrementLeft(Application::PixelsToPoints(40)));
    ASSERT_TRUE(oval.IncrementTop(Application::PixelsToPoints(20)));
    ASSERT_TRUE(w.GetPoint(l, t, wd, ht, oval));
    EXPECT_NEAR(l - l0, 40, 1);
    EXPECT_NEAR(t - t0, 20, 1);
    // The centre of that rectangle is on the oval in the window's page view.
    auto* win = qobject_cast<WordWindow*>(d.impl()->window.data());
    ASSERT_NE(win, nullptr);
    auto* page = win->findChild<PageView*>();
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(page->viewport(), Qt::LeftButton, {},
                      page->viewport()->mapFromGlobal(QPoint(l + wd / 2, t + ht / 2)));
    EXPECT_EQ(app->Selection().Type(), wdSelectionShape);
    // A range: its text's rectangle, one line high, the wider the longer.
    int rl = 0, rt = 0, rw = 0, rh = 0, sl = 0, st = 0, sw = 0, sh = 0;
    ASSERT_TRUE(w.GetPoint(rl, rt, rw, rh, d.Range(0, 4)));
    ASSERT_TRUE(w.GetPoint(sl, st, sw, sh, d.Range(0, 2)));
    EXPECT_GT(rw, sw);
    EXPECT_EQ(rt, st);
    EXPECT_GT(rh, 5);
    // Another document's shape is not in this window.
    Document other = app->Documents().Add();
    Shape elsewhere = other.Shapes().AddShape(msoShapeOval, 0, 0, 10, 10);
    EXPECT_FALSE(w.GetPoint(l, t, wd, ht, elsewhere));
    EXPECT_NEAR(Application::PixelsToPoints(Application::PointsToPixels(72)), 72, 1e-9);
}

using wordtest::DrawEverything;

TEST_F(GroupsTest, LibreOfficeOpensEveryShapeAndTheGroupInPlace)
{
    if (FindSoffice().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    Document d = DrawEverything(app);
    ASSERT_EQ(d.Shapes().Count(), 8);
    const QString fodt = ThroughLibreOffice(d, "组合绘图.docx");
    const QString file = dataPath() + "/组合绘图.docx";
    QString err;
    EXPECT_TRUE(fodt.contains(QStringLiteral("文本框内容")));
    EXPECT_TRUE(fodt.contains(QStringLiteral("图注")));
    EXPECT_TRUE(fodt.contains("draw:marker-end"));
    EXPECT_TRUE(fodt.contains("draw:marker-start"));
    // The group is one draw:g holding its five shapes.
    const qsizetype g = fodt.indexOf("<draw:g ");
    ASSERT_GE(g, 0) << fodt.toStdString();
    EXPECT_TRUE(fodt.mid(g, fodt.indexOf('>', g) - g).contains(QStringLiteral("组合图")));
    const QString inside = fodt.mid(g, fodt.indexOf("</draw:g>", g) - g);
    int members = 0;
    for (const char* tag : {"<draw:custom-shape", "<draw:line", "<draw:frame", "<draw:rect", "<draw:ellipse",
                            "<draw:path", "<draw:polyline"})
        members += int(inside.count(QLatin1String(tag)));
    EXPECT_EQ(members, 5) << inside.toStdString();
    // The group stands where it was made.
    const auto points = wordtest::OdfPoints;
    const qsizetype first = inside.indexOf("svg:x=");
    ASSERT_GE(first, 0);
    EXPECT_NEAR(points(inside.mid(first - 1, 40), "svg:x"), 100, 1.5);
    // And on a rendered page the figures are drawn, not blank.
    QString png;
    ASSERT_TRUE(ConvertWithSoffice(file, dataPath(), "png", &png, &err)) << err.toStdString();
    const QImage page(png);
    ASSERT_FALSE(page.isNull());
    const double sx = page.width() / 595.3, sy = page.height() / 841.9;
    EXPECT_GT(DarkPixels(page, QRectF(100 * sx, 100 * sy, 120 * sx, 120 * sy).toRect()), 100);
    EXPECT_GT(DarkPixels(page, QRectF(300 * sx, 420 * sy, 180 * sx, 60 * sy).toRect()), 50);
}

TEST_F(GroupsTest, ADrawingLibreOfficeSavedReadsBackWithItsGroup)
{
    if (FindSoffice().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    Document d = DrawEverything(app);
    const QString file = dataPath() + "/原图.docx";
    ASSERT_TRUE(d.SaveAs(file));
    d.Close();
    QDir(dataPath()).mkdir("lo");
    QString out, err;
    ASSERT_TRUE(ConvertWithSoffice(file, dataPath() + "/lo", "docx:MS Word 2007 XML", &out, &err))
        << err.toStdString();
    d = app->Documents().Open(out);
    ASSERT_FALSE(d.IsNull());
    EXPECT_EQ(d.Shapes().Count(), 8);
    int groups = 0;
    for (const Shape& s : d.Shapes())
        if (s.Type() == msoGroup) {
            ++groups;
            const ShapeData g = s.data();
            ASSERT_EQ(g.members.size(), 5u);
            EXPECT_EQ(g.members[0].text, QStringLiteral("图注"));
            EXPECT_EQ(g.members[1].line.end.style, msoArrowheadOpen);
            EXPECT_NEAR(s.Left(), 100, 1);
            EXPECT_NEAR(s.Top(), 100, 1);
        }
    EXPECT_EQ(groups, 1);
}

TEST_F(GroupsTest, TheDrawingBoardsCallsOnTheApplicationWindowAndClipboard)
{
    // Complex-script size as the file gives it.
    const QString file = dataPath() + "/字号.docx";
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(wordtest::Docx("<w:p><w:r><w:rPr><w:sz w:val=\"24\"/><w:szCs w:val=\"28\"/></w:rPr>"
                               "<w:t>字号</w:t></w:r></w:p><w:p><w:r><w:t>默认</w:t></w:r></w:p>"));
    }
    Document d = app->Documents().Open(file);
    ASSERT_FALSE(d.IsNull());
    EXPECT_EQ(d.Paragraphs().Item(1).Range().Font().Size(), 12);
    EXPECT_EQ(d.Paragraphs().Item(1).Range().Font().SizeBi(), 14);
    EXPECT_EQ(d.Paragraphs().Item(2).Range().Font().SizeBi(), d.Paragraphs().Item(2).Range().Font().Size());
    EXPECT_EQ(d.Content().Font().SizeBi(), wdUndefined);
    Window w = d.ActiveWindow();
    EXPECT_EQ(w.View().SplitSpecial(), 0);
    app->Activate(); // hidden: nothing to bring forward
    w.Visible(true);
    app->Activate();
    EXPECT_TRUE(w.Visible());
    // The window's selection is the document's; pasting through it lands in the document.
    Document from = app->Documents().Add();
    Shape g = from.Shapes().Range(DrawFigure(from)).Group();
    ASSERT_TRUE(g.Select());
    ASSERT_TRUE(app->Selection().Copy()) << app->LastError().toStdString();
    d.Activate();
    d.Paragraphs().Item(2).Range().Select();
    EXPECT_EQ(w.Selection().Start(), app->Selection().Start());
    app->Options().ReplaceSelection(false);
    ASSERT_TRUE(w.Selection().Paste()) << app->LastError().toStdString();
    app->Options().ReplaceSelection(true);
    EXPECT_EQ(d.Paragraphs().Item(2).Range().Text().remove(QChar(1)), QStringLiteral("默认\r"));
    ASSERT_EQ(d.Shapes().Count(), 1);
    EXPECT_EQ(d.Shapes().Item(1).data().members.size(), 5u);
    // A paragraph copied as a picture pastes at the start as one inline picture.
    ASSERT_TRUE(d.Paragraphs().Item(1).Range().CopyAsPicture());
    ASSERT_TRUE(d.Range(0, 0).Paste());
    EXPECT_EQ(d.InlineShapes().Count(), 1);
}

TEST_F(GroupsTest, AFigureIsGroupedWrappedAndCentredOnTheCursorAsTheDrawingBoardDoesIt)
{
    Document d = app->Documents().Add();
    d.Content().Text("正文");
    Window w = d.ActiveWindow();
    w.Visible(true);
    QStringList names = DrawFigure(d);
    // The figure's last shape is selected; it is shifted and dashed, then everything grouped.
    ASSERT_TRUE(d.Shapes().Item(d.Shapes().Count()).Select());
    ShapeRange working = app->Selection().ShapeRange();
    ASSERT_TRUE(working.Line().DashStyle(msoLineDash));
    ASSERT_TRUE(working.Left(working.Left() + 152));
    names << working.Name();
    ASSERT_TRUE(d.Shapes().Range(names).Group().Select());
    // Wrapping set through the range taken before grouping is the group's.
    WrapFormat wrap = working.WrapFormat();
    ASSERT_TRUE(wrap.AllowOverlap(True));
    ASSERT_TRUE(wrap.Side(wdWrapBoth));
    ASSERT_TRUE(wrap.DistanceTop(Application::CentimetersToPoints(0)));
    ASSERT_TRUE(wrap.DistanceLeft(Application::CentimetersToPoints(0.32)));
    ASSERT_TRUE(wrap.Type(wdWrapSquare)) << app->LastError().toStdString();
    Shape g = d.Shapes().Item(d.Shapes().Count());
    EXPECT_EQ(g.Type(), msoGroup);
    EXPECT_EQ(g.WrapFormat().Type(), wdWrapSquare);
    EXPECT_NEAR(g.WrapFormat().DistanceLeft(), Application::CentimetersToPoints(0.32), 1e-9);
    EXPECT_NEAR(g.Width(), 272, 1e-6); // the sine curve moved 152 points right
    // Centred on the mouse cursor, measured from the group's place on the screen.
    int l = 0, t = 0, wd = 0, ht = 0;
    ASSERT_TRUE(w.GetPoint(l, t, wd, ht, g));
    const QPoint cursor(l + 200, t + 120);
    ASSERT_TRUE(g.Left(Application::PixelsToPoints(float(cursor.x() - l)) - g.Width() / 2));
    ASSERT_TRUE(g.Top(Application::PixelsToPoints(float(cursor.y() - t)) - g.Height() / 2));
    EXPECT_NEAR(g.Left(), 150 - 136, 1e-3);
    EXPECT_NEAR(g.Top(), 90 - 60, 1e-3);
    EXPECT_EQ(d.Shapes().Count(), 1);
}

// A floating group as a file may carry it: `inner` inside wpg:wgp.
QString AnchoredGroup(const QString& inner, const QString& xfrm)
{
    return "<w:p><w:r><w:drawing><wp:anchor distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\" simplePos=\"0\" "
           "relativeHeight=\"5\" behindDoc=\"0\" locked=\"0\" layoutInCell=\"1\" allowOverlap=\"1\">"
           "<wp:simplePos x=\"0\" y=\"0\"/><wp:positionH relativeFrom=\"page\"><wp:posOffset>12700"
           "</wp:posOffset></wp:positionH><wp:positionV relativeFrom=\"page\"><wp:posOffset>12700"
           "</wp:posOffset></wp:positionV><wp:extent cx=\"1270000\" cy=\"1270000\"/><wp:wrapNone/>"
           "<wp:docPr id=\"1\" name=\"G\"/><a:graphic><a:graphicData "
           "uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingGroup\"><wpg:wgp "
           "xmlns:wpg=\"http://schemas.microsoft.com/office/word/2010/wordprocessingGroup\" "
           "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\"><wpg:cNvGrpSpPr/>"
           "<wpg:grpSpPr>" +
           xfrm + "</wpg:grpSpPr>" + inner +
           "</wpg:wgp></a:graphicData></a:graphic></wp:anchor></w:drawing></w:r></w:p>";
}

QString Oval(int i)
{
    return QStringLiteral(
               "<wps:wsp><wps:cNvPr id=\"%1\" name=\"O%1\"/><wps:cNvSpPr/><wps:spPr><a:xfrm><a:off "
               "x=\"%2\" y=\"0\"/><a:ext cx=\"12700\" cy=\"12700\"/></a:xfrm><a:prstGeom "
               "prst=\"ellipse\"><a:avLst/></a:prstGeom></wps:spPr><wps:bodyPr/></wps:wsp>")
        .arg(i + 2)
        .arg(i * 100);
}

TEST_F(GroupsTest, HostileGroupsInAFileStayBoundedAndAreKeptAsTheyCame)
{
    const QString xfrm =
        "<a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"1270000\" cy=\"1270000\"/><a:chOff x=\"0\" "
        "y=\"0\"/><a:chExt cx=\"1270000\" cy=\"1270000\"/></a:xfrm>";
    QString deep = Oval(0) + Oval(1);
    for (int i = 0; i < 20; ++i)
        deep = "<wpg:grpSp><wpg:cNvPr id=\"9\" name=\"n\"/><wpg:cNvGrpSpPr/><wpg:grpSpPr>" + xfrm +
               "</wpg:grpSpPr>" + deep + "</wpg:grpSp>";
    QString many;
    for (int i = 0; i < 10001; ++i)
        many += Oval(i);
    const struct
    {
        const char* what;
        QString body;
        bool drawn; // read as our group, or kept as it came
        double width;
    } cases[] = {
        {"plain", AnchoredGroup(Oval(0) + Oval(1), xfrm), true, 100},
        {"nested too deep", AnchoredGroup(deep, xfrm), false, 100},
        {"too many members", AnchoredGroup(many, xfrm), false, 100},
        {"no members", AnchoredGroup({}, xfrm), false, 100},
        {"a picture member", AnchoredGroup(Oval(0) + "<pic:pic/>", xfrm), false, 100},
        {"sizes of 10^9 points",
         AnchoredGroup(Oval(0) + Oval(1),
                       "<a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"12700000000000000\" cy=\"1\"/><a:chOff "
                       "x=\"-9e300\" y=\"nan\"/><a:chExt cx=\"0\" cy=\"-5\"/></a:xfrm>"),
         true, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Document d = OpenBody(app, dataPath() + "/敌意.docx", c.body);
        ASSERT_FALSE(d.IsNull());
        ASSERT_EQ(d.Shapes().Count(), 1);
        Shape g = d.Shapes().Item(1);
        EXPECT_EQ(g.Type(), msoGroup);
        EXPECT_EQ(!g.data().geometry.isEmpty(), c.drawn);
        EXPECT_NEAR(g.Width(), c.width, 1e-6);
        for (const ShapeData& m : g.data().members) {
            EXPECT_TRUE(std::isfinite(m.left) && std::isfinite(m.top));
            EXPECT_LE(std::abs(m.left), 1e6);
        }
        PageView page(d.impl(), nullptr);
        page.resize(400, 300);
        page.viewport()->grab();
        // Saved again, what came stays.
        d = Reopen(d);
        EXPECT_EQ(d.Shapes().Count(), 1);
        d.Close(wdDoNotSaveChanges);
    }
}

TEST_F(GroupsTest, ShapesWrappedInAChoiceWithAFallbackAreReadAsShapes)
{
    const QString xfrm = "<a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"1270000\" cy=\"1270000\"/></a:xfrm>";
    const QString group = AnchoredGroup(Oval(0) + Oval(1), xfrm);
    // The run of the group's paragraph, its drawing put in a choice with a VML fallback.
    const auto choice = [](const QString& para) {
        const qsizetype a = para.indexOf("<w:drawing>"), b = para.indexOf("</w:drawing>") + 12;
        return para.left(a) +
               "<mc:AlternateContent "
               "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">"
               "<mc:Choice Requires=\"wpg\">" +
               para.mid(a, b - a) +
               "</mc:Choice><mc:Fallback><w:pict><v:rect style=\"width:10pt;height:10pt\"/></w:pict>"
               "</mc:Fallback></mc:AlternateContent>" +
               para.mid(b);
    };
    // A picture in place of the group.
    const qsizetype from = group.indexOf("<a:graphicData"), to = group.indexOf("</a:graphicData>") + 16;
    const QString picture = group.left(from) +
                            "<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
                            "<pic:pic><x:keep/></pic:pic></a:graphicData>" +
                            group.mid(to);
    const struct
    {
        const char* what;
        QString body;
        int shapes, type;
    } cases[] = {
        {"a group", choice(group), 1, msoGroup},
        {"a picture is kept as it came", choice(picture), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Document d = OpenBody(app, dataPath() + "/选择.docx", c.body);
        ASSERT_FALSE(d.IsNull());
        ASSERT_EQ(d.Shapes().Count(), c.shapes);
        if (c.shapes) {
            EXPECT_EQ(d.Shapes().Item(1).Type(), c.type);
            EXPECT_EQ(d.Shapes().Item(1).data().members.size(), 2u);
        }
        const QString path = dataPath() + "/选择2.docx";
        ASSERT_TRUE(d.SaveAs(path));
        // Unchanged, the choice goes back with its fallback.
        EXPECT_TRUE(DocumentXml(path).contains("mc:Fallback"));
        d.Close(wdDoNotSaveChanges);
    }
}

} // namespace
