/*
 * Sizes the set of textures used by the field passes and remakes it when the size changes. Ensure
 * compares the requested size with the recorded one and hands over to Create, which stops at the
 * first failure. The recorded size is what ties the two together: it is non-zero only after a
 * complete set was made.
 */
#include "FieldTargets.h"

namespace fx {

namespace {

bool Remake(ffglex::OffscreenTarget& target, int width, int height) {
    target.Release();
    // New targets start transparent black: motion and physics begin from zero.
    return target.Create(width, height, GL_RGBA16F);
}

} // namespace

FieldTargets::Outcome FieldTargets::Ensure(int newWidth, int newHeight, bool withMotion,
                                           bool withInertia) {
    if (newWidth == width && newHeight == height && mask.IsCreated() && maskScratch.IsCreated())
        return Outcome::Kept;
    // Cleared before Create, so its early returns need no cleanup: targets already made stay until
    // the next Ensure or Release.
    width = 0;
    height = 0;
    if (!Create(newWidth, newHeight, withMotion, withInertia))
        return Outcome::Failed;
    width = newWidth;
    height = newHeight;
    return Outcome::Remade;
}

bool FieldTargets::Create(int newWidth, int newHeight, bool withMotion, bool withInertia) {
    if (!Remake(mask, newWidth, newHeight) || !Remake(maskScratch, newWidth, newHeight) ||
        !maskField.Create(newWidth, newHeight, GL_RGBA16F))
        return false;
    // Two warm-up frames: Warm() gives 0 until CountDown has run twice, then 1.
    maskField.cursor.RestartWarmup();

    if (withMotion) {
        if (!motionField.Create(newWidth, newHeight, GL_RGBA16F))
            return false;
        motionField.cursor.RestartWarmup();
    }

    // The framebuffer comes last in each round because it attaches the textures just made; one
    // kept from before would still refer to the old ones.
    for (int i = 0; i < 2; ++i) {
        if (!Remake(physics.field[i], newWidth, newHeight) ||
            !Remake(physics.velocity[i], newWidth, newHeight) ||
            !physics.both[i].Create(physics.field[i].ColourTexture(),
                                    physics.velocity[i].ColourTexture()))
            return false;
        // Made in the first round only, since this target has no second half to alternate with.
        if (i == 0 && withInertia && !Remake(inertiaField, newWidth, newHeight))
            return false;
    }
    physics.cursor.RestartWarmup();
    mipmapSampler.Release();
    return mipmapSampler.Create();
}

void FieldTargets::Release() {
    mask.Release();
    maskScratch.Release();
    maskField.Release();
    motionField.Release();
    for (ffglex::OffscreenTarget& target : physics.field)
        target.Release();
    for (ffglex::OffscreenTarget& target : physics.velocity)
        target.Release();
    for (PairedFramebuffer& framebuffer : physics.both)
        framebuffer.Release();
    inertiaField.Release();
    mipmapSampler.Release();
    width = 0;
    height = 0;
}

} // namespace fx
