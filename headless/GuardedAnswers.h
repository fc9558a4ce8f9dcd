// Texts and structures a plugin answers with by address, read through a guarded copy: a garbage
// address becomes an error naming the call instead of a crash of the host.
#pragma once

#include "FFGLTypes.h"
#include "ReadableMemory.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace headless {

// "0x00000000DEADBEEF".
std::string HexAnswer(FFAnswer answer);

// "plugin.so: FF_GET_INFO answered 0x00000000DEADBEEF, which cannot be read"; call names the
// call.
std::string UnreadableAnswer(const std::string& call, FFAnswer answer);

// The text the answer points at; empty for FF_FAIL and 0. Throws std::runtime_error
// (UnreadableAnswer) when the address cannot be read or the text has no end.
std::optional<std::string> AnswerText(FFAnswer answer, const std::string& call);

// A copy of the structure the answer points at; empty for FF_FAIL and 0. Throws
// std::runtime_error (UnreadableAnswer) when it cannot be read.
template <typename T> std::optional<T> AnswerStructure(FFAnswer answer, const std::string& call) {
    if (answer == FF_FAIL || answer == 0)
        return std::nullopt;
    std::optional<T> copy = ReadStructure<T>(answer);
    if (!copy)
        throw std::runtime_error(UnreadableAnswer(call, answer));
    return copy;
}

} // namespace headless
