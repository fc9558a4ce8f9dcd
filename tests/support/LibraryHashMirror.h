// The shader library's hashes computed on the CPU in single precision, operation for operation as
// the GLSL writes them, so that tests can predict what a shader that uses them draws.
#pragma once

#include <array>
#include <cmath>

namespace librarymirror {

// GLSL's fract: x - floor(x), in 0..1 also for negative x.
inline float Fract(float x) {
    return x - std::floor(x);
}

inline float Hash11(float p) {
    p = Fract(p * 0.1031f);
    p *= p + 33.33f;
    p *= p + p;
    return Fract(p);
}

inline float Hash21(float px, float py) {
    float qx = Fract(px * 0.1031f);
    float qy = Fract(py * 0.1031f);
    float qz = Fract(px * 0.1031f);
    const float d = qx * (qy + 33.33f) + qy * (qz + 33.33f) + qz * (qx + 33.33f);
    qx += d;
    qy += d;
    qz += d;
    return Fract((qx + qy) * qz);
}

inline std::array<float, 2> Hash22(float px, float py) {
    float qx = Fract(px * 0.1031f);
    float qy = Fract(py * 0.1030f);
    float qz = Fract(px * 0.0973f);
    const float d = qx * (qy + 33.33f) + qy * (qz + 33.33f) + qz * (qx + 33.33f);
    qx += d;
    qy += d;
    qz += d;
    return {Fract((qx + qy) * qz), Fract((qx + qz) * qy)};
}

// As Hash22, but the dot product pairs x with y (q.yxz), and three results.
inline std::array<float, 3> Hash32(float px, float py) {
    float qx = Fract(px * 0.1031f);
    float qy = Fract(py * 0.1030f);
    float qz = Fract(px * 0.0973f);
    const float d = qx * (qy + 33.33f) + qy * (qx + 33.33f) + qz * (qz + 33.33f);
    qx += d;
    qy += d;
    qz += d;
    return {Fract((qx + qy) * qz), Fract((qx + qz) * qy), Fract((qy + qz) * qx)};
}

} // namespace librarymirror
