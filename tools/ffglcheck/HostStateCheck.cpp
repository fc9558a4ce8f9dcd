// Every kind of call a host makes on an instance, in a framebuffer of the host's own whose
// viewport is an inner rectangle, with another framebuffer bound for reading: the host's GL state
// after each call is as before it, and the plugin draws nothing outside its viewport.
#include "Checks.h"
#include "TestHost.h"

namespace ffglcheck {
namespace {

// The target leaves a margin on each side of the viewport, which covers x 5 to 44 and y 3 to 28: 5
// columns left, 7 right, 3 rows below and 5 above.
constexpr uint32_t TargetWidth = 52;
constexpr uint32_t TargetHeight = 34;
constexpr FFGLViewportStruct InnerViewport{5, 3, 40, 26};
constexpr headless::Rgba8 HostColour{11, 22, 33, 255};

// Pixels outside the viewport that lost the host's colour.
uint32_t Overdrawn(const headless::Image& picture) {
    // Works on a picture that was cleared to HostColour before the frame; a pixel outside that was
    // redrawn in exactly that colour is not counted.
    uint32_t count = 0;
    for (uint32_t y = 0; y < picture.Height(); ++y)
        for (uint32_t x = 0; x < picture.Width(); ++x) {
            // The upper bounds are exclusive: x = 44 is inside and x = 45, which is 5 + 40, is
            // outside.
            const bool inside = x >= InnerViewport.x && x < InnerViewport.x + InnerViewport.width &&
                                y >= InnerViewport.y && y < InnerViewport.y + InnerViewport.height;
            if (!inside && picture.Pixel(x, y) != HostColour)
                ++count;
        }
    return count;
}

} // namespace

void CheckHostState(CheckRun& run) {
    // Declared first so that it is destroyed last, after the instance made from it.
    TestHost host(run.pluginPath, run.report);
    const toolsupport::ParameterCatalogue& parameters = host.Parameters();
    const headless::InputTexture& input =
        host.PatternInput(InnerViewport.width, InnerViewport.height);
    // Most hosts render into 8-bit framebuffers.
    headless::HostFramebuffer& target = host.Target(TargetWidth, TargetHeight, GL_RGBA8);
    // Its only use is to give the read binding a name other than the target's, so that a plugin
    // which restores both bindings from one saved value is noticed.
    const headless::HostFramebuffer& readSide = host.Target(4, 4, GL_RGBA8);
    target.SetViewport(InnerViewport);

    std::unique_ptr<Instance> instance = host.RequireInstance(InnerViewport);
    const HostInfoStruct hostInfo{"ffglcheck", "1.0"};
    const BeatInfoStruct beat{128.0f, 0.5f};
    instance->Call(FF_SET_HOSTINFO, &hostInfo);
    instance->Call(FF_SET_SAMPLERATE, 48000);
    instance->Call(FF_CONNECT, 0);
    // Each parameter is set to its own default, which exercises the setters with values the plugin
    // itself named. Text types go through SetText because their value is a pointer and not a
    // float.
    for (const toolsupport::ParameterInfo& parameter : parameters.Parameters()) {
        if (IsTextParamType(parameter.type))
            instance->SetText(parameter.index, parameter.defaultText.c_str());
        else
            instance->SetValue(parameter.index, parameter.defaultValue);
        instance->Call(FF_GET_PARAMETER_DISPLAY, parameter.index);
    }
    FFGLTextureStruct description = input.Description();
    FFGLTextureStruct* inputs[1] = {&description};
    // The request points to inputs, which points to description; all three must stay alive and in
    // place for the whole loop.
    const ProcessOpenGLStruct request{1, inputs, target.Name()};
    uint32_t worstOverdraw = 0;
    for (int frame = 0; frame < 4; ++frame) {
        instance->SetTime(frame / 30.0);
        instance->Call(FF_SET_BEATINFO, &beat);
        // Cleared for each frame, so that the count below belongs to this frame alone.
        target.Clear(HostColour);
        target.Bind();
        // This changes the read binding only, so drawing still goes to the target.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, readSide.Name());
        if (instance->Call(FF_PROCESS_OPENGL, &request) != FF_SUCCESS)
            run.report.Fail("a frame failed");
        // GL_FRAMEBUFFER resets the draw and the read binding together.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // Keeps the largest count of a single frame, not the sum: 10, 0, 30 and 5 pixels are
        // reported as 30.
        worstOverdraw = std::max(worstOverdraw, Overdrawn(target.ReadPixels()));
        // A reconnection in mid-run: frames 0 and 1 come before it, frames 2 and 3 must render
        // after it.
        if (frame == 1) {
            instance->Call(FF_DISCONNECT, 0);
            instance->Call(FF_CONNECT, 0);
        }
    }
    if (worstOverdraw > 0)
        run.report.Fail("the plugin drew over " + std::to_string(worstOverdraw) +
                        " pixels of the host's framebuffer outside its viewport");
    // An empty list, with count 0 and no records, so the plugin has no room to write an event.
    EventListStruct events{0, nullptr};
    instance->Call(FF_GET_PARAMETER_EVENTS, &events);
    instance->Call(FF_RESIZE, &InnerViewport);
    instance->Call(FF_DISCONNECT, 0);
    instance->Deinstantiate();
    run.report.Summary("every kind of call keeps the host's GL state; frames stay inside a " +
                       std::to_string(InnerViewport.width) + "x" +
                       std::to_string(InnerViewport.height) + " viewport at (" +
                       std::to_string(InnerViewport.x) + ", " + std::to_string(InnerViewport.y) +
                       ")");
}

} // namespace ffglcheck
