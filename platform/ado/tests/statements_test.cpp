// Statement shapes the programs send, each run through the layer against a real bank file.
#include "platform/ado/ado.h"
#include "platform/ado/sql.h"
#include "platform/ado/tests/testbank.h"
#include "tests/harness/harness.h"

#include <QFile>

namespace {

QString render(ado::Recordset& rs)
{
    QStringList rows;
    for (; !rs.EOF(); rs.MoveNext()) {
        QStringList f;
        for (int i = 0; i < rs.FieldsCount(); ++i) {
            const QVariant v = rs.Fields(i).Value();
            if (ado::IsNull(v))
                f << u"NULL"_qs;
            else if (v.typeId() == QMetaType::QByteArray)
                f << QString::fromLatin1(v.toByteArray().toHex());
            else if (v.typeId() == QMetaType::QDateTime)
                f << v.toDateTime().toString(u"yyyy-MM-dd"_qs);
            else
                f << v.toString();
        }
        rows << f.join(u'|');
    }
    return rows.join(u';');
}

struct Case
{
    const char* what;
    const char* sql;      // Jet text as the programs build it
    const char* expected; // rows of the select, or of `check` after the statement
    const char* check = nullptr;
    qint64 affected = -1; // rows changed, where it matters
};

class Statements : public qbtest::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        bank = dataPath() + u"/物理;题库.QBD"_qs;
        ASSERT_TRUE(adotest::MakeBank(bank));
    }
    QString bank;
};

TEST_F(Statements, EveryShapeRunsAsJetWouldRunIt)
{
    const Case cases[] = {
        // rows in key order, though an index on the name column could give another order
        {"type list", "select * from 题型表", "1|选择题|true|理解;2|填空题|false|应用;3|计算题|false|综合"},
        {"ability list", "select * from 能力表", "1|理解;2|应用;3|综合"},
        {"chapter rows", "Select * From 章节表 Where 章='第一章'", "力学|第一章|运动;力学|第一章|速度"},
        {"questions of a chapter", "select 编号 from 文件表 Where 章节='运动'", "1;3;5"},
        {"covering index keeps key order", "select 类别 from 作图表", "力学图形;电学公式;光学图形"},
        {"chapter, type and ability",
         "select 编号 from 文件表 Where 章节='运动' and 题型 ='选择题' and 能力 ='理解'", "1"},
        {"case and trailing blanks ignored", "select 编号 from 文件表 where 章节 = 'MOTION  '", "6"},
        {"empty text is not null", "select 编号 from 文件表 Where 套题=''", "1;3;5;6"},
        {"set by name", "Select 套题 From 套题表 Where 模块='模块一'", "Set A;套题三"},
        {"sorted parts", "select DISTINCT 篇 from 章节表", "a篇;B篇;电学;光学;力学"},
        {"sorted chapters of a part", "select DISTINCT 章 from 章节表 where 篇 ='力学 '", "第二章;第一章"},
        {"sorted modules", "select DISTINCT 模块 from 套题表", "模块二;模块一"},
        {"sorted folders", "select DISTINCT 章 from 文档章", "A课件;B教案"},
        {"count of a chapter", "select Count(章节) from 文件表 Where 章节 ='运动'", "3"},
        {"count of chapter, type, ability",
         "select Count(章节) from 文件表 Where 章节 ='运动' and 题型 ='计算题' and 能力 ='理解'", "1"},
        {"count of drawings", "select Count(内容) from 作图表", "3"},
        {"number range, glued AND", "select 编号 from 文件表 where 编号 BeTween 2AND 4", "2;3;4"},
        {"number range", "select 编号 from 文件表 where 编号 BeTween 5 AND 20", "5;6"},
        {"below", "select 编号 from 文件表 where 编号<3", "1;2"},
        {"above", "select 编号 from 文件表 where 编号>4", "5;6"},
        {"one question", "select 章节,内容,答案1,mDATA from 文件表 Where 编号=2",
         "力|00ff00|0102|2026-12-20"},
        {"answer string", "Select 答案2 From 文件表 Where 编号=3", "NULL"},
        {"words of a question", "select 编号 from 文件表 Where 检录 Like '%运动%'", "1;3;5"},
        {"words, quote in text", "select 编号 from 文件表 Where 检录 Like '%O''Brien%'", "4"},
        {"keywords in any case", "SELECT 能力 FROM 能力表 WHERE 编号=2", "应用"},
        {"keywords in any case", "sElEcT 能力 fRoM 能力表 wHeRe 能力='综合'", "综合"},
        {"element", "select 元素符号 from 元素表 where 原子序数=6", "C"},
        {"drawing group", "select 内容 from 作图表 where 类别 ='电学公式'", "bb"},
        {"document", "Select 文档名称,建立时间 From 文档表 Where 编号=1", "教案一|2026年01月05日"},
        {"documents of a folder, blank inside the quotes", "select 文档名称 from 文档表 where 节 = '第一节 '",
         "教案一"},
        {"redo list", "select 编号 from 文件表 where  编号=5 or 编号=2 or 编号=6", "2;5;6"},
        {"library folders", "Select 节 From 文档章 Where 章='B教案'", "第一节;第三节"},
        {"points of a section", "Select 知识 From 知识表 Where 章节='运动'", "加速度;位移"},

        {"delete a question", "Delete * From 文件表 where 编号=3", "1;2;4;5;6",
         "select 编号 from 文件表 order by 编号", 1},
        {"delete sets of a module", "Delete * From 套题表 where 模块='模块一'", "模块二",
         "select 模块 from 套题表", 2},
        {"delete a chapter", "Delete * From 章节表 where 章='第一章'", "5", "select count(*) from 章节表", 2},
        {"delete points", "Delete * From 知识表 where 章节='运动 '", "力", "select 章节 from 知识表", 2},
        {"delete a document", "Delete * From 文档表 where 编号=1", "0", "select count(*) from 文档表", 1},
        {"delete a folder", "Delete * From 文档章 where 章='B教案'", "A课件", "select 章 from 文档章", 2},
        {"delete a type", "Delete * From 题型表 where 编号=2", "选择题;计算题", "select 题型 from 题型表", 1},
        {"add a set", "Insert into 套题表(模块,套题) Values('模块三','套题四')", "模块三|套题四",
         "select * from 套题表 where 套题='套题四'", 1},
        {"add a section", "Insert into 章节表(篇,章,章节) Values('力学','第一章','加速度')",
         "运动;速度;加速度", "select 章节 from 章节表 where 章='第一章'", 1},
        {"add a point", "Insert into 知识表(章节,知识) Values('力','摩擦力')", "牛顿定律;摩擦力",
         "select 知识 from 知识表 where 章节='力'", 1},
        {"add a folder", "Insert into 文档章(章,节) Values('C试卷','第一节')", "C试卷",
         "select 章 from 文档章 where 节='第一节' and 章 <> 'B教案'", 1},
        {"add an ability", "Insert into 能力表(能力) Values('分析')", "4|分析",
         "select * from 能力表 where 编号=4", 1},
        {"add a type as text flags", "Insert into 题型表(题型,第一卷,默认) Values('判断题','0','理解')",
         "4|判断题|0|理解", "select * from 题型表 where 编号=4", 1},
        {"rename a type everywhere", "Update 文件表 set 题型='单选题' Where 题型='选择题 '", "1;3;6",
         "select 编号 from 文件表 where 题型='单选题' order by 编号", 3},
        {"rename an ability", "Update 能力表 set 能力='运用' Where 能力='应用'", "理解;运用;综合",
         "select 能力 from 能力表", 1},
        {"type flags", "Update 题型表 set 第一卷='1',默认='应用' Where 编号=2", "2|填空题|1|应用",
         "select * from 题型表 where 编号=2", 1},
        {"swap through QBD", "Update 章节表 set 章节='QBD' Where 章节='速度'", "运动;QBD",
         "select 章节 from 章节表 where 章='第一章'", 1},
        {"mark as used", "Update 文件表 set mDATA='2026年12月26日' Where 编号=1", "2026年12月26日",
         "select mDATA from 文件表 where 编号=1", 1},
        {"rename a module", "Update 套题表 set 模块='模块甲' Where 模块='模块一'", "模块二;模块甲;模块甲",
         "select 模块 from 套题表", 2},
        {"move a document", "Update 文档表 set 节='第二节' Where 编号=1", "第二节", "select 节 from 文档表",
         1},
        {"no row matches", "Update 文件表 set 能力='综合' Where 能力='不存在'",
         "理解;应用;应用;综合;理解;理解", "select 能力 from 文件表 order by 编号", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ": " + c.sql);
        ASSERT_TRUE(adotest::MakeBank(bank));
        ado::Connection conn;
        ASSERT_TRUE(conn.Open(bank)) << conn.LastError().toStdString();
        qint64 affected = -1;
        bool ok = false;
        ado::Recordset rs = conn.Execute(QString::fromUtf8(c.sql), &affected, &ok);
        ASSERT_TRUE(ok) << conn.LastError().toStdString();
        EXPECT_TRUE(conn.LastError().isEmpty());
        if (!c.check) {
            ASSERT_EQ(rs.State(), ado::adStateOpen);
            EXPECT_EQ(render(rs).toStdString(), c.expected);
            continue;
        }
        EXPECT_EQ(rs.State(), ado::adStateClosed);
        if (c.affected >= 0) {
            EXPECT_EQ(affected, c.affected);
        }
        conn.Close();
        EXPECT_EQ(adotest::RawQuery(bank, QString::fromUtf8(c.check)).toStdString(), c.expected);
    }
}

TEST_F(Statements, DatesAndFlagsReadAsTheirKinds)
{
    ado::Connection conn;
    ASSERT_TRUE(conn.Open(bank));
    ado::Recordset rs = conn.Execute(u"select mDATA from 文件表 where 编号 BeTween 1AND 3"_qs);
    EXPECT_TRUE(ado::IsNull(rs.Fields(0).Value())); // never used
    rs.MoveNext();
    EXPECT_EQ(rs.Fields(0).Value().toDateTime().date(), QDate(2026, 12, 20));
    rs.MoveNext();
    EXPECT_EQ(rs.Fields(0).Value().toDateTime().date(), QDate(2026, 12, 1)); // short date text
    conn.Execute(u"Update 文件表 set mDATA='2026年12月26日' Where 编号=1"_qs);
    rs = conn.Execute(u"select mDATA from 文件表 where 编号=1"_qs);
    EXPECT_EQ(rs.Fields(0).Value().toDateTime().date(), QDate(2026, 12, 26)); // long date text
    rs = conn.Execute(u"select 第一卷 from 题型表"_qs);
    EXPECT_EQ(rs.Fields(0).Value(), QVariant(true));
    rs.MoveNext();
    EXPECT_EQ(rs.Fields(0).Value(), QVariant(false));
}

TEST_F(Statements, CopyIntoAnotherBankFile)
{
    // The target's name carries a quote and a semicolon: it is bound, never part of the text.
    const QString target = dataPath() + u"/O'新;学科.QBD"_qs;
    ASSERT_TRUE(adotest::MakeBank(target));
    ASSERT_TRUE(adotest::Raw(target, {u"DELETE FROM 能力表"_qs, u"DELETE FROM 题型表"_qs}));
    ado::Connection conn;
    ASSERT_TRUE(conn.Open(bank));
    // A caller may still be reading the open bank while it copies.
    ado::Recordset reading = conn.Execute(u"select * from 文件表"_qs);
    bool ok = false;
    qint64 n = 0;
    conn.Execute(u"INSERT INTO ["_qs + target + u"].能力表(能力) SELECT 能力 FROM 能力表"_qs, &n, &ok);
    ASSERT_TRUE(ok) << conn.LastError().toStdString();
    EXPECT_EQ(n, 3);
    conn.Execute(u"INSERT INTO ["_qs + target +
                     u"].题型表(题型,默认,第一卷) SELECT 题型,默认,第一卷 FROM 题型表"_qs,
                 &n, &ok);
    ASSERT_TRUE(ok) << conn.LastError().toStdString();
    EXPECT_EQ(n, 3);
    EXPECT_EQ(reading.Fields(0).Value().toInt(), 1);
    {
        ado::Connection other; // the target is free again at once
        EXPECT_TRUE(other.Open(target, ado::adModeShareDenyNone));
    }
    reading.Close();
    // The open bank stays usable and the target is released afterwards.
    ado::Recordset rs = conn.Execute(u"select count(*) from 能力表"_qs);
    EXPECT_EQ(render(rs), u"3"_qs);
    rs.Close();
    ado::Connection other;
    EXPECT_TRUE(other.Open(target));
    other.Close();
    conn.Close();
    EXPECT_EQ(adotest::RawQuery(target, u"select 能力 from 能力表"_qs), u"理解;应用;综合"_qs);
    ASSERT_TRUE(conn.Open(bank));
    conn.Execute(u"insert into ["_qs + target + u"].能力表(能力) values('分析')"_qs, &n, &ok);
    EXPECT_TRUE(ok) << conn.LastError().toStdString();
    EXPECT_EQ(n, 1);
    conn.Close();
    EXPECT_EQ(adotest::RawQuery(target, u"select 能力 from 能力表"_qs), u"理解;应用;综合;分析"_qs);
    EXPECT_EQ(adotest::RawQuery(target, u"select 题型,第一卷,默认 from 题型表"_qs),
              u"选择题|1|理解;填空题|0|应用;计算题|0|综合"_qs);
}

TEST_F(Statements, CopyIntoAFileThatIsNoBankFails)
{
    ado::Connection conn;
    ASSERT_TRUE(conn.Open(bank));
    const QString missing = dataPath() + u"/没有.QBD"_qs;
    const QString text = dataPath() + u"/文本.QBD"_qs;
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a database at all, just some text that is long enough to have a "
            "header..........................");
    f.close();
    for (const QString& target : {missing, text, bank}) {
        bool ok = true;
        conn.Execute(u"INSERT INTO ["_qs + target + u"].能力表(能力) SELECT 能力 FROM 能力表"_qs, nullptr,
                     &ok);
        EXPECT_FALSE(ok) << target.toStdString();
        EXPECT_FALSE(conn.LastError().isEmpty());
    }
    EXPECT_FALSE(QFile::exists(missing)); // a copy never creates a file
    EXPECT_EQ(adotest::RawQuery(bank, u"select count(*) from 能力表"_qs),
              u"<error>"_qs); // still locked by conn
    conn.Close();
    EXPECT_EQ(adotest::RawQuery(bank, u"select count(*) from 能力表"_qs), u"3"_qs);
}

TEST_F(Statements, RejectedStatementsReportAndChangeNothing)
{
    ado::Connection conn;
    ASSERT_TRUE(conn.Open(bank));
    const QString bad[] = {
        u"select * from 没有这个表"_qs,
        u"Update 文件表 set 没有这列='x' Where 编号=1"_qs,
        u"Delete * From 文件表 where 编号=1; Delete * From 能力表"_qs, // one statement at a time
        u"select * from 文件表 where 章节='未结束"_qs,
    };
    for (const QString& s : bad) {
        bool ok = true;
        ado::Recordset rs = conn.Execute(s, nullptr, &ok);
        EXPECT_FALSE(ok) << s.toStdString();
        EXPECT_EQ(rs.State(), ado::adStateClosed);
        EXPECT_FALSE(conn.LastError().isEmpty()) << s.toStdString();
    }
    bool ok = false;
    conn.Execute(u"select 1"_qs, nullptr, &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(conn.LastError().isEmpty()); // cleared by the next success
    conn.Close();
    EXPECT_EQ(adotest::RawQuery(bank, u"select count(*) from 文件表"_qs), u"6"_qs);
    EXPECT_EQ(adotest::RawQuery(bank, u"select count(*) from 能力表"_qs), u"3"_qs);
}

TEST_F(Statements, QuotedTextCannotWidenAStatement)
{
    ado::Connection conn;
    ASSERT_TRUE(conn.Open(bank));
    const QString hostile = u"x' or '1'='1"_qs;
    bool ok = false;
    qint64 n = -1;
    conn.Execute(u"Delete * From 章节表 where 章="_qs + sql::text(hostile), &n, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(n, 0);
    conn.Execute(u"Insert into 能力表(能力) Values("_qs + sql::text(hostile) + u")"_qs, &n, &ok);
    ASSERT_TRUE(ok);
    ado::Recordset rs = conn.Execute(u"select 编号 from 能力表 where 能力="_qs + sql::text(hostile));
    EXPECT_EQ(render(rs), u"4"_qs);
    rs = conn.Execute(u"select 编号 from 文件表 where 编号="_qs + sql::number(u"2 or 1=1"_qs));
    EXPECT_EQ(render(rs), u"2"_qs);
}

TEST_F(Statements, TransactionsCommitAndRollBack)
{
    ado::Connection conn;
    ASSERT_TRUE(conn.Open(bank));
    ASSERT_TRUE(conn.BeginTrans());
    conn.Execute(u"Delete * From 能力表 where 编号=1"_qs);
    ASSERT_TRUE(conn.RollbackTrans());
    ASSERT_TRUE(conn.BeginTrans());
    conn.Execute(u"Delete * From 能力表 where 编号=2"_qs);
    ASSERT_TRUE(conn.CommitTrans());
    EXPECT_FALSE(conn.CommitTrans()); // none open
    conn.Close();
    EXPECT_EQ(adotest::RawQuery(bank, u"select 编号 from 能力表"_qs), u"1;3"_qs);
}

} // namespace

namespace {

// The same shapes on a bank made from the engine's own schema script, when the tree has it.
TEST_F(Statements, WorkOnTheTemplateSchema)
{
    QFile script(qbtest::SourceDir() + u"/engine/schema/bank.sql"_qs);
    if (!script.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "no schema script in this tree";
    const QString path = dataPath() + u"/模板.QBD"_qs;
    ASSERT_TRUE(adotest::Raw(path, {QString::fromUtf8(script.readAll())}));
    ado::Connection conn;
    ASSERT_TRUE(conn.Open(path));
    for (const char* s : {"Insert into 章节表(篇,章,章节) Values('力学','第一章','运动')",
                          "Insert into 章节表(篇,章,章节) Values('电学','第二章','电场')",
                          "Insert into 题型表(题型,第一卷,默认) Values('选择题','1','理解')",
                          "Insert into 能力表(能力) Values('理解')"}) {
        bool ok = false;
        conn.Execute(QString::fromUtf8(s), nullptr, &ok);
        ASSERT_TRUE(ok) << s << ": " << conn.LastError().toStdString();
    }
    ado::Recordset rs;
    ASSERT_TRUE(rs.Open(u"select * from 文件表"_qs, conn, ado::adOpenKeyset, ado::adLockPessimistic));
    EXPECT_FALSE(rs.Find(u"检录 Like '%运动%'"_qs, 0, ado::adSearchForward));
    ASSERT_TRUE(rs.AddNew());
    rs.Fields(u"TypeBlo"_qs).setValue(1);
    rs.Fields(u"章节"_qs).setValue(u"运动"_qs);
    rs.Fields(u"题型"_qs).setValue(u"选择题"_qs);
    rs.Fields(u"能力"_qs).setValue(u"理解"_qs);
    rs.Fields(u"内容"_qs).setValue(QByteArray("doc"));
    rs.Fields(u"检录"_qs).setValue(u"物体的运动"_qs);
    ASSERT_TRUE(rs.Update()) << conn.LastError().toStdString();
    EXPECT_EQ(rs.Fields(u"编号"_qs).Value().toInt(), 1);
    rs.Close();
    conn.Execute(u"Update 文件表 set mDATA='2026年12月26日' Where 编号=1"_qs);
    const struct
    {
        const char *sql, *expected;
    } reads[] = {
        {"select DISTINCT 篇 from 章节表", "电学;力学"},
        {"select Count(章节) from 文件表 Where 章节 ='运动 ' and 题型 ='选择题' and 能力 ='理解'", "1"},
        {"select 编号 from 文件表 Where 检录 Like '%运动%'", "1"},
        {"select 编号 from 文件表 where 编号 BeTween 1AND 20", "1"},
        {"select mDATA from 文件表 where 编号=1", "2026-12-26"},
        {"select 第一卷 from 题型表", "true"},
    };
    for (const auto& r : reads) {
        ado::Recordset q = conn.Execute(QString::fromUtf8(r.sql));
        EXPECT_EQ(render(q).toStdString(), r.expected) << r.sql;
    }
    bool ok = false;
    qint64 n = 0;
    conn.Execute(u"Delete * From 文件表 where 编号=1"_qs, &n, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(n, 1);
}

} // namespace
