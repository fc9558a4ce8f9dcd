#version 410 core
// The spring displacement low-passed once per frame for the effect, which reads it with one tap:
// a Gaussian as wide as the picture is high, in two passes on a small grid, weighted by the
// body's coverage so that the body moves as one piece up to its edge. Across the picture it then
// changes so gently that the lines riding it keep their period even where the picture moves in
// different ways: a change of a tenth of a line period per line period would already thin lines
// of two and a half pixels into grey. The first pass, along x, writes the weighted sums (x, y
// displacement, weight); the second, FX_FINISH, along y, their quotient.
in vec2 uv;
out vec4 fragColor;

#ifdef FX_FINISH
uniform sampler2D sumsTex;
#else
uniform sampler2D physTex;
uniform sampler2D fieldTex;
#endif
// The Gaussian's sigma along the pass's direction, in uv: the picture's height.
uniform vec2 sigma;

const float TapsPerSigma = 25.0;
// Out to two sigma on each side.
const int Reach = 50;

void main() {
    vec2 step = sigma / TapsPerSigma;
    vec3 sum = vec3(0.0);
    for (int i = -Reach; i <= Reach; ++i) {
        vec2 q = uv + step * float(i);
        float g = exp(-float(i * i) / (2.0 * TapsPerSigma * TapsPerSigma));
#ifdef FX_FINISH
        sum += g * texture(sumsTex, q).rgb;
#else
        float w = g * (0.001 + texture(fieldTex, q).g);
        sum += vec3(w * texture(physTex, q).ba, w);
#endif
    }
#ifdef FX_FINISH
    fragColor = vec4(sum.xy / max(sum.z, 1e-6), 0.0, 1.0);
#else
    fragColor = vec4(sum, 0.0);
#endif
}
