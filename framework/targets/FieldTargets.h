// The targets of the field passes, all 480 texels wide over the visible picture and 16-bit float:
// negative velocities and displacements, and soft values without banding, at half the memory of
// 32-bit.
#pragma once

#include "MipmapSampler.h"
#include "OffscreenTarget.h"
#include "targets/PairedFramebuffer.h"
#include "targets/TargetPair.h"

#include <array>

namespace fx {

// The body's velocity and the spring's state: two planes that flip together.
struct PhysicsTargets {
    std::array<ffglex::OffscreenTarget, 2> field;    // rg body velocity, ba displacement
    std::array<ffglex::OffscreenTarget, 2> velocity; // rg spring velocity, ba the mask signal
    // field[i] and velocity[i] together, so that one draw writes both.
    std::array<PairedFramebuffer, 2> both;
    PingPong cursor;

    const ffglex::OffscreenTarget& NewestField() const { return field[cursor.Newest()]; }
    const ffglex::OffscreenTarget& NewestVelocity() const { return velocity[cursor.Newest()]; }
};

class FieldTargets {
public:
    enum class Outcome { Kept, Remade, Failed };

    // Keeps the targets when they already have this size; otherwise makes every one of them
    // again, motion and physics cleared to zero and every warm-up restarted. When a target cannot
    // be made the size is forgotten, so that the next call makes the whole set again.
    Outcome Ensure(int width, int height, bool withMotion, bool withInertia);
    void Release();

    int Width() const { return width; }
    int Height() const { return height; }

    // Mask pass output, blurred through maskScratch back into itself.
    ffglex::OffscreenTarget mask;
    ffglex::OffscreenTarget maskScratch;
    // The stabilised mask field that later passes read.
    TargetPair maskField;
    TargetPair motionField;
    PhysicsTargets physics;
    // The displacement low-passed once per frame for large outputs.
    ffglex::OffscreenTarget inertiaField;
    // How the physics pass reads the mask fields' mipmaps.
    ffglex::MipmapSampler mipmapSampler;

private:
    bool Create(int newWidth, int newHeight, bool withMotion, bool withInertia);

    int width = 0;
    int height = 0;
};

} // namespace fx
