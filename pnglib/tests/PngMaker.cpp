#include "pnglib/tests/PngMaker.h"

#include <png.h>
#include <random>
#include <stdexcept>
#include <zlib.h>

namespace qlmtest {
namespace {

int Channels(int ct)
{
    return ct == 2 ? 3 : ct == 4 ? 2 : ct == 6 ? 4 : 1;
}

void WriteFn(png_structp p, png_bytep data, png_size_t n)
{
    static_cast<QByteArray*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), qsizetype(n));
}
void FlushFn(png_structp) {}

struct Reader
{
    const QByteArray* in;
    qsizetype pos = 0;
};
void ReadFn(png_structp p, png_bytep data, png_size_t n)
{
    auto* r = static_cast<Reader*>(png_get_io_ptr(p));
    if (r->pos + qsizetype(n) > r->in->size())
        png_error(p, "read past end");
    memcpy(data, r->in->constData() + r->pos, n);
    r->pos += qsizetype(n);
}
void ErrorFn(png_structp, png_const_charp msg)
{
    throw std::runtime_error(msg);
}
void WarnFn(png_structp, png_const_charp) {}

} // namespace

QByteArray MakePng(PngParams& s)
{
    const int c = Channels(s.colorType);
    const size_t n = size_t(s.width) * s.height * c;
    if (s.samples.empty()) {
        std::mt19937 rng(s.seed);
        int maxv = (1 << s.depth) - 1;
        if (s.colorType == 3)
            maxv = int(s.palette.size() / 3) - 1;
        // Runs of equal pixels among noise, so that the encoder finds matches as well as literals.
        s.samples.resize(n);
        for (size_t i = 0; i < n; ++i)
            s.samples[i] =
                (i >= size_t(c) && rng() % 3 == 0) ? s.samples[i - c] : uint16_t(rng() % (maxv + 1));
    }
    QByteArray out;
    png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, ErrorFn, WarnFn);
    png_infop info = png_create_info_struct(p);
    png_set_write_fn(p, &out, WriteFn, FlushFn);
    png_set_IHDR(p, info, png_uint_32(s.width), png_uint_32(s.height), s.depth, s.colorType,
                 s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(p, s.compression);
    if (s.colorType == 3)
        png_set_PLTE(p, info, reinterpret_cast<png_const_colorp>(s.palette.data()),
                     int(s.palette.size() / 3));
    std::vector<uint8_t> trnsCopy = s.trns;
    png_write_info(p, info);
    // tRNS is written raw after PLTE so that any key, in range or not, reaches the file.
    if (!s.trns.empty())
        png_write_chunk(p, reinterpret_cast<png_const_bytep>("tRNS"), trnsCopy.data(), trnsCopy.size());
    const size_t rowBytes = (size_t(s.width) * c * s.depth + 7) / 8;
    std::vector<std::vector<uint8_t>> rows(size_t(s.height), std::vector<uint8_t>(rowBytes, 0));
    for (int y = 0; y < s.height; ++y) {
        auto& r = rows[size_t(y)];
        for (int i = 0; i < s.width * c; ++i) {
            const unsigned v = s.samples[size_t(y) * s.width * c + i];
            if (s.depth == 16) {
                r[2 * i] = uint8_t(v >> 8);
                r[2 * i + 1] = uint8_t(v);
            } else if (s.depth == 8) {
                r[i] = uint8_t(v);
            } else {
                const int bit = i * s.depth;
                r[bit / 8] |= uint8_t(v << (8 - s.depth - bit % 8));
            }
        }
    }
    std::vector<png_bytep> ptrs;
    for (auto& r : rows)
        ptrs.push_back(r.data());
    png_write_image(p, ptrs.data());
    png_write_end(p, nullptr);
    png_destroy_write_struct(&p, &info);
    return out;
}

std::vector<uint8_t> LibpngRgba(const QByteArray& png, int* wOut, int* hOut)
{
    Reader rd{&png};
    png_structp p = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, ErrorFn, WarnFn);
    png_infop info = png_create_info_struct(p);
    png_set_read_fn(p, &rd, ReadFn);
    png_read_info(p, info);
    png_set_expand(p);
    png_set_strip_16(p);
    png_set_gray_to_rgb(p);
    png_set_add_alpha(p, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(p);
    png_read_update_info(p, info);
    const int w = int(png_get_image_width(p, info)), h = int(png_get_image_height(p, info));
    std::vector<uint8_t> px(size_t(w) * h * 4);
    std::vector<png_bytep> rows;
    for (int y = 0; y < h; ++y)
        rows.push_back(px.data() + size_t(y) * w * 4);
    png_read_image(p, rows.data());
    png_read_end(p, nullptr);
    png_destroy_read_struct(&p, &info, nullptr);
    if (wOut)
        *wOut = w;
    if (hOut)
        *hOut = h;
    return px;
}

QByteArray Chunk(const char type[4], const QByteArray& data)
{
    QByteArray c(type, 4);
    c += data;
    QByteArray out;
    const uint32_t len = uint32_t(data.size());
    out.append(char(len >> 24)).append(char(len >> 16)).append(char(len >> 8)).append(char(len));
    out += c;
    const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(c.constData()), uInt(c.size())));
    out.append(char(crc >> 24)).append(char(crc >> 16)).append(char(crc >> 8)).append(char(crc));
    return out;
}

QByteArray Signature()
{
    return QByteArray("\x89PNG\r\n\x1a\n", 8);
}

QByteArray Ihdr(uint32_t w, uint32_t h, int depth, int colorType, int interlace)
{
    QByteArray d;
    for (uint32_t v : {w, h})
        d.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
    d.append(char(depth)).append(char(colorType)).append(char(0)).append(char(0)).append(char(interlace));
    return Chunk("IHDR", d);
}

QByteArray Zlib(const QByteArray& raw, int level)
{
    uLongf n = compressBound(uLong(raw.size()));
    QByteArray z(qsizetype(n), 0);
    compress2(reinterpret_cast<Bytef*>(z.data()), &n, reinterpret_cast<const Bytef*>(raw.constData()),
              uLong(raw.size()), level);
    z.resize(qsizetype(n));
    return z;
}

std::vector<RawChunk> Chunks(const QByteArray& png)
{
    std::vector<RawChunk> out;
    qsizetype pos = 8;
    while (pos + 12 <= png.size()) {
        const auto* b = reinterpret_cast<const uint8_t*>(png.constData() + pos);
        const qsizetype len = qsizetype((uint32_t(b[0]) << 24) | (b[1] << 16) | (b[2] << 8) | b[3]);
        out.push_back({png.mid(pos + 4, 4), png.mid(pos + 8, len)});
        pos += 12 + len;
    }
    return out;
}

QByteArray Join(const std::vector<RawChunk>& chunks)
{
    QByteArray out = Signature();
    for (const auto& c : chunks)
        out += Chunk(c.type.constData(), c.data);
    return out;
}

} // namespace qlmtest
