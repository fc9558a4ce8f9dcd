#version 410 core
// The piece atlas: 12 x 8 tiles, one per piece. A piece born this frame freezes the square of the
// effect's output around its birth point, one size to each side, into its tile; every other tile
// keeps its picture.
in vec2 uv;
out vec4 fragColor;

uniform sampler2D fxTex;
uniform sampler2D prevAtlas;
uniform sampler2D s0Tex;
uniform sampler2D s2Tex;
uniform float aspect;

void main() {
    ivec2 tile = min(ivec2(uv * vec2(12.0, 8.0)), ivec2(11, 7));
    int i = tile.y * 12 + tile.x;
    vec4 s2 = texelFetch(s2Tex, ivec2(i, 0), 0);
    if (s2.b < 0.5) {
        fragColor = texture(prevAtlas, uv);
        return;
    }
    vec2 local = fract(uv * vec2(12.0, 8.0)) * 2.0 - 1.0;
    vec2 centre = texelFetch(s0Tex, ivec2(i, 0), 0).xy;
    fragColor = texture(fxTex, centre + local * s2.r * vec2(1.0 / aspect, 1.0));
}
