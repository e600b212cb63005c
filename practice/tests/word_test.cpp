// The Word output commands: the paper made from the question list, and the formula fields.
#include "practice/tests/run_fixture.h"

#include "engine/Engine.h"
#include "platform/forms/script.h"
#include "platform/forms/toolbar.h"
#include "platform/word/eqeditor.h"
#include "platform/word/word.h"
#include "practice/basCONXK.h"
#include "practice/frmMainXK.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <cmath>

namespace xktest {
namespace {

class XkWordTest : public XkWindowTest
{
protected:
    QList<Question> questions() const override
    {
        return {
            {"第一节", "选择题", "识记", "A"},
            {"第一节", "选择题", "识记", "B"},
            {"第一节", "选择题", "理解", "C"},
            {"第一节", "填空题", "识记", ""},
        };
    }
    void SetUp() override
    {
        XkWindowTest::SetUp();
        xe->ActivWordFile("练习卷");
        xe->ActivWordbiaot("第一节练习");
    }
    void menu(const QString& button, const QString& item)
    {
        forms::Button* b = this->button(button);
        ASSERT_TRUE(b);
        for (int i = 1; b->ButtonMenus().Item(i); ++i)
            if (forms::ButtonMenu* m = b->ButtonMenus().Item(i); m->Text() == item) {
                emit w->tbToolBar->ButtonMenuClick(m);
                return;
            }
        FAIL() << item.toStdString();
    }
};

TEST_F(XkWordTest, PaperFromTheListAsksPerTypeUntilTheAnswerFits)
{
    w->ChePZ(2)->Value(0); // every listed question, not only the marked ones
    listQuestions();
    // 选择题 first (type list order): 4 is more than listed, 2-500 more points than allowed.
    // 填空题: Cancel skips it.
    xe->inputs = {"4-5", "2-500", "2-5"};
    menu("答案", "将组合的试卷输出到WORD");
    ASSERT_EQ(xe->shown.size(), 4) << xe->takeShown().join("|").toStdString();
    EXPECT_EQ(xe->shown[0].text, "共找到《选择题3》个，请输入《选择题》的试题数和每小题分值！");
    EXPECT_EQ(xe->shown[0].title, "试题数和分值输入方法是3-5");
    EXPECT_EQ(xe->proposed.value(0), "3-5");
    EXPECT_EQ(xe->shown[3].text, "共找到《填空题1》个，请输入《填空题》的试题数和每小题分值！");
    EXPECT_EQ(w->sbStatusBar->Panels().Item(2)->Text(), "自动组卷成功，现在请游览！");
    word::Application* app = xe->GETWord();
    ASSERT_TRUE(app);
    const QString text = app->ActiveDocument().Content().Text();
    EXPECT_TRUE(text.contains("选择题，2小题，每小题5分，共计10分。")) << text.toStdString();
    EXPECT_EQ(text.count("题干"), 2) << text.toStdString();
    EXPECT_FALSE(text.contains("填空题，"));
    EXPECT_EQ(basCONXK::ZIDstr, (QStringList{"识记", "理解", ""}));
}

TEST_F(XkWordTest, AnswersNeedAnOpenPaper)
{
    forms::script::QueueOk();
    menu("答案", "生成WORD段落答案");
    EXPECT_TRUE(forms::script::Last().prompt.contains("没有打开"))
        << forms::script::Last().prompt.toStdString();
}

TEST_F(XkWordTest, NoPaperFromARun)
{
    listQuestions();
    click("练习");
    xe->inputs = {"2-5"};
    menu("答案", "将组合的试卷输出到WORD");
    EXPECT_EQ(xe->takeShown(),
              QStringList{"练习或测试当中不能输出试卷，请先点击工具栏《自学》结束练习或测试！"});
    EXPECT_EQ(w->LVew->ListItems().Count(), 4);
    EXPECT_EQ(xe->inputs.size(), 1);
}

TEST_F(XkWordTest, EmptyListWritesNoPaper)
{
    menu("答案", "将组合的试卷输出到WORD");
    EXPECT_EQ(xe->takeShown(),
              QStringList{"游览区没有可以导出的试题，你可以去选择具体的章节或套题，再进行游览导出！"});
}

} // namespace
} // namespace xktest

namespace xktest {
namespace {

// One type with more listed questions than the engine puts into one paper.
class XkLongPaperTest : public XkWindowTest
{
protected:
    QList<Question> questions() const override
    {
        return QList<Question>(32, {"第一节", "选择题", "识记", "A"});
    }
};

TEST_F(XkLongPaperTest, HeadingStatesWhatWasInserted)
{
    w->ChePZ(2)->Value(0);
    listQuestions();
    xe->inputs = {"32-3"};
    forms::Button* b = button("答案");
    ASSERT_TRUE(b);
    for (int i = 1; b->ButtonMenus().Item(i); ++i)
        if (b->ButtonMenus().Item(i)->Text() == "将组合的试卷输出到WORD")
            emit w->tbToolBar->ButtonMenuClick(b->ButtonMenus().Item(i));
    const QString text = xe->GETWord()->ActiveDocument().Content().Text();
    EXPECT_EQ(text.count("题干"), 30);
    EXPECT_TRUE(text.contains("选择题，30小题，每小题3分，共计90分。")) << text.left(200).toStdString();
}

// The picture, field and script tools act on the document of the pane that has the focus.
class XkPaneToolsTest : public XkWindowTest
{
protected:
    QList<Question> questions() const override { return {{"第一节", "选择题", "识记", "A"}}; }
    void SetUp() override
    {
        XkWindowTest::SetUp();
        listQuestions();
        w->ShowQuestion(1);
        w->show();
        QApplication::setActiveWindow(w);
        w->OLE(1)->view()->setFocus();
        QCoreApplication::processEvents();
    }
    void item(const QString& button, const QString& text)
    {
        forms::Button* b = this->button(button);
        ASSERT_TRUE(b);
        for (int i = 1; b->ButtonMenus().Item(i); ++i)
            if (b->ButtonMenus().Item(i)->Text() == text) {
                emit w->tbToolBar->ButtonMenuClick(b->ButtonMenus().Item(i));
                return;
            }
        FAIL() << text.toStdString();
    }
    word::Document doc() const { return w->OLE(1)->object(); }
};

TEST_F(XkPaneToolsTest, FieldsScriptsAndUndoInThePane)
{
    ASSERT_EQ(w->OLE(1)->OLEType(), 1);
    ASSERT_TRUE(QApplication::focusWidget() && w->OLE(1)->isAncestorOf(QApplication::focusWidget()));
    const int fields = doc().Fields().Count();
    item("整理", "插入编号域");
    ASSERT_EQ(doc().Fields().Count(), fields + 1);
    EXPECT_TRUE(doc().Fields().Item(fields + 1).Code().contains("LISTNUM LegalDefault"));
    item("公式", "撤销");
    EXPECT_EQ(doc().Fields().Count(), fields);
    item("公式", "恢复");
    EXPECT_EQ(doc().Fields().Count(), fields + 1);

    // A fraction field from "numerator-denominator"; an answer without the dash is refused.
    xe->inputs = {"1-2", "12"};
    item("公式", "定义分式");
    EXPECT_EQ(doc().Fields().Count(), fields + 2);
    item("公式", "定义分式");
    EXPECT_EQ(xe->takeShown().last(), "请输入合法的数值！");
    EXPECT_EQ(doc().Fields().Count(), fields + 2);

    word::Selection s = xe->GETWord()->Selection();
    s.TypeText("x2");
    s.MoveLeft(word::wdCharacter, 1, word::wdExtend);
    item("公式", "上标");
    EXPECT_EQ(s.Font().Superscript(), word::True);
}

TEST_F(XkPaneToolsTest, PicturesBetweenFloatingAndInline)
{
    QImage img(200, 200, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QString png = dataPath() + "/red.png";
    ASSERT_TRUE(img.save(png));
    doc().Shapes().AddPicture(png);
    ASSERT_EQ(doc().Shapes().Count(), 1);
    const int inlineBefore = doc().InlineShapes().Count();
    item("整理", "环绕转嵌入");
    EXPECT_EQ(doc().Shapes().Count(), 0);
    ASSERT_EQ(doc().InlineShapes().Count(), inlineBefore + 1);

    // The selected inline picture sits centred on its line.
    word::InlineShape pic = doc().InlineShapes().Item(inlineBefore + 1);
    pic.Range().Select();
    item("整理", "嵌入转居中");
    EXPECT_EQ(xe->GETWord()->Selection().Font().Position(),
              static_cast<int>(std::lround(5 - pic.Height() / 2)));

    item("整理", "嵌入转环绕");
    EXPECT_EQ(doc().Shapes().Count(), 1);
}

TEST_F(XkPaneToolsTest, TidyAndEquationInThePane)
{
    word::Selection s = xe->GETWord()->Selection();
    s.WholeStory();
    item("公式", "定义根式"); // no input: refused, nothing changed
    EXPECT_EQ(xe->takeShown().last(), "请输入合法的数值！");
    click("整理");
    EXPECT_EQ(doc().Content().Font().Name(), "宋体");
    EXPECT_DOUBLE_EQ(doc().Content().Font().Size(), 10.5);

    // The equation editor opens on the pane's document and puts its equation there.
    const auto objects = doc().Content().Text().count(QChar(1));
    click("公式");
    word::EquationEditor* editor = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* e = qobject_cast<word::EquationEditor*>(top); e && e->isVisible())
            editor = e;
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor->input(), "x^2");
    QTest::mouseClick(editor->findChild<QPushButton*>("ok"), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(doc().Content().Text().count(QChar(1)), objects + 1);
}

TEST_F(XkPaneToolsTest, NoPaneNoChange)
{
    w->LVew->setFocus();
    QCoreApplication::processEvents();
    const int fields = doc().Fields().Count();
    item("整理", "插入编号域");
    xe->inputs = {"1-2"};
    item("公式", "定义分式");
    EXPECT_EQ(doc().Fields().Count(), fields);
    // Said before anything is asked.
    EXPECT_EQ(xe->takeShown(), (QStringList{"请先点击内容或答案窗口，再使用《插入编号域》！",
                                            "请先点击内容或答案窗口，再使用《定义分式》！"}));
    EXPECT_EQ(xe->inputs, QStringList{"1-2"});
}

} // namespace
} // namespace xktest
