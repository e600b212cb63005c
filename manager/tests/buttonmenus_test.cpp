// The button menus of 格式, 整理 and 公式 on the question pane and on Word's selection.
#include "manager/basCON.h"
#include "manager/frmMain.h"
#include "manager/tests/papers_fixture.h"

#include "engine/Engine.h"
#include "platform/word/word.h"
#include "tests/harness/harness.h"

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QImage>
#include <QThread>
#include <cmath>

using mgrtest::PaperCommandTest;

namespace {

class ButtonMenuTest : public PaperCommandTest
{
protected:
    void SetUp() override
    {
        PaperCommandTest::SetUp();
        w->ShowQuestion(3);
        w->show();
        QApplication::setActiveWindow(w);
        w->OLE(1)->view()->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(w->ActivePane(), 1);
    }
    // The entry as the teacher picks it from the button's drop-down.
    void pick(const QString& button, const QString& text)
    {
        for (int i = 1; i <= w->tbToolBar->Buttons().Count(); ++i) {
            forms::Button* b = w->tbToolBar->Buttons().Item(i);
            if (b->Caption() != button)
                continue;
            for (int k = 1; b->ButtonMenus().Item(k); ++k)
                if (b->ButtonMenus().Item(k)->Text() == text) {
                    b->ButtonMenus().Item(k)->action()->trigger();
                    return;
                }
        }
        ADD_FAILURE() << text.toStdString();
    }
    word::Document doc() const { return w->OLE(1)->object(); }
    QString picture()
    {
        QImage img(200, 200, QImage::Format_RGB32);
        img.fill(Qt::red);
        const QString png = dataPath() + "/red.png";
        EXPECT_TRUE(img.save(png));
        return png;
    }
};

} // namespace

TEST_F(ButtonMenuTest, EquationFieldsUndoRedoAndScriptsInThePane)
{
    const int fields = doc().Fields().Count();
    // The teacher's text stands escaped in the field: a comma or bracket cannot end the argument.
    engine->inputs = {"a,b)-3", "23", "x-2"};
    pick("公式", "定义分式");
    ASSERT_EQ(doc().Fields().Count(), fields + 1);
    EXPECT_EQ(doc().Fields().Item(fields + 1).Code().trimmed(), "EQ \\F(a\\,b\\),3)");
    pick("公式", "定义分式");
    EXPECT_EQ(lastShown(), "请输入合法的数值！");
    EXPECT_EQ(engine->shown.last().title, "提示：数值输入方法是“1-2”");
    EXPECT_EQ(doc().Fields().Count(), fields + 1);
    pick("公式", "定义上下标");
    EXPECT_EQ(doc().Fields().Item(fields + 2).Code().trimmed(), "EQ \\S(x,2)");

    pick("公式", "撤销");
    EXPECT_EQ(doc().Fields().Count(), fields + 1);
    pick("公式", "恢复");
    EXPECT_EQ(doc().Fields().Count(), fields + 2);

    // Super- and subscript set the font of the pane's selection, not a key stroke.
    word::Selection s(doc().impl());
    s.EndKey(word::wdStory);
    s.TypeText("x2");
    s.MoveLeft(word::wdCharacter, 1, word::wdExtend);
    pick("公式", "上标");
    EXPECT_EQ(s.Font().Superscript(), word::True);
    pick("公式", "上标");
    EXPECT_EQ(s.Font().Superscript(), word::False);
    pick("公式", "下标");
    EXPECT_EQ(s.Font().Subscript(), word::True);

    // With the list focused the fields say so and ask for nothing.
    w->LVew->setFocus();
    QCoreApplication::processEvents();
    engine->shown.clear();
    engine->inputs = {"2-3"};
    pick("公式", "定义根式");
    ASSERT_EQ(engine->shown.size(), 1);
    EXPECT_EQ(lastShown(), "请先点击内容或答案窗口，再使用《定义根式》！");
    EXPECT_EQ(doc().Fields().Count(), fields + 2);
}

TEST_F(ButtonMenuTest, PicturesFloatAndInlineAndTheNumberField)
{
    doc().Shapes().AddPicture(picture());
    doc().Shapes().AddShape(1, 10, 10, 50, 30); // a drawn rectangle stays floating
    ASSERT_EQ(doc().Shapes().Count(), 2);
    const int inlineBefore = doc().InlineShapes().Count();
    pick("整理", "环绕转嵌入");
    EXPECT_EQ(doc().Shapes().Count(), 1);
    ASSERT_EQ(doc().InlineShapes().Count(), inlineBefore + 1);

    // The inline picture, selected in Word, is lowered to the middle of its line.
    word::InlineShape pic = doc().InlineShapes().Item(inlineBefore + 1);
    pic.Range().Select();
    pick("整理", "嵌入转居中");
    EXPECT_EQ(word::Selection(doc().impl()).Font().Position(),
              static_cast<int>(std::nearbyint(5 - pic.Height() / 2)));

    pick("整理", "嵌入转环绕");
    EXPECT_EQ(doc().Shapes().Count(), 2);
    EXPECT_EQ(doc().InlineShapes().Count(), inlineBefore);

    const int fields = doc().Fields().Count();
    pick("整理", "插入编号域");
    ASSERT_EQ(doc().Fields().Count(), fields + 1);
    EXPECT_TRUE(doc().Fields().Item(fields + 1).Code().contains("LISTNUM LegalDefault"));
    // The wizard frame goes whatever the entry.
    w->WindowSta(false);
    pick("整理", "-");
    EXPECT_TRUE(w->OLE(1)->Visible());
    EXPECT_FALSE(w->Frame1->Visible());
}

TEST_F(ButtonMenuTest, AnswerMarkTableConversionAndTheHelpPage)
{
    auto app = word::Application::Instance();
    word::Document d = app->Documents().Add();
    d.Activate();
    word::Selection s = app->Selection();
    pick("格式", "表格答案转化");
    EXPECT_EQ(lastShown(), "请将鼠标放置到表格当中，然后再进行转化！");
    pick("格式", "插入答案标志");
    EXPECT_TRUE(d.Content().Text().contains("参考答案"));
    EXPECT_EQ(d.Range(0, 1).Font().Color(), 255);

    // An answer table: numbers over answers, turned into one answer per paragraph.
    s.EndKey(word::wdStory);
    s.TypeParagraph();
    word::Table t = d.Tables().Add(s.Range(), 2, 3);
    const char* cells[2][3] = {{"题号", "1", "2"}, {"答案", "A", "C"}};
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 3; ++c)
            t.Cell(r, c).Range().InsertBefore(QString::fromUtf8(cells[r - 1][c - 1]));
    t.Cell(1, 2).Select();
    pick("格式", "表格答案转化");
    EXPECT_EQ(d.Tables().Count(), 0);
    EXPECT_TRUE(d.Content().Text().contains("1、A")) << d.Content().Text().toStdString();

    // The help page: none set is said; a set address goes to the desktop's handler.
    engine->shown.clear();
    pick("格式", "试题导入帮助");
    EXPECT_TRUE(lastShown().startsWith("没有设置试题导入帮助的网址"));
    Engine()->Writereg("帮助", "试题导入帮助", "http://127.0.0.1:9/TikuIN.asp", basCON::IniPath);
    qbtest::StubPrograms stubs;
    ASSERT_TRUE(stubs.add("xdg-open"));
    engine->shown.clear();
    pick("格式", "试题导入帮助");
    QDeadlineTimer deadline(5000);
    while (stubs.runs("xdg-open").isEmpty() && !deadline.hasExpired())
        QThread::msleep(20);
    ASSERT_EQ(stubs.runs("xdg-open").size(), 1);
    EXPECT_EQ(stubs.runs("xdg-open")[0].join(' '), "http://127.0.0.1:9/TikuIN.asp");
    EXPECT_TRUE(engine->shown.isEmpty());
    d.Close(word::wdDoNotSaveChanges);
}

TEST_F(ButtonMenuTest, PaneMenuEditsOpensClosesAndPastesTheChosenPane)
{
    // A right click on the answer pane names the answer pane's commands.
    w->munWindow->Item(1)->Caption(QStringLiteral("编辑答案"));
    w->munWindow->Item(6)->Caption(QStringLiteral("粘贴答案"));
    w->OLE(2)->Delete();
    choose(w->munWindow, 1);
    ASSERT_NE(w->OLE(2)->OLEType(), word::DocumentPane::OLENone);
    EXPECT_TRUE(w->OLE(2)->AppIsRunning());
    choose(w->munWindow, 2);
    EXPECT_FALSE(w->OLE(2)->AppIsRunning());
    QApplication::clipboard()->setText(QStringLiteral("粘贴的答案"));
    choose(w->munWindow, 6);
    EXPECT_TRUE(w->OLE(2)->object().Content().Text().contains("粘贴的答案"));
    // The question stays where it was.
    EXPECT_EQ(w->CurrentQuestionNo, 3);
    EXPECT_TRUE(w->OLE(1)->object().Content().Text().contains("第3题 物体的运动"));
}
