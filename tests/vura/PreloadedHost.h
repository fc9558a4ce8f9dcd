// What the tests that run with the GL call counter preloaded share: the plugins they load and the
// picture they feed.
#pragma once

#include "FrameworkTestPlugins.h"
#include "Image.h"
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

inline uint32_t ParameterIndex(const headless::PluginLibrary& library, const std::string& name) {
    for (uint32_t index = 0; index < library.ParameterCount().value_or(0); ++index)
        if (name == library.ParameterName(index))
            return index;
    ADD_FAILURE() << "no parameter " << name;
    return 0;
}

} // namespace testsupport
