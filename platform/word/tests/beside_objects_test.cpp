// Text typed beside a picture or a floating shape, in a document pane and in the
// word-processor window: it stays text, and the object stays one object.
#include "platform/word/docimpl.h"
#include "platform/word/eqeditor.h"
#include "platform/word/pageview.h"
#include "platform/word/selection.h"
#include "platform/word/shapes.h"
#include "platform/word/tests/docx_maker.h"
#include "platform/word/tests/saving_fixture.h"
#include "platform/word/view.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace word;

namespace {

enum class Object { Inline, Floating, Equation };
enum class Way { Click, End };
enum class Typing { Keys, InputMethod, PasteKey, TypeText };

struct Road
{
    Object object;
    Way way;
    Typing typing;
    std::string name() const
    {
        static const char* objects[] = {"inline picture", "floating picture", "equation"};
        static const char* ways[] = {"click beside it", "End"};
        static const char* typings[] = {"keys", "input method", "Ctrl+V of text", "Selection.TypeText"};
        return std::string(objects[int(object)]) + ", " + ways[int(way)] + ", " + typings[int(typing)];
    }
};

std::vector<Road> AllRoads()
{
    std::vector<Road> out;
    for (Object o : {Object::Inline, Object::Floating, Object::Equation})
        for (Way w : {Way::Click, Way::End})
            for (Typing t : {Typing::Keys, Typing::InputMethod, Typing::PasteKey, Typing::TypeText})
                out.push_back({o, w, t});
    return out;
}

class BesideObjectsTest : public wordtest::SavingTest
{
protected:
    // What the saved document.xml holds once for the object.
    static QString Mark(Object o) { return o == Object::Equation ? "<m:oMath" : "<w:drawing>"; }
    // Puts the object on the clipboard the way the programs insert it: a picture as itself, a
    // floating picture or an equation as a fragment of another document.
    void ObjectOnClipboard(Object o)
    {
        QImage pic(48, 36, QImage::Format_RGB32);
        pic.fill(QColor(30, 120, 200));
        if (o == Object::Inline) {
            QApplication::clipboard()->setImage(pic);
            return;
        }
        Document src = app->Documents().Add(QString(), false, 0, false);
        if (o == Object::Equation) {
            ASSERT_GT(InsertEquation(src.impl(), 0, 0, "x+1"), 0);
        } else {
            const QString file = dataPath() + "/浮动.png";
            ASSERT_TRUE(pic.save(file));
            ASSERT_FALSE(src.Shapes().AddPicture(file, false, true, 200, 150, 60, 45).IsNull())
                << app->LastError().toStdString();
        }
        ASSERT_TRUE(src.Range(0, 1).Copy()) << app->LastError().toStdString();
        ASSERT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(kFragmentMime));
        src.Close(wdDoNotSaveChanges);
    }
    // The position of the object character in the body.
    static int ObjectPos(Document d)
    {
        const QString t = d.impl()->body()->toPlainText();
        return int(t.indexOf(QChar::ObjectReplacementCharacter));
    }
    // Brings the caret beside the object at `at` as the user does: a click on `viewport` just
    // right of it (`right`, its right edge on its line there) or End on `keys`; types there,
    // saves as `name` and checks what is saved.
    void TypeBeside(Document d, int at, QWidget* viewport, QPoint right, QWidget* keys, const Road& road,
                    const QString& name)
    {
        if (road.way == Way::Click)
            QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, right + QPoint(6, 0));
        else
            QTest::keyClick(keys, Qt::Key_End);
        QApplication::processEvents();
        EXPECT_EQ(d.impl()->selection.position(), at + 1);
        Type(d, keys, road.typing);
        ExpectTyped(d, at + 1);
        const QString path = dataPath() + '/' + name;
        ASSERT_TRUE(d.SaveAs(path));
        ExpectSaved(path, Mark(road.object));
    }
    static void Type(Document d, QWidget* target, Typing typing)
    {
        switch (typing) {
        case Typing::Keys:
            QTest::keyClicks(target, "ABC");
            break;
        case Typing::InputMethod: {
            QInputMethodEvent composing("AB", {});
            QApplication::sendEvent(target, &composing);
            QInputMethodEvent commit;
            commit.setCommitString("ABC");
            QApplication::sendEvent(target, &commit);
            break;
        }
        case Typing::PasteKey:
            QApplication::clipboard()->setText("ABC");
            QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
            break;
        case Typing::TypeText:
            EXPECT_TRUE(Selection(d.impl()).TypeText("ABC"));
            break;
        }
        QApplication::processEvents();
    }
    // "ABC" stands at `pos` as text of its own, not as part of the object before it.
    static void ExpectTyped(Document d, int pos)
    {
        EXPECT_EQ(d.Range(pos, pos + 3).Text(), "ABC");
        for (int i = pos; i < pos + 3; ++i) {
            QTextCursor c(d.impl()->body());
            c.setPosition(i + 1);
            EXPECT_FALSE(c.charFormat().hasProperty(P_ObjKind)) << "typed text took the object's format";
            EXPECT_FALSE(c.charFormat().isImageFormat());
            EXPECT_EQ(c.charFormat().verticalAlignment(), QTextCharFormat::AlignNormal)
                << "typed text stands on the line, not in its middle";
        }
    }
    // The saved document holds the object once and the typed text as text, right after it.
    void ExpectSaved(const QString& path, const QString& mark)
    {
        const QString xml = DocumentXml(path);
        EXPECT_EQ(xml.count(mark), 1) << xml.toStdString();
        EXPECT_EQ(xml.count("ABC"), 1) << xml.toStdString();
        EXPECT_TRUE(xml.contains(">ABC</w:t>")) << xml.toStdString();
        EXPECT_LT(xml.indexOf(mark), xml.indexOf("ABC"));
    }
};

TEST_F(BesideObjectsTest, TextTypedBesideAnObjectInAPaneStaysText)
{
    for (const Road& road : AllRoads()) {
        SCOPED_TRACE(road.name());
        DocumentPane pane;
        pane.resize(500, 400);
        pane.show();
        ASSERT_TRUE(
            pane.CreateEmbed(Write("temp1.doc", wordtest::Docx("<w:p><w:r><w:t>题</w:t></w:r></w:p>"))));
        ASSERT_TRUE(pane.DoVerb(DocumentPane::vbOLEPrimary));
        Document d = pane.object();
        ASSERT_TRUE(d.Range(1, 1).Select());
        ObjectOnClipboard(road.object);
        ASSERT_TRUE(pane.Paste());
        const int at = ObjectPos(d);
        ASSERT_GE(at, 0);
        DocumentView* v = pane.view();
        QTextCursor c(v->document());
        c.setPosition(at + 1);
        const QRect caret = v->cursorRect(c);
        TypeBeside(d, at, v->viewport(), QPoint(caret.right(), caret.center().y()), v, road,
                   QStringLiteral("格%1.docx").arg(++saved_));
        pane.Delete();
    }
}

TEST_F(BesideObjectsTest, TextTypedBesideAnObjectInTheWindowStaysText)
{
    app->Visible(true);
    for (const Road& road : AllRoads()) {
        SCOPED_TRACE(road.name());
        Document d = app->Documents().Add();
        auto* w = qobject_cast<WordWindow*>(d.impl()->window.data());
        ASSERT_NE(w, nullptr);
        w->resize(900, 700);
        auto* pages = w->findChild<PageView*>();
        ASSERT_TRUE(pages && pages->isVisible()) << "the window shows the print layout";
        d.Content().Text("题");
        ASSERT_TRUE(d.Range(1, 1).Select());
        ObjectOnClipboard(road.object);
        ASSERT_TRUE(Selection(d.impl()).Paste()) << app->LastError().toStdString();
        const int at = ObjectPos(d);
        ASSERT_GE(at, 0);
        const QRect r = w->screenRectOf(at, at + 1, 0);
        ASSERT_FALSE(r.isEmpty());
        QWidget* vp = pages->viewport();
        TypeBeside(d, at, vp, vp->mapFromGlobal(QPoint(r.right(), r.center().y())), pages, road,
                   QStringLiteral("窗%1.docx").arg(++saved_));
        d.Close(wdDoNotSaveChanges);
    }
}

// Typing over a selected object replaces it with text, in the pane and in the window.
TEST_F(BesideObjectsTest, TypingOverASelectedObjectReplacesItWithText)
{
    app->Visible(true);
    for (bool inPane : {true, false})
        for (Typing typing : {Typing::Keys, Typing::InputMethod}) {
            SCOPED_TRACE(std::string(inPane ? "pane" : "window") +
                         (typing == Typing::Keys ? ", keys" : ", input method"));
            DocumentPane pane;
            Document d;
            QWidget* keys = nullptr;
            if (inPane) {
                pane.resize(500, 400);
                pane.show();
                ASSERT_TRUE(pane.CreateEmbed(
                    Write("temp1.doc", wordtest::Docx("<w:p><w:r><w:t>题</w:t></w:r></w:p>"))));
                ASSERT_TRUE(pane.DoVerb(DocumentPane::vbOLEPrimary));
                d = pane.object();
                keys = pane.view();
            } else {
                d = app->Documents().Add();
                d.Content().Text("题");
                keys = d.impl()->window->findChild<PageView*>();
                ASSERT_TRUE(keys);
            }
            ASSERT_TRUE(d.Range(1, 1).Select());
            ObjectOnClipboard(Object::Inline);
            ASSERT_TRUE(inPane ? pane.Paste() : Selection(d.impl()).Paste());
            // Selected rightwards: Qt would type with the format of the selection's last character.
            QTest::keyClick(keys, Qt::Key_End);
            QTest::keyClick(keys, Qt::Key_Left);
            QTest::keyClick(keys, Qt::Key_Right, Qt::ShiftModifier);
            ASSERT_EQ(d.impl()->selection.selectionStart(), 1);
            ASSERT_EQ(d.impl()->selection.selectionEnd(), 2);
            Type(d, keys, typing);
            EXPECT_EQ(d.Content().Text(), "题ABC\r");
            ExpectTyped(d, 1);
            const QString path = dataPath() + QStringLiteral("/替%1.docx").arg(++saved_);
            ASSERT_TRUE(d.SaveAs(path));
            const QString xml = DocumentXml(path);
            EXPECT_FALSE(xml.contains("<w:drawing>")) << xml.toStdString();
            EXPECT_TRUE(xml.contains(">题ABC</w:t>")) << xml.toStdString();
            // Undoing the typing brings the picture back.
            for (int i = 0; i < 3 && d.Content().Text() != "题\x01\r"; ++i)
                d.Undo();
            EXPECT_EQ(d.Content().Text(), "题\x01\r");
            if (inPane)
                pane.Delete();
            else
                d.Close(wdDoNotSaveChanges);
        }
}

// Text that came to carry a floating shape's format (as typing did before) is drawn, saved
// and pictured as text: the pages hold the shape once.
TEST_F(BesideObjectsTest, TextWithAFloatingShapesFormatAnchorsNothing)
{
    app->Visible(true);
    Document d = app->Documents().Add();
    auto* pages = d.impl()->window->findChild<PageView*>();
    ASSERT_TRUE(pages);
    ObjectOnClipboard(Object::Floating);
    ASSERT_TRUE(Selection(d.impl()).Paste());
    const int at = ObjectPos(d);
    ASSERT_GE(at, 0);
    QTextCursor c(d.impl()->body());
    c.setPosition(at + 1);
    const QTextCharFormat anchor = c.charFormat();
    c.insertText("ABC", anchor);
    c.setPosition(at);
    c.insertText("xy", anchor);
    pages->relayoutNow();
    ASSERT_TRUE(pages->pages());
    EXPECT_EQ(pages->pages()->shapes().size(), 1u);
    EXPECT_EQ(d.Shapes().Count(), 1);
    const QString path = dataPath() + "/锚.docx";
    ASSERT_TRUE(d.SaveAs(path));
    ExpectSaved(path, Mark(Object::Floating));
}

// What LibreOffice makes of it: the typed text and one picture.
TEST_F(BesideObjectsTest, LibreOfficeShowsThePictureOnceAndTheTypedText)
{
    if (FindSoffice().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    app->Visible(true);
    Document d = app->Documents().Add();
    auto* w = qobject_cast<WordWindow*>(d.impl()->window.data());
    ASSERT_NE(w, nullptr);
    auto* pages = w->findChild<PageView*>();
    ASSERT_NE(pages, nullptr);
    ObjectOnClipboard(Object::Inline);
    ASSERT_TRUE(Selection(d.impl()).Paste());
    QTest::keyClick(pages, Qt::Key_End);
    QTest::keyClicks(pages, "ABC");
    const QString odf = ThroughLibreOffice(d, "图后.docx");
    EXPECT_EQ(odf.count("<draw:image"), 1) << odf.toStdString();
    EXPECT_TRUE(odf.contains(">ABC<") || odf.contains("ABC</text:p>")) << odf.toStdString();
}

} // namespace
