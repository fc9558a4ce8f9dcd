#include "GpuFrameTimer.h"

#include <utility>

namespace bench {

GpuFrameTimer GpuFrameTimer::Create() {
    GLint counterBits = 0;
    glGetQueryiv(GL_TIME_ELAPSED, GL_QUERY_COUNTER_BITS, &counterBits);
    GpuFrameTimer timer;
    if (counterBits > 0)
        glGenQueries(1, &timer.query);
    return timer;
}

GpuFrameTimer::GpuFrameTimer(GpuFrameTimer&& other) noexcept
    : query(std::exchange(other.query, 0)) {}

GpuFrameTimer& GpuFrameTimer::operator=(GpuFrameTimer&& other) noexcept {
    std::swap(query, other.query);
    return *this;
}

void GpuFrameTimer::Release() {
    if (query != 0)
        glDeleteQueries(1, &query);
    query = 0;
}

void GpuFrameTimer::Begin() const {
    glBeginQuery(GL_TIME_ELAPSED, query);
}

void GpuFrameTimer::End() const {
    glEndQuery(GL_TIME_ELAPSED);
}

double GpuFrameTimer::ElapsedMilliseconds() const {
    GLuint64 nanoseconds = 0;
    glGetQueryObjectui64v(query, GL_QUERY_RESULT, &nanoseconds);
    return static_cast<double>(nanoseconds) / 1e6;
}

} // namespace bench
