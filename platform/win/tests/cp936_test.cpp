#include "platform/win/cp936.h"

#include <gtest/gtest.h>

using namespace win;

TEST(Cp936, RoundTripsTextGbkHolds)
{
    for (const QString& s : {QString(""), QString("abc 123"), QString("初中物理"), QString("选择题：A、B。"),
                             QString("①②③ αβγ ＡＢＣ"), QString("mixed 中文 text")}) {
        EXPECT_EQ(FromCp936(ToCp936(s)), s) << s.toStdString();
    }
    EXPECT_EQ(ToCp936("中"), QByteArray("\xD6\xD0"));
    EXPECT_EQ(LenCp936("初中物理ab"), 10);
}

TEST(Cp936, CharactersGbkCannotHoldBecomeQuestionMarks)
{
    // An emoji (a surrogate pair) and a Thai letter: one '?' each, the rest kept.
    EXPECT_EQ(ToCp936(QString::fromUtf8("a😀b\u0E01c")), QByteArray("a?b?c"));
}

TEST(Cp936, InvalidBytesBecomeReplacementCharacters)
{
    struct Case
    {
        QByteArray in;
        QString out;
    } cases[] = {
        {QByteArray("\xFF"
                    "A"),
         QString(QChar(0xFFFD)) + "A"},
        {QByteArray("\xD6\xD0\x81"), QString("中") + QChar(0xFFFD)}, // lead byte cut off at the end
        {QByteArray("A\x80\x80"
                    "B",
                    4),
         QString("A") + QChar(0xFFFD) + QChar(0xFFFD) + "B"},
    };
    for (const auto& c : cases) {
        const QString got = FromCp936(c.in);
        EXPECT_EQ(got.size(), c.out.size()) << c.in.toHex().toStdString();
        EXPECT_TRUE(got.endsWith(c.out.right(1)));
        EXPECT_TRUE(got.startsWith(c.out.left(1)));
    }
}
