#include "manager/basCON.h"
#include "manager/frmMain.h"
#include "manager/tests/manager_fixture.h"

#include "engine/Engine.h"
#include "platform/win/registry.h"

#include <QCoreApplication>

using mgrtest::ManagerTest;

TEST_F(ManagerTest, LoadPaintsTheToolbarAndFillsTheFixedCombos)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Caption(), "Quilmo-题库管理");
    const auto& images = w->imImageList[2]->ListImages();
    ASSERT_EQ(images.Count(), 12);
    for (int n = 1; n <= 12; ++n) {
        ASSERT_TRUE(images.Item(QString("QLM%1").arg(n))) << n;
        EXPECT_EQ(images.Item(QString("QLM%1").arg(n))->Index(), n);
    }
    EXPECT_EQ(w->tbToolBar->Buttons().Item(16)->Image(), 12);
    EXPECT_EQ(w->tbToolBar->Buttons().Item(16)->Caption(), "公式");
    for (int sep : {3, 7, 10, 14})
        EXPECT_EQ(w->tbToolBar->Buttons().Item(sep)->Style(), forms::tbrSeparator);
    // The pictures differ from one another: the artwork was drawn.
    EXPECT_NE(images.Item(1)->Picture(), images.Item(2)->Picture());
    EXPECT_EQ(w->ComboAdd(2)->Text(), "两者所有");
    EXPECT_EQ(w->FCombo1->Text(), "编号等于");
    EXPECT_EQ(w->FCombo1->ListCount(), 5);
    EXPECT_EQ(w->FTextBox2(0)->Text(), "0");
    EXPECT_EQ(w->FTextBox2(1)->Text(), "0");
}

TEST_F(ManagerTest, LoadReadsItsSettingsFromTheRegistry)
{
    const struct
    {
        const char* chepz1;
        const char* mdata;
        int check;
        int days;
        bool taoTi;
    } cases[] = {
        {"1", "30", 1, 30, true},      {"0", "300", 0, 300, false},
        {"7", "301", 0, 0, false},                               // out of range: not applied
        {"abc", "12.5", 0, 12, false}, {"", "2.5", 0, 2, false}, // halves round to even
    };
    fillSampleBank();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chepz1);
        frmMain::UnloadWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        win::reg::SetValue(win::reg::HKEY_CURRENT_USER, "Software\\QuilmoTk", "chepz(1)", c.chepz1);
        win::reg::SetValue(win::reg::HKEY_CURRENT_USER, "Software\\QuilmoTk", "m_DATA", c.mdata);
        frmMain* w = openMainWindow();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->ChePZ(1)->Value(), c.check);
        EXPECT_EQ(w->HScroll1->Value(), c.days);
        EXPECT_EQ(Engine()->IsNotTaoTiMing(), c.taoTi);
    }
}

TEST_F(ManagerTest, MenusKeepTheirIndexesCaptionsAndShortcuts)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    const struct
    {
        forms::MenuArray* menu;
        int index;
        const char* caption;
        const char* shortcut;
        bool visible;
    } cases[] = {
        {w->mnuFile, 4, "导入资源", "Ctrl+I", true},
        {w->mnuFile, 13, "整理题库", "Ctrl+Y", true},
        {w->mnuFile, 17, "退出强制关闭WORD", "Ctrl+Q", false},
        {w->mnuFile, 8, "章节选择", "", false},
        {w->mnuEdit, 3, "删除", "Shift+Del", true},
        {w->mnuEdit, 10, "查找丢失章节", "", false},
        {w->mnuEdit, 11, "收缩章节", "", true},
        {w->mnuTools, 5, "下移题型", "Ctrl+W", true},
        {w->mnuZuTi, 1, "编辑能力", "Ctrl+G", true},
        {w->mnuTestS, 1, "模糊直接组卷", "Ctrl+J", true},
        {w->munTestIn, 8, "格式后图形是否环绕", "", true},
        {w->munAnserS, 7, "生成多维表", "", true},
        {w->munWindow, 6, "粘贴内容", "", true},
        {w->mnuHelp, 10, "Quilmo题库帮助", "", true},
        {w->munPpt, 4, "演示幻灯", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        forms::MenuItem* item = c.menu->Item(c.index);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->Caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(item->Shortcut(), QKeySequence(QString::fromLatin1(c.shortcut)));
        EXPECT_EQ(item->Visible(), c.visible);
    }
    // Gaps stay gaps.
    EXPECT_FALSE(w->mnuFile->Item(5));
    EXPECT_FALSE(w->mnuHelp->Item(3));
    EXPECT_TRUE(w->munTestIn->Item(3)->Checked());
    EXPECT_FALSE(w->mnuEdit->Item(10)->Enabled());
}

TEST_F(ManagerTest, LayoutFollowsTheWindowAtEverySize)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    const double fractions[5] = {0.22, 0.35, 0.07, 0.20, 0.16};
    for (QSize size : {QSize(1200, 800), QSize(800, 560), QSize(1600, 1000)}) {
        SCOPED_TRACE(size.width());
        w->resize(size);
        QCoreApplication::processEvents();
        EXPECT_NEAR(w->LVew->Width(), 3300, 15); // the query bar's width
        EXPECT_NEAR(w->LVew->Left(), w->TabStrip1->Left() + w->TabStrip1->Width(), 15);
        EXPECT_NEAR(w->TabStrip1->Width(), 3.2 * w->tbToolBar->Buttons().Item(1)->Width(), 30);
        ASSERT_EQ(w->sbStatusBar->Panels().Count(), 5);
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(w->sbStatusBar->Panels().Item(i + 1)->Width(), fractions[i] * w->sbStatusBar->Width(),
                        30);
        EXPECT_EQ(w->sbStatusBar->Panels().Item(2)->Key(), "TiShi");
        const double bottom = w->sbStatusBar->Top();
        EXPECT_NEAR(w->HSplitterBar1->Top(), 0.7 * bottom, 15);
        // The answer pane ends at the status bar; nothing reaches under it.
        const QRect answer = w->OLE(2)->geometry();
        EXPECT_NEAR(answer.bottom() + 1, w->sbStatusBar->y(), 2);
        EXPECT_LE(w->LVew->geometry().bottom(), w->sbStatusBar->y());
        EXPECT_EQ(w->OLE(1)->x(), w->LVew->geometry().right() + 1);
        EXPECT_EQ(w->OLE(1)->width() + w->OLE(1)->x(), w->client()->width());
    }
}

TEST_F(ManagerTest, SplitterDragGivesTheShortLayout)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    const int before = w->HSplitterBar1->y();
    // A drag that ends where it started lays nothing out.
    w->HSplitterBar1_MouseDown(1, 0, 0, 0);
    w->Form_MouseUp(1, 0, w->HSplitterBar1->Left(), w->HSplitterBar1->Top());
    EXPECT_EQ(w->HSplitterBar1->y(), before);
    // A moving drag with the left button: the panes follow the bar.
    w->HSplitterBar1_MouseDown(1, 0, 0, 0);
    w->Form_MouseMove(1, 0, w->HSplitterBar1->Left(), w->HSplitterBar1->Top() - 1500);
    w->Form_MouseUp(1, 0, w->HSplitterBar1->Left(), w->HSplitterBar1->Top());
    EXPECT_EQ(w->HSplitterBar1->y(), before - 100);
    EXPECT_EQ(w->Picture2->y(), w->HSplitterBar1->y() + w->HSplitterBar1->height());
    EXPECT_EQ(w->OLE(2)->y(), w->Picture2->y() + w->Picture2->height());
    EXPECT_FALSE(w->SplitterMoved);
    // The next resize puts the bar back.
    w->resize(w->width() + 10, w->height());
    QCoreApplication::processEvents();
    EXPECT_NEAR(w->HSplitterBar1->Top(), 0.7 * w->sbStatusBar->Top(), 15);
}

TEST_F(ManagerTest, WindowStaSwitchesPanesAndWizard)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    for (bool panes : {false, true}) {
        w->WindowSta(panes);
        EXPECT_EQ(w->OLE(1)->isVisibleTo(w), panes);
        EXPECT_EQ(w->OLE(2)->isVisibleTo(w), panes);
        EXPECT_EQ(w->HSplitterBar1->Visible(), panes);
        EXPECT_EQ(w->Frame1->Visible(), !panes);
        EXPECT_TRUE(w->Picture2->Visible());
    }
}

TEST_F(ManagerTest, MenuItemsReceiveTheirIcons)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    const struct
    {
        forms::MenuArray* menu;
        int index;
    } cases[] = {{w->mnuFile, 1},   {w->mnuFile, 4},   {w->mnuFile, 11}, {w->mnuFile, 16},
                 {w->munPpt, 0},    {w->munPpt, 4},    {w->mnuHelp, 1},  {w->mnuTestS, 1},
                 {w->munTestIn, 0}, {w->munAnserS, 5}, {w->mnuEdit, 10}, {w->mnuEdit, 3}};
    for (const auto& c : cases)
        EXPECT_FALSE(c.menu->Item(c.index)->action()->icon().isNull())
            << c.menu->Item(c.index)->Caption().toStdString();
    EXPECT_TRUE(w->mnuFile->Item(2)->action()->icon().isNull());
}
