// The largest texture the GL driver takes (GL_MAX_TEXTURE_SIZE), known before any picture is
// decoded or uploaded.
#pragma once

#include <cstdint>
#include <optional>

namespace headless {

// Asked of the context current on this thread, or of a headless context made for the question
// when none is; asked once per process. Empty when no context can be made: whatever renders
// then fails on that itself.
std::optional<uint32_t> LargestTextureSide();

} // namespace headless
