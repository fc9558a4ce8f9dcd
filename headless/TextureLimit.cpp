#include "TextureLimit.h"

#include "GLContext.h"
#include "GLInteger.h"

#include <stdexcept>

namespace headless {
namespace {

std::optional<uint32_t> AskTheDriver() {
    // Without a current context GL answers no version; a window's context counts as well.
    if (glGetString(GL_VERSION) != nullptr)
        return static_cast<uint32_t>(GLInteger(GL_MAX_TEXTURE_SIZE));
    try {
        GLContext context = GLContext::Create();
        const auto side = static_cast<uint32_t>(GLInteger(GL_MAX_TEXTURE_SIZE));
        context.Release();
        return side;
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

} // namespace

std::optional<uint32_t> LargestTextureSide() {
    static const std::optional<uint32_t> side = AskTheDriver();
    return side;
}

} // namespace headless
