#include "platform/ado/ado.h"
#include "platform/ado/tests/testbank.h"
#include "tests/harness/harness.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

namespace {

class Compaction : public qbtest::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        bank = dataPath() + u"/物理.QBD"_qs;
        tmp = dataPath() + u"/Temp物理.QBD"_qs;
        ASSERT_TRUE(adotest::MakeBank(bank));
    }
    QString bank, tmp;
};

TEST_F(Compaction, CompactedCopyReplacesTheBank)
{
    ASSERT_TRUE(adotest::AddQuestions(bank, 300, 4000));
    ASSERT_TRUE(adotest::Raw(bank, {u"DELETE FROM 文件表 WHERE 编号 > 10"_qs}));
    const qint64 before = QFileInfo(bank).size();
    const QString rows = adotest::RawQuery(bank, u"select * from 文件表"_qs);
    ASSERT_TRUE(ado::CompactDatabase(bank, tmp));
    EXPECT_EQ(adotest::FileBytes(bank).size(), before); // the source is only read
    ASSERT_TRUE(ado::ReplaceFile(tmp, bank));
    EXPECT_FALSE(QFile::exists(tmp));
    EXPECT_LT(QFileInfo(bank).size(), before / 4);
    EXPECT_EQ(adotest::RawQuery(bank, u"select * from 文件表"_qs), rows);
    ado::Connection conn;
    ASSERT_TRUE(conn.Open(bank));
    // Keys go on growing after the compaction.
    conn.Execute(u"Insert into 能力表(能力) Values('分析')"_qs);
    ado::Recordset rs = conn.Execute(u"select max(编号) from 能力表"_qs);
    EXPECT_EQ(rs.Fields(0).Value().toInt(), 4);
}

TEST_F(Compaction, OpenOrBadBanksAreLeftUnchanged)
{
    const QByteArray original = adotest::FileBytes(bank);
    for (auto mode : {ado::adModeShareExclusive, ado::adModeShareDenyNone}) {
        ado::Connection conn;
        ASSERT_TRUE(conn.Open(bank, mode));
        EXPECT_FALSE(ado::CompactDatabase(bank, tmp));
        EXPECT_FALSE(QFile::exists(tmp));
        // An open bank is not replaced under its connection either.
        QFile other(tmp);
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("x");
        other.close();
        EXPECT_FALSE(ado::ReplaceFile(tmp, bank));
        QFile::remove(tmp);
        ado::Recordset rs = conn.Execute(u"select count(*) from 文件表"_qs);
        EXPECT_EQ(rs.Fields(0).Value().toInt(), 6); // still open and readable
    }
    EXPECT_EQ(adotest::FileBytes(bank), original);

    const QString text = dataPath() + u"/文本.QBD"_qs;
    QFile t(text);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write(QByteArray(5000, 'z'));
    t.close();
    EXPECT_FALSE(ado::CompactDatabase(text, tmp));
    EXPECT_FALSE(ado::CompactDatabase(dataPath() + u"/没有.QBD"_qs, tmp));
    EXPECT_FALSE(QFile::exists(tmp));
    EXPECT_EQ(adotest::FileBytes(text), QByteArray(5000, 'z'));
    // A leftover at the destination is not overwritten blindly.
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.close();
    EXPECT_FALSE(ado::CompactDatabase(bank, text));
    EXPECT_FALSE(ado::ReplaceFile(dataPath() + u"/没有.QBD"_qs, bank));
    EXPECT_EQ(adotest::FileBytes(bank), original);
}

TEST_F(Compaction, KilledHalfwayLeavesTheBankIntact)
{
    ASSERT_TRUE(adotest::AddQuestions(bank, 3000, 8000));
    const QString rows =
        adotest::RawQuery(bank, u"select 编号, 检录, length(内容), hex(substr(内容, 1, 16)) from 文件表"_qs);
    const QString program = QCoreApplication::applicationDirPath() + u"/qb_ado_testchild"_qs;
    QProcess child;
    child.start(program, {u"compact"_qs, bank, tmp});
    ASSERT_TRUE(child.waitForStarted(20000));
    // Kill it as soon as the copy has begun.
    QElapsedTimer clock;
    clock.start();
    while (child.state() == QProcess::Running && QFileInfo(tmp).size() == 0 && clock.elapsed() < 20000)
        QThread::usleep(200);
    child.kill();
    child.waitForFinished(20000);
    // Whether the child got to the rename or not, the bank is whole and holds the same rows.
    EXPECT_EQ(
        adotest::RawQuery(bank, u"select 编号, 检录, length(内容), hex(substr(内容, 1, 16)) from 文件表"_qs),
        rows);
    EXPECT_EQ(adotest::RawQuery(bank, u"pragma integrity_check"_qs), u"ok"_qs);
    ado::Connection conn;
    EXPECT_TRUE(conn.Open(bank)); // the dead child holds nothing
    conn.Close();
    // The next compaction clears the leftover first, as the caller does, and succeeds.
    QFile::remove(tmp);
    ASSERT_TRUE(ado::CompactDatabase(bank, tmp));
    ASSERT_TRUE(ado::ReplaceFile(tmp, bank));
    EXPECT_EQ(
        adotest::RawQuery(bank, u"select 编号, 检录, length(内容), hex(substr(内容, 1, 16)) from 文件表"_qs),
        rows);
}

} // namespace
