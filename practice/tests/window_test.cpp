// The student's main window: its controls and toolbar, loading and unloading.
#include "engine/Engine.h"
#include "platform/forms/script.h"
#include "platform/word/view.h"
#include "practice/frmMainXK.h"
#include "practice/tests/practice_fixture.h"

#include <QApplication>
#include <QFile>
#include <QTest>

using namespace xktest;

TEST_F(PracticeTest, ToolbarHasFifteenButtonsWithElevenKeyedPictures)
{
    frmMainXK* w = openSample();
    ASSERT_TRUE(w);
    const struct
    {
        const char* caption;
        const char* tip;
        int menus;
    } rows[15] = {{"退出", "退出关闭WORD", 0},
                  {"打开", "打开新的学科", 0},
                  {"", "", 0},
                  {"自学", "自己查找章节或套题自学", 0},
                  {"练习", "自己查找章节或套题练习", 0},
                  {"测试", "设置自动组合试题的属性", 0},
                  {"", "", 0},
                  {"组卷", "自动组合成在线测试试卷", 0},
                  {"答案", "练习当中有第一卷解析或第二卷答案进行显示", 6},
                  {"", "", 0},
                  {"删除", "从题库中删除所选择的试题", 0},
                  {"保存", "保存到数据库", 0},
                  {"", "", 0},
                  {"整理", "将编辑内容整理成标准格式", 5},
                  {"公式", "插入Word公式", 8}};
    ASSERT_EQ(w->tbToolBar->Buttons().Count(), 15);
    int image = 0;
    for (int i = 1; i <= 15; ++i) {
        forms::Button* b = w->tbToolBar->Buttons().Item(i);
        const auto& r = rows[i - 1];
        EXPECT_EQ(b->Caption(), QString::fromUtf8(r.caption)) << i;
        EXPECT_EQ(b->ButtonMenus().Count(), r.menus) << i;
        if (!*r.caption) {
            EXPECT_EQ(b->Style(), forms::tbrSeparator) << i;
            EXPECT_EQ(b->Image(), 0) << i;
            continue;
        }
        EXPECT_EQ(b->ToolTipText(), QString::fromUtf8(r.tip)) << i;
        ++image;
        EXPECT_EQ(b->Image(), image) << i;
        const forms::ListImage* picture =
            w->imImageList[2]->ListImages().Item(QStringLiteral("QLM%1").arg(image));
        ASSERT_TRUE(picture) << i;
        EXPECT_EQ(picture->Index(), image) << i;
        EXPECT_FALSE(picture->Picture().isNull()) << i;
    }
    EXPECT_EQ(image, 11);
    EXPECT_EQ(w->tbToolBar->Buttons().Item(15)->ButtonMenus().Item(8)->Text(), "下标");
}

TEST_F(PracticeTest, WindowOpensInSelfStudyWithFreshSettings)
{
    // No registry values and no settings file yet: boxes unticked, the interval at 0, no
    // source names in papers, the paper's name and header "0".
    QFile::remove(dataPath() + "/sysFile.ini");
    frmMainXK* w = openSample();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ChePZ(1)->Value(), 0);
    EXPECT_EQ(w->ChePZ(2)->Value(), 0);
    EXPECT_EQ(w->HScroll1->Value(), 0);
    EXPECT_EQ(w->Label1(5)->Caption(), "同一试题导出时间差：0天");
    EXPECT_FALSE(Engine()->IsNotTaoTiMing());
    EXPECT_EQ(w->FTextBox2(0)->Text(), "0");
    EXPECT_FALSE(w->FrameXK->isVisibleTo(w));
    EXPECT_FALSE(w->Frame1->isVisibleTo(w));
    EXPECT_TRUE(w->OLE(1)->isVisibleTo(w));
    EXPECT_EQ(w->ComboAdd(2)->Text(), "两者所有");
    EXPECT_EQ(w->FCombo1->Text(), "编号等于");
    EXPECT_EQ(w->ComboAdd(2)->ListCount(), 3);
    EXPECT_EQ(w->FCombo1->ListCount(), 5);
}

TEST_F(PracticeTest, PaneMenuOpensOnTheRightButtonAndActsOnThatPane)
{
    frmMainXK* w = openSample();
    ASSERT_TRUE(w);
    Engine()->SearchFile("select * from 文件表 where 编号 = 1", false);
    w->ShowQuestion(1);
    word::DocumentPane* answer = w->OLE(2);
    ASSERT_TRUE(answer->view());
    const QPoint at = answer->view()->viewport()->rect().center();
    forms::script::QueueMenu("编辑答案");
    QTest::mouseClick(answer->view()->viewport(), Qt::RightButton, {}, at);
    EXPECT_EQ(forms::script::Last().items,
              QStringList({"编辑答案", "关闭编辑", "打开文档", "粘贴答案"})); // separators are no items
    EXPECT_TRUE(answer->AppIsRunning());
    EXPECT_FALSE(w->OLE(1)->AppIsRunning());
    EXPECT_EQ(w->sbStatusBar->Panels().Item(2)->Text(), "你只能进行方框选定的操作！");
    ASSERT_TRUE(answer->view());
    forms::script::QueueMenu("关闭编辑");
    QTest::mouseClick(answer->view()->viewport(), Qt::RightButton, {},
                      answer->view()->viewport()->rect().center());
    EXPECT_FALSE(answer->AppIsRunning());
    EXPECT_TRUE(forms::script::Failures().isEmpty());
}

TEST_F(PracticeTest, PanesOpenedInTheirOwnWindowNameTheirContainer)
{
    frmMainXK* w = openSample();
    ASSERT_TRUE(w);
    Engine()->SearchFile("select * from 文件表 where 编号 = 1", false);
    w->ShowQuestion(1);
    for (const auto& [index, host] : {std::pair{1, "Quilmo-内容"}, std::pair{2, "Quilmo-答案"}}) {
        SCOPED_TRACE(host);
        word::DocumentPane* pane = w->OLE(index);
        ASSERT_TRUE(pane->view());
        forms::script::QueueMenu("打开文档");
        QTest::mouseClick(pane->view()->viewport(), Qt::RightButton, {},
                          pane->view()->viewport()->rect().center());
        QWidget* own = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible() && t->windowTitle().contains(QString::fromUtf8(host)))
                own = t;
        ASSERT_TRUE(own);
        EXPECT_TRUE(own->windowTitle().endsWith(" - 文字处理")) << own->windowTitle().toStdString();
        pane->Close();
    }
    EXPECT_TRUE(forms::script::Failures().isEmpty());
}
