#include "platform/win/vb.h"

#include <gtest/gtest.h>

using namespace vb;

TEST(Vb, Val)
{
    struct Case
    {
        const char* in;
        double out;
    } cases[] = {
        {"", 0},        {"12", 12}, {"  12abc", 12}, {"1 2 3", 123}, {"-3.5e2x", -350},
        {"3.5.6", 3.5}, {"abc", 0}, {"&H1F", 31},    {"&HFFFF", -1}, {"&H10000", 65536},
        {"&O17", 15},   {"+7", 7},  {"2.5分", 2.5},  {".5", 0.5},    {"1e", 1},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.in)), c.out) << c.in;
}

TEST(Vb, IsNumeric)
{
    for (const char* yes : {"1", " 1 ", "-2.5", "1e3", "1,000", "&H1F", "+.5"})
        EXPECT_TRUE(IsNumeric(yes)) << yes;
    for (const char* no : {"", " ", "abc", "1a", "1e", ".", "--1", "一"})
        EXPECT_FALSE(IsNumeric(QString::fromUtf8(no))) << no;
}

TEST(Vb, CIntRoundsHalfToEvenAndChecksRange)
{
    struct Case
    {
        double in;
        int out;
        bool ok;
    } cases[] = {
        {0.5, 0, true},         {1.5, 2, true},     {2.5, 2, true},         {-1.5, -2, true},
        {-2.5, -2, true},       {2.6, 3, true},     {32767.4, 32767, true}, {32767.5, 0, false},
        {-32768, -32768, true}, {-32769, 0, false}, {1e300, 0, false},
    };
    for (const auto& c : cases) {
        bool ok = !c.ok;
        EXPECT_EQ(CInt(c.in, &ok), c.out) << c.in;
        EXPECT_EQ(ok, c.ok) << c.in;
    }
    bool ok = false;
    EXPECT_EQ(CLng(100000.5, &ok), 100000);
    EXPECT_TRUE(ok);
    EXPECT_EQ(CLng(3e9, &ok), 0);
    EXPECT_FALSE(ok);
}

TEST(Vb, StringFunctionsAreOneBased)
{
    const QString s = "初中物理ab";
    EXPECT_EQ(Mid(s, 1, 2), "初中");
    EXPECT_EQ(Mid(s, 3), "物理ab");
    EXPECT_EQ(Mid(s, 6, 5), "b");
    EXPECT_EQ(Mid(s, 9, 1), "");
    EXPECT_EQ(Mid(s, 2, 0), "");
    EXPECT_EQ(Left(s, 2), "初中");
    EXPECT_EQ(Left(s, 99), s);
    EXPECT_EQ(Right(s, 2), "ab");
    EXPECT_EQ(Right(s, -1), "");
    EXPECT_EQ(InStr(s, "物"), 3);
    EXPECT_EQ(InStr(s, "物", 4), 0);
    EXPECT_EQ(InStr(s, "x"), 0);
    EXPECT_EQ(InStr(s, "", 2), 2);
    EXPECT_EQ(InStr(s, "a", 99), 0);
    EXPECT_EQ(InStrRev("a.b.c", "."), 4);
    EXPECT_EQ(Len(QString::fromUtf8("a😀")), 3); // UTF-16 units, as VB counts
    EXPECT_EQ(Trim("  a b \t "), "a b \t");
    EXPECT_EQ(LTrim("  x "), "x ");
    EXPECT_EQ(RTrim("  x "), "  x");
    EXPECT_EQ(UCase("abc中"), "ABC中");
}

TEST(Vb, Dates)
{
    EXPECT_EQ(DateDiffDays(QDate(2026, 12, 1), QDate(2026, 12, 31)), 30);
    EXPECT_EQ(DateDiffDays(QDate(2026, 12, 31), QDate(2026, 12, 1)), -30);
    EXPECT_EQ(DateDiffDays(QDate(2024, 2, 28), QDate(2024, 3, 1)), 2);
    EXPECT_EQ(FormatYMD(QDate(2026, 3, 5)), "2026年03月05日");
    EXPECT_EQ(LongDate(QDate(2026, 3, 5)), "2026年3月5日");
    EXPECT_EQ(ShortDate(QDate(2026, 3, 5)), "2026/3/5");
    const double t = Timer();
    EXPECT_GE(t, 0);
    EXPECT_LT(t, 86400);
}
