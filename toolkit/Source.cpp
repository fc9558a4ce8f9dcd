/*
 * Sets up a plugin by giving its base the fragment inputs and vertex shader.
 */
#include "Source.h"

#include "ToolkitGlsl.h"

namespace ffglqs {

Source::Source(bool topLeftOrientationSupported) : Plugin(topLeftOrientationSupported) {
    AppendFragmentHeader(glsl::source_fragment_inputs);
    SetVertexSource(glsl::source_vertex);
}

} // namespace ffglqs
