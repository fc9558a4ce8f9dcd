// Past frames for an effect that keeps a history: up to four RGBA8 copies of the visible picture
// at a reduced size, one taken every interval of host time, every slot refilled with the current
// picture after a resize, a pause or time going back. The effect pass reads them newest first.
#pragma once

#include "OffscreenTarget.h"
#include "fields/FieldPicture.h"
#include "frame/FrameGeometry.h"
#include "passes/PassDraw.h"
#include "passes/ScopedSamplers.h"

#include <array>

namespace fx {

class FrameHistory {
public:
    static constexpr int MostFrames = 4;

    // Keeps count frames (1..4) of size; copy is the copy program.
    void Capture(const PassContext& context, ffglex::GpuProgram& copy, const FieldPicture& picture,
                 Size size, int count, double hostTime, float intervalSeconds);
    // echoTex0..3 newest first (the oldest repeated when fewer are kept), echoAge and echoCount;
    // nothing when there is no history.
    void BindForEffect(ScopedSamplers& samplers, ffglex::GpuProgram& effect, double hostTime) const;
    // Forgets everything: the next capture starts as the first.
    void Release();

private:
    // Makes the slots when the size changed or they are missing; true when they were made anew.
    bool Ensure(Size wanted, int wantedCount);
    void CopyInto(const PassContext& context, ffglex::GpuProgram& copy, const FieldPicture& picture,
                  int slot) const;

    std::array<ffglex::OffscreenTarget, MostFrames> slots;
    Size size;
    int count = 0;
    // The slot the next capture writes; the newest frame is in the slot before it.
    int cursor = 0;
    std::array<double, MostFrames> times{};
    double lastCapture = -1.0;
};

} // namespace fx
