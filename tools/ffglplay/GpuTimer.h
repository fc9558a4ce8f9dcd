// The GPU time of a stretch of GL work, from timer queries that are read only once the GPU has
// answered them, so that the frame never waits for the result. A few queries are in flight at a
// time; a stretch that finds none free goes unmeasured. Ownership follows GLName.h.
#pragma once

#include "GLName.h"

#include <GL/glew.h>

#include <array>
#include <optional>

namespace ffglplay {

class GpuTimer {
public:
    GpuTimer() = default;
    // Needs the context current.
    static GpuTimer Create();
    // Deletes the queries while the context is current.
    void Release();

    void Begin();
    void End();
    // The newest answered measurement, in milliseconds; empty until one is answered.
    std::optional<double> Collect();

private:
    static constexpr size_t depth = 4;
    std::array<ffglex::GLQuery, depth> queries;
    std::array<bool, depth> pending{};
    size_t next = 0;
    bool running = false;
};

} // namespace ffglplay
