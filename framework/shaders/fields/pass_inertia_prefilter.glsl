#version 410 core
// The spring displacement low-passed over a golden-angle disc once per frame, for large outputs
// where nine taps per output pixel would cost more than this pass.
in vec2 uv;
out vec4 fragColor;

uniform sampler2D physTex;
// Viewport height / width, so the disc is round on screen.
uniform float aspYX;

void main() {
    vec2 sum = 2.0 * texture(physTex, clamp(uv, 0.0, 1.0)).ba;
    for (int k = 1; k < 9; ++k) {
        float angle = 2.39996 * float(k);
        float radius = 0.04 * sqrt(float(k) / 8.0);
        vec2 offset = vec2(cos(angle) * radius * aspYX, sin(angle) * radius);
        sum += texture(physTex, clamp(uv + offset, 0.0, 1.0)).ba;
    }
    fragColor = vec4(sum / 10.0, 0.0, 1.0);
}
