/*
 * Owns a temporary log file whose path is published in an environment variable, and hands out its
 * lines.
 */
#include "CallLog.h"

#include "TestPluginProtocol.h"

#include <unistd.h>

#include <fstream>

namespace {

// The process id separates parallel test processes, the counter several logs within one.
std::filesystem::path UniqueLogPath() {
    static int created = 0;
    return std::filesystem::temp_directory_path() /
           ("korvo-calls-" + std::to_string(getpid()) + "-" + std::to_string(++created) + ".log");
}

} // namespace

// The path is declared before the variable, so it is ready when the variable copies it.
CallLog::CallLog() : path(UniqueLogPath()), variable(testplugin::CallLogVariable, path.string()) {
    std::ofstream truncate(path, std::ios::trunc);
}

CallLog::~CallLog() {
    // The overload with an error code keeps the destructor from throwing.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

std::vector<std::string> CallLog::Take() {
    std::vector<std::string> lines;
    {
        // The inner scope closes the reader before the file is truncated.
        std::ifstream file(path);
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
    }
    std::ofstream truncate(path, std::ios::trunc);
    return lines;
}
