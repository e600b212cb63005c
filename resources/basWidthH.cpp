#include "resources/basWidthH.h"

#include <QFile>

namespace basWidthH {

std::optional<int16_t> BytePairValue(uint8_t lo, uint8_t hi)
{
    if (hi >= 128)
        return std::nullopt;
    return static_cast<int16_t>(hi * 256 + lo);
}

namespace {

// The file's bytes by 1-based position; a position beyond the end reads as 0.
class Bytes
{
public:
    explicit Bytes(QFile& f) : f_(f), size_(f.size()) {}
    qint64 size() const { return size_; }
    uint8_t at(qint64 pos)
    {
        if (pos < 1 || pos > size_)
            return 0;
        if (pos < start_ || pos >= start_ + buf_.size()) {
            start_ = pos;
            f_.seek(pos - 1);
            buf_ = f_.read(kChunk);
            if (buf_.isEmpty())
                return 0;
        }
        return static_cast<uint8_t>(buf_[int(pos - start_)]);
    }

private:
    static constexpr qint64 kChunk = 4096;
    QFile& f_;
    qint64 size_;
    qint64 start_ = 0;
    QByteArray buf_;
};

int PairOrZero(uint8_t lo, uint8_t hi)
{
    return BytePairValue(lo, hi).value_or(0);
}

} // namespace

QSize GetImageSize(const QString& ImageFile)
{
    QFile f(ImageFile);
    if (!f.open(QIODevice::ReadOnly))
        return QSize(0, 0);
    Bytes b(f);
    const uint8_t s[4] = {b.at(1), b.at(2), b.at(3), b.at(4)};
    int w = 0, h = 0;
    if (s[0] == 0x89 && s[1] == 'P' && s[2] == 'N' && s[3] == 'G') {
        w = PairOrZero(b.at(20), b.at(19));
        h = PairOrZero(b.at(24), b.at(23));
    } else if (s[0] == 'G' && s[1] == 'I' && s[2] == 'F' && s[3] == '8') {
        w = PairOrZero(b.at(7), b.at(8));
        h = PairOrZero(b.at(9), b.at(10));
    } else if (s[0] == 0xFF && s[1] == 0xD8 && s[2] == 0xFF) {
        // Markers are 0xFF followed by anything but 0xFF (fill bytes); a segment's length
        // counts its own two bytes, so each step moves forward even on a hostile length.
        qint64 p = 3;
        const qint64 len = b.size();
        while (p < len) {
            const uint8_t a = b.at(p), c = b.at(p + 1);
            ++p;
            if (a != 0xFF || c == 0xFF)
                continue;
            uint8_t m[8];
            for (int i = 0; i < 8; ++i)
                m[i] = b.at(p + i);
            if (m[0] >= 0xC0 && m[0] <= 0xC3) {
                h = PairOrZero(m[5], m[4]);
                w = PairOrZero(m[7], m[6]);
                break;
            }
            p += (m[1] * 256 + m[2]) + 1;
        }
    } else if (s[0] == 'B' && s[1] == 'M') {
        w = PairOrZero(b.at(19), b.at(20));
        h = PairOrZero(b.at(23), b.at(24));
    }
    return QSize(w, h);
}

} // namespace basWidthH
