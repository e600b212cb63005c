#include "platform/win/cp936.h"
#include "platform/win/profile.h"
#include "tests/harness/harness.h"

#include <QFile>

using namespace win;

namespace {

class Profile : public qbtest::ProgramFolderTest
{
protected:
    QString ini() const { return appPath() + "/t.ini"; }
    void writeRaw(const QByteArray& bytes)
    {
        QFile f(ini());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray readRaw() const
    {
        QFile f(ini());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(Profile, ReadsWithWindowsRules)
{
    writeRaw(ToCp936("; 注释\r\n[试卷]\r\n试卷名 = 期中考试  \r\n  答案标志=\"【答案】\"\r\n"
                     "[Empty]\r\n[自动拖放]\r\n文档分离符=###\r\nnoequals\r\n"));
    struct Case
    {
        const char* section;
        const char* key;
        const char* expect;
    } cases[] = {
        {"试卷", "试卷名", "期中考试"},                        // blanks around value trimmed
        {"试卷", "答案标志", "【答案】"},                      // one pair of quotes dropped
        {"自动拖放", "文档分离符", "###"}, {"AUTO", "x", "0"}, // missing section: the default
        {"试卷", "missing", "0"},                              // missing key: the default
        {"empty", "试卷名", "0"},                              // key of another section not found
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetPrivateProfileString(c.section, c.key, "0", ini()), QString(c.expect))
            << c.section << c.key;
    EXPECT_EQ(GetProfileSections(ini()), (QStringList{"试卷", "Empty", "自动拖放"}));
    EXPECT_EQ(GetProfileKeys("试卷", ini()), (QStringList{"试卷名", "答案标志"}));
}

TEST_F(Profile, NamesCompareIgnoringCase)
{
    writeRaw("[Main]\nKey=v\n");
    EXPECT_EQ(GetPrivateProfileString("MAIN", "kEY", "0", ini()), "v");
    ASSERT_TRUE(WritePrivateProfileString("main", "KEY", "w", ini()));
    EXPECT_EQ(readRaw(), QByteArray("[Main]\nKEY=w\n")); // replaced in place, line endings kept
}

TEST_F(Profile, WriteCreatesFileAndSectionAndKeepsOtherLines)
{
    ASSERT_TRUE(WritePrivateProfileString("试卷", "试卷名", "单元测验", ini()));
    ASSERT_TRUE(WritePrivateProfileString("试卷", "试卷头", "第一章", ini()));
    ASSERT_TRUE(WritePrivateProfileString("其他", "a", "1", ini()));
    ASSERT_TRUE(WritePrivateProfileString("试卷", "答案标志", "【答案】", ini()));
    EXPECT_EQ(FromCp936(readRaw()),
              "[试卷]\r\n试卷名=单元测验\r\n试卷头=第一章\r\n答案标志=【答案】\r\n[其他]\r\na=1\r\n");
    EXPECT_EQ(GetPrivateProfileString("试卷", "试卷头", "0", appPath() + "\\t.ini"), "第一章");
}

TEST_F(Profile, DeletesKeysAndSections)
{
    writeRaw("[a]\nx=1\ny=2\n[b]\nz=3\n[c]\nw=4\n");
    ASSERT_TRUE(DeleteProfileKey("a", "X", ini()));
    ASSERT_TRUE(DeleteProfileSection("B", ini()));
    ASSERT_TRUE(DeleteProfileKey("nosuch", "x", ini()));
    EXPECT_EQ(readRaw(), QByteArray("[a]\ny=2\n[c]\nw=4\n"));
    EXPECT_EQ(GetProfileSections(ini()), (QStringList{"a", "c"}));
}

TEST_F(Profile, BadFilesGiveDefaults)
{
    QByteArray binary(4096, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<char>((i * 131) & 0xFF);
    const QByteArray longLine = "[s]\nk=" + QByteArray(1 << 20, 'x') + "\n";
    for (const QByteArray& bytes :
         {binary, longLine, QByteArray("no sections at all\nk=v\n"), QByteArray()}) {
        writeRaw(bytes);
        EXPECT_EQ(GetPrivateProfileString("试卷", "k", "0", ini()), "0");
        GetProfileSections(ini());
        GetProfileKeys("s", ini());
    }
    EXPECT_EQ(GetPrivateProfileString("s", "k", "0", ini()), "0");
    EXPECT_EQ(GetPrivateProfileString("s", "k", "0", appPath() + "/missing.ini"), "0");
    writeRaw(longLine);
    EXPECT_EQ(GetPrivateProfileString("s", "k", "0", ini()).size(), 1 << 20);
}

TEST_F(Profile, WriteLeavesNoTemporaryFiles)
{
    ASSERT_TRUE(WritePrivateProfileString("s", "k", "v", ini()));
    QDir dir(appPath());
    EXPECT_EQ(dir.entryList({"t.ini*"}, QDir::Files | QDir::Hidden), QStringList{"t.ini"});
}
