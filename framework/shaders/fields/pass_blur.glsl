#version 410 core
// Separable Gaussian of the mask: a small one (sigma 2 texels) into g and a wide one (sigma 12
// texels, taps three apart) into b. The horizontal pass blurs r into both; the vertical pass
// finishes g and b. Mask and brightness pass through. With FX_NARROW defined only the small one
// is made and b passes through: for frames whose passes read the small one alone, where the wide
// one's taps are most of the cost. With FX_STABILISE defined the vertical pass
// also smooths the finished field over time, against keying flicker: each channel keeps part of
// its previous value for small changes, while a large change passes at once.
in vec2 uv;
out vec4 fragColor;

uniform sampler2D src;
uniform vec2 dir;
uniform float passIndex;

#ifdef FX_STABILISE
uniform sampler2D prevTex;
uniform float amin;
uniform float warm;
#endif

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

#ifdef FX_NARROW
    float large = c.b;
#else
    float large = 0.0;
    float largeWeight = 0.0;
    for (int i = -7; i <= 7; ++i) {
        float w = exp(-float(i * i) / 32.0);
        vec4 s = texture(src, uv + dir * float(3 * i));
        large += w * (horizontal ? s.r : s.b);
        largeWeight += w;
    }
    large /= largeWeight;
#endif

    fragColor = vec4(c.r, small / smallWeight, large, c.a);
#ifdef FX_STABILISE
    vec4 p = texture(prevTex, uv);
    vec4 a = clamp(amin + smoothstep(0.06, 0.35, abs(fragColor - p)), 0.0, 1.0);
    fragColor = warm > 0.5 ? mix(p, fragColor, a) : fragColor;
#endif
}
