#pragma once

// CPU reference of the Vura engraving: the expected premultiplied colour of every output pixel,
// computed with the shader's own formulas in single precision.
//
// What it assumes about the frame it is compared with:
// - Volume_3D, Studio_3D and Motion_Mode are 0, and the picture stands still (or Inertia is 0).
//   The relighting then returns its input, the body has no displacement for the inertia to
//   follow, and the studio and motion-reveal steps leave the effect's colour alone; Scope and
//   Mask_Source do not change the engraving.
// - The input is a premultiplied RGBA8 picture of exactly the output size that fills its texture
//   (maxUV = 1, 1). Rows run bottom-up (row 0 is the bottom row, the order glTexImage2D takes), so
//   pixel (x, y) has y up like gl_FragCoord. The uv of output pixel (x, y) is
//   ((x + 0.5) / width, (y + 0.5) / height), a texel centre, where linear filtering returns the
//   texel itself.
// - The toolkit's resolution uniform is (width, height) and its time uniform is `time` below.
// - The GPU may fuse or reorder float operations, so pixels agree to a small tolerance, largest
//   across the soft line edges (within 1e-3 on llvmpipe without grain, 3e-3 with grain 1). Grain
//   goes through a hash whose fract steps can magnify a one-ulp difference on another driver, so
//   grain tests meant to be portable compare statistics, not single pixels.

#include "LibraryHashMirror.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vura_reference {

struct Settings {
    float lines = 140.0f;
    float angle = 20.0f;
    float contrast = 0.5f;
    float grain = 0.0f;
    bool invert = false;
    float mix = 1.0f;
    float time = 0.0f;
};

struct Premultiplied {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

// GLSL built-ins with their defined semantics, where std:: differs.
namespace glsl {

using librarymirror::Fract;
inline float Clamp(float x, float lo, float hi) {
    return std::min(std::max(x, lo), hi);
}
inline float Mix(float x, float y, float a) {
    return x * (1.0f - a) + y * a;
}

// The guarded smoothstep every shader call is redirected to.
inline float Smoothstep(float a, float b, float x) {
    const float d = b - a;
    const float t = std::fabs(d) < 1e-20f ? (x < a ? 0.0f : 1.0f) : Clamp((x - a) / d, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

} // namespace glsl

inline float Luma(float r, float g, float b) {
    return r * 0.299f + g * 0.587f + b * 0.114f;
}

inline float ContrastF(float v, float c) {
    return glsl::Clamp((v - 0.5f) * (1.0f + 2.0f * c) + 0.5f, 0.0f, 1.0f);
}

// Per-pixel noise of the pixel whose window coordinate is (fragX, fragY) (a pixel centre).
inline float Grain(float amount, float fragX, float fragY, float time) {
    const float shift = glsl::Fract(time * 13.7f) * 97.0f;
    return (librarymirror::Hash21(fragX + shift, fragY + shift) - 0.5f) * amount;
}

// How the ink of a pixel is found.
enum class InkSampling {
    // Averaged over the pixel's footprint across the lines below 7.5 pixels a line, as drawn.
    Footprint,
    // The soft edge at the pixel's centre alone, as the engraving was drawn before the footprint
    // was taken into account.
    PixelCentre,
};

// Width of the ink's soft edge, in line periods.
constexpr float InkSoftness = 0.08f;

// Integral of the paper profile smoothstep(lo, lo + InkSoftness, x) from minus infinity to x.
inline float PaperArea(float lo, float x) {
    const float u = glsl::Clamp((x - lo) / InkSoftness, 0.0f, 1.0f);
    return InkSoftness * u * u * u * (1.0f - 0.5f * u) + std::max(x - lo - InkSoftness, 0.0f);
}

// Mean paper over the signed distances centre - halfWidth .. centre + halfWidth from a line
// centre, in line periods, across any number of lines.
inline float MeanPaper(float lo, float centre, float halfWidth) {
    const float atCentre = PaperArea(lo, 0.0f);
    const float perLine = 2.0f * (PaperArea(lo, 0.5f) - atCentre);
    const auto fromFirstCentre = [&](float end) {
        const float line = std::floor(end + 0.5f);
        const float offset = end - line;
        const float side = offset > 0.0f ? 1.0f : (offset < 0.0f ? -1.0f : 0.0f);
        return line * perLine + side * (PaperArea(lo, std::fabs(offset)) - atCentre);
    };
    return (fromFirstCentre(centre + halfWidth) - fromFirstCentre(centre - halfWidth)) /
           (2.0f * halfWidth);
}

// Ink coverage (0 paper, 1 ink) at aspect-space point (px, py) of a picture with straight luma
// `luma`, before grain, where a pixel spans `footprint` line periods across the lines.
inline float Ink(float luma, float px, float py, float footprint, const Settings& settings,
                 InkSampling sampling) {
    const float v = ContrastF(luma, settings.contrast);
    const float angle = settings.angle * 0.017453292519943295f;
    const float dx = std::cos(angle);
    const float dy = std::sin(angle);
    const float wave = std::sin((px * -dy + py * dx) * 40.0f) * 0.15f * (1.0f - v);
    const float fromCentre = glsl::Fract((px * dx + py * dy) * settings.lines + wave) - 0.5f;
    const float inkEdge = (1.0f - v) * 0.5f;
    const float inkFrom = inkEdge - 0.06f;
    float ink = 1.0f - glsl::Smoothstep(inkFrom, inkFrom + InkSoftness, std::fabs(fromCentre));
    const float pixelsPerLine = 1.0f / std::max(footprint, 1e-6f);
    const float halfWidth = 0.5f * footprint * (1.0f - glsl::Smoothstep(5.0f, 7.5f, pixelsPerLine));
    if (sampling == InkSampling::Footprint && halfWidth > 1e-3f)
        ink = 1.0f - MeanPaper(inkFrom, fromCentre, halfWidth);
    if (pixelsPerLine >= 2.5f)
        return ink;
    const float meanInk = glsl::Clamp(2.0f * inkEdge - 0.04f, 0.0f, 1.0f);
    return glsl::Mix(meanInk, ink, glsl::Smoothstep(2.0f, 2.5f, pixelsPerLine));
}

// The final guard: no NaN or infinity, clamped, colour limited to alpha.
inline Premultiplied SafePM(Premultiplied c) {
    if (!std::isfinite(c.r) || !std::isfinite(c.g) || !std::isfinite(c.b) || !std::isfinite(c.a))
        return {};
    const float a = glsl::Clamp(c.a, 0.0f, 1.0f);
    return {std::min(glsl::Clamp(c.r, 0.0f, 1.0f), a), std::min(glsl::Clamp(c.g, 0.0f, 1.0f), a),
            std::min(glsl::Clamp(c.b, 0.0f, 1.0f), a), a};
}

// Expected output of pixel (x, y) for a width x height premultiplied RGBA8 picture.
inline Premultiplied VuraPixel(const std::uint8_t* rgba8, int width, int height, int x, int y,
                               const Settings& settings, InkSampling sampling) {
    const std::uint8_t* texel =
        rgba8 + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4;
    const Premultiplied o{texel[0] / 255.0f, texel[1] / 255.0f, texel[2] / 255.0f,
                          texel[3] / 255.0f};
    const bool hasAlpha = o.a > 1e-4f;
    const float sr = hasAlpha ? o.r / o.a : 0.0f;
    const float sg = hasAlpha ? o.g / o.a : 0.0f;
    const float sb = hasAlpha ? o.b / o.a : 0.0f;

    const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
    const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
    const float aspect = static_cast<float>(width) / std::max(static_cast<float>(height), 1.0f);

    // The line coordinate grows by lines / height per pixel in any direction.
    const float footprint = settings.lines / static_cast<float>(height);
    float ink = Ink(Luma(sr, sg, sb), u * aspect, v, footprint, settings, sampling);
    ink = glsl::Clamp(ink + Grain(0.5f * settings.grain, static_cast<float>(x) + 0.5f,
                                  static_cast<float>(y) + 0.5f, settings.time),
                      0.0f, 1.0f);
    float paper = 1.0f - ink;
    if (settings.invert)
        paper = 1.0f - paper;

    // finish(): the engraving is grey, so the three channels share one mix.
    const float wet = glsl::Clamp(paper, 0.0f, 1.0f);
    const float alpha = glsl::Mix(o.a, glsl::Clamp(o.a, 0.0f, 1.0f), settings.mix);
    return SafePM({glsl::Mix(sr, wet, settings.mix) * alpha,
                   glsl::Mix(sg, wet, settings.mix) * alpha,
                   glsl::Mix(sb, wet, settings.mix) * alpha, alpha});
}

// Expected output of the whole frame, in the picture's row order; empty when the picture's size
// does not match width x height.
inline std::vector<Premultiplied> RenderVura(const std::vector<std::uint8_t>& rgba8, int width,
                                             int height, const Settings& settings,
                                             InkSampling sampling = InkSampling::Footprint) {
    std::vector<Premultiplied> out;
    if (width <= 0 || height <= 0 ||
        rgba8.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return out;
    out.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out[static_cast<std::size_t>(y) * width + x] =
                VuraPixel(rgba8.data(), width, height, x, y, settings, sampling);
    return out;
}

} // namespace vura_reference
