/*
 * Starts a program with posix_spawnp and looks after it until it has been waited for. Start makes
 * the pipes, keeps the tool's ends in the ChildProcess and gives the other ends to the child.
 * Callers then use Write and Read, and Finish closes the pipes and collects the exit status, which
 * Complaint turns into words together with the child's standard error. A descriptor or pid of -1
 * means there is nothing to close or wait for, so the clean-up steps can be repeated.
 */
#include "ChildProcess.h"

#include "ToolError.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <utility>

extern char** environ;

namespace ffglrender {
namespace {

void CloseQuietly(int& descriptor) {
    // Resetting to -1 makes a second call do nothing; otherwise it could close an unrelated file
    // that had been given the same number since.
    if (descriptor >= 0)
        close(descriptor);
    descriptor = -1;
}

// Both ends close on exec: a child gets only the end it is given as a standard stream, so a
// second child cannot hold the first one's pipe open.
std::array<int, 2> MakePipe(const std::string& program) {
    std::array<int, 2> ends{-1, -1};
    if (pipe2(ends.data(), O_CLOEXEC) != 0)
        throw ToolError(ExitCode::RenderFailed,
                        "cannot make a pipe for " + program + ": " + std::strerror(errno));
    return ends;
}

class SpawnActions {
public:
    SpawnActions() { posix_spawn_file_actions_init(&actions); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;

    void Connect(int descriptor, int stream) {
        // The copy made by dup2 does not inherit close-on-exec, so the stream stays open in the
        // program while the original descriptor closes.
        posix_spawn_file_actions_adddup2(&actions, descriptor, stream);
    }
    void ConnectNull(int stream, int flags) {
        posix_spawn_file_actions_addopen(&actions, stream, "/dev/null", flags, 0);
    }
    const posix_spawn_file_actions_t* Get() const { return &actions; }

private:
    posix_spawn_file_actions_t actions{};
};

class SpawnAttributes {
public:
    SpawnAttributes() {
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        // The signal set has no effect without this flag.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    const posix_spawnattr_t* Get() const { return &attributes; }

private:
    posix_spawnattr_t attributes{};
};

} // namespace

ChildProcess ChildProcess::Start(const std::vector<std::string>& arguments, Stream input,
                                 Stream output) {
    // The tool's own descriptors go into `child` as soon as they exist, so a throw further down
    // closes them through its destructor.
    ChildProcess child;
    child.program = arguments.at(0);
    // Unlike a pipe, a memory file does not fill up and block the child, so nobody has to read the
    // messages while it runs.
    child.errorFile = memfd_create("child-stderr", MFD_CLOEXEC);
    if (child.errorFile < 0)
        throw ToolError(ExitCode::RenderFailed, "cannot keep the messages of " + child.program +
                                                    ": " + std::strerror(errno));
    SpawnActions actions;
    std::array<int, 2> inputEnds{-1, -1};
    std::array<int, 2> outputEnds{-1, -1};
    if (input == Stream::Piped) {
        inputEnds = MakePipe(child.program);
        child.inputPipe = inputEnds[1];
        actions.Connect(inputEnds[0], STDIN_FILENO);
    } else {
        actions.ConnectNull(STDIN_FILENO, O_RDONLY);
    }
    if (output == Stream::Piped) {
        outputEnds = MakePipe(child.program);
        child.outputPipe = outputEnds[0];
        actions.Connect(outputEnds[1], STDOUT_FILENO);
    } else {
        actions.ConnectNull(STDOUT_FILENO, O_WRONLY);
    }
    actions.Connect(child.errorFile, STDERR_FILENO);

    std::vector<char*> argv;
    // These pointers lead into `arguments`, which outlives the spawn call; the list must end with
    // a null pointer.
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // An ignored signal stays ignored across exec; the tool's own choice about SIGPIPE is not
    // the child's.
    SpawnAttributes attributes;
    // The posix_spawn functions return the error number, so it is this value and not errno that
    // goes into the message.
    const int error =
        posix_spawnp(&child.pid, argv[0], actions.Get(), attributes.Get(), argv.data(), environ);
    // The tool must drop the child's ends. With the output's write end still open here, Read would
    // not see the end of the output; with the input's read end open, Write would not notice that
    // the child had stopped reading.
    CloseQuietly(inputEnds[0]);
    CloseQuietly(outputEnds[1]);
    if (error != 0) {
        // The pid is unspecified after a failed spawn; -1 keeps the destructor from killing or
        // waiting for some other process.
        child.pid = -1;
        throw ToolError(ExitCode::RenderFailed,
                        "cannot start " + child.program + ": " + std::strerror(error));
    }
    return child;
}

// The source is left with -1 everywhere, so its destructor neither closes the descriptors nor
// kills the child that now belongs here.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid(std::exchange(other.pid, -1)), inputPipe(std::exchange(other.inputPipe, -1)),
      outputPipe(std::exchange(other.outputPipe, -1)),
      errorFile(std::exchange(other.errorFile, -1)), status(other.status),
      program(std::move(other.program)) {}

// After the swap `other` holds the former child, which is terminated when `other` is destroyed and
// not at the assignment.
ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    std::swap(pid, other.pid);
    std::swap(inputPipe, other.inputPipe);
    std::swap(outputPipe, other.outputPipe);
    std::swap(errorFile, other.errorFile);
    std::swap(status, other.status);
    std::swap(program, other.program);
    return *this;
}

ChildProcess::~ChildProcess() {
    Terminate();
    // The error file stays open until here, so Complaint still works after Finish.
    CloseQuietly(errorFile);
}

bool ChildProcess::Write(const uint8_t* bytes, size_t count) {
    while (count > 0) {
        const ssize_t written = write(inputPipe, bytes, count);
        // A closed reader is reported as EPIPE only if SIGPIPE does not end the tool first, so the
        // process must ignore or handle that signal.
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}

size_t ChildProcess::Read(uint8_t* bytes, size_t count) {
    size_t total = 0;
    while (total < count) {
        const ssize_t got = read(outputPipe, bytes + total, count - total);
        if (got < 0 && errno == EINTR)
            continue;
        // The end of the output (0) and a read error both stop the loop, so a short count does not
        // tell them apart.
        if (got <= 0)
            break;
        total += static_cast<size_t>(got);
    }
    return total;
}

void ChildProcess::CloseInput() {
    CloseQuietly(inputPipe);
}

void ChildProcess::CloseOutput() {
    CloseQuietly(outputPipe);
}

bool ChildProcess::Finish() {
    // The pipes close before the wait: a child waiting for input sees its end, and one blocked on
    // a full output pipe gets an error or SIGPIPE. Otherwise both sides could wait forever. Output
    // not yet read is lost.
    CloseInput();
    CloseOutput();
    if (pid > 0) {
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // Once waited for, the number may be reused, and Terminate must not signal it.
        pid = -1;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void ChildProcess::Terminate() noexcept {
    CloseInput();
    CloseOutput();
    if (pid <= 0)
        return;
    // SIGKILL can be neither caught nor ignored, so the wait below does not depend on the child's
    // cooperation.
    kill(pid, SIGKILL);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    pid = -1;
}

std::string ChildProcess::Complaint() const {
    constexpr size_t longest = 400;
    std::string text;
    std::array<char, 4096> chunk{};
    off_t offset = 0;
    ssize_t got = 0;
    // The child's standard error shares this descriptor's file offset, which stands after its last
    // write. pread takes its own offset, so reading starts at 0 and leaves the shared one alone.
    while (errorFile >= 0 && text.size() < 64 * 1024 &&
           (got = pread(errorFile, chunk.data(), chunk.size(), offset)) > 0) {
        text.append(chunk.data(), static_cast<size_t>(got));
        offset += got;
    }
    std::string joined;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Lines that end up empty are dropped: "a", a blank line and "b " become "a; b".
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (!line.empty())
            joined += (joined.empty() ? "" : "; ") + line;
    }
    if (joined.size() > longest)
        joined = joined.substr(0, longest) + "...";
    if (!joined.empty())
        return joined;
    if (WIFSIGNALED(status))
        return program + " was killed by signal " + std::to_string(WTERMSIG(status));
    return program + " exited with status " + std::to_string(WEXITSTATUS(status));
}

bool ChildProcess::IsAvailable(const std::string& program) {
    // The same rule as posix_spawnp: a name with a slash is a path and the PATH is not searched.
    if (program.find('/') != std::string::npos)
        return access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        // An empty entry means the current folder: "/bin::/opt" gives /bin/x, ./x and /opt/x for
        // the program x.
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

} // namespace ffglrender
