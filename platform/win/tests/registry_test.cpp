#include "platform/win/registry.h"
#include "tests/harness/harness.h"

#include <QDir>
#include <QFile>

using namespace win::reg;

using Registry = qbtest::ProgramFolderTest;

TEST_F(Registry, ValuesRoundTripPerHive)
{
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Software\\QuilmoTk"));
    ASSERT_TRUE(SetValue(HKEY_CURRENT_USER, "Software\\QuilmoTk", "m_DATA", "30"));
    ASSERT_TRUE(SetValue(HKEY_CURRENT_USER, "Software\\QuilmoTk", "试卷名", "期中考试"));
    ASSERT_TRUE(SetValue(HKEY_LOCAL_MACHINE, "Software\\QuilmoTk", "m_DATA", "7"));
    EXPECT_EQ(GetValue(HKEY_CURRENT_USER, "software\\quilmotk", "M_DATA"), "30");
    EXPECT_EQ(GetValue(HKEY_CURRENT_USER, "Software/QuilmoTk", "试卷名"), "期中考试");
    EXPECT_EQ(GetValue(HKEY_LOCAL_MACHINE, "Software\\QuilmoTk", "m_DATA"), "7");
    EXPECT_EQ(GetValue(HKEY_CURRENT_USER, "Software\\QuilmoTk", "none", "dflt"), "dflt");
    EXPECT_FALSE(QueryValue(HKEY_CURRENT_USER, "Software\\QuilmoTk", "").has_value());
    ASSERT_TRUE(SetValue(HKEY_CURRENT_USER, "Software\\QuilmoTk", "", "default"));
    EXPECT_EQ(GetValue(HKEY_CURRENT_USER, "Software\\QuilmoTk", ""), "default");
    EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, "Software\\QuilmoTk").size(), 3);
}

TEST_F(Registry, ReadingCreatesNothing)
{
    EXPECT_EQ(GetValue(HKEY_CURRENT_USER, "Software\\QuilmoTk\\sub", "x", "d"), "d");
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Software"));
    EXPECT_FALSE(QFile::exists(rootPath() + "/registry/HKEY_CURRENT_USER.json"));
}

TEST_F(Registry, KeysCreateAndDeleteWithTheirSubtree)
{
    ASSERT_TRUE(CreateKey(HKEY_CURRENT_USER, "A\\B\\C"));
    ASSERT_TRUE(SetValue(HKEY_CURRENT_USER, "A\\B\\C", "v", "1"));
    ASSERT_TRUE(SetValue(HKEY_CURRENT_USER, "A\\D", "v", "2"));
    EXPECT_EQ(SubKeys(HKEY_CURRENT_USER, "a"), (QStringList{"B", "D"}));
    ASSERT_TRUE(DeleteKey(HKEY_CURRENT_USER, "a\\b"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "A\\B\\C"));
    EXPECT_EQ(GetValue(HKEY_CURRENT_USER, "A\\D", "v"), "2");
    EXPECT_FALSE(DeleteKey(HKEY_CURRENT_USER, "A\\B"));
    EXPECT_TRUE(DeleteValue(HKEY_CURRENT_USER, "A\\D", "V"));
    EXPECT_FALSE(DeleteValue(HKEY_CURRENT_USER, "A\\D", "v"));
}

TEST_F(Registry, MalformedOrHugeHiveReadsAsEmptyAndIsNotFatal)
{
    QDir().mkpath(rootPath() + "/registry");
    const QString file = rootPath() + "/registry/HKEY_CURRENT_USER.json";
    QByteArray binary(8192, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<char>(i * 37);
    for (const QByteArray& bytes :
         {binary, QByteArray("{\"k\": [1,2,3]}"), QByteArray("{\"k\":{\"A\":{\"v\":{\"x\":5}}}}"),
          QByteArray("[") + QByteArray(1 << 20, '[')}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        EXPECT_EQ(GetValue(HKEY_CURRENT_USER, "A", "x", "d"), "d");
        SubKeys(HKEY_CURRENT_USER, "A");
    }
    ASSERT_TRUE(SetValue(HKEY_CURRENT_USER, "A", "x", "1"));
    EXPECT_EQ(GetValue(HKEY_CURRENT_USER, "A", "x"), "1");
}

TEST_F(Registry, SettingsStoreUsesTheVbKey)
{
    ASSERT_TRUE(SaveSetting("QuilmoTK", "窗口", "宽", "800"));
    EXPECT_EQ(GetSetting("quilmotk", "窗口", "宽"), "800");
    EXPECT_EQ(GetValue(HKEY_CURRENT_USER, "Software\\VB and VBA Program Settings\\QuilmoTK\\窗口", "宽"),
              "800");
}
