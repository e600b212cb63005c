// Compacting bank files in place.
#include "engine/tests/engine_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <functional>

using namespace enginetest;

namespace {

class EngineCompactTest : public EngineTest
{
protected:
    // A bank with `rows` questions of a few kilobytes each, then most of them deleted, so
    // compaction has something to give back.
    QString bulkyBank(const QString& folder, const QString& name, int rows, int keep)
    {
        QDir().mkpath(folder);
        const QString path = folder + "/" + name;
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(appPath() + "/MSADOX.dll", path));
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_TRUE(runSql(
            path, QString("begin;"
                          "with recursive n(i) as (select 1 union all select i+1 from n where i<%1)"
                          " insert into 文件表(章节,题型,能力,检录,内容) select '力学','选择题','理解',"
                          "'题'||i, randomblob(4000) from n;"
                          "delete from 文件表 where 编号>%2; commit;")
                      .arg(rows)
                      .arg(keep)));
        return path;
    }
};

TEST_F(EngineCompactTest, CompactsBesideTheFileAndReplacesIt)
{
    const QString other = appPath() + "/备份";
    const struct
    {
        const char* what;
        QString folder;
        bool neighbour; // a bank named Temp<name> stands beside it
        bool backslashes;
    } cases[] = {
        {"bank in data", dataPath(), false, false},
        {"bank named Temp<name> beside it", dataPath(), true, false},
        {"system separators", dataPath(), false, true},
        {"folder of no bank opened", other, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = bulkyBank(c.folder, "物理.QBD", 400, 10);
        const qint64 before = QFileInfo(path).size();
        const QString temp = c.folder + "/Temp物理.QBD";
        QFile::remove(temp);
        if (c.neighbour)
            bulkyBank(c.folder, "Temp物理.QBD", 20, 3);
        // The engine opened a bank in data before; the copy still goes beside the target, and a
        // file of the temporary name in data is none of its business.
        const QString stray = dataPath() + "/Temp物理.QBD";
        if (c.folder != dataPath()) {
            QFile f(stray);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("not mine");
        }
        auto engine = newEngine();
        ASSERT_TRUE(engine->OpenMdbConn(makeBank("化学")));
        engine->CloseMdbConn();
        EXPECT_TRUE(engine->JRODBP(c.backslashes ? backslashed(path) : path));
        EXPECT_LT(QFileInfo(path).size(), before / 4);
        EXPECT_EQ(countRows(path, "文件表"), 10);
        // A file of that name is somebody's bank: it is left as it was.
        if (c.neighbour)
            EXPECT_EQ(countRows(temp, "文件表"), 3);
        else
            EXPECT_FALSE(QFile::exists(temp));
        EXPECT_EQ(QDir(c.folder).entryList({".compact*"}, QDir::AllEntries | QDir::Hidden), QStringList{});
        EXPECT_TRUE(engine->OpenMdbConn(path));
        engine->CloseMdbConn();
        if (c.folder != dataPath()) {
            EXPECT_EQ(fileBytes(stray), "not mine");
        }
    }
}

TEST_F(EngineCompactTest, FailsAndLeavesTheFileAsItWas)
{
    const QString open = bulkyBank(dataPath(), "打开.QBD", 50, 5);
    const QString text = dataPath() + "/文本.QBD";
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("不是数据库");
    }
    auto engine = newEngine();
    ASSERT_TRUE(engine->OpenMdbConn(open));
    const struct
    {
        const char* what;
        QString path;
    } cases[] = {
        {"bank open in this engine", open},
        {"not a database", text},
        {"missing file", dataPath() + "/没有.QBD"},
        {"folder", dataPath()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray before = fileBytes(c.path);
        EXPECT_FALSE(engine->JRODBP(c.path));
        EXPECT_EQ(fileBytes(c.path), before);
        EXPECT_EQ(QDir(dataPath()).entryList({".compact*"}, QDir::AllEntries | QDir::Hidden), QStringList{});
    }
    EXPECT_FALSE(QFile::exists(dataPath() + "/没有.QBD"));
    // The open bank stays open and usable.
    engine->strSQL("select * from 文件表");
    auto rs = engine->TkRecord();
    ASSERT_TRUE(rs);
    EXPECT_FALSE(rs->EOF());
}

TEST_F(EngineCompactTest, KilledHalfwayLeavesTheOriginalIntact)
{
    const QString path = bulkyBank(dataPath(), "大库.QBD", 3000, 1500);
    const qint64 rows = countRows(path, "文件表");
    ASSERT_EQ(rows, 1500);
    for (int delayMs : {0, 30, 120}) {
        SCOPED_TRACE(delayMs);
        QProcess compactor;
        compactor.start(helperProgram("qb_engine_bankholder"), {"compact", path});
        ASSERT_TRUE(compactor.waitForStarted(10000));
        ASSERT_TRUE(compactor.waitForReadyRead(20000));
        QThread::msleep(delayMs);
        compactor.kill();
        ASSERT_TRUE(compactor.waitForFinished(20000));
        EXPECT_EQ(countRows(path, "文件表"), rows);
        auto engine = newEngine();
        ASSERT_TRUE(engine->OpenMdbConn(path));
        engine->CloseMdbConn();
        // A copy left behind by the killed run is cleared by the next compaction.
        EXPECT_TRUE(engine->JRODBP(path));
        EXPECT_FALSE(QFile::exists(dataPath() + "/Temp大库.QBD"));
        EXPECT_EQ(countRows(path, "文件表"), rows);
    }
}

} // namespace
