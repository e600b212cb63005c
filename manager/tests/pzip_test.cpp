#include "manager/basCON.h"
#include "manager/frmMain.h"
#include "manager/frmuPZip.h"
#include "manager/tests/manager_fixture.h"

#include "engine/Engine.h"
#include "platform/forms/script.h"
#include "platform/win/paths.h"
#include "platform/win/process.h"
#include "tests/harness/harness.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <functional>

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
         {"初中物理", "初中物理资源", "大文件库", "高一数学"}},
        {"5", "选择要解压的数据库", "解压(&H)", "备份文件的路径是《%1/》", {"abcd", "高一2班"}},
        {"6",
         "选择要整理的数据库",
         "整理(&Z)",
         "请选择整理的文件名！",
         {"初中物理", "初中物理资源", "大文件库", "高一数学"}},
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
    EXPECT_EQ(row(d, "初中物理")->SubItems(1),
              QString::number(QFileInfo(bank).size() / 1000) + "KB"); // below 1 MB in KB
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
    engine->answers = {true};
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
    d->Timer1_Timer();
    EXPECT_TRUE(QFile::exists(appPath() + "/高一数学.7z"));
    EXPECT_FALSE(d->busy());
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
    EXPECT_EQ(listed(d), QStringList({"初中物理", "初中物理资源"})); // the banks stay listed for the backup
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

namespace {

QString lastSaid()
{
    const auto h = forms::script::History();
    return h.isEmpty() ? QString() : h.last().prompt;
}

} // namespace

TEST_F(MaintenanceTest, RestoreAsksFirstAndBackupAndRestoreSayTheyWorked)
{
    if (qbtest::RealArchiver().isEmpty())
        GTEST_SKIP() << "no 7-Zip program installed";
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    forms::script::Reset();
    frmuPZip* d = dialog("4");
    d->LVZip->SelectedItem(row(d, "初中物理"));
    d->CommZip_Click(0);
    EXPECT_TRUE(d->busy());
    EXPECT_FALSE(d->CommZip(0)->isEnabled());
    waitForArchiver();
    d->Timer1_Timer();
    EXPECT_EQ(lastSaid(), "已备份到《初中物理.7z》！");
    ASSERT_TRUE(w->isVisible());
    ASSERT_TRUE(sql("delete from 文件表 where 编号 > 20"));

    // The teacher is asked, with the archive's name and date; 退出 changes nothing.
    d = dialog("5");
    d->LVZip->SelectedItem(row(d, "初中物理"));
    const QString date = QFileInfo(appPath() + "/初中物理.7z").lastModified().toString("yyyy年M月d日 hh:mm");
    engine->shown.clear();
    engine->answers = {false};
    d->CommZip_Click(0);
    ASSERT_EQ(engine->shown.size(), 1);
    EXPECT_EQ(engine->shown[0].text, "确实要用《初中物理.7z》（" + date + "）恢复题库吗？现有内容将被替换！");
    EXPECT_TRUE(d->waitingFor().isEmpty());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(one("select count(*) from 文件表"), "20");

    engine->answers = {true};
    d->CommZip_Click(0);
    EXPECT_EQ(lastSaid(), "已从备份文件《初中物理.7z》恢复题库《初中物理》！");
    d->Timer1_Timer();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(one("select count(*) from 文件表"), "30");
}

TEST_F(MaintenanceTest, RestoringFromAnArchiveThatVanishedSaysSoAtOnce)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    writeFile(appPath() + "/初中物理.7z", 100);
    frmuPZip* d = dialog("5");
    d->show();
    forms::ListItem* listed = row(d, "初中物理");
    ASSERT_TRUE(listed);
    d->LVZip->SelectedItem(listed);
    ASSERT_TRUE(QFile::remove(appPath() + "/初中物理.7z")); // gone after the list was made
    engine->shown.clear();
    engine->answers = {true};
    QTest::mouseClick(d->CommZip(0), Qt::LeftButton);
    ASSERT_EQ(engine->shown.size(), 1);
    EXPECT_EQ(engine->shown[0].text, "备份文件《初中物理.7z》已经不存在，不能恢复题库！");
    EXPECT_FALSE(row(d, "初中物理")) << "the list shows what is there";
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(Engine()->FileMdb(), "初中物理");
    EXPECT_EQ(one("select count(*) from 文件表"), "30");
}

TEST_F(MaintenanceTest, RestoreFailuresSayWhyAndLeaveTheBank)
{
    const QString archiver = qbtest::RealArchiver();
    if (archiver.isEmpty())
        GTEST_SKIP() << "no 7-Zip program installed";
    fillSampleBank();
    ASSERT_TRUE(sql("delete from 文件表 where 编号 > 20"));
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    const QString scratch = appPath() + "/scratch";
    ASSERT_TRUE(QDir().mkpath(scratch));
    writeFile(scratch + "/初中物理.QBD", 300); // not a bank
    ASSERT_TRUE(QFile::copy(bank, scratch + "/化学.QBD"));
    const QString archive = appPath() + "/初中物理.7z";
    const auto pack = [&](const QString& member) {
        int code = -1;
        QFile::remove(archive);
        win::Shell(archiver, {"a", "-t7z", "-y", archive, "--", member}, true, &code, scratch);
        return code == 0;
    };
    const struct
    {
        const char* what;
        std::function<bool()> make;
        const char* said;
    } cases[] = {
        {"another bank's name", [&] { return pack("化学.QBD"); },
         "恢复失败：《初中物理.7z》中没有《初中物理.QBD》（只有《化学.QBD》），题库没有改变。"},
        {"not a bank", [&] { return pack("初中物理.QBD"); },
         "恢复失败：《初中物理.7z》中的《初中物理.QBD》不是有效的题库，题库没有改变。"},
        {"damaged archive",
         [&] {
             QFile::remove(archive);
             writeFile(archive, 4000);
             return true;
         },
         "恢复失败：《初中物理.7z》已损坏或不能解压（7z以代码2结束），题库没有改变。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.make());
        frmuPZip* d = dialog("5");
        ASSERT_TRUE(row(d, "初中物理"));
        d->LVZip->SelectedItem(row(d, "初中物理"));
        forms::script::Reset();
        engine->answers = {true};
        d->CommZip_Click(0);
        EXPECT_TRUE(lastSaid().startsWith(QString::fromUtf8(c.said))) << lastSaid().toStdString();
        d->Timer1_Timer();
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(Engine()->FileMdb(), "初中物理");
        EXPECT_EQ(one("select count(*) from 文件表"), "20");
        EXPECT_EQ(QDir(dataPath()).entryList({".restore*"}, QDir::AllEntries | QDir::Hidden), QStringList{});
    }
}

TEST_F(MaintenanceTest, ArchiverFailureIsReportedAndTheWindowWaitsWithoutFreezing)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    qbtest::StubPrograms stubs;
    ASSERT_TRUE(stubs.add("7z", 2, "echo 'ERROR: 磁盘已满' >&2; sleep 1"));
    // A backup whose archiver fails: said, and the bank is back as it was.
    forms::script::Reset();
    frmuPZip* d = dialog("4");
    d->LVZip->SelectedItem(row(d, "初中物理"));
    d->CommZip_Click(0);
    waitForArchiver();
    d->Timer1_Timer();
    EXPECT_EQ(lastSaid(), "备份《初中物理.7z》失败：7z以代码2结束（ERROR: 磁盘已满）！");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(one("select count(*) from 文件表"), "30");

    // A restore that takes a while: the dialog shows its wait and keeps handling events.
    writeFile(appPath() + "/初中物理.7z", 100);
    d = dialog("5");
    d->LVZip->SelectedItem(row(d, "初中物理"));
    const QString idle = d->LabZip->Caption();
    QStringList during;
    int ticks = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (++ticks == 3)
            during << d->LabZip->Caption() << (d->CommZip(0)->isEnabled() ? "enabled" : "held");
    });
    probe.start(100);
    engine->answers = {true};
    d->CommZip_Click(0);
    probe.stop();
    EXPECT_GE(ticks, 5); // timers ran while the archiver worked
    EXPECT_EQ(during, QStringList({"正在从《初中物理.7z》恢复题库，请稍候……", "held"}));
    EXPECT_EQ(d->LabZip->Caption(), idle);
    EXPECT_TRUE(d->CommZip(0)->isEnabled());
    EXPECT_TRUE(
        lastSaid().startsWith("恢复失败：《初中物理.7z》已损坏或不能解压（7z以代码2结束），题库没有改变。"))
        << lastSaid().toStdString();
    d->Timer1_Timer();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(one("select count(*) from 文件表"), "30");
}

TEST_F(MaintenanceTest, DialogOpensOverTheMainWindowMovableWithReadableColumns)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    w->setGeometry(60, 40, 1100, 720);
    for (const char* mode : {"4", "5", "6"}) {
        SCOPED_TRACE(mode);
        if (QString(mode) == "5")
            writeFile(appPath() + "/初中物理.7z", 300);
        frmuPZip* d = dialog(mode);
        EXPECT_LE((d->frameGeometry().center() - w->frameGeometry().center()).manhattanLength(), 4);
        EXPECT_FALSE(d->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(d->windowFlags() & Qt::WindowTitleHint);
        // The action shows what it works on.
        EXPECT_FALSE(d->CommZip(0)->Image().isNull());
        // Every column fits the list, and its texts fit their columns.
        ASSERT_GE(d->LVZip->ListItems().Count(), 1);
        const QFontMetrics fm(d->LVZip->font());
        int total = 0;
        for (int col = 0; col < 3; ++col) {
            const int width = d->LVZip->columnWidth(col);
            total += width;
            for (int i = 1; i <= d->LVZip->ListItems().Count(); ++i) {
                forms::ListItem* r = d->LVZip->ListItems().Item(i);
                const QString text = col == 0 ? r->Text() : r->SubItems(col);
                EXPECT_LE(fm.horizontalAdvance(text) + 16, width) << text.toStdString();
            }
        }
        EXPECT_LE(total, d->LVZip->viewport()->width());
    }
    // Escape closes it, as its exit button does.
    frmuPZip* d = dialog("4");
    d->activateWindow();
    QTest::keyClick(d, Qt::Key_Escape);
    EXPECT_FALSE(frmuPZip::loaded());
}

TEST(MaintenanceSizes, BelowOneMegabyteInKilobytes)
{
    const struct
    {
        qint64 bytes;
        const char* text;
    } cases[] = {{0, "0KB"},        {1, "1KB"},       {266123, "266KB"},
                 {999999, "999KB"}, {1000000, "1MB"}, {2500000, "2MB"}};
    for (const auto& c : cases)
        EXPECT_EQ(frmuPZip::SizeText(c.bytes), c.text) << c.bytes;
}
