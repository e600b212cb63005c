// libFuzzer target: the image library's inflate against zlib on the same raw deflate data.
// Whatever zlib decodes completely, ours must decode to the same bytes.
#include "pnglib/Inflate.h"

#include <cstdlib>
#include <cstring>
#include <vector>
#include <zlib.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr size_t kCap = 1 << 20;
    std::vector<uint8_t> ref(kCap);
    z_stream zs{};
    if (inflateInit2(&zs, -15) != Z_OK)
        return 0;
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = uInt(size);
    zs.next_out = ref.data();
    zs.avail_out = uInt(ref.size());
    const int zr = inflate(&zs, Z_FINISH);
    const size_t refSize = ref.size() - zs.avail_out;
    inflateEnd(&zs);

    qlm::Bytes out;
    const qlm::InflateResult r = qlm::Inflate(data, size, kCap, out);
    if (zr == Z_STREAM_END) {
        if (r.failed || out.size() != refSize || std::memcmp(out.data(), ref.data(), refSize) != 0)
            std::abort();
        // Where the stream ends: the zlib check value is read from there.
        if (refSize < kCap && (!r.complete || r.used != size - zs.avail_in))
            std::abort();
    }
    return 0;
}
