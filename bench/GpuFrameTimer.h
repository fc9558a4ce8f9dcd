// GPU time of one frame: a GL_TIME_ELAPSED query around the plugin's call. Owns its query object
// with explicit Create/Release, like every GL owner here.
#pragma once

#include <GL/glew.h>

namespace bench {

class GpuFrameTimer {
public:
    GpuFrameTimer() = default;
    // Null timer (Active() false) when the driver's elapsed-time counter has no bits.
    static GpuFrameTimer Create();

    GpuFrameTimer(GpuFrameTimer&& other) noexcept;
    GpuFrameTimer& operator=(GpuFrameTimer&& other) noexcept;
    GpuFrameTimer(const GpuFrameTimer&) = delete;
    GpuFrameTimer& operator=(const GpuFrameTimer&) = delete;
    // Frees memory only; Release deletes the query while the context is current.
    ~GpuFrameTimer() = default;

    void Release();
    bool Active() const { return query != 0; }

    void Begin() const;
    void End() const;
    // Waits for the result when the GPU has not finished; call after glFinish to read it at once.
    double ElapsedMilliseconds() const;

private:
    GLuint query = 0;
};

} // namespace bench
