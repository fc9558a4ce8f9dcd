// Bindings that last for a scope. Each binds on construction and undoes the binding when the
// scope ends (or earlier, through EndScope). Only the framebuffer scope brings back what was bound
// before; the others leave 0 behind, which is the host's state in the FFGL 2 convention.
#pragma once

#include <GL/glew.h>

#include <cstdint>

namespace ffglex {

class ScopedBufferBinding {
public:
    ScopedBufferBinding(GLenum target, GLuint buffer);
    virtual ~ScopedBufferBinding();

    ScopedBufferBinding(const ScopedBufferBinding&) = delete;
    ScopedBufferBinding& operator=(const ScopedBufferBinding&) = delete;

    void EndScope();

private:
    GLenum target;
    bool active = true;
};

class ScopedVBOBinding : public ScopedBufferBinding {
public:
    explicit ScopedVBOBinding(GLuint buffer) : ScopedBufferBinding(GL_ARRAY_BUFFER, buffer) {}
};

class ScopedIBOBinding : public ScopedBufferBinding {
public:
    explicit ScopedIBOBinding(GLuint buffer)
        : ScopedBufferBinding(GL_ELEMENT_ARRAY_BUFFER, buffer) {}
};

class ScopedUBOBinding : public ScopedBufferBinding {
public:
    explicit ScopedUBOBinding(GLuint buffer) : ScopedBufferBinding(GL_UNIFORM_BUFFER, buffer) {}
};

class ScopedTextureBinding {
public:
    ScopedTextureBinding(GLenum target, GLuint texture);
    virtual ~ScopedTextureBinding();

    ScopedTextureBinding(const ScopedTextureBinding&) = delete;
    ScopedTextureBinding& operator=(const ScopedTextureBinding&) = delete;

    void EndScope();

private:
    GLenum target;
    bool active = true;
};

class Scoped2DTextureBinding : public ScopedTextureBinding {
public:
    explicit Scoped2DTextureBinding(GLuint texture)
        : ScopedTextureBinding(GL_TEXTURE_2D, texture) {}
};

// The framebuffers bound for drawing and for reading.
struct FramebufferBindings {
    GLint draw = 0;
    GLint read = 0;

    static FramebufferBindings Current();
};

class ScopedFramebufferUse {
public:
    // Any other mode binds framebuffer 0 for drawing and reading when the scope ends.
    static constexpr int32_t RestorePrevious = 1;

    ScopedFramebufferUse(GLuint framebuffer, int32_t restoreMode);
    // Restores the given bindings, known to be the current ones, without asking GL for them: a
    // state query per pass can stall a driver that runs its GL work on another thread.
    ScopedFramebufferUse(GLuint framebuffer, const FramebufferBindings& current);
    ~ScopedFramebufferUse();

    ScopedFramebufferUse(const ScopedFramebufferUse&) = delete;
    ScopedFramebufferUse& operator=(const ScopedFramebufferUse&) = delete;

    void EndScope();

private:
    bool active = true;
    int32_t restoreMode;
    GLint savedDraw = 0;
    GLint savedRead = 0;
};

class ScopedRenderbufferUse {
public:
    explicit ScopedRenderbufferUse(GLuint renderbuffer);
    ~ScopedRenderbufferUse();

    ScopedRenderbufferUse(const ScopedRenderbufferUse&) = delete;
    ScopedRenderbufferUse& operator=(const ScopedRenderbufferUse&) = delete;

    void EndScope();

private:
    bool active = true;
};

class ScopedTextureUnit {
public:
    // Activates GL_TEXTURE0 + unit; GL_TEXTURE0 is active again when the scope ends.
    explicit ScopedTextureUnit(GLuint unit);
    ~ScopedTextureUnit();

    ScopedTextureUnit(const ScopedTextureUnit&) = delete;
    ScopedTextureUnit& operator=(const ScopedTextureUnit&) = delete;

    void EndScope();

private:
    bool active = true;
};

class ScopedProgramUse {
public:
    explicit ScopedProgramUse(GLuint program);
    ~ScopedProgramUse();

    ScopedProgramUse(const ScopedProgramUse&) = delete;
    ScopedProgramUse& operator=(const ScopedProgramUse&) = delete;

    void EndScope();

private:
    bool active = true;
};

class ScopedVertexArrayUse {
public:
    explicit ScopedVertexArrayUse(GLuint vertexArray);
    ~ScopedVertexArrayUse();

    ScopedVertexArrayUse(const ScopedVertexArrayUse&) = delete;
    ScopedVertexArrayUse& operator=(const ScopedVertexArrayUse&) = delete;

    void EndScope();

private:
    bool active = true;
};

} // namespace ffglex
