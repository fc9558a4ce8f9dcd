// A report file named on the command line, looked at before a run that can take minutes, so that
// a path that cannot be written does not wait for the run's end.
#pragma once

#include <optional>
#include <string>

namespace toolsupport {

// Why option (such as "--json") cannot write the file at path: it is a folder, its folder is
// missing or not writable; empty when it can.
std::optional<std::string> ReportFileProblem(const std::string& option, const std::string& path);

} // namespace toolsupport
