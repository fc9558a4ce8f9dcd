/*
 * Advances the broken-off pieces by one step per frame and draws them with the effect into the
 * host's framebuffer. Ensure must succeed before Run, which uses the programs, layer and textures
 * it prepares; the effect pass fills the layer in between. Within Run, simulation and capture
 * write the half of each texture pair that is not current, then current flips and the binning and
 * draw passes read the new half. Capture also needs the state simulated just before it, so these
 * steps depend on their order.
 */
#include "Debris.h"

#include "FrameworkShaders.h"
#include "ScopedBindings.h"
#include "debris/DebrisShaderTexts.h"
#include "passes/ScopedSamplers.h"

#include <chrono>
#include <cmath>
#include <string_view>

namespace fx {

namespace {

constexpr std::array<std::string_view, 4> StateSamplers = {"s0Tex", "s1Tex", "s2Tex", "s3Tex"};
constexpr float TimeWrap = 4096.0f;

// Hands a program the viewport's corner and size in pixels, so that it can place its output when
// the host draws into only a part of its framebuffer.
void SetViewUniforms(ffglex::GpuProgram& program, const std::array<GLint, 4>& hostViewport) {
    program.SetUniform2f("viewOrigin", static_cast<float>(hostViewport[0]),
                         static_cast<float>(hostViewport[1]));
    program.SetUniform2f("viewSize", static_cast<float>(hostViewport[2]),
                         static_cast<float>(hostViewport[3]));
}

} // namespace

Debris::Debris()
    : drawVariants(ProgramVariantMode(), std::string(shaders::debris_tiles),
                   [](const DebrisShape& variant) { return DebrisDrawShader(variant); }) {}

bool Debris::Ensure(int newWidth, int newHeight) {
    if (newWidth <= 0 || newHeight <= 0 || !BuildPrograms() || !layer.Acquire(newWidth, newHeight))
        return false;
    // One texture answers for all of them, because CreateState leaves either every target or none.
    // The state does not depend on the render size, so a resize only changes the layer and the
    // stored size.
    if (!state[0][0].IsCreated() && !CreateState())
        return false;
    width = newWidth;
    height = newHeight;
    return true;
}

bool Debris::BuildPrograms() {
    if (simulation.ProgramId() != 0 && capture.ProgramId() != 0 && draw.ProgramId() != 0 &&
        binning.ProgramId() != 0 && base.ProgramId() != 0 && tileGrid.IsCreated())
        return true;
    // A failed build is remembered, so a broken shader costs one attempt and not a compilation in
    // every frame.
    if (programsFailed)
        return false;
    if (simulation.Build(shaders::pass_vertex, shaders::debris_simulation) &&
        draw.Build(shaders::debris_tiles, DebrisDrawShader()) &&
        binning.Build(shaders::pass_vertex, DebrisBinsShader()) &&
        base.Build(shaders::pass_vertex, DebrisBaseShader()) &&
        capture.Build(shaders::pass_vertex, shaders::debris_capture) && tileGrid.Create())
        return true;
    // The chain stops at the first failure, so the programs built before it are freed here.
    ReleasePrograms();
    programsFailed = true;
    return false;
}

bool Debris::CreateState() {
    // New targets start transparent black: every piece dead, every tile empty.
    for (Pair& pair : state)
        for (ffglex::OffscreenTarget& target : pair)
            if (!target.Create(PieceCount, 1, GL_RGBA32F)) {
                // Dropping the partial set keeps state[0][0] a valid sign of completeness. Unlike
                // a failed program build, this failure is not remembered, and the next Ensure
                // tries again.
                ReleaseState();
                return false;
            }
    // The atlas has room for 12 x 8 = 96 pictures of 32 x 32 pixels, one for each piece.
    for (ffglex::OffscreenTarget& target : atlas)
        if (!target.Create(AtlasWidth, AtlasHeight, GL_RGBA8)) {
            ReleaseState();
            return false;
        }
    return true;
}

void Debris::ReleaseState() {
    for (Pair& pair : state)
        for (ffglex::OffscreenTarget& target : pair)
            target.Release();
    for (ffglex::OffscreenTarget& target : atlas)
        target.Release();
}

void Debris::Run(const Frame& frame) {
    const float aspect =
        height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 16.0f / 9.0f;
    ++frameCount;
    // Wraps without a jump in the remainder: 4095.99 plus a step of 0.02 gives about 0.01.
    time = std::fmod(time + frame.step, TimeWrap);
    // Gives each frame another seed, 1.618 for the first. The remainder keeps it between 1 and
    // about 6164, small enough for a float to hold the fraction.
    const float seed = static_cast<float>(frameCount % 9973) * 0.61803f + 1.0f;

    Simulate(frame, aspect, seed);
    Capture(frame, aspect);
    // From here on current names the half just written. Flipping earlier would make Capture read
    // the old state; flipping later would make the binning and the draw show the previous frame.
    current = 1 - current;
    const bool tiled = EnsureBins(frame.hostViewport);
    if (tiled)
        Bin(frame, aspect);
    // The offscreen passes have their own sizes, so the host's viewport is put back before
    // anything is drawn into its framebuffer.
    glViewport(frame.hostViewport[0], frame.hostViewport[1], frame.hostViewport[2],
               frame.hostViewport[3]);
    DrawBase(frame);
    // Without tiles no piece is drawn: the effect still reaches the host.
    if (tiled)
        DrawTiles(frame, aspect);
}

void Debris::Simulate(const Frame& frame, float aspect, float seed) {
    // Without motion the mask field fills the motion sampler's place, and the useMotion uniform
    // tells the shader which case it has.
    const GLuint motion = frame.useMotion ? frame.fields.motionField.Newest().ColourTexture()
                                          : frame.fields.maskField.Newest().ColourTexture();
    // Each stage writes one state texture, while all four stages read the same current halves. No
    // stage sees another's new result, so the four textures advance together from one frame's
    // state.
    for (int stage = 0; stage < 4; ++stage) {
        DrawPass(frame.passes, state[stage][1 - current], simulation,
                 {{{"fxTex", 0}, Layer().ColourTexture()},
                  {{StateSamplers[0], 1}, state[0][current].ColourTexture()},
                  {{StateSamplers[1], 2}, state[1][current].ColourTexture()},
                  {{StateSamplers[2], 3}, state[2][current].ColourTexture()},
                  {{"physTex", 4}, frame.fields.physics.NewestField().ColourTexture()},
                  {{"fieldTex", 5}, frame.fields.maskField.Newest().ColourTexture()},
                  {{"motionTex", 6}, motion},
                  {{StateSamplers[3], 7}, state[3][current].ColourTexture()}},
                 [&](ffglex::GpuProgram& program) {
                     SetMaterialUniforms(program, frame.material);
                     program.SetUniform1f("useMotion", frame.useMotion ? 1.0f : 0.0f);
                     program.SetUniform1f("dt", frame.step);
                     program.SetUniform1f("amount", frame.amount);
                     program.SetUniform1f("inertia", frame.inertia);
                     program.SetUniform1f("seed", seed);
                     program.SetUniform1f("stage", static_cast<float>(stage));
                     program.SetUniform1f("aspect", aspect);
                     // The host's setting scales the material's own value, so a zero in either one
                     // gives zero.
                     program.SetUniform1f("mCollide", frame.collide * frame.material.collide);
                     program.SetUniform1f("mFloor", frame.ground);
                 });
    }
}

void Debris::Capture(const Frame& frame, float aspect) {
    const int next = 1 - current;
    // A texture cannot be sampled while it is drawn into, so the earlier pictures are read from
    // the current atlas and the result goes to the other one. The piece state comes from the next
    // half, which Simulate has just filled.
    DrawPass(frame.passes, atlas[next], capture,
             {{{"fxTex", 0}, Layer().ColourTexture()},
              {{"prevAtlas", 1}, atlas[current].ColourTexture()},
              {{StateSamplers[0], 2}, state[0][next].ColourTexture()},
              {{StateSamplers[2], 3}, state[2][next].ColourTexture()}},
             [&](ffglex::GpuProgram& program) { program.SetUniform1f("aspect", aspect); });
}

bool Debris::EnsureBins(const std::array<GLint, 4>& hostViewport) {
    // Rounds up so that a partly covered tile at the edge counts: 1920 x 1080 gives 120 columns
    // and 68 rows, the last row only half filled.
    const int columns = (hostViewport[2] + TileSize - 1) / TileSize;
    const int rows = (hostViewport[3] + TileSize - 1) / TileSize;
    if (bins.IsCreated() && bins.Width() == columns && bins.Height() == rows)
        return true;
    bins.Release();
    // Four 32-bit channels hold 128 bits per tile, enough for one bit for each of the 96 pieces.
    // With an empty viewport nothing is made and the old tiles are already gone.
    return columns > 0 && rows > 0 && bins.Create(columns, rows, GL_RGBA32UI);
}

void Debris::Bin(const Frame& frame, float aspect) {
    DrawPass(frame.passes, bins, binning,
             {{{StateSamplers[0], 0}, state[0][current].ColourTexture()},
              {{StateSamplers[1], 1}, state[1][current].ColourTexture()},
              {{StateSamplers[2], 2}, state[2][current].ColourTexture()},
              {{StateSamplers[3], 3}, state[3][current].ColourTexture()}},
             [&](ffglex::GpuProgram& program) {
                 SetMaterialUniforms(program, frame.material);
                 program.SetUniform1f("aspect", aspect);
                 // The same step, aspect, view size and state go to DrawTiles; if they differed, a
                 // piece could be drawn outside the tiles it was binned into.
                 program.SetUniform1f("lastDt", frame.step);
                 program.SetUniform2f("viewSize", static_cast<float>(frame.hostViewport[2]),
                                      static_cast<float>(frame.hostViewport[3]));
                 program.SetUniform1f("extraReach", 0.0f);
             });
}

void Debris::DrawBase(const Frame& frame) {
    ffglex::ScopedProgramUse programUse(base.ProgramId());
    ScopedSamplers samplers(base);
    samplers.Bind({"fxTex", 0}, Layer().ColourTexture());
    SetViewUniforms(base, frame.hostViewport);
    frame.passes.quad.Draw();
}

void Debris::DrawTiles(const Frame& frame, float aspect) {
    ffglex::GpuProgram* variant =
        drawVariants.ForFrame(frame.material.shape, std::chrono::steady_clock::now());
    // When no variant is available for this shape, the full draw program takes over, so the pieces
    // do not have to wait for one.
    ffglex::GpuProgram& program = variant != nullptr ? *variant : draw;
    ffglex::ScopedProgramUse programUse(program.ProgramId());
    ScopedSamplers samplers(program);
    samplers.Bind({"fxTex", 0}, Layer().ColourTexture());
    samplers.Bind({"atlasTex", 1}, atlas[current].ColourTexture());
    // The state textures take units 2 to 5, between the atlas on 1 and the tiles on 6.
    for (size_t i = 0; i < StateSamplers.size(); ++i)
        samplers.Bind({StateSamplers[i], static_cast<GLuint>(2 + i)},
                      state[i][current].ColourTexture());
    samplers.Bind({"binTex", 6}, bins.ColourTexture());
    SetMaterialUniforms(program, frame.material);
    program.SetUniform1f("aspect", aspect);
    program.SetUniform1f("ptime", time);
    program.SetUniform1f("lastDt", frame.step);
    program.SetUniform1i("tilePixels", TileSize);
    SetViewUniforms(program, frame.hostViewport);
    ffglex::ScopedVertexArrayUse arrayUse(tileGrid.Get());
    // Six vertices make the two triangles of a tile; 120 x 68 tiles need 48960. The count comes
    // from the bins texture, so the grid always matches the tiles that were filled.
    glDrawArrays(GL_TRIANGLES, 0, 6 * bins.Width() * bins.Height());
}

void Debris::ReleasePrograms() {
    simulation.Release();
    capture.Release();
    draw.Release();
    binning.Release();
    base.Release();
    tileGrid.Release();
}

void Debris::Release() {
    ReleasePrograms();
    drawVariants.Release();
    // Lets the next Ensure compile again after an earlier failure.
    programsFailed = false;
    layer.Release();
    // The cursor may stay as it is, because both halves of every pair are made anew and start
    // empty.
    ReleaseState();
    bins.Release();
    width = 0;
    height = 0;
}

} // namespace fx
