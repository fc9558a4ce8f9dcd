#include "IsolatedRun.h"

#include "LastCall.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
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
    void Close() {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }

private:
    int fd;
};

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

// The child's result record, or empty when it sent none before the time ran out or it ended.
std::string ReadResult(int fd, pid_t child, std::chrono::seconds timeLimit, bool& timedOut) {
    std::string record;
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    char buffer[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            kill(child, SIGKILL);
            return record;
        }
        pollfd waiting{fd, POLLIN, 0};
        const int ready =
            poll(&waiting, 1, static_cast<int>(std::min<int64_t>(left.count(), 1000)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            continue;
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return record;
        record.append(buffer, static_cast<size_t>(got));
    }
}

std::string ReadOutput(int fd) {
    std::string output;
    lseek(fd, 0, SEEK_SET);
    char buffer[4096];
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<size_t>(got));
    if (output.size() > MaxOutput)
        output = "[...]\n" + output.substr(output.size() - MaxOutput);
    return output;
}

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
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        Fail("pipe");
    Descriptor resultRead(pipeEnds[0]);
    Descriptor resultWrite(pipeEnds[1]);
    Descriptor output(memfd_create("ffglcheck-output", MFD_CLOEXEC));
    if (output.Get() < 0)
        Fail("memfd_create");

    ClearLastCall();
    std::fflush(nullptr);
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0)
        Fail("fork");
    if (child == 0) {
        resultRead.Close();
        RunChild(check, resultWrite.Get(), output.Get());
    }
    resultWrite.Close();

    bool timedOut = false;
    const std::string record = ReadResult(resultRead.Get(), child, timeLimit, timedOut);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }

    CheckResult result;
    try {
        if (!record.empty())
            result = FromJson(nlohmann::json::parse(record));
    } catch (const nlohmann::json::exception& error) {
        result.failures.push_back(std::string("the check's result is unreadable: ") + error.what());
    }
    const bool endedAbnormally = timedOut || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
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
    if (timedOut)
        result.failures.push_back(during + "no result within " + std::to_string(timeLimit.count()) +
                                  " s: the check's process was stopped (a hang?)");
    else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        result.failures.push_back(during + DescribeEnd(status));
    else if (record.empty())
        result.failures.push_back("the check's process ended without a result");
    if (endedAbnormally && !result.lastCall.is_null())
        result.failures.push_back("the last call into the plugin: " +
                                  DescribeLastCall(result.lastCall));
    if (!result.failures.empty())
        result.outcome = Outcome::Fail;
    result.output = ReadOutput(output.Get());
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return result;
}

} // namespace ffglcheck
