// .pptx files: ours read back, LibreOffice's read, LibreOffice reading ours, hostile packages.
#include "platform/present/pptx.h"
#include "platform/present/tests/present_fixture.h"
#include "platform/word/docx.h"
#include "platform/word/omml.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <zip.h>

using namespace present;

namespace {

QByteArray Zip(const QMap<QString, QByteArray>& parts)
{
    QByteArray out;
    EXPECT_TRUE(word::ZipParts(parts, &out));
    return out;
}

// The parts of a package we write, to be spoiled one at a time.
QMap<QString, QByteArray> PartsOf(const QByteArray& pptx)
{
    QMap<QString, QByteArray> parts;
    QString err;
    EXPECT_TRUE(word::ReadZip(pptx, parts, &err));
    return parts;
}

class PptxTest : public presenttest::PresentTest
{
protected:
    // A text box with two runs and two paragraphs, a picture, an equation and a group.
    Presentation Sample()
    {
        Presentation p = Blank();
        Shapes shapes = p.Slides().Item(1).Shapes();
        Shape box = shapes.AddTextbox(msoTextOrientationHorizontal, 40, 40, 300, 30);
        TextRange r = box.TextFrame().TextRange();
        r.Text(QStringLiteral("受力分析"));
        r.Font().Size(24);
        r.InsertAfter(QStringLiteral("：F=ma\v合力\r第二段 <&>")).Font().Name("Times New Roman");
        shapes.AddPicture(PngFile("pic.png", QSize(64, 32), Qt::darkGreen), false, true, 166, 38);
        Shape eq = shapes.AddOLEObject(120, 110, 480, 40, "Equation.3");
        p.impl()->slide(p.Slides().Item(1).SlideID())->shapes.back().linear = "√(b^2-4ac)/(2a)";
        (void)eq;
        Shape g1 = shapes.AddTextbox(1, 100, 300, 80, 20);
        Shape g2 = shapes.AddTextbox(1, 200, 350, 80, 20);
        g1.TextFrame().TextRange().Text("甲");
        g2.TextFrame().TextRange().Text("乙");
        shapes.Range({g1.Name(), g2.Name()}).Group();
        p.Slides()
            .Add(2, ppLayoutTitle)
            .Shapes()
            .Item(1)
            .TextFrame()
            .TextRange()
            .Text(QStringLiteral("标题"));
        return p;
    }

    static void ExpectSample(const PresModel& m)
    {
        ASSERT_EQ(m.slides.size(), 2u);
        const SlideItem& s = m.slides[0];
        ASSERT_EQ(s.shapes.size(), 4u);
        const ShapeItem& box = s.shapes[0];
        EXPECT_EQ(box.type, msoTextBox);
        EXPECT_EQ(FrameText(box), QStringLiteral("受力分析：F=ma\v合力\r第二段 <&>"));
        ASSERT_EQ(box.paragraphs.size(), 2u);
        ASSERT_EQ(box.paragraphs[0].runs.size(), 2u);
        EXPECT_EQ(box.paragraphs[0].runs[0].format.size, 24);
        EXPECT_EQ(box.paragraphs[0].runs[1].format.font, "Times New Roman");
        EXPECT_NEAR(box.left, 40, 0.01);
        const ShapeItem& pic = s.shapes[1];
        EXPECT_EQ(pic.type, msoPicture);
        EXPECT_EQ(PictureImage(pic.picture).size(), QSize(64, 32));
        EXPECT_NEAR(pic.width, 48, 0.01);
        const ShapeItem& eq = s.shapes[2];
        EXPECT_TRUE(eq.equation);
        EXPECT_EQ(eq.type, msoEmbeddedOLEObject);
        EXPECT_EQ(eq.linear, word::MathToLinear(word::ParseLinearMath("√(b^2-4ac)/(2a)")));
        EXPECT_NEAR(eq.width, 480, 0.01);
        const ShapeItem& g = s.shapes[3];
        EXPECT_EQ(g.type, msoGroup);
        ASSERT_EQ(g.children.size(), 2u);
        EXPECT_NEAR(g.children[1].left, 200, 0.01);
        EXPECT_NEAR(g.children[1].top, 350, 0.01);
        EXPECT_EQ(FrameText(g.children[0]), QStringLiteral("甲"));
        EXPECT_EQ(m.slides[1].shapes.size(), 2u);
        EXPECT_EQ(m.slides[1].shapes[0].placeholder, "ctrTitle");
        EXPECT_EQ(FrameText(m.slides[1].shapes[0]), QStringLiteral("标题"));
    }

    static QString Soffice() { return word::FindSoffice(); }
};

TEST_F(PptxTest, OurFileReadsBackWithEverythingTheModelHolds)
{
    Presentation p = Sample();
    const QString path = dataPath() + "/sample.pptx";
    ASSERT_TRUE(p.SaveAs(path));
    PresModel back;
    QString err;
    ASSERT_TRUE(LoadPresentationFile(path, back, &err)) << err.toStdString();
    ExpectSample(back);
    // And again through the object model, shapes found by their names.
    Presentation q = app->Presentations().Open(path);
    ASSERT_FALSE(q.IsNull()) << app->LastError().toStdString();
    EXPECT_EQ(q.Slides().Count(), 2);
    EXPECT_EQ(q.Slides().Item(1).Shapes().Item(p.Slides().Item(1).Shapes().Item(4).Name()).Type(), msoGroup);
    // Written a second time, the file says the same.
    const QString again = dataPath() + "/again.pptx";
    ASSERT_TRUE(q.SaveAs(again));
    PresModel twice;
    ASSERT_TRUE(LoadPresentationFile(again, twice, &err));
    ExpectSample(twice);
}

TEST_F(PptxTest, LibreOfficeOpensOurFile)
{
    if (Soffice().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    Presentation p = Sample();
    const QString path = dataPath() + "/lo.pptx";
    ASSERT_TRUE(p.SaveAs(path));
    QTemporaryDir out;
    QString odp, err;
    ASSERT_TRUE(word::ConvertWithSoffice(path, out.path(), "odp", &odp, &err, 120000)) << err.toStdString();
    // Inside the converted file: the text, the picture and the group's members.
    QMap<QString, QByteArray> parts;
    ASSERT_TRUE(word::ReadZip(qbtest::FileBytes(odp), parts, &err));
    const QString content = QString::fromUtf8(parts.value("content.xml"));
    EXPECT_TRUE(content.contains(QStringLiteral("受力分析"))) << content.left(2000).toStdString();
    EXPECT_TRUE(content.contains("text:line-break")) << "line break";
    EXPECT_TRUE(content.contains(QStringLiteral("第二段")) && content.contains("&lt;&amp;&gt;"));
    EXPECT_TRUE(content.contains("draw:g")) << "group";
    EXPECT_TRUE(content.contains("draw:image")) << "picture";
    EXPECT_EQ(content.count("draw:page "), 2);
    // The equation arrives as a formula object, not as its picture.
    EXPECT_TRUE(content.contains("draw:object")) << "equation";
    QString formula;
    for (auto it = parts.cbegin(); it != parts.cend(); ++it)
        if (it.key().startsWith("Object") && it.key().endsWith("content.xml"))
            formula += QString::fromUtf8(it.value());
    EXPECT_TRUE(formula.contains("math")) << formula.left(500).toStdString();
    EXPECT_TRUE(formula.contains(">b<") && formula.contains(">a<")) << formula.left(1500).toStdString();
    QString pdf;
    ASSERT_TRUE(word::ConvertWithSoffice(path, out.path(), "pdf", &pdf, &err, 120000)) << err.toStdString();
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
}

TEST_F(PptxTest, FileSavedByLibreOfficeIsRead)
{
    const QString fixture = qbtest::SourceDir() + "/platform/present/tests/fixtures/lo_saved.pptx";
    PresModel m;
    QString err;
    ASSERT_TRUE(LoadPresentationFile(fixture, m, &err)) << err.toStdString();
    ASSERT_EQ(m.slides.size(), 2u);
    QStringList texts;
    bool picture = false;
    for (SlideItem& s : m.slides)
        ForEachShape(s.shapes, [&](ShapeItem& it) {
            if (it.hasTextFrame() && FrameLength(it))
                texts << FrameText(it);
            picture = picture || (it.type == msoPicture && !PictureImage(it.picture).isNull());
        });
    EXPECT_TRUE(texts.contains(QStringLiteral("力学单元复习"))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("牛顿第二定律\rF = ma"))) << texts.join('|').toStdString();
    EXPECT_TRUE(picture);
    EXPECT_NEAR(m.slideWidth, 793.7, 0.1); // LibreOffice's 28 cm page
    // Read, written and read again by us, nothing of it is lost.
    PresModel back;
    ASSERT_TRUE(ReadPptx(WritePptx(m), back, &err));
    EXPECT_EQ(back.shapeCount(), m.shapeCount());
}

TEST_F(PptxTest, HostilePackagesGiveAnErrorOrABoundedResult)
{
    const QByteArray good = WritePptx([&] {
        PresModel m;
        m.slides.push_back({});
        ShapeItem s;
        s.id = 2;
        TextParagraph para;
        para.runs.push_back({"文字", {}});
        s.paragraphs.push_back(para);
        m.slides[0].shapes.push_back(s);
        return m;
    }());
    QMap<QString, QByteArray> parts = PartsOf(good);
    const auto with = [&](const QString& part, const QByteArray& bytes) {
        QMap<QString, QByteArray> p = parts;
        if (bytes.isNull())
            p.remove(part);
        else
            p[part] = bytes;
        return Zip(p);
    };
    // A slide list far longer than the package, every entry the same slide.
    QByteArray manyIds = parts["ppt/presentation.xml"];
    QByteArray ids;
    for (int i = 0; i < 20000; ++i)
        ids += "<p:sldId id=\"" + QByteArray::number(300 + i) + "\" r:id=\"rId3\"/>";
    manyIds.replace("<p:sldIdLst>", "<p:sldIdLst>" + ids);
    // Groups inside groups, deeper than anyone draws.
    QByteArray deep = parts["ppt/slides/slide1.xml"];
    QByteArray open, close;
    for (int i = 0; i < 5000; ++i) {
        open += "<p:grpSp><p:nvGrpSpPr><p:cNvPr id=\"9\" name=\"g\"/></p:nvGrpSpPr>";
        close += "</p:grpSp>";
    }
    deep.replace("</p:spTree>", open +
                                    "<p:sp><p:txBody><a:p><a:r><a:t>x</a:t></a:r></a:p></p:txBody></p:sp>" +
                                    close + "</p:spTree>");
    QByteArray hugeNumbers = parts["ppt/slides/slide1.xml"];
    hugeNumbers.replace(
        "<a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/></a:xfrm>",
        "<a:off x=\"99999999999999999999\" y=\"-1e308\"/><a:ext cx=\"nan\" cy=\"-5\"/></a:xfrm>");
    // An equation nested deeper than any formula is written.
    QByteArray deepMath = parts["ppt/slides/slide1.xml"];
    QByteArray mOpen, mClose;
    for (int i = 0; i < 100000; ++i) {
        mOpen += "<m:f><m:num><m:r><m:t>1</m:t></m:r></m:num><m:den>";
        mClose += "</m:den></m:f>";
    }
    deepMath.replace("</p:spTree>",
                     "<p:sp><p:txBody><a:p><a14:m xmlns:a14=\"urn:a14\"><m:oMath "
                     "xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\">" +
                         mOpen + mClose + "</m:oMath></a14:m></a:p></p:txBody></p:sp></p:spTree>");
    QByteArray badPicture = parts["ppt/slides/slide1.xml"];
    badPicture.replace("</p:spTree>",
                       "<p:pic><p:nvPicPr><p:cNvPr id=\"5\" name=\"p\"/></p:nvPicPr><p:blipFill>"
                       "<a:blip r:embed=\"rId1\"/></p:blipFill></p:pic></p:spTree>");

    const struct
    {
        const char* what;
        QByteArray data;
        bool ok;
        int maxSlides, maxShapes;
    } cases[] = {
        {"empty", QByteArray(), false, 0, 0},
        {"not a zip", "PK\x03\x04 nonsense", false, 0, 0},
        {"truncated", good.left(good.size() / 2), false, 0, 0},
        {"no presentation part", with("ppt/presentation.xml", QByteArray()), false, 0, 0},
        {"presentation not XML", with("ppt/presentation.xml", "<p:presentation><unclosed"), false, 0, 0},
        {"missing slide", with("ppt/slides/slide1.xml", QByteArray()), true, 0, 0},
        // A damaged part is refused, never dropped or written back.
        {"slide not XML", with("ppt/slides/slide1.xml", "\xff\xfe<<<"), false, 0, 0},
        {"chart with an unbound prefix",
         with("ppt/charts/chart1.xml", "<c:chartSpace><c:chart/></c:chartSpace>"), false, 0, 0},
        {"no relationships", with("ppt/_rels/presentation.xml.rels", QByteArray()), true, 0, 0},
        {"huge slide list", with("ppt/presentation.xml", manyIds), true, kMaxSlides, kMaxShapes},
        {"deep groups", with("ppt/slides/slide1.xml", deep), true, 1, kMaxGroupDepth + 2},
        {"deep equation", with("ppt/slides/slide1.xml", deepMath), true, 1, 2},
        {"huge numbers", with("ppt/slides/slide1.xml", hugeNumbers), true, 1, 1},
        // Kept as it came, shown as a box.
        {"picture that is no picture", with("ppt/slides/slide1.xml", badPicture), true, 1, 2},
    };
    for (const auto& c : cases) {
        PresModel m;
        QString err;
        const bool ok = ReadPptx(c.data, m, &err);
        EXPECT_EQ(ok, c.ok) << c.what;
        if (!ok) {
            EXPECT_FALSE(err.isEmpty()) << c.what;
            EXPECT_TRUE(m.slides.empty()) << c.what;
            continue;
        }
        EXPECT_LE(int(m.slides.size()), c.maxSlides) << c.what;
        EXPECT_LE(m.shapeCount(), c.maxShapes) << c.what;
        for (SlideItem& s : m.slides)
            ForEachShape(s.shapes, [&](ShapeItem& it) {
                EXPECT_LE(std::abs(it.left), kMaxCoordinate) << c.what;
                EXPECT_GE(it.width, 0) << c.what;
            });
        // What was read is written and read again whole.
        PresModel back;
        ASSERT_TRUE(ReadPptx(WritePptx(m), back, &err)) << c.what;
        EXPECT_EQ(back.shapeCount(), m.shapeCount()) << c.what;
    }
}

TEST_F(PptxTest, ZipBombIsRefusedBeforeItIsInflated)
{
    // One part of 600 MB of zeros packs into well under a megabyte; the zeros are made as they
    // are packed, never held whole.
    QTemporaryDir dir;
    const QString path = dir.filePath("bomb.pptx");
    zip_t* z = zip_open(path.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    ASSERT_NE(z, nullptr);
    struct Zeros
    {
        zip_uint64_t left = 600ULL << 20;
    };
    static Zeros zeros;
    zeros = Zeros();
    zip_source_t* src = zip_source_function(
        z,
        [](void* ud, void* data, zip_uint64_t len, zip_source_cmd_t cmd) -> zip_int64_t {
            auto* zz = static_cast<Zeros*>(ud);
            switch (cmd) {
            case ZIP_SOURCE_OPEN:
            case ZIP_SOURCE_CLOSE:
                return 0;
            case ZIP_SOURCE_READ: {
                const zip_uint64_t n = std::min(len, zz->left);
                std::memset(data, 0, size_t(n));
                zz->left -= n;
                return zip_int64_t(n);
            }
            case ZIP_SOURCE_STAT: {
                auto* st = static_cast<zip_stat_t*>(data);
                zip_stat_init(st);
                return sizeof(*st);
            }
            case ZIP_SOURCE_ERROR:
                return 2 * sizeof(int);
            case ZIP_SOURCE_SUPPORTS:
                return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                      ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, -1);
            default:
                return -1;
            }
        },
        &zeros);
    ASSERT_NE(src, nullptr);
    ASSERT_GE(zip_file_add(z, "ppt/slides/slide1.xml", src, 0), 0);
    ASSERT_EQ(zip_close(z), 0);
    EXPECT_LT(QFileInfo(path).size(), 4 << 20);
    PresModel m;
    QString err;
    EXPECT_FALSE(LoadPresentationFile(path, m, &err));
    EXPECT_FALSE(err.isEmpty());
}

TEST_F(PptxTest, OpeningSomethingElseSaysWhatWentWrong)
{
    QFile f(dataPath() + "/x.pptx");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("这是文本");
    f.close();
    EXPECT_TRUE(app->Presentations().Open(dataPath() + "/x.pptx").IsNull());
    EXPECT_TRUE(app->LastError().contains(QStringLiteral("不是演示文稿")));
    EXPECT_TRUE(app->Presentations().Open(dataPath() + "/none.pptx").IsNull());
    EXPECT_TRUE(app->LastError().contains(QStringLiteral("无法打开")));
}

} // namespace
