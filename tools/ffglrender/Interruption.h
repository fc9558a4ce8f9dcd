// Ctrl-C and termination requests, turned into a flag the render loop checks between frames so
// that it can remove its partial output before it ends.
#pragma once

#include "ToolError.h"

namespace ffglrender {

// Catches SIGINT, SIGTERM and SIGHUP, and ignores SIGPIPE so that an ffmpeg process that ends
// early shows up as a failed write rather than ending the tool. outputIsFiles: the run writes
// files, which an interruption removes; what went to standard output stays where it went.
void CatchInterruptions(bool outputIsFiles);

bool WasInterrupted();

// Throws ToolError (interrupted) once a signal has arrived.
void StopIfInterrupted();

// The error to report for a run that ended by a signal: ffmpeg gets Ctrl-C too, so a run may end
// by the failure of an ffmpeg process before the render loop sees the signal.
toolsupport::ToolError InterruptionError();

} // namespace ffglrender
