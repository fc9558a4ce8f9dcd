// Hue, saturation and brightness to red, green and blue; no GL.
#include "HsvToRgb.h"

#include <gtest/gtest.h>

namespace {

// Inputs and expected outputs run from 0 to 1, hue being a fraction of a full turn. The table is
// kept in double so that both tests can share it.
struct HsvCase {
    const char* what;
    double h, s, v;
    double r, g, b;
};

const HsvCase Cases[] = {
    {"red", 0.0, 1.0, 1.0, 1.0, 0.0, 0.0},
    {"green", 1.0 / 3.0, 1.0, 1.0, 0.0, 1.0, 0.0},
    {"cyan", 0.5, 1.0, 1.0, 0.0, 1.0, 1.0},
    {"blue", 2.0 / 3.0, 1.0, 1.0, 0.0, 0.0, 1.0},
    {"dim orange", 1.0 / 12.0, 1.0, 0.5, 0.5, 0.25, 0.0},
    {"pale", 0.0, 0.5, 1.0, 1.0, 0.5, 0.5},
    {"grey whatever the hue", 0.7, 0.0, 0.5, 0.5, 0.5, 0.5},
    // Hue 1 falls into the last sector; callers that mean red pass 0.
    {"hue one", 1.0, 1.0, 1.0, 1.0, 0.0, 1.0},
};

TEST(HsvToRgb, SinglePrecision) {
    for (const HsvCase& c : Cases) {
        SCOPED_TRACE(c.what);
        const auto rgb = ffglex::HsvToRgb(static_cast<float>(c.h), static_cast<float>(c.s),
                                          static_cast<float>(c.v));
        EXPECT_NEAR(rgb[0], c.r, 1e-6);
        EXPECT_NEAR(rgb[1], c.g, 1e-6);
        EXPECT_NEAR(rgb[2], c.b, 1e-6);
    }
}

TEST(HsvToRgb, DoublePrecision) {
    for (const HsvCase& c : Cases) {
        SCOPED_TRACE(c.what);
        const auto rgb = ffglex::HsvToRgb(c.h, c.s, c.v);
        // A tolerance this tight fails if the calculation passes through float anywhere, since a
        // third rounded to float is already off by about 1e-8.
        EXPECT_NEAR(rgb[0], c.r, 1e-12);
        EXPECT_NEAR(rgb[1], c.g, 1e-12);
        EXPECT_NEAR(rgb[2], c.b, 1e-12);
    }
}

} // namespace
