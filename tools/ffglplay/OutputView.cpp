/*
 * Fits a picture into the window and draws it as a single four-vertex strip. Create builds the
 * program and sets its uniforms once; Draw then needs just the texture and a rectangle, such as
 * one from FitAspect. Both put back the GL state they change, because other code draws in the same
 * context.
 */
#include "OutputView.h"

#include "PlayerGlsl.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ffglplay {
namespace {

constexpr float checkerCell = 16.0f;

// Compiles one stage into shader; throws, with the shader freed, when it does not compile.
template <GLenum Stage> void CompileShader(ffglex::GLShader<Stage>& shader, std::string_view text) {
    shader.Create();
    const char* source = text.data();
    // A string_view need not end in a zero byte, so the length is passed along with the text.
    const GLint length = static_cast<GLint>(text.size());
    glShaderSource(shader.Get(), 1, &source, &length);
    glCompileShader(shader.Get());
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader.Get(), GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        std::array<char, 1024> log{};
        glGetShaderInfoLog(shader.Get(), static_cast<GLsizei>(log.size()), nullptr, log.data());
        shader.Release();
        throw std::runtime_error(std::string("output view shader: ") + log.data());
    }
}

} // namespace

ViewRectangle FitAspect(uint32_t windowWidth, uint32_t windowHeight, uint32_t pictureWidth,
                        uint32_t pictureHeight) {
    // A zero side gives an empty rectangle and keeps the divisions below from dividing by zero.
    if (windowWidth == 0 || windowHeight == 0 || pictureWidth == 0 || pictureHeight == 0)
        return {};
    // Compared across, so that no rounding decides which side fills the window.
    const uint64_t across = uint64_t{windowWidth} * pictureHeight;
    const uint64_t down = uint64_t{windowHeight} * pictureWidth;
    ViewRectangle fitted;
    // A 1920x1080 picture in a 1000x1000 window gives across 1080000 and down 1920000, so the
    // width fills the window. The height is (1080000 + 960) / 1920 = 563, and y becomes (1000 -
    // 563) / 2 = 218.
    if (across <= down) {
        fitted.width = windowWidth;
        fitted.height = static_cast<uint32_t>(
            std::max<uint64_t>(1, (across + pictureWidth / 2) / pictureWidth));
    } else {
        fitted.height = windowHeight;
        fitted.width = static_cast<uint32_t>(
            std::max<uint64_t>(1, (down + pictureHeight / 2) / pictureHeight));
    }
    // The fitted sides do not exceed the window's, so these unsigned subtractions cannot wrap.
    fitted.x = static_cast<int>((windowWidth - fitted.width) / 2);
    fitted.y = static_cast<int>((windowHeight - fitted.height) / 2);
    return fitted;
}

ViewRectangle FitAspect(const ViewRectangle& area, uint32_t pictureWidth, uint32_t pictureHeight) {
    ViewRectangle fitted = FitAspect(area.width, area.height, pictureWidth, pictureHeight);
    fitted.x += area.x;
    fitted.y += area.y;
    return fitted;
}

OutputView OutputView::Create() {
    ffglex::GLShader<GL_VERTEX_SHADER> vertex;
    ffglex::GLShader<GL_FRAGMENT_SHADER> fragment;
    CompileShader(vertex, glsl::output_vertex);
    try {
        CompileShader(fragment, glsl::output_fragment);
    } catch (const std::runtime_error&) {
        // CompileShader frees just the shader it failed on, so the vertex shader built before it
        // has to be released here.
        vertex.Release();
        throw;
    }
    OutputView view;
    view.program.Create();
    glAttachShader(view.program.Get(), vertex.Get());
    glAttachShader(view.program.Get(), fragment.Get());
    glLinkProgram(view.program.Get());
    // GL keeps a deleted shader alive while it is attached to a program, so both can go before the
    // link status is read.
    vertex.Release();
    fragment.Release();
    GLint linked = GL_FALSE;
    glGetProgramiv(view.program.Get(), GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        view.Release();
        throw std::runtime_error("output view program does not link");
    }
    view.vertexArray.Create();
    // glUniform calls act on the program in use, so this one is made current for a moment and the
    // caller's is put back.
    GLint previousProgram = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previousProgram);
    glUseProgram(view.program.Get());
    // Texture unit 0 is the one Draw binds the picture to.
    glUniform1i(glGetUniformLocation(view.program.Get(), "pluginOutput"), 0);
    glUniform1f(glGetUniformLocation(view.program.Get(), "cellSize"), checkerCell);
    glUseProgram(static_cast<GLuint>(previousProgram));
    return view;
}

void OutputView::Release() {
    program.Release();
    vertexArray.Release();
}

void OutputView::Draw(GLuint texture, const ViewRectangle& rectangle) const {
    GLint previousViewport[4] = {};
    GLint previousProgram = 0;
    GLint previousVertexArray = 0;
    GLint previousActiveTexture = 0;
    GLint previousTexture = 0;
    glGetIntegerv(GL_VIEWPORT, previousViewport);
    glGetIntegerv(GL_CURRENT_PROGRAM, &previousProgram);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &previousVertexArray);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &previousActiveTexture);
    // The 2D binding belongs to the active unit. The caller's unit is saved first, then unit 0 is
    // selected, and only then can the binding that Draw will replace be read.
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);

    glViewport(rectangle.x, rectangle.y, static_cast<GLsizei>(rectangle.width),
               static_cast<GLsizei>(rectangle.height));
    glUseProgram(program.Get());
    glBindVertexArray(vertexArray.Get());
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

    // The texture goes back while unit 0 is still active; switching the unit first would put it on
    // the wrong one.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
    glActiveTexture(static_cast<GLenum>(previousActiveTexture));
    glBindVertexArray(static_cast<GLuint>(previousVertexArray));
    glUseProgram(static_cast<GLuint>(previousProgram));
    glViewport(previousViewport[0], previousViewport[1], previousViewport[2], previousViewport[3]);
}

} // namespace ffglplay
