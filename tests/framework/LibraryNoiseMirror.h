// The shader library's noise computed on the CPU in single precision, operation for operation as
// the GLSL writes it, so that tests can compare the GPU's values with it.
#pragma once

#include "LibraryHashMirror.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace librarymirror {

inline float Mix(float x, float y, float a) {
    return x * (1.0f - a) + y * a;
}

inline float ValueNoise(float px, float py) {
    const float ix = std::floor(px);
    const float iy = std::floor(py);
    const float fx = Fract(px);
    const float fy = Fract(py);
    const float ux = fx * fx * (3.0f - 2.0f * fx);
    const float uy = fy * fy * (3.0f - 2.0f * fy);
    const float a = Hash21(ix, iy);
    const float b = Hash21(ix + 1.0f, iy);
    const float c = Hash21(ix, iy + 1.0f);
    const float d = Hash21(ix + 1.0f, iy + 1.0f);
    return Mix(Mix(a, b, ux), Mix(c, d, ux), uy);
}

// Five octaves; between them the point turns by half a radian, scales by 2.03 and moves by 11.7.
inline float Fbm2(float px, float py) {
    const float c = std::cos(0.5f);
    const float s = std::sin(0.5f);
    float sum = 0.0f;
    float amp = 0.5f;
    for (int octave = 0; octave < 5; ++octave) {
        sum += amp * ValueNoise(px, py);
        const float rx = c * px - s * py;
        const float ry = s * px + c * py;
        px = rx * 2.03f + 11.7f;
        py = ry * 2.03f + 11.7f;
        amp *= 0.5f;
    }
    return sum / 0.96875f;
}

using Vec3 = std::array<float, 3>;

inline float Mod289(float x) {
    return x - std::floor(x * (1.0f / 289.0f)) * 289.0f;
}

inline float Permute(float x) {
    return Mod289((x * 34.0f + 1.0f) * x);
}

inline float Dot(const Vec3& a, const Vec3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The widely published 3D simplex noise: skew to the simplex grid, four corners, gradients from a
// 7x7 grid folded onto an octahedron, falloff (0.6 - d^2)^4, scale 42.
inline float SimplexNoise(const Vec3& v) {
    const float cx = 1.0f / 6.0f;
    const float cy = 1.0f / 3.0f;
    const float skew = v[0] * cy + v[1] * cy + v[2] * cy;
    Vec3 i = {std::floor(v[0] + skew), std::floor(v[1] + skew), std::floor(v[2] + skew)};
    const float unskew = i[0] * cx + i[1] * cx + i[2] * cx;
    const Vec3 x0 = {v[0] - i[0] + unskew, v[1] - i[1] + unskew, v[2] - i[2] + unskew};

    // step(x0.yzx, x0.xyz), then min and max with the complement turned by zxy.
    const Vec3 g = {x0[0] >= x0[1] ? 1.0f : 0.0f, x0[1] >= x0[2] ? 1.0f : 0.0f,
                    x0[2] >= x0[0] ? 1.0f : 0.0f};
    const Vec3 l = {1.0f - g[0], 1.0f - g[1], 1.0f - g[2]};
    const Vec3 i1 = {std::min(g[0], l[2]), std::min(g[1], l[0]), std::min(g[2], l[1])};
    const Vec3 i2 = {std::max(g[0], l[2]), std::max(g[1], l[0]), std::max(g[2], l[1])};

    const std::array<Vec3, 4> corner = {Vec3{0.0f, 0.0f, 0.0f}, i1, i2, Vec3{1.0f, 1.0f, 1.0f}};
    const std::array<Vec3, 4> offset = {
        x0, Vec3{x0[0] - i1[0] + cx, x0[1] - i1[1] + cx, x0[2] - i1[2] + cx},
        Vec3{x0[0] - i2[0] + cy, x0[1] - i2[1] + cy, x0[2] - i2[2] + cy},
        Vec3{x0[0] - 0.5f, x0[1] - 0.5f, x0[2] - 0.5f}};

    for (float& component : i)
        component = Mod289(component);
    const float n = 0.142857142857f;
    const Vec3 ns = {n * 2.0f, n * 0.5f - 1.0f, n * 1.0f};

    float sum = 0.0f;
    for (int k = 0; k < 4; ++k) {
        const float p = Permute(Permute(Permute(i[2] + corner[k][2]) + i[1] + corner[k][1]) + i[0] +
                                corner[k][0]);
        const float j = p - 49.0f * std::floor(p * ns[2] * ns[2]);
        const float xGrid = std::floor(j * ns[2]);
        const float yGrid = std::floor(j - 7.0f * xGrid);
        const float x = xGrid * ns[0] + ns[1];
        const float y = yGrid * ns[0] + ns[1];
        const float h = 1.0f - std::fabs(x) - std::fabs(y);
        // Below the octahedron's equator the corner folds back: sh is -1 there, else 0.
        const float sh = h <= 0.0f ? -1.0f : 0.0f;
        Vec3 gradient = {x + (std::floor(x) * 2.0f + 1.0f) * sh,
                         y + (std::floor(y) * 2.0f + 1.0f) * sh, h};
        const float norm = 1.79284291400159f - 0.85373472095314f * Dot(gradient, gradient);
        for (float& component : gradient)
            component *= norm;
        float m = std::max(0.6f - Dot(offset[k], offset[k]), 0.0f);
        m = m * m;
        sum += m * m * Dot(gradient, offset[k]);
    }
    return 42.0f * sum;
}

// Four octaves of simplex noise mapped to about 0..1.
inline float Fbm3(Vec3 p) {
    float sum = 0.0f;
    float amp = 0.5f;
    for (int octave = 0; octave < 4; ++octave) {
        sum += amp * SimplexNoise(p);
        p = {p[0] * 2.02f + 5.1f, p[1] * 2.02f + 1.7f, p[2] * 2.02f + 9.3f};
        amp *= 0.5f;
    }
    return 0.5f + 0.5f * sum / 0.9375f;
}

} // namespace librarymirror
