// The import commands' own rules, each through the toolbar and menus as the teacher reaches
// them: the split of a document not formatted, a second import, what 格式 marks and keeps, and
// the save that the wizard forbids.
#include "manager/basCON.h"
#include "manager/frmMain.h"
#include "manager/tests/import_fixture.h"
#include "manager/tests/manager_fixture.h"

#include "engine/Engine.h"
#include "platform/forms/script.h"
#include "platform/word/view.h"
#include "platform/word/word.h"
#include "tests/harness/harness.h"

#include <QApplication>
#include <QFileInfo>

using mgrtest::ClickToolbarButton;
using mgrtest::FindNode;

namespace {

class ImportCommandTest : public mgrtest::ImportTestBase
{
protected:
    void click(const QString& caption) { ClickToolbarButton(w, caption); }
    // 导入 with the file chosen in the dialog.
    void importFile(const QString& path)
    {
        forms::script::QueueFile(path);
        click("导入");
        ASSERT_EQ(basCON::ImportDocName, QFileInfo(path).fileName());
    }
    // 格式, answering whether the document has composite questions; with them, the engine asks
    // for the word to replace, and the teacher leaves that box.
    QStringList format(bool composite)
    {
        engine->answers = {composite, true};
        if (composite)
            forms::script::QueueExit();
        click("格式");
        return mgrtest::Paragraphs(w->WorkCopy());
    }
};

} // namespace

TEST_F(ImportCommandTest, SplitWaitsForTheFormatAndASecondImportDropsTheFirstWorkCopy)
{
    const QString first = write("第一份.docx", "1．甲题\r参考答案\r1．A");
    const QByteArray original = qbtest::FileBytes(first);
    importFile(first);
    const QStringList before = mgrtest::Paragraphs(w->WorkCopy());
    engine->shown.clear();
    click("分解");
    ASSERT_EQ(engine->shown.size(), 1);
    EXPECT_EQ(engine->shown[0].text, "打开的WORD文档没有进行格式,不能进行分解！");
    EXPECT_EQ(engine->shown[0].title, "请点击工具栏的格式打开的WORD文档！");
    EXPECT_EQ(mgrtest::Paragraphs(w->WorkCopy()), before) << "nothing taken out";
    EXPECT_EQ(w->OLE(1)->OLEType(), word::DocumentPane::OLENone);

    // Formatted, then replaced by another document: the first work copy goes unsaved, without
    // a question, and the chosen file stays as it was.
    format(false);
    ASSERT_TRUE(w->munTestIn->Item(0)->Checked());
    const QString firstCopy = basCON::ImportDocPath;
    engine->shown.clear();
    importFile(write("第二份.docx", "1．乙题\r参考答案\r1．B"));
    EXPECT_TRUE(engine->shown.isEmpty()) << engine->shown.value(0).text.toStdString();
    EXPECT_TRUE(word::Application::Instance()->Documents().Item(firstCopy).IsNull());
    EXPECT_FALSE(QFileInfo::exists(firstCopy));
    EXPECT_EQ(qbtest::FileBytes(first), original);
    EXPECT_EQ(mgrtest::Paragraphs(w->WorkCopy()).value(0), "1．乙题");
}

TEST_F(ImportCommandTest, FormatMarksCompositesAndNumbersAsWrittenAndDropsEmptyLinesWhenAsked)
{
    const struct
    {
        const char* name;
        const char* text;
        bool composite, dropEmpty;
        QStringList has, hasNot;
    } cases[] = {
        {"a composite",
         "阅读材料，回答1～2题。\r1．甲\r2．乙\r参考答案\r1．A\r2．B",
         true,
         false,
         {"#&1-2@阅读材料，回答下列2个小题。", "#&1@甲", "#&2@乙"},
         {}},
        {"a document holding #@",
         "说明#@\r阅读材料，回答1～2题。\r1．甲\r2．乙\r参考答案\r1．A\r2．B",
         true,
         false,
         {"阅读材料，回答1～2题。", "#&1@甲"},
         {"#&1-2@阅读材料，回答下列2个小题。"}},
        {"one sub-question",
         "4．前一题\r阅读下面的短文，回答第5题。\r5．这一题\r参考答案\r4．A\r5．B",
         true,
         false,
         {"#&5-5@阅读下面的短文，回答下列1个小题。", "#&4@前一题", "#&5@这一题"},
         {}},
        {"a letter in brackets",
         "3．（A）与（B）哪个对\r4．（3分）丙\r参考答案\r3．A\r4．B",
         false,
         false,
         {"#&3@（A）与（B）哪个对", "#&4@丙"},
         {}},
        {"empty lines kept",
         "1．甲\r\r2．乙\r参考答案\r1．A\r2．B",
         false,
         false,
         {"#&1@甲", "", "#&2@乙"},
         {}},
        {"empty lines dropped",
         "1．甲\r\r2．乙\r参考答案\r1．A\r2．B",
         false,
         true,
         {"#&1@甲", "#&2@乙"},
         {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (w->munTestIn->Item(7)->Checked() != c.dropEmpty)
            ASSERT_TRUE(qbtest::ClickMenuItem(w->munTestIn->Item(7)->action()));
        ASSERT_EQ(w->munTestIn->Item(7)->Checked(), c.dropEmpty) << "格式是否删除空格 ticked by its click";
        importFile(write(QStringLiteral("格式.docx"), QString::fromUtf8(c.text)));
        const QStringList ps = format(c.composite);
        for (const QString& p : c.has)
            EXPECT_TRUE(ps.contains(p)) << p.toStdString() << "\n" << ps.join('\n').toStdString();
        for (const QString& p : c.hasNot)
            EXPECT_FALSE(ps.contains(p)) << p.toStdString() << "\n" << ps.join('\n').toStdString();
    }
}

TEST_F(ImportCommandTest, SaveRefusesAQuestionOfTheBankWhileTheWizardIsOn)
{
    forms::Node* chapter = FindNode(w->tvwC, "第一章 运动");
    ASSERT_TRUE(chapter);
    chapter->Expanded(true);
    forms::Node* leaf = FindNode(w->tvwC, "第二节 加速度", chapter);
    ASSERT_TRUE(leaf);
    leaf->Selected(true);
    w->tvwC_NodeClick(leaf);
    ASSERT_GT(w->LVew->ListItems().Count(), 0);
    w->LVew->ListItems().Item(1)->Selected(true);
    w->ShowQuestion(1);
    const int32_t shown = w->CurrentQuestionNo;
    ASSERT_GT(shown, 0);
    const QString row =
        rows("select 章节||题型||能力||ifnull(检录,'') from 文件表 where 编号=" + QString::number(shown));

    click("导出");
    ASSERT_TRUE(w->tvwC->Checkboxes());
    leaf = FindNode(w->tvwC, "第二节 加速度", FindNode(w->tvwC, "第一章 运动"));
    ASSERT_TRUE(leaf);
    leaf->Selected(true);
    engine->shown.clear();
    engine->updates.clear();
    click("保存");
    ASSERT_EQ(engine->shown.size(), 1);
    EXPECT_EQ(engine->shown[0].text, "情况不明,不能保存！！");
    EXPECT_TRUE(engine->updates.isEmpty());
    EXPECT_EQ(
        rows("select 章节||题型||能力||ifnull(检录,'') from 文件表 where 编号=" + QString::number(shown)),
        row);
    EXPECT_EQ(w->CurrentQuestionNo, shown);
    EXPECT_NE(w->OLE(1)->OLEType(), word::DocumentPane::OLENone) << "the question stays in the pane";
    click("导出");
}
