#pragma once
// Vtable slots of virtual members, read from their member pointers as the Itanium C++ ABI
// (GCC and Clang on Linux) lays them out: the pointer holds 1 + the slot's byte offset.
#include "platform/com/com.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <initializer_list>

namespace qbtest {

template <class M> std::ptrdiff_t VtableSlot(M member)
{
    static_assert(sizeof(M) == 2 * sizeof(void*), "a pointer to a member function");
    std::uintptr_t word;
    std::memcpy(&word, &member, sizeof word);
    if ((word & 1) == 0)
        return -1; // not a virtual member
    return std::ptrdiff_t((word - 1) / sizeof(void*));
}

// The first slot after IUnknown's three members and its virtual destructor (two entries).
inline std::ptrdiff_t FirstSlotAfterIUnknown()
{
    return VtableSlot(&com::IUnknown::Release) + 3;
}

struct Slot
{
    const char* member;
    std::ptrdiff_t slot;
};

// Each member stands in the slot after the one before it, the first in `first`.
inline void ExpectSlotsInOrder(std::ptrdiff_t first, std::initializer_list<Slot> members)
{
    std::ptrdiff_t expected = first;
    for (const Slot& m : members)
        EXPECT_EQ(m.slot, expected++) << m.member;
}

} // namespace qbtest
