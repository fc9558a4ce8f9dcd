#version 410 core
// The debris draw's geometry: a quad per tile of the host's viewport, made from gl_VertexID alone.
// The quad of a tile that no piece reaches collapses to a point, so the draw's fragments run only
// where pieces can show.
uniform usampler2D binTex;
uniform vec2 viewSize;
// Pixels on a side of a tile.
uniform int tilePixels;

const ivec2 corners[6] =
    ivec2[6](ivec2(0, 0), ivec2(1, 0), ivec2(0, 1), ivec2(0, 1), ivec2(1, 0), ivec2(1, 1));

void main() {
    int columns = textureSize(binTex, 0).x;
    int tile = gl_VertexID / 6;
    ivec2 cell = ivec2(tile % columns, tile / columns);
    bool reached = any(notEqual(texelFetch(binTex, cell, 0).xyz, uvec3(0u)));
    vec2 corner = vec2((cell + corners[gl_VertexID % 6]) * tilePixels) / viewSize;
    gl_Position = reached ? vec4(corner * 2.0 - 1.0, 0.0, 1.0) : vec4(0.0, 0.0, 0.0, 1.0);
}
