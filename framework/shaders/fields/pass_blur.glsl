#version 410 core
// Separable Gaussian of the mask: a small one (sigma 2 texels) into g and a wide one (sigma 12
// texels, taps three apart) into b. The horizontal pass blurs r into both; the vertical pass
// finishes g and b. Mask and brightness pass through.
in vec2 uv;
out vec4 fragColor;

uniform sampler2D src;
uniform vec2 dir;
uniform float passIndex;

void main() {
    vec4 c = texture(src, uv);
    bool horizontal = passIndex < 0.5;

    float small = 0.0;
    float smallWeight = 0.0;
    for (int i = -4; i <= 4; ++i) {
        float w = exp(-float(i * i) / 8.0);
        vec4 s = texture(src, uv + dir * float(i));
        small += w * (horizontal ? s.r : s.g);
        smallWeight += w;
    }

    float large = 0.0;
    float largeWeight = 0.0;
    for (int i = -7; i <= 7; ++i) {
        float w = exp(-float(i * i) / 32.0);
        vec4 s = texture(src, uv + dir * float(3 * i));
        large += w * (horizontal ? s.r : s.b);
        largeWeight += w;
    }

    fragColor = vec4(c.r, small / smallWeight, large / largeWeight, c.a);
}
