/*
 * Asks the current GL context for its identity strings and timer width, and judges from the
 * renderer string alone whether the CPU does the drawing.
 */
#include "RendererInfo.h"

#include <GL/glew.h>

#include <algorithm>
#include <cctype>

namespace bench {
namespace {

std::string GLText(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    // glGetString returns null on an error, and building a std::string from null is undefined
    // behaviour.
    return text == nullptr ? std::string() : std::string(text);
}

} // namespace

bool IsSoftwareRasteriser(const std::string& renderer) {
    std::string lower = renderer;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("llvmpipe") != std::string::npos ||
           lower.find("softpipe") != std::string::npos;
}

RendererInfo ReadRendererInfo() {
    RendererInfo info;
    info.vendor = GLText(GL_VENDOR);
    info.renderer = GLText(GL_RENDERER);
    info.version = GLText(GL_VERSION);
    info.softwareRasteriser = IsSoftwareRasteriser(info.renderer);
    // Stays 0, which reads as no timer, if the query fails and writes nothing.
    GLint counterBits = 0;
    glGetQueryiv(GL_TIME_ELAPSED, GL_QUERY_COUNTER_BITS, &counterBits);
    info.hasTimerQueries = counterBits > 0;
    return info;
}

} // namespace bench
