// Scoped bindings: what they bind, and what they leave when the scope ends.
#include "ScopedBindings.h"

#include "GLInteger.h"
#include "HostFramebuffer.h"
#include "ToolkitGLTest.h"

#include <functional>
#include <memory>

namespace toolkittest {
namespace {

using headless::GLInteger;

class ScopedBindingsGLTest : public ToolkitGLTest {};

// The draw and read targets start on two different framebuffers, so a scope that saved one binding
// and put it back on both targets would fail the RestorePrevious case.
TEST_F(ScopedBindingsGLTest, FramebufferScopeRestoresOrUnbindsByMode) {
    headless::HostFramebuffer drawn = headless::HostFramebuffer::Create(2, 2);
    headless::HostFramebuffer read = headless::HostFramebuffer::Create(2, 2);
    headless::HostFramebuffer inner = headless::HostFramebuffer::Create(2, 2);
    struct Case {
        // Either RestorePrevious or 0; with 0 the end of the scope leaves framebuffer 0 on both
        // targets.
        int32_t mode;
        GLuint drawAfter;
        GLuint readAfter;
    };
    const Case cases[] = {
        {ffglex::ScopedFramebufferUse::RestorePrevious, drawn.Name(), read.Name()}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Bound again in each turn, because the mode 0 case needs non-zero bindings beforehand to
        // tell unbinding from restoring.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawn.Name());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, read.Name());
        {
            ffglex::ScopedFramebufferUse use(inner.Name(), c.mode);
            EXPECT_EQ(GLInteger(GL_DRAW_FRAMEBUFFER_BINDING), static_cast<GLint>(inner.Name()));
            EXPECT_EQ(GLInteger(GL_READ_FRAMEBUFFER_BINDING), static_cast<GLint>(inner.Name()));
        }
        EXPECT_EQ(GLInteger(GL_DRAW_FRAMEBUFFER_BINDING), static_cast<GLint>(c.drawAfter));
        EXPECT_EQ(GLInteger(GL_READ_FRAMEBUFFER_BINDING), static_cast<GLint>(c.readAfter));
    }
    // Clears both targets before the framebuffers are released, whatever the last case left bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    drawn.Release();
    read.Release();
    inner.Release();
}

TEST_F(ScopedBindingsGLTest, EndedScopeDoesNotUndoAgainOnDestruction) {
    GLuint textures[2] = {};
    glGenTextures(2, textures);
    {
        ffglex::Scoped2DTextureBinding scope(textures[0]);
        EXPECT_EQ(GLInteger(GL_TEXTURE_BINDING_2D), static_cast<GLint>(textures[0]));
        scope.EndScope();
        EXPECT_EQ(GLInteger(GL_TEXTURE_BINDING_2D), 0);
        // Bound between EndScope and the destructor: if the destructor unbound a second time, the
        // check after the block would read 0 instead of textures[1].
        glBindTexture(GL_TEXTURE_2D, textures[1]);
    }
    EXPECT_EQ(GLInteger(GL_TEXTURE_BINDING_2D), static_cast<GLint>(textures[1]));
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(2, textures);
}

// One row of the table in OtherScopesLeaveZeroBehind, which runs the same steps for scopes of
// different classes.
struct ScopeCase {
    const char* what;
    // The glGet query that reads the binding back. bindDirectly switches on the same value to find
    // the matching bind call.
    GLenum binding;
    // Opens the scope on name; the scope ends when the returned holder is destroyed.
    std::function<std::shared_ptr<void>(GLuint)> open;
    // Something of the kind, bound before the scope opens, to show the scope does not restore it.
    GLuint before;
    // The argument for open: an object name, or for the texture unit a plain index such as 5, not
    // GL_TEXTURE5.
    GLuint inside;
};

TEST_F(ScopedBindingsGLTest, OtherScopesLeaveZeroBehind) {
    GLuint buffers[2] = {};
    glGenBuffers(2, buffers);
    GLuint arrays[2] = {};
    glGenVertexArrays(2, arrays);
    GLuint renderbuffers[2] = {};
    glGenRenderbuffers(2, renderbuffers);
    // Bound once so that the names become objects of their kind.
    for (GLuint buffer : buffers) {
        glBindBuffer(GL_UNIFORM_BUFFER, buffer);
        glBindBuffer(GL_UNIFORM_BUFFER, 0);
    }
    for (GLuint renderbuffer : renderbuffers) {
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
    }

    // A shared_ptr<void> built from a typed pointer keeps a deleter for that type, so destroying
    // the holder runs the scope's own destructor even though its class is no longer visible in
    // ScopeCase.
    const auto hold = [](auto* scope) {
        return std::shared_ptr<void>(scope);
    };
    const ScopeCase cases[] = {
        {"array buffer", GL_ARRAY_BUFFER_BINDING,
         [&](GLuint name) { return hold(new ffglex::ScopedVBOBinding(name)); }, buffers[0],
         buffers[1]},
        {"uniform buffer", GL_UNIFORM_BUFFER_BINDING,
         [&](GLuint name) { return hold(new ffglex::ScopedUBOBinding(name)); }, buffers[0],
         buffers[1]},
        {"vertex array", GL_VERTEX_ARRAY_BINDING,
         [&](GLuint name) { return hold(new ffglex::ScopedVertexArrayUse(name)); }, arrays[0],
         arrays[1]},
        {"renderbuffer", GL_RENDERBUFFER_BINDING,
         [&](GLuint name) { return hold(new ffglex::ScopedRenderbufferUse(name)); },
         renderbuffers[0], renderbuffers[1]},
        {"texture unit", GL_ACTIVE_TEXTURE,
         [&](GLuint unit) { return hold(new ffglex::ScopedTextureUnit(unit)); }, GL_TEXTURE2, 5},
    };
    // Binds without a scope, to set up the state before it opens. The default branch serves
    // GL_ACTIVE_TEXTURE, whose before value is already an enum (GL_TEXTURE2) and goes to
    // glActiveTexture unchanged.
    const auto bindDirectly = [&](GLenum binding, GLuint name) {
        switch (binding) {
        case GL_ARRAY_BUFFER_BINDING:
            return glBindBuffer(GL_ARRAY_BUFFER, name);
        case GL_UNIFORM_BUFFER_BINDING:
            return glBindBuffer(GL_UNIFORM_BUFFER, name);
        case GL_VERTEX_ARRAY_BINDING:
            return glBindVertexArray(name);
        case GL_RENDERBUFFER_BINDING:
            return glBindRenderbuffer(GL_RENDERBUFFER, name);
        default:
            return glActiveTexture(name);
        }
    };
    for (const ScopeCase& c : cases) {
        SCOPED_TRACE(c.what);
        bindDirectly(c.binding, c.before);
        {
            std::shared_ptr<void> scope = c.open(c.inside);
            // The scope takes a unit index but GL reports an enum, so 5 is expected back as
            // GL_TEXTURE0 + 5. The other bindings read back as the name itself.
            const GLuint expectedInside =
                c.binding == GL_ACTIVE_TEXTURE ? GL_TEXTURE0 + c.inside : c.inside;
            EXPECT_EQ(GLInteger(c.binding), static_cast<GLint>(expectedInside));
        }
        // The active unit has no unbound state; its counterpart of 0 is the first unit, reported
        // as GL_TEXTURE0.
        const GLint expectedAfter = c.binding == GL_ACTIVE_TEXTURE ? GL_TEXTURE0 : 0;
        EXPECT_EQ(GLInteger(c.binding), expectedAfter);
    }

    glDeleteRenderbuffers(2, renderbuffers);
    glDeleteVertexArrays(2, arrays);
    glDeleteBuffers(2, buffers);
}

} // namespace
} // namespace toolkittest
