#version 410 core
// A quad over the viewport, drawn without vertex buffers.
out vec2 outputCoordinate;

void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
    outputCoordinate = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
