#include "platform/ado/ado.h"
#include "platform/ado/tests/testbank.h"
#include "tests/harness/harness.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <sqlite3.h>

namespace {

QString childProgram()
{
    return QCoreApplication::applicationDirPath() + u"/qb_ado_testchild"_qs;
}

class Connections : public qbtest::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        bank = dataPath() + u"/化学;Mode=Share Deny None.QBD"_qs;
        ASSERT_TRUE(adotest::MakeBank(bank));
    }
    QString bank;
};

TEST_F(Connections, PathIsAPathNotAConnectionString)
{
    ado::Connection conn;
    ASSERT_TRUE(conn.Open(bank)) << conn.LastError().toStdString();
    EXPECT_EQ(conn.State(), ado::adStateOpen);
    EXPECT_EQ(conn.ConnectionString(), bank);
    // The ";Mode=..." inside the name grants nothing: the file is still held exclusively.
    ado::Connection second;
    EXPECT_FALSE(second.Open(bank, ado::adModeShareDenyNone));
    conn.Close();
    EXPECT_EQ(conn.State(), ado::adStateClosed);
    EXPECT_TRUE(conn.ConnectionString().isEmpty());
}

TEST_F(Connections, ShareModesBetweenTwoConnections)
{
    struct
    {
        ado::ShareMode first, second;
        bool secondOpens;
    } cases[] = {
        {ado::adModeShareExclusive, ado::adModeShareExclusive, false},
        {ado::adModeShareExclusive, ado::adModeShareDenyNone, false},
        {ado::adModeShareDenyNone, ado::adModeShareExclusive, false},
        {ado::adModeShareDenyNone, ado::adModeShareDenyNone, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
        ado::Connection a, b;
        ASSERT_TRUE(a.Open(bank, c.first));
        EXPECT_EQ(b.Open(bank, c.second), c.secondOpens);
        EXPECT_EQ(b.State(), c.secondOpens ? ado::adStateOpen : ado::adStateClosed);
        if (!c.secondOpens) {
            EXPECT_FALSE(b.LastError().isEmpty());
        }
        b.Close();
        a.Close();
        EXPECT_TRUE(b.Open(bank, c.second)); // free again once the first is closed
    }
}

TEST_F(Connections, ReopeningTheSameObjectClosesTheFirstFile)
{
    const QString other = dataPath() + u"/生物.QBD"_qs;
    ASSERT_TRUE(adotest::MakeBank(other));
    ado::Connection conn;
    ASSERT_TRUE(conn.Open(bank));
    ASSERT_TRUE(conn.Open(other));
    ado::Connection again;
    EXPECT_TRUE(again.Open(bank));
    EXPECT_FALSE(conn.Open(bank)); // fails; and the earlier file is closed too
    EXPECT_EQ(conn.State(), ado::adStateClosed);
    EXPECT_TRUE(ado::Connection().Open(other));
}

TEST_F(Connections, OtherProgramsUsingSqliteAreLockedOut)
{
    ado::Connection conn;
    ASSERT_TRUE(conn.Open(bank));
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(bank).constData(), &raw, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    EXPECT_NE(sqlite3_exec(raw, "SELECT count(*) FROM 文件表", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
}

TEST_F(Connections, SecondProcessCannotOpenAnOpenBank)
{
    ado::Connection conn;
    ASSERT_TRUE(conn.Open(bank));
    QProcess child;
    child.start(childProgram(), {u"try"_qs, bank});
    ASSERT_TRUE(child.waitForFinished(20000));
    EXPECT_EQ(child.exitCode(), 3);
    conn.Close();
    child.start(childProgram(), {u"try"_qs, bank});
    ASSERT_TRUE(child.waitForFinished(20000));
    EXPECT_EQ(child.exitCode(), 0);
}

TEST_F(Connections, BankHeldByAnotherProcessCannotBeOpened)
{
    for (const QString& mode : {u"exclusive"_qs, u"shared"_qs}) {
        SCOPED_TRACE(mode.toStdString());
        QProcess holder;
        holder.start(childProgram(), {u"hold"_qs, bank, mode});
        ASSERT_TRUE(holder.waitForReadyRead(20000));
        ASSERT_EQ(holder.readLine().trimmed(), "open");
        ado::Connection conn;
        EXPECT_FALSE(conn.Open(bank));
        holder.kill(); // a holder that dies releases the file
        holder.waitForFinished(20000);
        EXPECT_TRUE(conn.Open(bank));
    }
}

TEST_F(Connections, BadFilesFailToOpen)
{
    const QByteArray good = adotest::FileBytes(bank);
    ASSERT_GT(good.size(), 4096 * 3);
    struct
    {
        const char* what;
        QByteArray bytes;
        bool exists = true;
    } cases[] = {
        {"missing", {}, false},
        {"empty", QByteArray()},
        {"text", QByteArray("这不是数据库文件，只是一些文字。").repeated(20)},
        {"header only", good.left(100)},
        {"first page only", good.left(4096)},
        {"cut in the middle", good.left(good.size() / 2)},
        {"cut off a page end", good.left(good.size() - 100)},
        {"garbage after header", good.left(100) + QByteArray(8192, '\xee')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dataPath() + u"/坏.QBD"_qs;
        QFile::remove(path);
        if (c.exists) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        ado::Connection conn;
        EXPECT_FALSE(conn.Open(path));
        EXPECT_EQ(conn.State(), ado::adStateClosed);
        EXPECT_FALSE(conn.LastError().isEmpty());
        bool ok = true;
        conn.Execute(u"select * from 文件表"_qs, nullptr, &ok);
        EXPECT_FALSE(ok);
        if (c.exists) {
            EXPECT_EQ(adotest::FileBytes(path), c.bytes); // left as it was
        }
    }
    ado::Connection conn;
    EXPECT_FALSE(conn.Open(dataPath())); // a folder
    EXPECT_FALSE(conn.Open(QString()));
}

TEST_F(Connections, ClosingTheConnectionClosesItsRecordsets)
{
    ado::Connection conn;
    ASSERT_TRUE(conn.Open(bank));
    ado::Recordset fwd = conn.Execute(u"select * from 文件表"_qs);
    ado::Recordset keyset;
    ASSERT_TRUE(keyset.Open(u"select * from 文件表"_qs, conn, ado::adOpenKeyset, ado::adLockPessimistic));
    conn.Close();
    for (ado::Recordset* rs : {&fwd, &keyset}) {
        EXPECT_EQ(rs->State(), ado::adStateClosed);
        EXPECT_TRUE(rs->EOF());
        EXPECT_TRUE(ado::IsNull(rs->Fields(u"编号"_qs).Value()));
        rs->MoveNext();
        EXPECT_FALSE(rs->AddNew());
    }
    // The file is free for others at once.
    EXPECT_TRUE(ado::Connection().Open(bank));
}

TEST_F(Connections, NoJournalLeftBehindAfterAChange)
{
    {
        ado::Connection conn;
        ASSERT_TRUE(conn.Open(bank));
        conn.Execute(u"Delete * From 能力表 where 编号=1"_qs);
    }
    EXPECT_FALSE(QFile::exists(bank + u"-journal"_qs));
    EXPECT_EQ(adotest::RawQuery(bank, u"select 编号 from 能力表"_qs), u"2;3"_qs);
}

} // namespace
