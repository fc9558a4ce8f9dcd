#include "GpuTimer.h"

#include <utility>

namespace ffglplay {

GpuTimer GpuTimer::Create() {
    GpuTimer timer;
    glGenQueries(static_cast<GLsizei>(depth), timer.queries.data());
    return timer;
}

GpuTimer::GpuTimer(GpuTimer&& other) noexcept
    : queries(std::exchange(other.queries, {})), pending(std::exchange(other.pending, {})),
      next(other.next), running(std::exchange(other.running, false)) {}

GpuTimer& GpuTimer::operator=(GpuTimer&& other) noexcept {
    std::swap(queries, other.queries);
    std::swap(pending, other.pending);
    std::swap(next, other.next);
    std::swap(running, other.running);
    return *this;
}

void GpuTimer::Release() {
    if (queries[0] != 0)
        glDeleteQueries(static_cast<GLsizei>(depth), queries.data());
    queries = {};
    pending = {};
}

void GpuTimer::Begin() {
    if (queries[0] == 0 || pending[next])
        return;
    glBeginQuery(GL_TIME_ELAPSED, queries[next]);
    running = true;
}

void GpuTimer::End() {
    if (!running)
        return;
    glEndQuery(GL_TIME_ELAPSED);
    pending[next] = true;
    next = (next + 1) % depth;
    running = false;
}

std::optional<double> GpuTimer::Collect() {
    std::optional<double> newest;
    // Oldest first, so that the last answer read is the newest.
    for (size_t step = 0; step < depth; ++step) {
        const size_t slot = (next + step) % depth;
        if (!pending[slot])
            continue;
        GLint available = 0;
        glGetQueryObjectiv(queries[slot], GL_QUERY_RESULT_AVAILABLE, &available);
        if (available == 0)
            break;
        GLuint64 nanoseconds = 0;
        glGetQueryObjectui64v(queries[slot], GL_QUERY_RESULT, &nanoseconds);
        pending[slot] = false;
        newest = static_cast<double>(nanoseconds) / 1e6;
    }
    return newest;
}

} // namespace ffglplay
