/*
 * Runs this program a second time to collect the plugin's stage times. CollectPassTimes starts the
 * collector and reads its lines; in that process RenderPassTimeBlocks announces each plugin row
 * and size with a marker, then renders its frames. The pair of indexes in a marker ties a report
 * to its cell in the table, so both processes must number rows and sizes alike.
 */
#include "PassTimeCollection.h"

#include "ChildProcess.h"
#include "HostFramebuffer.h"
#include "InputFeed.h"
#include "NumberText.h"
#include "RowInstance.h"

#include <GL/glew.h>

#include <cstdio>
#include <stdexcept>
#include <system_error>

namespace bench {
namespace {

constexpr std::string_view MarkerPrefix = "ffglbench pass-time block: row ";
constexpr std::string_view MarkerSizePart = " size ";
constexpr const char* SwitchVariable = "FX_PASS_TIMES";
// The plugin writes its line every this many frames.
constexpr int ReportInterval = 30;

// This very program with the pass timer switched on, its standard output and error on one pipe.
toolsupport::ChildProcess StartCollector(const std::vector<std::string>& arguments) {
    using toolsupport::ChildProcess;
    // /proc/self/exe names the running binary whatever path it was started by. The caller's
    // arguments follow the switch, so the collector is given the same choices.
    std::vector<std::string> collectorArguments{"/proc/self/exe", "--collect-pass-times"};
    collectorArguments.insert(collectorArguments.end(), arguments.begin(), arguments.end());
    try {
        return ChildProcess::Start(collectorArguments, ChildProcess::Input::Null,
                                   ChildProcess::Output::PipeWithErrors, {{SwitchVariable, "1"}});
    } catch (const std::system_error& error) {
        throw std::runtime_error("cannot start the collector: " + error.code().message());
    }
}

} // namespace

std::string PassTimeBlockMarker(size_t row, size_t size) {
    return std::string(MarkerPrefix) + std::to_string(row) + std::string(MarkerSizePart) +
           std::to_string(size);
}

// Undoes PassTimeBlockMarker: in "ffglbench pass-time block: row 2 size 0" the prefix goes, "2
// size 0" is split at " size ", and the numbers 2 and 0 come back. A line of another shape gives
// nullopt and is treated as ordinary output.
std::optional<std::pair<size_t, size_t>> ParsePassTimeBlockMarker(std::string_view line) {
    if (line.substr(0, MarkerPrefix.size()) != MarkerPrefix)
        return std::nullopt;
    line.remove_prefix(MarkerPrefix.size());
    const size_t part = line.find(MarkerSizePart);
    if (part == std::string_view::npos)
        return std::nullopt;
    const std::optional<size_t> row = toolsupport::ParseExact<size_t>(line.substr(0, part));
    const std::optional<size_t> size =
        toolsupport::ParseExact<size_t>(line.substr(part + MarkerSizePart.size()));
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
        InputFrames frames = picture.At(size);
        InputFeed feed(frames);
        for (size_t row = 0; row < bindings.size(); ++row) {
            // Baselines get no block, but row still counts them, so the index matches the full
            // list of rows.
            if (bindings[row].row->kind != RowKind::Plugin)
                continue;
            // The marker precedes the instance, so lines written while it is set up already belong
            // to this block.
            std::fprintf(stderr, "%s\n", PassTimeBlockMarker(row, sizeIndex).c_str());
            std::fflush(stderr);
            RowInstance instance =
                RowInstance::Instantiate(*bindings[row].library, *bindings[row].row, size);
            // Frames restart at 0 for each instance, so the rows see the same pictures.
            for (int frame = 0; frame < options.passTimeFrames; ++frame) {
                const headless::InputTexture& input = feed.Show(static_cast<size_t>(frame));
                RowInstance::PrepareFrame(target);
                instance.ProcessFrame(input, target);
                glFinish();
            }
            instance.Deinstantiate();
        }
        feed.Release();
        target.Release();
    }
}

PassTimeCollection CollectPassTimes(const std::vector<std::string>& arguments,
                                    const BenchOptions& options, size_t rowCount) {
    PassTimeCollection collection;
    collection.times.assign(rowCount, std::vector<std::optional<PassTimes>>(options.sizes.size()));

    toolsupport::ChildProcess collector = StartCollector(arguments);

    std::optional<std::pair<size_t, size_t>> block;
    bool anyReported = false;
    bool stoppedEarly = false;
    while (const std::optional<std::string> line = collector.ReadLine()) {
        if (const auto marker = ParsePassTimeBlockMarker(*line)) {
            // A whole block long enough for a report went by without one: no pass timer.
            if (block && !anyReported && options.passTimeFrames >= ReportInterval) {
                // With 60 frames two reports were due, so silence is conclusive; with 20 none was
                // due and reading goes on. Once a row has reported, a silent block no longer ends
                // the run.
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
        // Reports before the first marker and indexes outside the table are dropped. With a report
        // every 30 frames, a block of 90 gives three, and the last one overwrites the others.
        if (block && block->first < rowCount && block->second < options.sizes.size()) {
            collection.times[block->first][block->second] = *times;
            anyReported = true;
        }
    }
    if (stoppedEarly) {
        // The exit status of a child stopped on purpose says nothing about a failure, so it is not
        // looked at.
        collector.Stop();
    } else if (const int status = collector.Finish(); status != 0) {
        collection.status = PassTimeStatus::Failed;
        collection.note = "the collecting process failed (exit status " + std::to_string(status) +
                          "); its output is above";
        // Leaving here keeps Failed from being overwritten by the choice below; times already read
        // stay in the table.
        return collection;
    }
    collection.status = anyReported ? PassTimeStatus::Reported : PassTimeStatus::NotReported;
    if (!anyReported)
        collection.note = "the plugin reports no pass times (it wrote no \"passes ms:\" line "
                          "with FX_PASS_TIMES set)";
    return collection;
}

} // namespace bench
