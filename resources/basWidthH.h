#pragma once
// The pixel size of a picture file read from its header, without decoding the picture.
#include <QSize>
#include <QString>
#include <cstdint>
#include <optional>

namespace basWidthH {

// hi × 256 + lo as a signed 16-bit value; none when hi is 128 or more (beyond the range).
std::optional<int16_t> BytePairValue(uint8_t lo, uint8_t hi);

// Width and height of a PNG, GIF, JPEG (start of frame 0 to 3) or BMP file; 0 for a value that
// cannot be read (another format, a missing or cut file, a dimension of 32768 or more).
QSize GetImageSize(const QString& ImageFile);

} // namespace basWidthH
