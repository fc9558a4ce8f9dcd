/*
 * Uploads six interleaved vertices once and records their layout in a vertex array, so that a draw
 * needs to bind only that array. Initialise frees earlier objects first, so it can be called again
 * to change the orientation.
 */
#include "ScreenQuad.h"

#include "ScopedBindings.h"

#include <array>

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

// Only v differs from the table above: the top left corner (-1, 1) has v = 0 here and v = 1 there.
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

bool ScreenQuad::Initialise(bool flipped) {
    Release();
    if (!vertexArray.Create() || !vertexBuffer.Create()) {
        // The first object may exist when the second fails, so both are released.
        Release();
        return false;
    }

    const QuadVertices& vertices = flipped ? FlippedVertices : NormalVertices;
    ScopedVertexArrayUse arrayUse(vertexArray.Get());
    ScopedVBOBinding bufferUse(vertexBuffer.Get());
    glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // The vertex array records the buffer bound at this call. A vertex takes 20 bytes, with the
    // position at byte 8, after u and v.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, Stride, ByteOffset(2 * sizeof(GLfloat)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, Stride, ByteOffset(0));
    return true;
}

void ScreenQuad::Draw() const {
    if (!IsInitialised())
        return;
    ScopedVertexArrayUse arrayUse(vertexArray.Get());
    glDrawArrays(GL_TRIANGLES, 0, VertexCount);
}

void ScreenQuad::Release() {
    vertexBuffer.Release();
    vertexArray.Release();
}

} // namespace ffglex
