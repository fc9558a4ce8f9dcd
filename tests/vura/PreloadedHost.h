// What the tests that run with the GL call counter preloaded share: the plugins they load and the
// picture they feed.
#pragma once

#include "FrameworkTestPlugins.h"
#include "GLCallCounter.h"
#include "HostFramebuffer.h"
#include "Image.h"
#include "InputTexture.h"
#include "PluginLibrary.h"
#include "PluginPaths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace testsupport {

inline std::string FrameworkTestPlugin(const char* name) {
    return KORVO_TEST_PLUGIN_DIR "/" + std::string(name) + ".so";
}

// A picture with an edge that moves by a pixel per frame, so that every field has work to do.
inline headless::Image MovingEdge(uint32_t width, uint32_t height, int frame) {
    headless::Image picture(width, height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const bool lit = static_cast<int>(x) < 20 + frame % 8;
            picture.SetPixel(
                x, y, lit ? headless::Rgba8{230, 200, 160, 255} : headless::Rgba8{20, 30, 40, 128});
        }
    return picture;
}

// Frame `number` of the moving edge, 60 a second, as a host makes it: the new picture uploaded,
// the framebuffer bound, then the plugin, which alone the counter (where there is one) counts.
inline FFResult ProcessMovingEdgeFrame(headless::PluginLibrary& library, void* instance,
                                       headless::InputTexture& input,
                                       headless::HostFramebuffer& framebuffer, int number,
                                       headless::GLCallCounter* counter) {
    input.Replace(MovingEdge(framebuffer.Width(), framebuffer.Height(), number));
    framebuffer.Bind();
    double time = number / 60.0;
    library.Call(FF_SET_TIME, &time, instance);
    FFGLTextureStruct texture = input.Description();
    FFGLTextureStruct* inputs[] = {&texture};
    if (counter != nullptr)
        counter->Start();
    const FFResult result = library.ProcessOpenGL(instance, {1, inputs, framebuffer.Name()});
    if (counter != nullptr)
        counter->Stop();
    return result;
}

inline uint32_t ParameterIndex(const headless::PluginLibrary& library, const std::string& name) {
    for (uint32_t index = 0; index < library.ParameterCount().value_or(0); ++index)
        if (name == library.ParameterName(index))
            return index;
    ADD_FAILURE() << "no parameter " << name;
    return 0;
}

} // namespace testsupport
