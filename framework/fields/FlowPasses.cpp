/*
 * Reduces the newest mask field to a two-level signal pyramid and solves the body's flow over it
 * from coarse to fine. RunSignalPyramid has to run first in a frame, because its flips leave this
 * frame's signal in Newest() and the previous one in Next(), and RunFlow compares the two. The
 * coarse flow starts from the last physics state, and the body level's result is what RunPhysics
 * reads afterwards.
 */
#include "FlowPasses.h"

namespace fx {

namespace {

void RunSignalLevel(const PassContext& context, PassPrograms& programs, TargetPair& level,
                    GLuint source, float tapOffsetX, float tapOffsetY,
                    const std::array<float, 4>& channels) {
    DrawPass(context, level.Next(), programs.signal, {{{"src", 0}, source}},
             [&](ffglex::GpuProgram& program) {
                 program.SetUniform2f("tapOffset", tapOffsetX, tapOffsetY);
                 program.SetUniform4f("channels", channels[0], channels[1], channels[2],
                                      channels[3]);
             });
    // Flipping only after the draw keeps the previous signal intact in the other target, where
    // RunFlow finds it through Next().
    level.cursor.Flip();
}

} // namespace

void RunSignalPyramid(const PassContext& context, PassPrograms& programs, FieldTargets& fields) {
    // The body level goes first because the coarse level averages its newest target. Its channel
    // weights take 0.75 of g, the small blur of the coverage, and 0.25 of a, the luma; the coarse
    // level copies weight 1 from r alone.
    std::array<TargetPair, 2>& signal = fields.flow.signal;
    // The body grid is a quarter of the field each way: four taps a field texel from its centre.
    RunSignalLevel(context, programs, signal[FieldTargets::BodyLevel],
                   fields.maskField.Newest().ColourTexture(),
                   1.0f / static_cast<float>(fields.Width()),
                   1.0f / static_cast<float>(fields.Height()), {0.0f, 0.75f, 0.0f, 0.25f});
    // The coarsest grid is half the body grid: one 2x2 average.
    RunSignalLevel(context, programs, signal[FieldTargets::CoarseLevel],
                   signal[FieldTargets::BodyLevel].Newest().ColourTexture(), 0.0f, 0.0f,
                   {1.0f, 0.0f, 0.0f, 0.0f});
}

void RunFlow(const PassContext& context, PassPrograms& programs, FieldTargets& fields, float step) {
    FlowTargets& flow = fields.flow;
    // Both levels share this setup and differ in target, program, starting guess and weights;
    // texel follows the level's own grid size.
    const auto solve = [&](int level, const PassTarget& target, ffglex::GpuProgram& program,
                           GLuint guess, GLuint weightField) {
        DrawPass(context, target, program,
                 {{{"signalNow", 0}, flow.signal[level].Newest().ColourTexture()},
                  {{"signalBefore", 1}, flow.signal[level].Next().ColourTexture()},
                  {{"guessTex", 2}, guess},
                  {{"fieldTex", 3}, weightField}},
                 [&](ffglex::GpuProgram& drawn) {
                     drawn.SetTexelSize("texel", fields.LevelWidth(level),
                                        fields.LevelHeight(level));
                     drawn.SetUniform1f("dt", step);
                 });
    };
    // The physics pair has not flipped yet this frame, so its newest field is still the previous
    // frame's. This level takes no weight field and passes texture 0.
    solve(FieldTargets::CoarseLevel, flow.coarseFlow, programs.flow,
          fields.physics.NewestField().ColourTexture(), 0u);
    // Reads the coarse flow just drawn, so the two solves cannot change places.
    solve(FieldTargets::BodyLevel,
          PassTarget(flow.bodyTensorBoth.Framebuffer(), fields.LevelWidth(FieldTargets::BodyLevel),
                     fields.LevelHeight(FieldTargets::BodyLevel)),
          programs.flowTensor, flow.coarseFlow.ColourTexture(),
          fields.maskField.Newest().ColourTexture());
}

} // namespace fx
