// A presentation made elsewhere, opened, walked in the window and saved, keeps what the model
// does not hold: every part, every slide's text, the XML of everything not edited; an edit
// changes only what it edits.
#include "platform/present/frame.h"
#include "platform/present/paint.h"
#include "platform/present/pptx.h"
#include "platform/present/slideview.h"
#include "platform/present/tests/lesson_fixture.h"
#include "platform/present/tests/mouse.h"
#include "platform/present/tests/present_fixture.h"
#include "platform/word/docx.h"
#include "platform/word/xmlutil.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <functional>
#include <gtest/gtest.h>
#include <pugixml.hpp>

using namespace present;

namespace {

QMap<QString, QByteArray> PartsOf(const QByteArray& pptx)
{
    QMap<QString, QByteArray> parts;
    QString err;
    EXPECT_TRUE(word::ReadZip(pptx, parts, &err)) << err.toStdString();
    return parts;
}

// XML as its parser sees it (attribute quotes, empty elements): what two writers may differ in.
QString Canonical(const QByteArray& xml)
{
    pugi::xml_document d;
    if (!d.load_buffer(xml.constData(), size_t(xml.size()), pugi::parse_default | pugi::parse_ws_pcdata))
        return QString::fromLatin1(xml.toHex());
    return word::NodeXml(d.document_element());
}

// The slide's own shapes, canonical, by their id.
QMap<QString, QString> ShapesOf(const QByteArray& slide)
{
    QMap<QString, QString> out;
    pugi::xml_document d;
    d.load_buffer(slide.constData(), size_t(slide.size()), pugi::parse_default | pugi::parse_ws_pcdata);
    pugi::xml_node tree = d.document_element().child("p:cSld").child("p:spTree");
    for (pugi::xml_node n : tree.children()) {
        const QString name = QString::fromUtf8(n.name());
        if (n.type() != pugi::node_element || name == "p:nvGrpSpPr" || name == "p:grpSpPr")
            continue;
        pugi::xml_node c = n.find_node([](pugi::xml_node k) { return QByteArray(k.name()) == "p:cNvPr"; });
        out.insert(QString::fromUtf8(c.attribute("id").value()), word::NodeXml(n));
    }
    return out;
}

// Every piece of text of a slide part, tables' cells included, in order.
QString TextOf(const QByteArray& slide)
{
    pugi::xml_document d;
    d.load_buffer(slide.constData(), size_t(slide.size()), pugi::parse_default | pugi::parse_ws_pcdata);
    QString out;
    for (pugi::xpath_node t : d.select_nodes("//a:t"))
        out += QString::fromUtf8(t.node().text().get()) + "|";
    return out;
}

class KeepTest : public presenttest::PresentTest
{
public:
    void SetUp() override
    {
        PresentTest::SetUp();
        original = presenttest::LessonPptx();
        path = dataPath() + "/lesson.pptx";
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(original);
    }
    // Opens the lesson in its window, shown.
    void Open()
    {
        app->Visible(true);
        p = app->Presentations().Open(path);
        ASSERT_FALSE(p.IsNull()) << app->LastError().toStdString();
        frame = p.Window().widget();
        ASSERT_NE(frame, nullptr);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
        view = frame->view();
    }
    void GoTo(int row)
    {
        QListWidget* list = frame->slideList();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->item(row)).center());
        ASSERT_EQ(p.impl()->model.slideIndex(p.impl()->currentSlide), row);
    }
    QPoint At(double x, double y) const { return view->widgetPointOf(QPointF(x, y)).toPoint(); }
    void Drag(QPoint from, QPoint to) { presenttest::DragMouse(view, from, to); }
    QMap<QString, QByteArray> Saved()
    {
        view->setFocus();
        QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(p.Saved()) << app->LastError().toStdString();
        return PartsOf(qbtest::FileBytes(path));
    }
    QByteArray original;
    QString path;
    Presentation p;
    PresentationWindow* frame = nullptr;
    SlideView* view = nullptr;
};

TEST_F(KeepTest, OpenedWalkedAndSavedLosesNothing)
{
    Open();
    // Walked: every slide shown, the table selected, its double click edits nothing.
    GoTo(1);
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, At(400, 140));
    ASSERT_EQ(app->ActiveWindow().Selection().ShapeRange().Count(), 1);
    EXPECT_EQ(app->ActiveWindow().Selection().ShapeRange().Item(1).Type(), msoTable);
    QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, At(400, 140));
    EXPECT_FALSE(view->editing());
    QTest::keyClick(view, Qt::Key_Escape);
    GoTo(0);
    QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, At(300, 320));
    EXPECT_TRUE(view->editing());
    QTest::keyClick(view, Qt::Key_Escape);
    // Nothing changed, nothing to save: saved all the same.
    const QString again = dataPath() + "/again.pptx";
    ASSERT_TRUE(frame->saveAs(again));
    const QMap<QString, QByteArray> before = PartsOf(original), after = PartsOf(qbtest::FileBytes(again));
    EXPECT_EQ(after.keys(), before.keys());
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const QString& part = it.key();
        if (part.endsWith(".xml") || part.endsWith(".rels")) {
            EXPECT_EQ(Canonical(after.value(part)), Canonical(it.value())) << part.toStdString();
        } else {
            EXPECT_EQ(after.value(part), it.value()) << part.toStdString();
        }
        if (part.startsWith("ppt/slides/slide") || part.startsWith("ppt/notesSlides/") ||
            part.startsWith("ppt/charts/")) {
            EXPECT_EQ(after.value(part), it.value()) << part.toStdString() << " byte for byte";
        }
    }
    // Opened again, every slide says the same.
    PresModel m;
    QString err;
    ASSERT_TRUE(LoadPresentationFile(again, m, &err)) << err.toStdString();
    ASSERT_EQ(m.slides.size(), 2u);
    for (const QString& s :
         {QStringLiteral("ppt/slides/slide1.xml"), QStringLiteral("ppt/slides/slide2.xml")})
        EXPECT_EQ(TextOf(after.value(s)), TextOf(before.value(s)));
}

TEST_F(KeepTest, FilesOfOtherProgramsComeBackAsTheyWere)
{
    const struct
    {
        const char* what;
        QByteArray pptx;
    } files[] = {
        {"the lesson", original},
        {"saved by LibreOffice",
         qbtest::FileBytes(qbtest::SourceDir() + "/platform/present/tests/fixtures/lo_saved.pptx")},
    };
    for (const auto& f : files) {
        PresModel m;
        QString err;
        ASSERT_TRUE(ReadPptx(f.pptx, m, &err)) << f.what;
        const QMap<QString, QByteArray> before = PartsOf(f.pptx), after = PartsOf(WritePptx(m));
        EXPECT_EQ(after.keys(), before.keys()) << f.what;
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            EXPECT_EQ(Canonical(after.value(it.key())), Canonical(it.value()))
                << f.what << " " << it.key().toStdString();
    }
}

TEST_F(KeepTest, ASlideGoneTakesItsNotesAndANewOneTakesALayoutOfItsKind)
{
    Presentation q = app->Presentations().Open(path, false);
    ASSERT_FALSE(q.IsNull());
    PresModel& m = q.impl()->model;
    m.slides.erase(m.slides.begin());
    q.Slides().Add(2, ppLayoutTitle);
    ASSERT_TRUE(q.SaveAs(dataPath() + "/changed.pptx"));
    const QMap<QString, QByteArray> parts = PartsOf(qbtest::FileBytes(dataPath() + "/changed.pptx"));
    for (const char* gone : {"ppt/slides/slide1.xml", "ppt/slides/_rels/slide1.xml.rels",
                             "ppt/notesSlides/notesSlide1.xml", "ppt/media/image1.png"})
        EXPECT_FALSE(parts.contains(gone)) << gone;
    for (const char* kept :
         {"ppt/notesMasters/notesMaster1.xml", "ppt/slideLayouts/slideLayout1.xml", "ppt/charts/chart1.xml",
          "ppt/embeddings/Microsoft_Excel_Worksheet1.xlsx", "customXml/item1.xml", "ppt/slides/slide2.xml"})
        EXPECT_TRUE(parts.contains(kept)) << kept;
    const QString types = QString::fromUtf8(parts.value("[Content_Types].xml"));
    EXPECT_FALSE(types.contains("notesSlide1.xml"));
    EXPECT_FALSE(types.contains("/ppt/slides/slide1.xml"));
    // The new slide is a part of its own, with the title layout, listed after the one left.
    const QString pres = QString::fromUtf8(parts.value("ppt/presentation.xml"));
    EXPECT_TRUE(pres.contains(QRegularExpression("<p:sldIdLst><p:sldId id=\"257\" r:id=\"rId3\"/><p:sldId "
                                                 "id=\"\\d+\" r:id=\"rId\\d+\"/></p:sldIdLst>")))
        << pres.toStdString();
    QString added;
    for (auto it = parts.cbegin(); it != parts.cend(); ++it)
        if (it.key().startsWith("ppt/slides/slide") && it.key() != "ppt/slides/slide2.xml")
            added = it.key();
    ASSERT_FALSE(added.isEmpty());
    EXPECT_TRUE(types.contains("/" + added));
    const QString rels =
        QString::fromUtf8(parts.value("ppt/slides/_rels/" + added.section('/', -1) + ".rels"));
    EXPECT_TRUE(rels.contains("../slideLayouts/slideLayout1.xml")) << rels.toStdString();
    PresModel back;
    QString err;
    ASSERT_TRUE(ReadPptx(qbtest::FileBytes(dataPath() + "/changed.pptx"), back, &err));
    ASSERT_EQ(back.slides.size(), 2u);
    EXPECT_EQ(back.slides[1].layout, ppLayoutTitle);
    // Its title writes no format of its own: it shows the layout's and the master's.
    const QString added_xml = QString::fromUtf8(parts.value(added));
    EXPECT_FALSE(added_xml.contains("sz=") || added_xml.contains("typeface")) << added_xml.toStdString();
    EXPECT_EQ(back.slides[1].shapes[0].paragraphs[0].end.size, 44);
}

TEST_F(KeepTest, GroupMembersKeepTheirDrawingInAndOutOfTheirGroup)
{
    const auto saved = [&](const std::function<void(Presentation&, int slide)>& edit) {
        Presentation q = app->Presentations().Open(path, false);
        EXPECT_FALSE(q.IsNull());
        edit(q, q.Slides().Item(2).SlideID());
        EXPECT_TRUE(q.SaveAs(dataPath() + "/group.pptx"));
        q.Close();
        return ShapesOf(
            PartsOf(qbtest::FileBytes(dataPath() + "/group.pptx")).value("ppt/slides/slide2.xml"));
    };
    // Moved with its group and given new text, a member stays where it stands in the group.
    QMap<QString, QString> shapes = saved([](Presentation& q, int slide) {
        q.Slides().Item(2).Shapes().Item(6).IncrementLeft(30);
        Shape(q.impl(), slide, 8).TextFrame().TextRange().Text(QStringLiteral("戊"));
    });
    const QString group = shapes.value("9");
    EXPECT_TRUE(group.contains("<a:off x=\"838200\" y=\"4800600\"/><a:ext cx=\"1828800\" cy=\"914400\"/>"
                               "<a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"3657600\" cy=\"1828800\"/>"))
        << group.toStdString();
    EXPECT_TRUE(group.contains("<a:off x=\"1828800\" y=\"0\"/><a:ext cx=\"1828800\" cy=\"1828800\"/>"));
    EXPECT_TRUE(group.contains(QStringLiteral("<a:t>戊</a:t>")));
    EXPECT_TRUE(group.contains(QStringLiteral("<a:t>甲乙</a:t>")));
    // The group dissolved, the member left is the drawing it was, where it stood on the slide.
    shapes = saved([](Presentation& q, int slide) { Shape(q.impl(), slide, 7).Delete(); });
    EXPECT_FALSE(shapes.contains("9"));
    const QString rect = shapes.value("8");
    EXPECT_TRUE(rect.contains("<a:off x=\"1371600\" y=\"4800600\"/><a:ext cx=\"914400\" cy=\"914400\"/>"))
        << rect.toStdString();
    EXPECT_TRUE(rect.contains("00B0F0") && rect.contains(QStringLiteral("丙丁")) &&
                rect.contains("prst=\"rect\""))
        << rect.toStdString();
}

TEST_F(KeepTest, WhatTheModelReadsItShowsAsTheFileSays)
{
    PresModel m;
    QString err;
    ASSERT_TRUE(ReadPptx(original, m, &err)) << err.toStdString();
    ASSERT_EQ(m.slides.size(), 2u);
    const std::vector<ShapeItem>& one = m.slides[0].shapes;
    const std::vector<ShapeItem>& two = m.slides[1].shapes;
    ASSERT_EQ(one.size(), 7u);
    ASSERT_EQ(two.size(), 6u);
    const struct
    {
        const char* what;
        const ShapeItem& s;
        double left, top, width, height;
    } boxes[] = {
        {"title: its layout's box", one[0], 54, 167.75, 612, 115.75},
        {"subtitle: its layout's subtitle box, not the title's", one[1], 108, 306, 504, 138},
        {"title of a layout without boxes: the master's", two[0], 36, 21.625, 648, 90},
        {"group: its members' union", two[5], 36, 378, 144, 72},
        {"group member: in the group's child space", two[5].children[1], 108, 378, 72, 72},
    };
    for (const auto& b : boxes) {
        EXPECT_NEAR(b.s.left, b.left, 0.01) << b.what;
        EXPECT_NEAR(b.s.top, b.top, 0.01) << b.what;
        EXPECT_NEAR(b.s.width, b.width, 0.01) << b.what;
        EXPECT_NEAR(b.s.height, b.height, 0.01) << b.what;
    }
    // Text takes what it does not set from the layout and the master, and sets none of it itself.
    const struct
    {
        const char* what;
        const ShapeItem& s;
        double size;
        bool bold;
        int align;
    } texts[] = {
        {"title", one[0], 44, true, Qt::AlignHCenter},
        {"subtitle", one[1], 24, false, Qt::AlignHCenter},
        {"body", two[1], 32, false, 0},
        {"text box", one[3], 18, false, 0},
    };
    for (const auto& t : texts) {
        const CharFormat f = t.s.paragraphs[0].runs[0].format;
        EXPECT_EQ(f.size, t.size) << t.what;
        EXPECT_EQ(f.bold, t.bold) << t.what;
        EXPECT_EQ(f.set, 0) << t.what;
        EXPECT_EQ(t.s.paragraphs[0].align, t.align) << t.what;
    }
    // The master's bullets, not the subtitle's that its layout turns off.
    EXPECT_EQ(two[1].paragraphs[1].bullet, QStringLiteral("\u2022"));
    EXPECT_NEAR(two[1].paragraphs[1].marL, 27, 1e-9);
    EXPECT_TRUE(one[1].paragraphs[0].bullet.isEmpty());
    EXPECT_EQ(FrameText(one[1]), "A B"); // the run of one space is kept
    EXPECT_EQ(FrameText(one[5]), QStringLiteral("第 1 页"));
    EXPECT_FALSE(one[5].paragraphs[0].runs[1].format.field.isEmpty());
    EXPECT_EQ(FrameText(one[4]), QStringLiteral("参见课程网站"));
    EXPECT_NEAR(one[2].rotation, 30, 1e-9);
    EXPECT_EQ(one[2].type, msoAutoShape);
    EXPECT_EQ(one[2].fill, QColor(0xFF, 0xC0, 0x00));
    EXPECT_FALSE(one[3].wrap);
    {
        // "yahoo.com" is wider than its box and stays on one line.
        QTextDocument d;
        FrameToDocument(one[3], d);
        d.documentLayout();
        EXPECT_EQ(d.begin().layout()->lineCount(), 1);
        EXPECT_GT(d.idealWidth(), one[3].width);
    }
    EXPECT_EQ(one[6].type, msoPicture);
    EXPECT_NEAR(one[6].crop.left(), 0.5, 1e-9);
    const struct
    {
        const ShapeItem& s;
        int type;
        const char* label;
    } kept[] = {{two[2], msoTable, "表格"}, {two[3], msoChart, "图表"}, {two[4], msoLine, "连接线"}};
    for (const auto& k : kept) {
        EXPECT_TRUE(k.s.opaque) << k.label;
        EXPECT_EQ(k.s.type, k.type) << k.label;
        EXPECT_EQ(k.s.label, QString::fromUtf8(k.label));
        EXPECT_FALSE(k.s.hasTextFrame()) << k.label;
    }
}

TEST_F(KeepTest, AnEditChangesOnlyWhatItEdits)
{
    const QMap<QString, QByteArray> before = PartsOf(original);
    // The same but for a:off.
    const auto movedAt = [](const char* path) {
        return [path](const QString& was, const QString& now) {
            pugi::xml_document a, b;
            a.load_string(was.toUtf8().constData(), pugi::parse_default | pugi::parse_ws_pcdata);
            b.load_string(now.toUtf8().constData(), pugi::parse_default | pugi::parse_ws_pcdata);
            pugi::xml_node off = b.first_element_by_path(path);
            pugi::xml_node was_off = a.first_element_by_path(path);
            EXPECT_NE(off.attribute("x").as_llong(), was_off.attribute("x").as_llong());
            off.attribute("x").set_value(was_off.attribute("x").value());
            off.attribute("y").set_value(was_off.attribute("y").value());
            EXPECT_EQ(word::NodeXml(b.document_element()), word::NodeXml(a.document_element()));
        };
    };
    const auto onlyMoved = movedAt("p:sp/p:spPr/a:xfrm/a:off");
    const struct
    {
        const char* what;
        int slide;
        std::function<void(KeepTest&)> edit;
        QString changed; // the id of the one shape that changes, "new" for one added
        std::function<void(const QString& was, const QString& now)> check;
        bool animations = true;
    } cases[] = {
        {"a shape dragged: its position only", 0, [](KeepTest& t) { t.Drag(t.At(600, 70), t.At(650, 100)); },
         "4", onlyMoved},
        {"a group dragged: its frame's position only, its members as they were", 1,
         [](KeepTest& t) { t.Drag(t.At(108, 414), t.At(138, 424)); }, "9",
         movedAt("p:grpSp/p:grpSpPr/a:xfrm/a:off")},
        {"the animated shape deleted: the animations that name it go", 0,
         [](KeepTest& t) {
             QTest::mouseClick(t.view, Qt::LeftButton, Qt::NoModifier, t.At(600, 70));
             QTest::keyClick(t.view, Qt::Key_Delete);
         },
         "4", [](const QString&, const QString& now) { EXPECT_TRUE(now.isEmpty()); }, false},
        {"a text box moved through the object model: its position only", 0,
         [](KeepTest& t) {
             t.p.Slides().Item(1).Shapes().Item(QStringLiteral("文本框 4")).IncrementLeft(10);
         },
         "5", onlyMoved},
        {"text typed into the subtitle: the runs it had keep their properties", 0,
         [](KeepTest& t) {
             QTest::mouseDClick(t.view, Qt::LeftButton, Qt::NoModifier, t.At(500, 320));
             ASSERT_TRUE(t.view->editing());
             QTest::keyClick(t.view, Qt::Key_End);
             QTest::keyClicks(t.view, "C");
             QTest::keyClick(t.view, Qt::Key_Escape);
         },
         "3",
         [](const QString& was, const QString& now) {
             EXPECT_TRUE(now.contains("<a:t>BC</a:t>")) << now.toStdString();
             EXPECT_TRUE(
                 now.contains("<a:rPr lang=\"en-US\" altLang=\"zh-CN\" b=\"1\" dirty=\"0\"/><a:t> </a:t>"))
                 << now.toStdString();
             // Inherited formatting stays inherited: no size, no font, placed by the layout.
             EXPECT_FALSE(now.contains("sz=")) << now.toStdString();
             EXPECT_FALSE(now.contains("typeface")) << now.toStdString();
             EXPECT_FALSE(now.contains("a:xfrm")) << now.toStdString();
             QString back = now;
             back.replace("<a:t>BC</a:t>", "<a:t>B</a:t>");
             EXPECT_EQ(back, was);
         }},
        {"a size set on a title that had none: that size only", 0,
         [](KeepTest& t) { t.p.Slides().Item(1).Shapes().Item(1).TextFrame().TextRange().Font().Size(40); },
         "2",
         [](const QString& was, const QString& now) {
             EXPECT_TRUE(now.contains("<a:rPr lang=\"zh-CN\" altLang=\"en-US\" dirty=\"0\" sz=\"4000\"/>"))
                 << now.toStdString();
             // The paragraph mark takes the size too, as the whole text was given it.
             const QRegularExpression mark("<a:endParaRPr[^>]*/>");
             QString back = now, before = was;
             back.replace(" sz=\"4000\"", "").remove(mark);
             EXPECT_EQ(back.toStdString(), before.remove(mark).toStdString());
         }},
        {"a text box the drawing board inserts", 0,
         [](KeepTest& t) {
             Shape s = t.p.Slides().Item(1).Shapes().AddTextbox(1, 100, 400, 200, 30);
             s.TextFrame().TextRange().Text("F=ma");
         },
         "new", [](const QString&, const QString& now) { EXPECT_TRUE(now.contains("F=ma")); }},
        {"the table deleted", 1,
         [](KeepTest& t) {
             QTest::mouseClick(t.view, Qt::LeftButton, Qt::NoModifier, t.At(400, 140));
             QTest::keyClick(t.view, Qt::Key_Delete);
         },
         "4", [](const QString&, const QString& now) { EXPECT_TRUE(now.isEmpty()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        GoTo(c.slide);
        c.edit(*this);
        EXPECT_FALSE(p.Saved());
        const QMap<QString, QByteArray> after = Saved();
        const QString slidePart = QStringLiteral("ppt/slides/slide%1.xml").arg(c.slide + 1);
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            EXPECT_TRUE(after.contains(it.key())) << it.key().toStdString();
            if (it.key().startsWith("ppt/slides/slide") && it.key() != slidePart) {
                EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
            }
        }
        const QMap<QString, QString> was = ShapesOf(before.value(slidePart)),
                                     now = ShapesOf(after.value(slidePart));
        for (auto it = was.cbegin(); it != was.cend(); ++it)
            if (it.key() != c.changed) {
                EXPECT_EQ(now.value(it.key()), it.value()) << "shape " << it.key().toStdString();
            }
        if (c.changed == "new") {
            EXPECT_EQ(now.size(), was.size() + 1);
            for (auto it = now.cbegin(); it != now.cend(); ++it)
                if (!was.contains(it.key()))
                    c.check({}, it.value());
        } else {
            c.check(was.value(c.changed), now.value(c.changed));
        }
        // What stands round the shapes stays: background, transition, animation.
        const QString slide = QString::fromUtf8(after.value(slidePart));
        EXPECT_EQ(slide.contains("<p:timing>"), c.slide == 0 && c.animations);
        EXPECT_EQ(slide.contains("<p:transition"), c.slide == 0);
        EXPECT_EQ(slide.contains("<p:bg>"), c.slide == 1);
        p.Close();
        QFile::remove(path);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(original);
    }
}

TEST_F(KeepTest, KeptObjectsAndCroppedPicturesShowInTheWindow)
{
    Open();
    SlideItem& one = p.impl()->model.slides[0];
    // The cropped picture shows its right half only: blue where the whole picture is red.
    QImage img(720, 540, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        QPainter g(&img);
        PaintSlide(g, p.impl()->model, one, 0, false);
    }
    EXPECT_EQ(img.pixelColor(36 + 36, 36 + 72), QColor(Qt::blue));
    // A table shows its label; selected, it moves; it takes no text.
    GoTo(1);
    QImage two(720, 540, QImage::Format_ARGB32);
    two.fill(Qt::white);
    {
        QPainter g(&two);
        PaintSlide(g, p.impl()->model, p.impl()->model.slides[1], 0, false);
    }
    EXPECT_NE(two.pixelColor(370, 130), QColor(Qt::white)); // the table's frame is drawn
    Drag(At(400, 140), At(420, 150));
    Shape table = app->ActiveWindow().Selection().ShapeRange().Item(1);
    EXPECT_EQ(table.Type(), msoTable);
    EXPECT_NEAR(table.Left(), 380, 1.5);
    EXPECT_FALSE(table.HasTextFrame());
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_FALSE(view->editing());
    // Its corner is no handle: a drag there moves it whole.
    Drag(At(table.Left() + table.Width(), table.Top() + table.Height()),
         At(table.Left() + table.Width() + 30, 200));
    EXPECT_NEAR(table.Width(), 240, 0.01);
    EXPECT_NEAR(table.Left(), 410, 1.5);
}

TEST_F(KeepTest, TextTypedAfterAFieldIsTextOfItsOwn)
{
    Open();
    QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, At(640, 503));
    ASSERT_TRUE(view->editing());
    QTest::keyClick(view, Qt::Key_Home);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(view, Qt::Key_Right); // after the slide number
    QTest::keyClicks(view, "0");
    QTest::keyClick(view, Qt::Key_Escape);
    const ShapeItem& box = p.impl()->model.slides[0].shapes[5];
    EXPECT_EQ(FrameText(box), QStringLiteral("第 10 页"));
    ASSERT_GE(box.paragraphs[0].runs.size(), 3u);
    EXPECT_EQ(box.paragraphs[0].runs[1].text, "1");
    EXPECT_FALSE(box.paragraphs[0].runs[1].format.field.isEmpty());
    EXPECT_TRUE(box.paragraphs[0].runs[2].format.field.isEmpty());
    const QString now = ShapesOf(Saved().value("ppt/slides/slide1.xml")).value("7");
    EXPECT_TRUE(
        now.contains("type=\"slidenum\"><a:rPr lang=\"zh-CN\" altLang=\"en-US\"/><a:t>1</a:t></a:fld>"))
        << now.toStdString();
}

TEST_F(KeepTest, LibreOfficeShowsTheSavedFileAsTheOriginal)
{
    const QString soffice = word::FindSoffice();
    if (soffice.isEmpty() || QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "LibreOffice or pdftotext is not installed";
    Open();
    GoTo(0);
    Drag(At(100, 100), At(110, 110)); // the picture moved: an edit that changes no words
    const QString saved = dataPath() + "/saved.pptx";
    ASSERT_TRUE(frame->saveAs(saved));
    const auto words = [&](const QString& file) {
        QTemporaryDir out;
        QString pdf, err;
        EXPECT_TRUE(word::ConvertWithSoffice(file, out.path(), "pdf", &pdf, &err, 180000))
            << err.toStdString();
        QStringList pages;
        for (int page = 1; page <= 2; ++page) {
            QProcess pt;
            pt.start("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
            EXPECT_TRUE(pt.waitForFinished(60000));
            pages << QString::fromUtf8(pt.readAllStandardOutput()).simplified();
        }
        return pages;
    };
    const QStringList was = words(path), now = words(saved);
    ASSERT_EQ(was.size(), 2);
    EXPECT_TRUE(was[0].contains(QStringLiteral("力学复习"))) << was[0].toStdString();
    EXPECT_TRUE(was[1].contains(QStringLiteral("甲"))) << was[1].toStdString();
    EXPECT_EQ(now, was);
}

} // namespace
