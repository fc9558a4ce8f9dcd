#include "PassTimeCollection.h"

#include "HostFramebuffer.h"
#include "InputTexture.h"
#include "RowInstance.h"

#include <GL/glew.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>

extern char** environ;

namespace bench {
namespace {

constexpr std::string_view MarkerPrefix = "ffglbench pass-time block: row ";
constexpr std::string_view MarkerSizePart = " size ";
constexpr const char* SwitchVariable = "FX_PASS_TIMES";
// The plugin writes its line every this many frames.
constexpr int ReportInterval = 30;

std::optional<size_t> ParseIndex(std::string_view text) {
    size_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The environment of this process with the pass timer switched on.
std::vector<std::string> CollectorEnvironment() {
    std::vector<std::string> variables;
    const std::string prefix = std::string(SwitchVariable) + "=";
    for (char** variable = environ; *variable != nullptr; ++variable)
        if (std::strncmp(*variable, prefix.c_str(), prefix.size()) != 0)
            variables.emplace_back(*variable);
    variables.push_back(prefix + "1");
    return variables;
}

std::vector<char*> PointersOf(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The collector process with its standard output and error on one pipe.
class CollectorProcess {
public:
    // Throws std::runtime_error when the process cannot be started.
    explicit CollectorProcess(std::vector<std::string> arguments) {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
        std::vector<std::string> environment = CollectorEnvironment();
        const std::vector<char*> argv = PointersOf(arguments);
        const std::vector<char*> envp = PointersOf(environment);
        const int failure =
            posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(ends[1]);
        if (failure != 0) {
            close(ends[0]);
            throw std::runtime_error(std::string("cannot start the collector: ") +
                                     std::strerror(failure));
        }
        output.reset(fdopen(ends[0], "r"));
    }

    CollectorProcess(const CollectorProcess&) = delete;
    CollectorProcess& operator=(const CollectorProcess&) = delete;
    ~CollectorProcess() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            Wait();
        }
    }

    // Empty at the end of the output.
    std::optional<std::string> ReadLine() {
        char* line = nullptr;
        size_t capacity = 0;
        const ssize_t length = getline(&line, &capacity, output.get());
        std::unique_ptr<char, decltype(&std::free)> owned(line, &std::free);
        if (length < 0)
            return std::nullopt;
        std::string text(line, static_cast<size_t>(length));
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        return text;
    }

    // Ends the collector before its time.
    void Stop() {
        kill(pid, SIGTERM);
        Wait();
    }

    // The exit status; -1 when the process did not exit normally.
    int Wait() {
        output.reset();
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        pid = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    struct FileCloser {
        void operator()(FILE* file) const { std::fclose(file); }
    };

    pid_t pid = 0;
    std::unique_ptr<FILE, FileCloser> output;
};

} // namespace

std::string PassTimeBlockMarker(size_t row, size_t size) {
    return std::string(MarkerPrefix) + std::to_string(row) + std::string(MarkerSizePart) +
           std::to_string(size);
}

std::optional<std::pair<size_t, size_t>> ParsePassTimeBlockMarker(std::string_view line) {
    if (line.substr(0, MarkerPrefix.size()) != MarkerPrefix)
        return std::nullopt;
    line.remove_prefix(MarkerPrefix.size());
    const size_t part = line.find(MarkerSizePart);
    if (part == std::string_view::npos)
        return std::nullopt;
    const std::optional<size_t> row = ParseIndex(line.substr(0, part));
    const std::optional<size_t> size = ParseIndex(line.substr(part + MarkerSizePart.size()));
    if (!row || !size)
        return std::nullopt;
    return std::make_pair(*row, *size);
}

void RenderPassTimeBlocks(const BenchOptions& options, const LoadedRows& loaded,
                          const InputPicture& picture) {
    const std::vector<RowBinding> bindings = loaded.Bindings();
    for (size_t sizeIndex = 0; sizeIndex < options.sizes.size(); ++sizeIndex) {
        const FrameSize size = options.sizes[sizeIndex];
        headless::HostFramebuffer target =
            headless::HostFramebuffer::Create(size.width, size.height);
        headless::InputTexture input = headless::InputTexture::Create(picture.At(size));
        for (size_t row = 0; row < bindings.size(); ++row) {
            if (bindings[row].row->kind != RowKind::Plugin)
                continue;
            std::fprintf(stderr, "%s\n", PassTimeBlockMarker(row, sizeIndex).c_str());
            std::fflush(stderr);
            RowInstance instance =
                RowInstance::Instantiate(*bindings[row].library, *bindings[row].row, size);
            for (int frame = 0; frame < options.passTimeFrames; ++frame) {
                RowInstance::PrepareFrame(target);
                instance.ProcessFrame(input, target);
                glFinish();
            }
            instance.Deinstantiate();
        }
        input.Release();
        target.Release();
    }
}

PassTimeCollection CollectPassTimes(const std::vector<std::string>& arguments,
                                    const BenchOptions& options, size_t rowCount) {
    PassTimeCollection collection;
    collection.times.assign(rowCount, std::vector<std::optional<PassTimes>>(options.sizes.size()));

    std::vector<std::string> collectorArguments{"ffglbench", "--collect-pass-times"};
    collectorArguments.insert(collectorArguments.end(), arguments.begin(), arguments.end());
    CollectorProcess collector(std::move(collectorArguments));

    std::optional<std::pair<size_t, size_t>> block;
    bool anyReported = false;
    bool stoppedEarly = false;
    while (const std::optional<std::string> line = collector.ReadLine()) {
        if (const auto marker = ParsePassTimeBlockMarker(*line)) {
            // A whole block long enough for a report went by without one: no pass timer.
            if (block && !anyReported && options.passTimeFrames >= ReportInterval) {
                stoppedEarly = true;
                break;
            }
            block = marker;
            continue;
        }
        const std::optional<PassTimes> times = ParsePassTimesLine(*line);
        if (!times) {
            std::fprintf(stderr, "pass-time collector: %s\n", line->c_str());
            continue;
        }
        if (block && block->first < rowCount && block->second < options.sizes.size()) {
            collection.times[block->first][block->second] = *times;
            anyReported = true;
        }
    }
    if (stoppedEarly) {
        collector.Stop();
    } else if (const int status = collector.Wait(); status != 0) {
        collection.status = PassTimeStatus::Failed;
        collection.note = "the collecting process failed (exit status " + std::to_string(status) +
                          "); its output is above";
        return collection;
    }
    collection.status = anyReported ? PassTimeStatus::Reported : PassTimeStatus::NotReported;
    if (!anyReported)
        collection.note = "the plugin reports no pass times (it wrote no \"passes ms:\" line "
                          "with FX_PASS_TIMES set)";
    return collection;
}

} // namespace bench
