#pragma once
// A byte buffer whose resize does not clear what it adds (the decoder writes every byte itself).
#include <cstdint>
#include <memory>
#include <vector>

namespace qlm {

template <class T> struct NoInitAllocator : std::allocator<T>
{
    template <class U> struct rebind
    {
        using other = NoInitAllocator<U>;
    };
    NoInitAllocator() = default;
    template <class U> NoInitAllocator(const NoInitAllocator<U>&) noexcept {}
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... A> void construct(U* p, A&&... a)
    {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
};

using Bytes = std::vector<uint8_t, NoInitAllocator<uint8_t>>;

inline uint32_t Be32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
inline unsigned Be16(const uint8_t* p)
{
    return (unsigned(p[0]) << 8) | p[1];
}

// Upper bound of pixels in one image; larger headers are refused before anything is allocated.
inline constexpr uint64_t kMaxPixels = uint64_t(1) << 28;

} // namespace qlm
