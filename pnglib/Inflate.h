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
};

// Decodes the deflate data `in` (the zlib header already dropped). The output holds at most
// allowance + 101 bytes: a copy that reaches past allowance + 100 ends decoding with exactly
// allowance + 100 bytes, a literal past it fails the stream. Bits are never taken from beyond
// the input; the Adler-32 value and anything after the final block are not looked at.
InflateResult Inflate(const uint8_t* in, size_t n, size_t allowance, Bytes& out);

} // namespace qlm
