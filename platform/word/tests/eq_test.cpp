// Equations: linear input to Office Math and back, the editor window, and what others read.
#include "platform/word/docimpl.h"
#include "platform/word/docx.h"
#include "platform/word/eqeditor.h"
#include "platform/word/omml.h"
#include "platform/word/shapes.h"
#include "platform/word/tests/app_fixture.h"
#include "platform/word/tests/docx_maker.h"
#include "platform/word/view.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>
#include <pugixml.hpp>

using namespace word;

namespace {

class EquationTest : public wordtest::AppTest
{
protected:
    void TearDown() override
    {
        for (EquationEditor* e : Editors())
            delete e;
        AppTest::TearDown();
    }
    static std::vector<EquationEditor*> Editors()
    {
        std::vector<EquationEditor*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* e = qobject_cast<EquationEditor*>(w); e && e->isVisible())
                out.push_back(e);
        return out;
    }
    // Double-clicks the object character at `pos` in the view.
    static void DoubleClickAt(DocumentView* view, int pos)
    {
        QTextCursor c(view->document());
        c.setPosition(pos);
        const QRect before = view->cursorRect(c);
        c.setPosition(pos + 1);
        const QRect after = view->cursorRect(c);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {},
                           QPoint((before.left() + after.left()) / 2, before.center().y()));
    }
    static QString DocumentXml(const QString& path)
    {
        DocModel m;
        QString err;
        EXPECT_TRUE(LoadDocumentFile(path, m, &err)) << err.toStdString();
        return QString::fromUtf8(m.parts.value("word/document.xml"));
    }
};

TEST_F(EquationTest, LinearInputBecomesOfficeMathAndComesBack)
{
    struct Case
    {
        const char* linear;
        QStringList omml; // pieces the XML holds
        const char* eq;   // the EQ code the view draws
        const char* back; // linear text read back from the XML
    } cases[] = {
        {"a/b",
         {"<m:f><m:num><m:r><m:t xml:space=\"preserve\">a</m:t></m:r></m:num><m:den>"},
         "EQ \\F(a,b)",
         "a/b"},
        {"(a+b)/(c-d)",
         {"<m:num><m:r><m:t xml:space=\"preserve\">a+b</m:t></m:r></m:num>"},
         "EQ \\F(a+b,c-d)",
         "(a+b)/(c-d)"},
        {"x^2+y_1", {"<m:sSup><m:e>", "<m:sup>", "<m:sSub>"}, "EQ x\\S\\up(2)+y\\S\\do(1)", "x^2+y_1"},
        {"x_i^(n+1)", {"<m:sSubSup>"}, "EQ x\\S(n+1,i)", "x_i^(n+1)"},
        {"√(b^2-4ac)", {"<m:degHide m:val=\"1\"/>", "<m:rad>"}, "EQ \\R(b\\S\\up(2)-4ac)", "√(b^2-4ac)"},
        {"\\sqrt(3&x)", {"<m:deg><m:r><m:t xml:space=\"preserve\">3</m:t>"}, "EQ \\R(3,x)", "√(3&x)"},
        {"[a,b]",
         {"<m:begChr m:val=\"[\"/>", "<m:endChr m:val=\"]\"/>"},
         "EQ \\B\\lc\\[\\rc\\](a\\,b)",
         "[a,b]"},
        {"|x|+(y)", {"<m:begChr m:val=\"|\"/>", "<m:d><m:e>"}, "EQ \\B\\lc\\|\\rc\\|(x)+\\B(y)", "|x|+(y)"},
        {"\\alpha\\times\\beta\\le\\pi", {"α", "×", "β", "≤", "π"}, "EQ α×β≤π", "α×β≤π"},
        {"12^10",
         {"<m:t xml:space=\"preserve\">12</m:t>", "<m:t xml:space=\"preserve\">10</m:t>"},
         "EQ 12\\S\\up(10)",
         "12^10"},
        {"{a+b}^2", {"<m:sSup><m:e><m:r>"}, "EQ a+b\\S\\up(2)", "{a+b}^2"},
        {"\\unknown 1\\/2", {"\\unknown", "/"}, "EQ \\\\unknown 1/2", "\\\\unknown 1\\/2"},
        {"1/2/3", {"<m:f><m:num><m:f>"}, "EQ \\F(\\F(1,2),3)", "(1/2)/3"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.linear);
        const MathNode n = ParseLinearMath(QString::fromUtf8(k.linear));
        const QString xml = MathToOmml(n);
        pugi::xml_document d;
        const QByteArray b = xml.toUtf8();
        ASSERT_TRUE(d.load_buffer(b.constData(), size_t(b.size()))) << b.toStdString();
        for (const QString& piece : k.omml)
            EXPECT_TRUE(xml.contains(piece)) << piece.toStdString() << " in " << b.toStdString();
        EXPECT_EQ(MathToEqCode(n).toStdString(), k.eq);
        const QString back = MathToLinear(OmmlToMath(xml));
        EXPECT_EQ(back.toStdString(), k.back);
        // What comes back reads as the same equation.
        EXPECT_EQ(MathToOmml(ParseLinearMath(back)), xml);
    }
}

TEST_F(EquationTest, BadInputStaysBounded)
{
    const QString deep = QString(100000, '(') + "x";
    const QString scripts = QString("x^").repeated(50000);
    for (const QString& s :
         {QString("(((("), QString("/"), QString("^"), QString("a^"), QString("√("), QString("\\"),
          QString("||"), QString("\\}"), QString("&)"), deep, scripts, QString(200000, '/')}) {
        const MathNode n = ParseLinearMath(s);
        const QByteArray x = MathToOmml(n).toUtf8();
        pugi::xml_document d;
        EXPECT_TRUE(d.load_buffer(x.constData(), size_t(x.size()))) << s.left(20).toStdString();
        MathToEqCode(n);
        MathToLinear(OmmlToMath(QString::fromUtf8(x)));
    }
    EXPECT_EQ(MathToLinear(OmmlToMath("<not xml")), "");
    const QString nested = QString("<m:f><m:num>").repeated(500) + QString("</m:num></m:f>").repeated(500);
    MathToLinear(OmmlToMath("<m:oMath>" + nested + "</m:oMath>"));
}

TEST_F(EquationTest, AddOleObjectOpensTheEditorAndStoresOfficeMath)
{
    Document d = app->Documents().Add();
    d.Content().Text("解：");
    d.Range(2, 2).Select();
    InlineShape s =
        d.InlineShapes().AddOLEObject("Equation.3", {}, false, false, {}, 0, {}, app->Selection().Range());
    ASSERT_FALSE(s.IsNull()) << app->LastError().toStdString();
    ASSERT_EQ(Editors().size(), 1u);
    EquationEditor* ed = Editors().front();
    EXPECT_EQ(ed->windowTitle(), "公式编辑器");
    // Typing and the template buttons go through the window's own controls.
    QTest::keyClicks(ed->input(), "x=");
    QPushButton* frac = nullptr;
    for (QPushButton* b : ed->findChildren<QPushButton*>())
        if (b->text() == "分式")
            frac = b;
    ASSERT_TRUE(frac);
    QTest::mouseClick(frac, Qt::LeftButton);
    QTest::keyClicks(ed->input(), "-b");
    QTest::mouseClick(ed->findChild<QPushButton*>("symbol_pm"), Qt::LeftButton);
    QTest::keyClicks(ed->input(), "\\sqrt(b^2-4ac)");
    EXPECT_EQ(ed->input()->text(), "x=(-b±\\sqrt(b^2-4ac))/()");
    const int wide = ed->preview()->pixmap().width();
    EXPECT_GT(wide, 60);
    ed->input()->setText("x");
    EXPECT_LT(ed->preview()->pixmap().width(), wide);
    ed->input()->setText("x=(-b±√(b^2-4ac))/(2a)");
    QTest::mouseClick(ed->findChild<QPushButton*>("ok"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(Editors().empty());
    EXPECT_FALSE(s.IsNull());
    EXPECT_EQ(s.Type(), wdInlineShapeEmbeddedOLEObject);
    EXPECT_EQ(d.Content().Text(), QString("解：") + QChar(1) + "\r");
    const QString path = dataPath() + "/公式.docx";
    ASSERT_TRUE(d.SaveAs(path));
    const QString xml = DocumentXml(path);
    EXPECT_TRUE(xml.contains("<m:oMath")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<m:f><m:num>"));
    EXPECT_TRUE(xml.contains("<m:rad>"));
    // Read back, the equation opens again with its text.
    d.Close();
    d = app->Documents().Open(path);
    ASSERT_FALSE(d.IsNull());
    auto impl = d.impl();
    const int id = EquationAt(impl, 2);
    ASSERT_NE(id, 0);
    EquationEditor* again = EditEquation(impl, id);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->input()->text(), "x=(-b±√(b^2-4ac))/(2a)");
    QTest::mouseClick(again->findChild<QPushButton*>("cancel"), Qt::LeftButton);
    EXPECT_NE(EquationAt(impl, 2), 0) << "cancelling a filled equation keeps it";
}

TEST_F(EquationTest, CancellingANewEquationLeavesNothingAndUndoWorks)
{
    Document d = app->Documents().Add();
    d.Content().Text("式");
    InlineShape s = d.InlineShapes().AddOLEObject("Equation.3", {}, false, false, {}, 0, {}, d.Range(1, 1));
    ASSERT_FALSE(s.IsNull());
    ASSERT_EQ(Editors().size(), 1u);
    QTest::mouseClick(Editors().front()->findChild<QPushButton*>("cancel"), Qt::LeftButton);
    EXPECT_EQ(d.Content().Text(), "式\r");
    const int id = InsertEquation(d.impl(), 1, 1, "a^2");
    ASSERT_NE(id, 0);
    EXPECT_EQ(EquationAt(d.impl(), 1), id);
    EXPECT_TRUE(d.Undo());
    EXPECT_EQ(d.Content().Text(), "式\r");
    EXPECT_EQ(EditEquation(d.impl(), id), nullptr);
    EXPECT_FALSE(app->LastError().isEmpty());
}

TEST_F(EquationTest, DoubleClickOnAnEquationOpensItInTheWindow)
{
    Document d = app->Documents().Add();
    d.Content().Text("甲乙");
    const int id = InsertEquation(d.impl(), 1, 1, "a/b");
    ASSERT_NE(id, 0);
    ShowDocumentWindow(d.impl(), true);
    d.ActiveWindow().View().Type(wdNormalView); // the editor on the screen
    auto* view = d.impl()->window->findChild<DocumentView*>();
    ASSERT_TRUE(view);
    view->resize(600, 400);
    QApplication::processEvents();
    DoubleClickAt(view, 1);
    ASSERT_EQ(Editors().size(), 1u);
    EquationEditor* ed = Editors().front();
    EXPECT_EQ(ed->input()->text(), "a/b");
    ed->input()->setText("a/c");
    QTest::mouseClick(ed->findChild<QPushButton*>("ok"), Qt::LeftButton);
    const QTextCharFormat f = [&] {
        QTextCursor k(d.impl()->body());
        k.setPosition(2);
        return k.charFormat();
    }();
    EXPECT_EQ(MathToLinear(OmmlToMath(f.property(P_ObjXml).toString())), "a/c");
    EXPECT_EQ(f.property(P_ObjId).toInt(), id) << "handles to the object stay valid";
    // Elsewhere a double click selects a word as usual.
    QTextCursor c(view->document());
    c.setPosition(1);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->cursorRect(c).center() - QPoint(6, 0));
    EXPECT_TRUE(Editors().empty());

    // In a document pane that is not editing, the double click still opens the equation.
    const QString path = dataPath() + "/题.docx";
    ASSERT_TRUE(d.SaveAs(path));
    DocumentPane pane;
    pane.resize(400, 300);
    pane.show();
    ASSERT_TRUE(pane.CreateEmbed(path));
    ASSERT_TRUE(pane.view());
    QApplication::processEvents();
    int hostClicks = 0;
    QObject::connect(&pane, &DocumentPane::DblClick, [&] { ++hostClicks; });
    DoubleClickAt(pane.view(), 1);
    EXPECT_EQ(hostClicks, 1) << "the host hears of it too";
    ASSERT_EQ(Editors().size(), 1u);
    EXPECT_EQ(Editors().front()->input()->text(), "a/c");
}

TEST_F(EquationTest, ExistingEquationObjectsKeepTheirDataAndPreview)
{
    const QString object =
        "<w:p><w:r><w:object w:dxaOrig=\"1000\" w:dyaOrig=\"400\"><v:shape id=\"_x0000_i1025\" "
        "style=\"width:50pt;height:20pt\"><v:imagedata r:id=\"rIdP\" o:title=\"\"/></v:shape>"
        "<o:OLEObject Type=\"Embed\" ProgID=\"Equation.3\" ShapeID=\"_x0000_i1025\" DrawAspect=\"Content\" "
        "ObjectID=\"_1\" r:id=\"rIdO\"/></w:object></w:r></w:p>";
    const QString rels =
        "<Relationship Id=\"rIdP\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
        "Target=\"media/image1.png\"/><Relationship Id=\"rIdO\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/oleObject\" "
        "Target=\"embeddings/oleObject1.bin\"/>";
    const QByteArray ole("\xd0\xcf\x11\xe0 equation data", 20);
    const QByteArray png = wordtest::Png(40, 16, Qt::blue);
    const QString path = dataPath() + "/旧公式.docx";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(wordtest::Docx(object, rels,
                               {{"word/embeddings/oleObject1.bin", ole}, {"word/media/image1.png", png}}));
    }
    Document d = app->Documents().Open(path);
    ASSERT_FALSE(d.IsNull());
    EXPECT_EQ(EquationAt(d.impl(), 0), 0) << "not ours to edit";
    d.Content().InsertAfter("后");
    ASSERT_TRUE(d.Save());
    DocModel m;
    QString err;
    ASSERT_TRUE(LoadDocumentFile(path, m, &err));
    EXPECT_EQ(m.parts.value("word/embeddings/oleObject1.bin"), ole);
    EXPECT_EQ(m.parts.value("word/media/image1.png"), png);
    const QString xml = QString::fromUtf8(m.parts.value("word/document.xml"));
    EXPECT_TRUE(xml.contains("ProgID=\"Equation.3\"")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("r:id=\"rIdO\""));
}

// Equations are measured where they are read or made and drawn only when shown: the room an
// object takes in the line must be the size of its drawing.
TEST_F(EquationTest, EquationsTakeTheRoomTheirDrawingNeeds)
{
    const QString math = "<w:p><m:oMath><m:r><m:t>x²+2xy</m:t></m:r></m:oMath><w:r><w:t>和</w:t></w:r>"
                         "<m:oMath><m:f><m:num><m:r><m:t>a</m:t></m:r></m:num><m:den><m:r><m:t>b+1</m:t>"
                         "</m:r></m:den></m:f></m:oMath></w:p>";
    QString fields;
    for (const char* code : {"EQ \\f(1,2)", "EQ \\r(3,x)", "EQ \\s\\up8(2)", "EQ \\b\\bc\\[(\\f(a,b))"})
        fields += QStringLiteral("<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>%1"
                                 "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>")
                      .arg(QString::fromUtf8(code));
    const QString path = dataPath() + "/量公式.docx";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(wordtest::Docx(math + fields));
    }
    Document d = app->Documents().Open(path);
    ASSERT_FALSE(d.IsNull());
    DocImpl* impl = d.impl().get();
    int seen = 0;
    for (QTextBlock b = impl->body()->begin(); b.isValid(); b = b.next())
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const int kind = f.property(P_ObjKind).toInt();
            if (kind != Obj_Math && kind != Obj_Eq)
                continue;
            const QImage drawn = impl->model.objectImage(f.property(P_ObjId).toInt());
            const QTextImageFormat img = f.toImageFormat();
            EXPECT_EQ(QSize(qRound(img.width()), qRound(img.height())), drawn.size())
                << it.fragment().text().toStdString() << " kind " << kind;
            ++seen;
        }
    EXPECT_EQ(seen, 6);
}

TEST_F(EquationTest, LibreOfficeReadsTheEquationWithItsContent)
{
    if (FindSoffice().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    Document d = app->Documents().Add();
    d.Content().Text("求解");
    ASSERT_NE(InsertEquation(d.impl(), 2, 2, "x=(-b±√(b^2-4ac))/(2a)+\\alpha_1"), 0);
    const QString path = dataPath() + "/lo.docx";
    ASSERT_TRUE(d.SaveAs(path));
    // Its text export leaves objects out, so the flat document shows what it made of it.
    for (const char* filter : {"txt", "fodt"}) {
        QString out, err;
        ASSERT_TRUE(ConvertWithSoffice(path, dataPath() + "/lo", QString::fromLatin1(filter), &out, &err))
            << err.toStdString();
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(text.contains("求解"));
        if (QByteArray(filter) == "fodt") {
            const qsizetype at = text.indexOf("StarMath");
            ASSERT_GE(at, 0) << "no equation in LibreOffice's reading (is its Math module installed?)";
            const QString math = text.mid(at, 400);
            for (const char* piece : {"over {2a}", "sqrt {{b} ^ {2}", "±", "α} rsub {1}"})
                EXPECT_TRUE(math.contains(QString::fromUtf8(piece))) << piece << " in " << math.toStdString();
        }
    }
}

} // namespace
