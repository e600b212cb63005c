#include "manager/basCON.h"
#include "manager/frmMain.h"
#include "manager/frmuPZip.h"
#include "manager/tests/manager_fixture.h"

#include "engine/Engine.h"
#include "platform/forms/script.h"
#include "platform/win/registry.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

using mgrtest::ManagerTest;

namespace {

QByteArray bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Rows of a bank file that is not the open one.
QString count(const QString& file, const QString& query)
{
    ado::Connection c;
    if (!c.Open(file, ado::adModeShareDenyNone))
        return "no bank";
    bool ok = false;
    ado::Recordset rs = c.Execute(query, nullptr, &ok);
    const QString v = ok && !rs.EOF() ? rs.Fields(0).Value().toString() : QString("failed");
    rs.Close();
    c.Close();
    return v;
}

// Waits (bounded) until the file exists and holds text.
QString waitForText(const QString& path)
{
    QDeadlineTimer t(5000);
    while (!t.hasExpired()) {
        const QByteArray b = bytes(path);
        if (!b.isEmpty())
            return QString::fromUtf8(b).trimmed();
        QThread::msleep(20);
    }
    return {};
}

} // namespace

TEST_F(ManagerTest, NewOwnSubjectIsMadeFromTheTemplateWithTheOpenBanksTypes)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    const QString own = dataPath() + "/自定学科.QBD";
    // A question of the old bank is shown, its place named in the status bar.
    forms::Node* chapter = mgrtest::FindNode(w->tvwC, "第一章 运动");
    chapter->Expanded(true);
    forms::Node* leaf = mgrtest::FindNode(w->tvwC, "第一节 速度", chapter);
    leaf->Selected(true);
    w->tvwC_NodeClick(leaf);
    w->ShowQuestion(1);
    ASSERT_FALSE(w->panel(2)->Text().isEmpty());
    engine->shown.clear();
    w->mnuFile_Click(1);
    EXPECT_TRUE(engine->shown.isEmpty()); // no question without an earlier bank
    // Nothing of the old bank's names stays in the status bar.
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(w->panel(i)->Text(), "") << "panel " << i;
    EXPECT_EQ(Engine()->FileMdb(), "自定学科");
    EXPECT_EQ(rows("select 题型||'/'||第一卷||'/'||默认 from 题型表"), "选择题/1/识记|填空题/0/理解");
    EXPECT_EQ(rows("select 能力 from 能力表"), "识记|理解");
    EXPECT_EQ(one("select count(*) from 文件表"), "0");
    EXPECT_EQ(basCON::TreeMode, "章节");
    // The lists name the rows of the new bank.
    ASSERT_EQ(w->TxList->ListItems().Count(), 2);
    EXPECT_EQ(w->TxList->ListItems().Item(1)->Tag(), one("select 编号 from 题型表 where 题型='选择题'"));
    // The open own bank is not rebuilt under itself.
    ASSERT_TRUE(sql("insert into 章节表 values ('第一篇', '第一章', '第一节')"));
    engine->shown.clear();
    engine->answers = {true};
    w->mnuFile_Click(1);
    ASSERT_EQ(engine->shown.size(), 1);
    EXPECT_EQ(engine->shown[0].icon, 5);
    EXPECT_EQ(one("select count(*) from 章节表"), "1");
    EXPECT_EQ(rows("select 能力 from 能力表"), "识记|理解");
}

TEST_F(ManagerTest, RebuildingTheOwnSubjectAsksAndKeepsTheOldBank)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    const QString own = dataPath() + "/自定学科.QBD";
    const QString kept = own + ".bak";
    const struct
    {
        const char* name;
        bool yes;
        bool rebuilt;
    } cases[] = {{"declined", false, false}, {"confirmed", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Engine()->OpenMdbConn(bank));
        QFile::remove(own);
        QFile::remove(kept);
        ASSERT_TRUE(QFile::copy(bank, own)); // an own bank with 30 questions
        QFile(own).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        const QByteArray before = bytes(own);
        engine->shown.clear();
        engine->answers = {c.yes};
        w->mnuFile_Click(1);
        ASSERT_GE(engine->shown.size(), 1);
        EXPECT_EQ(engine->shown[0].text, "对不起，已经建立自定学科，你确信需要重新建立吗？");
        EXPECT_EQ(engine->shown[0].title, "确信需要重新建立自定学科吗？");
        if (c.rebuilt) {
            EXPECT_EQ(bytes(kept), before);
            EXPECT_EQ(count(kept, "select count(*) from 文件表"), "30");
            EXPECT_EQ(Engine()->FileMdb(), "自定学科");
            EXPECT_EQ(one("select count(*) from 文件表"), "0");
            EXPECT_EQ(one("select count(*) from 题型表"), "2");
        } else {
            EXPECT_EQ(bytes(own), before);
            EXPECT_FALSE(QFile::exists(kept));
            EXPECT_EQ(Engine()->FileMdb(), "初中物理");
        }
    }
}

TEST_F(ManagerTest, ExportByNumberBuildsOnlyNumericStatements)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    const QString target = dataPath() + "/初中物理导出.QBD";
    const struct
    {
        const char* answer;
        const char* query; // "" when nothing is exported
        bool message;
    } cases[] = {
        {">20", "select * from 文件表 where 编号>20", false},
        {"<3", "select * from 文件表 where 编号<3", false},
        {"2-5", "select * from 文件表 where 编号 BeTween 2 AND 5", false},
        {"100", "", true},
        {"=100", "", true},
        {"", "", true},
        {">1 or 1=1", "", true},
        {"a-5", "", true},
        {"2-5;drop", "", true},
        {">inf", "", true},
        {">nan", "", true},
        {"<-infinity", "", true},
        {">1e3", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        QFile::remove(target);
        basCON::ListQuery = "before";
        engine->shown.clear();
        engine->answers = {true};
        engine->inputs = {c.answer};
        w->mnuFile_Click(7);
        ASSERT_GE(engine->shown.size(), 2);
        EXPECT_EQ(engine->shown[0].text, "确实要将进行编号导出吗？");
        EXPECT_EQ(engine->shown[1].text, "请在编号前输入运算符：大于>、小于<、介于-");
        if (*c.query) {
            EXPECT_EQ(basCON::ListQuery, QString::fromUtf8(c.query));
            EXPECT_TRUE(QFile::exists(target));
        } else {
            EXPECT_EQ(basCON::ListQuery, "before");
            EXPECT_FALSE(QFile::exists(target));
        }
        EXPECT_EQ(engine->shown.size() == 3 &&
                      engine->shown[2].text == "请按正确格式输入运算符(大于>、小于<、介于-)和试题编号！",
                  c.message);
        EXPECT_EQ(w->MousePointer(), 0);
    }
}

TEST_F(ManagerTest, ExportedQuestionsGoIntoTheExportBankAndImportBack)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    const QString target = dataPath() + "/初中物理导出.QBD";
    const struct
    {
        const char* answer;
        QList<bool> answers; // the first confirms the command, the second answers "new or add"
        const char* exported;
    } cases[] = {
        {">20", {true}, "10"},
        {"1-5", {true, false}, "15"}, // added to the existing export bank
        {"1-5", {true, true}, "5"},   // a new export bank
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        engine->answers = c.answers;
        engine->inputs = {c.answer};
        w->mnuFile_Click(7);
        EXPECT_EQ(count(target, "select count(*) from 文件表"), c.exported);
    }
    EXPECT_EQ(one("select count(*) from 文件表"), "30");
    // Another bank of the subject takes them in.
    const QString other = makeBank("初中物理二");
    Q_UNUSED(other);
    ASSERT_TRUE(Engine()->OpenMdbConn(bank));
    engine->shown.clear();
    engine->answers = {true};
    forms::script::Reset();
    forms::script::QueueFile(target);
    w->mnuFile_Click(4);
    ASSERT_GE(engine->shown.size(), 1);
    EXPECT_EQ(engine->shown[0].text, "你确定要将《初中物理导出》导入到现有数据库中吗？");
    EXPECT_EQ(one("select count(*) from 文件表"), "35");
    // A bank of another subject is refused.
    const QString foreign = makeBank("高一数学");
    engine->shown.clear();
    forms::script::QueueFile(foreign);
    w->mnuFile_Click(4);
    ASSERT_EQ(engine->shown.size(), 1);
    EXPECT_EQ(engine->shown[0].text, "对不起，打开数据库不是本系统的资源文件，不能导入！");
    EXPECT_EQ(one("select count(*) from 文件表"), "35");
}

TEST_F(ManagerTest, CommandsWithoutActionAndTheMaintenanceModes)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    for (int i : {8, 9, 17}) {
        engine->shown.clear();
        w->mnuFile_Click(i);
        EXPECT_TRUE(engine->shown.isEmpty());
        EXPECT_EQ(frmMain::loaded(), w);
    }
    const struct
    {
        int index;
        const char* mode;
    } cases[] = {{11, "4"}, {12, "5"}, {13, "6"}};
    for (const auto& c : cases) {
        w->mnuFile_Click(c.index);
        EXPECT_EQ(basCON::ZipMode, c.mode);
        ASSERT_TRUE(frmuPZip::loaded());
    }
    frmuPZip::Close();
}

TEST_F(ManagerTest, ExitsTellWordWhatToDoAndCountTheExit)
{
    fillSampleBank();
    const struct
    {
        int index;
        bool answer;
        QList<bool> told;
    } cases[] = {
        {15, true, {true}},
        {15, false, {false}},
        {16, true, {}},
        {16, false, {false}},
    };
    int exits = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + (c.answer ? " ok" : " exit"));
        newEngine();
        frmMain* w = openMainWindow();
        ASSERT_TRUE(w);
        mgrtest::closeWordCalls.clear();
        engine->answers = {c.answer};
        w->mnuFile_Click(c.index);
        EXPECT_EQ(mgrtest::closeWordCalls, c.told);
        EXPECT_FALSE(frmMain::loaded());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ++exits;
        EXPECT_EQ(
            win::reg::QueryValue(win::reg::HKEY_CURRENT_USER, "Software\\QuilmoTk", "TExtGx").value_or(""),
            QString::number(exits));
    }
}

TEST_F(ManagerTest, EverySixtiethExitStartsTheUpdaterQuietly)
{
    fillSampleBank();
    const QString record = appPath() + "/upload-args.txt";
    const QString updater = appPath() + "/Upload";
    {
        QFile f(updater);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("#!/bin/sh\necho \"$@\" > '" + record + "'\n").toUtf8());
    }
    QFile(updater).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const struct
    {
        const char* stored; // nullptr: no value yet
        const char* after;
        bool started;
    } cases[] = {
        {nullptr, "1", true},      {"59", "60", false},      {"60", "61", true},         {"abc", "1", true},
        {"32767", "32768", false}, {"32760", "32761", true}, {"99999", "100000", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "none");
        if (c.stored)
            win::reg::SetValue(win::reg::HKEY_CURRENT_USER, "Software\\QuilmoTk", "TExtGx", c.stored);
        else
            win::reg::DeleteKey(win::reg::HKEY_CURRENT_USER, "Software\\QuilmoTk");
        QFile::remove(record);
        newEngine();
        frmMain* w = openMainWindow();
        ASSERT_TRUE(w);
        w->close(); // the close box
        EXPECT_FALSE(frmMain::loaded());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(
            win::reg::QueryValue(win::reg::HKEY_CURRENT_USER, "Software\\QuilmoTk", "TExtGx").value_or(""),
            c.after);
        if (c.started) {
            EXPECT_EQ(waitForText(record), "QuilmoTK.EXEP");
        } else {
            QThread::msleep(200);
            EXPECT_FALSE(QFile::exists(record));
        }
    }
}

TEST_F(ManagerTest, HelpMenuOpensTheHelpPageAndStartsTheUpdater)
{
    fillSampleBank();
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    qbtest::StubPrograms stubs;
    ASSERT_TRUE(stubs.add("xdg-open"));
    // Without the updater nothing happens.
    w->mnuHelp_Click(1);
    w->mnuHelp_Click(10);
    QDeadlineTimer t(5000);
    while (stubs.runs("xdg-open").isEmpty() && !t.hasExpired())
        QThread::msleep(20);
    ASSERT_EQ(stubs.runs("xdg-open").size(), 1);
    EXPECT_TRUE(stubs.runs("xdg-open")[0].join(' ').endsWith("/data/Quilmo帮助.html"));
    const QString record = appPath() + "/upload-args.txt";
    QFile f(appPath() + "/Upload");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(("#!/bin/sh\necho \"$@\" > '" + record + "'\n").toUtf8());
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    w->mnuHelp_Click(1);
    EXPECT_EQ(waitForText(record), "QuilmoTK.EXE");
    EXPECT_EQ(frmMain::loaded(), w);
}
