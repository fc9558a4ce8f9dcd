/*
 * Runs a program with both output streams joined in one pipe, reads the pipe to its end and then
 * collects the exit status. Reading comes before waiting, because a child that fills the pipe
 * would block and never exit.
 */
#include "ChildProcess.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

ProcessResult RunProcess(const std::vector<std::string>& arguments) {
    ProcessResult result;
    if (arguments.empty()) {
        result.output = "no program given";
        return result;
    }
    std::vector<char*> argv;
    // The pointers borrow from arguments, which outlives the call; posix_spawn does not write
    // through them.
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        result.output = std::string("pipe: ") + std::strerror(errno);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    // Closed after both copies are made; the child keeps the pipe as its two output streams.
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must be closed, or read would never report the end of the output.
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        result.output = arguments[0] + ": " + std::strerror(spawned);
        return result;
    }

    char buffer[4096];
    for (;;) {
        // Zero means every write end is closed; an interrupted read is tried again.
        const ssize_t count = read(pipeEnds[0], buffer, sizeof buffer);
        if (count > 0)
            result.output.append(buffer, static_cast<size_t>(count));
        else if (count == 0 || errno != EINTR)
            break;
    }
    close(pipeEnds[0]);

    int status = 0;
    pid_t waited = 0;
    do {
        waited = waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited == child && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    return result;
}
