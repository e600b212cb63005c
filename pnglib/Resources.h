#pragma once
// The artwork carried inside the library, found by id and type name as resources are.
#include <QString>
#include <cstddef>
#include <cstdint>

namespace qlm {

struct Resource
{
    int id;
    const char* type;
    const uint8_t* data;
    size_t size;
};

// The type name compares ignoring case; nullptr when the library holds no such resource.
const Resource* FindResource(int id, const QString& type);

} // namespace qlm
