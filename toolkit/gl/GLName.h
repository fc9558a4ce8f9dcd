// The one owner of a GL object's name, for every kind of object the project makes.
//
// A host's context is current only inside its calls, so a name is made by Create and freed by
// Release only, while the context that made it is current; the destructor frees nothing. A move
// hands the name over and leaves the source empty, so types that hold GLNames keep the
// compiler's moves. A GLName that still holds a name when it is destroyed or assigned to leaks
// it for good: that is reported (ReportDroppedHandles) rather than passed on to a temporary.
#pragma once

#include "DroppedHandles.h"

#include <GL/glew.h>

#include <utility>

namespace ffglex {

// The kinds: what the name is called in a report, how one is made and how it is freed.
struct TextureKind {
    static constexpr const char* Noun = "texture";
    static void Make(GLuint& name) { glGenTextures(1, &name); }
    static void Free(GLuint name) { glDeleteTextures(1, &name); }
};
struct FramebufferKind {
    static constexpr const char* Noun = "framebuffer";
    static void Make(GLuint& name) { glGenFramebuffers(1, &name); }
    static void Free(GLuint name) { glDeleteFramebuffers(1, &name); }
};
struct RenderbufferKind {
    static constexpr const char* Noun = "renderbuffer";
    static void Make(GLuint& name) { glGenRenderbuffers(1, &name); }
    static void Free(GLuint name) { glDeleteRenderbuffers(1, &name); }
};
struct BufferKind {
    static constexpr const char* Noun = "buffer";
    static void Make(GLuint& name) { glGenBuffers(1, &name); }
    static void Free(GLuint name) { glDeleteBuffers(1, &name); }
};
struct VertexArrayKind {
    static constexpr const char* Noun = "vertex array";
    static void Make(GLuint& name) { glGenVertexArrays(1, &name); }
    static void Free(GLuint name) { glDeleteVertexArrays(1, &name); }
};
struct SamplerKind {
    static constexpr const char* Noun = "sampler";
    static void Make(GLuint& name) { glGenSamplers(1, &name); }
    static void Free(GLuint name) { glDeleteSamplers(1, &name); }
};
struct QueryKind {
    static constexpr const char* Noun = "query";
    static void Make(GLuint& name) { glGenQueries(1, &name); }
    static void Free(GLuint name) { glDeleteQueries(1, &name); }
};
struct ProgramKind {
    static constexpr const char* Noun = "program";
    static void Make(GLuint& name) { name = glCreateProgram(); }
    static void Free(GLuint name) { glDeleteProgram(name); }
};
template <GLenum Stage> struct ShaderKind {
    static constexpr const char* Noun = "shader";
    static void Make(GLuint& name) { name = glCreateShader(Stage); }
    static void Free(GLuint name) { glDeleteShader(name); }
};

template <typename Kind> class GLName {
public:
    GLName() = default;
    ~GLName() { ReportIfHeld(); }

    GLName(const GLName&) = delete;
    GLName& operator=(const GLName&) = delete;
    GLName(GLName&& other) noexcept : name(std::exchange(other.name, 0u)) {}
    // Meant for an empty GLName: see the ownership rule above.
    GLName& operator=(GLName&& other) noexcept {
        if (this != &other) {
            ReportIfHeld();
            name = std::exchange(other.name, 0u);
        }
        return *this;
    }

    // False when GL made no object. A GLName that holds one keeps it.
    bool Create() {
        if (name == 0)
            Kind::Make(name);
        return name != 0;
    }
    void Release() {
        if (name != 0)
            Kind::Free(name);
        name = 0;
    }
    // Forgets the name without freeing it: one GL already deleted, or one nothing can free any
    // more because its context is gone.
    GLuint Disown() { return std::exchange(name, 0u); }

    GLuint Get() const { return name; }
    bool IsCreated() const { return name != 0; }

private:
    void ReportIfHeld() const { ReportDroppedHandles("GLName", {{Kind::Noun, name}}); }

    GLuint name = 0;
};

using GLTexture = GLName<TextureKind>;
using GLFramebuffer = GLName<FramebufferKind>;
using GLRenderbuffer = GLName<RenderbufferKind>;
using GLBuffer = GLName<BufferKind>;
using GLVertexArray = GLName<VertexArrayKind>;
using GLSampler = GLName<SamplerKind>;
using GLQuery = GLName<QueryKind>;
using GLProgram = GLName<ProgramKind>;
template <GLenum Stage> using GLShader = GLName<ShaderKind<Stage>>;

} // namespace ffglex
