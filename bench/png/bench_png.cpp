// The image library's decoder and inflate against libpng and zlib, measured in the same run.
// Prints the ratio (ours / reference time) of every pair at the end.
#include "pnglib/Inflate.h"
#include "pnglib/LoadPNGCore.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <png.h>
#include <random>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

struct Image
{
    std::string name;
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

// Photo-like content: smooth shapes, gradients and a little noise.
uint8_t Photo(int x, int y, int c, std::mt19937& rng)
{
    const double v = 128 + 60 * std::sin(x * 0.013 + c) * std::cos(y * 0.007 - c) +
                     40 * std::sin((x + y) * 0.031) + double(int(rng() % 9) - 4);
    return uint8_t(std::clamp(v, 0.0, 255.0));
}

Image Make(const std::string& name, int w, int h, int ct, bool interlaced)
{
    std::mt19937 rng(11);
    const int c = ct == 6 ? 4 : ct == 2 ? 3 : 1;
    std::vector<std::vector<uint8_t>> rows(size_t(h), std::vector<uint8_t>(size_t(w) * c));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < c; ++k) {
                uint8_t v = Photo(x, y, k, rng);
                if (ct == 6 && k == 3)
                    v = uint8_t(std::clamp(255.0 - std::hypot(x - w / 2.0, y - h / 2.0) * 0.2, 0.0, 255.0));
                if (ct == 3)
                    v = uint8_t(v / 16); // 16 colours
                rows[size_t(y)][size_t(x) * c + k] = v;
            }
    Image img;
    img.name = name;
    png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(p);
    png_set_write_fn(p, &img.file, WriteFn, FlushFn);
    png_set_IHDR(p, info, png_uint_32(w), png_uint_32(h), 8, ct, interlaced ? PNG_INTERLACE_ADAM7 : 0, 0, 0);
    if (ct == 3) {
        png_color pal[16];
        png_byte trns[16];
        for (int i = 0; i < 16; ++i) {
            pal[i] = {png_byte(i * 16), png_byte(255 - i * 16), png_byte(i * 7)};
            trns[i] = png_byte(i * 17);
        }
        png_set_PLTE(p, info, pal, 16);
        png_set_tRNS(p, info, trns, 16, nullptr);
    }
    png_write_info(p, info);
    std::vector<png_bytep> ptrs;
    for (auto& r : rows)
        ptrs.push_back(r.data());
    png_write_image(p, ptrs.data());
    png_write_end(p, nullptr);
    png_destroy_write_struct(&p, &info);
    // Join the IDAT data.
    for (size_t pos = 8; pos + 12 <= img.file.size();) {
        const uint8_t* b = img.file.data() + pos;
        const size_t len = (size_t(b[0]) << 24) | (b[1] << 16) | (b[2] << 8) | b[3];
        if (std::memcmp(b + 4, "IDAT", 4) == 0)
            img.zlibStream.insert(img.zlibStream.end(), b + 8, b + 8 + len);
        pos += 12 + len;
    }
    uLongf n = uLongf(size_t(w) * h * c * 2 + 1000);
    std::vector<uint8_t> out(n);
    uncompress(out.data(), &n, img.zlibStream.data(), uLong(img.zlibStream.size()));
    img.rawSize = n;
    return img;
}

const std::vector<Image>& Images()
{
    static const std::vector<Image> images = {
        Make("rgba_photo_2048", 2048, 2048, 6, false), Make("rgb_1024", 1024, 1024, 2, false),
        Make("palette_trns_1024", 1024, 1024, 3, false), Make("gray_1024", 1024, 1024, 0, false),
        Make("rgba_interlaced_1024", 1024, 1024, 6, true)};
    return images;
}

void Ours(benchmark::State& st, size_t i)
{
    const Image& img = Images()[i];
    qlm::LoadPNGCore png;
    png.SetAlpha(false); // pixels as decoded; tRNS images are still blended onto a colour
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
    std::memcpy(d, r->in->data() + r->pos, n);
    r->pos += n;
}

void Libpng(benchmark::State& st, size_t i)
{
    const Image& img = Images()[i];
    for (auto _ : st) {
        // A fresh buffer each time, as every decode of ours makes its own.
        std::vector<uint8_t> pixels;
        std::vector<png_bytep> rows;
        Reader rd{&img.file, 0};
        png_structp p = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(p);
        png_set_read_fn(p, &rd, ReadFn);
        png_read_info(p, info);
        if (png_get_color_type(p, info) == PNG_COLOR_TYPE_PALETTE)
            png_set_expand(p); // to R,G,B,A, as ours gives B,G,R,A for palette images with tRNS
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
        benchmark::DoNotOptimize(pixels.data());
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(img.rawSize));
}

void OurInflate(benchmark::State& st, size_t i)
{
    const Image& img = Images()[i];
    qlm::Bytes out;
    for (auto _ : st) {
        const auto r = qlm::Inflate(img.zlibStream.data() + 2, img.zlibStream.size() - 2, img.rawSize, out);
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
        uncompress(out.data(), &n, img.zlibStream.data(), uLong(img.zlibStream.size()));
        benchmark::DoNotOptimize(out.data());
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(img.rawSize));
}

// Collects the times and prints ours / reference for every pair.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")
                times_[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-28s %12s %12s %8s\n", "image", "ours/libpng", "ours/zlib", "");
        for (const Image& img : Images()) {
            const double d = ratio("decode/ours/" + img.name, "decode/libpng/" + img.name);
            const double z = ratio("inflate/ours/" + img.name, "inflate/zlib/" + img.name);
            std::printf("%-28s %12.2f %12.2f %8s\n", img.name.c_str(), d, z,
                        (d <= 1.3 && z <= 1.3) ? "ok" : "SLOW");
        }
    }

private:
    double ratio(const std::string& a, const std::string& b)
    {
        auto find = [&](const std::string& n) {
            for (const auto& [k, v] : times_)
                if (k.rfind(n, 0) == 0)
                    return v;
            return 0.0;
        };
        const double tb = find(b);
        return tb > 0 ? find(a) / tb : 0;
    }
    std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char** argv)
{
    for (size_t i = 0; i < Images().size(); ++i) {
        const std::string n = Images()[i].name;
        benchmark::RegisterBenchmark(("decode/ours/" + n).c_str(), Ours, i)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("decode/libpng/" + n).c_str(), Libpng, i)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("inflate/ours/" + n).c_str(), OurInflate, i)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("inflate/zlib/" + n).c_str(), ZlibInflate, i)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
