// How an effect sizes its reduced pre-pass, and the sizes it gets when it says nothing.
#pragma once

namespace fx {

struct PreSizing {
    float scale = 0.5f;
    // 1440 x 720 worth of pixels.
    double pixelBudget = 1036800.0;
    // A positive width fixes the size.
    int fixedWidth = 0;
    int fixedHeight = 0;
};

} // namespace fx
