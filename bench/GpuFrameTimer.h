// GPU time of one frame: a GL_TIME_ELAPSED query around the plugin's call. Ownership follows
// GLName.h.
#pragma once

#include "GLName.h"

#include <GL/glew.h>

namespace bench {

class GpuFrameTimer {
public:
    GpuFrameTimer() = default;
    // Null timer (Active() false) when the driver's elapsed-time counter has no bits.
    static GpuFrameTimer Create();

    void Release();
    bool Active() const { return query.IsCreated(); }

    void Begin() const;
    void End() const;
    // Waits for the result when the GPU has not finished; call after glFinish to read it at once.
    double ElapsedMilliseconds() const;

private:
    ffglex::GLQuery query;
};

} // namespace bench
