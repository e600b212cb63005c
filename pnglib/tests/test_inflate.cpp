// The decompressor against zlib, and its handling of the streams that zlib does not make.
#include "pnglib/Inflate.h"
#include "pnglib/tests/PngMaker.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <zlib.h>

namespace {

using qlm::Bytes;
using qlm::Inflate;

// Writes deflate bit fields, least significant bit first.
class BitWriter
{
public:
    void put(uint32_t value, int n)
    {
        for (int i = 0; i < n; ++i) {
            if (bit_ == 0)
                out_.push_back(0);
            out_.back() |= uint8_t(((value >> i) & 1) << bit_);
            bit_ = (bit_ + 1) & 7;
        }
    }
    // A Huffman code goes most significant bit first.
    void code(uint32_t code, int len)
    {
        for (int i = len - 1; i >= 0; --i)
            put((code >> i) & 1, 1);
    }
    void align() { bit_ = 0; }
    void byte(uint8_t b)
    {
        align();
        out_.push_back(b);
    }
    const std::vector<uint8_t>& bytes() const { return out_; }

private:
    std::vector<uint8_t> out_;
    int bit_ = 0;
};

std::vector<uint8_t> Raw(const QByteArray& zlibStream) // without the two header bytes
{
    return std::vector<uint8_t>(zlibStream.begin() + 2, zlibStream.end());
}

std::string Str(const Bytes& b)
{
    return std::string(b.begin(), b.end());
}

TEST(Inflate, DecodesWhatZlibMakesAtEveryLevel)
{
    std::mt19937 rng(7);
    // Text-like data with repeats near and far, runs, and noise, in sizes around the block limits.
    for (int size : {0, 1, 257, 5000, 70000, 300000}) {
        QByteArray data;
        while (data.size() < size) {
            const int kind = int(rng() % 5);
            if ((kind == 0 || kind == 4) && data.size() > 10) {
                // Near and far, and the short periods that copies overlapping their source make.
                const int reach = kind == 0 ? 40000 : 24;
                const int back = 1 + int(rng() % std::min<qsizetype>(data.size(), reach));
                const int len = 3 + int(rng() % 300);
                for (int i = 0; i < len; ++i)
                    data.append(data[data.size() - back]);
            } else if (kind == 1) {
                data.append(QByteArray(int(rng() % 100), char(rng())));
            } else {
                for (int i = 0; i < 20; ++i)
                    data.append(char('a' + rng() % 26));
            }
        }
        data.truncate(size);
        for (int level : {0, 1, 6, 9}) {
            const auto in = Raw(qlmtest::Zlib(data, level));
            Bytes out;
            const auto r = Inflate(in.data(), in.size(), size_t(size), out);
            ASSERT_FALSE(r.failed) << size << " level " << level << ": " << r.why;
            EXPECT_EQ(r.code, 0);
            // The stream ends where the zlib check value begins.
            EXPECT_TRUE(r.complete);
            EXPECT_EQ(r.used, in.size() - 4);
            ASSERT_EQ(out.size(), size_t(size));
            EXPECT_EQ(std::memcmp(out.data(), data.constData(), out.size()), 0) << size << " level " << level;
        }
    }
}

TEST(Inflate, StoredBlockAndWrongNlen)
{
    for (bool wrong : {false, true}) {
        BitWriter w;
        w.put(1, 1);
        w.put(0, 2);
        w.byte(5);
        w.byte(0);
        w.byte(wrong ? 0x00 : 0xFA);
        w.byte(0xFF);
        for (char c : std::string("hello"))
            w.byte(uint8_t(c));
        Bytes out;
        const auto r = Inflate(w.bytes().data(), w.bytes().size(), 100, out);
        EXPECT_FALSE(r.failed);
        EXPECT_EQ(r.code, wrong ? -2 : 0);
        EXPECT_EQ(Str(out), "hello"); // the bytes are used either way
    }
}

// Fixed-code helpers: literal 0-143 are 8-bit codes from 0x30, 256 is the 7-bit code 0.
void FixedLiteral(BitWriter& w, uint8_t b)
{
    if (b < 144)
        w.code(0x30 + b, 8);
    else
        w.code(0x190 + (b - 144), 9);
}
void FixedEnd(BitWriter& w)
{
    w.code(0, 7);
}

TEST(Inflate, FixedBlocksDecodeEveryTime)
{
    BitWriter w;
    w.put(0, 1); // not final
    w.put(1, 2);
    FixedLiteral(w, 'a');
    FixedLiteral(w, 200);
    FixedEnd(w);
    w.put(1, 1);
    w.put(1, 2);
    FixedLiteral(w, 'b');
    // length 3 (symbol 257, code 0000001) at distance 2 (code 00001)
    w.code(1, 7);
    w.code(1, 5);
    FixedEnd(w);
    for (int i = 0; i < 3; ++i) {
        Bytes out;
        const auto r = Inflate(w.bytes().data(), w.bytes().size(), 100, out);
        ASSERT_FALSE(r.failed) << r.why;
        EXPECT_EQ(out, (Bytes{'a', 200, 'b', 200, 'b', 200}));
    }
}

// A dynamic block whose literal/length code is given per symbol; distances given likewise.
std::vector<uint8_t> DynamicBlock(
    const std::vector<uint8_t>& litLens, const std::vector<uint8_t>& distLens,
    const std::function<void(BitWriter&, const std::vector<uint32_t>&, const std::vector<uint32_t>&)>& body)
{
    auto codes = [](const std::vector<uint8_t>& lens) {
        std::vector<uint32_t> count(16, 0), next(16, 0), out(lens.size(), 0);
        for (uint8_t l : lens)
            if (l)
                ++count[l];
        uint32_t code = 0;
        for (int l = 1; l < 16; ++l) {
            code = (code + count[l - 1]) << 1;
            next[l] = code;
        }
        for (size_t s = 0; s < lens.size(); ++s)
            if (lens[s])
                out[s] = next[lens[s]]++;
        return out;
    };
    BitWriter w;
    w.put(1, 1);
    w.put(2, 2);
    w.put(uint32_t(litLens.size() - 257), 5);
    w.put(uint32_t(distLens.size() - 1), 5);
    // Code-length code: all 19 symbols with 5-bit codes is over-full; use lengths 0-15 with 4 bits
    // and 16-18 unused: 16 codes of length 4 are complete.
    w.put(19 - 4, 4);
    const int order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    for (int i = 0; i < 19; ++i)
        w.put(order[i] <= 15 ? 4 : 0, 3);
    for (uint8_t l : litLens)
        w.code(l, 4);
    for (uint8_t l : distLens)
        w.code(l, 4);
    body(w, codes(litLens), codes(distLens));
    return w.bytes();
}

TEST(Inflate, SingleDistanceCodeAndNoDistanceCode)
{
    // Literals 'x' and 'y', end of block and length symbol 257, each with a 2-bit code.
    std::vector<uint8_t> lit(258, 0);
    lit['x'] = lit['y'] = lit[256] = lit[257] = 2;
    {
        std::vector<uint8_t> dist(1, 1); // one distance code of one bit: distance 1
        const auto s = DynamicBlock(lit, dist, [&](BitWriter& w, auto& lc, auto& dc) {
            w.code(lc['x'], 2);
            w.code(lc['y'], 2);
            w.code(lc[257], 2); // length 3
            w.code(dc[0], 1);   // distance 1
            w.code(lc[256], 2);
        });
        Bytes out;
        const auto r = Inflate(s.data(), s.size(), 100, out);
        ASSERT_FALSE(r.failed) << r.why;
        EXPECT_EQ(Str(out), "xyyyy");
    }
    {
        std::vector<uint8_t> dist(1, 0); // no distance code at all: literals only
        const auto s = DynamicBlock(lit, dist, [&](BitWriter& w, auto& lc, auto&) {
            w.code(lc['y'], 2);
            w.code(lc['x'], 2);
            w.code(lc[256], 2);
        });
        Bytes out;
        const auto r = Inflate(s.data(), s.size(), 100, out);
        ASSERT_FALSE(r.failed) << r.why;
        EXPECT_EQ(Str(out), "yx");
    }
}

TEST(Inflate, LongestCodesWithTheirMostExtraBits)
{
    // 15-bit codes for a length, a distance and the end of block, through the subtables: a match
    // with all its extra bits takes 48 bits, leaving fewer than a root lookup needs. Literals of
    // every code length between the matches move them along the bit buffer.
    std::mt19937 rng(5);
    std::vector<uint8_t> lit(285, 0), dist(30, 0);
    for (int s = 0; s < 14; ++s)
        lit[size_t(s)] = dist[size_t(s)] = uint8_t(s + 1);
    lit[284] = lit[256] = dist[14] = dist[29] = 15;
    std::string expect;
    const auto s = DynamicBlock(lit, dist, [&](BitWriter& w, auto& lc, auto& dc) {
        auto literal = [&](int sym) {
            w.code(lc[size_t(sym)], lit[size_t(sym)]);
            expect.push_back(char(sym));
        };
        auto match = [&](int distCode, uint32_t distExtra, int extraBits, size_t back) {
            w.code(lc[284], 15);
            w.put(30, 5); // length 257
            w.code(dc[size_t(distCode)], dist[size_t(distCode)]);
            w.put(distExtra, extraBits);
            for (int i = 0; i < 257; ++i)
                expect.push_back(expect[expect.size() - back]);
        };
        for (int i = 0; i < 140; ++i) { // runs of one byte each, distance 1
            literal(i % 14);
            match(0, 0, 0, 1);
        }
        for (int i = 0; i < 300; ++i) {
            match(29, 8191 - uint32_t(i % 3), 13, 32768 - size_t(i % 3)); // distance 24577 + extra
            literal(int(rng() % 14));
        }
        w.code(lc[256], 15);
    });
    Bytes out;
    // Room past the end of the output and of the block, so that the end of block is met far from
    // the output's cap and the input's end.
    std::vector<uint8_t> in = s;
    in.resize(s.size() + 16, 0xA5);
    const auto r = Inflate(in.data(), in.size(), expect.size() + 4096, out);
    ASSERT_FALSE(r.failed) << r.why;
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(r.used, s.size());
    EXPECT_TRUE(Str(out) == expect);
}

TEST(Inflate, BrokenStreamsFail)
{
    std::vector<uint8_t> lit(258, 0);
    lit['x'] = lit[256] = lit[257] = 2; // incomplete literal/length code
    const auto incomplete =
        DynamicBlock(lit, {1}, [&](BitWriter& w, auto& lc, auto&) { w.code(lc[256], 2); });
    lit['y'] = 2;
    lit['z'] = 2; // five 2-bit codes: over-subscribed
    const auto over = DynamicBlock(lit, {1}, [&](BitWriter& w, auto& lc, auto&) { w.code(0, 2); });
    lit['z'] = 0;
    const auto farBack = DynamicBlock(lit, {1}, [&](BitWriter& w, auto& lc, auto& dc) {
        w.code(lc['x'], 2);
        w.code(lc[257], 2);
        w.code(dc[0], 1); // distance 1 is fine after one byte...
        w.code(lc[257], 2);
        w.code(dc[0], 1);
        w.code(lc[256], 2);
    });
    BitWriter far2; // fixed block: length 3 at distance 2 with one byte written
    far2.put(1, 1);
    far2.put(1, 2);
    FixedLiteral(far2, 'a');
    far2.code(1, 7);
    far2.code(1, 5);
    FixedEnd(far2);
    BitWriter sym286;
    sym286.put(1, 1);
    sym286.put(1, 2);
    sym286.code(0xC6, 8); // symbol 286
    const QByteArray good = qlmtest::Zlib(QByteArray(3000, 'q') + QByteArray("tail of the data"), 9);
    const std::vector<uint8_t> truncated(good.begin() + 2, good.end() - 8);

    struct Case
    {
        const char* name;
        std::vector<uint8_t> data;
        bool fails;
    } cases[] = {
        {"incomplete literal code", incomplete, true},
        {"over-subscribed code", over, true},
        {"repeated copies are fine", farBack, false},
        {"distance beyond the output", far2.bytes(), true},
        {"length symbol 286", sym286.bytes(), true},
        {"truncated stream", truncated, true},
        {"empty input", {}, true},
    };
    for (const auto& c : cases) {
        Bytes out;
        const auto r = Inflate(c.data.data(), c.data.size(), 10000, out);
        EXPECT_EQ(r.failed, c.fails) << c.name;
        if (c.fails) {
            EXPECT_TRUE(out.empty()) << c.name;
        }
    }
}

TEST(Inflate, OutputCapAndBlockType3)
{
    const QByteArray data(1000, 'z');
    const auto in = Raw(qlmtest::Zlib(data, 9));
    Bytes out;
    // A copy that reaches past allowance + 100 ends decoding with exactly that many bytes.
    auto r = Inflate(in.data(), in.size(), 400, out);
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(out.size(), 500u);

    // A literal past the cap fails the stream; a stored block that does not fit ends decoding.
    BitWriter lits;
    lits.put(1, 1);
    lits.put(1, 2);
    for (int i = 0; i < 600; ++i)
        FixedLiteral(lits, uint8_t('a' + i % 26));
    FixedEnd(lits);
    r = Inflate(lits.bytes().data(), lits.bytes().size(), 400, out);
    EXPECT_TRUE(r.failed);
    const auto stored = Raw(qlmtest::Zlib(data, 0));
    r = Inflate(stored.data(), stored.size(), 400, out);
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(r.code, -1);
    EXPECT_TRUE(out.empty());

    // Block type 3 after a complete block: -1, and the first block's output is kept.
    BitWriter w;
    w.put(0, 1);
    w.put(1, 2);
    FixedLiteral(w, 'k');
    FixedEnd(w);
    w.put(1, 1);
    w.put(3, 2);
    w.put(0, 8);
    r = Inflate(w.bytes().data(), w.bytes().size(), 100, out);
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(r.code, -1);
    EXPECT_EQ(Str(out), "k");
}

} // namespace
