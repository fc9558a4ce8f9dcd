/*
 * Refuses an output path by throwing, and returns quietly when nothing has that name yet.
 */
#include "OutputCheck.h"

#include <filesystem>
#include <system_error>

namespace ffglhost {

void CheckOutputMayBeWritten(const HostOptions& options) {
    const std::filesystem::path output = std::filesystem::u8path(options.output);
    std::error_code error;
    // A symbolic link to nothing is still a name the output would replace.
    const std::filesystem::file_status status = std::filesystem::symlink_status(output, error);
    if (!std::filesystem::exists(status))
        return;
    // Comes before the overwrite test, so -y cannot permit it. Files are compared rather than
    // names, which also catches another spelling or a link to the input.
    if (std::filesystem::equivalent(output, std::filesystem::u8path(options.input), error))
        throw toolsupport::UsageError(options.output +
                                      " is the input; the output must not replace it");
    if (!options.overwrite)
        throw toolsupport::UsageError(options.output + " already exists; add -y to replace it");
}

} // namespace ffglhost
