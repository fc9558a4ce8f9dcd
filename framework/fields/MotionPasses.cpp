/*
 * Updates the motion reveal's history from two successive stabilised pictures. The stabiliser must
 * have flipped its pair already, so that Next() there holds the picture before the newest.
 */
#include "MotionPasses.h"

namespace fx {

void RunMotionReveal(const PassContext& context, PassPrograms& programs,
                     const TargetPair& stabilised, TargetPair& reveal, float threshold,
                     float retention) {
    // Either pair still warming up makes the frame cold, since the comparison or the trail would
    // rest on a history not yet filled.
    const bool cold = reveal.cursor.WarmingUp() || stabilised.cursor.WarmingUp();
    const ffglex::OffscreenTarget& into = reveal.Next();
    DrawPass(context, into, programs.reveal,
             {{{"curTex", 0}, stabilised.Newest().ColourTexture()},
              {{"prevTex", 1}, stabilised.Next().ColourTexture()},
              {{"histTex", 2}, reveal.Newest().ColourTexture()}},
             [&](ffglex::GpuProgram& program) {
                 program.SetTexelSize("texel", into.Width(), into.Height());
                 program.SetUniform1f("thr", threshold);
                 program.SetUniform1f("decay", retention);
                 program.SetUniform1f("warm", cold ? 0.0f : 1.0f);
             });
    reveal.cursor.Flip();
    reveal.cursor.CountDown();
}

} // namespace fx
