// Whether ffglhost may write its output where it was told to, found before the plugin is loaded:
// like ffglrender, it replaces an existing file only with -y, and its own input never.
#pragma once

#include "HostOptions.h"

namespace ffglhost {

// Throws toolsupport::UsageError naming the output and what to do.
void CheckOutputMayBeWritten(const HostOptions& options);

} // namespace ffglhost
