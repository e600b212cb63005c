// Failures of the main window that must never read as success: stale panes, boxes laid out on a
// copy, and file steps that fail without a word.
#include "manager/basCON.h"
#include "manager/frmMain.h"
#include "manager/tests/manager_fixture.h"

#include "engine/Engine.h"
#include "platform/forms/script.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTest>

using mgrtest::ManagerTest;

namespace {

forms::ListItem* rowOf(frmMain* w, int number)
{
    for (int i = 1; i <= w->LVew->ListItems().Count(); ++i)
        if (w->LVew->ListItems().Item(i)->SubItems(2) == QString::number(number))
            return w->LVew->ListItems().Item(i);
    return nullptr;
}

// A click on the row as the teacher makes it.
void clickRow(frmMain* w, forms::ListItem* row)
{
    const QRect r = w->LVew->visualItemRect(row->item());
    QTest::mouseClick(w->LVew->viewport(), Qt::LeftButton, {}, r.center());
}

QStringList said(mgrtest::ScriptedEngine* e)
{
    QStringList out;
    for (const auto& b : e->shown)
        out << b.text;
    return out;
}

} // namespace

TEST_F(ManagerTest, AfterTheShownQuestionIsDeletedNothingOfItStays)
{
    fillSampleBank();
    ASSERT_TRUE(sql("update 文件表 set 答案2='B', 套题='期中卷', 知识='匀速运动'"));
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    w->show();
    forms::Node* chapter = mgrtest::FindNode(w->tvwC, "第一章 运动");
    chapter->Expanded(true);
    forms::Node* leaf = mgrtest::FindNode(w->tvwC, "第一节 速度", chapter);
    ASSERT_TRUE(leaf);
    leaf->EnsureVisible();
    QTest::mouseClick(w->tvwC->viewport(), Qt::LeftButton, {},
                      w->tvwC->visualItemRect(leaf->item()).center());
    ASSERT_GT(w->LVew->ListItems().Count(), 0);
    clickRow(w, w->LVew->ListItems().Item(1));
    ASSERT_NE(w->CurrentQuestionNo, 0);
    ASSERT_EQ(w->AnswerBoxes.first()->Value(), "B");
    ASSERT_EQ(w->panel(4)->Text(), "套题名是：期中卷");
    ASSERT_FALSE(w->panel(5)->Text().isEmpty());
    engine->shown.clear();
    engine->answers = {true};
    forms::Button* del = w->tbToolBar->Buttons().Item(8);
    ASSERT_EQ(del->Caption(), "删除");
    QTest::mouseClick(del->widget(), Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(said(engine).value(0).startsWith("确实要删除《"));
    EXPECT_EQ(w->CurrentQuestionNo, 0);
    EXPECT_EQ(w->AnswerBoxes.first()->Value(), "") << "the answer box is no longer lit";
    for (int i : {3, 4, 5})
        EXPECT_EQ(w->panel(i)->Text(), "") << "panel " << i;
    EXPECT_EQ(w->panel(1)->Text(), "章节名是：第一节 速度") << "the chosen place stays named";
}

TEST_F(ManagerTest, AnswerBoxesFollowEachQuestionsItems)
{
    fillSampleBank();
    ASSERT_TRUE(sql("update 文件表 set 答案2='@A@B@C@D@A@B' where 编号=2"));
    ASSERT_TRUE(sql("update 文件表 set 答案2='C' where 编号=3"));
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    w->RunListQuery("select * from 文件表 where 编号 in (2,3)", true);
    ASSERT_EQ(w->LVew->ListItems().Count(), 2);
    const double oneRow = w->TestAn1(0)->Top() + w->TestAn1(0)->Height();

    clickRow(w, rowOf(w, 2));
    ASSERT_EQ(w->CurrentQuestionNo, 2);
    ASSERT_EQ(w->AnswerBoxes.size(), 6);
    QStringList values;
    for (controls::TestAn* b : w->AnswerBoxes)
        values << b->Value();
    EXPECT_EQ(values, QStringList({"A", "B", "C", "D", "A", "B"}));
    // Two rows of boxes, and the panel holds both.
    EXPECT_GT(w->AnswerBoxes.last()->Top(), w->AnswerBoxes.first()->Top());
    EXPECT_GE(w->Picture2->Height(), w->AnswerBoxes.last()->Top() + w->AnswerBoxes.last()->Height() - 1);
    EXPECT_GT(w->Picture2->Height(), oneRow);
    const QList<QPointer<controls::TestAn>> extra(w->AnswerBoxes.begin() + 1, w->AnswerBoxes.end());

    clickRow(w, rowOf(w, 3));
    ASSERT_EQ(w->CurrentQuestionNo, 3);
    ASSERT_EQ(w->AnswerBoxes.size(), 1);
    EXPECT_EQ(w->AnswerBoxes.first(), w->TestAn1(0));
    EXPECT_EQ(w->AnswerBoxes.first()->Value(), "C");
    for (const auto& b : extra)
        EXPECT_TRUE(b.isNull()); // the boxes of the previous question are gone, not hidden
    EXPECT_NEAR(w->Picture2->Height(), oneRow, 15);
}

TEST_F(ManagerTest, NothingOfThePreviousQuestionStaysWhenNoneIsShown)
{
    fillSampleBank();
    ASSERT_TRUE(sql("insert into 章节表 values ('第一篇 力学', '第二章 力', '第四节 空的')"));
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    const auto showFirst = [&] {
        w->RunListQuery("select * from 文件表 where 编号=4", true);
        clickRow(w, rowOf(w, 4));
        ASSERT_EQ(w->CurrentQuestionNo, 4);
        ASSERT_FALSE(w->OLE(1)->object().IsNull());
        ASSERT_EQ(w->sbStatusBar->Panels().Item(4)->Text(), "套题名是：期中卷");
    };
    const auto nothingShown = [&](bool keepsChapter) {
        EXPECT_EQ(w->CurrentQuestionNo, 0);
        EXPECT_TRUE(w->OLE(1)->object().IsNull());
        EXPECT_TRUE(w->OLE(2)->object().IsNull());
        EXPECT_EQ(w->AnswerBoxes.size(), 1);
        EXPECT_EQ(w->AnswerBoxes.first()->Value(), "");
        for (int i : {3, 4, 5})
            EXPECT_EQ(w->sbStatusBar->Panels().Item(i)->Text(), "") << i;
        EXPECT_EQ(w->sbStatusBar->Panels().Item(1)->Text().isEmpty(), !keepsChapter);
    };
    {
        SCOPED_TRACE("a text search without hits");
        showFirst();
        engine->inputs = {"没有这样的文字"};
        w->FCombo1->Text("文字查询");
        w->FCombo1_Click();
        EXPECT_EQ(w->LVew->ListItems().Count(), 0);
        nothingShown(true);
    }
    {
        SCOPED_TRACE("an empty section");
        showFirst();
        forms::Node* empty = nullptr;
        for (int i = 1; i <= w->tvwC->Nodes().Count(); ++i) {
            forms::Node* n = w->tvwC->Nodes().Item(i);
            if (n->Text() == "第二章 力")
                n->Expanded(true);
        }
        for (int i = 1; i <= w->tvwC->Nodes().Count(); ++i)
            if (w->tvwC->Nodes().Item(i)->Text() == "第四节 空的")
                empty = w->tvwC->Nodes().Item(i);
        ASSERT_TRUE(empty);
        empty->Selected(true);
        w->tvwC_NodeClick(empty);
        EXPECT_EQ(w->LVew->ListItems().Count(), 0);
        nothingShown(true);
        EXPECT_EQ(w->sbStatusBar->Panels().Item(1)->Text(), "章节名是：第四节 空的");
    }
    {
        SCOPED_TRACE("a new subject bank");
        showFirst();
        engine->answers = {true};
        w->mnuFile_Click(1);
        ASSERT_EQ(Engine()->FileMdb(), "自定学科");
        nothingShown(false);
    }
}

TEST_F(ManagerTest, ImportAndExportSayWhyNothingWasCopied)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    const QString broken = dataPath() + "/初中物理坏的.QBD";
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("不是题库");
    }
    const struct
    {
        const char* what;
        QString file;
        const char* message;
    } cases[] = {
        {"the open bank itself", bank, "《初中物理》是正在打开的题库，不能导入到它自身！"},
        {"a file that is no bank", broken, "无法打开题库《初中物理坏的》：不是数据库文件！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        forms::script::Reset();
        forms::script::QueueFile(c.file);
        engine->shown.clear();
        engine->answers = {true};
        w->mnuFile_Click(4);
        // The engine says it through its own box.
        ASSERT_FALSE(forms::script::History().isEmpty());
        EXPECT_EQ(forms::script::Last().prompt, QString::fromUtf8(c.message));
        EXPECT_EQ(one("select count(*) from 文件表"), "30");
    }
}

TEST_F(ManagerTest, BankFilesThatCannotBeMadeAreReported)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    const QString own = dataPath() + "/自定学科.QBD";
    const QString exported = dataPath() + "/初中物理导出.QBD";
    const QString templ = appPath() + "/MSADOX.dll";
    ASSERT_TRUE(QFile::rename(templ, templ + ".away"));

    // A new subject bank without the template.
    engine->shown.clear();
    w->mnuFile_Click(1);
    EXPECT_EQ(said(engine).value(0),
              "无法建立题库文件《自定学科.QBD》：模板题库MSADOX.dll不能复制，请检查程序文件夹和磁盘空间！");
    EXPECT_FALSE(QFile::exists(own));
    EXPECT_EQ(Engine()->FileMdb(), "初中物理");

    // An export by number without it.
    engine->shown.clear();
    engine->answers = {true};
    engine->inputs = {"2-5"};
    w->mnuFile_Click(7);
    EXPECT_EQ(
        said(engine).value(2),
        "无法建立题库文件《初中物理导出.QBD》：模板题库MSADOX.dll不能复制，请检查程序文件夹和磁盘空间！");
    EXPECT_FALSE(QFile::exists(exported));

    // The old own bank cannot be put aside: it stays, and nothing is rebuilt.
    ASSERT_TRUE(QFile::rename(templ + ".away", templ));
    ASSERT_TRUE(QFile::copy(bank, own));
    ASSERT_TRUE(QDir().mkpath(own + ".bak/kept"));
    engine->shown.clear();
    engine->answers = {true};
    w->mnuFile_Click(1);
    ASSERT_EQ(said(engine).size(), 2);
    EXPECT_EQ(said(engine)[1], "无法把原来的自定学科改名为《自定学科.QBD.bak》保存，自定学科没有重新建立！");
    EXPECT_TRUE(QFile::exists(own));
    EXPECT_EQ(Engine()->FileMdb(), "初中物理");
    EXPECT_EQ(one("select count(*) from 文件表"), "30");
}
