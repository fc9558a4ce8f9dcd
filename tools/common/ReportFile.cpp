/*
 * Checks early whether a report path can be written, and later writes the report through a
 * temporary file and a rename.
 */
#include "ReportFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace toolsupport {

std::optional<std::string> ReportFileProblem(const std::string& option, const std::string& path) {
    const std::filesystem::path file(path);
    // A bare name such as "report.json" has no parent path, so the current folder is checked
    // instead.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    std::error_code error;
    if (std::filesystem::is_directory(file, error))
        return option + " " + path + " is a folder; name a file";
    if (!std::filesystem::is_directory(folder, error))
        return option + " " + path + ": no such folder: " + folder.string();
    // Creating and renaming a file needs write and search permission on the folder, so the folder
    // is tested and not an existing report.
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        return option + " " + path + ": cannot write into " + folder.string() + ": " +
               std::strerror(errno);
    return std::nullopt;
}

void WriteReportFile(const std::string& what, const std::string& path, const std::string& text) {
    // Beside the file, so that the rename stays within one file system.
    const std::string temporary = path + ".part-" + std::to_string(getpid());
    std::ofstream file(temporary, std::ios::binary);
    file << text;
    // Closing flushes the buffer, so a full disk may show only here; the stream is therefore
    // tested after the close and before the rename replaces the old report.
    file.close();
    std::error_code error;
    if (file)
        std::filesystem::rename(temporary, path, error);
    if (!file || error) {
        std::filesystem::remove(temporary, error);
        throw std::runtime_error("cannot write " + what + " to " + path);
    }
}

} // namespace toolsupport
