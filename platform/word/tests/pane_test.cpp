// The document pane (OLE container) and the word-processor window.
#include "platform/word/docimpl.h"
#include "platform/word/docx.h"
#include "platform/word/tests/docx_maker.h"
#include "platform/word/view.h"
#include "tests/harness/harness.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>

using namespace word;

namespace {

const QString kQuestion =
    "<w:p><w:r><w:t>下列说法正确的是</w:t></w:r><w:r><w:rPr><w:vanish/></w:rPr><w:t>@7)</w:t></w:r></w:p>"
    "<w:p><w:fldSimple w:instr=\" LISTNUM LegalDefault \"><w:r><w:t>1.</w:t></w:r></w:fldSimple>"
    "<w:r><w:t>甲</w:t></w:r></w:p>";

class PaneTest : public qbtest::ProgramFolderTest
{
protected:
    void TearDown() override
    {
        if (auto a = Application::GetObject())
            a->Quit(wdDoNotSaveChanges);
        ProgramFolderTest::TearDown();
    }
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString p = dataPath() + "/" + name;
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return p;
    }
    QStringList Texts(const Document& d)
    {
        QStringList out;
        for (const Paragraph& p : d.Paragraphs().all())
            out << p.Range().Text();
        return out;
    }
};

TEST_F(PaneTest, ShowsEditsInPlaceAndSavesTheEdits)
{
    DocumentPane pane;
    pane.resize(400, 300);
    pane.show();
    EXPECT_EQ(pane.OLEType(), DocumentPane::OLENone);
    EXPECT_TRUE(pane.object().IsNull());
    ASSERT_TRUE(pane.CreateEmbed(Write("temp1.doc", wordtest::Docx(kQuestion))));
    EXPECT_EQ(pane.OLEType(), DocumentPane::OLEEmbedded);
    EXPECT_EQ(Texts(pane.object()), (QStringList{"下列说法正确的是\r", "1.甲\r"}));
    EXPECT_FALSE(pane.AppIsRunning());
    ASSERT_NE(pane.view(), nullptr);
    EXPECT_TRUE(pane.view()->isReadOnly());

    ASSERT_TRUE(pane.DoVerb(DocumentPane::vbOLEPrimary));
    EXPECT_TRUE(pane.AppIsRunning());
    EXPECT_FALSE(pane.view()->isReadOnly());
    QTextCursor end = pane.view()->textCursor();
    end.movePosition(QTextCursor::End);
    pane.view()->setTextCursor(end);
    QTest::keyClick(pane.view(), Qt::Key_Return);
    QTest::keyClicks(pane.view(), "abc");
    QApplication::processEvents();
    EXPECT_EQ(Texts(pane.object()).last(), "abc\r");

    // The engine's save: close the object, save its document, read it back.
    ASSERT_TRUE(pane.Close());
    EXPECT_FALSE(pane.AppIsRunning());
    const QString saved = dataPath() + "/temp1.doc";
    ASSERT_TRUE(pane.object().SaveAs(saved));
    EXPECT_TRUE(pane.object().Close(wdDoNotSaveChanges));
    EXPECT_EQ(pane.OLEType(), DocumentPane::OLEEmbedded) << "closing the document keeps the object";
    DocModel m;
    QString err;
    ASSERT_TRUE(LoadDocumentFile(saved, m, &err)) << err.toStdString();
    EXPECT_EQ(m.body()->lastBlock().text(), "abc");
    EXPECT_EQ(m.body()->blockCount(), 3);

    ASSERT_TRUE(pane.Delete());
    EXPECT_EQ(pane.OLEType(), DocumentPane::OLENone);
    EXPECT_FALSE(pane.Delete());
}

TEST_F(PaneTest, RefusesWhatIsNotADocument)
{
    DocumentPane pane;
    const struct
    {
        const char* name;
        QString path;
    } cases[] = {
        {"missing", dataPath() + "/none.doc"},
        {"text", Write("t.doc", "plain text")},
        {"empty", Write("e.doc", "")},
        {"broken zip", Write("z.doc", wordtest::Docx(kQuestion).left(60))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(pane.CreateEmbed(c.path));
        EXPECT_FALSE(pane.LastError().isEmpty());
        EXPECT_EQ(pane.OLEType(), DocumentPane::OLENone);
    }
}

TEST_F(PaneTest, OpenVerbShowsTheWindowTitledWithTheName)
{
    DocumentPane pane;
    ASSERT_TRUE(pane.CreateEmbed(Write("temp2.doc", wordtest::Docx(kQuestion))));
    ASSERT_TRUE(pane.DoVerb(DocumentPane::vbOLEOpen));
    QWidget* w = pane.object().impl()->window;
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->windowTitle().startsWith("temp2.doc")) << w->windowTitle().toStdString();
    EXPECT_TRUE(pane.AppIsRunning());
    pane.Close();
    EXPECT_FALSE(w->isVisible());
}

TEST_F(PaneTest, MouseEventsReachTheHost)
{
    DocumentPane pane;
    pane.resize(300, 200);
    pane.show();
    ASSERT_TRUE(pane.CreateEmbed(Write("temp1.doc", wordtest::Docx(kQuestion))));
    QSignalSpy moves(&pane, &DocumentPane::MouseMove), ups(&pane, &DocumentPane::MouseUp),
        clicks(&pane, &DocumentPane::Click), dbl(&pane, &DocumentPane::DblClick);
    QWidget* vp = pane.view()->viewport();
    QTest::mouseMove(vp, QPoint(200, 40));
    QTest::mouseClick(vp, Qt::RightButton, Qt::ShiftModifier, QPoint(50, 60));
    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, QPoint(50, 60));
    QTest::mouseDClick(vp, Qt::LeftButton, Qt::NoModifier, QPoint(50, 60));
    ASSERT_GE(moves.count(), 1);
    const QPoint origin = vp->mapTo(&pane, QPoint(0, 0));
    EXPECT_FLOAT_EQ(moves.first().at(2).toFloat(), 200 + origin.x());
    ASSERT_GE(ups.count(), 2);
    EXPECT_EQ(ups.first().at(0).toInt(), 2);
    EXPECT_EQ(ups.first().at(1).toInt(), 1);
    EXPECT_GE(clicks.count(), 1);
    EXPECT_EQ(dbl.count(), 1);
    pane.MouseIcon(QCursor(Qt::UpArrowCursor));
    pane.MousePointer(DocumentPane::vbCustom);
    EXPECT_EQ(vp->cursor().shape(), Qt::UpArrowCursor);
    pane.MousePointer(DocumentPane::vbDefault);
    EXPECT_EQ(vp->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(PaneTest, DroppedTextAndPicturesGoIntoTheDocument)
{
    DocumentPane pane;
    pane.resize(400, 300);
    pane.show();
    pane.OLEDropAllowed(true);
    ASSERT_TRUE(pane.CreateEmbed(Write("temp1.doc", wordtest::Docx(kQuestion))));
    QWidget* vp = pane.view()->viewport();
    const QPoint at = pane.view()->cursorRect(QTextCursor(pane.view()->document())).center();
    const auto drop = [&](QMimeData* mime) {
        QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent ev(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &ev);
        delete mime;
    };
    auto* text = new QMimeData;
    text->setText("拖入");
    drop(text);
    EXPECT_EQ(Texts(pane.object()).first(), "拖入下列说法正确的是\r");
    auto* image = new QMimeData;
    image->setImageData(QImage(6, 6, QImage::Format_RGB32));
    drop(image);
    EXPECT_EQ(Texts(pane.object()).first(), "\x01拖入下列说法正确的是\r");
    ASSERT_TRUE(pane.object().Undo());
    EXPECT_EQ(Texts(pane.object()).first(), "拖入下列说法正确的是\r");
}

TEST_F(PaneTest, PasteCarriesFieldsPicturesAndText)
{
    DocumentPane source;
    const QString rel = "<Relationship Id=\"rIdImg\" "
                        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
                        "Target=\"media/image1.png\"/>";
    ASSERT_TRUE(source.CreateEmbed(Write(
        "src.doc", wordtest::Docx(kQuestion + "<w:p><w:r><w:drawing><wp:inline>"
                                              "<wp:extent cx=\"12700\" cy=\"12700\"/><a:blip "
                                              "r:embed=\"rIdImg\"/></wp:inline></w:drawing></w:r></w:p>",
                                  rel, {{"word/media/image1.png", wordtest::Png(5, 5)}}))));
    source.view()->selectAll();
    source.view()->copy();
    ASSERT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(kFragmentMime));

    const struct
    {
        const char* name;
        std::function<void()> fill;
        QStringList texts;
        int fields;
        bool picture;
    } cases[] = {
        {"fragment", [] {}, {"下列说法正确的是\r", "1.甲\r", "\x01\r"}, 1, true},
        {"plain text",
         [] { QApplication::clipboard()->setText("第一行\n第二行"); },
         {"第一行\r", "第二行\r"},
         0,
         false},
        {"picture",
         [] { QApplication::clipboard()->setImage(QImage(8, 8, QImage::Format_RGB32)); },
         {"\x01\r"},
         0,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.fill();
        DocumentPane pane;
        ASSERT_TRUE(pane.Paste());
        ASSERT_EQ(pane.OLEType(), DocumentPane::OLEEmbedded);
        EXPECT_EQ(Texts(pane.object()), c.texts);
        EXPECT_EQ(pane.object().Fields().Count(), c.fields);
        // What was pasted survives a save with its media.
        const QString file = dataPath() + "/pasted.docx";
        ASSERT_TRUE(pane.object().SaveAs(file));
        DocModel m;
        QString err;
        ASSERT_TRUE(LoadDocumentFile(file, m, &err));
        bool sawPicture = false;
        for (QTextBlock b = m.body()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().property(P_ObjKind).toInt() == Obj_Picture)
                    sawPicture |=
                        !m.objectImage(it.fragment().charFormat().property(P_ObjId).toInt()).isNull();
        EXPECT_EQ(sawPicture, c.picture);
    }
}

// The display-only formats of a block's layout.
QList<QTextLayout::FormatRange> Decorations(DocumentView* v, int block)
{
    return v->document()->findBlockByNumber(block).layout()->formats();
}

TEST_F(PaneTest, HiddenTextIsDottedOnlyWhileShownAndNeverStored)
{
    DocumentPane pane;
    pane.show(); // a pane shades what it shows
    ASSERT_TRUE(pane.CreateEmbed(Write("temp1.doc", wordtest::Docx(kQuestion))));
    DocumentView* v = pane.view();
    const auto hiddenFormat = [&] {
        for (const QTextLayout::FormatRange& r : Decorations(v, 0))
            if (r.start == 8)
                return r.format;
        return QTextCharFormat();
    };
    EXPECT_LT(hiddenFormat().fontPointSize(), 1) << "hidden text takes no room";
    pane.object().ActiveWindow().View().ShowHiddenText(true);
    v->syncFromModel();
    EXPECT_EQ(hiddenFormat().underlineStyle(), QTextCharFormat::DotLine);
    bool shaded = false;
    for (const QTextLayout::FormatRange& r : Decorations(v, 1))
        shaded |= r.start == 0 && r.format.background().color() == QColor(0xd9, 0xd9, 0xd9);
    EXPECT_TRUE(shaded) << "fields are shaded";
    ASSERT_TRUE(pane.object().SaveAs(dataPath() + "/out.docx"));
    DocModel m;
    QString err;
    ASSERT_TRUE(LoadDocumentFile(dataPath() + "/out.docx", m, &err));
    const QString xml = QString::fromUtf8(m.parts.value("word/document.xml"));
    EXPECT_FALSE(xml.contains("w:shd")) << "the view's shading is not part of the document";
    EXPECT_TRUE(xml.contains("<w:vanish/>"));
    // Export leaves hidden text out and puts the view back as it was.
    auto d = pane.object().impl();
    ShowDocumentWindow(d, true);
    auto* w = qobject_cast<WordWindow*>(d->window.data());
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->exportPdf(dataPath() + "/out.pdf"));
    EXPECT_GT(QFile(dataPath() + "/out.pdf").size(), 500);
    EXPECT_EQ(PrintCopy(d)->toPlainText(), "下列说法正确的是\n1.甲");
    EXPECT_EQ(hiddenFormat().underlineStyle(), QTextCharFormat::DotLine);
}

TEST_F(PaneTest, KeyboardUndoKeepsFieldNumbersRight)
{
    DocumentPane pane;
    ASSERT_TRUE(pane.CreateEmbed(Write("temp1.doc", wordtest::Docx(kQuestion + kQuestion))));
    pane.DoVerb();
    Document d = pane.object();
    EXPECT_EQ(d.Paragraphs().Item(4).Range().Text(), "2.甲\r");
    // Delete the first numbered paragraph from the keyboard: the second becomes 1.
    QTextCursor c(d.impl()->body()->findBlockByNumber(1));
    c.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    pane.view()->setTextCursor(c);
    QTest::keyClick(pane.view(), Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(d.Paragraphs().Item(3).Range().Text(), "1.甲\r");
    QTest::keyClick(pane.view(), Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(d.Paragraphs().Item(2).Range().Text(), "1.甲\r");
    EXPECT_EQ(d.Paragraphs().Item(4).Range().Text(), "2.甲\r");
    QTest::keyClick(pane.view(), Qt::Key_Y, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(d.Paragraphs().Count(), 3);
    EXPECT_EQ(d.Paragraphs().Item(3).Range().Text(), "1.甲\r");
    // Typing just after a field's number is not part of the field.
    QTextCursor after(d.impl()->body()->findBlockByNumber(2));
    after.setPosition(after.position() + 2);
    pane.view()->setTextCursor(after);
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("乙"));
    QApplication::sendEvent(pane.view(), &press);
    QApplication::processEvents();
    EXPECT_EQ(d.Paragraphs().Item(3).Range().Text(), "1.乙甲\r");
}

TEST_F(PaneTest, WindowEditsSavesAndZooms)
{
    auto app = Application::Instance();
    app->Visible(true);
    Document d = app->Documents().Open(Write("题.docx", wordtest::Docx(kQuestion)));
    ASSERT_FALSE(d.IsNull());
    auto* w = qobject_cast<WordWindow*>(d.impl()->window.data());
    ASSERT_NE(w, nullptr) << "a visible application shows what it opens";
    EXPECT_TRUE(d.ActiveWindow().Visible());
    EXPECT_TRUE(w->windowTitle().startsWith("题.docx"));
    // The editor, as the normal view shows it.
    d.ActiveWindow().View().Type(wdNormalView);
    QTextCursor c = w->view()->textCursor();
    c.movePosition(QTextCursor::Start);
    w->view()->setTextCursor(c);
    QTest::keyClicks(w->view(), "ok");
    EXPECT_TRUE(w->windowTitle().contains('*'));
    EXPECT_EQ(d.Paragraphs().Item(1).Range().Text(), "ok下列说法正确的是\r");
    ASSERT_TRUE(w->save());
    EXPECT_TRUE(d.Saved());
    EXPECT_FALSE(w->windowTitle().contains('*'));
    DocModel m;
    QString err;
    ASSERT_TRUE(LoadDocumentFile(d.FullName(), m, &err));
    EXPECT_EQ(m.body()->firstBlock().text(), "ok下列说法正确的是@7)");
    w->view()->undo();
    EXPECT_EQ(d.Paragraphs().Item(1).Range().Text(), "下列说法正确的是\r");
    w->view()->redo();
    EXPECT_EQ(d.Paragraphs().Item(1).Range().Text(), "ok下列说法正确的是\r");

    d.ActiveWindow().View().Zoom(200);
    EXPECT_EQ(w->view()->zoom(), 200);
    bool scaled = false;
    for (const QTextLayout::FormatRange& r : Decorations(w->view(), 0))
        scaled |= r.start == 0 && r.format.fontPointSize() == 21;
    EXPECT_TRUE(scaled) << "10.5 pt text is drawn at 21 pt";
    EXPECT_EQ(d.Paragraphs().Item(1).Range().Font().Size(), 10.5) << "zoom leaves the document's sizes alone";
    d.ActiveWindow().WindowState(wdWindowStateMaximize);
    EXPECT_EQ(d.ActiveWindow().WindowState(), wdWindowStateMaximize);
    app->Visible(false);
    EXPECT_FALSE(w->isVisible());
}

} // namespace

TEST_F(PaneTest, TheHostMayReplaceOrCloseTheDocumentFromTheViewsOwnEvents)
{
    DocumentPane pane;
    pane.resize(300, 200);
    pane.show();
    const QString file = Write("temp1.doc", wordtest::Docx(kQuestion));
    ASSERT_TRUE(pane.CreateEmbed(file));
    // Each event of the viewport makes the host show another document, or none.
    int shown = 0;
    QObject::connect(&pane, &DocumentPane::Click, &pane, [&] { shown += pane.CreateEmbed(file); });
    QObject::connect(&pane, &DocumentPane::MouseMove, &pane, [&](int b, int, float, float) {
        if (b == 0)
            shown += pane.CreateEmbed(file);
    });
    QObject::connect(&pane, &DocumentPane::DblClick, &pane, [&] { pane.Delete(); });
    const auto viewport = [&] { return pane.view() ? pane.view()->viewport() : nullptr; };
    const QPoint at(150, 100);
    QMouseEvent move(QEvent::MouseMove, at, viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport(), &move);
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(shown, 2);
    ASSERT_TRUE(viewport());
    EXPECT_TRUE(pane.view()->isVisible());
    EXPECT_EQ(Texts(pane.object()).first(), "下列说法正确的是\r");
    // The replaced views are gone once the events are over; only the shown one is left.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(pane.findChildren<DocumentView*>().size(), 1);
    QTest::mouseDClick(viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(pane.OLEType(), DocumentPane::OLENone);
    EXPECT_EQ(pane.view(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pane.findChildren<DocumentView*>().isEmpty());
}

TEST_F(PaneTest, TakesNoDropsUnlessTheHostAllowsThem)
{
    DocumentPane pane;
    pane.resize(400, 300);
    pane.show();
    ASSERT_TRUE(pane.CreateEmbed(Write("temp1.doc", wordtest::Docx(kQuestion))));
    QMimeData text;
    text.setText("选择题");
    QWidget* vp = pane.view()->viewport();
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction | Qt::MoveAction, &text, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(vp, &enter);
    EXPECT_FALSE(enter.isAccepted());
    QDropEvent drop(QPoint(20, 20), Qt::CopyAction | Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &drop);
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_EQ(Texts(pane.object()).first(), "下列说法正确的是\r");
}
