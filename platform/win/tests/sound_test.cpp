#include "platform/win/sound.h"
#include "tests/harness/harness.h"

#include <QFile>

using Sound = qbtest::ProgramFolderTest;

namespace {

QByteArray wav(quint16 bits, quint32 dataBytes)
{
    auto le32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    auto le16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
    QByteArray fmt = le16(1) + le16(1) + le32(8000) + le32(8000 * bits / 8) + le16(bits / 8) + le16(bits);
    QByteArray body = "WAVE" + QByteArray("fmt ") + le32(16) + fmt + "data" + le32(dataBytes) +
                      QByteArray(static_cast<int>(dataBytes), '\x80');
    return "RIFF" + le32(static_cast<quint32>(body.size())) + body;
}

} // namespace

TEST_F(Sound, PlaysValidWavAndRefusesTheRest)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool ok;
    } cases[] = {
        {"good8.wav", wav(8, 800), true},           {"good16.wav", wav(16, 1600), true},
        {"bits24.wav", wav(24, 2400), false},       {"text.wav", QByteArray("not a sound"), false},
        {"cut.wav", wav(16, 1600).left(60), false}, {"empty.wav", QByteArray(), false},
    };
    for (const auto& c : cases) {
        QFile f(appPath() + "/" + c.name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        EXPECT_EQ(win::PlaySoundAsync(f.fileName()), c.ok) << c.name;
    }
    EXPECT_FALSE(win::PlaySoundAsync(appPath() + "/missing.wav"));
}
