// Inline and floating shapes, page setup, headers and footers, and the view settings.
#include "platform/word/docimpl.h"
#include "platform/word/docx.h"
#include "platform/word/pagesetup.h"
#include "platform/word/pageview.h"
#include "platform/word/shapes.h"
#include "platform/word/tests/docx_maker.h"
#include "platform/word/tests/saving_fixture.h"
#include "platform/word/view.h"
#include "platform/word/word.h"
#include "tests/harness/harness.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QToolBar>
#include <cmath>
#include <gtest/gtest.h>

using namespace word;

namespace {

constexpr const char* kImageRel =
    "<Relationship Id=\"rIdImg\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
    "Target=\"media/p.png\"/>";

using wordtest::InlinePic;

QString Para(const QString& runs)
{
    return "<w:p>" + runs + "</w:p>";
}

QString Text(const QString& t)
{
    return "<w:r><w:t>" + t + "</w:t></w:r>";
}

class ShapesTest : public wordtest::SavingTest
{
protected:
    Document Open(const QString& name, const QString& body, const QString& rels = kImageRel)
    {
        const QString p = dataPath() + "/" + name;
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(wordtest::Docx(body, rels, {{"word/media/p.png", wordtest::Png(40, 30)}}));
        f.close();
        return app->Documents().Open(p);
    }
};

TEST_F(ShapesTest, InlineShapesAreCountedAndTypedAsWordDoes)
{
    const QString ole =
        "<w:r><w:object><v:shape id=\"o1\" style=\"width:30pt;height:20pt\"><v:imagedata "
        "r:id=\"rIdImg\"/></v:shape><o:OLEObject Type=\"Embed\" ProgID=\"Equation.3\"/></w:object></w:r>";
    const QString linked =
        "<w:r><w:drawing><wp:inline><wp:extent cx=\"12700\" cy=\"12700\"/><wp:docPr id=\"9\" "
        "name=\"l\"/><a:graphic><a:graphicData "
        "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic><pic:blipFill>"
        "<a:blip r:link=\"rIdImg\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic>"
        "</wp:inline></w:drawing></w:r>";
    const QString chart =
        "<w:r><w:drawing><wp:inline><wp:extent cx=\"254000\" cy=\"254000\"/><wp:docPr id=\"8\" "
        "name=\"c\"/><a:graphic><a:graphicData "
        "uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"/></a:graphic></wp:inline>"
        "</w:drawing></w:r>";
    Document d = Open("i.docx", Para(Text("甲") + InlinePic(40, 30)) + Para(ole + linked) + Para(chart));
    ASSERT_FALSE(d.IsNull());
    InlineShapes all = d.InlineShapes();
    ASSERT_EQ(all.Count(), 4);
    const struct
    {
        int type;
        double w, h;
    } want[] = {{wdInlineShapePicture, 40, 30},
                {wdInlineShapeEmbeddedOLEObject, 30, 20},
                {wdInlineShapeLinkedPicture, 1, 1},
                {wdInlineShapeChart, 20, 20}};
    int i = 0;
    for (const InlineShape& s : all) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.Type(), want[i].type);
        EXPECT_NEAR(s.Width(), want[i].w, 0.01);
        EXPECT_NEAR(s.Height(), want[i].h, 0.01);
        ++i;
    }
    EXPECT_EQ(i, 4);
    // Collections of a range and of the selection see only what they cover.
    EXPECT_EQ(d.Paragraphs().Item(2).Range().InlineShapes().Count(), 2);
    ASSERT_TRUE(all.Item(2).Select());
    EXPECT_EQ(app->Selection().Type(), wdSelectionInlineShape);
    EXPECT_EQ(app->Selection().InlineShapes().Count(), 1);
    EXPECT_EQ(app->Selection().InlineShapes().Item(1).Type(), wdInlineShapeEmbeddedOLEObject);
    EXPECT_TRUE(all.Item(5).IsNull());
    EXPECT_TRUE(all.Item(0).IsNull());
}

TEST_F(ShapesTest, InlinePictureSizeTextAndLinkChange)
{
    Document d = Open("i.docx", Para(InlinePic(40, 30, 1, "<a:hlinkClick r:id=\"rIdImg\"/>")));
    InlineShape s = d.InlineShapes().Item(1);
    ASSERT_FALSE(s.IsNull());
    EXPECT_EQ(s.AlternativeText(), "原说明");
    EXPECT_TRUE(s.Hyperlink().Exists());
    EXPECT_TRUE(s.Width(80)); // the picture keeps its proportions
    EXPECT_NEAR(s.Height(), 60, 0.01);
    EXPECT_TRUE(s.AlternativeText(""));
    EXPECT_TRUE(s.Hyperlink().Delete());
    d = Reopen(d);
    s = d.InlineShapes().Item(1);
    EXPECT_NEAR(s.Width(), 80, 0.01);
    EXPECT_NEAR(s.Height(), 60, 0.01);
    EXPECT_EQ(s.AlternativeText(), "");
    EXPECT_FALSE(s.Hyperlink().Exists());
}

TEST_F(ShapesTest, ConvertedPictureFloatsWithSquareWrappingThroughASave)
{
    Document d = Open("f.docx", Para(Text("题目文字") + InlinePic(40, 30)) + Para(Text("下一段")));
    const QString before = d.Content().Text();
    // As the system lays pictures out: float, wrap square at the right edge.
    for (const InlineShape& is : d.InlineShapes())
        if (is.Type() == wdInlineShapePicture && is.Height() > 0) {
            EXPECT_FALSE(InlineShape(is).ConvertToShape().IsNull());
        }
    EXPECT_EQ(d.InlineShapes().Count(), 0);
    ASSERT_EQ(d.Shapes().Count(), 1);
    EXPECT_EQ(d.Content().Text(), before) << "the anchor keeps its one position";
    for (const Shape& s : d.Shapes()) {
        Shape sh = s;
        ASSERT_TRUE(sh.Select());
        EXPECT_EQ(app->Selection().Type(), wdSelectionShape);
        WrapFormat w = app->Selection().ShapeRange().WrapFormat();
        EXPECT_TRUE(w.AllowOverlap(True));
        EXPECT_TRUE(w.Side(wdWrapBoth));
        EXPECT_TRUE(w.DistanceTop(0));
        EXPECT_TRUE(w.DistanceBottom(0));
        EXPECT_TRUE(w.DistanceLeft(9.07));
        EXPECT_TRUE(w.DistanceRight(9.07));
        EXPECT_TRUE(w.Type(wdWrapSquare));
        EXPECT_TRUE(sh.Left(d.PageSetup().TextColumns().Width() - sh.Width()));
        EXPECT_TRUE(sh.Top(6));
        EXPECT_TRUE(sh.IncrementTop(-2));
        EXPECT_TRUE(sh.Name("题图"));
    }
    const double left = d.PageSetup().TextColumns().Width() - 40;
    const QString path = dataPath() + "/浮动.docx";
    ASSERT_TRUE(d.SaveAs(path));
    const QString xml = DocumentXml(path);
    EXPECT_TRUE(xml.contains("<wp:anchor")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<wp:wrapSquare wrapText=\"bothSides\"/>"));
    EXPECT_TRUE(xml.contains("relativeFrom=\"column\""));
    d.Close();
    d = app->Documents().Open(path);
    ASSERT_EQ(d.Shapes().Count(), 1);
    Shape s = d.Shapes().Item("题图");
    ASSERT_FALSE(s.IsNull());
    const struct
    {
        const char* what;
        double got, want;
    } values[] = {{"Left", s.Left(), left},
                  {"Top", s.Top(), 4},
                  {"Width", s.Width(), 40},
                  {"Height", s.Height(), 30},
                  {"Type", double(s.Type()), msoPicture},
                  {"RelH", double(s.RelativeHorizontalPosition()), wdRelativeHorizontalPositionColumn},
                  {"RelV", double(s.RelativeVerticalPosition()), wdRelativeVerticalPositionParagraph},
                  {"Wrap", double(s.WrapFormat().Type()), wdWrapSquare},
                  {"Side", double(s.WrapFormat().Side()), wdWrapBoth},
                  {"Overlap", double(s.WrapFormat().AllowOverlap()), True},
                  {"DistLeft", s.WrapFormat().DistanceLeft(), 9.07},
                  {"DistRight", s.WrapFormat().DistanceRight(), 9.07},
                  {"DistTop", s.WrapFormat().DistanceTop(), 0},
                  {"Visible", double(s.Visible()), True}};
    for (const auto& v : values)
        EXPECT_NEAR(v.got, v.want, 0.01) << v.what;
    EXPECT_EQ(d.Content().Text(), before);
}

TEST_F(ShapesTest, FloatingShapesComeBackInline)
{
    Document d = Open("f.docx", Para(Text("甲") + InlinePic(40, 30)));
    Shape s = d.InlineShapes().Item(1).ConvertToShape();
    ASSERT_FALSE(s.IsNull());
    EXPECT_TRUE(s.Width(50));
    EXPECT_TRUE(s.RelativeHorizontalPosition(wdRelativeHorizontalPositionPage));
    EXPECT_TRUE(s.RelativeVerticalPosition(wdRelativeVerticalPositionPage));
    EXPECT_TRUE(s.Visible(False));
    EXPECT_EQ(s.Visible(), False);
    EXPECT_TRUE(s.Visible(True));
    ASSERT_TRUE(s.Select());
    ASSERT_EQ(app->Selection().Type(), wdSelectionShape);
    InlineShape back = app->Selection().ShapeRange().ConvertToInlineShape();
    ASSERT_FALSE(back.IsNull());
    EXPECT_EQ(back.Type(), wdInlineShapePicture);
    EXPECT_NEAR(back.Width(), 50, 0.01);
    EXPECT_EQ(d.Shapes().Count(), 0);
    d = Reopen(d);
    ASSERT_EQ(d.InlineShapes().Count(), 1);
    EXPECT_NEAR(d.InlineShapes().Item(1).Width(), 50, 0.01);
    EXPECT_EQ(d.InlineShapes().Item(1).Type(), wdInlineShapePicture);
}

TEST_F(ShapesTest, FloatingObjectsRoundTripAsPositionedObjects)
{
    const QString ole =
        "<w:r><w:object><v:shape id=\"o1\" style=\"width:30pt;height:20pt\"><v:imagedata "
        "r:id=\"rIdImg\"/></v:shape><o:OLEObject Type=\"Embed\" ProgID=\"Equation.3\"/></w:object></w:r>";
    Document d = Open("o.docx", Para(Text("式") + ole));
    Shape s = d.InlineShapes().Item(1).ConvertToShape();
    ASSERT_FALSE(s.IsNull());
    EXPECT_EQ(s.Type(), msoEmbeddedOLEObject);
    EXPECT_TRUE(s.Left(100));
    EXPECT_TRUE(s.WrapFormat().Type(wdWrapSquare));
    d = Reopen(d);
    ASSERT_EQ(d.Shapes().Count(), 1);
    s = d.Shapes().Item(1);
    EXPECT_EQ(s.Type(), msoEmbeddedOLEObject);
    EXPECT_NEAR(s.Left(), 100, 0.01);
    EXPECT_NEAR(s.Width(), 30, 0.01);
    EXPECT_EQ(s.WrapFormat().Type(), wdWrapSquare);
    InlineShape in = s.ConvertToInlineShape();
    ASSERT_FALSE(in.IsNull());
    EXPECT_EQ(in.Type(), wdInlineShapeEmbeddedOLEObject);
}

TEST_F(ShapesTest, ValuesWordRefusesLeaveTheShapeAsItWas)
{
    Document d = Open("b.docx", Para(Text("甲") + InlinePic(40, 30)) + Para(InlinePic(10, 10, 2)));
    Shape s = d.InlineShapes().Item(1).ConvertToShape();
    InlineShape in = d.InlineShapes().Item(1);
    ASSERT_FALSE(s.IsNull());
    ASSERT_FALSE(in.IsNull());
    const double huge = 1e9;
    const struct
    {
        const char* what;
        std::function<bool()> call;
    } bad[] = {{"Width", [&] { return s.Width(huge); }},
               {"Height 0", [&] { return s.Height(0); }},
               {"Left NaN", [&] { return s.Left(std::nan("")); }},
               {"Top", [&] { return s.Top(-huge); }},
               {"IncrementLeft", [&] { return s.IncrementLeft(huge); }},
               {"IncrementTop", [&] { return s.IncrementTop(-huge); }},
               {"Wrap type", [&] { return s.WrapFormat().Type(99); }},
               {"Wrap side", [&] { return s.WrapFormat().Side(-1); }},
               {"Distance", [&] { return s.WrapFormat().DistanceLeft(-1); }},
               {"RelH", [&] { return s.RelativeHorizontalPosition(42); }},
               {"Name", [&] { return s.Name(""); }},
               {"Inline width", [&] { return in.Width(huge); }},
               {"Inline height", [&] { return in.Height(-5); }}};
    const double w = s.Width(), l = s.Left(), t = s.Top(), iw = in.Width();
    for (const auto& b : bad) {
        app->setError({});
        EXPECT_FALSE(b.call()) << b.what;
        EXPECT_FALSE(app->LastError().isEmpty()) << b.what;
    }
    EXPECT_EQ(s.Width(), w);
    EXPECT_EQ(s.Left(), l);
    EXPECT_EQ(s.Top(), t);
    EXPECT_EQ(in.Width(), iw);
    EXPECT_EQ(s.WrapFormat().Type(), wdWrapFront);
}

TEST_F(ShapesTest, HandlesFollowDeleteAndUndo)
{
    Document d = Open("h.docx", Para(Text("甲") + InlinePic(40, 30)));
    Shape s = d.InlineShapes().Item(1).ConvertToShape();
    ASSERT_TRUE(s.Delete());
    EXPECT_TRUE(s.IsNull());
    EXPECT_FALSE(s.Left(10));
    EXPECT_EQ(d.Shapes().Count(), 0);
    EXPECT_EQ(d.Content().Text(), "甲\r");
    ASSERT_TRUE(d.Undo());
    EXPECT_FALSE(s.IsNull());
    EXPECT_TRUE(s.Left(10));
    ASSERT_TRUE(d.Undo()); // the move is one step of its own
    EXPECT_NE(s.Left(), 10);
}

TEST_F(ShapesTest, ObjectsOpenTheirRegisteredEditor)
{
    Document d = Open("e.docx", Para(Text("式：")));
    d.Range(3, 3).Select();
    EXPECT_TRUE(d.InlineShapes().AddOLEObject("Unknown.1").IsNull());
    EXPECT_TRUE(app->LastError().contains("Unknown.1"));
    int calls = 0, at = -1;
    RegisterOleObjectHandler("QbTest.Object.1", [&](const Range& r, const QString& cls) {
        ++calls;
        at = r.Start();
        EXPECT_EQ(cls, "qbtest.object.1") << "class names match without regard to case";
        return InlineShape();
    });
    d.InlineShapes().AddOLEObject("qbtest.object.1", {}, false, false, {}, 0, {}, app->Selection().Range());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(at, 2);
    RegisterOleObjectHandler("QbTest.Object.1", nullptr);
    EXPECT_TRUE(d.InlineShapes().AddOLEObject("QbTest.Object.1").IsNull());
    EXPECT_EQ(calls, 1);
}

TEST_F(ShapesTest, LibreOfficeSeesAFloatingPictureWithSquareWrapping)
{
    if (FindSoffice().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    QString text;
    for (int i = 0; i < 12; ++i)
        text += QStringLiteral("题干文字绕图排列");
    Document d = Open("lo.docx", Para(Text(text) + InlinePic(80, 60)));
    Shape s = d.InlineShapes().Item(1).ConvertToShape();
    ASSERT_TRUE(s.WrapFormat().Type(wdWrapSquare));
    ASSERT_TRUE(s.Left(d.PageSetup().TextColumns().Width() - s.Width()));
    const QString file = dataPath() + "/绕排.docx";
    ASSERT_TRUE(d.SaveAs(file));
    QString out, err;
    ASSERT_TRUE(ConvertWithSoffice(file, dataPath(), "fodt", &out, &err)) << err.toStdString();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString fodt = QString::fromUtf8(f.readAll());
    // A frame anchored in the text, not as a character, with a picture in it.
    const qsizetype frame = fodt.indexOf("<draw:frame");
    ASSERT_GE(frame, 0) << fodt.toStdString();
    const QString tag = fodt.mid(frame, fodt.indexOf('>', frame) - frame);
    EXPECT_FALSE(tag.contains("anchor-type=\"as-char\"")) << tag.toStdString();
    EXPECT_TRUE(fodt.indexOf("<draw:image", frame) > frame);
    // Its graphic style wraps the text on both sides ("parallel").
    const QString style = tag.section("draw:style-name=\"", 1).section('"', 0, 0);
    ASSERT_FALSE(style.isEmpty());
    const qsizetype def = fodt.indexOf("style:name=\"" + style + "\"");
    ASSERT_GE(def, 0);
    EXPECT_TRUE(fodt.mid(def, fodt.indexOf("</style:style>", def) - def).contains("style:wrap=\"parallel\""))
        << fodt.mid(def, 600).toStdString();
}

// ---------------------------------------------------------------- page setup, headers, footers

TEST_F(ShapesTest, PageSetupReadsWritesAndRefuses)
{
    Document d = app->Documents().Add();
    PageSetup ps = d.PageSetup();
    const double cm = 72 / 2.54;
    EXPECT_TRUE(ps.LeftMargin(cm));
    EXPECT_TRUE(ps.RightMargin(cm));
    EXPECT_TRUE(ps.TopMargin(2 * cm));
    EXPECT_TRUE(ps.BottomMargin(2 * cm));
    EXPECT_TRUE(ps.PageWidth(9 * cm));
    EXPECT_TRUE(ps.PageHeight(21 * cm));
    EXPECT_TRUE(ps.DifferentFirstPageHeaderFooter(True));
    EXPECT_EQ(qRound(ps.PageWidth() - ps.LeftMargin() - ps.RightMargin()), qRound(7 * cm));
    EXPECT_NEAR(ps.TextColumns().Width(), 7 * cm, 0.01);
    const struct
    {
        const char* what;
        std::function<bool()> call;
    } bad[] = {{"width 1e9", [&] { return ps.PageWidth(1e9); }},
               {"negative width", [&] { return ps.PageWidth(-1 * cm); }},
               {"margins past the page", [&] { return ps.LeftMargin(8.5 * cm); }},
               {"NaN", [&] { return ps.TopMargin(std::nan("")); }},
               {"negative side margin", [&] { return ps.RightMargin(-1); }}};
    for (const auto& b : bad) {
        app->setError({});
        EXPECT_FALSE(b.call()) << b.what;
        EXPECT_FALSE(app->LastError().isEmpty()) << b.what;
    }
    EXPECT_NEAR(ps.PageWidth(), 9 * cm, 0.01);
    EXPECT_NEAR(ps.LeftMargin(), cm, 0.01);
    d = Reopen(d);
    ps = d.PageSetup();
    // Twips on file: within a twentieth of a point.
    EXPECT_NEAR(ps.PageWidth(), 9 * cm, 0.05);
    EXPECT_NEAR(ps.PageHeight(), 21 * cm, 0.05);
    EXPECT_NEAR(ps.TopMargin(), 2 * cm, 0.05);
    EXPECT_NEAR(ps.LeftMargin(), cm, 0.05);
    EXPECT_EQ(ps.DifferentFirstPageHeaderFooter(), True);
    EXPECT_EQ(d.Sections().Count(), 1);
    EXPECT_TRUE(d.Sections().Item(2).IsNull());
}

TEST_F(ShapesTest, HeaderTypedThroughSeekViewIsSavedAndCleared)
{
    Document d = app->Documents().Add();
    d.Content().Text("正文");
    View v = d.ActiveWindow().View();
    ASSERT_TRUE(v.Type(wdNormalView));
    EXPECT_FALSE(v.SeekView(wdSeekCurrentPageHeader)) << "headers are edited in print layout";
    ASSERT_TRUE(d.ActiveWindow().ActivePane().View().Type(wdPrintView));
    ASSERT_TRUE(v.SeekView(wdSeekCurrentPageHeader));
    EXPECT_TRUE(app->Selection().HeaderFooter().Range().InsertBefore("试卷名称（教师用）"));
    ASSERT_TRUE(v.SeekView(wdSeekCurrentPageFooter));
    EXPECT_TRUE(app->Selection().HeaderFooter().Range().InsertBefore("第一页"));
    ASSERT_TRUE(v.SeekView(wdSeekMainDocument));
    EXPECT_TRUE(app->Selection().HeaderFooter().IsNull());
    EXPECT_FALSE(v.SeekView(7));
    EXPECT_TRUE(app->Selection().PageSetup().DifferentFirstPageHeaderFooter(True));
    EXPECT_EQ(d.Content().Text(), "正文\r");

    d = Reopen(d);
    const Section s = d.Sections().Item(1);
    EXPECT_EQ(s.Headers(wdHeaderFooterPrimary).Range().Text(), "试卷名称（教师用）\r");
    EXPECT_EQ(s.Footers(wdHeaderFooterPrimary).Range().Text(), "第一页\r");
    EXPECT_FALSE(s.Headers(wdHeaderFooterFirstPage).Exists());
    EXPECT_EQ(s.Headers(wdHeaderFooterFirstPage).Range().Text(), "\r");
    EXPECT_TRUE(s.Headers(4).IsNull());
    // Clearing, as the system does before it saves a question document.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(s.Headers(i).Range().Text(""));
        EXPECT_TRUE(s.Headers(i).Range().Delete());
        EXPECT_TRUE(s.Footers(i).Range().Delete());
    }
    d = Reopen(d);
    EXPECT_EQ(d.Sections().Item(1).Headers(1).Range().Text(), "\r");
    EXPECT_EQ(d.Sections().Item(1).Footers(1).Range().Text(), "\r");
}

TEST_F(ShapesTest, HeadersOfReadDocumentsAreFoundByTheirReference)
{
    const QString rels = "<Relationship Id=\"rIdH\" "
                         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                         "header\" Target=\"header2.xml\"/>"
                         "<Relationship Id=\"rIdF\" "
                         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                         "header\" Target=\"header1.xml\"/>";
    const QString hdr =
        QStringLiteral("<?xml version=\"1.0\"?><w:hdr %1><w:p><w:r><w:t>%2</w:t></w:r></w:p></w:hdr>");
    const QString path = dataPath() + "/h.docx";
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(wordtest::Docx(Para(Text("正文")) +
                               "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rIdH\"/>"
                               "<w:headerReference w:type=\"first\" r:id=\"rIdF\"/><w:titlePg/></w:sectPr>",
                           rels,
                           {{"word/header2.xml", hdr.arg(wordtest::kNs, "每页").toUtf8()},
                            {"word/header1.xml", hdr.arg(wordtest::kNs, "首页").toUtf8()}}));
    f.close();
    Document d = app->Documents().Open(path);
    ASSERT_FALSE(d.IsNull());
    EXPECT_EQ(d.Sections().Item(1).Headers(wdHeaderFooterPrimary).Range().Text(), "每页\r");
    EXPECT_EQ(d.Sections().Item(1).Headers(wdHeaderFooterFirstPage).Range().Text(), "首页\r");
    EXPECT_EQ(d.PageSetup().DifferentFirstPageHeaderFooter(), True);
    EXPECT_EQ(d.Sections().Item(1).Footers(wdHeaderFooterPrimary).Range().Text(), "\r");
}

// ---------------------------------------------------------------- views

TEST_F(ShapesTest, ViewSettingsKeepWordsMeaning)
{
    Document d = app->Documents().Add();
    View v = d.ActiveWindow().View();
    EXPECT_EQ(v.Type(), wdPrintView);
    EXPECT_TRUE(v.Zoom().Percentage(75));
    EXPECT_EQ(v.Zoom().Percentage(), 75);
    EXPECT_FALSE(v.Zoom().Percentage(5000));
    EXPECT_EQ(v.Zoom().Percentage(), 75);
    // Each view type keeps its own zoom.
    EXPECT_TRUE(d.ActiveWindow().ActivePane().Zooms(wdNormalView).Percentage(120));
    EXPECT_EQ(v.Zoom().Percentage(), 75);
    EXPECT_TRUE(v.Type(wdNormalView));
    EXPECT_EQ(v.Zoom().Percentage(), 120);
    EXPECT_TRUE(v.Type(wdPrintView));
    EXPECT_EQ(v.Zoom().Percentage(), 75);
    EXPECT_TRUE(d.ActiveWindow().ActivePane().Zooms(wdPrintView).Percentage(100));
    EXPECT_EQ(v.Zoom().Percentage(), 100);
    EXPECT_FALSE(v.Type(42));
    EXPECT_TRUE(v.Zoom().PageFit(wdPageFitBestFit));
    EXPECT_EQ(v.Zoom().PageFit(), wdPageFitBestFit);
    EXPECT_FALSE(v.Zoom().PageFit(9));
    v.ShowObjectAnchors(true);
    EXPECT_TRUE(v.ShowObjectAnchors());
    v.DisplayPageBoundaries(false);
    EXPECT_FALSE(v.DisplayPageBoundaries());
}

TEST_F(ShapesTest, WindowShowsTheBarsAndScreenSettings)
{
    Document d = app->Documents().Add();
    app->Visible(true);
    auto* w = qobject_cast<WordWindow*>(d.impl()->window.data());
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(app->CommandBars("Standard").Visible());
    EXPECT_FALSE(app->CommandBars("Full Screen").Visible());
    EXPECT_TRUE(app->CommandBars("没有这个").IsNull());
    EXPECT_FALSE(app->LastError().isEmpty());
    EXPECT_TRUE(app->CommandBars("standard").Visible(false));
    EXPECT_TRUE(w->findChild<QToolBar*>()->isHidden());
    app->CommandBars("Standard").Visible(true);
    EXPECT_FALSE(w->findChild<QToolBar*>()->isHidden());
    app->DisplayStatusBar(false);
    EXPECT_TRUE(w->statusBar()->isHidden());
    app->DisplayStatusBar(true);
    EXPECT_FALSE(w->statusBar()->isHidden());
    d.ActiveWindow().View().FullScreen(true);
    EXPECT_TRUE(w->isFullScreen() || (w->windowState() & Qt::WindowFullScreen));
    d.ActiveWindow().View().FullScreen(false);
    EXPECT_FALSE(w->windowState() & Qt::WindowFullScreen);
    app->ScreenUpdating(false);
    EXPECT_FALSE(w->updatesEnabled());
    // The window follows the selection again only when updating is back on.
    const int shown = w->view()->textCursor().position();
    Selection sel = app->Selection();
    sel.SetRange(shown == 0 ? 1 : 0, shown == 0 ? 1 : 0);
    EXPECT_EQ(w->view()->textCursor().position(), shown);
    app->ScreenRefresh();
    app->ScreenUpdating(true);
    EXPECT_TRUE(w->updatesEnabled());
    EXPECT_EQ(w->view()->textCursor().position(), sel.Start());
    d.ActiveWindow().WindowState(wdWindowStateMaximize);
    EXPECT_EQ(d.ActiveWindow().WindowState(), wdWindowStateMaximize);
    d.ActiveWindow().Visible(false);
    EXPECT_FALSE(d.ActiveWindow().Visible());
}

// Held, the window does not lay its text out after each change, but it does when updating is
// back on; a picture floated while held stands where it stands without the hold.
TEST_F(ShapesTest, HeldScreenLaysTheTextOutWhenUpdatedAgain)
{
    app->Visible(true);
    double shownLeft = -1;
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held" : "updated");
        Document d = Open(held ? "h.docx" : "u.docx", Para(Text("题目文字题目文字") + InlinePic(40, 30)));
        ShowDocumentWindow(d.impl(), true);
        auto* w = qobject_cast<WordWindow*>(d.impl()->window.data());
        ASSERT_NE(w, nullptr);
        d.ActiveWindow().View().Type(wdNormalView); // the editor on the screen
        QTextDocument* body = w->view()->document();
        app->ScreenUpdating(!held);
        app->Selection().EndKey(wdStory);
        app->Selection().TypeText("后来写的一段\r");
        EXPECT_EQ(body->pageSize().isNull(), held);
        InlineShape pic = d.InlineShapes().Item(1);
        const Shape s = pic.ConvertToShape();
        ASSERT_FALSE(s.IsNull());
        if (held)
            EXPECT_DOUBLE_EQ(Shape(s).Left(), shownLeft);
        else
            shownLeft = Shape(s).Left();
        app->ScreenUpdating(true);
        EXPECT_FALSE(body->pageSize().isNull());
        EXPECT_GT(body->documentLayout()->blockBoundingRect(body->lastBlock()).height(), 0);
    }
    EXPECT_GT(shownLeft, 0);
}

TEST_F(ShapesTest, TextHiddenOrShownWhileHeldLooksSoOnceUpdatedAgain)
{
    app->Visible(true);
    Document d = Open("v.docx", Para(Text("第一段")) + Para(Text("第二段")));
    ShowDocumentWindow(d.impl(), true);
    auto* w = qobject_cast<WordWindow*>(d.impl()->window.data());
    ASSERT_NE(w, nullptr);
    d.ActiveWindow().View().Type(wdNormalView); // the editor on the screen
    QTextDocument* body = w->view()->document();
    const auto smallest = [&](int block) {
        double size = 100;
        for (const QTextLayout::FormatRange& r : body->findBlockByNumber(block).layout()->formats())
            if (r.format.hasProperty(QTextFormat::FontPointSize))
                size = std::min(size, r.format.fontPointSize());
        return size;
    };
    // Edits at both ends of the text while held; the view catches up on both.
    app->ScreenUpdating(false);
    app->Selection().EndKey(wdStory);
    const int start = app->Selection().Start();
    app->Selection().TypeText("后来写的");
    d.Range(start, start + 4).Font().Hidden(1);
    d.Range(0, 2).Font().Hidden(1);
    app->ScreenUpdating(true);
    EXPECT_LT(smallest(0), 1);
    EXPECT_LT(smallest(1), 1) << "hidden text takes no room";
    // Shown again while held: the whole text is shaded anew.
    app->ScreenUpdating(false);
    d.ActiveWindow().View().ShowHiddenText(true);
    app->ScreenUpdating(true);
    EXPECT_EQ(smallest(0), 100);
    EXPECT_EQ(smallest(1), 100);
}

TEST_F(ShapesTest, PagesBreakWhereTheTextFillsThem)
{
    Document d = app->Documents().Add();
    QString text;
    for (int i = 0; i < 120; ++i)
        text += QStringLiteral("第%1段\r").arg(i + 1);
    d.Content().Text(text);
    PageLayoutCopy pages(d.impl());
    EXPECT_GE(pages.pageCount(), 2);
    EXPECT_EQ(PageOfPosition(d.impl(), 0), 1);
    EXPECT_EQ(PageOfPosition(d.impl(), d.Content().End() - 1), pages.pageCount());
    // A smaller page holds less.
    EXPECT_TRUE(d.PageSetup().PageHeight(300));
    EXPECT_GT(PageLayoutCopy(d.impl()).pageCount(), pages.pageCount());
}

TEST_F(ShapesTest, WrappedShapesMapPositionsBothWays)
{
    Document d = Open("m.docx", Para(Text("甲乙") + InlinePic(40, 30)) + Para(Text("丙丁")) +
                                    Para(Text("戊") + InlinePic(20, 20, 2)));
    for (const InlineShape& s : d.InlineShapes()) {
        Shape f = InlineShape(s).ConvertToShape();
        ASSERT_TRUE(f.WrapFormat().Type(wdWrapSquare));
    }
    PageLayoutCopy copy(d.impl());
    const int end = d.Content().End();
    for (int p = 0; p < end; ++p) {
        EXPECT_EQ(copy.toBody(copy.toCopy(p)), p) << p;
        // The copy holds the body's text at the mapped positions.
        const QChar bc = d.impl()->body()->characterAt(p), cc = copy.doc()->characterAt(copy.toCopy(p));
        EXPECT_EQ(bc, cc) << p;
    }
    ASSERT_EQ(copy.shapes().size(), 2u);
    EXPECT_EQ(copy.shapes()[0].page, 0);
}

} // namespace

namespace {

TEST_F(ShapesTest, PageViewPlacesTheCaretAndTypesThroughTheEditor)
{
    Document d = Open("p.docx", Para(Text("第一段")) + Para(Text("第二段") + InlinePic(40, 30)));
    d.InlineShapes().Item(1).ConvertToShape().WrapFormat().Type(wdWrapSquare);
    app->Visible(true);
    auto* w = qobject_cast<WordWindow*>(d.impl()->window.data());
    ASSERT_NE(w, nullptr);
    auto* pv = w->findChild<PageView*>();
    ASSERT_NE(pv, nullptr);
    EXPECT_TRUE(pv->isVisibleTo(w)) << "print layout shows pages";
    ASSERT_EQ(pv->pages()->shapes().size(), 1u);
    // A click just left of the first character puts the insertion point before it.
    const PageLayout& ps = d.impl()->model.pageSetup;
    const QRect page = pv->pageRect(0);
    const QPoint at(page.left() + int(ps.left * 96 / 72) + 1, page.top() + int(ps.top * 96 / 72) + 6);
    QTest::mouseClick(pv->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(app->Selection().Start(), 0);
    QTest::keyClicks(pv, "ab");
    QTest::keyClick(pv, Qt::Key_Return);
    EXPECT_EQ(d.Paragraphs().Item(1).Range().Text(), "ab\r");
    EXPECT_EQ(d.Paragraphs().Item(2).Range().Text(), "第一段\r");
    EXPECT_EQ(d.Shapes().Count(), 1);
    // A click on the picture selects the floating shape.
    pv->relayoutNow();
    const PlacedShape s = pv->pages()->shapes().front();
    const QRect pr = pv->pageRect(s.page);
    QTest::mouseClick(pv->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(pr.left() + int(s.rect.center().x()), pr.top() + int(s.rect.center().y())));
    EXPECT_EQ(app->Selection().Type(), wdSelectionShape);
    // The normal view is the editor itself.
    d.ActiveWindow().View().Type(wdNormalView);
    EXPECT_FALSE(pv->isVisibleTo(w));
    EXPECT_TRUE(w->view()->isVisibleTo(w));
}

TEST_F(ShapesTest, FirstPageLeavesItsHeaderOutWhenAsked)
{
    Document d = app->Documents().Add();
    QString text;
    for (int i = 0; i < 80; ++i)
        text += QStringLiteral("第%1段\r").arg(i + 1);
    d.Content().Text(text);
    d.Sections().Item(1).Headers(wdHeaderFooterPrimary).Range().Text("每页的页眉");
    EXPECT_EQ(StoryOf(d.impl(), true, wdHeaderFooterFirstPage, false), nullptr);
    EXPECT_TRUE(d.PageSetup().DifferentFirstPageHeaderFooter(True));
    app->Visible(true);
    auto* pv = qobject_cast<WordWindow*>(d.impl()->window.data())->findChild<PageView*>();
    ASSERT_NE(pv, nullptr);
    pv->relayoutNow();
    EXPECT_GE(pv->pages()->pageCount(), 2);
    // The page view paints page 1 without the header and page 2 with it.
    pv->resize(900, 3000);
    const QImage shot = pv->viewport()->grab().toImage();
    const auto inkInHeader = [&](int page) {
        const QRect r = pv->pageRect(page);
        const int top = r.top() + int(d.impl()->model.pageSetup.header * 96 / 72);
        int ink = 0;
        for (int y = top; y < top + 14 && y < shot.height(); ++y)
            for (int x = r.left() + 60; x < r.right() - 60; ++x)
                ink += qGray(shot.pixel(x, y)) < 200;
        return ink;
    };
    EXPECT_EQ(inkInHeader(0), 0);
    EXPECT_GT(inkInHeader(1), 0);
}

} // namespace

namespace {

TEST_F(ShapesTest, TheEditorAndThePanesDrawFloatingPictures)
{
    Document d = Open("v.docx", Para(Text("甲") + InlinePic(40, 30)) + Para(Text("乙")));
    const auto redIn = [](const QImage& img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb c = img.pixel(x, y);
                n += qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
            }
        return n;
    };
    DocumentView inlineView(d.impl());
    inlineView.resize(600, 300);
    const int inlineRed = redIn(inlineView.viewport()->grab().toImage());
    ASSERT_GT(inlineRed, 500);
    Shape s = d.InlineShapes().Item(1).ConvertToShape();
    ASSERT_TRUE(s.Left(200));
    DocumentView v(d.impl());
    v.resize(600, 300);
    EXPECT_NEAR(redIn(v.viewport()->grab().toImage()), inlineRed, inlineRed / 10);
    ASSERT_TRUE(s.Visible(False));
    EXPECT_EQ(redIn(v.viewport()->grab().toImage()), 0);
}

} // namespace
