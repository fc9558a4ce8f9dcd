/*
 * Write puts pictures into a bounded queue, and a few worker threads take them off, encode them
 * and write the files. One mutex guards the queue, the count of jobs in progress, the stop flag
 * and the first failure; one condition variable announces changes to them. A worker's failure
 * surfaces in the next Write or Finish.
 */
#include "BackgroundPictureWriter.h"

#include "PictureFilesSink.h"

#include <algorithm>

namespace toolsupport {
namespace {

// Half the cores at most: the renderer and ffmpeg want the others.
size_t WorkerCount() {
    // hardware_concurrency may answer 0, which the lower limit turns into one worker; 6 cores give
    // 3 and 16 give 4.
    return std::clamp<size_t>(std::thread::hardware_concurrency() / 2, 1, 4);
}

} // namespace

BackgroundPictureWriter::BackgroundPictureWriter(PictureSettings settings)
    : settings(settings), capacity(2 * WorkerCount()) {
    for (size_t i = 0; i < WorkerCount(); ++i)
        workers.emplace_back([this] { Work(); });
}

void BackgroundPictureWriter::Write(headless::Image picture, std::filesystem::path path) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return failure || queue.size() < capacity; });
    ThrowFailure();
    queue.push_back({std::move(picture), std::move(path)});
    changed.notify_all();
}

void BackgroundPictureWriter::Finish() {
    std::unique_lock lock(mutex);
    // An empty queue is not enough: a job already taken off it counts in writing until its file is
    // done.
    changed.wait(lock, [this] { return failure || (queue.empty() && writing == 0); });
    ThrowFailure();
}

void BackgroundPictureWriter::Stop() noexcept {
    {
        const std::lock_guard lock(mutex);
        stopping = true;
        queue.clear();
    }
    changed.notify_all();
    for (std::thread& worker : workers)
        if (worker.joinable())
            worker.join();
}

void BackgroundPictureWriter::ThrowFailure() {
    if (failure)
        std::rethrow_exception(failure);
}

void BackgroundPictureWriter::Work() {
    std::unique_lock lock(mutex);
    while (true) {
        changed.wait(lock, [this] { return stopping || !queue.empty(); });
        if (stopping)
            return;
        Job job = std::move(queue.front());
        queue.pop_front();
        ++writing;
        lock.unlock();
        std::exception_ptr error;
        try {
            WriteFile(job.path, EncodePicture(job.picture, settings));
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        --writing;
        // The first failure is kept and never cleared, so each later Write or Finish throws it
        // again.
        if (error && !failure)
            failure = error;
        changed.notify_all();
    }
}

} // namespace toolsupport
