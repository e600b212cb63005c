// libFuzzer target: file bytes in, picture out, through the whole load.
#include "pnglib/LoadPNGCore.h"
#include "pnglib/tests/ImageSurface.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The last byte picks the settings; checksums are off in this build, so as part of the final
    // CRC it never matters to the image.
    const uint8_t opts = size ? data[size - 1] : 0;
    qlmtest::ImageSurface target(QSize(64, 48)), background(QSize(40, 40), qRgb(10, 200, 30));
    qlm::LoadPNGCore png;
    png.SetTrans(!(opts & 1));
    png.SetAlpha(!(opts & 2));
    png.SetToBkgrnd(!(opts & 4), (opts >> 4) & 3, (opts >> 6) & 3);
    png.PicBox(&target);
    if (!(opts & 8))
        png.BackgroundPicture(&background);
    else
        png.SetOwnBkgndColor(true, 0x336699);
    png.OpenPNGfromBytes(data, size);
    // A second load on the same object must not see anything of the first.
    png.OpenPNGfromBytes(data, size);
    return 0;
}
