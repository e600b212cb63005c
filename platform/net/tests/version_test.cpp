#include "platform/net/version.h"
#include "tests/harness/harness.h"

#include <QFile>
#include <QTemporaryDir>

using namespace net;

TEST(FileVersion, ReadsTheRecordTheBuildWrote)
{
    const auto v = GetFileVersionInfo(QB_VERSIONED_FIXTURE);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->part, (std::array<uint16_t, 4>{3, 5, 0, 40000}));
    // A part above 32767 is written as the signed 16-bit number it is.
    EXPECT_EQ(VersionDigits(*v), "350-25536");
    FileVersion w;
    w.part = {3, 5, 0, 313};
    EXPECT_EQ(VersionDigits(w), "350313");
    w.part = {3, 10, 0, 1};
    EXPECT_EQ(VersionDigits(w), "31001");
}

TEST(FileVersion, UnknownWhereThereIsNoRecord)
{
    QTemporaryDir dir;
    const QByteArray program = qbtest::FileBytes(QB_VERSIONED_FIXTURE);
    ASSERT_FALSE(program.isEmpty());
    const auto v = GetFileVersionInfo(QB_VERSIONED_FIXTURE);
    ASSERT_TRUE(v);
    QByteArray otherName = program;
    otherName.replace(QByteArray("Quilmo\0", 7), QByteArray("Quilmx\0", 7));
    QByteArray badHeader = program;
    for (int i = 0x28; i < 0x30; ++i) // section headers past the end of the file
        badHeader[i] = char(0x7F);
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"text", "#!/bin/sh\necho hello\n"},
        {"cut before the sections", program.left(int(v->offset))},
        {"cut in the record", program.left(int(v->offset) + 3)},
        {"another note name", otherName},
        {"broken header", badHeader},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.path() + "/p";
        ASSERT_TRUE(qbtest::WriteBytes(path, c.bytes));
        EXPECT_FALSE(GetFileVersionInfo(path));
    }
    EXPECT_FALSE(GetFileVersionInfo(dir.path() + "/missing"));
}

TEST(FileVersion, ReadsThePartsWhereTheRecordSays)
{
    QTemporaryDir dir;
    QByteArray program = qbtest::FileBytes(QB_VERSIONED_FIXTURE);
    const auto v = GetFileVersionInfo(QB_VERSIONED_FIXTURE);
    ASSERT_TRUE(v);
    const uint16_t parts[4] = {3, 10, 0, 1};
    program.replace(int(v->offset), 8, QByteArray(reinterpret_cast<const char*>(parts), 8));
    ASSERT_TRUE(qbtest::WriteBytes(dir.path() + "/p", program));
    const auto w = GetFileVersionInfo(dir.path() + "/p");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->part, (std::array<uint16_t, 4>{3, 10, 0, 1}));
}
