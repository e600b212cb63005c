#include "platform/net/version.h"

#include <QFile>

#include <cstring>

namespace net {

namespace {

constexpr uint32_t kNoteType = 1;
constexpr char kNoteName[] = "Quilmo";
constexpr uint32_t kShtNote = 7;

class Bytes
{
public:
    Bytes(QFile& f, bool little) : f_(f), little_(little) {}
    bool read(qint64 at, void* out, qint64 n)
    {
        return f_.seek(at) && f_.read(static_cast<char*>(out), n) == n;
    }
    std::optional<uint64_t> word(qint64 at, int size)
    {
        unsigned char b[8];
        if (size > 8 || !read(at, b, size))
            return std::nullopt;
        uint64_t v = 0;
        for (int i = 0; i < size; ++i)
            v |= uint64_t(b[little_ ? i : size - 1 - i]) << (8 * i);
        return v;
    }

private:
    QFile& f_;
    bool little_;
};

constexpr uint64_t align4(uint64_t n)
{
    return (n + 3) & ~uint64_t(3);
}

} // namespace

std::optional<FileVersion> GetFileVersionInfo(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    unsigned char ident[16];
    if (f.read(reinterpret_cast<char*>(ident), 16) != 16 || std::memcmp(ident,
                                                                        "\x7f"
                                                                        "ELF",
                                                                        4) != 0)
        return std::nullopt;
    const bool is64 = ident[4] == 2;
    if (ident[4] != 1 && !is64)
        return std::nullopt;
    if (ident[5] != 1 && ident[5] != 2)
        return std::nullopt;
    Bytes b(f, ident[5] == 1);
    const int addr = is64 ? 8 : 4;
    const auto shoff = b.word(is64 ? 0x28 : 0x20, addr);
    const auto shentsize = b.word(is64 ? 0x3A : 0x2E, 2);
    const auto shnum = b.word(is64 ? 0x3C : 0x30, 2);
    if (!shoff || !shentsize || !shnum || *shentsize < uint64_t(is64 ? 0x40 : 0x28))
        return std::nullopt;
    const qint64 size = f.size();
    if (*shoff > uint64_t(size) || *shnum * *shentsize > uint64_t(size) - *shoff)
        return std::nullopt;
    for (uint64_t i = 0; i < *shnum; ++i) {
        const qint64 sh = qint64(*shoff + i * *shentsize);
        const auto type = b.word(sh + 4, 4);
        const auto offset = b.word(sh + (is64 ? 0x18 : 0x10), addr);
        const auto length = b.word(sh + (is64 ? 0x20 : 0x14), addr);
        if (!type || *type != kShtNote || !offset || !length || *offset > uint64_t(size) ||
            *length > uint64_t(size) - *offset)
            continue;
        // The notes of the section, one after another, each padded to four bytes.
        uint64_t at = *offset;
        const uint64_t end = *offset + *length;
        while (at + 12 <= end) {
            const auto namesz = b.word(qint64(at), 4), descsz = b.word(qint64(at) + 4, 4),
                       ntype = b.word(qint64(at) + 8, 4);
            if (!namesz || !descsz || !ntype)
                break;
            const uint64_t name = at + 12, desc = name + align4(*namesz);
            if (desc > end || *descsz > end - desc)
                break;
            if (*ntype == kNoteType && *namesz == sizeof kNoteName && *descsz == 8) {
                char n[sizeof kNoteName];
                if (b.read(qint64(name), n, sizeof n) && std::memcmp(n, kNoteName, sizeof n) == 0) {
                    FileVersion v;
                    v.offset = qint64(desc);
                    for (int p = 0; p < 4; ++p) {
                        const auto w = b.word(qint64(desc) + 2 * p, 2);
                        if (!w)
                            return std::nullopt;
                        v.part[p] = uint16_t(*w);
                    }
                    return v;
                }
            }
            at = desc + align4(*descsz);
        }
    }
    return std::nullopt;
}

QString VersionDigits(const FileVersion& v)
{
    QString s;
    for (uint16_t p : v.part)
        s += QString::number(static_cast<int16_t>(p));
    return s;
}

} // namespace net
