// What goes wrong on the import road and with the question commands, each case on a small
// document or on the sample bank.
#include "manager/basCON.h"
#include "manager/frmMain.h"
#include "manager/tests/import_fixture.h"
#include "manager/tests/manager_fixture.h"

#include "engine/Engine.h"
#include "platform/forms/script.h"
#include "platform/word/docx.h"
#include "platform/word/eqeditor.h"
#include "platform/word/view.h"
#include "platform/word/word.h"
#include "tests/harness/harness.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using mgrtest::FindNode;
using mgrtest::ManagerTest;

namespace {

class FaultsTest : public mgrtest::ImportTestBase
{
protected:
    // Opens and formats `text` (no composite questions unless asked).
    word::Document imported(const QString& text, bool composite = false)
    {
        forms::script::QueueFile(write("导入.docx", text));
        w->ImportDocument();
        engine->answers = {composite, true};
        w->FormatDocument();
        return w->WorkCopy();
    }
    int workFolders() const
    {
        return QDir(Engine()->sTemPath()).entryList({"QuilmoTK导入-*"}, QDir::Dirs).size();
    }
};

} // namespace

TEST_F(FaultsTest, AFileThatCannotBeOpenedStopsTheImportAndSaysWhy)
{
    // Another document the teacher has open in Word must stay as it is.
    auto app = word::Application::Instance();
    const QString paperPath = write("试卷.docx", "我的试卷");
    word::Document paper = app->Documents().Open(paperPath);
    ASSERT_FALSE(paper.IsNull());
    const int before = workFolders();
    // A document whose main part names a prefix bound nowhere, as a damaged download has it.
    QMap<QString, QByteArray> parts;
    QString err;
    ASSERT_TRUE(word::ReadZip(qbtest::FileBytes(write("好.docx", "题目")), parts, &err));
    parts["word/document.xml"].replace("<w:body>", "<w:body><q:x/>");
    QByteArray damaged;
    ASSERT_TRUE(word::ZipParts(parts, &damaged));
    const struct
    {
        const char* name;
        QByteArray bytes;
        const char* why;
    } cases[] = {
        {"坏文件.docx", "这不是文档", "不是 Word 文档"},
        {"损坏.docx", damaged, "文档已损坏，无法打开：word/document.xml 中"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString bad = dataPath() + "/" + c.name;
        ASSERT_TRUE(qbtest::WriteBytes(bad, c.bytes));
        forms::script::QueueFile(bad);
        w->ImportDocument();
        EXPECT_TRUE(basCON::ImportDocName.isEmpty());
        EXPECT_TRUE(lastShown().contains(QStringLiteral("不能打开《%1》").arg(c.name)))
            << lastShown().toStdString();
        EXPECT_TRUE(lastShown().contains(c.why)) << lastShown().toStdString();
        EXPECT_TRUE(lastShown().contains("没有导入任何试题"));
        EXPECT_EQ(workFolders(), before);
        EXPECT_EQ(paper.FullName(), QFileInfo(paperPath).absoluteFilePath());
        EXPECT_FALSE(w->muuTaoTiS->menuAction()->isVisible());
    }
    // 格式 and 分解 then refuse.
    w->FormatDocument();
    EXPECT_EQ(lastShown(), "没有打开导入的WORD文档,不能进行格式！");
    paper.Close();
}

TEST_F(FaultsTest, TheWorkCopyNeverOverwritesAFileOfTheSameNameInTheTemporaryFolder)
{
    const QString there = QDir(Engine()->sTemPath()).filePath("导入.docx");
    QFile keep(there);
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("别人的文件");
    keep.close();
    word::Document work = imported("1．题目\r参考答案\r1．A");
    ASSERT_FALSE(work.IsNull());
    EXPECT_NE(QFileInfo(basCON::ImportDocPath).absoluteFilePath(), QFileInfo(there).absoluteFilePath());
    QFile again(there);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray("别人的文件"));
    again.close();
    // Ending the import removes the work copy and its folder only.
    const QString folder = QFileInfo(basCON::ImportDocPath).absolutePath();
    w->CloseImport();
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(QFileInfo::exists(there));
    QFile::remove(there);
}

TEST_F(FaultsTest, FormattingMarksQuestionsOfAnyNumberAndDeletesOnlyTheLinesBeforeTheFirst)
{
    word::Document work = imported("高二物理期末考试试题\r"
                                   "姓名：____ 班级：____\r"
                                   "1．本试卷中哪道考试题最难\r"
                                   "2．填写姓名和班级的位置在哪里\r"
                                   "100．（3分）第一百题\r"
                                   "阅读下面的材料，回答101～102题。\r"
                                   "101．甲\r"
                                   "102．乙\r"
                                   "参考答案\r"
                                   "1．期末考试的第一题答A\r"
                                   "2．B\r"
                                   "100．C\r"
                                   "101．D\r"
                                   "102．A",
                                   true);
    ASSERT_FALSE(work.IsNull());
    const QStringList ps = mgrtest::Paragraphs(work);
    EXPECT_EQ(ps,
              (QStringList{"#&1@本试卷中哪道考试题最难", "#&2@填写姓名和班级的位置在哪里", "#&100@第一百题",
                           "#&101-102@阅读下面的材料，回答下列2个小题。", "#&101@甲", "#&102@乙", "#&@",
                           "#&1@期末考试的第一题答A", "#&2@B", "#&100@C", "#&101@D", "#&102@A", "#&@"}))
        << ps.join('\n').toStdString();
    EXPECT_TRUE(w->munTestIn->Item(0)->Checked());
    const QString deleted = w->sbStatusBar->Panels().Item(2)->ToolTipText();
    EXPECT_TRUE(deleted.contains("高二物理期末考试试题")) << deleted.toStdString();
    EXPECT_TRUE(deleted.contains("姓名：____"));
    EXPECT_TRUE(deleted.contains("参考答案"));
}

TEST_F(FaultsTest, AnAutomaticNumberGivesWayToTheMarkerWithoutTakingTheFirstWord)
{
    auto app = word::Application::Instance();
    word::Document doc = app->Documents().Add({}, false, 0, false);
    doc.Content().Text("下列说法正确的是\r下列数据合理的是");
    doc.Fields().Add(doc.Range(0, 0), word::wdFieldEmpty, "AUTONUM", false);
    const int second = doc.Paragraphs().Item(2).Range().Start();
    doc.Fields().Add(doc.Range(second, second), word::wdFieldEmpty, "AUTONUM", false);
    const QString path = dataPath() + "/自动编号.docx";
    ASSERT_TRUE(doc.SaveAs(path));
    doc.Close();
    forms::script::QueueFile(path);
    w->ImportDocument();
    engine->answers = {false, true};
    w->FormatDocument();
    const QStringList ps = mgrtest::Paragraphs(w->WorkCopy());
    EXPECT_EQ(ps.value(0), "#&1@下列说法正确的是") << ps.join('\n').toStdString();
    EXPECT_EQ(ps.value(1), "#&2@下列数据合理的是");
}

TEST_F(FaultsTest, DocumentsWithoutQuestionsEndWithAMessageAndNoWorkCopy)
{
    const struct
    {
        const char* name;
        const char* text;
        const char* says;
    } cases[] = {
        {"no questions", "物理学习心得\r要多做实验", "找到试题0道"},
        {"only answers", "参考答案\r1．A\r2．B", "找到试题0道。"},
        {"numbered explanations", "【题目】下列说法正确的是\r参考答案：B\r【解析】\r1．甲错误\r2．乙正确",
         "找到试题0道。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = workFolders();
        imported(QString::fromUtf8(c.text));
        EXPECT_TRUE(lastShown().contains(QString::fromUtf8(c.says))) << lastShown().toStdString();
        EXPECT_TRUE(lastShown().contains("没有导入任何试题"));
        EXPECT_FALSE(lastShown().contains("答案")) << "no answers counted without a question";
        EXPECT_TRUE(basCON::ImportDocName.isEmpty());
        EXPECT_FALSE(w->munTestIn->Item(0)->Checked()) << "a format that found nothing is not done";
        EXPECT_EQ(workFolders(), before);
    }
}

TEST_F(FaultsTest, SplittingStopsAtTheEndOfTheQuestionsAndTakesEachAnswer)
{
    QApplication::clipboard()->setText("剪贴板");
    // The composite stands last, right before the answers; the answers are in lower case and
    // full width.
    word::Document work = imported("1．第一题（　　）\rA．甲 B．乙\r阅读下面的材料，回答2～3题。\r材料\r"
                                   "2．第二题\r3．第三题\r参考答案\r1．b\r2．ｃ\r3．d",
                                   true);
    ASSERT_FALSE(work.IsNull());
    w->SplitDocument();
    EXPECT_TRUE(paneText(1).startsWith("第一题")) << paneText(1).toStdString();
    EXPECT_EQ(w->AnswerBoxes.value(0)->Value(), "B");
    w->SplitDocument();
    EXPECT_TRUE(paneText(1).contains("第三题"));
    EXPECT_FALSE(paneText(1).contains("#&")) << paneText(1).toStdString();
    EXPECT_FALSE(paneText(1).contains("ｃ")) << "the answers stay out of the question";
    ASSERT_EQ(w->AnswerBoxes.size(), 2);
    EXPECT_EQ(w->AnswerBoxes[0]->Value(), "C");
    EXPECT_EQ(w->AnswerBoxes[1]->Value(), "D");
    EXPECT_EQ(w->OLE(1)->object().Fields().Count(), 2) << "sub-questions numbered automatically";
    EXPECT_EQ(QApplication::clipboard()->text(), "剪贴板");
    w->SplitDocument();
    EXPECT_TRUE(lastShown().startsWith("分解文档结束啦！")) << lastShown().toStdString();
    EXPECT_TRUE(basCON::ImportDocName.isEmpty());
}

TEST_F(FaultsTest, TheLastQuestionLeavesTheEndMarkerAndAQuestionWithoutAnswerGetsAnEmptyPane)
{
    word::Document work = imported("1．第一题\r参考答案\r1．A\r2．B\r这一题的答案要长一些");
    ASSERT_FALSE(work.IsNull());
    // Question 2 has no question: its answer is reported as left over.
    w->SplitDocument();
    w->SplitDocument();
    EXPECT_TRUE(lastShown().contains("1条答案没有对应的试题")) << lastShown().toStdString();

    imported("1．第一题\r2．第二题\r参考答案\r1．这是第一题较长的答案");
    w->SplitDocument();
    EXPECT_TRUE(paneText(2).contains("较长的答案"));
    w->SplitDocument();
    EXPECT_TRUE(paneText(1).startsWith("第二题"));
    EXPECT_FALSE(paneText(1).contains("#&@"));
    EXPECT_FALSE(paneText(2).contains("较长的答案")) << "no other question's answer stays";
    w->SplitDocument();
    EXPECT_TRUE(lastShown().startsWith("分解文档结束啦！"));
}

TEST_F(FaultsTest, DeleteNamesTheCountAndChangesTheListOnlyWhenTheBankDid)
{
    forms::Node* chapter = FindNode(w->tvwC, "第一章 运动");
    chapter->Expanded(true);
    forms::Node* leaf = FindNode(w->tvwC, "第二节 加速度", chapter);
    leaf->Selected(true);
    w->tvwC_NodeClick(leaf);
    const int rows0 = w->LVew->ListItems().Count();
    ASSERT_GE(rows0, 3);
    for (int i = 1; i <= 3; ++i)
        w->LVew->ListItems().Item(i)->Selected(true);
    const QString count = one("select count(*) from 文件表");
    engine->failUpdateContaining =
        "Delete * From 文件表 where 编号=" + w->LVew->ListItems().Item(1)->SubItems(2);
    engine->answers = {true};
    w->DeleteQuestions();
    EXPECT_TRUE(engine->shown.value(engine->shown.size() - 2).text.contains("3道试题"));
    EXPECT_TRUE(lastShown().contains("试题没有删除"));
    EXPECT_EQ(w->LVew->ListItems().Count(), rows0);
    EXPECT_EQ(one("select count(*) from 文件表"), count) << "nothing of the three deleted";

    engine->failUpdateContaining.clear();
    engine->answers = {true};
    forms::Button* del = w->tbToolBar->Buttons().Item(8);
    ASSERT_EQ(del->Caption(), "删除");
    QTest::mouseClick(del->widget(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(w->LVew->ListItems().Count(), rows0 - 3);
    EXPECT_EQ(one("select count(*) from 文件表"), QString::number(count.toInt() - 3));
}

TEST_F(FaultsTest, SaveWithALockedComboReclassifiesAndKeepsTheEditedContent)
{
    forms::Node* chapter = FindNode(w->tvwC, "第一章 运动");
    chapter->Expanded(true);
    forms::Node* leaf = FindNode(w->tvwC, "第二节 加速度", chapter);
    leaf->Selected(true);
    w->tvwC_NodeClick(leaf);
    w->LVew->ListItems().Item(1)->Selected(true);
    w->ShowQuestion(1);
    const int32_t no = w->CurrentQuestionNo;
    ASSERT_GT(no, 0);
    ASSERT_NE(w->OLE(1)->OLEType(), word::DocumentPane::OLENone);
    w->OLE(1)->object().Content().InsertAfter("改过的内容");
    ASSERT_TRUE(sql("insert into 题型表 (题型, 第一卷, 默认) values ('判''断', 0, '识记')"));
    w->ComboAdd(0)->Text("判'断");
    ASSERT_TRUE(qbtest::ClickAt(w->ComboAdd(0), w->ComboAdd(0)->lockButton()->geometry().center()));
    ASSERT_TRUE(w->ComboAdd(0)->Locked());
    engine->answers = {true, true, true};
    w->SaveQuestion();
    EXPECT_EQ(one("select 题型 from 文件表 where 编号=" + QString::number(no)), "判'断")
        << lastShown().toStdString();
    EXPECT_TRUE(engine->updates.join('\n').contains("'判''断'"));
    // The edited content was stored too: the search key is made from it.
    const QString check = one("select 检录 from 文件表 where 编号=" + QString::number(no));
    EXPECT_TRUE(check.contains("改")) << check.toStdString();

    // A new question has no row to reclassify.
    w->CurrentQuestionNo = 0;
    engine->updates.clear();
    w->SaveQuestion();
    EXPECT_FALSE(engine->updates.join('\n').contains("编号=0"));
    ASSERT_TRUE(qbtest::ClickAt(w->ComboAdd(0), w->ComboAdd(0)->lockButton()->geometry().center()));
}

TEST_F(FaultsTest, ToolbarDispatchCleanUpAndThePaneMenu)
{
    // A caption that names no command does nothing; 导出 twice goes back to the panes.
    forms::Button* none = w->tbToolBar->Buttons().Item(3);
    w->tbToolBar_ButtonClick(none);
    w->tbToolBar_ButtonClick(w->tbToolBar->Buttons().Item(4));
    EXPECT_TRUE(w->tvwC->Checkboxes());
    EXPECT_TRUE(w->Frame1->Visible());
    w->tbToolBar_ButtonClick(w->tbToolBar->Buttons().Item(4));
    EXPECT_FALSE(w->tvwC->Checkboxes());
    EXPECT_TRUE(w->OLE(1)->Visible());
    // Extensible by caption.
    int ran = 0;
    w->ToolbarCommands.insert("游览", [&ran] { ++ran; });
    w->tbToolBar_ButtonClick(w->tbToolBar->Buttons().Item(5));
    EXPECT_EQ(ran, 1);

    // 整理 needs a pane or a document open in Word; 公式 a pane.
    if (auto app = word::Application::GetObject())
        app->Documents().Close(word::wdDoNotSaveChanges);
    w->LVew->setFocus();
    w->CleanPane();
    EXPECT_TRUE(lastShown().contains("请先点击内容或答案窗口"));
    engine->shown.clear();
    w->InsertEquation();
    EXPECT_TRUE(lastShown().contains("请先点击内容或答案窗口"));
    // 公式 through the toolbar puts an equation into the pane the teacher clicked.
    w->munWindow->Item(1)->Caption("编辑内容");
    w->munWindow_Click(1);
    ASSERT_NE(w->OLE(1)->OLEType(), word::DocumentPane::OLENone);
    // Under a window manager the window becomes the active one a moment later.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->OLE(1)->view()->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->OLE(1)->isAncestorOf(QApplication::focusWidget()));
    QTest::mouseClick(w->tbToolBar->Buttons().Item(16)->widget(), Qt::LeftButton, {}, QPoint(10, 10));
    word::EquationEditor* editor = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* ed = qobject_cast<word::EquationEditor*>(top))
            editor = ed;
    ASSERT_TRUE(editor) << "the equation editor opens";
    QTest::keyClicks(editor->input(), "x^2");
    QTest::mouseClick(editor->findChild<QPushButton*>("ok"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(w->OLE(1)->object().Content().Text().contains(QChar(1)))
        << "the equation object stands in the pane";
    w->munWindow_Click(2);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top != w)
            top->close();

    // The pane menu: edit an empty answer pane in place on a blank page, close, paste.
    w->munWindow->Item(1)->Caption("编辑答案");
    w->munWindow_Click(1);
    ASSERT_NE(w->OLE(2)->OLEType(), word::DocumentPane::OLENone);
    EXPECT_TRUE(w->OLE(2)->AppIsRunning());
    w->munWindow_Click(2);
    EXPECT_FALSE(w->OLE(2)->AppIsRunning());
    QApplication::clipboard()->setText("粘贴的答案");
    w->munWindow_Click(6);
    EXPECT_TRUE(w->OLE(2)->object().Content().Text().contains("粘贴的答案"));
    EXPECT_FALSE(w->OLE(1)->object().Content().Text().contains("粘贴的答案"));
}
