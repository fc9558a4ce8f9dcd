// The shader library's input, field and relighting functions computed on the CPU in double
// precision from the textures a test hands to the shader, so that the GPU's values can be checked
// anywhere in a field, not only where it is flat.
#pragma once

#include "LibraryNoiseMirror.h"
#include "TexelGrid.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace frameworktest {

using Vec2d = std::array<double, 2>;
using Vec3d = std::array<double, 3>;

namespace glsl {

inline double Clamp01(double x) {
    return std::clamp(x, 0.0, 1.0);
}

inline double Mix(double x, double y, double a) {
    return x * (1.0 - a) + y * a;
}

// The guarded smoothstep every library call reaches.
inline double Smoothstep(double a, double b, double x) {
    const double d = b - a;
    const double t = std::fabs(d) < 1e-20 ? (x < a ? 0.0 : 1.0) : Clamp01((x - a) / d);
    return t * t * (3.0 - 2.0 * t);
}

inline double Dot(const Vec3d& a, const Vec3d& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

inline Vec3d Normalize(const Vec3d& v) {
    const double length = std::sqrt(Dot(v, v));
    return {v[0] / length, v[1] / length, v[2] / length};
}

// reflect(-l, n) seen from the camera: its z.
inline double ReflectedZ(const Vec3d& l, const Vec3d& n) {
    return -l[2] + 2.0 * Dot(n, l) * n[2];
}

} // namespace glsl

// What the library's lookups read: the point clamped to the picture first.
inline Sample4 SampleClamped(const TexelGrid& grid, Vec2d p) {
    return grid.Sample(glsl::Clamp01(p[0]), glsl::Clamp01(p[1]));
}

// srcPM: the premultiplied input at uv p, the picture being maxUV of the texture; read half a
// texel inside the picture's edge.
inline Sample4 SrcPM(const TexelGrid& input, Vec2d maxUV, Vec2d p) {
    const auto coordinate = [](double q, double reach, int size) {
        const double halfTexel = 0.5 / size;
        return std::clamp(glsl::Clamp01(q) * reach, halfTexel, reach - halfTexel);
    };
    return input.Sample(coordinate(p[0], maxUV[0], input.width),
                        coordinate(p[1], maxUV[1], input.height));
}

inline Vec3d Unpremultiplied(const Sample4& c) {
    if (c[3] <= 1e-4)
        return {0.0, 0.0, 0.0};
    return {c[0] / c[3], c[1] / c[3], c[2] / c[3]};
}

inline double Luma(const Vec3d& c) {
    return c[0] * 0.299 + c[1] * 0.587 + c[2] * 0.114;
}

struct MaskSettings {
    double scope;
    double maskSource;
    double lumaKey;
};

inline double MaskAt(const TexelGrid& input, Vec2d maxUV, const MaskSettings& settings, Vec2d p) {
    if (settings.scope < 0.5)
        return 1.0;
    const int source = static_cast<int>(settings.maskSource + 0.5);
    if (source == 2)
        return 1.0;
    const Sample4 c = SrcPM(input, maxUV, p);
    if (source != 1)
        return c[3];
    return glsl::Smoothstep(settings.lumaKey - 0.04, settings.lumaKey + 0.04,
                            Luma(Unpremultiplied(c))) *
           (c[3] < 1e-4 ? 0.0 : 1.0);
}

// bodyVelP and inertiaP of a physics field (rg velocity, ba displacement).
inline Vec2d BodyVelP(const TexelGrid& physics, double aspect, Vec2d p) {
    const Sample4 f = SampleClamped(physics, p);
    return {f[0] * 1.6 * aspect, f[1] * 1.6};
}

inline Vec2d InertiaP(const TexelGrid& physics, double aspect, double inertia, Vec2d p) {
    const Sample4 f = SampleClamped(physics, p);
    return {f[2] * aspect * inertia, f[3] * inertia};
}

// Central differences of one mask-field channel, 1.5 texels either side, per uv unit.
inline Vec2d FieldGrad(const TexelGrid& mask, Vec2d fieldTexel, Vec2d p, int channel) {
    const size_t c = static_cast<size_t>(std::clamp(channel, 0, 3));
    const double ex = fieldTexel[0] * 1.5;
    const double ey = fieldTexel[1] * 1.5;
    const double dx =
        SampleClamped(mask, {p[0] + ex, p[1]})[c] - SampleClamped(mask, {p[0] - ex, p[1]})[c];
    const double dy =
        SampleClamped(mask, {p[0], p[1] + ey})[c] - SampleClamped(mask, {p[0], p[1] - ey})[c];
    return {dx / (2.0 * ex), dy / (2.0 * ey)};
}

struct FieldSlope {
    Sample4 centre;
    Vec2d body;
    Vec2d lumaRelief;
    Vec2d silhouette;
};

// The mask field around uv, two texels either side: the body's height (the blurs), the luma
// inside the person and the silhouette.
inline FieldSlope SlopeAt(const TexelGrid& mask, Vec2d fieldTexel, Vec2d uv) {
    const double ex = fieldTexel[0] * 2.0;
    const double ey = fieldTexel[1] * 2.0;
    const Sample4 f = SampleClamped(mask, uv);
    const Sample4 fx1 = SampleClamped(mask, {uv[0] + ex, uv[1]});
    const Sample4 fx0 = SampleClamped(mask, {uv[0] - ex, uv[1]});
    const Sample4 fy1 = SampleClamped(mask, {uv[0], uv[1] + ey});
    const Sample4 fy0 = SampleClamped(mask, {uv[0], uv[1] - ey});
    const auto height = [](const Sample4& s) {
        return s[2] * 0.65 + s[1] * 0.35;
    };
    const double inside = f[0] < 0.2 ? 0.0 : 1.0;
    return {f,
            {height(fx1) - height(fx0), height(fy1) - height(fy0)},
            {(fx1[3] - fx0[3]) * inside, (fy1[3] - fy0[3]) * inside},
            {fx1[0] - fx0[0], fy1[0] - fy0[0]}};
}

// vol3D: the mask's blurs as a height field with the luma as fine relief, lit by a key light
// with rim and specular, normalised so that a flat field keeps the colour.
inline Vec3d Vol3D(const TexelGrid& mask, Vec2d fieldTexel, const Vec3d& col, Vec2d uv,
                   double amt) {
    if (amt <= 0.001)
        return col;
    const FieldSlope slope = SlopeAt(mask, fieldTexel, uv);
    const Sample4& f = slope.centre;
    const Vec3d n = glsl::Normalize(
        {-(slope.body[0] * 7.0 + slope.silhouette[0] * 1.2 + slope.lumaRelief[0] * 1.8),
         -(slope.body[1] * 7.0 + slope.silhouette[1] * 1.2 + slope.lumaRelief[1] * 1.8), 1.0});

    const Vec3d light = glsl::Normalize({-0.45, 0.55, 0.7});
    const Vec3d half = glsl::Normalize({light[0], light[1], light[2] + 1.0});
    const double flatDiffuse = 0.3 + light[2];
    const double flatSpecular = std::pow(half[2], 40.0);
    const double diffuse = (0.3 + glsl::Clamp01(glsl::Dot(n, light))) / flatDiffuse;
    const double rim = std::pow(1.0 - glsl::Clamp01(n[2]), 1.6);
    const double specular =
        std::max(std::pow(glsl::Clamp01(glsl::Dot(n, half)), 40.0) - flatSpecular, 0.0);
    const double occlusion = glsl::Mix(1.0, glsl::Smoothstep(0.0, 0.6, f[2]) * 0.45 + 0.55,
                                       1.0 - f[2] < 0.02 ? 0.0 : 1.0);
    const double weight = amt * glsl::Smoothstep(0.02, 0.25, f[0] + f[1] * 0.5);
    Vec3d result{};
    for (size_t c = 0; c < 3; ++c) {
        const double lit =
            col[c] * diffuse * occlusion + (col[c] * 0.6 + 0.4) * rim * 0.7 + specular * 0.55;
        result[c] = glsl::Mix(col[c], lit, weight);
    }
    return result;
}

// What a relighting reads besides its arguments.
struct Studio {
    const TexelGrid& mask;
    const TexelGrid& physics;
    const TexelGrid& input;
    Vec2d maxUV;
    Vec2d fieldTexel;
    Vec2d resolution;
    double time;
};

// rimTube3: a lit tube along the level cb of the mask's large blur, made lumpy by fbm2.
inline Sample4 RimTube3(const Studio& studio, Vec2d uv, double width, const Vec3d& c0,
                        const Vec3d& c1, const Vec3d& hi, double gloss, double inset,
                        double lumpy) {
    if (width <= 0.001)
        return {0.0, 0.0, 0.0, 0.0};
    const double hw = 0.05 + 0.14 * width;
    const double cb = 0.5 + inset * 0.2;
    // The noise in single precision, as the shader's points are.
    const float aspect =
        static_cast<float>(studio.resolution[0]) / static_cast<float>(studio.resolution[1]);
    const float noise = librarymirror::Fbm2(static_cast<float>(uv[0]) * aspect * 7.0f,
                                            static_cast<float>(uv[1]) * 7.0f +
                                                static_cast<float>(studio.time) * 0.1f);
    const double nz = (noise - 0.5) * lumpy * 1.2;
    const auto blur = [&studio](Vec2d p) {
        return SampleClamped(studio.mask, p)[2];
    };
    const double w = 1.0 - std::fabs(blur(uv) - cb) / hw + nz;
    if (w <= 0.0)
        return {0.0, 0.0, 0.0, 0.0};
    const double ex = studio.fieldTexel[0] * 1.5;
    const double ey = studio.fieldTexel[1] * 1.5;
    const double wx =
        std::fabs(blur({uv[0] + ex, uv[1]}) - cb) - std::fabs(blur({uv[0] - ex, uv[1]}) - cb);
    const double wy =
        std::fabs(blur({uv[0], uv[1] + ey}) - cb) - std::fabs(blur({uv[0], uv[1] - ey}) - cb);
    const double profile = std::sqrt(glsl::Clamp01(w));
    const double tilt = 5.0 / std::max(profile, 0.2) / hw;
    const Vec3d n = glsl::Normalize({wx * tilt + nz * 0.6, wy * tilt + nz * 0.6, 1.0});
    const Vec3d light = glsl::Normalize({-0.4, 0.6, 0.7});
    const double diffuse = std::max(glsl::Dot(n, light), 0.0);
    const double specular =
        std::pow(std::max(glsl::ReflectedZ(light, n), 0.0), 20.0 + 60.0 * gloss);
    const double fresnel = std::pow(1.0 - n[2], 2.0);
    const double alpha = glsl::Smoothstep(0.0, 0.15, w);
    Sample4 result{};
    for (size_t c = 0; c < 3; ++c)
        result[c] = (glsl::Mix(c0[c], c1[c], diffuse) * (0.45 + 0.7 * diffuse) +
                     hi[c] * specular * (0.4 + gloss) + c1[c] * fresnel * 0.35) *
                    alpha;
    result[3] = alpha;
    return result;
}

inline Sample4 Over(const Sample4& top, const Sample4& under) {
    Sample4 result{};
    for (size_t i = 0; i < 4; ++i)
        result[i] = top[i] + under[i] * (1.0 - top[3]);
    return result;
}

// make3DPM: the studio relighting of a finished premultiplied colour, with a rim along the
// person's outline and a shadow behind it.
inline Sample4 Make3DPM(const Studio& studio, const Sample4& fx, Vec2d uv, double relief,
                        double edge, double shadow) {
    const FieldSlope slope = SlopeAt(studio.mask, studio.fieldTexel, uv);
    const Vec3d n =
        glsl::Normalize({-(slope.body[0] * 7.5 + slope.lumaRelief[0] * 2.2) * relief,
                         -(slope.body[1] * 7.5 + slope.lumaRelief[1] * 2.2) * relief, 1.0});

    const Vec3d c = Unpremultiplied(fx);
    const double largest = std::max({c[0], c[1], c[2]});
    const Vec3d hue = largest > 1e-3 ? Vec3d{c[0] / largest, c[1] / largest, c[2] / largest}
                                     : Vec3d{1.0, 1.0, 1.0};

    // The key light swings with the body's velocity.
    const Sample4 velocity = SampleClamped(studio.physics, uv);
    const Vec3d key =
        glsl::Normalize({-0.45 - velocity[0] * 1.6 * 0.5, 0.62 - velocity[1] * 1.6 * 0.5, 0.62});
    const Vec3d rimLight = glsl::Normalize({0.75, 0.25, -0.35});
    const Vec3d fill = glsl::Normalize({0.5, -0.3, 0.8});
    const Vec3d keyHalf = glsl::Normalize({key[0], key[1], key[2] + 1.0});

    const double dk = std::max(glsl::Dot(n, key), 0.0);
    const double df = std::max(glsl::Dot(n, fill), 0.0);
    const double wrap = glsl::Clamp01((glsl::Dot(n, rimLight) + 0.55) / 1.55);
    const double fresnel = std::pow(1.0 - std::max(n[2], 0.0), 2.5);
    const double highlight = std::max(glsl::Dot(n, keyHalf), 0.0);
    const double coat = std::pow(highlight, 110.0);
    const double broad = std::pow(highlight, 14.0);
    const double occlusion = glsl::Mix(0.55, 1.0, glsl::Smoothstep(0.45, 0.92, slope.centre[2]));

    const Vec3d keyColour = {1.0, 0.96, 0.9};
    const Vec3d fillColour = {0.75, 0.85, 1.0};
    const Vec3d coatColour = {1.0, 0.97, 0.92};
    const Vec3d sky = {0.65, 0.8, 1.0};
    Vec3d lit{};
    for (size_t i = 0; i < 3; ++i) {
        lit[i] = c[i] * (keyColour[i] * dk + fillColour[i] * df * 0.28 + 0.4) * occlusion +
                 coatColour[i] * (coat * 0.95 + broad * 0.18) +
                 glsl::Mix(sky[i], hue[i], 0.65) * fresnel * wrap * 0.9;
        lit[i] = 1.0 - std::exp(-lit[i] * 1.7);
    }
    const double grey = Luma(lit);
    const double amount = glsl::Clamp01(relief * 1.1);
    Sample4 relit{};
    for (size_t i = 0; i < 3; ++i)
        relit[i] = glsl::Mix(c[i], glsl::Mix(grey, lit[i], 1.18), amount) * fx[3];
    relit[3] = fx[3];

    // The rim takes the effect's colour where it is opaque, else the picture just inside.
    const Vec2d g = FieldGrad(studio.mask, studio.fieldTexel, uv, 2);
    const double slopeLength = std::hypot(g[0], g[1]);
    const Vec2d inward = slopeLength > 1e-3
                             ? Vec2d{g[0] / slopeLength * 0.015, g[1] / slopeLength * 0.015}
                             : Vec2d{0.0, 0.0};
    const Sample4 s4 = SrcPM(studio.input, studio.maxUV, {uv[0] + inward[0], uv[1] + inward[1]});
    Vec3d tint = {0.6, 0.6, 0.6};
    if (fx[3] > 0.25)
        tint = c;
    else if (s4[3] > 1e-3)
        tint = {s4[0] / s4[3], s4[1] / s4[3], s4[2] / s4[3]};
    const Sample4 rim =
        RimTube3(studio, uv, edge, {tint[0] * 0.3, tint[1] * 0.3, tint[2] * 0.3},
                 {tint[0] * 1.15 + 0.05, tint[1] * 1.15 + 0.05, tint[2] * 1.15 + 0.05},
                 {1.0, 1.0, 1.0}, 0.9, 0.35, 0.55);
    const Sample4 result = Over(rim, relit);

    const auto blur = [&studio](Vec2d p) {
        return SampleClamped(studio.mask, p)[2];
    };
    const double behind = glsl::Smoothstep(0.05, 0.55, blur({uv[0] - 0.02, uv[1] + 0.032})) * 0.55 +
                          glsl::Smoothstep(0.3, 0.6, blur({uv[0] - 0.004, uv[1] + 0.006})) * 0.35;
    const double shadowAlpha = std::clamp(behind * shadow, 0.0, 0.9) * (1.0 - result[3]);
    Sample4 shaded = Over(result, {0.0, 0.0, 0.0, shadowAlpha});
    // Kept a valid premultiplied colour.
    shaded[3] = glsl::Clamp01(shaded[3]);
    for (size_t i = 0; i < 3; ++i)
        shaded[i] = std::clamp(shaded[i], 0.0, shaded[3]);
    return shaded;
}

} // namespace frameworktest
