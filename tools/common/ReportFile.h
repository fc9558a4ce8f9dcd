// A report file named on the command line, looked at before a run that can take minutes, so that
// a path that cannot be written does not wait for the run's end.
#pragma once

#include <optional>
#include <string>

namespace toolsupport {

// Why option (such as "--json") cannot write the file at path: it is a folder, its folder is
// missing or not writable; empty when it can.
std::optional<std::string> ReportFileProblem(const std::string& option, const std::string& path);

// Writes text to a file beside path, then renames it to path, so that a run cut short leaves
// either the old file or the whole new one. Throws std::runtime_error naming what as the report
// ("the JSON report") and path.
void WriteReportFile(const std::string& what, const std::string& path, const std::string& text);

} // namespace toolsupport
