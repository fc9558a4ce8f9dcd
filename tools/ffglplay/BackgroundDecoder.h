// A live source read on a thread of its own a few frames ahead, so that a slow decoder or a
// camera that sends nothing never holds up the window, which takes the frames as they come.
#pragma once

#include "LiveSource.h"
#include "ToolError.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ffglplay {

class BackgroundDecoder {
public:
    struct Frame {
        headless::Image picture;
        // The frame's time in the source (LiveSource::Position).
        double position = 0.0;
    };

    // Opens INPUT as OpenLiveSource does and starts decoding. Throws toolsupport::ToolError
    // (bad file) when it cannot be read.
    explicit BackgroundDecoder(const std::string& input);
    // Stops the decoder, also one that waits for its input, and joins the thread.
    ~BackgroundDecoder();
    BackgroundDecoder(const BackgroundDecoder&) = delete;
    BackgroundDecoder& operator=(const BackgroundDecoder&) = delete;

    // What was known about the source when it was opened.
    const LiveSource& Source() const { return *source; }
    // The next frame, waiting for it at most that long; empty when none came. Throws the
    // toolsupport::ToolError that ended the source once the frames before it are taken.
    std::optional<Frame> Take(std::chrono::milliseconds wait);
    // Drops the frames decoded ahead; the next is the one at that time.
    void Seek(double seconds);
    // The source's warnings since the last call, for the window's thread to show.
    std::vector<std::string> TakeWarnings();

private:
    void Decode();

    // Before the source, whose warnings may come while it opens.
    std::mutex lock;
    std::vector<std::string> warnings;
    std::condition_variable changed;
    std::unique_ptr<LiveSource> source;
    std::deque<Frame> frames;
    std::optional<toolsupport::ToolError> failure;
    std::optional<double> seekTo;
    // Counts seeks, so that a frame decoded across one is not queued.
    uint64_t seeks = 0;
    bool stopping = false;
    std::thread thread;
};

} // namespace ffglplay
