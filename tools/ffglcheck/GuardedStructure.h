// A host structure or buffer with guard bytes on both sides, to catch a plugin that writes past
// what the host gave it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace ffglcheck {

template <typename T> class GuardedStructure {
public:
    static constexpr size_t GuardBytes = 64;
    static constexpr unsigned char GuardValue = 0xA5;

    // count elements of T, value-initialised, between the guards.
    explicit GuardedStructure(size_t count = 1)
        : count(count), bytes(GuardBytes * 2 + sizeof(T) * count + alignof(T), GuardValue) {
        for (size_t i = 0; i < count; ++i)
            new (Data() + i) T();
    }

    T* Data() {
        // The guard before the data ends on T's alignment.
        auto address = reinterpret_cast<std::uintptr_t>(bytes.data() + GuardBytes);
        address = (address + alignof(T) - 1) / alignof(T) * alignof(T);
        return reinterpret_cast<T*>(address);
    }
    T& operator*() { return *Data(); }
    T* operator->() { return Data(); }

    bool GuardsIntact() {
        const auto* first = reinterpret_cast<const unsigned char*>(Data());
        const unsigned char* end = first + sizeof(T) * count;
        for (const unsigned char* p = bytes.data(); p < first; ++p)
            if (*p != GuardValue)
                return false;
        for (const unsigned char* p = end; p < bytes.data() + bytes.size(); ++p)
            if (*p != GuardValue)
                return false;
        return true;
    }

private:
    size_t count;
    std::vector<unsigned char> bytes;
};

} // namespace ffglcheck
