// Drawn floating shapes: text boxes, lines, rectangles, ovals and arcs, their outline, fill and
// placement, through a save, in LibreOffice and on screen.
#include "platform/word/docimpl.h"
#include "platform/word/docx.h"
#include "platform/word/pageview.h"
#include "platform/word/shapes.h"
#include "platform/word/shapexml.h"
#include "platform/word/tests/pixels.h"
#include "platform/word/tests/saving_fixture.h"
#include "platform/word/view.h"
#include "platform/word/word.h"
#include "tests/harness/harness.h"

#include <QFile>
#include <QTest>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

using namespace word;

namespace {

using DrawingTest = wordtest::SavingTest;

struct AddCase
{
    const char* what;
    std::function<Shape(Shapes)> add;
    int type, autoShape;
    const char* namePrefix;
    double left, top, width, height;
    bool flipH, flipV;
};

TEST_F(DrawingTest, AddedShapesKeepTypeNamePlaceAndSizeThroughASave)
{
    const AddCase cases[] = {
        {"text box", [](Shapes s) { return s.AddTextbox(1, 10, 20, 150, 40); }, msoTextBox, msoShapeRectangle,
         "Text Box ", 10, 20, 150, 40, false, false},
        {"line", [](Shapes s) { return s.AddLine(10, 30, 110, 80); }, msoLine, 0, "Straight Connector ", 10,
         30, 100, 50, false, false},
        {"line drawn backwards", [](Shapes s) { return s.AddLine(110, 80, 10, 30); }, msoLine, 0,
         "Straight Connector ", 10, 30, 100, 50, true, true},
        {"horizontal line", [](Shapes s) { return s.AddLine(0, 50, 200, 50); }, msoLine, 0,
         "Straight Connector ", 0, 50, 200, 0, false, false},
        {"thin rectangle", [](Shapes s) { return s.AddShape(1, 108, 81, 200, 2.3); }, msoAutoShape,
         msoShapeRectangle, "Rectangle ", 108, 81, 200, 2.3, false, false},
        {"oval", [](Shapes s) { return s.AddShape(9, 130, 150, 20, 20); }, msoAutoShape, msoShapeOval,
         "Oval ", 130, 150, 20, 20, false, false},
        {"arc", [](Shapes s) { return s.AddShape(25, 150, 140, 40, 40); }, msoAutoShape, msoShapeArc, "Arc ",
         150, 140, 40, 40, false, false},
    };
    for (const AddCase& c : cases) {
        SCOPED_TRACE(c.what);
        Document d = app->Documents().Add();
        Shape s = c.add(d.Shapes());
        ASSERT_FALSE(s.IsNull()) << app->LastError().toStdString();
        const QString name = s.Name();
        EXPECT_TRUE(name.startsWith(c.namePrefix)) << name.toStdString();
        d = Reopen(d);
        ASSERT_EQ(d.Shapes().Count(), 1);
        Shape r = d.Shapes().Item(1);
        EXPECT_EQ(r.Type(), c.type);
        EXPECT_EQ(r.AutoShapeType(), c.autoShape);
        EXPECT_EQ(r.Name(), name);
        EXPECT_NEAR(r.Left(), c.left, 0.01);
        EXPECT_NEAR(r.Top(), c.top, 0.01);
        EXPECT_NEAR(r.Width(), c.width, 0.01);
        EXPECT_NEAR(r.Height(), c.height, 0.01);
        EXPECT_EQ(r.RelativeHorizontalPosition(), wdRelativeHorizontalPositionPage);
        EXPECT_EQ(r.RelativeVerticalPosition(), wdRelativeVerticalPositionPage);
        EXPECT_EQ(r.WrapFormat().Type(), wdWrapFront);
        EXPECT_EQ(r.data().flipH, c.flipH);
        EXPECT_EQ(r.data().flipV, c.flipV);
        d.Close(wdDoNotSaveChanges);
    }
}

TEST_F(DrawingTest, ShapesAnchorToTheGivenParagraphAndMeasureFromIt)
{
    Document d = app->Documents().Add();
    d.Content().Text("第一段\r第二段");
    Shape s = d.Shapes().AddShape(1, 5, 6, 30, 20, d.Paragraphs().Item(2).Range());
    ASSERT_FALSE(s.IsNull());
    EXPECT_EQ(s.Anchor().Start(), d.Paragraphs().Item(2).Range().Start());
    EXPECT_EQ(s.RelativeHorizontalPosition(), wdRelativeHorizontalPositionColumn);
    EXPECT_EQ(s.RelativeVerticalPosition(), wdRelativeVerticalPositionParagraph);
}

TEST_F(DrawingTest, TextBoxTextComesBackWithItsParagraphs)
{
    Document d = app->Documents().Add();
    Shape box = d.Shapes().AddTextbox(msoTextOrientationHorizontal, 0, 0, 120, 60);
    EXPECT_EQ(box.TextFrame().HasText(), False);
    ASSERT_TRUE(box.TextFrame().TextRange().Text("甲 <b>&\n乙"));
    d = Reopen(d);
    Shape r = d.Shapes().Item(1);
    EXPECT_EQ(r.TextFrame().TextRange().Text(), QStringLiteral("甲 <b>&\r乙"));
    EXPECT_EQ(r.TextFrame().HasText(), True);
    // Only text boxes take text.
    Shape oval = d.Shapes().AddShape(msoShapeOval, 0, 0, 10, 10);
    EXPECT_FALSE(oval.TextFrame().TextRange().Text("x"));
    EXPECT_FALSE(app->LastError().isEmpty());
}

struct FormatCase
{
    const char* what;
    std::function<bool(Shape)> set;
    std::function<double(Shape)> get;
    double expected;
};

TEST_F(DrawingTest, FormattingIsReadBackBeforeAndAfterASave)
{
    const FormatCase cases[] = {
        {"Line.Visible", [](Shape s) { return s.Line().Visible(False); },
         [](Shape s) { return s.Line().Visible(); }, False},
        {"Line.Weight", [](Shape s) { return s.Line().Weight(1.2); },
         [](Shape s) { return s.Line().Weight(); }, 1.2},
        {"Line.DashStyle", [](Shape s) { return s.Line().DashStyle(msoLineDash); },
         [](Shape s) { return s.Line().DashStyle(); }, msoLineDash},
        {"Line.DashStyle long dash dot", [](Shape s) { return s.Line().DashStyle(msoLineLongDashDot); },
         [](Shape s) { return s.Line().DashStyle(); }, msoLineLongDashDot},
        {"Line.Transparency", [](Shape s) { return s.Line().Transparency(0.25); },
         [](Shape s) { return s.Line().Transparency(); }, 0.25},
        {"BeginArrowheadStyle", [](Shape s) { return s.Line().BeginArrowheadStyle(msoArrowheadOpen); },
         [](Shape s) { return s.Line().BeginArrowheadStyle(); }, msoArrowheadOpen},
        {"BeginArrowheadLength",
         [](Shape s) {
             return s.Line().BeginArrowheadStyle(msoArrowheadTriangle) &&
                    s.Line().BeginArrowheadLength(msoArrowheadShort);
         },
         [](Shape s) { return s.Line().BeginArrowheadLength(); }, msoArrowheadShort},
        {"BeginArrowheadWidth",
         [](Shape s) {
             return s.Line().BeginArrowheadStyle(msoArrowheadTriangle) &&
                    s.Line().BeginArrowheadWidth(msoArrowheadWide);
         },
         [](Shape s) { return s.Line().BeginArrowheadWidth(); }, msoArrowheadWide},
        {"EndArrowheadStyle", [](Shape s) { return s.Line().EndArrowheadStyle(msoArrowheadStealth); },
         [](Shape s) { return s.Line().EndArrowheadStyle(); }, msoArrowheadStealth},
        {"EndArrowheadLength",
         [](Shape s) {
             return s.Line().EndArrowheadStyle(msoArrowheadOpen) &&
                    s.Line().EndArrowheadLength(msoArrowheadLong);
         },
         [](Shape s) { return s.Line().EndArrowheadLength(); }, msoArrowheadLong},
        {"EndArrowheadWidth",
         [](Shape s) {
             return s.Line().EndArrowheadStyle(msoArrowheadOpen) &&
                    s.Line().EndArrowheadWidth(msoArrowheadNarrow);
         },
         [](Shape s) { return s.Line().EndArrowheadWidth(); }, msoArrowheadNarrow},
        {"Fill.Visible", [](Shape s) { return s.Fill().Visible(False); },
         [](Shape s) { return s.Fill().Visible(); }, False},
        {"Fill.Transparency", [](Shape s) { return s.Fill().Visible(True) && s.Fill().Transparency(0.5); },
         [](Shape s) { return s.Fill().Transparency(); }, 0.5},
        {"Rotation", [](Shape s) { return s.Rotation(45); }, [](Shape s) { return s.Rotation(); }, 45},
        {"Rotation past a turn", [](Shape s) { return s.Rotation(-30); },
         [](Shape s) { return s.Rotation(); }, 330},
        {"Flip", [](Shape s) { return s.Flip(msoFlipVertical); },
         [](Shape s) { return double(s.data().flipV); }, 1},
        {"Flip twice", [](Shape s) { return s.Flip(msoFlipHorizontal) && s.Flip(msoFlipHorizontal); },
         [](Shape s) { return double(s.data().flipH); }, 0},
        {"arc start angle", [](Shape s) { return s.Adjustments().Item(1, 180); },
         [](Shape s) { return s.Adjustments().Item(1); }, 180},
        {"arc end angle", [](Shape s) { return s.Adjustments().Item(2, -45); },
         [](Shape s) { return s.Adjustments().Item(2); }, -45},
        {"ZOrder behind text", [](Shape s) { return s.ZOrder(msoSendBehindText); },
         [](Shape s) { return s.WrapFormat().Type(); }, wdWrapBehind},
        {"Name and Visible", [](Shape s) { return s.Name(QStringLiteral("Text 甲")) && s.Visible(False); },
         [](Shape s) { return double(s.Name() == QStringLiteral("Text 甲") && s.Visible() == False); }, 1},
        {"IncrementLeft", [](Shape s) { return s.IncrementLeft(152); }, [](Shape s) { return s.Left(); },
         162},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.what);
        Document d = app->Documents().Add();
        Shape s = d.Shapes().AddShape(msoShapeArc, 10, 10, 50, 50);
        ASSERT_TRUE(c.set(s)) << app->LastError().toStdString();
        EXPECT_NEAR(c.get(s), c.expected, 1e-6);
        d = Reopen(d);
        EXPECT_NEAR(c.get(d.Shapes().Item(1)), c.expected, 1e-3);
        d.Close(wdDoNotSaveChanges);
    }
}

TEST_F(DrawingTest, ZOrderMovesAShapeThroughTheLayer)
{
    Document d = app->Documents().Add();
    for (int i = 0; i < 3; ++i)
        d.Shapes().AddShape(msoShapeRectangle, 10 * i, 0, 10, 10).Name(QStringLiteral("R%1").arg(i));
    const auto order = [&] {
        QString o;
        for (const Shape& s : d.Shapes())
            o += s.Name();
        return o;
    };
    ASSERT_EQ(order(), "R0R1R2");
    const struct
    {
        const char* name;
        int cmd;
        const char* after;
    } steps[] = {
        {"R0", msoBringToFront, "R1R2R0"}, {"R0", msoSendToBack, "R0R1R2"},
        {"R0", msoBringForward, "R1R0R2"}, {"R2", msoSendBackward, "R1R2R0"},
        {"R1", msoSendBackward, "R1R2R0"}, {"R0", msoBringForward, "R1R2R0"},
    };
    for (const auto& st : steps) {
        ASSERT_TRUE(d.Shapes().Item(QString::fromLatin1(st.name)).ZOrder(st.cmd));
        EXPECT_EQ(order(), st.after) << st.name << " " << st.cmd;
    }
    d = Reopen(d);
    EXPECT_EQ(order(), "R1R2R0");
}

TEST_F(DrawingTest, RefusedValuesLeaveNoShapeOrTheShapeAsItWas)
{
    constexpr double kHuge = 1e9;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Document d = app->Documents().Add();
    const struct
    {
        const char* what;
        std::function<Shape(Shapes)> add;
    } adds[] = {
        {"huge box", [](Shapes s) { return s.AddShape(1, 0, 0, kHuge, kHuge); }},
        {"huge line", [](Shapes s) { return s.AddLine(0, 0, kHuge, 10); }},
        {"NaN text box", [nan](Shapes s) { return s.AddTextbox(1, nan, 0, 10, 10); }},
        {"empty rectangle", [](Shapes s) { return s.AddShape(1, 0, 0, 0, 10); }},
        {"unknown autoshape", [](Shapes s) { return s.AddShape(7, 0, 0, 10, 10); }},
        {"vertical text box", [](Shapes s) { return s.AddTextbox(5, 0, 0, 10, 10); }},
    };
    for (const auto& c : adds) {
        SCOPED_TRACE(c.what);
        app->setError({});
        EXPECT_TRUE(c.add(d.Shapes()).IsNull());
        EXPECT_FALSE(app->LastError().isEmpty());
    }
    EXPECT_EQ(d.Shapes().Count(), 0);
    Shape line = d.Shapes().AddLine(0, 0, 50, 50);
    const QString before = d.impl()->body()->toPlainText();
    const ShapeData was = line.data();
    const struct
    {
        const char* what;
        std::function<bool(Shape)> set;
    } sets[] = {
        {"weight below zero", [](Shape s) { return s.Line().Weight(-1); }},
        {"huge weight", [](Shape s) { return s.Line().Weight(kHuge); }},
        {"transparency above one", [](Shape s) { return s.Line().Transparency(2); }},
        {"dash style", [](Shape s) { return s.Line().DashStyle(99); }},
        {"arrowhead style", [](Shape s) { return s.Line().EndArrowheadStyle(0); }},
        {"arrowhead length", [](Shape s) { return s.Line().BeginArrowheadLength(4); }},
        {"fill of a line", [](Shape s) { return s.Fill().Visible(True); }},
        {"NaN rotation", [nan](Shape s) { return s.Rotation(nan); }},
        {"flip", [](Shape s) { return s.Flip(2); }},
        {"z-order", [](Shape s) { return s.ZOrder(9); }},
        {"adjustment of a line", [](Shape s) { return s.Adjustments().Item(1, 10); }},
        {"huge left", [](Shape s) { return s.Left(kHuge); }},
    };
    for (const auto& c : sets) {
        SCOPED_TRACE(c.what);
        app->setError({});
        EXPECT_FALSE(c.set(line));
        EXPECT_FALSE(app->LastError().isEmpty());
        EXPECT_EQ(FloatingShapeXml(line.data()), FloatingShapeXml(was));
    }
    // Pictures have no outline of ours; a deleted shape answers with an error.
    ASSERT_TRUE(line.Delete());
    EXPECT_FALSE(line.Line().Weight(2));
    EXPECT_FALSE(line.ZOrder(msoBringToFront));
    EXPECT_EQ(d.impl()->body()->toPlainText().size(), before.size() - 1);
}

TEST_F(DrawingTest, FileCarriesDrawingMLShapesAsWordWritesThem)
{
    Document d = app->Documents().Add();
    Shape line = d.Shapes().AddLine(10, 10, 100, 10);
    line.Line().EndArrowheadStyle(msoArrowheadOpen);
    line.Line().EndArrowheadLength(msoArrowheadShort);
    line.Line().DashStyle(msoLineDash);
    Shape box = d.Shapes().AddTextbox(1, 0, 40, 100, 30);
    box.TextFrame().TextRange().Text(QStringLiteral("文本"));
    box.Rotation(45);
    const QString path = dataPath() + "/ml.docx";
    ASSERT_TRUE(d.SaveAs(path));
    const QString xml = DocumentXml(path);
    const qsizetype anchor = xml.indexOf("<wp:anchor");
    ASSERT_GE(anchor, 0);
    const qsizetype wsp = xml.indexOf("<wps:wsp", anchor);
    EXPECT_GT(wsp, anchor);
    EXPECT_LT(wsp, xml.indexOf("</wp:anchor>", anchor));
    for (const char* part :
         {"uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\"", "<wps:cNvCnPr/>",
          "<a:prstGeom prst=\"line\">", "<a:tailEnd type=\"arrow\" w=\"med\" len=\"sm\"/>",
          "<a:prstDash val=\"dash\"/>", "<wps:cNvSpPr txBox=\"1\"/>", "<a:xfrm rot=\"2700000\">",
          "<w:txbxContent>", "<wp:wrapNone/>", "relativeFrom=\"page\""})
        EXPECT_TRUE(xml.contains(QLatin1String(part))) << part;
}

TEST_F(DrawingTest, LibreOfficeOpensTheShapesInPlace)
{
    if (FindSoffice().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    Document d = app->Documents().Add();
    d.Content().Text("绘图");
    Shape box = d.Shapes().AddTextbox(1, 100, 100, 150, 40);
    box.TextFrame().TextRange().Text(QStringLiteral("文本框内容"));
    Shape line = d.Shapes().AddLine(100, 200, 300, 200);
    line.Line().EndArrowheadStyle(msoArrowheadTriangle);
    d.Shapes().AddShape(msoShapeOval, 130, 250, 40, 40);
    d.Shapes().AddShape(msoShapeRectangle, 200, 250, 60, 30);
    for (int i = 0; i < 3; ++i)
        d.Shapes().AddShape(msoShapeArc, 150, 350 - 10 * i, 20 * (i + 1), 20 * (i + 1));
    FreeformBuilder sine = d.Shapes().BuildFreeform(msoEditingAuto, 100, 450);
    for (int i = 1; i <= 60; ++i)
        sine.AddNodes(msoSegmentCurve, msoEditingAuto, 100 + 3 * i, 450 - 30 * std::sin(i * M_PI / 15));
    ASSERT_FALSE(sine.ConvertToShape().IsNull());
    const QString fodt = ThroughLibreOffice(d, "绘图.docx");
    EXPECT_TRUE(fodt.contains(QStringLiteral("文本框内容")));
    // Eight shapes.
    int shapes = 0;
    for (const char* tag : {"<draw:custom-shape", "<draw:line", "<draw:frame", "<draw:rect", "<draw:ellipse"})
        shapes += int(fodt.count(QLatin1String(tag)));
    EXPECT_GE(shapes, 8) << fodt.toStdString();
    EXPECT_TRUE(fodt.contains("draw:marker-end")) << fodt.toStdString();
    // Each shape where it was put, in points from the page's corner.
    const auto points = wordtest::OdfPoints;
    const struct
    {
        const char* name;
        const char* xAttr;
        const char* yAttr;
        double x, y;
    } placed[] = {
        {"Text Box", "svg:x", "svg:y", 100, 100}, {"Straight Connector", "svg:x1", "svg:y1", 100, 200},
        {"Oval", "svg:x", "svg:y", 130, 250},     {"Rectangle", "svg:x", "svg:y", 200, 250},
        {"Arc", "svg:x", "svg:y", 150, 330},      {"Freeform", "svg:x", "svg:y", 100, 420},
    };
    for (const auto& p : placed) {
        SCOPED_TRACE(p.name);
        const qsizetype at = fodt.indexOf(QStringLiteral("draw:name=\"%1 ").arg(QLatin1String(p.name)));
        ASSERT_GE(at, 0);
        const qsizetype open = fodt.lastIndexOf('<', at);
        const QString tag = fodt.mid(open, fodt.indexOf('>', at) - open);
        EXPECT_NEAR(points(tag, p.xAttr), p.x, 1) << tag.toStdString();
        EXPECT_NEAR(points(tag, p.yAttr), p.y, 1) << tag.toStdString();
    }
}

// Dark pixels of a grab: the shapes' outlines on a white page.
int DarkIn(const QImage& img)
{
    return wordtest::DarkPixels(img, {}, 80);
}

TEST_F(DrawingTest, ViewsPaintTheShapesAndTheirOutlineSettings)
{
    Document d = app->Documents().Add();
    Shape rect = d.Shapes().AddShape(msoShapeRectangle, 100, 100, 100, 60);
    ASSERT_TRUE(rect.Line().Weight(3));
    PageView page(d.impl(), nullptr);
    page.resize(900, 700);
    const int shown = DarkIn(page.viewport()->grab().toImage());
    EXPECT_GT(shown, 400);
    ASSERT_TRUE(rect.Line().Visible(False));
    page.relayoutNow();
    const int hidden = DarkIn(page.viewport()->grab().toImage());
    EXPECT_LT(hidden, shown - 300);
    ASSERT_TRUE(rect.Line().Visible(True));
    ASSERT_TRUE(rect.Line().Transparency(1));
    page.relayoutNow();
    EXPECT_LT(DarkIn(page.viewport()->grab().toImage()), shown - 300);
}

TEST_F(DrawingTest, ClickingADrawnShapeOnThePageSelectsIt)
{
    Document d = app->Documents().Add();
    d.Content().Text("正文");
    d.Shapes().AddShape(msoShapeOval, 150, 200, 80, 60).Name(QStringLiteral("圆"));
    PageView page(d.impl(), nullptr);
    page.resize(900, 700);
    page.show();
    page.relayoutNow();
    ASSERT_EQ(page.pages()->shapes().size(), 1u);
    const PlacedShape& placed = page.pages()->shapes()[0];
    const QRect pr = page.pageRect(placed.page);
    const double z = pr.width() / page.pages()->pageSizePx().width();
    const QPointF c = placed.rect.center() * z + QPointF(pr.topLeft());
    QTest::mouseClick(page.viewport(), Qt::LeftButton, {}, c.toPoint());
    EXPECT_EQ(app->Selection().Type(), wdSelectionShape);
    EXPECT_EQ(app->Selection().ShapeRange().Name(), QStringLiteral("圆"));
    // Off the shape the click goes back to the text.
    QTest::mouseClick(page.viewport(), Qt::LeftButton, {}, (c + QPointF(0, 200)).toPoint());
    EXPECT_NE(app->Selection().Type(), wdSelectionShape);
}

TEST_F(DrawingTest, FreeformNodesComeBackThroughASave)
{
    Document d = app->Documents().Add();
    FreeformBuilder b = d.Shapes().BuildFreeform(msoEditingAuto, 0, 100);
    for (int i = 1; i <= 40; ++i)
        ASSERT_TRUE(b.AddNodes(msoSegmentCurve, msoEditingAuto, 5 * i, 100 - 50 * std::sin(i * M_PI / 20)));
    Shape s = b.ConvertToShape();
    ASSERT_FALSE(s.IsNull()) << app->LastError().toStdString();
    EXPECT_EQ(s.Type(), msoFreeform);
    EXPECT_NEAR(s.Left(), 0, 1e-9);
    EXPECT_NEAR(s.Top(), 50, 1e-6);
    EXPECT_NEAR(s.Width(), 200, 1e-6);
    EXPECT_NEAR(s.Height(), 100, 1e-6);
    ASSERT_TRUE(s.Line().Weight(1.5));
    d = Reopen(d);
    const ShapeData r = d.Shapes().Item(1).data();
    EXPECT_EQ(r.type, msoFreeform);
    ASSERT_EQ(r.nodes.size(), 41u);
    EXPECT_NEAR(r.nodes[10].x(), 50, 1e-3);
    EXPECT_NEAR(r.nodes[10].y(), 50 - 50 * std::sin(M_PI / 2), 1e-3);
    EXPECT_NEAR(r.line.weight, 1.5, 1e-6);
}

TEST_F(DrawingTest, FreeformsRefuseBadNodesAndStayBounded)
{
    Document d = app->Documents().Add();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        const char* what;
        std::function<bool(Shapes)> run;
    } cases[] = {
        {"bad editing type", [](Shapes s) { return !s.BuildFreeform(7, 0, 0).AddNodes(0, 0, 1, 1); }},
        {"start far off", [](Shapes s) { return !s.BuildFreeform(0, 1e9, 0).AddNodes(0, 0, 1, 1); }},
        {"bad segment type", [](Shapes s) { return !s.BuildFreeform(0, 0, 0).AddNodes(4, 0, 1, 1); }},
        {"NaN node", [nan](Shapes s) { return !s.BuildFreeform(0, 0, 0).AddNodes(0, 0, nan, 1); }},
        {"huge node", [](Shapes s) { return !s.BuildFreeform(0, 0, 0).AddNodes(0, 0, 1, -1e9); }},
        {"one node", [](Shapes s) { return s.BuildFreeform(0, 0, 0).ConvertToShape().IsNull(); }},
        {"wider than a page",
         [](Shapes s) {
             FreeformBuilder b = s.BuildFreeform(0, -1500, 0);
             return b.AddNodes(0, 0, 1500, 0) && b.ConvertToShape().IsNull();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app->setError({});
        EXPECT_TRUE(c.run(d.Shapes()));
        EXPECT_FALSE(app->LastError().isEmpty());
    }
    EXPECT_EQ(d.Shapes().Count(), 0);
    // Ten thousand nodes make a shape; the next one is refused.
    FreeformBuilder big = d.Shapes().BuildFreeform(msoEditingAuto, 0, 0);
    for (int i = 1; i < kMaxFreeformNodes; ++i)
        ASSERT_TRUE(big.AddNodes(msoSegmentLine, msoEditingAuto, i % 500, i / 20));
    EXPECT_FALSE(big.AddNodes(msoSegmentLine, msoEditingAuto, 1, 1));
    Shape s = big.ConvertToShape();
    ASSERT_FALSE(s.IsNull());
    d = Reopen(d);
    EXPECT_EQ(d.Shapes().Item(1).data().nodes.size(), size_t(kMaxFreeformNodes));
}

} // namespace
