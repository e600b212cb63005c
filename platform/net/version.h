#pragma once
// File version of a program: the fixed version record the build writes into each program file
// (an ELF note named "Quilmo", type 1, holding major, minor, build and revision as 16-bit
// parts), read from the file without running it.
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace net {

struct FileVersion
{
    std::array<uint16_t, 4> part{}; // major, minor, build, revision
    qint64 offset = -1;             // where the four parts stand in the file
};

// Nothing when the file is missing, is no ELF file or carries no version record.
std::optional<FileVersion> GetFileVersionInfo(const QString& path);

// The system's digits: each part as a signed 16-bit number in decimal, written one after
// another (3.5.0.313 gives "350313", a part of 40000 reads as -25536).
QString VersionDigits(const FileVersion& v);

} // namespace net
