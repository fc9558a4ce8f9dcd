// Pieces broken off the effect: 96 of them, simulated on the GPU in four one-row float state
// textures, each carrying a 32 x 32 picture of the effect cut out where it was born (the atlas),
// and drawn with the effect into the host's framebuffer. Before the draw the pieces are binned
// into tiles of the host's viewport, so that each pixel visits only the pieces that can reach it;
// the effect alone is drawn everywhere first, and the draw runs only on the tiles with pieces.
// Everything is made on the first frame with debris and kept until GL is released (the tiles are
// remade when the host's viewport changes size), so pieces in flight survive a change of size and
// pause while debris is off.
#pragma once

#include "GLName.h"
#include "GpuProgram.h"
#include "OffscreenTarget.h"
#include "debris/DebrisMaterials.h"
#include "debris/DebrisShaderTexts.h"
#include "passes/PassDraw.h"
#include "passes/ProgramVariants.h"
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

    Debris();
    // Pixels on a side of a tile, as debris_view.glsl has it.
    static constexpr int TileSize = 16;

    // What one frame's debris step reads.
    struct Frame {
        PassContext passes;
        const FieldTargets& fields;
        const DebrisMaterial& material;
        bool useMotion = false;
        float amount = 0.0f;  // Debris
        float collide = 0.0f; // Collide
        float ground = 0.0f;  // Ground
        float inertia = 0.0f;
        float step = 0.0f; // the frame's physics step, seconds
        std::array<GLint, 4> hostViewport{};
    };

    // Ready for an effect render size of width x height: programs (compiled on first use; a
    // failure turns debris off until Release), the pooled layer the effect pass draws into, and
    // the pieces' state. False means no debris this frame.
    bool Ensure(int width, int height);
    // The layer of the last successful Ensure.
    const ffglex::OffscreenTarget& Layer() const { return *layer.Target(); }
    // Simulates the pieces, captures the newborn ones' pictures, bins them into tiles and draws
    // the layer with every piece into the host's framebuffer, whose bindings are in place. Leaves
    // the host's viewport.
    void Run(const Frame& frame);
    void Release();

private:
    using Pair = std::array<ffglex::OffscreenTarget, 2>;

    bool BuildPrograms();
    void ReleasePrograms();
    // All ten state and atlas targets, or none.
    bool CreateState();
    void ReleaseState();
    void Simulate(const Frame& frame, float aspect, float seed);
    void Capture(const Frame& frame, float aspect);
    // False when the tiles of the host's viewport could not be made.
    bool EnsureBins(const std::array<GLint, 4>& hostViewport);
    void Bin(const Frame& frame, float aspect);
    // The effect alone over the whole viewport, as the draw writes it where no piece shows.
    void DrawBase(const Frame& frame);
    // The draw on the tiles that pieces reach.
    void DrawTiles(const Frame& frame, float aspect);

    ffglex::GpuProgram simulation;
    ffglex::GpuProgram capture;
    ffglex::GpuProgram draw;
    // The draw with only the material's shape in it.
    ProgramVariants<DebrisShape> drawVariants;
    ffglex::GpuProgram binning;
    ffglex::GpuProgram base;
    // Bound while the tiles are drawn: their quads come from gl_VertexID, not from a buffer.
    ffglex::GLVertexArray tileGrid;
    bool programsFailed = false;
    PooledTargetSlot layer;
    // S0 .. S3, then the atlas; current holds the newest of each pair.
    std::array<Pair, 4> state;
    Pair atlas;
    // A texel per tile: the pieces that may show there, a bit each.
    ffglex::OffscreenTarget bins;
    int current = 0;
    int frameCount = 0;
    // Seconds of debris, wrapping at 4096 to keep float precision.
    float time = 0.0f;
    int width = 0;
    int height = 0;
};

} // namespace fx
