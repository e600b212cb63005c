// Opening and closing banks, the SQL channel, exclusive use, and bad bank files.
#include "engine/clsRegEx_impl.h"
#include "engine/libstate.h"
#include "engine/tests/engine_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <functional>

using namespace enginetest;

namespace {

QStringList column(_clsRegEx* engine, const QString& sql, int field = 0)
{
    engine->strSQL(sql);
    auto rs = engine->TkRecord();
    if (!rs)
        return {"<no record set>"};
    QStringList out;
    for (; !rs->EOF(); rs->MoveNext())
        out << rs->Fields(field).Value().toString();
    return out;
}

class EngineBankTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        bank = makeBank("数学");
    }
    // Rows through the engine, as the programs write them.
    void seed(_clsRegEx* engine)
    {
        const char* rows[] = {
            "Insert into 文件表(章节,套题,知识,题型,能力,检录,TypeBlo) "
            "Values('力学','','','选择题','理解','牛顿第一定律',1)",
            "Insert into 文件表(章节,套题,知识,题型,能力,检录,TypeBlo) "
            "Values('力学','','','填空题','识记','牛顿第二定律',1)",
            "Insert into 文件表(章节,套题,知识,题型,能力,检录,TypeBlo) "
            "Values('热学','第一套','','选择题','应用','比热容',1)",
            "Insert into 文件表(章节,套题,知识,题型,能力,检录,TypeBlo) "
            "Values('热学','','','计算题','应用','内能',1)",
            "Insert into 文件表(章节,套题,知识,题型,能力,检录,TypeBlo) "
            "Values('光学','','','选择题','理解','折射',1)",
            "Insert into 章节表(篇,章,章节) Values('B电学','第五章','电路')",
            "Insert into 章节表(篇,章,章节) Values('A力学','第一章','力学')",
            "Insert into 章节表(篇,章,章节) Values('A力学','第一章','运动')",
            "Insert into 能力表(能力) Values('理解')",
            "Insert into 能力表(能力) Values('Ab')",
        };
        for (const char* sql : rows)
            ASSERT_TRUE(engine->TkUpdate(QString::fromUtf8(sql)))
                << sql << engine->LastDbError().toStdString();
    }
    QString bank;
};

TEST_F(EngineBankTest, TemplateBankHoldsEveryTableEmpty)
{
    const struct
    {
        const char* table;
        QStringList columns;
    } cases[] = {
        {"文件表",
         {"编号", "章节", "套题", "知识", "题型", "能力", "内容", "答案1", "答案2", "检录", "mDATA",
          "TypeBlo", "WrongTime", "RightTime"}},
        {"题型表", {"编号", "题型", "第一卷", "默认"}},
        {"能力表", {"编号", "能力"}},
        {"章节表", {"篇", "章", "章节"}},
        {"套题表", {"模块", "套题"}},
        {"知识表", {"章节", "知识"}},
    };
    const QString templ = appPath() + "/MSADOX.dll";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_EQ(tableColumns(templ, c.table), c.columns);
        EXPECT_EQ(countRows(templ, c.table), 0);
    }
}

TEST_F(EngineBankTest, ResourceLibraryFromItsSchemaOpens)
{
    const QString lib = dataPath() + "/化学资源.QBD";
    QFile script(qbtest::SourceDir() + "/engine/schema/library.sql");
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    ASSERT_TRUE(runSql(lib, QString::fromUtf8(script.readAll())));
    EXPECT_EQ(tableColumns(lib, "元素表").value(0), "原子序数");
    EXPECT_GE(tableColumns(lib, "元素表").size(), 8);
    EXPECT_EQ(tableColumns(lib, "文档表"),
              QStringList({"编号", "节", "文档名称", "类型", "建立时间", "大小", "上传时间", "内容"}));
    auto engine = newEngine();
    ASSERT_TRUE(engine->OpenMdbConn(backslashed(lib)));
    EXPECT_EQ(engine->FileMdb(), "化学资源");
    EXPECT_EQ(column(engine.get(), "select * from 作图表"), QStringList());
    const char* rows[] = {
        "Insert into 文档章(章,节) Values('B物理','力学')",
        "Insert into 文档章(章,节) Values('A化学','有机')",
        "Insert into 文档章(章,节) Values('B物理','光学')",
        "Insert into 元素表(原子序数,元素符号,元素中文名称,电子排布,原子量,化合价) "
        "Values(6,'C','碳','2,4','12.01(1)','+2,+4,-4')",
        "Insert into 文档表(节,文档名称,类型,建立时间,大小,上传时间) "
        "Values('力学','讲义','doc','2024年03月01日',12,'2024年03月02日')",
    };
    for (const char* sql : rows)
        EXPECT_TRUE(engine->TkUpdate(QString::fromUtf8(sql))) << sql << engine->LastDbError().toStdString();
    EXPECT_EQ(column(engine.get(), "select DISTINCT 章 from 文档章"), QStringList({"A化学", "B物理"}));
    EXPECT_EQ(column(engine.get(), "select * from 元素表 where 原子序数=6", 1), QStringList({"C"}));
    EXPECT_EQ(column(engine.get(), "select * from 元素表 where 原子序数=6", 7), QStringList({"+2,+4,-4"}));
    EXPECT_EQ(column(engine.get(), "select * from 文档表  where 节='力学'", 2), QStringList({"讲义"}));
}

TEST_F(EngineBankTest, OpeningDerivesNameAndFolder)
{
    QDir().mkpath(dataPath() + "/Sub Dir");
    QFile::copy(bank, dataPath() + "/Sub Dir/a;Mode=Share Deny None.QBD");
    QFile::copy(bank, dataPath() + "/化学资源.QBD");
    const QString data = QFileInfo(dataPath()).absoluteFilePath() + "/";
    const struct
    {
        QString path;
        QString fileMdb;
        QString folder;
    } cases[] = {
        {backslashed(bank), "数学", data},
        {bank, "数学", data},
        // Folder and file names are matched ignoring case, as on the system's file system.
        {backslashed(appPath() + "/DATA/数学.qbd"), "数学", data},
        {backslashed(dataPath() + "/化学资源.QBD"), "化学资源", data},
        // A path is a path: what looks like connection properties is part of the name.
        {backslashed(dataPath() + "/Sub Dir/a;Mode=Share Deny None.QBD"), "a;Mode=Share Deny None",
         data + "Sub Dir/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        com::Ptr<clsRegEx> engine(new clsRegEx);
        ASSERT_TRUE(engine->OpenMdbConn(c.path)) << engine->LastDbError().toStdString();
        EXPECT_EQ(engine->FileMdb(), c.fileMdb);
        EXPECT_EQ(engine->MdbFolder(), c.folder);
        EXPECT_EQ(qbcore::TempDoc1(), c.folder + "temp1.doc");
        EXPECT_EQ(qbcore::TempDoc2(), c.folder + "temp2.doc");
        // Opened exclusively, whatever the name says.
        com::Ptr<clsRegEx> other(new clsRegEx);
        EXPECT_FALSE(other->OpenMdbConn(c.path));
    }
}

TEST_F(EngineBankTest, PathWithoutFolderIsInTheCurrentFolder)
{
    const QString old = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dataPath()));
    com::Ptr<clsRegEx> engine(new clsRegEx);
    const bool opened = engine->OpenMdbConn("数学.QBD");
    QDir::setCurrent(old);
    ASSERT_TRUE(opened) << engine->LastDbError().toStdString();
    EXPECT_EQ(engine->FileMdb(), "数学");
    EXPECT_EQ(engine->MdbFolder(), "");
    EXPECT_EQ(qbcore::TempDoc1(), "temp1.doc");
    EXPECT_EQ(qbcore::TempDoc2(), "temp2.doc");
}

TEST_F(EngineBankTest, BadBankFilesFailToOpenAndLeaveNoBankOpen)
{
    auto writeFile = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    };
    {
        auto engine = newEngine();
        ASSERT_TRUE(engine->OpenMdbConn(bank));
        seed(engine.get());
    }
    const QByteArray good = fileBytes(bank);
    ASSERT_GT(good.size(), 4096);
    const QString d = dataPath() + "/";
    const struct
    {
        const char* what;
        QString path;
        std::function<bool(const QString&)> make;
    } cases[] = {
        {"text file", d + "文本.QBD",
         [&](const QString& p) { return writeFile(p, "这不是题库\r\n[试卷]\r\n"); }},
        {"empty file", d + "空白.QBD", [&](const QString& p) { return writeFile(p, {}); }},
        {"zeros", d + "全零.QBD", [&](const QString& p) { return writeFile(p, QByteArray(8192, '\0')); }},
        {"header only", d + "截断.QBD", [&](const QString& p) { return writeFile(p, good.left(100)); }},
        {"half a bank", d + "半截.QBD",
         [&](const QString& p) { return writeFile(p, good.left(good.size() / 2)); }},
        {"no tables", d + "无表.QBD",
         [&](const QString& p) { return runSql(p, "create table x(a); drop table x;"); }},
        {"other tables", d + "别的.QBD",
         [&](const QString& p) { return runSql(p, "create table 学生(姓名 text);"); }},
        {"bank without 知识表", d + "缺表.QBD",
         [&](const QString& p) { return QFile::copy(bank, p) && runSql(p, "drop table 知识表;"); }},
        {"missing file", d + "没有.QBD", [](const QString&) { return true; }},
        {"folder", d + "目录.QBD", [](const QString& p) { return QDir().mkpath(p); }},
        {"name too short", d + "a.Q", [&](const QString& p) { return QFile::copy(bank, p); }},
        {"empty path", QString(), [](const QString&) { return true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.make(c.path));
        auto engine = newEngine();
        ASSERT_TRUE(engine->OpenMdbConn(bank));
        EXPECT_FALSE(engine->OpenMdbConn(c.path));
        EXPECT_FALSE(engine->LastDbError().isEmpty());
        EXPECT_FALSE(engine->OpenMdbConn(backslashed(c.path)));
        engine->strSQL("select * from 文件表");
        EXPECT_EQ(engine->TkRecord(), nullptr);
        EXPECT_FALSE(engine->TkUpdate("Delete * From 文件表"));
        // The bank open before was closed, not kept.
        auto other = newEngine();
        EXPECT_TRUE(other->OpenMdbConn(bank));
    }
    EXPECT_EQ(fileBytes(bank).size(), good.size());
    EXPECT_EQ(countRows(bank, "文件表"), 5);
}

TEST_F(EngineBankTest, OpeningASecondBankClosesTheFirst)
{
    const QString second = makeBank("语文");
    auto engine = newEngine();
    ASSERT_TRUE(engine->OpenMdbConn(bank));
    ASSERT_TRUE(engine->OpenMdbConn(second));
    EXPECT_EQ(engine->FileMdb(), "语文");
    auto other = newEngine();
    EXPECT_TRUE(other->OpenMdbConn(bank));
    EXPECT_FALSE(other->OpenMdbConn(second));
}

TEST_F(EngineBankTest, OneBankIsOpenInOneObjectAtATime)
{
    auto first = newEngine();
    auto second = newEngine();
    ASSERT_TRUE(first->OpenMdbConn(bank));
    EXPECT_TRUE(first->OpenMdbConn(bank)); // reopening its own bank closes it first
    EXPECT_FALSE(second->OpenMdbConn(bank));
    EXPECT_FALSE(second->OpenMdbConn(backslashed(appPath() + "/DATA/数学.QBD")));
    first->CloseMdbConn();
    first->CloseMdbConn(); // closing twice is harmless
    EXPECT_TRUE(second->OpenMdbConn(bank));
    EXPECT_FALSE(first->OpenMdbConn(bank));
}

TEST_F(EngineBankTest, OneBankIsOpenInOneProcessAtATime)
{
    const QString bankBytesBefore = QString::number(qHash(fileBytes(bank)));
    QProcess holder;
    holder.start(helperProgram("qb_engine_bankholder"), {"hold", bank});
    ASSERT_TRUE(holder.waitForStarted(10000));
    ASSERT_TRUE(holder.waitForReadyRead(20000));
    ASSERT_EQ(holder.readLine().trimmed(), "open");

    auto engine = newEngine();
    EXPECT_FALSE(engine->OpenMdbConn(bank));
    EXPECT_FALSE(engine->JRODBP(bank));
    EXPECT_EQ(QString::number(qHash(fileBytes(bank))), bankBytesBefore);
    EXPECT_FALSE(QFile::exists(dataPath() + "/Temp数学.QBD"));

    holder.write("\n");
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(20000));
    EXPECT_EQ(holder.exitCode(), 0);
    ASSERT_TRUE(engine->OpenMdbConn(bank));

    // And the other way round: the bank open here is refused to the other process.
    QProcess refused;
    refused.start(helperProgram("qb_engine_bankholder"), {"hold", bank});
    ASSERT_TRUE(refused.waitForStarted(10000));
    ASSERT_TRUE(refused.waitForReadyRead(20000));
    EXPECT_EQ(refused.readLine().trimmed(), "fail");
    refused.write("\n");
    refused.closeWriteChannel();
    ASSERT_TRUE(refused.waitForFinished(20000));
}

TEST_F(EngineBankTest, EveryReadOfTkRecordRunsTheStatementAgain)
{
    auto engine = newEngine();
    ASSERT_TRUE(engine->OpenMdbConn(bank));
    seed(engine.get());
    engine->strSQL("select 编号, 检录 from 文件表");
    auto first = engine->TkRecord();
    ASSERT_TRUE(first);
    first->MoveNext();
    ASSERT_TRUE(engine->TkUpdate("Update 文件表 set 检录='改过' Where 编号=1"));
    EXPECT_EQ(engine->strSQL(), "select 编号, 检录 from 文件表"); // TkUpdate leaves strSQL alone
    auto second = engine->TkRecord();
    ASSERT_TRUE(second);
    second->MoveFirst();
    EXPECT_EQ(second->Fields(0).Value().toInt(), 1);
    EXPECT_EQ(second->Fields("检录").Value().toString(), "改过");
    EXPECT_EQ(first->Fields(0).Value().toInt(), 2);
    // Rows come in key order.
    EXPECT_EQ(column(engine.get(), "select * from 文件表"), QStringList({"1", "2", "3", "4", "5"}));
}

TEST_F(EngineBankTest, RecordSetsKeptPastTheirBankDoNotCrash)
{
    for (bool dropEngine : {false, true}) {
        SCOPED_TRACE(dropEngine);
        auto engine = newEngine();
        ASSERT_TRUE(engine->OpenMdbConn(bank));
        if (!dropEngine)
            seed(engine.get());
        engine->strSQL("select * from 文件表");
        auto kept = engine->TkRecord();
        ASSERT_TRUE(kept);
        if (dropEngine)
            engine.reset();
        else
            engine->CloseMdbConn();
        kept->MoveNext();
        (void)kept->EOF();
        (void)kept->Fields(0).Value();
        (void)kept->Fields("检录").Name();
        kept->Close();
        kept.reset();
        // The bank is free again.
        auto other = newEngine();
        EXPECT_TRUE(other->OpenMdbConn(bank));
    }
}

TEST_F(EngineBankTest, FailedStatementsAreReportedAndChangeNothing)
{
    auto engine = newEngine();
    ASSERT_TRUE(engine->OpenMdbConn(bank));
    seed(engine.get());
    const char* rejected[] = {
        "Update 文件表 set 无此列='x' Where 编号=1",
        "Insert into 无此表(a) Values(1)",
        "Delete * From",
        "Update 文件表 set 检录='x' Where",
        "",
    };
    for (const char* sql : rejected) {
        SCOPED_TRACE(sql);
        EXPECT_FALSE(engine->TkUpdate(QString::fromUtf8(sql)));
        EXPECT_FALSE(engine->LastDbError().isEmpty());
        engine->strSQL(QString::fromUtf8(sql));
        EXPECT_EQ(engine->TkRecord(), nullptr);
        EXPECT_TRUE(engine->TkUpdate("Update 文件表 set TypeBlo=1 Where 编号=1"));
        EXPECT_EQ(engine->LastDbError(), "");
    }
    EXPECT_EQ(column(engine.get(), "select 检录 from 文件表 where 编号=1"), QStringList({"牛顿第一定律"}));
    engine->strSQL("select * from 无此表");
    EXPECT_EQ(engine->TkRecord(), nullptr);
    EXPECT_FALSE(engine->LastDbError().isEmpty());

    // Closed: nothing runs, and saying so.
    engine->CloseMdbConn();
    EXPECT_FALSE(engine->TkUpdate("Delete * From 文件表"));
    EXPECT_FALSE(engine->LastDbError().isEmpty());
    engine->strSQL("select * from 文件表");
    EXPECT_EQ(engine->TkRecord(), nullptr);
    EXPECT_EQ(countRows(bank, "文件表"), 5);
}

// The statement shapes the programs send, run on a real bank through the engine.
TEST_F(EngineBankTest, StatementShapesOfTheProgramsRun)
{
    const QString target = makeBank("导出");
    auto engine = newEngine();
    ASSERT_TRUE(engine->OpenMdbConn(bank));
    seed(engine.get());
    const struct
    {
        QString update; // run first through TkUpdate, when not empty
        QString query;
        QStringList rows;
    } cases[] = {
        {{}, "select DISTINCT 篇 from 章节表", {"A力学", "B电学"}},
        {{}, "select DISTINCT 章 from 章节表 where 篇 ='A力学'", {"第一章"}},
        {{}, "select * from 章节表 where 章 ='第一章'", {"A力学", "A力学"}},
        {{}, "select Count(*) from 文件表 where 章节='力学'", {"2"}},
        {{}, "SELECT 编号 FROM 文件表 WHERE 编号 BeTween 2AND 4", {"2", "3", "4"}},
        {{}, "select 编号 from 文件表 where 编号>3", {"4", "5"}},
        {{}, "select 编号 from 文件表 where 检录 Like '%牛顿%'", {"1", "2"}},
        {{}, "select 编号 from 文件表 where 套题=''", {"1", "2", "4", "5"}},
        {{}, "select 能力 from 能力表 where 能力='ab  '", {"Ab"}},
        {"Update 文件表 set 题型='判断题' Where 编号=2", "select 题型 from 文件表 where 编号=2", {"判断题"}},
        {"Update 文件表 set mDATA='2024-03-01' Where 编号=3",
         "select 编号 from 文件表 where mDATA is null",
         {"1", "2", "4", "5"}},
        {"Delete * From 文件表 where 编号=5", "select 编号 from 文件表", {"1", "2", "3", "4"}},
        {"delete * from 文件表 where 编号 between 3 and 3", "select 编号 from 文件表", {"1", "2", "4"}},
        {"Insert into 套题表(模块,套题) Values('A模块','第一套')", "select 套题 from 套题表", {"第一套"}},
        {"Insert into 文件表(章节,题型,能力,检录) Values('光学','选择题','理解','O''Brien')",
         "select 编号 from 文件表 where 检录='O''Brien'",
         {"6"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.update + " | " + c.query).toStdString());
        if (!c.update.isEmpty()) {
            EXPECT_TRUE(engine->TkUpdate(c.update)) << engine->LastDbError().toStdString();
        }
        EXPECT_EQ(column(engine.get(), c.query), c.rows) << engine->LastDbError().toStdString();
    }

    // Rows copied into another bank file by path.
    const QString copy = "INSERT INTO [" + target + "].能力表(能力) SELECT 能力 FROM 能力表";
    EXPECT_TRUE(engine->TkUpdate(copy)) << engine->LastDbError().toStdString();
    engine->CloseMdbConn();
    EXPECT_EQ(countRows(target, "能力表"), 2);
}

} // namespace
