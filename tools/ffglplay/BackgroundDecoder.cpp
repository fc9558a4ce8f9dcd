/*
 * Runs a producer thread that fills a short queue of frames, which Take empties from the other
 * side. One mutex guards the queue, the pending seek, the failure, the warnings and the stop flag,
 * and one condition variable announces changes to them. The slow source calls run with the mutex
 * released, so Take and Seek need not wait for a decode.
 */
#include "BackgroundDecoder.h"

#include <utility>

namespace ffglplay {
namespace {

// Enough to ride out a decoder's uneven pace, few enough that a seek drops little.
constexpr size_t framesAhead = 3;

} // namespace

BackgroundDecoder::BackgroundDecoder(const std::string& input)
    : source(OpenLiveSource(input,
                            [this](const std::string& warning) {
                                const std::lock_guard<std::mutex> hold(lock);
                                warnings.push_back(warning);
                            })),
      thread([this] { Decode(); }) {}

BackgroundDecoder::~BackgroundDecoder() {
    {
        const std::lock_guard<std::mutex> hold(lock);
        stopping = true;
    }
    changed.notify_all();
    // Follows the stop flag, so that a decoder woken from its input finds it set and returns.
    source->Interrupt();
    thread.join();
}

void BackgroundDecoder::Decode() {
    std::unique_lock<std::mutex> held(lock);
    while (true) {
        changed.wait(held, [this] {
            return stopping || seekTo || (!failure && frames.size() < framesAhead);
        });
        if (stopping)
            return;
        // Takes the request and notes the count under one hold of the lock. If seeks was 4 here
        // and Seek makes it 5 during the decode, the frame is dropped and the next round handles
        // the new seek.
        const std::optional<double> seek = std::exchange(seekTo, std::nullopt);
        const uint64_t seeksBefore = seeks;
        held.unlock();
        try {
            if (seek)
                source->Seek(*seek);
            Frame frame{source->Next(), source->Position()};
            held.lock();
            if (seeks == seeksBefore)
                frames.push_back(std::move(frame));
        } catch (const toolsupport::ToolError& error) {
            held.lock();
            // With failure set, the wait above ends only for a seek or a stop, so a broken source
            // is not read in a loop.
            failure = error;
        }
        changed.notify_all();
    }
}

std::optional<BackgroundDecoder::Frame> BackgroundDecoder::Take(std::chrono::milliseconds wait) {
    std::unique_lock<std::mutex> held(lock);
    changed.wait_for(held, wait, [this] { return !frames.empty() || failure.has_value(); });
    if (frames.empty()) {
        if (failure)
            throw *failure;
        return std::nullopt;
    }
    Frame frame = std::move(frames.front());
    frames.pop_front();
    held.unlock();
    changed.notify_all();
    return frame;
}

void BackgroundDecoder::Seek(double seconds) {
    {
        const std::lock_guard<std::mutex> hold(lock);
        frames.clear();
        seekTo = seconds;
        ++seeks;
    }
    changed.notify_all();
}

std::vector<std::string> BackgroundDecoder::TakeWarnings() {
    const std::lock_guard<std::mutex> hold(lock);
    return std::exchange(warnings, {});
}

} // namespace ffglplay
