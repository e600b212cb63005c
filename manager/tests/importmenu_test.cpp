// The menu 试题导入 (switches, answer boxes of a composite question) and saving the import
// document's name as a test set.
#include "manager/basCON.h"
#include "manager/frmMain.h"
#include "manager/tests/papers_fixture.h"

#include "controls/TestAn.h"
#include "engine/Engine.h"
#include "platform/forms/script.h"
#include "platform/word/word.h"

#include <QMenuBar>
#include <QTest>

using mgrtest::FindNode;
using mgrtest::PaperCommandTest;

namespace {

class ImportMenuTest : public PaperCommandTest
{
protected:
    // The menu of the bar as an import leaves it, clicked in the bar.
    void offerSet(const QString& documentName)
    {
        w->muuTaoTiS->setTitle(QStringLiteral("保存打开的文档为套题"));
        w->muuTaoTiS->menuAction()->setData(documentName);
        w->muuTaoTiS->menuAction()->setVisible(true);
    }
    void clickSetMenu()
    {
        QCoreApplication::processEvents();
        const QRect r = w->menuBar->actionGeometry(w->muuTaoTiS->menuAction());
        ASSERT_FALSE(r.isEmpty());
        QTest::mouseClick(w->menuBar, Qt::LeftButton, {}, r.center());
        QTest::qWait(20);
        QCoreApplication::processEvents();
    }
    void setTree()
    {
        w->TabStrip1->Tabs().Item(2)->Selected(true);
        ASSERT_EQ(basCON::TreeMode, "套题");
    }
};

} // namespace

TEST_F(ImportMenuTest, SwitchesTurnOnceAClick)
{
    for (int i : {3, 7, 8}) {
        const bool before = w->munTestIn->Item(i)->Checked();
        choose(w->munTestIn, i);
        EXPECT_EQ(w->munTestIn->Item(i)->Checked(), !before) << i;
        choose(w->munTestIn, i);
        EXPECT_EQ(w->munTestIn->Item(i)->Checked(), before) << i;
    }
    EXPECT_TRUE(w->munTestIn->Item(3)->Checked());
}

TEST_F(ImportMenuTest, CompositeAnswerBoxesInRowsOfFive)
{
    controls::TestAn* first = w->AnswerBoxes[0];
    const double W = first->Width(), H = first->Height(), L = first->Left(), T = first->Top();
    engine->inputs = {"3"};
    choose(w->munTestIn, 5);
    ASSERT_EQ(engine->shown.size(), 1);
    EXPECT_EQ(engine->shown[0].text, "请输入要插入的第一卷答案框的个数！");
    EXPECT_EQ(engine->shown[0].title, "输入第一卷答案框的个数");
    EXPECT_EQ(engine->shown[0].proposed, "3");
    ASSERT_EQ(w->AnswerBoxes.size(), 4);
    for (int j = 1; j <= 3; ++j) {
        EXPECT_EQ(w->AnswerBoxes[j]->TitleText(), QString("第%1题答案").arg(j + 1));
        EXPECT_NEAR(w->AnswerBoxes[j]->Left(), w->AnswerBoxes[j - 1]->Left() + 1.1 * W, 16);
        EXPECT_NEAR(w->AnswerBoxes[j]->Top(), T, 16);
        EXPECT_TRUE(w->AnswerBoxes[j]->isVisible());
    }
    engine->inputs = {"8"};
    choose(w->munTestIn, 5);
    ASSERT_EQ(w->AnswerBoxes.size(), 12);
    for (int j = 5; j < 12; ++j) {
        EXPECT_NEAR(w->AnswerBoxes[j]->Left(), w->AnswerBoxes[j - 5]->Left(), 16) << j;
        EXPECT_NEAR(w->AnswerBoxes[j]->Top(), w->AnswerBoxes[j - 5]->Top() + H + 50, 16) << j;
    }
    EXPECT_NEAR(w->AnswerBoxes[5]->Left(), L, 16);
    // The bar grows to the last box and the answer pane stands below it.
    EXPECT_NEAR(w->Picture2->Height(), w->AnswerBoxes[11]->Top() + H, 16);
    EXPECT_GE(w->OLE(2)->y(), w->Picture2->y() + w->Picture2->height() - 1);

    // Nothing added for a non-number, 0, or the exit button; more than 200 in all is refused.
    for (const char* answer : {"0", "a", "", "-2"}) {
        engine->inputs = {QString::fromUtf8(answer)};
        choose(w->munTestIn, 5);
        EXPECT_EQ(w->AnswerBoxes.size(), 12) << answer;
    }
    engine->shown.clear();
    engine->inputs = {"189"};
    choose(w->munTestIn, 5);
    EXPECT_EQ(w->AnswerBoxes.size(), 12);
    EXPECT_EQ(lastShown(), "一道试题最多有200个答题框，现在已有12个，最多还能插入188个，没有插入！");
    engine->inputs = {"188"};
    choose(w->munTestIn, 5);
    EXPECT_EQ(w->AnswerBoxes.size(), 200);
    EXPECT_EQ(w->AnswerBoxes[199]->TitleText(), "第200题答案");
    // The next question's layout takes them away again.
    w->ShowQuestion(3);
    EXPECT_EQ(w->AnswerBoxes.size(), 1);
}

TEST_F(ImportMenuTest, SetNameSavedUnderTheChosenModuleOnlyOnce)
{
    offerSet(QStringLiteral("期末测试"));
    // In the chapter view: the bank is named, nothing saved.
    clickSetMenu();
    ASSERT_FALSE(engine->shown.isEmpty());
    EXPECT_EQ(lastShown(), "没有在套题窗口当中选择合适《" + Engine()->FileMdb() + "》的模块！");
    EXPECT_EQ(engine->shown.last().title, "提示：请在套题窗口当中选择合适的模块”");
    EXPECT_TRUE(w->muuTaoTiS->menuAction()->isVisible());

    setTree();
    struct Level
    {
        forms::Node* node;
        const char* says;
    };
    forms::Node* root = w->tvwC->Nodes().Item(1);
    forms::Node* module = FindNode(w->tvwC, QStringLiteral("必修一"));
    ASSERT_TRUE(root && module);
    module->Expanded(true);
    forms::Node* set = FindNode(w->tvwC, QStringLiteral("期中卷"), module);
    ASSERT_TRUE(set);
    for (const Level& l : {Level{root, "第一级"}, Level{set, "第三级"}}) {
        l.node->Selected(true);
        clickSetMenu();
        EXPECT_EQ(lastShown(), QString("现在选择的是") + l.says + "模块，请选择第二级模块名称！");
    }

    // A name with an apostrophe is saved as typed; the default is the document's name.
    module->Selected(true);
    engine->shown.clear();
    engine->inputs = {"It's 期末测试"};
    clickSetMenu();
    ASSERT_EQ(engine->shown.size(), 1);
    EXPECT_EQ(engine->shown[0].proposed, "期末测试");
    EXPECT_EQ(engine->shown[0].title, "Quilmo题库—添加套题");
    EXPECT_EQ(rows("select 套题 from 套题表 where 模块='必修一' order by 套题"), "It's 期末测试|期中卷");
    ASSERT_TRUE(w->tvwC->SelectedItem());
    EXPECT_EQ(w->tvwC->SelectedItem()->Text(), "It's 期末测试");
    EXPECT_EQ(w->panel(4)->Text(), "套题名是：It's 期末测试");
    EXPECT_FALSE(w->muuTaoTiS->menuAction()->isVisible());

    // The same name again under the same module: refused with a message.
    offerSet(QStringLiteral("期末测试"));
    module = FindNode(w->tvwC, QStringLiteral("必修一"));
    module->Selected(true);
    engine->shown.clear();
    engine->inputs = {"It's 期末测试"};
    clickSetMenu();
    EXPECT_EQ(lastShown(), "模块《必修一》中已有套题《It's 期末测试》，没有重复保存，请换一个套题名！");
    EXPECT_EQ(one("select count(*) from 套题表 where 套题='It''s 期末测试'"), "1");
    EXPECT_TRUE(w->muuTaoTiS->menuAction()->isVisible());
    // Too short a name, or the exit button, saves nothing and says nothing.
    for (const char* name : {"期末", ""}) {
        engine->shown.clear();
        engine->inputs = {QString::fromUtf8(name)};
        clickSetMenu();
        EXPECT_EQ(engine->shown.size(), 1);
    }
    EXPECT_EQ(one("select count(*) from 套题表"), "3");
}

TEST_F(ImportMenuTest, OpenAndSaveFromTheMenuAndTheDocumentsNameAsASet)
{
    // 保存分解试题 is the toolbar's 保存: nothing chosen to save into, and it says so.
    choose(w->munTestIn, 1);
    EXPECT_EQ(lastShown(), "没有选择具体的某一“节”,不能保存！");

    // 打开导入文档 is the toolbar's 导入; a cancelled dialog leaves the formatted tick alone.
    w->munTestIn->Item(0)->Checked(true);
    forms::script::QueueCancel(QStringLiteral("file"));
    choose(w->munTestIn, 0);
    EXPECT_TRUE(w->munTestIn->Item(0)->Checked());
    EXPECT_FALSE(w->muuTaoTiS->menuAction()->isVisible());

    auto app = word::Application::Instance();
    word::Document d = app->Documents().Add();
    d.Content().Text(QStringLiteral("一、选择题\r1．下列说法正确的是（　　）\rA．甲　　B．乙\r"));
    const QString path = dataPath() + QStringLiteral("/期末测试.docx");
    ASSERT_TRUE(d.SaveAs(path));
    d.Close();
    forms::script::QueueFile(path);
    choose(w->munTestIn, 0);
    ASSERT_TRUE(w->muuTaoTiS->menuAction()->isVisible());
    EXPECT_EQ(w->muuTaoTiS->title(), "保存打开的文档为套题");

    // The default name is the document's: accepted, it becomes a set of the chosen module.
    setTree();
    forms::Node* module = FindNode(w->tvwC, QStringLiteral("必修二"));
    ASSERT_TRUE(module);
    module->Selected(true);
    engine->shown.clear();
    engine->inputs = {"期末测试"};
    clickSetMenu();
    ASSERT_EQ(engine->shown.size(), 1);
    EXPECT_EQ(engine->shown[0].proposed, "期末测试");
    EXPECT_EQ(rows("select 套题 from 套题表 where 模块='必修二' order by 套题"), "期末卷|期末测试");
    EXPECT_EQ(w->tvwC->SelectedItem()->Text(), "期末测试");
    EXPECT_FALSE(w->muuTaoTiS->menuAction()->isVisible());
    w->CloseImport();
}
