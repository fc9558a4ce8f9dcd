// Reading memory a plugin points at without trusting the pointer: a wild address is reported
// instead of crashing the validator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace ffglcheck {

// Whether all count bytes from address can be read.
bool IsReadable(uint64_t address, size_t count);

// The NUL-terminated text at address, if every byte up to the NUL can be read and the NUL comes
// within maxLength bytes; empty otherwise.
std::optional<std::string> ReadText(uint64_t address, size_t maxLength = 65536);

} // namespace ffglcheck
