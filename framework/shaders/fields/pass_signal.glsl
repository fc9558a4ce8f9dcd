#version 410 core
// One level of the tracking signal's pyramid: the soft silhouette and, inside it, the picture's
// brightness, averaged over the block of the finer source that this texel covers. Four bilinear
// taps tapOffset from the centre each average a 2x2 block: with tapOffset one source texel they
// cover 4x4 texels, with tapOffset 0 they are one 2x2 average.
in vec2 uv;
out vec4 fragColor;

uniform sampler2D src;
uniform vec2 tapOffset;
// The signal as a weighting of the source's channels: 0.75 g + 0.25 a of the mask field, r of a
// finer level.
uniform vec4 channels;

void main() {
    vec4 sum = texture(src, uv + vec2(-tapOffset.x, -tapOffset.y)) +
               texture(src, uv + vec2(tapOffset.x, -tapOffset.y)) +
               texture(src, uv + vec2(-tapOffset.x, tapOffset.y)) +
               texture(src, uv + vec2(tapOffset.x, tapOffset.y));
    fragColor = vec4(dot(sum * 0.25, channels), 0.0, 0.0, 1.0);
}
