/*
 * Blends the host's input with the newest stabilised picture into the pair's other target, then
 * flips the pair so that the result is the history of the next call.
 */
#include "InputStabiliser.h"

namespace fx {

void RunInputStabiliser(const PassContext& context, PassPrograms& programs, TargetPair& stabilised,
                        GLuint inputTexture, float blendFloor) {
    DrawPass(context, stabilised.Next(), programs.inputStabiliser,
             {{{"inputTexture", 0}, inputTexture},
              {{"prevTex", 1}, stabilised.Newest().ColourTexture()}},
             [&](ffglex::GpuProgram& program) {
                 program.SetUniform1f("amin", blendFloor);
                 program.SetUniform1f("warm", stabilised.cursor.Warm());
             });
    // The flip follows the draw because it swaps what Next() and Newest() mean; the older picture
    // stays readable as Next().
    stabilised.cursor.Flip();
    stabilised.cursor.CountDown();
}

} // namespace fx
