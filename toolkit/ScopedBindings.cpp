/*
 * Pairs a GL bind in a constructor with its undoing in EndScope, which the destructor calls too.
 * The active flag makes the undoing happen once, so ending a scope early leaves later bindings
 * alone. Scopes in one block end in reverse order of declaration.
 */
#include "ScopedBindings.h"

namespace ffglex {

ScopedBufferBinding::ScopedBufferBinding(GLenum target, GLuint buffer) : target(target) {
    glBindBuffer(target, buffer);
}

ScopedBufferBinding::~ScopedBufferBinding() {
    EndScope();
}

void ScopedBufferBinding::EndScope() {
    if (!active)
        return;
    active = false;
    // The element array binding belongs to the bound vertex array, so ending an index buffer scope
    // while that array is still bound detaches the buffer from it.
    glBindBuffer(target, 0);
}

ScopedTextureBinding::ScopedTextureBinding(GLenum target, GLuint texture) : target(target) {
    glBindTexture(target, texture);
}

ScopedTextureBinding::~ScopedTextureBinding() {
    EndScope();
}

void ScopedTextureBinding::EndScope() {
    if (!active)
        return;
    active = false;
    // This clears the texture unit active now, not the one active at construction. Declare the
    // ScopedTextureUnit before the texture scope, so that its unit is still active here.
    glBindTexture(target, 0);
}

FramebufferBindings FramebufferBindings::Current() {
    FramebufferBindings bindings;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bindings.draw);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &bindings.read);
    return bindings;
}

ScopedFramebufferUse::ScopedFramebufferUse(GLuint framebuffer, int32_t restoreMode)
    : restoreMode(restoreMode) {
    // In other modes the saved names keep their initial 0, which EndScope then binds. The query
    // has to come before the bind below, which replaces both bindings.
    if (restoreMode == RestorePrevious) {
        const FramebufferBindings current = FramebufferBindings::Current();
        savedDraw = current.draw;
        savedRead = current.read;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

ScopedFramebufferUse::ScopedFramebufferUse(GLuint framebuffer, const FramebufferBindings& current)
    : restoreMode(RestorePrevious), savedDraw(current.draw), savedRead(current.read) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

ScopedFramebufferUse::~ScopedFramebufferUse() {
    EndScope();
}

void ScopedFramebufferUse::EndScope() {
    if (!active)
        return;
    active = false;
    // Drawing and reading are restored separately because they can differ, for instance 3 for
    // drawing and 5 for reading.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(savedDraw));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(savedRead));
}

ScopedRenderbufferUse::ScopedRenderbufferUse(GLuint renderbuffer) {
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
}

ScopedRenderbufferUse::~ScopedRenderbufferUse() {
    EndScope();
}

void ScopedRenderbufferUse::EndScope() {
    if (!active)
        return;
    active = false;
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

ScopedTextureUnit::ScopedTextureUnit(GLuint unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
}

ScopedTextureUnit::~ScopedTextureUnit() {
    EndScope();
}

void ScopedTextureUnit::EndScope() {
    if (!active)
        return;
    active = false;
    glActiveTexture(GL_TEXTURE0);
}

ScopedProgramUse::ScopedProgramUse(GLuint program) {
    glUseProgram(program);
}

ScopedProgramUse::~ScopedProgramUse() {
    EndScope();
}

void ScopedProgramUse::EndScope() {
    if (!active)
        return;
    active = false;
    glUseProgram(0);
}

ScopedVertexArrayUse::ScopedVertexArrayUse(GLuint vertexArray) {
    glBindVertexArray(vertexArray);
}

ScopedVertexArrayUse::~ScopedVertexArrayUse() {
    EndScope();
}

void ScopedVertexArrayUse::EndScope() {
    if (!active)
        return;
    active = false;
    glBindVertexArray(0);
}

} // namespace ffglex
