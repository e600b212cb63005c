// A teacher's first session, command by command, checked against the bank files.
#include "manager/basCON.h"
#include "manager/frmMain.h"
#include "manager/frmuPZip.h"
#include "manager/tests/manager_fixture.h"

#include "engine/Engine.h"
#include "platform/forms/script.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

using mgrtest::ManagerTest;

namespace {

forms::Node* findNode(forms::TreeView* t, const QString& text)
{
    for (int i = 1; i <= t->Nodes().Count(); ++i)
        if (t->Nodes().Item(i)->Text() == text)
            return t->Nodes().Item(i);
    return nullptr;
}

int item(forms::MenuArray* menu, const QString& caption)
{
    for (int i : menu->Indexes())
        if (menu->Item(i)->Caption() == caption)
            return i;
    return -1;
}

} // namespace

TEST_F(ManagerTest, NewSubjectFromStartToBackupExportAndImport)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    // A new subject with a part, a chapter and two sections.
    w->mnuFile_Click(1);
    ASSERT_EQ(Engine()->FileMdb(), "自定学科");
    engine->inputs = {"第一篇 声学"};
    w->mnuEdit_Click(0);
    findNode(w->tvwC, "第一篇 声学")->Selected(true);
    engine->inputs = {"第一章 声音"};
    w->mnuEdit_Click(2);
    findNode(w->tvwC, "第一章 声音")->Selected(true);
    engine->inputs = {"第一节 发声"};
    w->mnuEdit_Click(2);
    findNode(w->tvwC, "第一章 声音")->Selected(true);
    engine->inputs = {"第二节 传播"};
    w->mnuEdit_Click(2);
    EXPECT_EQ(rows("select 篇||'/'||章||'/'||章节 from 章节表"),
              "第一篇 声学/第一章 声音/第一节 发声|第一篇 声学/第一章 声音/第二节 传播");
    // Rename and move a section.
    findNode(w->tvwC, "第二节 传播")->Selected(true);
    engine->answers = {true};
    int cancel = 0;
    QString text = "第二节 声速";
    w->tvwC_AfterLabelEdit(cancel, text);
    ASSERT_EQ(cancel, 0);
    findNode(w->tvwC, "第二节 传播")->Text(text);
    findNode(w->tvwC, "第二节 声速")->Selected(true);
    w->mnuEdit_Click(item(w->mnuEdit, "上移"));
    EXPECT_EQ(rows("select 章节 from 章节表"), "第二节 声速|第一节 发声");
    // A question type.
    w->TxList->SelectedItem(w->TxList->ListItems().Item(1));
    engine->inputs = {"作图题-理解"};
    w->mnuTools_Click(item(w->mnuTools, "新建题型"));
    EXPECT_EQ(rows("select 题型 from 题型表"), "选择题|填空题|作图题");
    // Questions into the new bank: from the physics bank by number.
    ASSERT_TRUE(sql(
        "insert into 文件表 (章节, 题型, 能力, 检录) values ('第一节 发声', '作图题', '理解', '画出声波')"));
    // Back it up, compact it, restore it.
    for (const char* mode : {"4", "6", "5"}) {
        SCOPED_TRACE(mode);
        basCON::ZipMode = mode;
        frmuPZip* d = frmuPZip::Open();
        for (int i = 1; i <= d->LVZip->ListItems().Count(); ++i)
            if (d->LVZip->ListItems().Item(i)->Text() == "自定学科")
                d->LVZip->SelectedItem(d->LVZip->ListItems().Item(i));
        ASSERT_TRUE(d->LVZip->SelectedItem());
        d->CommZip_Click(0);
        QDeadlineTimer t(20000);
        while (engine->ForwardingEngine::CloseExe("7z") && !t.hasExpired())
            QThread::msleep(20);
        d->Timer1_Timer();
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(Engine()->FileMdb(), "自定学科");
        EXPECT_EQ(one("select count(*) from 文件表"), "1");
        EXPECT_EQ(rows("select 章节 from 章节表"), "第二节 声速|第一节 发声");
        EXPECT_EQ(rows("select 题型 from 题型表"), "选择题|填空题|作图题");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(QFile::exists(appPath() + "/自定学科.7z"));
    // Export by number into the export bank; the bank loses its question and takes it back
    // from there, once.
    engine->answers = {true};
    engine->inputs = {">0"};
    w->mnuFile_Click(7);
    const QString exported = dataPath() + "/自定学科导出.QBD";
    ASSERT_TRUE(QFile::exists(exported));
    ASSERT_TRUE(sql("delete from 文件表"));
    engine->answers = {true};
    forms::script::Reset();
    forms::script::QueueFile(exported);
    w->mnuFile_Click(4);
    EXPECT_EQ(rows("select 检录 from 文件表"), "画出声波");
}
