#include "IsolatedRun.h"

#include "LastCall.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <system_error>

namespace ffglcheck {
namespace {

// At most this much of a child's output is kept: enough for a sanitizer's report.
constexpr size_t MaxOutput = 64 * 1024;

// Reads errno, so it has to be called directly after the system call that failed.
[[noreturn]] void Fail(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd; }
    void Reset(int descriptor) {
        Close();
        fd = descriptor;
    }
    void Close() {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }

private:
    int fd;
};

// A pipe whose read end, the validator's, never blocks.
void MakePipe(Descriptor& readEnd, Descriptor& writeEnd) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        Fail("pipe");
    readEnd.Reset(ends[0]);
    writeEnd.Reset(ends[1]);
    if (fcntl(readEnd.Get(), F_SETFL, O_NONBLOCK) != 0)
        Fail("fcntl");
}

// A pipe may take fewer bytes than offered, so this loops until all are written. On an error it
// gives up silently; the parent then finds a cut or empty record and reports that.
void WriteAll(int fd, const std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        done += static_cast<size_t>(written);
    }
}

[[noreturn]] void RunChild(const std::function<CheckResult()>& check, int resultFd, int outputFd) {
    // Both streams share one file offset, so their output lands in the order it was written
    // instead of overwriting itself.
    dup2(outputFd, STDOUT_FILENO);
    dup2(outputFd, STDERR_FILENO);
    CheckResult result;
    try {
        result = check();
    } catch (const std::exception& error) {
        result.outcome = Outcome::Fail;
        result.failures.push_back(std::string("the check stopped: ") + error.what());
    }
    WriteAll(resultFd, ToJson(result).dump());
    close(resultFd);
    std::fflush(nullptr);
    // exit rather than _exit: a leak checker reports at exit, and its status must reach the
    // parent.
    std::exit(0);
}

// The last MaxOutput bytes of what a check's process wrote, however much that was.
class OutputTail {
public:
    void Append(const char* bytes, size_t count) {
        kept.append(bytes, count);
        cut = cut || kept.size() > MaxOutput;
        // Trimmed in batches, so that each byte is moved only a few times.
        if (kept.size() > 2 * MaxOutput)
            kept.erase(0, kept.size() - MaxOutput);
    }
    std::string Text() const {
        if (!cut)
            return kept;
        return "[...]\n" + kept.substr(kept.size() - std::min(kept.size(), MaxOutput));
    }

private:
    std::string kept;
    bool cut = false;
};

// Reads up to about MaxRead bytes of what waits on a non-blocking descriptor, so that a process
// that writes without pause cannot keep the reader from its other duties; false once the pipe
// has ended.
template <typename Keep> bool ReadWaiting(int fd, const Keep& keep) {
    constexpr size_t MaxRead = 1024 * 1024;
    char buffer[65536];
    for (size_t done = 0; done < MaxRead;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && errno == EAGAIN)
            return true;
        if (got <= 0)
            return false;
        keep(buffer, static_cast<size_t>(got));
        done += static_cast<size_t>(got);
    }
    return true;
}

// What a check's process sent on its result pipe and wrote to its standard output and error.
class ChildTraffic {
public:
    ChildTraffic(int resultFd, int outputFd) : resultFd(resultFd), outputFd(outputFd) {}

    // Reads both pipes until the process ends (childFd, its pidfd, becomes readable) or the time
    // runs out. Not until the pipes close: a helper the plugin forked holds them as long as it
    // lives.
    void Follow(int childFd, std::chrono::seconds timeLimit) {
        const auto deadline = std::chrono::steady_clock::now() + timeLimit;
        pollfd waiting[3] = {{resultFd, POLLIN, 0}, {outputFd, POLLIN, 0}, {childFd, POLLIN, 0}};
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                timedOut = true;
                return;
            }
            const int ready =
                poll(waiting, 3, static_cast<int>(std::min<int64_t>(left.count(), 60000)));
            if (ready < 0 && errno != EINTR)
                Fail("poll");
            if (ready <= 0)
                continue;
            // A pipe at its end is left out of the next poll.
            if (waiting[0].revents != 0 && !ReadRecord())
                waiting[0].fd = -1;
            if (waiting[1].revents != 0 && !ReadOutput())
                waiting[1].fd = -1;
            if (waiting[2].revents != 0)
                return;
        }
    }
    // What the process wrote before it ended, once nothing of its group writes any more.
    void Drain() {
        ReadRecord();
        ReadOutput();
    }

    const std::string& Record() const { return record; }
    std::string Output() const { return output.Text(); }
    bool TimedOut() const { return timedOut; }

private:
    bool ReadRecord() {
        return ReadWaiting(
            resultFd, [this](const char* bytes, size_t count) { record.append(bytes, count); });
    }
    bool ReadOutput() {
        return ReadWaiting(
            outputFd, [this](const char* bytes, size_t count) { output.Append(bytes, count); });
    }

    int resultFd;
    int outputFd;
    std::string record;
    OutputTail output;
    bool timedOut = false;
};

std::string DescribeEnd(int status) {
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        return "the check's process was killed by signal " + std::to_string(signal) + " (" +
               strsignal(signal) + ")";
    }
    return "the check's process exited with status " + std::to_string(WEXITSTATUS(status)) +
           " (a sanitizer's report?)";
}

} // namespace

CheckResult RunIsolated(const std::function<CheckResult()>& check, std::chrono::seconds timeLimit) {
    Descriptor resultRead, resultWrite, outputRead, outputWrite;
    MakePipe(resultRead, resultWrite);
    MakePipe(outputRead, outputWrite);

    ClearLastCall();
    std::fflush(nullptr);
    const auto started = std::chrono::steady_clock::now();
    const pid_t validator = getpid();
    const pid_t child = fork();
    if (child < 0)
        Fail("fork");
    if (child == 0) {
        // A process group of its own, so that whatever the plugin starts ends with the check;
        // and the check ends with the validator, which a terminal's Ctrl-C no longer reaches it
        // through.
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != validator)
            _exit(1);
        resultRead.Close();
        outputRead.Close();
        RunChild(check, resultWrite.Get(), outputWrite.Get());
    }
    // Here too, so that the group exists whichever of the two runs first.
    setpgid(child, child);
    resultWrite.Close();
    outputWrite.Close();
    const Descriptor childEnd(static_cast<int>(syscall(SYS_pidfd_open, child, 0)));
    if (childEnd.Get() < 0) {
        kill(-child, SIGKILL);
        waitpid(child, nullptr, 0);
        Fail("pidfd_open");
    }

    ChildTraffic traffic(resultRead.Get(), outputRead.Get());
    traffic.Follow(childEnd.Get(), timeLimit);
    kill(-child, SIGKILL);
    traffic.Drain();
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }

    CheckResult result;
    const std::string& record = traffic.Record();
    try {
        if (!record.empty())
            result = FromJson(nlohmann::json::parse(record));
    } catch (const nlohmann::json::exception& error) {
        result.failures.push_back(std::string("the check's result is unreadable: ") + error.what());
    }
    const bool failedExit = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    const bool endedAbnormally = traffic.TimedOut() || failedExit || record.empty();
    if (endedAbnormally) {
        if (const std::optional<nlohmann::json> call = LastCall()) {
            result.lastCall = *call;
            if (result.summary.empty())
                result.summary = std::string(call->at("returned").get<bool>() ? "after " : "in ") +
                                 call->at("function").get<std::string>();
        }
    }
    // Every check loads the plugin first: one that dies there would die in all of them.
    const bool diedWhileLoading = endedAbnormally && DiedWhileLoading();
    result.pluginUnusable = result.pluginUnusable || diedWhileLoading;
    const std::string during = diedWhileLoading ? "while loading the plugin, " : "";
    const std::string limit = std::to_string(timeLimit.count()) + " s";
    if (traffic.TimedOut() && record.empty())
        result.failures.push_back(during + "no result within " + limit +
                                  ": the check's process was stopped (a hang?)");
    else if (traffic.TimedOut())
        result.failures.push_back("the check's process sent its result but did not end within " +
                                  limit + ": it was stopped (a hang at exit?)");
    else if (failedExit)
        result.failures.push_back(during + DescribeEnd(status));
    else if (record.empty())
        result.failures.push_back("the check's process exited with status 0 before its calls "
                                  "were done: the plugin ended it");
    if (endedAbnormally && !result.lastCall.is_null())
        result.failures.push_back("the last call into the plugin: " +
                                  DescribeLastCall(result.lastCall));
    if (!result.failures.empty())
        result.outcome = Outcome::Fail;
    result.output = traffic.Output();
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return result;
}

} // namespace ffglcheck
