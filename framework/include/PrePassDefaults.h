// The reduced pre-pass an effect gets when it gives no size of its own: half the render size, and
// at most 1440 x 720 worth of pixels.
#pragma once

namespace fx {

inline constexpr float DefaultPreScale = 0.5f;
inline constexpr double DefaultPrePixelBudget = 1036800.0;

} // namespace fx
