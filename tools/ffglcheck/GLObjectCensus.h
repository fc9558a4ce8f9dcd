// The GL objects alive in the current context, found by asking glIs* for every name in a window.
// Names are handed out from 1 upwards and given back, so a window of a few thousand sees every
// object of a plugin that does not leak thousands; a leak shows as a count that grows.
#pragma once

#include <GL/glew.h>

#include <array>
#include <cstdint>
#include <string>

namespace ffglcheck {

enum class GLObjectKind {
    Texture,
    Framebuffer,
    Renderbuffer,
    Buffer,
    VertexArray,
    Program,
    Shader,
    Query,
    Sampler,
    TransformFeedback,
};
constexpr size_t GLObjectKindCount = 10;

const char* GLObjectKindName(GLObjectKind kind);

struct GLObjectCensus {
    static constexpr GLuint NameWindow = 4096;

    std::array<int64_t, GLObjectKindCount> counts{};

    static GLObjectCensus Take();

    int64_t Count(GLObjectKind kind) const { return counts[static_cast<size_t>(kind)]; }
    int64_t Total() const;
};

// Per kind, this minus base; "none" when nothing changed, else "+2 textures, -1 buffer".
std::string DescribeGrowth(const GLObjectCensus& base, const GLObjectCensus& now);
// "3 textures, 2 framebuffers, 1 program"; "none" for an empty census.
std::string DescribeCensus(const GLObjectCensus& census);

} // namespace ffglcheck
