// The settings file and the program's registry key, through the engine.
#include "engine/tests/engine_fixture.h"
#include "platform/win/cp936.h"
#include "platform/win/registry.h"

#include <QFile>

using namespace enginetest;

namespace {

class EngineSettingsTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        engine = newEngine();
        ini = backslashed(dataPath() + "/sysFile.ini");
        QFile::remove(dataPath() + "/sysFile.ini");
    }
    void writeIni(const QByteArray& utf8Text)
    {
        QFile f(dataPath() + "/sysFile.ini");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(win::ToCp936(QString::fromUtf8(utf8Text)));
    }
    com::Ptr<_clsRegEx> engine;
    QString ini;
};

TEST_F(EngineSettingsTest, ReadIniGivesTheValueOrZero)
{
    const QString longLatin(700, 'x');
    const QString longChinese(400, QChar(0x4E2D)); // 800 bytes in the code page
    writeIni(
        "[试卷]\r\n试卷名=期中考试\r\n试卷头=\r\n答案标志=【答案】\r\n[长]\r\nlatin=" + longLatin.toUtf8() +
        "\r\nchinese=" + longChinese.toUtf8() + "\r\nmixed=a" + longChinese.toUtf8() + "\r\n");
    const struct
    {
        QString section, key, file, expected;
    } cases[] = {
        {"试卷", "试卷名", ini, "期中考试"},
        {"试卷", "答案标志", ini, "【答案】"},
        {"试卷", "试卷头", ini, ""},        // present but empty
        {"试卷", "没有", ini, "0"},         // key missing
        {"没有", "试卷名", ini, "0"},       // section missing
        {"试卷", "试卷名", ini + "x", "0"}, // file missing
        {"长", "latin", ini, longLatin.left(624)},
        {"长", "chinese", ini, longChinese.left(312)},
        {"长", "mixed", ini, "a" + longChinese.left(311)}, // a character is never split
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.section + "/" + c.key).toStdString());
        EXPECT_EQ(engine->ReadIni(c.section, c.key, c.file), c.expected);
    }
    EXPECT_FALSE(QFile::exists(dataPath() + "/sysFile.inix"));
}

TEST_F(EngineSettingsTest, WriteregCreatesAndReplaces)
{
    engine->Writereg("试卷", "试卷名", "期末", ini);
    ASSERT_TRUE(QFile::exists(dataPath() + "/sysFile.ini"));
    EXPECT_EQ(engine->ReadIni("试卷", "试卷名", ini), "期末");
    engine->Writereg("自动拖放", "文档分离符", "#", ini);
    engine->Writereg("试卷", "试卷头", "学号", ini);
    engine->Writereg("试卷", "试卷名", "第二次", ini);
    EXPECT_EQ(engine->ReadIni("试卷", "试卷名", ini), "第二次");
    EXPECT_EQ(engine->ReadIni("自动拖放", "文档分离符", ini), "#");
    QStringList keys;
    EXPECT_EQ(engine->GetSection("试卷", keys, ini), 2);
    EXPECT_EQ(keys, QStringList({"", "试卷名", "试卷头"})); // a replaced key keeps its place
    // The file is in the system code page.
    EXPECT_TRUE(fileBytes(dataPath() + "/sysFile.ini").contains(win::ToCp936("第二次")));
}

TEST_F(EngineSettingsTest, GetSectionListsKeysInFileOrder)
{
    writeIni("[幻灯]\r\nb=1\r\na=\r\n选择题:12=\r\n[空]\r\n[其他]\r\nx=1\r\n");
    const struct
    {
        const char* section;
        QStringList before, after;
        int count;
    } cases[] = {
        {"幻灯", {}, {"", "b", "a", "选择题:12"}, 3},
        {"幻灯", {"留", "1", "2", "3", "4", "5"}, {"留", "b", "a", "选择题:12"}, 3},
        {"幻灯", {"留"}, {"留", "b", "a", "选择题:12"}, 3},
        {"空", {"原", "样"}, {"原", "样"}, 0},
        {"没有", {"原", "样"}, {"原", "样"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        QStringList keys = c.before;
        EXPECT_EQ(engine->GetSection(c.section, keys, ini), c.count);
        EXPECT_EQ(keys, c.after);
    }
    QStringList keys{"旧"};
    engine->DelIniSec("幻灯", ini);
    EXPECT_EQ(engine->GetSection("幻灯", keys, ini), 0);
    EXPECT_EQ(keys, QStringList({"旧"}));
    EXPECT_EQ(engine->ReadIni("其他", "x", ini), "1");
    engine->DelIniSec("没有", ini); // a missing section is no error
    EXPECT_EQ(engine->ReadIni("其他", "x", ini), "1");
}

TEST_F(EngineSettingsTest, GetSectionStopsAtItsBuffer)
{
    // Each name takes 10 code-page bytes and its NUL; n names need 11n + 1 bytes of 2500.
    const struct
    {
        int keys;
        int expectedCount;
        QString lastKey;
    } cases[] = {
        {200, 200, "k00199中文"},
        {227, 227, "k00226中文"}, // 2498 bytes: fits
        {228, 228, "k"},          // the last name is cut short at byte 2498
        {250, 228, "k"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        QByteArray text = "[多]\r\n";
        for (int i = 0; i < c.keys; ++i)
            text += QString("k%1中文=\r\n").arg(i, 5, 10, QChar('0')).toUtf8();
        writeIni(text);
        QStringList keys;
        EXPECT_EQ(engine->GetSection("多", keys, ini), c.expectedCount);
        ASSERT_EQ(keys.size(), c.expectedCount + 1);
        EXPECT_EQ(keys.last(), c.lastKey);
        EXPECT_EQ(keys.value(1), "k00000中文");
    }
}

TEST_F(EngineSettingsTest, RegistryValuesRoundTripAndReadingCreatesNothing)
{
    using namespace win::reg;
    const QString key = "Software\\QuilmoTk";
    EXPECT_EQ(engine->GetString(key, "m_DATA", true), "");
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, key));
    EXPECT_EQ(engine->GetString("Software\\无此", "x", false), "");
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, "Software\\无此"));

    const QString longValue(300, 'v');
    const struct
    {
        const char* name;
        QString data, expected;
    } cases[] = {
        {"m_DATA", "30", "30"},
        {"chepz(1)", "1", "1"},
        {"TExtGx", "", ""},
        {"中文", "期中考试", "期中考试"},
        {"long", longValue, longValue.left(259)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine->SaveString(key, c.name, c.data);
        EXPECT_TRUE(QueryValue(HKEY_CURRENT_USER, key, c.name).has_value());
        EXPECT_EQ(engine->GetString(key, c.name, true), c.expected);
        EXPECT_EQ(engine->GetString(key, c.name), c.expected); // left out: the current user
        EXPECT_EQ(engine->GetString(key, c.name, false), "");  // not under the machine hive
    }
    engine->SaveString(key, "m_DATA", "45");
    EXPECT_EQ(engine->GetString(key, "m_DATA", true), "45");

    ASSERT_TRUE(SetValue(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\7z",
                         "", "/usr/bin/7z"));
    EXPECT_EQ(engine->GetString("Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\7z", "", false),
              "/usr/bin/7z");
}

} // namespace
