/*
 * Checks RGBA float pixels for values a premultiplied picture can't hold, counts them by kind and
 * describes the first one found. AuditOutput does the counting and Describe words the result.
 */
#include "OutputAudit.h"

#include <cmath>
#include <cstdio>

namespace ffglcheck {
namespace {

// About 0.0078, so rounding passes: an alpha of 1.005 is accepted, 1.01 is not.
constexpr float Slack = 2.0f / 255.0f;

// Turns the pixel index into column and row: index 130 at width 64 is (2, 2).
std::string DescribePixel(const float* rgba, uint64_t index, uint32_t width) {
    char text[160];
    std::snprintf(text, sizeof text, "pixel (%llu, %llu) = (%g, %g, %g, %g)",
                  static_cast<unsigned long long>(index % width),
                  static_cast<unsigned long long>(index / width), static_cast<double>(rgba[0]),
                  static_cast<double>(rgba[1]), static_cast<double>(rgba[2]),
                  static_cast<double>(rgba[3]));
    return text;
}

} // namespace

std::string OutputAudit::Describe() const {
    std::string text;
    const auto add = [&](uint64_t count, const char* what) {
        if (count != 0)
            text += (text.empty() ? "" : ", ") + std::to_string(count) + " " + what;
    };
    add(notFinite, "not finite");
    add(outOfRange, "outside 0..1");
    add(colourAboveAlpha, "with colour above alpha");
    if (text.empty())
        return "all " + std::to_string(pixels) + " pixels valid";
    return text + " (of " + std::to_string(pixels) + " pixels); first: " + firstBad;
}

// Expects four floats per pixel and ignores an incomplete last one. A bad pixel counts once, under
// the first test it fails.
OutputAudit AuditOutput(const std::vector<float>& values, uint32_t width) {
    OutputAudit audit;
    audit.pixels = values.size() / 4;
    for (uint64_t i = 0; i < audit.pixels; ++i) {
        const float* p = &values[i * 4];
        bool bad = false;
        // Comes first because comparisons with NaN are false, so the range tests below would let
        // it through.
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]) ||
            !std::isfinite(p[3])) {
            ++audit.notFinite;
            bad = true;
        } else if (p[0] < -Slack || p[1] < -Slack || p[2] < -Slack || p[3] < -Slack ||
                   p[3] > 1.0f + Slack) {
            ++audit.outOfRange;
            // Colour has no upper test here, as the next one bounds it by alpha: with alpha 0.5,
            // red 0.51 exceeds 0.5078 and is counted there.
            bad = true;
        } else if (p[0] > p[3] + Slack || p[1] > p[3] + Slack || p[2] > p[3] + Slack) {
            ++audit.colourAboveAlpha;
            bad = true;
        }
        if (bad && audit.firstBad.empty())
            audit.firstBad = DescribePixel(p, i, width);
    }
    return audit;
}

} // namespace ffglcheck
