#include "pnglib/Inflate.h"

#include <algorithm>
#include <cstring>
#include <libdeflate.h>

namespace qlm {
namespace {

// A table entry: bits 0-4 the bits it consumes (the code, and for lengths and distances their
// extra bits too), 8-11 the code length (for a subtable pointer: the subtable's index bits),
// 13 end of block, 14 subtable pointer, 15 not a literal, length or distance (end of block,
// subtable pointer, unused code), 16-31 the value (length or distance base, subtable offset,
// symbol; a literal in 16-23), 31 literal (literal/length table only).
constexpr uint32_t kLitFlag = 1u << 31, kExc = 1u << 15, kSubFlag = 1u << 14, kEobFlag = 1u << 13;

inline uint32_t ECount(uint32_t e)
{
    return e & 31;
}
inline uint32_t ECode(uint32_t e)
{
    return (e >> 8) & 15;
}
inline uint32_t EExtra(uint32_t e)
{
    return ECount(e) - ECode(e);
}
inline uint32_t EValue(uint32_t e)
{
    return e >> 16;
}

constexpr unsigned kLitBits = 11, kDistBits = 8, kClBits = 7;
constexpr unsigned kLitCap = (1u << kLitBits) + 2048, kDistCap = (1u << kDistBits) + 1024,
                   kClCap = 1u << kClBits;

constexpr uint16_t kLenBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                   31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLenExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                   2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// The two distance codes past RFC 1951's thirty are decoded too; their distances can never
// lie within the output of a PNG and fail the stream when used.
constexpr uint32_t kDistBase[32] = {1,    2,    3,    4,    5,    7,     9,     13,    17,    25,   33,
                                    49,   65,   97,   129,  193,  257,   385,   513,   769,   1025, 1537,
                                    2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577, 32769, 49153};
constexpr uint8_t kDistExtra[32] = {0, 0, 0, 0, 1, 1, 2,  2,  3,  3,  4,  4,  5,  5,  6,  6,
                                    7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14};
constexpr uint8_t kClOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

struct Templates
{
    uint32_t lit[288], dist[32], cl[19];
    Templates()
    {
        // The code length is added when a table is built.
        for (uint32_t s = 0; s < 256; ++s)
            lit[s] = kLitFlag | s << 16;
        lit[256] = kExc | kEobFlag;
        for (uint32_t s = 257; s < 286; ++s)
            lit[s] = uint32_t(kLenBase[s - 257]) << 16 | kLenExtra[s - 257];
        lit[286] = lit[287] = kExc;
        for (uint32_t s = 0; s < 32; ++s)
            dist[s] = (kDistBase[s] - 1) << 16 | kDistExtra[s]; // value + 1 is the base
        for (uint32_t s = 0; s < 19; ++s)
            cl[s] = s << 16;
    }
};
const Templates& Tmpl()
{
    static const Templates t;
    return t;
}

// The low len bits of code in reverse order (len <= 16).
inline uint32_t Reverse(uint32_t code, unsigned len)
{
    uint32_t r = code;
    r = ((r & 0x5555u) << 1) | ((r >> 1) & 0x5555u);
    r = ((r & 0x3333u) << 2) | ((r >> 2) & 0x3333u);
    r = ((r & 0x0F0Fu) << 4) | ((r >> 4) & 0x0F0Fu);
    r = ((r & 0x00FFu) << 8) | ((r >> 8) & 0x00FFu);
    return r >> (16 - len);
}

enum class Allow { Complete, Single, SingleOrEmpty };

// Canonical Huffman table with one level of subtables. A code may be incomplete only as RFC 1951
// allows: one code of one bit, or (distances) no code at all; unused entries are kExc alone.
bool BuildTable(const uint8_t* lens, unsigned nsym, const uint32_t* tmpl, unsigned rootBits, uint32_t* table,
                unsigned cap, Allow allow)
{
    // Four counts per length, so that runs of one length (the zeros of unused symbols) do not
    // wait on one counter in memory.
    unsigned part[4][16] = {}, count[16];
    unsigned i = 0;
    for (; i + 4 <= nsym; i += 4)
        for (unsigned k = 0; k < 4; ++k)
            ++part[k][lens[i + k]];
    for (; i < nsym; ++i)
        ++part[0][lens[i]];
    for (unsigned l = 0; l < 16; ++l)
        count[l] = part[0][l] + part[1][l] + part[2][l] + part[3][l];
    int left = 1;
    unsigned maxLen = 0;
    for (unsigned l = 1; l <= 15; ++l) {
        left <<= 1;
        left -= int(count[l]);
        if (left < 0)
            return false; // over-subscribed
        if (count[l])
            maxLen = l;
    }
    const unsigned rootSize = 1u << rootBits;
    const uint32_t bad = kExc;
    // A complete code writes every root entry itself; the others leave some unused.
    if (left > 0)
        std::fill(table, table + rootSize, bad);
    const unsigned used = nsym - count[0];
    if (left > 0) {
        if (used == 0)
            return allow == Allow::SingleOrEmpty;
        if (!(used == 1 && count[1] == 1 && allow != Allow::Complete))
            return false;
    }
    unsigned offs[16];
    offs[1] = 0;
    for (unsigned l = 1; l < 15; ++l)
        offs[l + 1] = offs[l] + count[l];
    uint16_t sorted[288];
    for (unsigned s = 0; s < nsym; ++s)
        if (lens[s])
            sorted[offs[lens[s]]++] = uint16_t(s);

    // Codes no longer than fillBits are written into the first fillSize root entries only.
    const unsigned fillSize = 1u << std::min(maxLen, rootBits);
    unsigned remaining[16];
    std::copy(count, count + 16, remaining);
    unsigned next = rootSize, idx = 0, subBase = 0, subBits = 0;
    uint32_t subPrefix = ~0u, code = 0;
    for (unsigned len = 1; len <= maxLen; ++len, code <<= 1) {
        for (unsigned k = 0; k < count[len]; ++k, ++code) {
            const unsigned sym = sorted[idx++];
            const uint32_t rev = Reverse(code, len);
            if (len <= rootBits) {
                const uint32_t e = tmpl[sym] + (len << 8 | len);
                for (uint32_t i = rev; i < fillSize; i += 1u << len)
                    table[i] = e;
            } else {
                const uint32_t prefix = rev & (rootSize - 1);
                if (prefix != subPrefix) {
                    unsigned sb = len - rootBits;
                    int l2 = 1 << sb;
                    while (sb + rootBits < maxLen) {
                        l2 -= int(remaining[sb + rootBits]);
                        if (l2 <= 0)
                            break;
                        ++sb;
                        l2 <<= 1;
                    }
                    if (next + (1u << sb) > cap)
                        return false;
                    subPrefix = prefix;
                    subBase = next;
                    subBits = sb;
                    next += 1u << sb;
                    std::fill(table + subBase, table + subBase + (1u << sb), bad);
                    table[prefix] = kExc | kSubFlag | subBase << 16 | sb << 8 | rootBits;
                }
                const uint32_t e = tmpl[sym] + ((len - rootBits) << 8 | (len - rootBits));
                for (uint32_t i = rev >> rootBits; i < (1u << subBits); i += 1u << (len - rootBits))
                    table[subBase + i] = e;
            }
            --remaining[len];
        }
    }
    // Short codes only: the root repeats itself every fillSize entries.
    for (unsigned size = fillSize; size < rootSize; size *= 2)
        std::memcpy(table + size, table, size * sizeof(uint32_t));
    return true;
}

// A block's two tables in one array, so that the fast loop reaches both from one register.
struct Tables
{
    uint32_t all[kLitCap + kDistCap];
    uint32_t* lit() { return all; }
    uint32_t* dist() { return all + kLitCap; }
    const uint32_t* lit() const { return all; }
    const uint32_t* dist() const { return all + kLitCap; }
};

struct FixedTables : Tables
{
    FixedTables()
    {
        uint8_t l[288];
        std::fill(l, l + 144, 8);
        std::fill(l + 144, l + 256, 9);
        std::fill(l + 256, l + 280, 7);
        std::fill(l + 280, l + 288, 8);
        BuildTable(l, 288, Tmpl().lit, kLitBits, lit(), kLitCap, Allow::Complete);
        uint8_t d[32];
        std::fill(d, d + 32, 5);
        BuildTable(d, 32, Tmpl().dist, kDistBits, dist(), kDistCap, Allow::Complete);
    }
};
const FixedTables& Fixed()
{
    static const FixedTables t;
    return t;
}

inline uint64_t Load64(const uint8_t* p)
{
    uint64_t v;
    std::memcpy(&v, p, 8);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap64(v);
#endif
    return v;
}

class Decoder
{
public:
    Decoder(const uint8_t* in, size_t n, uint8_t* out, size_t limit, size_t phys)
        : begin_(in), in_(in), end_(in + n), out_(out), limit_(limit), phys_(phys)
    {
    }

    InflateResult run(size_t& produced);

private:
    // Fills the bit buffer to at least 56 bits; past the input it adds zero bytes and counts them.
    inline void refill()
    {
        if (end_ - in_ >= 8) [[likely]] {
            buf_ |= Load64(in_) << bits_;
            in_ += (63 - bits_) >> 3;
            bits_ |= 56;
            return;
        }
        while (bits_ < 56) {
            if (in_ < end_)
                buf_ |= uint64_t(*in_++) << bits_;
            else
                ++virt_;
            bits_ += 8;
        }
    }
    inline void drop(unsigned n)
    {
        buf_ >>= n;
        bits_ -= n;
    }
    inline uint32_t take(unsigned n) // n <= 32, after a refill
    {
        const uint32_t v = uint32_t(buf_ & ((uint64_t(1) << n) - 1));
        drop(n);
        return v;
    }
    // Zero bytes added past the input that have already been consumed fail the stream.
    bool overrun() const { return virt_ * 8 > bits_; }

    bool dynamicHeader();
    int block(const Tables& t);                     // 0 end of block, 1 stop, -1 failure
    int fastBlock(const Tables& t, size_t fastEnd); // as block; 2 go on
    int stored(InflateResult& r);                   // 0 go on, 1 stop

    const uint8_t* const begin_;
    const uint8_t* in_;
    const uint8_t* end_;
    uint8_t* out_;
    size_t pos_ = 0;
    const size_t limit_, phys_;
    uint64_t buf_ = 0;
    unsigned bits_ = 0;
    size_t virt_ = 0;
    const char* why_ = nullptr;
    bool capped_ = false;
    Tables tables_;
};

bool Decoder::dynamicHeader()
{
    refill();
    const unsigned hlit = take(5) + 257, hdist = take(5) + 1, hclen = take(4) + 4;
    uint8_t cl[19] = {};
    for (unsigned i = 0; i < hclen; ++i) {
        refill();
        cl[kClOrder[i]] = uint8_t(take(3));
    }
    uint32_t clTable[kClCap];
    if (!BuildTable(cl, 19, Tmpl().cl, kClBits, clTable, kClCap, Allow::Complete)) {
        why_ = "bad code length code";
        return false;
    }
    uint8_t lens[288 + 32] = {};
    unsigned n = 0;
    while (n < hlit + hdist) {
        refill();
        if (virt_ > 8) {
            why_ = "truncated header";
            return false;
        }
        const uint32_t e = clTable[buf_ & (kClCap - 1)];
        if (e & kExc) {
            why_ = "bad code length";
            return false;
        }
        drop(ECount(e));
        const unsigned sym = EValue(e);
        unsigned rep = 0;
        uint8_t val = 0;
        if (sym < 16) {
            lens[n++] = uint8_t(sym);
            continue;
        } else if (sym == 16) {
            if (n == 0) {
                why_ = "repeat without a length";
                return false;
            }
            val = lens[n - 1];
            rep = 3 + take(2);
        } else if (sym == 17) {
            rep = 3 + take(3);
        } else {
            rep = 11 + take(7);
        }
        if (n + rep > hlit + hdist) {
            why_ = "repeat past the lengths";
            return false;
        }
        std::fill(lens + n, lens + n + rep, val);
        n += rep;
    }
    if (lens[256] == 0) {
        why_ = "no end-of-block code";
        return false;
    }
    if (!BuildTable(lens, hlit, Tmpl().lit, kLitBits, tables_.lit(), kLitCap, Allow::Single) ||
        !BuildTable(lens + hlit, hdist, Tmpl().dist, kDistBits, tables_.dist(), kDistCap,
                    Allow::SingleOrEmpty)) {
        why_ = "bad Huffman code";
        return false;
    }
    return true;
}

// For distances below 8: a multiple of the distance of at least 8 bytes and at most distance + 7.
constexpr uint8_t kSpan[8] = {0, 0, 8, 9, 8, 10, 12, 14};

// Copies len bytes from dist back; may write up to 31 bytes past the end (the buffer has room).
// Most matches are short: the first pieces are copied before any test of the length.
inline void WideCopy(uint8_t* dst, size_t dist, size_t len)
{
    uint8_t* const end = dst + len;
    if (dist >= 16) {
        const uint8_t* src = dst - dist;
        std::memcpy(dst, src, 16);
        std::memcpy(dst + 16, src + 16, 16);
        for (dst += 32, src += 32; dst < end; dst += 16, src += 16)
            std::memcpy(dst, src, 16);
    } else if (dist >= 8) {
        const uint8_t* src = dst - dist;
        std::memcpy(dst, src, 8);
        std::memcpy(dst + 8, src + 8, 8);
        for (dst += 16, src += 16; dst < end; dst += 8, src += 8)
            std::memcpy(dst, src, 8);
    } else if (dist == 1) {
        const uint64_t v = 0x0101010101010101ull * dst[-1];
        std::memcpy(dst, &v, 8);
        std::memcpy(dst + 8, &v, 8);
        for (dst += 16; dst < end; dst += 8)
            std::memcpy(dst, &v, 8);
    } else {
        // The first eight bytes one by one; from there on the output repeats itself with a period
        // of kSpan[dist], which reaches back no further than the bytes the match repeats.
        const uint8_t* src = dst - dist;
        for (size_t i = 0; i < 8; ++i)
            dst[i] = src[i];
        const size_t span = kSpan[dist];
        for (dst += 8; dst < end; dst += 8)
            std::memcpy(dst, dst - span, 8);
    }
}

// The decoder's state as the fast loop keeps it.
struct FastState
{
    uint64_t buf;
    unsigned bits;
    const uint8_t* in;
    const uint8_t* end;
    uint8_t* out;
    size_t pos;
    const char* why;
};

// The bulk of a block, while at least 8 input bytes are left and a whole match fits before
// fastEnd. The state is kept in locals here (stores into the output could alias the members).
// Each entry says how many bits it takes with its extra bits, so that the bit buffer is shifted
// once per code; the extra bits are read from a copy taken before the shift. The next code's
// entry is looked up before a match is copied. 0 end of block, -1 failure, 2 go on.
[[gnu::always_inline]] inline int FastLoop(FastState& s, const Tables& t, size_t fastEnd)
{
    const uint32_t* const lit = t.all; // the distance table follows at kLitCap
    constexpr uint64_t litMask = (1u << kLitBits) - 1, distMask = (1u << kDistBits) - 1;
    uint64_t buf = s.buf;
    unsigned bits = s.bits;
    const uint8_t* in = s.in;
    uint8_t* const out = s.out;
    size_t pos = s.pos;
    // Only the low byte of bits counts: whole entries are subtracted from it, which leaves their
    // upper bits there (the count is their low byte), and x86 shifts look at the low bits only.
    // Tops the bit buffer up to 56 bits or more: enough for a length and a distance with their
    // extra bits, or for three literals. The bits above those counted are the stream's next
    // bits too, so that all 64 are real until they are shifted out.
    auto refill = [&] {
        buf |= Load64(in) << uint8_t(bits);
        in += 7 - ((bits >> 3) & 7);
        bits |= 56;
    };
    auto consume = [&](uint32_t e) {
        buf >>= uint8_t(e);
        bits -= e;
    };
    // The extra bits of a length or distance, from the bit buffer as it was before consume(e).
    auto extra = [](uint64_t saved, uint32_t e) {
        return uint32_t((saved & ((uint64_t(1) << uint8_t(e)) - 1)) >> uint8_t(e >> 8));
    };
    int status = 2;
    if (s.end - in < 8 || pos >= fastEnd)
        return status;
    const uint8_t* const inLast = s.end - 8; // the last place a refill may read from
    refill();
    uint32_t e = lit[buf & litMask];
    for (;;) {
        if (e & kSubFlag) [[unlikely]] {
            consume(e);
            e = lit[EValue(e) + (buf & ((1u << ECode(e)) - 1))];
        }
        const uint64_t saved = buf;
        consume(e);
        if (e & kLitFlag) {
            out[pos++] = uint8_t(EValue(e));
            // Two more literals fit in the bits at hand when their codes are in the root table.
            e = lit[buf & litMask];
            if (e & kLitFlag) {
                consume(e);
                out[pos++] = uint8_t(EValue(e));
                e = lit[buf & litMask];
                if (e & kLitFlag) {
                    consume(e);
                    out[pos++] = uint8_t(EValue(e));
                    e = lit[buf & litMask];
                }
            }
            if (in > inLast || pos >= fastEnd)
                break;
            // As after a match below, e stays what it is over the refill.
            refill();
            continue;
        }
        if (e & kExc) [[unlikely]] {
            if (e & kEobFlag) {
                status = 0;
            } else {
                s.why = "bad literal/length code";
                status = -1;
            }
            break;
        }
        const size_t len = EValue(e) + extra(saved, e);
        uint32_t d = lit[kLitCap + (buf & distMask)];
        if (d & kExc) [[unlikely]] {
            if (d & kSubFlag) {
                consume(d);
                d = lit[kLitCap + EValue(d) + (buf & ((1u << ECode(d)) - 1))];
            }
            if (d & kExc) {
                s.why = "bad distance code";
                status = -1;
                break;
            }
        }
        const uint64_t dsaved = buf;
        consume(d);
        const size_t back = size_t(EValue(d)) + 1 + extra(dsaved, d);
        if (back > pos) [[unlikely]] {
            s.why = "distance too far back";
            status = -1;
            break;
        }
        uint8_t* const dst = out + pos;
        pos += len;
        if (in > inLast || pos >= fastEnd) [[unlikely]] {
            WideCopy(dst, back, len);
            break;
        }
        // A refill leaves the buffer full of stream bits up to its top, and a match takes at most
        // 49: the next entry is looked up from the bits at hand, without waiting for the refill,
        // which leaves those bits as they are.
        e = lit[buf & litMask];
        refill();
        WideCopy(dst, back, len);
    }
    s.buf = buf;
    s.bits = uint8_t(bits);
    s.in = in;
    s.pos = pos;
    return status;
}

using FastFn = int (*)(FastState&, const Tables&, size_t);

int FastLoopPlain(FastState& s, const Tables& t, size_t fastEnd)
{
    return FastLoop(s, t, fastEnd);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The same loop with BMI2's shifts and masks, which take fewer instructions; chosen at run time.
[[gnu::target("bmi2")]] int FastLoopBmi2(FastState& s, const Tables& t, size_t fastEnd)
{
    return FastLoop(s, t, fastEnd);
}
FastFn PickFastLoop()
{
    return __builtin_cpu_supports("bmi2") ? FastLoopBmi2 : FastLoopPlain;
}
#else
FastFn PickFastLoop()
{
    return FastLoopPlain;
}
#endif

int Decoder::fastBlock(const Tables& t, size_t fastEnd)
{
    static const FastFn fast = PickFastLoop();
    FastState s{buf_, bits_, in_, end_, out_, pos_, nullptr};
    const int status = fast(s, t, fastEnd);
    buf_ = s.buf;
    bits_ = s.bits;
    in_ = s.in;
    pos_ = s.pos;
    if (s.why)
        why_ = s.why;
    return status;
}

int Decoder::block(const Tables& t)
{
    const uint32_t* const lit = t.lit();
    const uint32_t* const dist = t.dist();
    // The fast path needs room for a whole match plus the overshoot of WideCopy.
    const size_t hardEnd = std::min(limit_, phys_);
    const size_t fastEnd = hardEnd > 258 + 32 ? hardEnd - 258 - 32 : 0;
    if (const int s = fastBlock(t, fastEnd); s != 2)
        return s;
    for (;;) {
        refill();
        if (virt_ > 8) {
            why_ = "truncated data";
            return -1;
        }
        uint32_t e = lit[buf_ & ((1u << kLitBits) - 1)];
        if (e & kSubFlag) {
            drop(kLitBits);
            e = lit[EValue(e) + (buf_ & ((1u << ECode(e)) - 1))];
        }
        if (e & kLitFlag) {
            drop(ECount(e));
            if (pos_ >= hardEnd) {
                why_ = "output too long";
                return -1;
            }
            out_[pos_++] = uint8_t(EValue(e));
            // Literals come in runs: take a second one from the bits at hand.
            const uint32_t e2 = lit[buf_ & ((1u << kLitBits) - 1)];
            if (bits_ >= 15 && (e2 & kLitFlag) && pos_ < hardEnd) {
                drop(ECount(e2));
                out_[pos_++] = uint8_t(EValue(e2));
            }
            continue;
        }
        if (e & kExc) {
            if (e & kEobFlag) {
                drop(ECount(e));
                return 0;
            }
            why_ = "bad literal/length code";
            return -1;
        }
        drop(ECode(e));
        const size_t len = EValue(e) + take(EExtra(e));
        uint32_t d = dist[buf_ & ((1u << kDistBits) - 1)];
        if (d & kSubFlag) {
            drop(kDistBits);
            d = dist[EValue(d) + (buf_ & ((1u << ECode(d)) - 1))];
        }
        if (d & kExc) {
            why_ = "bad distance code";
            return -1;
        }
        drop(ECode(d));
        const size_t dst = size_t(EValue(d)) + 1 + take(EExtra(d));
        if (dst > pos_) {
            why_ = "distance too far back";
            return -1;
        }
        if (pos_ < fastEnd) [[likely]] {
            WideCopy(out_ + pos_, dst, len);
            pos_ += len;
            continue;
        }
        // Near the end: a copy that reaches past the cap ends decoding there.
        const size_t room = limit_ - std::min(pos_, limit_);
        const size_t n = std::min(len, room);
        if (pos_ + n > phys_) {
            why_ = "output too long";
            return -1;
        }
        for (size_t i = 0; i < n; ++i, ++pos_)
            out_[pos_] = out_[pos_ - dst];
        if (n < len) {
            pos_ = limit_ - 1;
            capped_ = true;
            return 1;
        }
    }
}

int Decoder::stored(InflateResult& r)
{
    // Give back the whole bytes still in the bit buffer; the bits of a partial byte are dropped.
    drop(bits_ & 7);
    size_t back = bits_ >> 3;
    if (back < virt_) {
        why_ = "truncated data";
        return -1;
    }
    back -= virt_;
    virt_ = 0;
    in_ -= back;
    buf_ = 0;
    bits_ = 0;
    if (end_ - in_ < 4) {
        r.code = -1;
        return 1;
    }
    const unsigned len = in_[0] | (in_[1] << 8), nlen = in_[2] | (in_[3] << 8);
    in_ += 4;
    if (len != (~nlen & 0xFFFFu))
        r.code = -2;
    if (size_t(end_ - in_) < len || pos_ + len > limit_ || pos_ + len > phys_) {
        r.code = -1;
        capped_ = size_t(end_ - in_) >= len;
        return 1;
    }
    std::memcpy(out_ + pos_, in_, len);
    pos_ += len;
    in_ += len;
    return 0;
}

InflateResult Decoder::run(size_t& produced)
{
    InflateResult r;
    for (;;) {
        refill();
        if (virt_ > 8) {
            why_ = "truncated data";
            break;
        }
        const unsigned final = take(1), type = take(2);
        int s = 0;
        if (type == 0) {
            s = stored(r);
        } else if (type == 3) {
            r.code = -1;
            s = 1;
        } else if (type == 1) {
            s = block(Fixed());
        } else {
            s = dynamicHeader() ? block(tables_) : -1;
        }
        if (s < 0)
            break;
        if (s == 1 || final) {
            produced = pos_;
            if (overrun()) {
                why_ = "truncated data";
                break;
            }
            r.capped = capped_;
            if (s == 0) {
                r.complete = true;
                r.used = (8 * (size_t(in_ - begin_) + virt_) - bits_ + 7) / 8;
            }
            return r;
        }
    }
    r.failed = true;
    r.why = why_ ? why_ : "truncated data";
    produced = 0;
    return r;
}

} // namespace

InflateResult Inflate(const uint8_t* in, size_t n, size_t allowance, Bytes& out)
{
    // At most 1032 output bytes come from one input byte; the buffer never needs to be larger.
    const size_t limit = allowance + 101;
    const size_t phys = std::min(limit, n * 1040 + 1024);
    out.resize(phys + 32);
    size_t produced = 0;
    auto dec = std::make_unique<Decoder>(in, n, out.data(), limit, phys);
    const InflateResult r = dec->run(produced);
    out.resize(produced);
    return r;
}

InflateResult InflateZlib(const uint8_t* in, size_t n, size_t allowance, Bytes& out)
{
    InflateResult r;
    if (n < 2) {
        out.clear();
        r.failed = true;
        r.why = "zlib stream too short";
        return r;
    }
    r = Inflate(in + 2, n - 2, allowance, out);
    if (r.failed || r.capped)
        return r;
    const char* why = nullptr;
    if (!r.complete)
        why = "compressed data end before their final block";
    else if (n - 2 - r.used < 4)
        why = "Adler-32 value missing";
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    else if (libdeflate_adler32(1, out.data(), out.size()) != Be32(in + 2 + r.used))
        why = "Adler-32 mismatch";
#endif
    if (why) {
        out.clear();
        r.failed = true;
        r.why = why;
    }
    return r;
}

} // namespace qlm
