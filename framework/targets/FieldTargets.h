// The targets of the field passes. The mask and motion fields are 480 texels wide over the
// visible picture; the body's flow and physics live on the body grid, a quarter of the field's
// size each way, and the coarsest flow on a grid half as large again. All are 16-bit float:
// negative velocities and displacements, and soft values without banding, at half the memory of
// 32-bit.
#pragma once

#include "OffscreenTarget.h"
#include "targets/PairedFramebuffer.h"
#include "targets/TargetPair.h"

#include <array>

namespace fx {

// The body's velocity and the spring's state: two planes that flip together.
struct PhysicsTargets {
    std::array<ffglex::OffscreenTarget, 2> field;    // rg body velocity, ba displacement
    std::array<ffglex::OffscreenTarget, 2> velocity; // rg spring velocity, ba the body's push
    // field[i] and velocity[i] together, so that one draw writes both.
    std::array<PairedFramebuffer, 2> both;
    PingPong cursor;

    const ffglex::OffscreenTarget& NewestField() const { return field[cursor.Newest()]; }
    const ffglex::OffscreenTarget& NewestVelocity() const { return velocity[cursor.Newest()]; }
};

// The body's flow: the tracking signal of this frame and the previous one on two levels, the
// flow solved on the coarsest, and on the body grid the Lucas-Kanade sums the physics solves over
// the whole body.
struct FlowTargets {
    std::array<TargetPair, 2> signal;
    ffglex::OffscreenTarget coarseFlow; // rg uv/s
    std::array<ffglex::OffscreenTarget, 2> bodyTensor;
    PairedFramebuffer bodyTensorBoth;
};

class FieldTargets {
public:
    enum class Outcome { Kept, Remade, Failed };

    // The flow levels, finest first: the body grid, then the coarsest.
    static constexpr int BodyLevel = 0;
    static constexpr int CoarseLevel = 1;

    // Keeps the targets when they already have this size; otherwise makes every one of them
    // again, motion and physics cleared to zero and every warm-up restarted. When a target cannot
    // be made the size is forgotten, so that the next call makes the whole set again.
    Outcome Ensure(int width, int height, bool withMotion, bool withInertia);
    void Release();

    int Width() const { return width; }
    int Height() const { return height; }
    // A flow level's size: the field's divided by 4 on the body grid, by 8 on the coarsest,
    // rounded up.
    int LevelWidth(int level) const;
    int LevelHeight(int level) const;

    // Mask pass output, blurred through maskScratch into the mask field.
    ffglex::OffscreenTarget mask;
    ffglex::OffscreenTarget maskScratch;
    // The stabilised mask field that later passes read.
    TargetPair maskField;
    TargetPair motionField;
    // mask and motionField's target i together, for the pass that writes both.
    std::array<PairedFramebuffer, 2> maskAndMotion;
    FlowTargets flow;
    PhysicsTargets physics;
    // The displacement low-passed once per frame on a grid a 32nd of the field, which the effect
    // reads, through the weighted sums of its first pass.
    ffglex::OffscreenTarget inertiaSums;
    ffglex::OffscreenTarget inertiaField;

private:
    bool Create(int newWidth, int newHeight, bool withMotion, bool withInertia);

    int width = 0;
    int height = 0;
};

} // namespace fx
