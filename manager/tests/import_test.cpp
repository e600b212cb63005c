// The import road as a teacher walks it: a Word paper of questions and answers opened, formatted
// and split through the toolbar's buttons, each question saved into the bank.
#include "manager/basCON.h"
#include "manager/frmMain.h"
#include "manager/tests/import_fixture.h"
#include "manager/tests/manager_fixture.h"

#include "engine/Engine.h"
#include "platform/forms/script.h"
#include "platform/word/view.h"
#include "platform/word/word.h"

#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using mgrtest::FindNode;
using mgrtest::ManagerTest;

namespace {

QByteArray digest(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

class ImportTest : public mgrtest::ImportTestBase
{
protected:
    void click(const QString& caption)
    {
        for (int i = 1; i <= w->tbToolBar->Buttons().Count(); ++i) {
            forms::Button* b = w->tbToolBar->Buttons().Item(i);
            if (b->Caption() == caption) {
                QTest::mouseClick(b->widget(), Qt::LeftButton, {}, QPoint(10, 10));
                return;
            }
        }
        ADD_FAILURE() << "no button " << caption.toStdString();
    }
    void chooseSection(const QString& chapter, const QString& section)
    {
        forms::Node* c = FindNode(w->tvwC, chapter);
        ASSERT_TRUE(c);
        c->Expanded(true);
        forms::Node* leaf = FindNode(w->tvwC, section, c);
        ASSERT_TRUE(leaf);
        leaf->Selected(true);
        w->tvwC_NodeClick(leaf);
    }
};

} // namespace

TEST_F(ImportTest, PaperOfQuestionsAndAnswersGoesIntoTheBankThroughTheToolbar)
{
    ASSERT_TRUE(sql("insert into 题型表 (题型, 第一卷, 默认) values ('阅读题', 1, '理解')"));
    w->RefillTypes();
    const QString paper = dataPath() + "/高二物理期末.docx";
    mgrtest::WriteImportPaper(paper);
    ASSERT_TRUE(QFileInfo::exists(paper));
    const QByteArray original = digest(paper);
    QApplication::clipboard()->setText("老师复制的文字");

    // 导入: the work copy in a folder of its own, Word beside the main window.
    forms::script::QueueFile(paper);
    click("导入");
    ASSERT_EQ(basCON::ImportDocName, "高二物理期末.docx");
    EXPECT_NE(QFileInfo(basCON::ImportDocPath).absolutePath(), QFileInfo(paper).absolutePath());
    EXPECT_TRUE(QFileInfo::exists(basCON::ImportDocPath));
    EXPECT_TRUE(w->muuTaoTiS->menuAction()->isVisible());
    EXPECT_EQ(w->muuTaoTiS->menuAction()->data().toString(), "高二物理期末");
    word::Document work = w->WorkCopy();
    ASSERT_FALSE(work.IsNull());

    // 格式: composite questions yes; then the report.
    engine->answers = {true, true};
    click("格式");
    EXPECT_TRUE(w->munTestIn->Item(0)->Checked());
    const QStringList ps = mgrtest::Paragraphs(work);
    EXPECT_EQ(ps.value(0), "一、选择题（每小题3分，共9分）") << ps.join('\n').toStdString();
    EXPECT_TRUE(ps.contains("#&1@下列物理量中属于矢量的是（　　）"));
    EXPECT_TRUE(ps.contains("#&6-7@阅读下面的材料，回答下列2个小题。"));
    for (const char* answer : {"#&1@B", "#&2@A", "#&3@B", "#&4@5", "#&6@b", "#&7@Ｂ"})
        EXPECT_TRUE(ps.contains(QString::fromUtf8(answer))) << answer << "\n" << ps.join('\n').toStdString();
    EXPECT_EQ(ps.count("#&@"), 2) << "the end of the questions and the end of the document";
    EXPECT_EQ(ps.last(), "#&@");
    const QString report = lastShown();
    EXPECT_TRUE(report.contains("找到试题7道")) << report.toStdString();
    EXPECT_TRUE(report.contains("删除标题行4行")) << report.toStdString(); // with the answer heading
    const QString deleted = w->sbStatusBar->Panels().Item(2)->ToolTipText();
    EXPECT_TRUE(deleted.contains("高二物理期末考试试题")) << "what was deleted is shown";
    EXPECT_TRUE(deleted.contains("姓名"));

    // 分解 then 保存, question by question, the next one split after each save.
    engine->answers.clear();
    click("分解");
    chooseSection("第一章 运动", "第一节 速度");
    EXPECT_TRUE(paneText(1).startsWith("下列物理量中属于矢量的是")) << paneText(1).toStdString();
    EXPECT_EQ(w->AnswerBoxes.value(0)->Value(), "B");
    EXPECT_EQ(w->OLE(2)->OLEType(), word::DocumentPane::OLENone) << "a choice letter alone needs no document";
    EXPECT_EQ(w->sbStatusBar->Panels().Item(3)->Text(), "选择题@识记");
    EXPECT_EQ(QApplication::clipboard()->text(), "老师复制的文字");

    for (int q = 1; q <= 6 && !basCON::ImportDocName.isEmpty(); ++q) {
        SCOPED_TRACE(q);
        // The save confirmations answered yes; the type of the reading part is in the list.
        engine->answers = {true, true, true};
        click("保存");
        EXPECT_EQ(w->sbStatusBar->Panels().Item(2)->Text(), "保存文档结束！");
    }
    EXPECT_TRUE(basCON::ImportDocName.isEmpty());
    EXPECT_TRUE(lastShown().startsWith("分解文档结束啦！")) << lastShown().toStdString();
    EXPECT_FALSE(w->munTestIn->Item(0)->Checked());
    EXPECT_EQ(digest(paper), original) << "the chosen file is never written";
    EXPECT_EQ(QApplication::clipboard()->text(), "老师复制的文字");

    EXPECT_EQ(one("select count(*) from 文件表 where 章节='第一节 速度' and 编号>30"), "6");
    EXPECT_EQ(rows("select 题型||':'||能力||':'||ifnull(答案2,'') from 文件表 where 编号>30 order by 编号"),
              "选择题:识记:B|选择题:识记:A|选择题:识记:B|填空题:理解:|填空题:理解:|阅读题:理解:@B@B");
    // Answer documents: the fill-in answer and the explained one with its picture; choice
    // letters alone are kept as letters.
    EXPECT_EQ(one("select count(*) from 文件表 where 编号>30 and 答案1 is not null"), "2");
}
