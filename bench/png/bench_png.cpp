// The image library's whole load against libpng, libspng and stb_image, and its inflate
// against zlib and libdeflate, on the same files in the same run, repeated and interleaved.
// Prints what each side does and the ratio (ours / reference time) of every pair at the end.
#include "bench/ratio.h"
#include "pnglib/Inflate.h"
#include "pnglib/LoadPNGCore.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <libdeflate.h>
#include <png.h>
#include <random>
#include <spng.h>
#include <string>
#include <vector>
#include <zlib.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace {

// The colour a palette image with transparency is blended onto when there is no background.
constexpr int32_t kBlendColour = 0x336699;

struct Kind
{
    const char* name;
    int w, h, colorType, depth;
    bool interlaced = false, trns = false;
};

constexpr Kind kKinds[] = {
    {"rgba8_photo_2048", 2048, 2048, 6, 8},
    {"rgb8_1024", 1024, 1024, 2, 8},
    {"gray8_1024", 1024, 1024, 0, 8},
    {"gray_alpha8_1024", 1024, 1024, 4, 8},
    {"rgba8_interlaced_1024", 1024, 1024, 6, 8, true},
    {"rgb16_1024", 1024, 1024, 2, 16},
    {"rgba16_1024", 1024, 1024, 6, 16},
    {"gray16_1024", 1024, 1024, 0, 16},
    {"palette8_trns_1024", 1024, 1024, 3, 8, false, true},
    {"palette4_1024", 1024, 1024, 3, 4},
    {"palette2_1024", 1024, 1024, 3, 2},
    {"palette1_1024", 1024, 1024, 3, 1},
    {"gray4_1024", 1024, 1024, 0, 4},
    {"gray2_1024", 1024, 1024, 0, 2},
    {"gray1_1024", 1024, 1024, 0, 1},
    {"icon_rgba8_110", 110, 110, 6, 8},
    {"icon_rgba8_60", 60, 60, 6, 8},
    {"icon_palette4_16", 16, 16, 3, 4},
};

struct Image
{
    Kind kind;
    std::vector<uint8_t> file;
    std::vector<uint8_t> zlibStream; // the joined IDAT data
    size_t rawSize = 0;
};

void WriteFn(png_structp p, png_bytep d, png_size_t n)
{
    auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
    v->insert(v->end(), d, d + n);
}
void FlushFn(png_structp) {}

// Photo-like content: smooth shapes, gradients and a little noise, 0 to 1.
double Photo(int x, int y, int c, std::mt19937& rng)
{
    const double v = 128 + 60 * std::sin(x * 0.013 + c) * std::cos(y * 0.007 - c) +
                     40 * std::sin((x + y) * 0.031) + double(int(rng() % 9) - 4);
    return std::clamp(v, 0.0, 255.0) / 255.0;
}

Image Make(const Kind& k)
{
    std::mt19937 rng(11);
    const int channels = k.colorType == 6 ? 4 : k.colorType == 2 ? 3 : k.colorType == 4 ? 2 : 1;
    const bool alphaLast = k.colorType == 4 || k.colorType == 6;
    const int maxv = (1 << k.depth) - 1;
    const size_t rowBytes = (size_t(k.w) * size_t(channels * k.depth) + 7) / 8;
    std::vector<std::vector<uint8_t>> rows(size_t(k.h), std::vector<uint8_t>(rowBytes, 0));
    for (int y = 0; y < k.h; ++y)
        for (int x = 0; x < k.w; ++x)
            for (int c = 0; c < channels; ++c) {
                double f = Photo(x, y, c, rng);
                if (alphaLast && c == channels - 1)
                    f = std::clamp(1.0 - std::hypot(x - k.w / 2.0, y - k.h / 2.0) / (0.8 * k.w), 0.0, 1.0);
                const unsigned v = unsigned(std::lround(f * maxv));
                uint8_t* r = rows[size_t(y)].data();
                const size_t s = size_t(x) * size_t(channels) + size_t(c); // sample index
                if (k.depth == 16) {
                    r[2 * s] = uint8_t(v >> 8);
                    r[2 * s + 1] = uint8_t(v);
                } else if (k.depth == 8) {
                    r[s] = uint8_t(v);
                } else {
                    const size_t bit = s * size_t(k.depth);
                    r[bit / 8] |= uint8_t(v << (8 - k.depth - bit % 8));
                }
            }
    Image img;
    img.kind = k;
    png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(p);
    png_set_write_fn(p, &img.file, WriteFn, FlushFn);
    png_set_IHDR(p, info, png_uint_32(k.w), png_uint_32(k.h), k.depth, k.colorType,
                 k.interlaced ? PNG_INTERLACE_ADAM7 : 0, 0, 0);
    if (k.colorType == 3) {
        png_color pal[256];
        png_byte trns[256];
        for (int i = 0; i <= maxv; ++i) {
            const int v = i * 255 / maxv;
            pal[i] = {png_byte(v), png_byte(255 - v), png_byte(v / 2)};
            trns[i] = png_byte(i * 17);
        }
        png_set_PLTE(p, info, pal, maxv + 1);
        if (k.trns)
            png_set_tRNS(p, info, trns, maxv + 1, nullptr);
    }
    png_write_info(p, info);
    std::vector<png_bytep> ptrs;
    for (auto& r : rows)
        ptrs.push_back(r.data());
    png_write_image(p, ptrs.data());
    png_write_end(p, nullptr);
    png_destroy_write_struct(&p, &info);
    for (size_t pos = 8; pos + 12 <= img.file.size();) {
        const uint8_t* b = img.file.data() + pos;
        const size_t len = (size_t(b[0]) << 24) | (b[1] << 16) | (b[2] << 8) | b[3];
        if (std::memcmp(b + 4, "IDAT", 4) == 0)
            img.zlibStream.insert(img.zlibStream.end(), b + 8, b + 8 + len);
        pos += 12 + len;
    }
    uLongf n = uLongf(size_t(k.w) * size_t(k.h) * 8 + 100000);
    std::vector<uint8_t> out(n);
    uncompress(out.data(), &n, img.zlibStream.data(), uLong(img.zlibStream.size()));
    img.rawSize = n;
    return img;
}

const std::vector<Image>& Images()
{
    static const std::vector<Image> images = [] {
        std::vector<Image> v;
        for (const Kind& k : kKinds)
            v.push_back(Make(k));
        return v;
    }();
    return images;
}

// The references' background step, with the formula ours uses: R,G,B,A onto one colour, to R,G,B.
void BlendOntoColour(const uint8_t* rgba, size_t pixels, int32_t colour, uint8_t* rgb)
{
    const unsigned br = colour & 0xFF, bg = (colour >> 8) & 0xFF, bb = (colour >> 16) & 0xFF;
    for (size_t i = 0; i < pixels; ++i, rgba += 4, rgb += 3) {
        const unsigned a = rgba[3], na = 255 - a;
        rgb[0] = uint8_t((rgba[0] * a + br * na + 255) >> 8);
        rgb[1] = uint8_t((rgba[1] * a + bg * na + 255) >> 8);
        rgb[2] = uint8_t((rgba[2] * a + bb * na + 255) >> 8);
    }
}

void Ours(benchmark::State& st, size_t i)
{
    const Image& img = Images()[i];
    qlm::LoadPNGCore png;
    png.SetAlpha(false); // alpha images as decoded; palette images with tRNS are still blended
    png.SetOwnBkgndColor(true, kBlendColour);
    for (auto _ : st) {
        png.OpenPNGfromBytes(img.file.data(), img.file.size());
        benchmark::DoNotOptimize(png.drawn().rows.data());
    }
    if (png.lastError())
        st.SkipWithError(png.lastError());
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(img.rawSize));
}

struct Reader
{
    const std::vector<uint8_t>* in;
    size_t pos;
};
void ReadFn(png_structp p, png_bytep d, png_size_t n)
{
    auto* r = static_cast<Reader*>(png_get_io_ptr(p));
    if (r->pos + n > r->in->size())
        png_error(p, "read past the end");
    std::memcpy(d, r->in->data() + r->pos, n);
    r->pos += n;
}

// libpng with its default checks (CRCs of every chunk, the zlib check value), asked for what
// ours gives: 8-bit samples, B,G,R order, gray with alpha as B,G,R,A, 2-bit samples one to a
// byte, palette images with tRNS expanded and blended onto the colour; 1- and 4-bit as they are.
void Libpng(benchmark::State& st, size_t i)
{
    const Image& img = Images()[i];
    const Kind& k = img.kind;
    for (auto _ : st) {
        std::vector<uint8_t> pixels, blended;
        std::vector<png_bytep> rows;
        Reader rd{&img.file, 0};
        png_structp p = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(p);
        if (setjmp(png_jmpbuf(p))) {
            png_destroy_read_struct(&p, &info, nullptr);
            st.SkipWithError("libpng failed");
            break;
        }
        png_set_read_fn(p, &rd, ReadFn);
        png_read_info(p, info);
        if (k.depth == 16)
            png_set_strip_16(p);
        if (k.depth == 2)
            png_set_packing(p);
        if (k.colorType == 3 && k.trns)
            png_set_expand(p);
        if (k.colorType == 4)
            png_set_gray_to_rgb(p);
        if (k.colorType == 2 || k.colorType == 4 || k.colorType == 6)
            png_set_bgr(p);
        png_set_interlace_handling(p);
        png_read_update_info(p, info);
        const size_t rb = png_get_rowbytes(p, info), h = png_get_image_height(p, info);
        pixels.resize(rb * h);
        rows.resize(h);
        for (size_t y = 0; y < h; ++y)
            rows[y] = pixels.data() + y * rb;
        png_read_image(p, rows.data());
        png_read_end(p, nullptr);
        png_destroy_read_struct(&p, &info, nullptr);
        if (k.trns) {
            blended.resize(size_t(k.w) * size_t(k.h) * 3);
            BlendOntoColour(pixels.data(), size_t(k.w) * size_t(k.h), kBlendColour, blended.data());
        }
        benchmark::DoNotOptimize(pixels.data());
        benchmark::DoNotOptimize(blended.data());
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(img.rawSize));
}

// libspng's format for each kind: as close to ours as it offers.
int SpngFormat(const Kind& k)
{
    if (k.colorType == 3)
        return k.trns ? SPNG_FMT_RGBA8 : SPNG_FMT_PNG;
    if (k.colorType == 0)
        return k.depth == 8 ? SPNG_FMT_G8 : SPNG_FMT_PNG; // it cannot cut 16-bit gray to 8 bits
    if (k.colorType == 2)
        return SPNG_FMT_RGB8;
    return SPNG_FMT_RGBA8;
}

void Spng(benchmark::State& st, size_t i)
{
    const Image& img = Images()[i];
    const Kind& k = img.kind;
    const int fmt = SpngFormat(k);
    for (auto _ : st) {
        std::vector<uint8_t> pixels, blended;
        spng_ctx* ctx = spng_ctx_new(0); // CRC and check value errors fail the decode
        spng_set_png_buffer(ctx, img.file.data(), img.file.size());
        size_t size = 0;
        if (spng_decoded_image_size(ctx, fmt, &size) != 0) {
            spng_ctx_free(ctx);
            st.SkipWithError("libspng failed");
            break;
        }
        pixels.resize(size);
        const int r = spng_decode_image(ctx, pixels.data(), size, fmt, k.trns ? SPNG_DECODE_TRNS : 0);
        spng_ctx_free(ctx);
        if (r != 0) {
            st.SkipWithError(spng_strerror(r));
            break;
        }
        if (k.trns) {
            blended.resize(size_t(k.w) * size_t(k.h) * 3);
            BlendOntoColour(pixels.data(), size_t(k.w) * size_t(k.h), kBlendColour, blended.data());
        }
        benchmark::DoNotOptimize(pixels.data());
        benchmark::DoNotOptimize(blended.data());
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(img.rawSize));
}

// stb_image: always one byte per sample (low depths and palettes expanded, 16 bits cut to 8);
// it reads no chunk CRC.
void Stb(benchmark::State& st, size_t i)
{
    const Image& img = Images()[i];
    const Kind& k = img.kind;
    for (auto _ : st) {
        int w = 0, h = 0, n = 0;
        stbi_uc* px =
            stbi_load_from_memory(img.file.data(), int(img.file.size()), &w, &h, &n, k.trns ? 4 : 0);
        if (!px) {
            st.SkipWithError(stbi_failure_reason());
            break;
        }
        std::vector<uint8_t> blended;
        if (k.trns) {
            blended.resize(size_t(w) * size_t(h) * 3);
            BlendOntoColour(px, size_t(w) * size_t(h), kBlendColour, blended.data());
        }
        benchmark::DoNotOptimize(px);
        benchmark::DoNotOptimize(blended.data());
        stbi_image_free(px);
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(img.rawSize));
}

// Inflate of the joined image data, check value included, on every side; each side writes into
// a buffer made once before its loop and reused, as ours does with its output.
void OurInflate(benchmark::State& st, size_t i)
{
    const Image& img = Images()[i];
    qlm::Bytes out;
    for (auto _ : st) {
        const auto r = qlm::InflateZlib(img.zlibStream.data(), img.zlibStream.size(), img.rawSize, out);
        benchmark::DoNotOptimize(out.data());
        if (r.failed || out.size() != img.rawSize)
            st.SkipWithError("inflate failed");
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(img.rawSize));
}

void ZlibInflate(benchmark::State& st, size_t i)
{
    const Image& img = Images()[i];
    std::vector<uint8_t> out(img.rawSize);
    for (auto _ : st) {
        uLongf n = uLongf(out.size());
        if (uncompress(out.data(), &n, img.zlibStream.data(), uLong(img.zlibStream.size())) != Z_OK)
            st.SkipWithError("zlib failed");
        benchmark::DoNotOptimize(out.data());
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(img.rawSize));
}

void LibdeflateInflate(benchmark::State& st, size_t i)
{
    const Image& img = Images()[i];
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    std::vector<uint8_t> out(img.rawSize);
    for (auto _ : st) {
        size_t n = 0;
        if (libdeflate_zlib_decompress(d, img.zlibStream.data(), img.zlibStream.size(), out.data(),
                                       out.size(), &n) != LIBDEFLATE_SUCCESS)
            st.SkipWithError("libdeflate failed");
        benchmark::DoNotOptimize(out.data());
    }
    libdeflate_free_decompressor(d);
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(img.rawSize));
}

void PrintWhatEachSideDoes()
{
    std::printf(
        "\nWhat each side does, per image:\n"
        "  decode/ours     whole load from the file bytes: chunk walk with every CRC of the chunks it\n"
        "                  reads, inflate with the zlib check value, unfiltering, the bitmap (8-bit\n"
        "                  samples, B,G,R(,A), 2-bit samples one to a byte, 1- and 4-bit as stored);\n"
        "                  palette images with tRNS are blended onto a colour (24-bit result)\n"
        "  decode/libpng   libpng 1.6 with its default checks, transforms to the same output\n"
        "                  (strip_16, packing for 2-bit, gray_to_rgb, bgr, expand) and the same blend\n"
        "  decode/spng     libspng with its default checks, to RGB8/RGBA8/G8 or the stored format\n"
        "                  (16-bit gray stays 16-bit: less work than ours), the same blend\n"
        "  decode/stb      stb_image (no CRC checks), one byte per sample always, the same blend\n"
        "  inflate/*       the joined IDAT data into a buffer each side reuses, check value included\n\n");
}

void PrintRatios(const RatioReporter& rep)
{
    auto ratio = [&](const std::string& a, const std::string& b) {
        const double tb = rep.time(b);
        return tb > 0 ? rep.time(a) / tb : 0.0;
    };
    std::printf("%-24s %8s %8s %8s %8s %10s  %s\n", "image", "/libpng", "/spng", "/stb", "/zlib",
                "/libdeflate", "targets: /libpng <= 1.00, /libdeflate <= 1.50");
    int slow = 0;
    for (const Image& img : Images()) {
        const std::string n = img.kind.name;
        const double lp = ratio("decode/ours/" + n, "decode/libpng/" + n);
        const double sp = ratio("decode/ours/" + n, "decode/spng/" + n);
        const double sb = ratio("decode/ours/" + n, "decode/stb/" + n);
        const double zl = ratio("inflate/ours/" + n, "inflate/zlib/" + n);
        const double ld = ratio("inflate/ours/" + n, "inflate/libdeflate/" + n);
        const bool ok = lp <= 1.0 && ld <= 1.5;
        slow += !ok;
        std::printf("%-24s %8.2f %8.2f %8.2f %8.2f %10.2f  %s\n", n.c_str(), lp, sp, sb, zl, ld,
                    ok ? "ok" : "SLOW");
    }
    std::printf("%d of %zu kinds miss a target\n", slow, Images().size());
}

} // namespace

int main(int argc, char** argv)
{
    using Fn = void (*)(benchmark::State&, size_t);
    const std::pair<const char*, Fn> sides[] = {
        {"decode/ours/", Ours},
        {"decode/libpng/", Libpng},
        {"decode/spng/", Spng},
        {"decode/stb/", Stb},
        {"inflate/ours/", OurInflate},
        {"inflate/zlib/", ZlibInflate},
        {"inflate/libdeflate/", LibdeflateInflate},
    };
    for (size_t i = 0; i < Images().size(); ++i)
        for (const auto& [prefix, fn] : sides)
            benchmark::RegisterBenchmark((prefix + std::string(Images()[i].kind.name)).c_str(), fn, i)
                ->Unit(benchmark::kMicrosecond);
    // Repeated and interleaved by default, so load on the machine falls on every side alike;
    // flags given on the command line come later and win.
    std::vector<char*> args{argv[0], const_cast<char*>("--benchmark_repetitions=5"),
                            const_cast<char*>("--benchmark_enable_random_interleaving=true"),
                            const_cast<char*>("--benchmark_report_aggregates_only=true"),
                            const_cast<char*>("--benchmark_min_time=0.1")};
    args.insert(args.end(), argv + 1, argv + argc);
    int n = int(args.size());
    benchmark::Initialize(&n, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    PrintWhatEachSideDoes();
    PrintRatios(reporter);
    return 0;
}
