/*
 * Starts a program with posix_spawnp, waits for it and returns its exit code with both output
 * streams. RunFfglrender puts the tool's path in front of the arguments and hands over to
 * RunProgram. The streams go to two fixed file names in the scratch folder, so two runs at the
 * same time need different folders.
 */
#include "ToolProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace tooltest {
namespace {

// A file that cannot be opened gives an empty text.
std::string ReadAndRemove(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    file.close();
    std::filesystem::remove(path);
    return text;
}

std::vector<std::string>
MergedEnvironment(const std::vector<std::pair<std::string, std::string>>& changes) {
    std::vector<std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        bool replaced = false;
        // The "=" is part of the comparison, so a change to PATH does not also drop a variable
        // such as PATH_EXTRA.
        for (const auto& change : changes)
            replaced = replaced || variable.rfind(change.first + "=", 0) == 0;
        if (!replaced)
            merged.push_back(variable);
    }
    // Changes are appended whether or not the variable existed, which covers both adding and
    // replacing.
    for (const auto& change : changes)
        merged.push_back(change.first + "=" + change.second);
    return merged;
}

// The result points into texts, which must outlive it and stay unchanged. The null pointer at the
// end marks the end of the list for posix_spawnp.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

ToolResult RunProgram(const std::vector<std::string>& argv,
                      const std::filesystem::path& scratchFolder,
                      const std::vector<std::pair<std::string, std::string>>& environment) {
    const std::filesystem::path outputPath = scratchFolder / "stdout.txt";
    const std::filesystem::path errorPath = scratchFolder / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A child that reads its input sees the end of file at once instead of waiting for a terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Unlike a pipe, a file does not block the child when nobody reads, so both streams can wait
    // until it has exited.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Copies, because posix_spawnp wants pointers to non-const characters and argv is const.
    std::vector<std::string> arguments = argv;
    std::vector<std::string> variables = MergedEnvironment(environment);
    std::vector<char*> argumentPointers = Pointers(arguments);
    std::vector<char*> variablePointers = Pointers(variables);
    pid_t pid = -1;
    // argv needs at least the program name. The error number is the return value, not errno.
    const int error = posix_spawnp(&pid, argumentPointers[0], &actions, nullptr,
                                   argumentPointers.data(), variablePointers.data());
    posix_spawn_file_actions_destroy(&actions);
    ToolResult result;
    if (error != 0) {
        result.standardError = "cannot start " + argv[0] + ": " + std::strerror(error);
        return result;
    }
    int status = 0;
    // A signal can interrupt the wait; only then is it repeated. The files are read after it, when
    // the child has finished writing.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal has no exit status and gives -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.standardOutput = ReadAndRemove(outputPath);
    result.standardError = ReadAndRemove(errorPath);
    return result;
}

ToolResult RunFfglrender(const std::vector<std::string>& arguments,
                         const std::filesystem::path& scratchFolder,
                         const std::vector<std::pair<std::string, std::string>>& environment) {
    std::vector<std::string> argv{FFGLRENDER_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return RunProgram(argv, scratchFolder, environment);
}

bool IsOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    // An unset PATH counts as an empty one, so nothing is found. Empty entries are skipped.
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0)
            return true;
    return false;
}

} // namespace tooltest
