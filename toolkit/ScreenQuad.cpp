#include "ScreenQuad.h"

#include "DroppedHandles.h"
#include "ScopedBindings.h"

#include <array>
#include <utility>

namespace ffglex {

namespace {

// Per vertex: u, v, then x, y, z.
constexpr GLsizei FloatsPerVertex = 5;
constexpr GLsizei VertexCount = 6;
constexpr GLsizei Stride = FloatsPerVertex * sizeof(GLfloat);
using QuadVertices = std::array<GLfloat, FloatsPerVertex * VertexCount>;

constexpr QuadVertices NormalVertices = {
    0, 1, -1, 1,  0, //
    1, 1, 1,  1,  0, //
    0, 0, -1, -1, 0, //
    0, 0, -1, -1, 0, //
    1, 1, 1,  1,  0, //
    1, 0, 1,  -1, 0, //
};

constexpr QuadVertices FlippedVertices = {
    0, 0, -1, 1,  0, //
    1, 0, 1,  1,  0, //
    0, 1, -1, -1, 0, //
    0, 1, -1, -1, 0, //
    1, 0, 1,  1,  0, //
    1, 1, 1,  -1, 0, //
};

const void* ByteOffset(size_t offset) {
    return reinterpret_cast<const void*>(offset);
}

} // namespace

ScreenQuad::ScreenQuad(ScreenQuad&& other) noexcept
    : vertexArray(std::exchange(other.vertexArray, 0u)),
      vertexBuffer(std::exchange(other.vertexBuffer, 0u)) {}

ScreenQuad::~ScreenQuad() {
    ReportIfHeld();
}

ScreenQuad& ScreenQuad::operator=(ScreenQuad&& other) noexcept {
    if (this == &other)
        return *this;
    ReportIfHeld();
    vertexArray = std::exchange(other.vertexArray, 0u);
    vertexBuffer = std::exchange(other.vertexBuffer, 0u);
    return *this;
}

void ScreenQuad::ReportIfHeld() const {
    ReportDroppedHandles("ScreenQuad", {{"vertex array", vertexArray}, {"buffer", vertexBuffer}});
}

bool ScreenQuad::Initialise(bool flipped) {
    Release();
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    if (vertexArray == 0 || vertexBuffer == 0) {
        Release();
        return false;
    }

    const QuadVertices& vertices = flipped ? FlippedVertices : NormalVertices;
    ScopedVertexArrayUse arrayUse(vertexArray);
    ScopedVBOBinding bufferUse(vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, Stride, ByteOffset(2 * sizeof(GLfloat)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, Stride, ByteOffset(0));
    return true;
}

void ScreenQuad::Draw() const {
    if (!IsInitialised())
        return;
    ScopedVertexArrayUse arrayUse(vertexArray);
    glDrawArrays(GL_TRIANGLES, 0, VertexCount);
}

void ScreenQuad::Release() {
    if (vertexBuffer != 0)
        glDeleteBuffers(1, &vertexBuffer);
    if (vertexArray != 0)
        glDeleteVertexArrays(1, &vertexArray);
    vertexBuffer = 0;
    vertexArray = 0;
}

} // namespace ffglex
