/*
 * Runs a ring of elapsed-time queries: Begin and End bracket the work and fill the slots in turn,
 * and Collect reads the answered ones and frees them for reuse.
 */
#include "GpuTimer.h"

namespace ffglplay {

GpuTimer GpuTimer::Create() {
    GpuTimer timer;
    for (ffglex::GLQuery& query : timer.queries)
        query.Create();
    return timer;
}

void GpuTimer::Release() {
    for (ffglex::GLQuery& query : queries)
        query.Release();
    pending = {};
}

void GpuTimer::Begin() {
    // Starting a query again would discard its unread result. Since running stays false, the
    // matching End does nothing.
    if (!queries[next].IsCreated() || pending[next])
        return;
    glBeginQuery(GL_TIME_ELAPSED, queries[next].Get());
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
        // The slot to be filled next is also the oldest: with next at 2 the order is 2, 3, 0, 1.
        const size_t slot = (next + step) % depth;
        if (!pending[slot])
            continue;
        GLint available = 0;
        glGetQueryObjectiv(queries[slot].Get(), GL_QUERY_RESULT_AVAILABLE, &available);
        // Later queries are newer still, so they wait for another call.
        if (available == 0)
            break;
        GLuint64 nanoseconds = 0;
        glGetQueryObjectui64v(queries[slot].Get(), GL_QUERY_RESULT, &nanoseconds);
        pending[slot] = false;
        newest = static_cast<double>(nanoseconds) / 1e6;
    }
    return newest;
}

} // namespace ffglplay
