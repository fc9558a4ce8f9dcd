/*
 * Measures the GPU work between Begin and End with one GL query object and reads it back in
 * milliseconds. Begin and ElapsedMilliseconds use the query unchecked, so a caller asks Active()
 * first.
 */
#include "GpuFrameTimer.h"

namespace bench {

GpuFrameTimer GpuFrameTimer::Create() {
    GLint counterBits = 0;
    glGetQueryiv(GL_TIME_ELAPSED, GL_QUERY_COUNTER_BITS, &counterBits);
    GpuFrameTimer timer;
    if (counterBits > 0)
        timer.query.Create();
    return timer;
}

void GpuFrameTimer::Release() {
    query.Release();
}

void GpuFrameTimer::Begin() const {
    glBeginQuery(GL_TIME_ELAPSED, query.Get());
}

void GpuFrameTimer::End() const {
    glEndQuery(GL_TIME_ELAPSED);
}

double GpuFrameTimer::ElapsedMilliseconds() const {
    GLuint64 nanoseconds = 0;
    glGetQueryObjectui64v(query.Get(), GL_QUERY_RESULT, &nanoseconds);
    return static_cast<double>(nanoseconds) / 1e6;
}

} // namespace bench
