/*
 * Runs a child program through posix_spawnp and exchanges data with it over pipes. Start wires the
 * standard streams, the read and write methods move the data, and Finish or Stop closes the pipes
 * and collects the exit status. ReadLine may take more from the pipe than one line; the surplus
 * waits in readAhead, which the other readers drain first. Unless errors share the output pipe,
 * they go to a memory file that outlives the pipes. A table of running children lets a signal
 * handler reach them.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <sstream>
#include <string_view>
#include <system_error>

extern char** environ;

namespace toolsupport {
namespace {

[[noreturn]] void FailFromErrno(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// The descriptor becomes -1, so closing it again does nothing; the destructor relies on this when
// Finish has already closed the pipes.
void CloseQuietly(int& descriptor) {
    if (descriptor >= 0)
        close(descriptor);
    descriptor = -1;
}

// Both ends close on exec: a child gets only the end it is given as a standard stream, so a
// second child cannot hold the first one's pipe open.
std::array<int, 2> MakePipe(const std::string& program) {
    std::array<int, 2> ends{-1, -1};
    if (pipe2(ends.data(), O_CLOEXEC) != 0)
        FailFromErrno("cannot make a pipe for " + program);
    return ends;
}

// Descriptors that only the child keeps: closed here once it has started, or has failed to.
class ChildSideDescriptors {
public:
    ChildSideDescriptors() = default;
    // This process must not keep the child's write end open, or reading the output would never
    // reach its end.
    ~ChildSideDescriptors() {
        for (int& descriptor : descriptors)
            CloseQuietly(descriptor);
    }
    ChildSideDescriptors(const ChildSideDescriptors&) = delete;
    ChildSideDescriptors& operator=(const ChildSideDescriptors&) = delete;

    int Add(int descriptor) {
        descriptors.push_back(descriptor);
        return descriptor;
    }

private:
    std::vector<int> descriptors;
};

class SpawnActions {
public:
    SpawnActions() { posix_spawn_file_actions_init(&actions); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;

    // The copy that dup2 makes does not close on exec, so the stream survives into the program
    // although the pipe end itself does not.
    void Connect(int descriptor, int stream) {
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
        // Without this flag the set of signals given above would be ignored.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    const posix_spawnattr_t* Get() const { return &attributes; }

private:
    posix_spawnattr_t attributes{};
};

// The texts and the null-terminated pointer array that exec wants.
class TextVector {
public:
    explicit TextVector(std::vector<std::string> values) : texts(std::move(values)) {
        // The pointers are taken once the texts have their final place. They point into those
        // strings, so a copied object would refer to the texts of the original; hence no copies.
        for (std::string& text : texts)
            pointers.push_back(text.data());
        pointers.push_back(nullptr);
    }
    TextVector(const TextVector&) = delete;
    TextVector& operator=(const TextVector&) = delete;

    char* const* Get() const { return pointers.data(); }

private:
    std::vector<std::string> texts;
    std::vector<char*> pointers;
};

std::vector<std::string> ChangedEnvironment(const EnvironmentChanges& changes) {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view variable = *entry;
        const bool replaced =
            std::any_of(changes.begin(), changes.end(), [variable](const auto& change) {
                // The character after the name must be an equals sign: a change of PATH matches
                // PATH=/bin but not PATHS=/bin. The size test comes first so that this character
                // exists.
                return variable.size() > change.first.size() &&
                       variable.substr(0, change.first.size()) == change.first &&
                       variable[change.first.size()] == '=';
            });
        if (!replaced)
            variables.emplace_back(variable);
    }
    // A later change of a name wins, as it would set one after the other; getenv would find the
    // first.
    for (auto change = changes.begin(); change != changes.end(); ++change) {
        // With the changes A=1, B=2, A=3 the first is skipped, and the child gets B=2 and A=3.
        const bool changedAgain =
            std::any_of(std::next(change), changes.end(),
                        [&](const auto& later) { return later.first == change->first; });
        if (!changedAgain)
            variables.push_back(change->first + "=" + change->second);
    }
    return variables;
}

// One read, tried again when a signal interrupts it; 0 at the end, negative on failure.
ssize_t ReadOnce(int descriptor, void* bytes, size_t count) {
    ssize_t got = 0;
    while ((got = read(descriptor, bytes, count)) < 0 && errno == EINTR) {
    }
    return got;
}

// At most limit bytes from the start of a file, whatever its offset.
std::string FileText(int descriptor, size_t limit) {
    std::string text;
    std::array<char, 4096> chunk{};
    off_t offset = 0;
    ssize_t got = 0;
    // The child writes through the same open file and shares its offset; pread leaves that offset
    // alone, so reading while the child runs does not move the place of its next message. A
    // negative descriptor gives an empty text.
    while (descriptor >= 0 && text.size() < limit &&
           (got = pread(descriptor, chunk.data(), chunk.size(), offset)) > 0) {
        text.append(chunk.data(), static_cast<size_t>(got));
        offset += got;
    }
    return text;
}

// The children that have not been waited for, read by a signal handler: lock-free slots, 0 when
// free. A tool runs a few children at a time; one that finds no free slot is not signalled.
std::array<std::atomic<pid_t>, 32> runningChildren{};

void Remember(pid_t pid) {
    for (std::atomic<pid_t>& slot : runningChildren) {
        // A failed exchange overwrites the expected value with what the slot holds, so it is set
        // afresh for each slot.
        pid_t free = 0;
        if (slot.compare_exchange_strong(free, pid))
            return;
    }
}

void Forget(pid_t pid) {
    for (std::atomic<pid_t>& slot : runningChildren) {
        pid_t expected = pid;
        if (slot.compare_exchange_strong(expected, 0))
            return;
    }
}

} // namespace

ChildProcess ChildProcess::Start(const std::vector<std::string>& arguments, Input input,
                                 Output output, const EnvironmentChanges& environment) {
    ChildProcess child;
    // An empty argument list throws std::out_of_range here, before any descriptor is made.
    child.program = arguments.at(0);
    ChildSideDescriptors childSide;
    SpawnActions actions;
    if (input == Input::Pipe) {
        const std::array<int, 2> ends = MakePipe(child.program);
        child.inputPipe = ends[1];
        actions.Connect(childSide.Add(ends[0]), STDIN_FILENO);
    } else {
        actions.ConnectNull(STDIN_FILENO, O_RDONLY);
    }
    if (output == Output::Null) {
        actions.ConnectNull(STDOUT_FILENO, O_WRONLY);
    } else if (output != Output::Inherit) {
        const std::array<int, 2> ends = MakePipe(child.program);
        child.outputPipe = ends[0];
        actions.Connect(childSide.Add(ends[1]), STDOUT_FILENO);
        // Both streams share one pipe, so messages and output arrive in the order in which the
        // child wrote them.
        if (output == Output::PipeWithErrors)
            actions.Connect(ends[1], STDERR_FILENO);
    }
    if (output != Output::PipeWithErrors) {
        // A file in memory takes messages without anyone reading them, so a child with much to say
        // on its error stream cannot block while this process is busy with the other pipes.
        child.errorFile = memfd_create("child-stderr", MFD_CLOEXEC);
        if (child.errorFile < 0)
            FailFromErrno("cannot keep the messages of " + child.program);
        actions.Connect(child.errorFile, STDERR_FILENO);
    }

    const TextVector argv(arguments);
    std::optional<TextVector> changedEnvironment;
    if (!environment.empty())
        changedEnvironment.emplace(ChangedEnvironment(environment));
    // An ignored signal stays ignored across exec; this process's choice about SIGPIPE is not
    // the child's.
    const SpawnAttributes attributes;
    const int error =
        posix_spawnp(&child.pid, argv.Get()[0], actions.Get(), attributes.Get(), argv.Get(),
                     changedEnvironment ? changedEnvironment->Get() : environ);
    // posix_spawnp returns its error number, so errno is not consulted. The pid is unspecified
    // after a failure; it is reset because the destructor of child would otherwise kill and wait
    // for whatever number it holds.
    if (error != 0) {
        child.pid = -1;
        throw std::system_error(error, std::generic_category(), "cannot start " + child.program);
    }
    Remember(child.pid);
    return child;
}

// The source is left with -1 everywhere, so its destructor neither kills the child nor closes a
// descriptor. Bytes already read ahead move along with the pipe.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid(std::exchange(other.pid, -1)), inputPipe(std::exchange(other.inputPipe, -1)),
      outputPipe(std::exchange(other.outputPipe, -1)),
      errorFile(std::exchange(other.errorFile, -1)), status(other.status),
      program(std::move(other.program)), readAhead(std::move(other.readAhead)) {}

// A child held here before goes to other and is stopped when other is destroyed, not at the
// assignment.
ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    std::swap(pid, other.pid);
    std::swap(inputPipe, other.inputPipe);
    std::swap(outputPipe, other.outputPipe);
    std::swap(errorFile, other.errorFile);
    std::swap(status, other.status);
    std::swap(program, other.program);
    std::swap(readAhead, other.readAhead);
    return *this;
}

ChildProcess::~ChildProcess() {
    Stop();
    // The error file is closed only here, so Errors and Complaint still work after Finish or Stop.
    CloseQuietly(errorFile);
}

// Loops because a pipe may take only part of the bytes. When the child has closed its input, this
// returns false only if the process ignores SIGPIPE; under the default action the signal ends the
// process.
bool ChildProcess::Write(const uint8_t* bytes, size_t count) {
    while (count > 0) {
        const ssize_t written = write(inputPipe, bytes, count);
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

// Takes what ReadLine left over, then reads the pipe until count is reached. A smaller result
// means that the output ended or a read failed.
size_t ChildProcess::Read(uint8_t* bytes, size_t count) {
    size_t total = std::min(count, readAhead.size());
    std::copy_n(readAhead.begin(), total, bytes);
    readAhead.erase(0, total);
    while (total < count) {
        const ssize_t got = ReadOnce(outputPipe, bytes + total, count - total);
        if (got <= 0)
            break;
        total += static_cast<size_t>(got);
    }
    return total;
}

std::optional<std::string> ChildProcess::ReadLine() {
    size_t searched = 0;
    size_t end = std::string::npos;
    while ((end = readAhead.find('\n', searched)) == std::string::npos) {
        // The text so far holds no line break, so the next search starts at the new bytes.
        searched = readAhead.size();
        std::array<char, 4096> chunk{};
        const ssize_t got = ReadOnce(outputPipe, chunk.data(), chunk.size());
        if (got <= 0)
            break;
        readAhead.append(chunk.data(), static_cast<size_t>(got));
    }
    if (end == std::string::npos && readAhead.empty())
        return std::nullopt;
    std::string line = readAhead.substr(0, end);
    // At the end of the output, a last line without a break is still returned and everything is
    // erased. From ab, CR, LF, cd the calls give ab, then cd, then nullopt.
    readAhead.erase(0, end == std::string::npos ? end : end + 1);
    while (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

std::string ChildProcess::ReadAll() {
    std::string text = std::move(readAhead);
    readAhead.clear();
    std::array<char, 4096> chunk{};
    for (ssize_t got = 0; (got = ReadOnce(outputPipe, chunk.data(), chunk.size())) > 0;)
        text.append(chunk.data(), static_cast<size_t>(got));
    return text;
}

// Closing the input is how the child learns that no more is coming. Closing the output discards
// what has not been read, so callers read first and finish afterwards.
void ChildProcess::ClosePipes() {
    CloseQuietly(inputPipe);
    CloseQuietly(outputPipe);
    readAhead.clear();
}

void ChildProcess::Wait() {
    if (pid <= 0)
        return;
    // The child leaves the signal list while it is still a zombie, so that its number cannot
    // have gone to another process by then.
    siginfo_t ended{};
    // WNOWAIT reports the end but leaves the zombie in place; the waitpid below collects it.
    while (waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
    }
    Forget(pid);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    pid = -1;
}

int ChildProcess::Finish() {
    ClosePipes();
    Wait();
    // A child ended by a signal has no exit status and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ChildProcess::Stop() {
    ClosePipes();
    if (pid > 0)
        kill(pid, SIGKILL);
    Wait();
}

// Only sends the signal: the pid and the pipes stay as they are, so Finish or Stop is still needed
// to collect the child.
void ChildProcess::Interrupt() {
    if (pid > 0)
        kill(pid, SIGKILL);
}

std::string ChildProcess::Errors() const {
    return FileText(errorFile, std::numeric_limits<size_t>::max());
}

// Prefers the child's own messages, joined into one line: the lines a, an empty one and b become
// a; b. Without messages it falls back on the wait status, which is set once Wait has collected
// the child.
std::string ChildProcess::Complaint() const {
    constexpr size_t longest = 400;
    std::string joined;
    std::istringstream lines(FileText(errorFile, 64 * 1024));
    for (std::string line; std::getline(lines, line);) {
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
    // A name with a slash is taken as a path and not searched for, as posix_spawnp does.
    if (program.find('/') != std::string::npos)
        return access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        // An empty entry in PATH stands for the current folder.
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

// Fit for a signal handler: it does nothing but lock-free loads and kill, with no lock or
// allocation.
void ChildProcess::SignalRunning(int signal) {
    static_assert(std::atomic<pid_t>::is_always_lock_free);
    for (const std::atomic<pid_t>& slot : runningChildren)
        if (const pid_t pid = slot.load(); pid > 0)
            kill(pid, signal);
}

void ChildProcess::KillRunning() {
    for (std::atomic<pid_t>& slot : runningChildren) {
        // Emptying the slot first means that a second caller skips this child, and that a later
        // SignalRunning does not use its number once it has been reaped.
        const pid_t pid = slot.exchange(0);
        if (pid <= 0)
            continue;
        kill(pid, SIGKILL);
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
}

ChildRun RunChild(const std::vector<std::string>& arguments, ChildProcess::Output output,
                  const EnvironmentChanges& environment) {
    ChildRun run;
    try {
        ChildProcess child =
            ChildProcess::Start(arguments, ChildProcess::Input::Null, output, environment);
        // The order matters: ReadAll runs until the output ends, Finish then closes the pipe and
        // waits, and only after that are the error messages complete.
        run.output = child.ReadAll();
        run.exitStatus = child.Finish();
        run.errors = child.Errors();
    } catch (const std::system_error& error) {
        // A child that cannot be started is not thrown to the caller: the reason lands in errors,
        // and exitStatus keeps its initial value.
        run.errors = error.what();
    }
    return run;
}

} // namespace toolsupport
