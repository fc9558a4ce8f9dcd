// The GL implementation the figures come from, and what its timer queries are worth.
#pragma once

#include <string>

namespace bench {

struct RendererInfo {
    std::string vendor;
    std::string renderer;
    std::string version;
    // Mesa's llvmpipe or softpipe: the "GPU" is the CPU, and GL_TIME_ELAPSED times the
    // rasteriser's per-tile work rather than the frame.
    bool softwareRasteriser = false;
    // The driver has an elapsed-time counter at all.
    bool hasTimerQueries = false;
};

// Reads the current context.
RendererInfo ReadRendererInfo();

// Whether a GL_RENDERER string names one of Mesa's software rasterisers.
bool IsSoftwareRasteriser(const std::string& renderer);

} // namespace bench
