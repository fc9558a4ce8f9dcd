/*
 * Keeps recent pictures in a ring of render targets and hands them to the effect with their ages.
 * Capture makes the targets when needed, asks DecideHistoryCapture what to do, and copies into one
 * slot or all of them; BindForEffect walks back from the cursor. A zero size is the shared sign
 * that no history exists, and both methods stop on it.
 */
#include "FrameHistory.h"

#include "optional/OptionalPassRules.h"
#include "passes/EffectTextureUnits.h"

#include <algorithm>

namespace fx {

bool FrameHistory::Ensure(Size wanted, int wantedCount) {
    if (slots[0].IsCreated() && count == wantedCount && size.width == wanted.width &&
        size.height == wanted.height)
        return false;
    // All four slots are released, not just wantedCount, so a smaller count leaves no old targets
    // behind. Clearing the size first makes a failed Create below read as no history.
    for (ffglex::OffscreenTarget& slot : slots)
        slot.Release();
    size = Size{};
    count = wantedCount;
    for (int i = 0; i < wantedCount; ++i) {
        if (!slots[i].Create(wanted.width, wanted.height, GL_RGBA8)) {
            // Tried again with the next frame.
            for (ffglex::OffscreenTarget& slot : slots)
                slot.Release();
            return true;
        }
    }
    size = wanted;
    return true;
}

void FrameHistory::Capture(const PassContext& context, ffglex::GpuProgram& copy,
                           const FieldPicture& picture, Size wanted, int wantedCount,
                           double hostTime, float intervalSeconds) {
    const int kept = std::clamp(wantedCount, 1, MostFrames);
    const bool fresh = Ensure(wanted, kept);
    const HistoryCapture capture =
        DecideHistoryCapture(hostTime, lastCapture, fresh, intervalSeconds);
    // After a failed Create this returns before lastCapture changes, and the next Ensure finds no
    // created slot and tries again.
    if (size.width == 0 || capture == HistoryCapture::None)
        return;
    if (capture == HistoryCapture::Refill) {
        for (int slot = 0; slot < count; ++slot) {
            CopyInto(context, copy, picture, slot);
            times[slot] = hostTime;
        }
        // All slots now hold the same picture, so any start would do for reading; 0 is also valid
        // for whatever count was just set.
        cursor = 0;
    } else {
        CopyInto(context, copy, picture, cursor);
        times[cursor] = hostTime;
        cursor = (cursor + 1) % count;
    }
    lastCapture = hostTime;
}

void FrameHistory::CopyInto(const PassContext& context, ffglex::GpuProgram& copy,
                            const FieldPicture& picture, int slot) const {
    DrawPass(context, slots[slot], copy, {{unit::Input, picture.texture}},
             [&](ffglex::GpuProgram& program) {
                 program.SetUniform2f("maxUV", picture.maxU, picture.maxV);
             });
}

void FrameHistory::BindForEffect(ScopedSamplers& samplers, ffglex::GpuProgram& effect,
                                 double hostTime) const {
    if (size.width == 0)
        return;
    std::array<float, MostFrames> ages{};
    for (int i = 0; i < MostFrames; ++i) {
        const int back = std::min(i, count - 1);
        // The added count keeps the index positive, as % keeps the sign. With count 3 and cursor 1
        // the slots are 0, 2, 1, and then 1 again, because back stops at count - 1.
        const int slot = ((cursor - 1 - back) % count + count) % count;
        samplers.Bind(unit::History[i], slots[slot].ColourTexture());
        // A host time behind the capture, or one that is not a number, gives age 0.
        const double age = hostTime - times[slot];
        ages[i] = age > 0.0 ? static_cast<float>(age) : 0.0f;
    }
    effect.SetUniform4f("echoAge", ages[0], ages[1], ages[2], ages[3]);
    effect.SetUniform1i("echoCount", count);
}

void FrameHistory::Release() {
    for (ffglex::OffscreenTarget& slot : slots)
        slot.Release();
    size = Size{};
    cursor = 0;
    // A negative time makes the next capture a refill, which rewrites every time in use, so the
    // times need no clearing here.
    lastCapture = -1.0;
}

} // namespace fx
