#include "platform/ado/ado.h"
#include "platform/ado/tests/testbank.h"
#include "tests/harness/harness.h"

#include <QDir>
#include <QFile>

namespace {

class Recordsets : public qbtest::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        bank = dataPath() + u"/物理.QBD"_qs;
        ASSERT_TRUE(adotest::MakeBank(bank));
        ASSERT_TRUE(conn.Open(bank));
    }
    void TearDown() override
    {
        conn.Close();
        ProgramFolderTest::TearDown();
    }
    QString keys(ado::Recordset& rs)
    {
        QStringList k;
        for (; !rs.EOF(); rs.MoveNext())
            k << rs.Fields(u"编号"_qs).Value().toString();
        return k.join(u',');
    }
    QString bank;
    ado::Connection conn;
};

TEST_F(Recordsets, ForwardOnlyReadsFieldsByPositionAndName)
{
    ado::Recordset rs = conn.Execute(u"select * from 文件表 Where 编号=2"_qs);
    ASSERT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_FALSE(rs.EOF());
    EXPECT_FALSE(rs.BOF());
    EXPECT_EQ(rs.RecordCount(), -1);
    ASSERT_EQ(rs.FieldsCount(), 14);
    EXPECT_EQ(rs.Fields(0).Name(), u"编号"_qs);
    EXPECT_EQ(rs.Fields(0).Value().toLongLong(), 2);
    EXPECT_EQ(rs.Fields(u"mdata"_qs).Name(), u"mDATA"_qs); // names ignore case
    EXPECT_EQ(rs.Fields(u"内容"_qs).Value().toByteArray(), QByteArray("\x00\xff\x00", 3));
    EXPECT_EQ(rs.Fields(u"内容"_qs).ActualSize(), 3);
    EXPECT_EQ(rs.Fields(u"答案2"_qs).Value().toString(), u"作用@反作用"_qs);
    // A text as the file holds it; nothing for what is not a text.
    QByteArrayView raw;
    ASSERT_TRUE(rs.Fields(u"答案2"_qs).Utf8(&raw));
    EXPECT_EQ(raw.toByteArray(), u"作用@反作用"_qs.toUtf8());
    EXPECT_FALSE(rs.Fields(0).Utf8(&raw));
    EXPECT_FALSE(rs.Fields(u"内容"_qs).Utf8(&raw));
    EXPECT_FALSE(rs.Fields(u"WrongTime"_qs).Utf8(&raw));
    EXPECT_TRUE(ado::IsNull(rs.Fields(u"WrongTime"_qs).Value()));
    EXPECT_EQ(rs.Fields(u"WrongTime"_qs).ActualSize(), 0);
    EXPECT_FALSE(rs.Fields(u"没有"_qs).isValid());
    EXPECT_TRUE(ado::IsNull(rs.Fields(u"没有"_qs).Value()));
    EXPECT_FALSE(rs.Fields(99).isValid());
    rs.MoveNext();
    EXPECT_TRUE(rs.EOF());
    EXPECT_TRUE(ado::IsNull(rs.Fields(0).Value()));
}

TEST_F(Recordsets, EmptyTextAndNullDiffer)
{
    ado::Recordset rs = conn.Execute(u"select 套题, 答案1, 答案2 from 文件表 where 编号 = 4"_qs);
    const QVariant set = rs.Fields(0).Value();
    EXPECT_FALSE(ado::IsNull(set));
    EXPECT_EQ(set.toString(), u"Set A"_qs);
    EXPECT_TRUE(ado::IsNull(rs.Fields(1).Value()));
    EXPECT_FALSE(ado::IsNull(rs.Fields(2).Value())); // '' is a value
    EXPECT_TRUE(rs.Fields(2).Value().toString().isEmpty());
}

TEST_F(Recordsets, EmptyResultIsBothBofAndEof)
{
    for (auto cursor : {ado::adOpenForwardOnly, ado::adOpenKeyset}) {
        ado::Recordset rs;
        ASSERT_TRUE(rs.Open(u"select * from 文件表 where 编号=99"_qs, conn, cursor, ado::adLockPessimistic));
        EXPECT_TRUE(rs.EOF());
        EXPECT_TRUE(rs.BOF());
        rs.MoveFirst();
        rs.MoveNext();
        EXPECT_TRUE(rs.EOF());
    }
}

TEST_F(Recordsets, MoveFirstStartsOverAndTwoSetsAreIndependent)
{
    ado::Recordset a = conn.Execute(u"select * from 能力表"_qs);
    ado::Recordset b = conn.Execute(u"select * from 能力表"_qs);
    a.MoveFirst(); // right after opening: still on the first row
    EXPECT_EQ(a.Fields(1).Value().toString(), u"理解"_qs);
    a.MoveNext();
    a.MoveNext();
    EXPECT_EQ(b.Fields(1).Value().toString(), u"理解"_qs);
    EXPECT_EQ(a.Fields(1).Value().toString(), u"综合"_qs);
    a.MoveFirst();
    EXPECT_EQ(keys(a), u"1,2,3"_qs);
    EXPECT_EQ(keys(b), u"1,2,3"_qs);
}

TEST_F(Recordsets, OpenFailsWithoutRowsOrConnection)
{
    ado::Recordset rs;
    for (auto cursor : {ado::adOpenForwardOnly, ado::adOpenKeyset}) {
        EXPECT_FALSE(rs.Open(u"Delete * From 能力表 where 编号=1"_qs, conn, cursor, ado::adLockPessimistic));
        EXPECT_FALSE(rs.Open(u"select * from 无表"_qs, conn, cursor, ado::adLockPessimistic));
        EXPECT_FALSE(conn.LastError().isEmpty());
        EXPECT_EQ(rs.State(), ado::adStateClosed);
    }
    ado::Connection closed;
    EXPECT_FALSE(rs.Open(u"select * from 能力表"_qs, closed, ado::adOpenKeyset, ado::adLockPessimistic));
    conn.Close();
    EXPECT_EQ(adotest::RawQuery(bank, u"select count(*) from 能力表"_qs), u"3"_qs); // the delete did not run
}

TEST_F(Recordsets, FindWalksMatchesInKeyOrder)
{
    struct
    {
        const char* criteria;
        const char* expected; // keys found by Find(c, 0) then Find(c, 1) until EOF
    } cases[] = {
        {"检录 Like '%运动%'", "1,3,5"},
        {"检录 LIKE '*运动*'", "1,3,5"},
        {"检录 like '%question'", "6"},
        {"章节 = '运动'", "1,3,5"},
        {"章节 ='MOTION  '", "6"},
        {"章节='力'", "2"},
        {"编号 = 5", "5"},
        {"编号 > 3", "4,5,6"},
        {"编号 <= 2", "1,2"},
        {"编号 <> 2", "1,3,4,5,6"},
        {"能力 <> '理解'", "2,3,4"},
        {"答案2 = Null", "3"},
        {"[检录] Like '%O''Brien%'", "4"},
        {"mDATA > #2026-12-10#", "2"},
        {"mDATA < #12/10/2026#", "3"},
        {"章节 = '没有'", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.criteria);
        ado::Recordset rs;
        ASSERT_TRUE(rs.Open(u"select * from 文件表"_qs, conn, ado::adOpenKeyset, ado::adLockPessimistic));
        rs.MoveFirst();
        QStringList found;
        for (bool hit = rs.Find(QString::fromUtf8(c.criteria), 0, ado::adSearchForward); hit && !rs.EOF();
             hit = rs.Find(QString::fromUtf8(c.criteria), 1, ado::adSearchForward))
            found << rs.Fields(u"编号"_qs).Value().toString();
        EXPECT_EQ(found.join(u',').toStdString(), c.expected);
        EXPECT_TRUE(rs.EOF());
        EXPECT_TRUE(conn.LastError().isEmpty());
    }
}

TEST_F(Recordsets, FindBackwardAndOnForwardOnlySets)
{
    ado::Recordset rs;
    ASSERT_TRUE(rs.Open(u"select * from 文件表"_qs, conn, ado::adOpenKeyset, ado::adLockPessimistic));
    rs.MoveLast();
    EXPECT_EQ(rs.Fields(0).Value().toInt(), 6);
    ASSERT_TRUE(rs.Find(u"章节 = '运动'"_qs, 0, ado::adSearchBackward));
    EXPECT_EQ(rs.Fields(0).Value().toInt(), 5);
    ASSERT_TRUE(rs.Find(u"章节 = '运动'"_qs, 1, ado::adSearchBackward));
    EXPECT_EQ(rs.Fields(0).Value().toInt(), 3);
    EXPECT_FALSE(rs.Find(u"编号 = 9"_qs, 0, ado::adSearchBackward));
    EXPECT_TRUE(rs.BOF());

    ado::Recordset fwd = conn.Execute(u"select * from 文件表"_qs);
    ASSERT_TRUE(fwd.Find(u"题型 = '计算题'"_qs));
    EXPECT_EQ(fwd.Fields(0).Value().toInt(), 4);
    ASSERT_TRUE(fwd.Find(u"题型 = '计算题'"_qs, 1));
    EXPECT_EQ(fwd.Fields(0).Value().toInt(), 5);
    EXPECT_FALSE(fwd.Find(u"题型 = '计算题'"_qs, 1));
    EXPECT_TRUE(fwd.EOF());

    for (const QString& bad : {u"没有这列 = 1"_qs, u"章节"_qs, u"章节 = 运动"_qs, u"编号 Like 5"_qs}) {
        ado::Recordset again;
        ASSERT_TRUE(again.Open(u"select * from 文件表"_qs, conn, ado::adOpenKeyset, ado::adLockPessimistic));
        EXPECT_FALSE(again.Find(bad)) << bad.toStdString();
        EXPECT_FALSE(conn.LastError().isEmpty());
        EXPECT_EQ(again.Fields(0).Value().toInt(), 1); // stays where it was
    }
}

TEST_F(Recordsets, AddNewGivesTheNewKeyAndStoresNulls)
{
    ado::Recordset rs;
    ASSERT_TRUE(rs.Open(u"select * from 文件表"_qs, conn, ado::adOpenKeyset, ado::adLockPessimistic));
    const QByteArray doc("PK\x03\x04 binary \x00 with nul", 23);
    ASSERT_TRUE(rs.AddNew());
    EXPECT_FALSE(rs.EOF());
    EXPECT_TRUE(ado::IsNull(rs.Fields(u"编号"_qs).Value()));
    rs.Fields(u"TypeBlo"_qs).setValue(1);
    rs.Fields(u"章节"_qs).setValue(u"运动"_qs);
    rs.Fields(u"套题"_qs).setValue(u""_qs);
    rs.Fields(u"知识"_qs).setValue(QVariant()); // null
    rs.Fields(u"内容"_qs).setValue(doc);
    rs.Fields(u"答案1"_qs).setValue(QVariant());
    rs.Fields(u"检录"_qs).setValue(u"新的题目"_qs);
    EXPECT_EQ(rs.Fields(u"章节"_qs).Value().toString(), u"运动"_qs); // staged values read back
    ASSERT_TRUE(rs.Update()) << conn.LastError().toStdString();
    EXPECT_EQ(rs.Fields(u"编号"_qs).Value().toLongLong(), 7);
    EXPECT_EQ(rs.RecordCount(), 7);
    // The added row is current: a search from here finds it.
    EXPECT_TRUE(rs.Find(u"检录 = '新的题目'"_qs, 0, ado::adSearchForward));
    EXPECT_EQ(rs.Fields(0).Value().toLongLong(), 7);

    ado::Recordset back = conn.Execute(u"select * from 文件表 where 编号=7"_qs);
    EXPECT_EQ(back.Fields(u"内容"_qs).Value().toByteArray(), doc);
    EXPECT_EQ(back.Fields(u"套题"_qs).Value(), QVariant(u""_qs));
    EXPECT_TRUE(ado::IsNull(back.Fields(u"知识"_qs).Value()));
    EXPECT_TRUE(ado::IsNull(back.Fields(u"答案1"_qs).Value()));
    EXPECT_TRUE(ado::IsNull(back.Fields(u"mDATA"_qs).Value()));
    EXPECT_EQ(back.Fields(u"TypeBlo"_qs).Value().toInt(), 1);

    // Keys keep growing after a delete of the last row.
    conn.Execute(u"Delete * From 文件表 where 编号=7"_qs);
    ASSERT_TRUE(rs.AddNew());
    rs.Fields(u"章节"_qs).setValue(u"力"_qs);
    ASSERT_TRUE(rs.Update());
    EXPECT_EQ(rs.Fields(u"编号"_qs).Value().toLongLong(), 8);
}

TEST_F(Recordsets, CopyCategoryRowOnlyWhenMissing)
{
    // How one bank makes sure of a category name in another: each sending row searches the
    // receiving set from its current row and adds the name when missing; the added row is
    // current, so the next sending row with that name finds it.
    for (const QString& name : {u"新节"_qs, u"运动"_qs, u"新节 "_qs}) {
        ado::Recordset dest;
        ASSERT_TRUE(dest.Open(u"select * from 章节表"_qs, conn, ado::adOpenKeyset, ado::adLockPessimistic));
        for (int sending = 0; sending < 2; ++sending) {
            if (dest.Find(u"章节 ='"_qs + name + u"'"_qs, 0, ado::adSearchForward))
                continue;
            ASSERT_TRUE(dest.AddNew());
            dest.Fields(u"篇"_qs).setValue(u"力学"_qs);
            dest.Fields(u"章"_qs).setValue(u"第九章"_qs);
            dest.Fields(u"章节"_qs).setValue(name);
            ASSERT_TRUE(dest.Update());
        }
    }
    conn.Close();
    EXPECT_EQ(adotest::RawQuery(bank, u"select count(*) from 章节表 where 章节 like '新节%'"_qs), u"1"_qs);
    EXPECT_EQ(adotest::RawQuery(bank, u"select count(*) from 章节表"_qs), u"8"_qs);
}

TEST_F(Recordsets, EditAndDeleteTheCurrentRow)
{
    ado::Recordset rs;
    ASSERT_TRUE(
        rs.Open(u"select * from 文件表 Where 编号=3"_qs, conn, ado::adOpenKeyset, ado::adLockPessimistic));
    rs.Fields(u"答案2"_qs).setValue(u"D"_qs);
    rs.Fields(u"内容"_qs).setValue(QByteArray());
    rs.Fields(u"mDATA"_qs).setValue(QDateTime(QDate(2026, 12, 26), QTime(0, 0)));
    ASSERT_TRUE(rs.Update());
    EXPECT_EQ(rs.Fields(u"答案2"_qs).Value().toString(), u"D"_qs);
    EXPECT_EQ(rs.Fields(u"mDATA"_qs).Value().toDateTime().date(), QDate(2026, 12, 26));
    ado::Recordset all;
    ASSERT_TRUE(all.Open(u"select * from 文件表"_qs, conn, ado::adOpenKeyset, ado::adLockPessimistic));
    ASSERT_TRUE(all.Find(u"编号 = 4"_qs));
    ASSERT_TRUE(all.Delete());
    all.MoveNext();
    EXPECT_EQ(all.Fields(0).Value().toInt(), 5);
    EXPECT_EQ(all.RecordCount(), 5);
    all.MoveFirst();
    EXPECT_EQ(keys(all), u"1,2,3,5,6"_qs);
    // A pending change is saved when the set moves on, as ADO does.
    all.MoveFirst();
    all.Fields(u"能力"_qs).setValue(u"综合"_qs);
    all.MoveNext();
    conn.Close();
    EXPECT_EQ(
        adotest::RawQuery(bank, u"select 编号,答案2,quote(内容),mDATA from 文件表 where 编号 in (1,3)"_qs),
        u"1|A|X'504B0001'|NULL;3|D|X''|2026-12-26 00:00:00"_qs);
    EXPECT_EQ(adotest::RawQuery(bank, u"select 能力 from 文件表 where 编号=1"_qs), u"综合"_qs);
}

// Sets of one table write their changes through statements kept for the next change: each set
// must still change its own row, a failed write must leave the next one working, and a changed
// table must show in the sets opened after it.
TEST_F(Recordsets, SetsOfOneTableChangeTheirOwnRowsThroughKeptStatements)
{
    const auto open = [&](ado::Recordset& rs, int key) {
        return rs.Open(u"select * from 文件表 Where 编号="_qs + QString::number(key), conn, ado::adOpenKeyset,
                       ado::adLockPessimistic);
    };
    ado::Recordset a, b, c;
    ASSERT_TRUE(open(a, 1));
    ASSERT_TRUE(open(b, 2));
    EXPECT_EQ(a.Fields(0).Value().toInt(), 1);
    EXPECT_EQ(b.Fields(0).Value().toInt(), 2);
    a.Close();
    ASSERT_TRUE(open(c, 3)); // takes the statement the first set gave back
    EXPECT_EQ(c.Fields(0).Value().toInt(), 3);
    EXPECT_EQ(b.Fields(0).Value().toInt(), 2);
    for (auto [rs, text] : {std::pair{&b, u"乙"_qs}, std::pair{&c, u"丙"_qs}}) {
        rs->Fields(u"答案2"_qs).setValue(text);
        ASSERT_TRUE(rs->Update()) << conn.LastError().toStdString();
    }
    // A key that is taken fails with the database's message; the next change goes through.
    b.Fields(0).setValue(3);
    EXPECT_FALSE(b.Update());
    EXPECT_TRUE(conn.LastError().contains(u"UNIQUE"_qs)) << conn.LastError().toStdString();
    b.CancelUpdate();
    b.Fields(u"能力"_qs).setValue(u"综合"_qs);
    ASSERT_TRUE(b.Update()) << conn.LastError().toStdString();
    b.Close();
    c.Close();
    bool ok = false;
    conn.Execute(u"ALTER TABLE 文件表 ADD COLUMN 备注 TEXT"_qs, nullptr, &ok);
    ASSERT_TRUE(ok) << conn.LastError().toStdString();
    ASSERT_TRUE(open(a, 2));
    EXPECT_EQ(a.FieldsCount(), 15);
    EXPECT_EQ(a.Fields(u"能力"_qs).Value().toString(), u"综合"_qs);
    a.Fields(u"备注"_qs).setValue(u"新列"_qs);
    ASSERT_TRUE(a.Update()) << conn.LastError().toStdString();
    conn.Close();
    EXPECT_EQ(adotest::RawQuery(bank, u"select 编号,答案2,能力,备注 from 文件表 where 编号 in (2,3)"_qs),
              u"2|乙|综合|新列;3|丙|"_qs +
                  adotest::RawQuery(bank, u"select 能力 from 文件表 where 编号=3"_qs) + u"|NULL"_qs);
}

TEST_F(Recordsets, ReadOnlySetsRefuseChanges)
{
    ado::Recordset fwd = conn.Execute(u"select * from 能力表"_qs);
    fwd.Fields(1).setValue(u"改"_qs);
    EXPECT_FALSE(conn.LastError().isEmpty());
    EXPECT_EQ(fwd.Fields(1).Value().toString(), u"理解"_qs);
    EXPECT_FALSE(fwd.AddNew());
    EXPECT_FALSE(fwd.Update());
    EXPECT_FALSE(fwd.Delete());
    ado::Recordset counted;
    ASSERT_TRUE(
        counted.Open(u"select Count(章节) from 文件表"_qs, conn, ado::adOpenKeyset, ado::adLockPessimistic));
    EXPECT_EQ(counted.Fields(0).Value().toInt(), 6);
    EXPECT_FALSE(counted.AddNew());
    ado::Recordset distinct;
    ASSERT_TRUE(
        distinct.Open(u"select DISTINCT 篇 from 章节表"_qs, conn, ado::adOpenKeyset, ado::adLockPessimistic));
    EXPECT_EQ(distinct.RecordCount(), 5);
    EXPECT_EQ(distinct.Fields(0).Value().toString(), u"a篇"_qs);
}

TEST_F(Recordsets, StreamCarriesFieldValuesToFilesAndBack)
{
    const QString doc = dataPath() + u"/temp1.doc"_qs;
    ado::Recordset rs = conn.Execute(u"select 内容 from 文件表 where 编号=2"_qs);
    ado::Stream s;
    s.Type(ado::adTypeBinary);
    s.Open();
    s.Write(rs.Fields(0).Value().toByteArray());
    QFile old(doc);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(50000, 'x')); // longer than the new contents: must not linger
    old.close();
    EXPECT_FALSE(s.SaveToFile(doc, ado::adSaveCreateNotExist));
    EXPECT_EQ(adotest::FileBytes(doc).size(), 50000);
    ASSERT_TRUE(s.SaveToFile(doc, ado::adSaveCreateOverWrite));
    s.Close();
    EXPECT_EQ(adotest::FileBytes(doc), QByteArray("\x00\xff\x00", 3));

    QByteArray bytes(70000, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 13);
    QFile f(doc);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    ado::Stream in;
    in.Type(ado::adTypeBinary);
    in.Open();
    ASSERT_TRUE(in.LoadFromFile(doc));
    EXPECT_FALSE(in.LoadFromFile(dataPath() + u"/没有.doc"_qs));
    ado::Recordset edit;
    ASSERT_TRUE(
        edit.Open(u"select * from 文件表 Where 编号=2"_qs, conn, ado::adOpenKeyset, ado::adLockPessimistic));
    edit.Fields(u"答案1"_qs).setValue(in.Read());
    ASSERT_TRUE(edit.Update());
    in.Close();
    EXPECT_TRUE(in.Read().isEmpty());
    ado::Recordset back = conn.Execute(u"select 答案1 from 文件表 where 编号=2"_qs);
    EXPECT_EQ(back.Fields(0).Value().toByteArray(), bytes);
    EXPECT_EQ(back.Fields(0).ActualSize(), 70000);

    ado::Stream closed;
    EXPECT_FALSE(closed.SaveToFile(dataPath() + u"/x.doc"_qs, ado::adSaveCreateOverWrite));
    EXPECT_FALSE(closed.SaveToFile(dataPath() + u"/没有的文件夹/x.doc"_qs, ado::adSaveCreateOverWrite));
}

// The durable save and the scratch save replace a file alike; the scratch save leaves nothing
// of its own behind, also when it fails.
TEST_F(Recordsets, ScratchSaveReplacesLikeTheDurableSave)
{
    using Save = bool (*)(ado::Stream&, const QString&);
    const std::pair<const char*, Save> saves[] = {
        {"durable",
         [](ado::Stream& s, const QString& p) { return s.SaveToFile(p, ado::adSaveCreateOverWrite); }},
        {"scratch", [](ado::Stream& s, const QString& p) { return s.SaveToScratchFile(p); }},
    };
    for (const auto& [name, save] : saves) {
        SCOPED_TRACE(name);
        const QString doc = dataPath() + u"/temp2.doc"_qs;
        QFile old(doc);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(50000, 'x'));
        old.close();
        ado::Stream s;
        s.Open();
        s.Write(QByteArray("\x00\xff\x00", 3));
        ASSERT_TRUE(save(s, doc));
        EXPECT_EQ(adotest::FileBytes(doc), QByteArray("\x00\xff\x00", 3));
        EXPECT_FALSE(save(s, dataPath() + u"/没有的文件夹/x.doc"_qs));
        EXPECT_FALSE(save(s, {}));
        ASSERT_TRUE(QDir(dataPath()).mkpath(u"文件夹"_qs));
        EXPECT_FALSE(save(s, dataPath() + u"/文件夹"_qs)); // a folder is not replaced
        ado::Stream closed;
        EXPECT_FALSE(save(closed, doc));
        EXPECT_EQ(QDir(dataPath()).entryList({u"*.part"_qs}, QDir::Files), QStringList());
        QFile::remove(doc);
    }
}

} // namespace
