/*
 * Makes, keeps and drops as one set the textures and framebuffers that the field passes draw into.
 * Ensure keeps the set while the size is unchanged and otherwise hands over to Create, which
 * stores the new size first because the level sizes derive from it. Textures are made before the
 * paired framebuffers that join them. A failure part way can leave some targets made but sets the
 * size to zero, which is what makes the next Ensure start again.
 */
#include "FieldTargets.h"

namespace fx {

namespace {

bool Remake(ffglex::OffscreenTarget& target, int width, int height, GLint format = GL_RGBA16F) {
    target.Release();
    // New targets start transparent black: motion and physics begin from zero.
    return target.Create(width, height, format);
}

// Rounds up, so a remainder still gets a texel: 270 divided by 4 is (270 + 3) / 4 = 68, not 67.
int Divided(int size, int divisor) {
    return (size + divisor - 1) / divisor;
}

// Indexed by BodyLevel and CoarseLevel, so the order must match those constants.
constexpr int LevelDivisor[2] = {4, 8};
constexpr int InertiaDivisor = 32;

} // namespace

int FieldTargets::LevelWidth(int level) const {
    return Divided(width, LevelDivisor[level]);
}

int FieldTargets::LevelHeight(int level) const {
    return Divided(height, LevelDivisor[level]);
}

FieldTargets::Outcome FieldTargets::Ensure(int newWidth, int newHeight, bool withMotion,
                                           bool withInertia) {
    // The two flags take no part in this test, so they must stay the same between calls with one
    // size.
    if (newWidth == width && newHeight == height && mask.IsCreated() && maskScratch.IsCreated())
        return Outcome::Kept;
    width = 0;
    height = 0;
    if (!Create(newWidth, newHeight, withMotion, withInertia)) {
        width = 0;
        height = 0;
        return Outcome::Failed;
    }
    return Outcome::Remade;
}

bool FieldTargets::Create(int newWidth, int newHeight, bool withMotion, bool withInertia) {
    // The level sizes follow the field's.
    width = newWidth;
    height = newHeight;
    if (!Remake(mask, newWidth, newHeight) || !Remake(maskScratch, newWidth, newHeight) ||
        !maskField.Create(newWidth, newHeight, GL_RGBA16F))
        return false;
    maskField.cursor.RestartWarmup();

    if (withMotion) {
        if (!motionField.Create(newWidth, newHeight, GL_RGBA16F))
            return false;
        motionField.cursor.RestartWarmup();
        // Both framebuffers share the one mask texture and differ in the motion target. They are
        // tied to these textures, so they must be made again whenever the textures are.
        for (int i = 0; i < 2; ++i)
            if (!maskAndMotion[i].Create(mask.ColourTexture(),
                                         motionField.targets[i].ColourTexture()))
                return false;
    }

    for (int level = 0; level < 2; ++level)
        if (!flow.signal[level].Create(LevelWidth(level), LevelHeight(level), GL_R16F))
            return false;
    const int bodyWidth = LevelWidth(BodyLevel);
    const int bodyHeight = LevelHeight(BodyLevel);
    if (!Remake(flow.coarseFlow, LevelWidth(CoarseLevel), LevelHeight(CoarseLevel), GL_RG16F) ||
        !Remake(flow.bodyTensor[0], bodyWidth, bodyHeight) ||
        !Remake(flow.bodyTensor[1], bodyWidth, bodyHeight, GL_RG16F) ||
        !flow.bodyTensorBoth.Create(flow.bodyTensor[0].ColourTexture(),
                                    flow.bodyTensor[1].ColourTexture()))
        return false;

    // Two sets, so that a draw can read the last state while it writes the next one.
    for (int i = 0; i < 2; ++i) {
        if (!Remake(physics.field[i], bodyWidth, bodyHeight) ||
            !Remake(physics.velocity[i], bodyWidth, bodyHeight) ||
            !physics.both[i].Create(physics.field[i].ColourTexture(),
                                    physics.velocity[i].ColourTexture()))
            return false;
    }
    physics.cursor.RestartWarmup();
    // Low-passed over the picture's height, so a grid of a 32nd of the field holds it: the
    // first pass's sums are reduced along x only, the second's quotient along y too.
    const int inertiaWidth = Divided(width, InertiaDivisor);
    // A field of 480 by 270 gives sums of 15 by 34 and a result of 15 by 9. Without inertia
    // neither is made, and that counts as success.
    return !withInertia ||
           (Remake(inertiaSums, inertiaWidth, LevelHeight(CoarseLevel)) &&
            Remake(inertiaField, inertiaWidth, Divided(height, InertiaDivisor), GL_RG16F));
}

void FieldTargets::Release() {
    mask.Release();
    maskScratch.Release();
    maskField.Release();
    motionField.Release();
    for (PairedFramebuffer& framebuffer : maskAndMotion)
        framebuffer.Release();
    for (TargetPair& level : flow.signal)
        level.Release();
    flow.coarseFlow.Release();
    for (ffglex::OffscreenTarget& target : flow.bodyTensor)
        target.Release();
    flow.bodyTensorBoth.Release();
    for (ffglex::OffscreenTarget& target : physics.field)
        target.Release();
    for (ffglex::OffscreenTarget& target : physics.velocity)
        target.Release();
    for (PairedFramebuffer& framebuffer : physics.both)
        framebuffer.Release();
    inertiaSums.Release();
    inertiaField.Release();
    width = 0;
    height = 0;
}

} // namespace fx
