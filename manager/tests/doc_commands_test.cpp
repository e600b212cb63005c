// The document commands where they act on another document than the one in front of them: 整理
// without a pane, the paper read back while it is closed, and the pane tools after a click.
#include "manager/basCON.h"
#include "manager/frmMain.h"
#include "manager/tests/papers_fixture.h"

#include "engine/Engine.h"
#include "platform/forms/script.h"
#include "platform/word/view.h"
#include "platform/word/word.h"
#include "tests/harness/harness.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

using mgrtest::PaperCommandTest;

namespace {

class DocCommandTest : public PaperCommandTest
{
protected:
    void SetUp() override
    {
        PaperCommandTest::SetUp();
        if (HasFatalFailure())
            return;
        w->ShowQuestion(3);
        w->show();
        activate(w);
    }
    static void activate(QWidget* top)
    {
        top->activateWindow();
        QApplication::setActiveWindow(top);
        EXPECT_TRUE(QTest::qWaitForWindowActive(top));
    }
    // A click into the question list, as the teacher leaves the panes.
    void clickList()
    {
        activate(w);
        QTest::mouseClick(w->LVew->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QCoreApplication::processEvents();
        ASSERT_EQ(w->ActivePane(), 0);
    }
    // The mouse moved onto the pane and clicked there.
    void clickPane(int k, QPoint at)
    {
        activate(w);
        QWidget* target =
            w->OLE(k)->view() ? w->OLE(k)->view()->viewport() : static_cast<QWidget*>(w->OLE(k));
        QTest::mouseMove(target, at);
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }
    // The drop-down arrow of the toolbar button, then the entry in the menu that opens.
    void pickByClick(const QString& button, const QString& text)
    {
        forms::Button* b = nullptr;
        for (int i = 1; i <= w->tbToolBar->Buttons().Count(); ++i)
            if (w->tbToolBar->Buttons().Item(i)->Caption() == button)
                b = w->tbToolBar->Buttons().Item(i);
        ASSERT_TRUE(b) << button.toStdString();
        auto* tool = qobject_cast<QToolButton*>(b->widget());
        ASSERT_TRUE(tool && tool->menu());
        QAction* entry = nullptr;
        for (int k = 1; b->ButtonMenus().Item(k); ++k)
            if (b->ButtonMenus().Item(k)->Text() == text)
                entry = b->ButtonMenus().Item(k)->action();
        ASSERT_TRUE(entry) << text.toStdString();
        QMenu* menu = tool->menu();
        bool clicked = false;
        // The offscreen platform gives the pop-up the activation and does not hand it back.
        activate(w);
        QTimer::singleShot(0, menu, [&] {
            if (QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
                clicked = true;
            }
            menu->close();
        });
        QTest::mouseClick(tool, Qt::LeftButton, {}, QPoint(tool->width() - 3, tool->height() / 2));
        QCoreApplication::processEvents();
        EXPECT_TRUE(clicked) << "the menu of " << button.toStdString() << " opened";
    }
    QStringList boxes() const
    {
        QStringList out;
        for (const auto& b : engine->everyBox())
            out << b.text;
        return out;
    }
    void clearBoxes()
    {
        engine->shown.clear();
        forms::script::Reset();
    }
    // A document of the teacher's in its own word-processor window, in a font 整理 changes.
    word::Document openInWord(const QString& name, const QString& text)
    {
        auto app = word::Application::Instance();
        word::Document d = app->Documents().Add({}, false, 0, false);
        d.Content().Text(text);
        d.Content().Font().Name(QStringLiteral("黑体"));
        d.Content().Font().Size(16);
        const QString path = dataPath() + "/" + name;
        EXPECT_TRUE(d.SaveAs(path));
        d.Close(word::wdDoNotSaveChanges);
        app->Visible(true);
        return app->Documents().Open(path);
    }
    // The teacher turns to the document's window and clicks into its text.
    void workIn(const word::Document& d)
    {
        QWidget* window = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* ww = qobject_cast<word::WordWindow*>(top);
                ww && ww->isVisible() && ww->windowTitle().contains(d.Name()))
                window = ww;
        ASSERT_TRUE(window) << d.Name().toStdString();
        activate(window);
        auto* ww = static_cast<word::WordWindow*>(window);
        QTest::mouseClick(ww->view()->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
        QCoreApplication::processEvents();
    }
    static bool tidied(const word::Document& d)
    {
        return d.Content().Font().Name() == QStringLiteral("宋体");
    }
};

} // namespace

TEST_F(DocCommandTest, CleanUpWithoutAPaneTidiesTheWordWindowUsedLast)
{
    // No document open in Word: said, nothing changes.
    clickList();
    clearBoxes();
    clickButton("整理");
    EXPECT_EQ(boxes(),
              QStringList{"没有打开的WORD文档，不能整理！请先点击内容或答案窗口，或者导入文档、打开试卷。"});

    word::Document import = openInWord("导入.docx", "1．第一题\v续行");
    word::Document paper = openInWord("期末试卷.docx", "一、选择题");
    ASSERT_FALSE(import.IsNull());
    ASSERT_FALSE(paper.IsNull());

    // The import document, worked in last, is cleaned; the paper opened after it is not.
    workIn(import);
    clickList();
    clearBoxes();
    clickButton("整理");
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('|').toStdString();
    EXPECT_TRUE(tidied(import));
    EXPECT_EQ(import.Paragraphs().Count(), 2) << "the line break became a paragraph";
    EXPECT_FALSE(tidied(paper));

    // A pane's document made active by a pane command is no word-processor window: after it
    // the paper the teacher turned to is cleaned.
    workIn(paper);
    clickPane(1, QPoint(10, 10));
    ASSERT_EQ(w->ActivePane(), 1);
    clickButton("整理");
    EXPECT_TRUE(tidied(w->OLE(1)->object()));
    clickList();
    clickButton("整理");
    EXPECT_TRUE(tidied(paper));

    // An empty pane has nothing to clean, and says which.
    w->OLE(2)->Delete();
    clickPane(2, QPoint(10, 10));
    ASSERT_EQ(w->ActivePane(), 2);
    clearBoxes();
    clickButton("整理");
    EXPECT_EQ(boxes(), QStringList{"答案窗口中没有文档，不能整理！"});
}

TEST_F(DocCommandTest, AClosedPaperReadBackIsSaidOnceWithItsName)
{
    const QString said = QStringLiteral("你没有打开——期末试卷") + basCON::DocKzm;
    ASSERT_TRUE(paper().IsNull());
    const struct
    {
        const char* name;
        forms::MenuArray* menu;
        int index;
    } cases[] = {
        {"生成表格答案", w->munAnserS, 1},
        {"生成段落答案", w->munAnserS, 3},
        {"生成答题卷", w->munAnserS, 5},
        {"生成多维表", w->munAnserS, 7},
        {"首行缩进与悬挂缩进转化", w->mnuTestS, 8},
        {"发送到幻灯演示", w->mnuTestS, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.menu->Item(c.index)->Caption(), QString::fromUtf8(c.name));
        clearBoxes();
        ASSERT_TRUE(qbtest::ClickMenuItem(c.menu->Item(c.index)->action()));
        EXPECT_EQ(boxes(), QStringList{said});
        EXPECT_TRUE(w->isVisible());
    }
    // An open paper without a question is no closed one.
    Engine()->WordActiv(QString());
    ASSERT_FALSE(paper().IsNull());
    clearBoxes();
    ASSERT_TRUE(qbtest::ClickMenuItem(w->munAnserS->Item(3)->action()));
    EXPECT_EQ(boxes(), QStringList{"试卷《期末试卷" + basCON::DocKzm + "》中没有找到题目，无法生成答案。"});
}

TEST_F(DocCommandTest, PaneToolsActOnThePaneClickedOnceAndSayWhenThereIsNone)
{
    // A click on the right of the question pane shows the next question: the pane stays the
    // one the teacher works in.
    const int32_t before = w->CurrentQuestionNo;
    clickPane(1, QPoint(w->OLE(1)->width() * 3 / 4, w->OLE(1)->height() * 3 / 4));
    ASSERT_NE(w->CurrentQuestionNo, before) << "the click went on to another question";
    EXPECT_EQ(w->ActivePane(), 1);
    const int fields = w->OLE(1)->object().Fields().Count();
    engine->inputs = {"2-3"};
    pickByClick("公式", "定义分式");
    ASSERT_EQ(w->OLE(1)->object().Fields().Count(), fields + 1);
    EXPECT_EQ(w->OLE(1)->object().Fields().Item(fields + 1).Code().trimmed(), "EQ \\F(2,3)");

    // No pane, or an empty one: said before any number is asked for.
    const struct
    {
        const char* name;
        std::function<void()> leave;
        const char* says;
    } cases[] = {
        {"the list", [this] { clickList(); }, "请先点击内容或答案窗口，再使用《%1》！"},
        {"an empty pane",
         [this] {
             w->OLE(2)->Delete();
             clickPane(2, QPoint(10, 10));
             ASSERT_EQ(w->ActivePane(), 2);
         },
         "这个窗口中没有文档，不能使用《%1》！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.leave();
        for (const char* tool : {"定义分式", "撤销"}) {
            clearBoxes();
            engine->inputs = {"4-5"};
            pickByClick("公式", QString::fromUtf8(tool));
            EXPECT_EQ(boxes().join('|'), QString::fromUtf8(c.says).arg(QString::fromUtf8(tool)));
            EXPECT_EQ(engine->inputs, QStringList{"4-5"}) << "nothing asked";
        }
    }
}

TEST_F(DocCommandTest, TheIndentSwitchLeavesTableParagraphsWithoutAFirstLineIndent)
{
    // A question whose content holds a table, written into the paper as 人工 writes it.
    auto app = word::Application::Instance();
    word::Document q = app->Documents().Add({}, false, 0, false);
    q.Content().Text(QStringLiteral("读下表回答"));
    word::Range end = q.Content();
    end.Collapse(word::wdCollapseEnd);
    word::Table t = q.Tables().Add(end, 2, 2);
    const char* cells[2][2] = {{"一、甲", "说明文字"}, {"2", "乙"}};
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 2; ++c)
            t.Cell(r, c).Range().InsertBefore(QString::fromUtf8(cells[r - 1][c - 1]));
    ASSERT_TRUE(q.SaveAs(Engine()->TempDoc(1)));
    q.Close();
    Engine()->WordActiv(QString());
    Engine()->WordTest(QStringLiteral("选择题"), QStringLiteral("选择题"), false, 3);
    ASSERT_FALSE(paper().IsNull());
    ASSERT_EQ(paper().Tables().Count(), 1);
    for (const word::Paragraph& p : paper().Tables().Item(1).Range().Paragraphs().all())
        p.Format().CharacterUnitFirstLineIndent(2);

    const auto indents = [&] {
        QStringList out;
        for (const word::Paragraph& p : paper().Paragraphs().all()) {
            const bool inTable = p.Range().Information(word::wdWithInTable) == word::True;
            out << QStringLiteral("%1%2")
                       .arg(inTable ? "表" : "")
                       .arg(p.Format().CharacterUnitFirstLineIndent());
        }
        return out;
    };
    // First a hanging indent for the question, then a first-line one; the table never gets one.
    for (const char* item : {"-2", "2"}) {
        SCOPED_TRACE(item);
        ASSERT_TRUE(qbtest::ClickMenuItem(w->mnuTestS->Item(8)->action()));
        const QStringList got = indents();
        EXPECT_EQ(got.count(QStringLiteral("表0")), 4) << got.join(' ').toStdString();
        EXPECT_FALSE(got.join(' ').contains(QStringLiteral("表2"))) << got.join(' ').toStdString();
        EXPECT_FALSE(got.join(' ').contains(QStringLiteral("表-2"))) << got.join(' ').toStdString();
        EXPECT_TRUE(got.contains(QString::fromUtf8(item))) << got.join(' ').toStdString();
    }
}
