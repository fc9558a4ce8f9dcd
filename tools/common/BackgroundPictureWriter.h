// Encodes pictures and writes them to their files on worker threads, so that a render does not
// wait for the encoder; a bounded queue keeps a few frames in memory at most.
#pragma once

#include "Image.h"
#include "PictureEncoding.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

namespace toolsupport {

class BackgroundPictureWriter {
public:
    explicit BackgroundPictureWriter(PictureSettings settings);
    BackgroundPictureWriter(const BackgroundPictureWriter&) = delete;
    BackgroundPictureWriter& operator=(const BackgroundPictureWriter&) = delete;
    ~BackgroundPictureWriter() { Stop(); }

    // Waits while the queue is full. Throws the first failure of the workers (ToolError, with
    // the message and code the writing would have had on this thread).
    void Write(headless::Image picture, std::filesystem::path path);
    // Waits until every picture is in its file; throws as Write does.
    void Finish();
    // Drops what is queued and waits for the pictures being written, so that no worker touches a
    // file afterwards.
    void Stop() noexcept;

private:
    struct Job {
        headless::Image picture;
        std::filesystem::path path;
    };

    void Work();
    void ThrowFailure();

    PictureSettings settings;
    size_t capacity;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Job> queue;
    size_t writing = 0;
    bool stopping = false;
    std::exception_ptr failure;
    std::vector<std::thread> workers;
};

} // namespace toolsupport
