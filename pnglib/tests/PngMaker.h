#pragma once
// Test images made at test time with libpng and zlib, and libpng's reading of them.
#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <vector>

namespace qlmtest {

struct PngParams
{
    int width = 1, height = 1, colorType = 0, depth = 8;
    bool interlaced = false;
    std::vector<uint16_t> samples; // row by row, channel by channel; empty: random samples
    std::vector<uint8_t> palette;  // R,G,B per entry (colour type 3)
    std::vector<uint8_t> trns;     // raw tRNS data; empty: none
    int compression = 9;
    uint32_t seed = 1;
};

// Encodes with libpng (its filter heuristics, the zlib level given).
QByteArray MakePng(PngParams& params);
// libpng's pixels as 8-bit R,G,B,A: samples expanded, 16 bits cut to the high byte, tRNS as alpha.
std::vector<uint8_t> LibpngRgba(const QByteArray& png, int* w = nullptr, int* h = nullptr);

// Raw file building for the chunk walk.
QByteArray Chunk(const char type[4], const QByteArray& data);
QByteArray Signature();
QByteArray Ihdr(uint32_t w, uint32_t h, int depth, int colorType, int interlace = 0);
QByteArray Zlib(const QByteArray& raw, int level = 9);
// Splits a PNG into its chunks (type, data) and joins chunks back into a file.
struct RawChunk
{
    QByteArray type, data;
};
std::vector<RawChunk> Chunks(const QByteArray& png);
QByteArray Join(const std::vector<RawChunk>& chunks);

} // namespace qlmtest
