#include "platform/win/sound.h"

#include <QFile>

#include <pulse/error.h>
#include <pulse/simple.h>

#include <cstring>
#include <thread>

namespace win {

namespace {

struct Wav
{
    pa_sample_spec sampleFormat{};
    QByteArray pcm;
};

quint32 le32(const char* p)
{
    return static_cast<quint8>(p[0]) | static_cast<quint8>(p[1]) << 8 | static_cast<quint8>(p[2]) << 16 |
           static_cast<quint32>(static_cast<quint8>(p[3])) << 24;
}

quint16 le16(const char* p)
{
    return static_cast<quint16>(static_cast<quint8>(p[0]) | static_cast<quint8>(p[1]) << 8);
}

// Reads a PCM WAV file (8- or 16-bit, any rate, mono or stereo).
bool parseWav(const QByteArray& data, Wav& out)
{
    if (data.size() < 12 || std::memcmp(data.constData(), "RIFF", 4) != 0 ||
        std::memcmp(data.constData() + 8, "WAVE", 4) != 0)
        return false;
    bool haveFmt = false;
    qsizetype pos = 12;
    while (pos + 8 <= data.size()) {
        const char* h = data.constData() + pos;
        const quint32 size = le32(h + 4);
        const qsizetype body = pos + 8;
        if (size > static_cast<quint32>(data.size() - body))
            return false;
        if (std::memcmp(h, "fmt ", 4) == 0 && size >= 16) {
            const quint16 format = le16(h + 8);
            const quint16 channels = le16(h + 10);
            const quint32 rate = le32(h + 12);
            const quint16 bits = le16(h + 22);
            if (format != 1 || channels < 1 || channels > 2 || rate < 1000 || rate > 192000 ||
                (bits != 8 && bits != 16))
                return false;
            out.sampleFormat.format = bits == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE;
            out.sampleFormat.channels = static_cast<uint8_t>(channels);
            out.sampleFormat.rate = rate;
            haveFmt = true;
        } else if (std::memcmp(h, "data", 4) == 0 && haveFmt) {
            out.pcm = data.mid(body, size);
            return !out.pcm.isEmpty();
        }
        pos = body + size + (size & 1);
    }
    return false;
}

} // namespace

bool PlaySoundAsync(const QString& wavFile)
{
    QFile f(wavFile);
    if (!f.open(QIODevice::ReadOnly) || f.size() > 64 * 1024 * 1024)
        return false;
    Wav wav;
    if (!parseWav(f.readAll(), wav))
        return false;
    std::thread([wav = std::move(wav)] {
        int error = 0;
        pa_simple* s = pa_simple_new(nullptr, "Quilmo", PA_STREAM_PLAYBACK, nullptr, "sound",
                                     &wav.sampleFormat, nullptr, nullptr, &error);
        if (!s)
            return; // no sound server: silent
        pa_simple_write(s, wav.pcm.constData(), static_cast<size_t>(wav.pcm.size()), &error);
        pa_simple_drain(s, &error);
        pa_simple_free(s);
    }).detach();
    return true;
}

} // namespace win
