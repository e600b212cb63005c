#pragma once
// Deflate (RFC 1951) decoder of the image library.
#include "pnglib/Bytes.h"

#include <cstddef>

namespace qlm {

struct InflateResult
{
    // 0 normal end; -1 a stored block that the input or the output cannot hold, or block type 3
    // (decoding ended there, the output so far is kept); -2 a stored block whose LEN and NLEN
    // disagree (the block is still used). The last code set stands.
    int code = 0;
    bool failed = false;       // the stream is broken: no usable output
    const char* why = nullptr; // for failed streams
    bool complete = false;     // decoding ended with the final block
    bool capped = false;       // decoding ended because the output reached its cap
    size_t used = 0;           // input bytes up to the end of the final block (when complete)
};

// Decodes the deflate data `in` (the zlib header already dropped). The output holds at most
// allowance + 101 bytes: a copy that reaches past allowance + 100 ends decoding with exactly
// allowance + 100 bytes, a literal past it fails the stream. Bits are never taken from beyond
// the input; the Adler-32 value and anything after the final block are not looked at.
InflateResult Inflate(const uint8_t* in, size_t n, size_t allowance, Bytes& out);

// Decodes a zlib stream (RFC 1950): the two header bytes are not looked at, the deflate data are
// inflated as above and the Adler-32 value that follows the final block must match the output.
// A stream that ends before its final block fails, unless its output reached the cap (the rest
// is then never read, and neither is the check value).
InflateResult InflateZlib(const uint8_t* in, size_t n, size_t allowance, Bytes& out);

} // namespace qlm
