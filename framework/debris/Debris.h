// Pieces broken off the effect: 96 of them, simulated on the GPU in four one-row float state
// textures, each carrying a 32 x 32 picture of the effect cut out where it was born (the atlas),
// and drawn with the effect into the host's framebuffer. Everything is made on the first frame
// with debris and kept until GL is released, so pieces in flight survive a change of size and
// pause while debris is off.
#pragma once

#include "GpuProgram.h"
#include "OffscreenTarget.h"
#include "debris/DebrisMaterials.h"
#include "passes/PassDraw.h"
#include "targets/FieldTargets.h"
#include "targets/RenderTargetPool.h"

#include <GL/glew.h>

#include <array>

namespace fx {

class Debris {
public:
    static constexpr int PieceCount = 96;
    static constexpr int AtlasWidth = 384;
    static constexpr int AtlasHeight = 256;

    // What one frame's debris step reads.
    struct Frame {
        PassContext passes;
        const FieldTargets& fields;
        const DebrisMaterial& material;
        bool useMotion;
        float amount;  // Debris
        float collide; // Collide
        float ground;  // Ground
        float inertia;
        float step; // the frame's physics step, seconds
        std::array<GLint, 4> hostViewport;
    };

    // Ready for an effect render size of width x height: programs (compiled on first use; a
    // failure turns debris off until Release), the pooled layer the effect pass draws into, and
    // the pieces' state. False means no debris this frame.
    bool Ensure(int width, int height);
    // The layer of the last successful Ensure.
    const ffglex::OffscreenTarget& Layer() const { return *layer.Target(); }
    // Simulates the pieces, captures the newborn ones' pictures and draws the layer with every
    // piece into the host's framebuffer, whose bindings are in place. Leaves the host's viewport.
    void Run(const Frame& frame);
    void Release();

private:
    using Pair = std::array<ffglex::OffscreenTarget, 2>;

    bool BuildPrograms();
    // All ten state and atlas targets, or none.
    bool CreateState();
    void ReleaseState();
    void Simulate(const Frame& frame, float aspect, float seed);
    void Capture(const Frame& frame, float aspect);
    void Draw(const Frame& frame, float aspect);

    ffglex::GpuProgram simulation;
    ffglex::GpuProgram capture;
    ffglex::GpuProgram draw;
    bool programsFailed = false;
    PooledTargetSlot layer;
    // S0 .. S3, then the atlas; current holds the newest of each pair.
    std::array<Pair, 4> state;
    Pair atlas;
    int current = 0;
    int frameCount = 0;
    // Seconds of debris, wrapping at 4096 to keep float precision.
    float time = 0.0f;
    int width = 0;
    int height = 0;
};

} // namespace fx
