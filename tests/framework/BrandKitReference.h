// The brand kit's text lines and screen-anchored logo computed on the CPU from the textures and
// uniforms a test hands to the shader.
#pragma once

#include "LibraryFieldReference.h"
#include "TexelGrid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace frameworktest {

using Vec4d = std::array<double, 4>;

struct BrandKit {
    const TexelGrid& text;
    // Per line: u where it ends, v of its top, v of its bottom, width in line heights.
    std::vector<Vec4d> rows;
    int lines;
    const TexelGrid& logo;
    // Loaded, aspect, placement, opacity.
    Vec4d logoInfo;
    // Offset x and y, size, source height for the mip level.
    Vec4d logoPos;
    Vec2d resolution;

    double LineWidth(int k) const { return k >= 0 && k < lines ? rows[k][3] : 0.0; }

    // Coverage of line k at q, in line heights from its bottom-left corner.
    double Ink(int k, Vec2d q) const {
        if (k < 0 || k >= lines)
            return 0.0;
        const Vec4d& row = rows[k];
        if (q[1] < 0.0 || q[1] > 1.0 || q[0] < 0.0 || q[0] > row[3])
            return 0.0;
        return text.Sample(q[0] / std::max(row[3], 1e-4) * row[0],
                           glsl::Mix(row[2], row[1], q[1]))[0];
    }

    // Line k of height h right-aligned on org, and centred on it.
    double RightAligned(int k, Vec2d p, Vec2d org, double h) const {
        return Ink(k, {(p[0] - (org[0] - LineWidth(k) * h)) / h, (p[1] - org[1]) / h});
    }
    double Centred(int k, Vec2d p, Vec2d org, double h) const {
        return Ink(k, {(p[0] - (org[0] - LineWidth(k) * h * 0.5)) / h, (p[1] - org[1]) / h});
    }

    // The logo over c in one of the screen corners or the centre; c unchanged outside its box.
    Sample4 Screen(const Sample4& c, Vec2d uv) const {
        const int placement = static_cast<int>(logoInfo[2] + 0.5);
        if (logoInfo[0] <= 0.5 || placement < 2)
            return c;
        const double aspect = resolution[0] / std::max(resolution[1], 1.0);
        const double logoAspect = std::max(logoInfo[1], 0.05);
        double h = 0.16 * logoPos[2];
        double w = h * logoAspect;
        if (w > 0.92 * aspect) {
            h *= 0.92 * aspect / w;
            w = 0.92 * aspect;
        }
        const double m = 0.045;
        Vec2d org = {(aspect - w) / 2.0, (1.0 - h) / 2.0};
        if (placement == 2)
            org = {m, 1.0 - m - h};
        else if (placement == 3)
            org = {aspect - m - w, 1.0 - m - h};
        else if (placement == 4)
            org = {m, m};
        else if (placement == 5)
            org = {aspect - m - w, m};
        org = {org[0] + logoPos[0] * aspect, org[1] + logoPos[1]};

        const Vec2d q = {(uv[0] * aspect - org[0]) / (h * logoAspect), (uv[1] - org[1]) / h};
        if (q[0] < 0.0 || q[0] > 1.0 || q[1] < 0.0 || q[1] > 1.0)
            return c;
        const Sample4 l = logo.Sample(q[0], 1.0 - q[1]);
        Sample4 result{};
        for (size_t i = 0; i < 4; ++i)
            result[i] = l[i] * logoInfo[3] + c[i] * (1.0 - l[3] * logoInfo[3]);
        return result;
    }
};

} // namespace frameworktest
