#include "manager/basCON.h"
#include "manager/frmMain.h"
#include "manager/frmuPZip.h"
#include "manager/tests/manager_fixture.h"

#include "engine/Engine.h"
#include "platform/forms/script.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

using mgrtest::ManagerTest;

namespace {

QStringList listed(frmuPZip* d)
{
    QStringList out;
    for (int i = 1; i <= d->LVZip->ListItems().Count(); ++i)
        out << d->LVZip->ListItems().Item(i)->Text();
    out.sort();
    return out;
}

forms::ListItem* row(frmuPZip* d, const QString& name)
{
    for (int i = 1; i <= d->LVZip->ListItems().Count(); ++i)
        if (d->LVZip->ListItems().Item(i)->Text() == name)
            return d->LVZip->ListItems().Item(i);
    return nullptr;
}

void writeFile(const QString& path, qint64 size)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(size, 'x'));
}

class MaintenanceTest : public ManagerTest
{
protected:
    frmuPZip* dialog(const char* mode)
    {
        frmuPZip::Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        basCON::ZipMode = mode;
        return frmuPZip::Open();
    }
    // Waits (bounded) for the archiver this program started.
    void waitForArchiver()
    {
        QDeadlineTimer t(20000);
        while (engine->ForwardingEngine::CloseExe("7z") && !t.hasExpired())
            QThread::msleep(20);
    }
    void TearDown() override
    {
        frmuPZip::Close();
        ManagerTest::TearDown();
    }
};

} // namespace

TEST_F(MaintenanceTest, ListsOnlyWhatTheModeWorksOn)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    for (const char* name : {"高一数学", "Temp高一数学", "高一2班", "资源导出", "数学"})
        makeBank(name);
    writeFile(dataPath() + "/大文件库.QBD", 2500000);
    for (const char* name : {"高一2班.7z", "abcd.7z", "ab.7z"})
        writeFile(appPath() + "/" + name, 10);
    const struct
    {
        const char* mode;
        const char* caption;
        const char* action;
        const char* label;
        QStringList rows;
    } cases[] = {
        {"4",
         "选择要备份的数据库",
         "备份(&B)",
         "备份文件的路径是《%1/》",
         {"初中物理", "大文件库", "高一数学"}},
        {"5", "选择要解压的数据库", "解压(&H)", "备份文件的路径是《%1/》", {"abcd", "高一2班"}},
        {"6", "选择要整理的数据库", "整理(&Z)", "请选择整理的文件名！", {"初中物理", "大文件库", "高一数学"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        frmuPZip* d = dialog(c.mode);
        EXPECT_EQ(d->Caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(d->CommZip(0)->Caption(), QString::fromUtf8(c.action));
        EXPECT_EQ(d->LabZip->Caption(), QString::fromUtf8(c.label).arg(appPath()));
        QStringList expected = c.rows;
        expected.sort();
        EXPECT_EQ(listed(d), expected);
        EXPECT_EQ(d->ZipFolder, appPath() + "/");
    }
    frmuPZip* d = dialog("4");
    ASSERT_TRUE(row(d, "大文件库"));
    EXPECT_EQ(row(d, "大文件库")->SubItems(1), "2MB");
    EXPECT_EQ(row(d, "初中物理")->SubItems(1), "0MB");
    EXPECT_FALSE(row(d, "初中物理")->SubItems(2).isEmpty());
    // No archive yet in restore mode: the label asks for the folder.
    for (const char* name : {"高一2班.7z", "abcd.7z"})
        QFile::remove(appPath() + "/" + name);
    EXPECT_EQ(dialog("5")->LabZip->Caption(), "请选择备份数据库的路径！");
}

TEST_F(MaintenanceTest, BackupCompactAndRestoreOfTheOpenBankReopenIt)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    const QString archive = appPath() + "/初中物理.7z";
    // Backup: the bank closes, the window hides until the archiver has ended.
    frmuPZip* d = dialog("4");
    d->LVZip->SelectedItem(row(d, "初中物理"));
    w->TabStrip1->Tabs().Item(2)->Selected(true);
    d->CommZip_Click(0);
    EXPECT_EQ(d->waitingFor(), "初中物理");
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(d->Timer1->Enabled());
    waitForArchiver();
    EXPECT_TRUE(QFile::exists(archive));
    engine->archiverRuns = {true};
    d->Timer1_Timer(); // still at work
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(frmuPZip::loaded(), d);
    // Closing the dialog meanwhile keeps the wait going.
    d->CommZip_Click(2);
    EXPECT_EQ(frmuPZip::loaded(), d);
    d->Timer1_Timer();
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(frmuPZip::loaded());
    EXPECT_EQ(basCON::TreeMode, "章节");
    EXPECT_EQ(Engine()->FileMdb(), "初中物理");
    EXPECT_EQ(one("select count(*) from 文件表"), "30");

    // Compact: the same wait, the bank still whole afterwards.
    ASSERT_TRUE(sql("delete from 文件表 where 编号 > 20"));
    d = dialog("6");
    d->LVZip->SelectedItem(row(d, "初中物理"));
    d->CommZip_Click(0);
    EXPECT_TRUE(d->lastNotice.isEmpty());
    EXPECT_FALSE(w->isVisible());
    d->Timer1_Timer();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(one("select count(*) from 文件表"), "20");

    // Restore brings back the 30 questions of the archive.
    d = dialog("5");
    ASSERT_TRUE(row(d, "初中物理"));
    d->LVZip->SelectedItem(row(d, "初中物理"));
    d->CommZip_Click(0);
    d->Timer1_Timer();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(Engine()->FileMdb(), "初中物理");
    EXPECT_EQ(one("select count(*) from 文件表"), "30");
}

TEST_F(MaintenanceTest, OtherBanksLeaveTheWindowAndABankThatCannotReopenEndsIt)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    const QString other = makeBank("高一数学");
    writeFile(dataPath() + "/坏的题库.QBD", 100);
    frmuPZip* d = dialog("6");
    const struct
    {
        const char* name;
        const char* notice;
    } cases[] = {{"高一数学", ""}, {"坏的题库", "打开的数据库，不能进行整理！"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        d->lastNotice.clear();
        d->LVZip->SelectedItem(row(d, c.name));
        d->CommZip_Click(0);
        EXPECT_EQ(d->lastNotice, QString::fromUtf8(c.notice));
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(frmuPZip::loaded(), d);
        EXPECT_TRUE(d->waitingFor().isEmpty());
    }
    // Backing up another bank leaves the open one open.
    d = dialog("4");
    d->LVZip->SelectedItem(row(d, "高一数学"));
    d->CommZip_Click(0);
    waitForArchiver();
    EXPECT_TRUE(QFile::exists(appPath() + "/高一数学.7z"));
    EXPECT_EQ(one("select count(*) from 文件表"), "30");
    // The open bank gone while waiting: the program ends.
    d->LVZip->SelectedItem(row(d, "初中物理"));
    d->CommZip_Click(0);
    waitForArchiver();
    QFile::remove(bank);
    d->Timer1_Timer();
    EXPECT_FALSE(frmMain::loaded());
    EXPECT_FALSE(frmuPZip::loaded());
}

TEST_F(MaintenanceTest, ChosenFolderHoldsTheArchives)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    const QString folder = appPath() + "/备份";
    ASSERT_TRUE(QDir().mkpath(folder));
    frmuPZip* d = dialog("4");
    forms::script::Reset();
    forms::script::QueueFolder(folder);
    d->CommZip_Click(1);
    EXPECT_EQ(d->ZipFolder, folder + "/");
    EXPECT_EQ(d->LabZip->Caption(), "备份文件的路径是《" + folder + "/》");
    EXPECT_EQ(listed(d), QStringList{"初中物理"}); // the banks stay listed for the backup
    d->LVZip->SelectedItem(row(d, "初中物理"));
    engine->answers.clear();
    d->CommZip_Click(0);
    waitForArchiver();
    d->Timer1_Timer();
    EXPECT_TRUE(QFile::exists(folder + "/初中物理.7z"));
    // Restoring from there lists its archives; cancelling goes back to the program folder.
    d = dialog("5");
    forms::script::QueueFolder(folder);
    d->CommZip_Click(1);
    EXPECT_EQ(listed(d), QStringList{"初中物理"});
    forms::script::QueueCancel("folder");
    d->CommZip_Click(1);
    EXPECT_EQ(d->ZipFolder, appPath() + "/");
    EXPECT_TRUE(listed(d).isEmpty());
}
