#include "manager/basCON.h"
#include "manager/frmMain.h"
#include "manager/frmReg.h"
#include "manager/tests/manager_fixture.h"

#include "engine/Engine.h"
#include "platform/forms/script.h"
#include "platform/win/profile.h"

#include <QTest>

#include <QFile>

using mgrtest::ManagerTest;

TEST_F(ManagerTest, ChooserListsBankFilesAndLaysOutTheirButtons)
{
    const struct
    {
        const char* name;
        QStringList files;
        QStringList captions;
        QList<double> lefts; // twips
    } cases[] = {
        {"one bank, centred", {}, {"初中物理"}, {(8700 - 1575) * 0.5}},
        {"libraries and export banks are no banks",
         {"初中物理资源.QBD", "初中物理导出.QBD"},
         {"初中物理"},
         {(8700 - 1575) * 0.5}},
        {"two banks at a quarter and three quarters",
         {"高中化学.QBD"},
         {"初中物理", "高中化学"},
         {(8700 - 1575) * 0.25, (8700 - 1575) * 0.75}},
        {"three banks in a row",
         {"高中化学.QBD", "高中数学.QBD"},
         {"初中物理", "高中化学", "高中数学"},
         {120, 120 + 1.1 * 1575, 120 + 2.2 * 1575}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& f : c.files)
            QFile::copy(appPath() + "/MSADOX.dll", dataPath() + "/" + f);
        frmReg chooser;
        EXPECT_EQ(chooser.Caption(), "Quilmo");
        QStringList captions;
        for (int i : chooser.StrEMDB.Indexes())
            if (chooser.StrEMDB(i)->Visible())
                captions << chooser.StrEMDB(i)->Caption();
        EXPECT_EQ(captions, c.captions);
        for (int i = 0; i < c.lefts.size(); ++i) {
            EXPECT_NEAR(chooser.StrEMDB(i)->Left(), c.lefts[i], 15) << i;
            EXPECT_NEAR(chooser.StrEMDB(i)->Top(), 3960, 15);
        }
        for (const QString& f : c.files)
            QFile::remove(dataPath() + "/" + f);
    }
}

TEST_F(ManagerTest, ChooserWithoutBanksShowsOnlyTheExitButton)
{
    QFile::remove(bank);
    frmReg chooser;
    for (int i : chooser.StrEMDB.Indexes())
        EXPECT_FALSE(chooser.StrEMDB(i)->Visible());
    EXPECT_TRUE(chooser.StrEncry(0)->Visible());
    EXPECT_EQ(chooser.StrEncry(0)->Caption(), "退出(&E)");
}

TEST_F(ManagerTest, ChoosingABankOpensItAndFillsTheMainWindow)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    EXPECT_EQ(Engine()->FileMdb(), "初中物理");
    EXPECT_EQ(basCON::TreeMode, "章节");
    EXPECT_EQ(w->ComboAdd(0)->ListCount(), 2);
    EXPECT_EQ(w->ztList->ListItems().Count(), 2);
    EXPECT_EQ(w->tvwC->Nodes().Item(1)->Text(), "第一篇 力学");
    EXPECT_EQ(engine->tree, w->tvwC);
    EXPECT_EQ(engine->list, w->LVew);
    EXPECT_EQ(engine->closeExeCalls, 0);
}

TEST_F(ManagerTest, FailedOpenFromTheMainWindowReopensThePreviousBank)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    const QString other = makeBank("高中化学");
    frmReg chooser;
    QFile::remove(other); // gone after the listing
    for (int i : chooser.StrEMDB.Indexes())
        if (chooser.StrEMDB(i)->Caption() == "高中化学")
            chooser.StrEMDB_Click(i);
    ASSERT_EQ(frmMain::loaded(), w);
    ASSERT_TRUE(Engine());
    EXPECT_EQ(Engine()->FileMdb(), "初中物理");
    Engine()->strSQL("select count(*) from 文件表");
    auto rs = Engine()->TkRecord();
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Fields(0).Value().toInt(), 30);
}

TEST_F(ManagerTest, SwitchingBanksRecordsNoSlideOfTheOldBank)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    engine->SearchFile("select * from 文件表", false);
    w->LVew->ListItems().Item(2)->Selected(true);
    w->ShowQuestion(2);
    ASSERT_EQ(w->CurrentQuestionNo, 2);
    const QString other = makeBank("高中化学");
    frmReg chooser;
    for (int i : chooser.StrEMDB.Indexes())
        if (chooser.StrEMDB(i)->Caption() == "高中化学")
            chooser.StrEMDB_Click(i);
    ASSERT_TRUE(Engine());
    EXPECT_EQ(Engine()->FileMdb(), "高中化学");
    QStringList keys;
    EXPECT_EQ(Engine()->GetSection("高中化学幻灯", keys, basCON::IniPath), 0);
    EXPECT_TRUE(keys.isEmpty());
    // Nothing of the old bank stays that a save could write into the new one.
    EXPECT_EQ(w->CurrentQuestionNo, 0);
    EXPECT_EQ(w->LVew->ListItems().Count(), 0);
}

TEST_F(ManagerTest, SlideMenuListsTheOpenBanksSlides)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    Engine()->Writereg("初中物理幻灯", "选择题:3", "", basCON::IniPath);
    Engine()->Writereg("初中物理幻灯", "填空题:4", "", basCON::IniPath);
    w->munPpt_Click(0);
    ASSERT_TRUE(w->munPpt->Item(6));
    ASSERT_TRUE(w->munPpt->Item(7));
    EXPECT_EQ(w->munPpt->Item(6)->Caption(), "1：选择题:3");
    EXPECT_EQ(w->munPpt->Item(7)->Caption(), "2：填空题:4");
    EXPECT_FALSE(w->munPpt->Item(8));
    // The selected row is recorded as a slide before the menu is rebuilt.
    engine->SearchFile("select * from 文件表 where 编号 = 9", false);
    w->LVew->ListItems().Item(1)->Selected(true);
    w->ShowQuestion(1);
    w->munPpt_Click(0);
    ASSERT_TRUE(w->munPpt->Item(8));
    EXPECT_EQ(w->munPpt->Item(8)->Caption(), "3：选择题:9");
}

TEST_F(ManagerTest, BankThatWillNotOpenAtStartIsNamedAndTheChooserStays)
{
    fillSampleBank();
    Engine()->CloseMdbConn();
    const QByteArray whole = [&] {
        QFile f(bank);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const struct
    {
        const char* what;
        QByteArray bytes;
        const char* why;
    } cases[] = {
        {"empty file", QByteArray(), "不是数据库文件"},
        {"text file", QByteArray("这不是题库，只是一段文字。"), "不是数据库文件"},
        {"truncated bank", whole.left(2048), "数据库文件不完整"},
    };
    const QString broken = dataPath() + "/坏的题库.QBD";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            QFile f(broken);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.bytes);
        }
        frmReg chooser;
        chooser.show();
        controls::XPButton* bad = nullptr;
        controls::XPButton* good = nullptr;
        for (int i : chooser.StrEMDB.Indexes()) {
            if (chooser.StrEMDB(i)->Caption() == "坏的题库")
                bad = chooser.StrEMDB(i);
            if (chooser.StrEMDB(i)->Caption() == "初中物理")
                good = chooser.StrEMDB(i);
        }
        ASSERT_TRUE(bad && good);
        // Every bank button tells what a click does.
        EXPECT_EQ(bad->ToolTipText(), "点击它打开");
        EXPECT_EQ(good->ToolTipText(), "点击它打开");
        forms::script::Reset();
        QTest::mouseClick(bad, Qt::LeftButton);
        engine = nullptr; // the failed engine object was dropped
        EXPECT_EQ(frmMain::loaded(), nullptr);
        EXPECT_TRUE(chooser.isVisible());
        const QString said = forms::script::Last().prompt;
        EXPECT_TRUE(said.startsWith("无法打开题库《坏的题库》：")) << said.toStdString();
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.why))) << said.toStdString();
        // The teacher picks another bank from the same chooser.
        QTest::mouseClick(good, Qt::LeftButton);
        ASSERT_TRUE(frmMain::loaded());
        EXPECT_EQ(Engine()->FileMdb(), "初中物理");
        frmMain::UnloadWindow();
    }
}
