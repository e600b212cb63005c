#include "platform/ado/jet.h"
#include "platform/ado/sql.h"

#include <gtest/gtest.h>

namespace {

struct TranslateCase
{
    const char* jet;
    const char* sqlite;
};

TEST(JetTranslate, RewritesOnlyWhatSqliteLacks)
{
    const TranslateCase cases[] = {
        {"Delete * From 文件表 where 编号=5", "Delete From 文件表 where 编号=5"},
        {"delete 文件表.* from 文件表 where 编号=5", "delete from 文件表 where 编号=5"},
        {"select * from 文件表 where 编号 BeTween 4AND 20",
         "select * from 文件表 where 编号 BeTween 4 AND 20 ORDER BY _rowid_"},
        {"select * from 文件表 where 编号 between 4and 20And 1=1",
         "select * from 文件表 where 编号 between 4 and 20 And 1=1 ORDER BY _rowid_"},
        // Numbers with exponents and names ending in digits stay whole.
        {"select 答案2 From 文件表 Where 编号=1e2",
         "select 答案2 From 文件表 Where 编号=1e2 ORDER BY _rowid_"},
        // Nothing inside quotes is touched.
        {"select * from 文件表 Where 检录 Like '%4AND%'",
         "select * from 文件表 Where 检录 Like '%4AND%' ORDER BY _rowid_"},
        {"Update 文件表 set 题型='填空' Where 题型='选择'",
         "Update 文件表 set 题型='填空' COLLATE JETTEXT Where 题型='选择' COLLATE JETTEXT"},
        {"Insert into 能力表(能力) Values('理解')", "Insert into 能力表(能力) Values('理解')"},
        {"select * from 文件表 Where 章节 in ('a','b')",
         "select * from 文件表 Where 章节 COLLATE JETTEXT in ('a','b') ORDER BY _rowid_"},
        {"select DISTINCT 篇 from 章节表", "select DISTINCT 篇 from 章节表 ORDER BY 1 COLLATE JETZH"},
        {"select distinct 篇, 章 from 章节表",
         "select distinct 篇, 章 from 章节表 ORDER BY 1 COLLATE JETZH, 2 COLLATE JETZH"},
        {"select Count(章节) from 文件表 Where 章节 ='运动'",
         "select Count(章节) from 文件表 Where 章节 ='运动' COLLATE JETTEXT"},
        {"select * from 题型表 order by 题型", "select * from 题型表 order by 题型"},
        {"select * from 文件表;  ", "select * from 文件表 ORDER BY _rowid_"},
        {"SELECT * FROM 文件表 WHERE 套题=''",
         "SELECT * FROM 文件表 WHERE 套题='' COLLATE JETTEXT ORDER BY _rowid_"},
    };
    for (const auto& c : cases) {
        const jet::Statement st = jet::Translate(QString::fromUtf8(c.jet));
        EXPECT_TRUE(st.error.isEmpty()) << c.jet;
        EXPECT_EQ(st.sql.toStdString(), c.sqlite) << c.jet;
    }
}

TEST(JetTranslate, InsertIntoAFileSplitsIntoSelectAndInsert)
{
    const jet::Statement st = jet::Translate(
        u"INSERT INTO [/tmp/a b;Mode=x'.QBD].能力表(能力) SELECT 能力 FROM 能力表 where 能力<>'QBD'"_qs);
    EXPECT_TRUE(st.error.isEmpty());
    EXPECT_EQ(st.targetFile, u"/tmp/a b;Mode=x'.QBD"_qs);
    EXPECT_EQ(st.targetInsert, u"INSERT INTO 能力表(能力)"_qs);
    EXPECT_EQ(st.sql, u"SELECT 能力 FROM 能力表 where 能力<>'QBD' COLLATE JETTEXT ORDER BY _rowid_"_qs);
    EXPECT_FALSE(st.select);
    const jet::Statement values = jet::Translate(u"insert into [x.QBD].能力表(能力) values('a')"_qs);
    EXPECT_EQ(values.targetInsert, u"INSERT INTO 能力表(能力) values('a')"_qs);
    EXPECT_TRUE(values.sql.isEmpty());
    EXPECT_FALSE(jet::Translate(u"INSERT INTO [ ].能力表(能力) SELECT 能力 FROM 能力表"_qs).error.isEmpty());
}

TEST(JetTranslate, PlainSelectsNameTheirTable)
{
    jet::Statement st = jet::Translate(u"select * from 文件表 Where 编号=3"_qs);
    EXPECT_EQ(st.table, u"文件表"_qs);
    EXPECT_EQ(st.selectList, u"*"_qs);
    EXPECT_EQ(st.whereClause, u"Where 编号=3 ORDER BY _rowid_"_qs);
    for (const char* s :
         {"select DISTINCT 篇 from 章节表", "select Count(*) from 文件表", "select * from a, b",
          "select * from a join b on a.x=b.x", "select 章节 from 文件表 group by 章节"})
        EXPECT_TRUE(jet::Translate(QString::fromUtf8(s)).table.isEmpty()) << s;
}

TEST(JetTranslate, RefusesBrokenText)
{
    for (const QString& s :
         {u"select * from 文件表 where 章节='abc"_qs, u"select * from [文件表"_qs, u""_qs, u" ; "_qs,
          QStringLiteral("select * from 文件表 where 编号=1") + QChar(0) + u" or 1=1"_qs})
        EXPECT_FALSE(jet::Translate(s).error.isEmpty()) << s.toStdString();
}

TEST(JetCollation, TextIgnoresCaseAndTrailingBlanks)
{
    struct
    {
        const char *a, *b;
        int sign;
    } cases[] = {
        {"Motion", "motion  ", 0}, {"力学 ", "力学", 0}, {" 力学", "力学", -1},
        {"abc", "abd", -1},        {"", "  ", 0},        {"ÄB", "äb", 0},
        {"Straße", "STRASSE", 1},
    };
    for (const auto& c : cases) {
        const QString a = QString::fromUtf8(c.a), b = QString::fromUtf8(c.b);
        const int r = jet::CompareText(a, b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
        // The hashing key agrees with the comparison.
        EXPECT_EQ(jet::TextKey(a) == jet::TextKey(b), c.sign == 0) << c.a << " / " << c.b;
    }
}

TEST(JetCollation, ChineseSortsByCodePageOrder)
{
    // 电 光 力 sort by their code-page bytes (pinyin dian, guang, li), not by code point.
    const char* ordered[] = {"1章", "A力学", "a声学", "b", "B电学", "电学", "光学", "力学", "力学二"};
    for (size_t i = 0; i + 1 < std::size(ordered); ++i) {
        EXPECT_LT(jet::CompareChinese(QString::fromUtf8(ordered[i]), QString::fromUtf8(ordered[i + 1])), 0)
            << ordered[i] << " < " << ordered[i + 1];
        EXPECT_GT(jet::CompareChinese(QString::fromUtf8(ordered[i + 1]), QString::fromUtf8(ordered[i])), 0);
    }
    EXPECT_EQ(jet::CompareChinese(u"力学"_qs, u"力学"_qs), 0);
}

TEST(JetLike, WildcardsAndCase)
{
    struct
    {
        const char *text, *pattern;
        bool match;
    } cases[] = {
        {"物体的运动状态", "%运动%", true},
        {"物体的运动状态", "*运动*", true},
        {"运动", "%运动%", true},
        {"物体的运动状态", "运动%", false},
        {"English question", "%QUESTION", true},
        {"abc", "a_c", true},
        {"abc", "a_", false},
        {"", "%", true},
        {"aXbXc", "%x%c", true},
        {"aXbXd", "%x%c", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(jet::Like(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.match)
            << c.text << " LIKE " << c.pattern;
}

TEST(SqlQuote, TextAndNumbers)
{
    EXPECT_EQ(sql::text(u"O'Brien"_qs), u"'O''Brien'"_qs);
    EXPECT_EQ(sql::text(u""_qs), u"''"_qs);
    EXPECT_EQ(sql::text(QStringLiteral("a") + QChar(0) + u"b"_qs), u"'ab'"_qs);
    struct
    {
        const char *in, *out;
    } numbers[] = {{"12", "12"},      {"12abc", "12"}, {"abc", "0"}, {"", "0"},
                   {"1 or 1=1", "1"}, {" 3.5", "3.5"}, {"-7", "-7"}};
    for (const auto& n : numbers)
        EXPECT_EQ(sql::number(QString::fromUtf8(n.in)).toStdString(), n.out) << n.in;
    EXPECT_EQ(sql::number(qint64(1) << 40), u"1099511627776"_qs);
    EXPECT_EQ(sql::number(2.0), u"2"_qs);
}

} // namespace
