#include "OutputView.h"

#include "PlayerGlsl.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace ffglplay {
namespace {

constexpr float checkerCell = 16.0f;

GLuint CompileShader(GLenum type, std::string_view text) {
    const GLuint shader = glCreateShader(type);
    const char* source = text.data();
    const GLint length = static_cast<GLint>(text.size());
    glShaderSource(shader, 1, &source, &length);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        std::array<char, 1024> log{};
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error(std::string("output view shader: ") + log.data());
    }
    return shader;
}

} // namespace

ViewRectangle FitAspect(uint32_t windowWidth, uint32_t windowHeight, uint32_t pictureWidth,
                        uint32_t pictureHeight) {
    if (windowWidth == 0 || windowHeight == 0 || pictureWidth == 0 || pictureHeight == 0)
        return {};
    // Compared across, so that no rounding decides which side fills the window.
    const uint64_t across = uint64_t{windowWidth} * pictureHeight;
    const uint64_t down = uint64_t{windowHeight} * pictureWidth;
    ViewRectangle fitted;
    if (across <= down) {
        fitted.width = windowWidth;
        fitted.height = static_cast<uint32_t>(
            std::max<uint64_t>(1, (across + pictureWidth / 2) / pictureWidth));
    } else {
        fitted.height = windowHeight;
        fitted.width = static_cast<uint32_t>(
            std::max<uint64_t>(1, (down + pictureHeight / 2) / pictureHeight));
    }
    fitted.x = static_cast<int>((windowWidth - fitted.width) / 2);
    fitted.y = static_cast<int>((windowHeight - fitted.height) / 2);
    return fitted;
}

OutputView OutputView::Create() {
    OutputView view;
    const GLuint vertex = CompileShader(GL_VERTEX_SHADER, glsl::output_vertex);
    GLuint fragment = 0;
    try {
        fragment = CompileShader(GL_FRAGMENT_SHADER, glsl::output_fragment);
    } catch (const std::runtime_error&) {
        glDeleteShader(vertex);
        throw;
    }
    view.program = glCreateProgram();
    glAttachShader(view.program, vertex);
    glAttachShader(view.program, fragment);
    glLinkProgram(view.program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(view.program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        view.Release();
        throw std::runtime_error("output view program does not link");
    }
    glGenVertexArrays(1, &view.vertexArray);
    GLint previousProgram = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previousProgram);
    glUseProgram(view.program);
    glUniform1i(glGetUniformLocation(view.program, "pluginOutput"), 0);
    glUniform1f(glGetUniformLocation(view.program, "cellSize"), checkerCell);
    glUseProgram(static_cast<GLuint>(previousProgram));
    return view;
}

OutputView::OutputView(OutputView&& other) noexcept
    : program(std::exchange(other.program, 0)), vertexArray(std::exchange(other.vertexArray, 0)) {}

OutputView& OutputView::operator=(OutputView&& other) noexcept {
    std::swap(program, other.program);
    std::swap(vertexArray, other.vertexArray);
    return *this;
}

void OutputView::Release() {
    if (program != 0)
        glDeleteProgram(program);
    if (vertexArray != 0)
        glDeleteVertexArrays(1, &vertexArray);
    program = 0;
    vertexArray = 0;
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
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);

    glViewport(rectangle.x, rectangle.y, static_cast<GLsizei>(rectangle.width),
               static_cast<GLsizei>(rectangle.height));
    glUseProgram(program);
    glBindVertexArray(vertexArray);
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
    glActiveTexture(static_cast<GLenum>(previousActiveTexture));
    glBindVertexArray(static_cast<GLuint>(previousVertexArray));
    glUseProgram(static_cast<GLuint>(previousProgram));
    glViewport(previousViewport[0], previousViewport[1], previousViewport[2], previousViewport[3]);
}

} // namespace ffglplay
