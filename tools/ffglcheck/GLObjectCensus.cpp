/*
 * Counts the live GL objects of the current context by kind and puts counts, or the difference
 * between two of them, into words. Take fills one slot per GLObjectKind by probing names through
 * IsObject; the Describe functions walk the same slots and leave wording to Counted. A context
 * must be current and GLEW's functions loaded before Take is called.
 */
#include "GLObjectCensus.h"

#include <numeric>

namespace ffglcheck {
namespace {

// The glIs* calls for kinds made with glGen* say yes only once a name has been bound, so names
// merely reserved are not counted.
GLboolean IsObject(GLObjectKind kind, GLuint name) {
    switch (kind) {
    case GLObjectKind::Texture:
        return glIsTexture(name);
    case GLObjectKind::Framebuffer:
        return glIsFramebuffer(name);
    case GLObjectKind::Renderbuffer:
        return glIsRenderbuffer(name);
    case GLObjectKind::Buffer:
        return glIsBuffer(name);
    case GLObjectKind::VertexArray:
        return glIsVertexArray(name);
    case GLObjectKind::Program:
        return glIsProgram(name);
    case GLObjectKind::Shader:
        return glIsShader(name);
    case GLObjectKind::Query:
        return glIsQuery(name);
    case GLObjectKind::Sampler:
        return glIsSampler(name);
    case GLObjectKind::TransformFeedback:
        return glIsTransformFeedback(name);
    }
    return GL_FALSE;
}

std::string Counted(int64_t count, GLObjectKind kind) {
    std::string text = std::to_string(count) + " " + GLObjectKindName(kind);
    // Minus one stays singular too, because DescribeGrowth passes signed differences.
    return count == 1 || count == -1 ? text : text + "s";
}

} // namespace

const char* GLObjectKindName(GLObjectKind kind) {
    switch (kind) {
    case GLObjectKind::Texture:
        return "texture";
    case GLObjectKind::Framebuffer:
        return "framebuffer";
    case GLObjectKind::Renderbuffer:
        return "renderbuffer";
    case GLObjectKind::Buffer:
        return "buffer";
    case GLObjectKind::VertexArray:
        return "vertex array";
    case GLObjectKind::Program:
        return "program";
    case GLObjectKind::Shader:
        return "shader";
    case GLObjectKind::Query:
        return "query";
    case GLObjectKind::Sampler:
        return "sampler";
    case GLObjectKind::TransformFeedback:
        return "transform feedback";
    }
    return "object";
}

GLObjectCensus GLObjectCensus::Take() {
    GLObjectCensus census;
    // Each kind is probed separately, since a texture and a buffer may both be called 1. That
    // makes 10 x 4096 = 40960 queries per census.
    for (size_t kind = 0; kind < GLObjectKindCount; ++kind)
        for (GLuint name = 1; name <= NameWindow; ++name)
            if (IsObject(static_cast<GLObjectKind>(kind), name) == GL_TRUE)
                ++census.counts[kind];
    return census;
}

int64_t GLObjectCensus::Total() const {
    // The typed zero makes the sum run in 64 bits; a plain 0 would add in int.
    return std::accumulate(counts.begin(), counts.end(), int64_t{0});
}

std::string DescribeGrowth(const GLObjectCensus& base, const GLObjectCensus& now) {
    std::string text;
    for (size_t kind = 0; kind < GLObjectKindCount; ++kind) {
        const int64_t change = now.counts[kind] - base.counts[kind];
        if (change == 0)
            continue;
        // to_string writes a minus but no plus, so the plus is added here. Going from 3 to 5
        // textures and from 2 to 1 framebuffers reads "+2 textures, -1 framebuffer".
        text += (text.empty() ? "" : ", ") + std::string(change > 0 ? "+" : "") +
                Counted(change, static_cast<GLObjectKind>(kind));
    }
    return text.empty() ? "none" : text;
}

std::string DescribeCensus(const GLObjectCensus& census) {
    std::string text;
    for (size_t kind = 0; kind < GLObjectKindCount; ++kind)
        if (census.counts[kind] != 0)
            text += (text.empty() ? "" : ", ") +
                    Counted(census.counts[kind], static_cast<GLObjectKind>(kind));
    return text.empty() ? "none" : text;
}

} // namespace ffglcheck
