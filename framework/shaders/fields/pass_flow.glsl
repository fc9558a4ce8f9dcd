#version 410 core
// Optical flow of the tracking signal on one level of its pyramid, coarse to fine, by
// Lucas-Kanade over a 5x5 window of taps a texel apart, for the motion that the guess (uv/s)
// leaves between the previous frame's signal and this frame's. Gradients are per texel and the
// change per frame, so the sums stay small enough for 16-bit targets.
//
// On the coarsest level the guess is the body's last velocity, unless standing still explains the
// picture clearly better (so that a stop is seen at once); the pass solves the window and writes
// (flow in uv/s, 0, 0). On the body grid, FX_BODY_TENSOR, the guess is the coarser flow and the
// pass writes the window's sums instead, for the physics to solve over the whole body:
// output 0 w (Sxx, Sxy, Syy, 0) and output 1 w (S g - b, 0, 0), where S is the structure tensor,
// g the guess in texels a frame, b the sums of gradient times change and w the weight the
// physics gives this texel, 0.1 plus the body's coverage here.
in vec2 uv;
layout(location = 0) out vec4 fragColor;
#ifdef FX_BODY_TENSOR
layout(location = 1) out vec4 tensorRight;
#endif

uniform sampler2D signalNow;
uniform sampler2D signalBefore;
uniform sampler2D guessTex;
#ifdef FX_BODY_TENSOR
uniform sampler2D fieldTex;
#endif
uniform vec2 texel;
uniform float dt;

float now(vec2 q) { return texture(signalNow, q).r; }
float before(vec2 q) { return texture(signalBefore, q).r; }
// This frame's signal a whole number of texels from this texel, as texture() reads it at that
// texel's centre (the edge repeats): the window's gradients share these reads.
float nowAt(ivec2 offset) {
    ivec2 at = clamp(ivec2(gl_FragCoord.xy) + offset, ivec2(0), textureSize(signalNow, 0) - 1);
    return texelFetch(signalNow, at, 0).r;
}

#ifndef FX_BODY_TENSOR
// How far the previous signal moved by v is from this frame's, over the 3x3 texels around.
float mismatch(vec2 v) {
    float sum = 0.0;
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            vec2 q = uv + vec2(float(i), float(j)) * texel;
            float t = now(q) - before(q - v * dt);
            sum += t * t;
        }
    }
    return sum;
}
#endif

void main() {
    vec2 guess = texture(guessTex, uv).rg;
#ifndef FX_BODY_TENSOR
    if (!(mismatch(guess) < 2.0 * mismatch(vec2(0.0)) + 0.0001))
        guess = vec2(0.0);
#endif

    float sxx = 0.0, sxy = 0.0, syy = 0.0, sxt = 0.0, syt = 0.0;
    for (int j = -2; j <= 2; ++j) {
        for (int i = -2; i <= 2; ++i) {
            vec2 q = uv + vec2(float(i), float(j)) * texel;
            vec2 g = 0.5 * vec2(nowAt(ivec2(i + 1, j)) - nowAt(ivec2(i - 1, j)),
                                nowAt(ivec2(i, j + 1)) - nowAt(ivec2(i, j - 1)));
            float t = nowAt(ivec2(i, j)) - before(q - guess * dt);
            float w = exp(-float(i * i + j * j) * 0.25);
            sxx += g.x * g.x * w;
            sxy += g.x * g.y * w;
            syy += g.y * g.y * w;
            sxt += g.x * t * w;
            syt += g.y * t * w;
        }
    }
    // The guess in texels a frame, the unit of the sums.
    vec2 guessTexels = guess * dt / texel;
#ifdef FX_BODY_TENSOR
    float weight = 0.1 + texture(fieldTex, uv).g;
    fragColor = weight * vec4(sxx, sxy, syy, 0.0);
    tensorRight = weight * vec4(sxx * guessTexels.x + sxy * guessTexels.y - sxt,
                                sxy * guessTexels.x + syy * guessTexels.y - syt, 0.0, 0.0);
#else
    float structure = sxx + syy;
    float lambda = 0.02 * structure + 1e-7;
    float det = (sxx + lambda) * (syy + lambda) - sxy * sxy;
    vec2 residual = -vec2((syy + lambda) * sxt - sxy * syt, (sxx + lambda) * syt - sxy * sxt) /
                    max(det, 1e-14);
    fragColor = vec4(clamp(guess + residual * texel / dt, -4.0, 4.0), 0.0, 0.0);
#endif
}
