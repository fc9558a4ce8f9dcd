// What ffglrender does: render INPUT to OUTPUT (one picture per frame, or a contact sheet of a
// sweep), write a preset, or list the plugin's parameters.
#pragma once

#include "CommandLine.h"

#include <iosfwd>

namespace ffglrender {

// Throws ToolError; whatever output was started is gone again by then.
void Render(const RenderOptions& options);

// Throws ToolError.
void ListParameters(const RenderOptions& options, std::ostream& out);

} // namespace ffglrender
