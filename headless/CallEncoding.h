// How values cross plugMain: the input and the answer are 64-bit words carrying a number, the
// bits of a float in the low half, or an address.
#pragma once

#include "FFGLTypes.h"

#include <cstdint>
#include <cstring>

namespace headless {

inline uint64_t InputFromPointer(const void* structure) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(structure));
}

inline float FloatFromAnswer(FFAnswer answer) {
    const auto bits = static_cast<uint32_t>(answer);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline FFAnswer AnswerFromFloat(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

template <typename T> T* PointerFromAnswer(FFAnswer answer) {
    return reinterpret_cast<T*>(static_cast<uintptr_t>(answer));
}

} // namespace headless
