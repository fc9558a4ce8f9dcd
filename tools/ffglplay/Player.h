// The player: the window's loop that takes frames from the source, runs them through the
// hosted effect, draws the output and the panel, and answers keys, menus and dropped files.
// Problems are shown in the window and printed, and the player keeps running.
#pragma once

#include "PlayOptions.h"

namespace ffglplay {

// Runs until the window closes, --frames are drawn or the user quits. Answers the exit status
// (see the help text). Throws toolsupport::ToolError for a bad command line (settings that do
// not fit the plugin, an output that is an input or another output) and when the window cannot
// be made.
int Play(const PlayOptions& options);

} // namespace ffglplay
