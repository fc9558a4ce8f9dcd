// New render targets as a real GPU hands them out: its memory holds what another surface left
// there, where the software driver of the tests zeroes it, so a target that is read before it is
// cleared shows garbage and trails on a user's machine and nothing here. The GL call counter,
// preloaded into this test, fills new texture storage with a bright grey while the test asks it
// to. Every target format the toolkit makes must start transparent, and the first frames of the
// shipped plugin and of the framework's test effects must draw exactly what they draw on zeroed
// storage.
#include "GLCallCounter.h"
#include "GLTest.h"
#include "HostFramebuffer.h"
#include "Image.h"
#include "InputTexture.h"
#include "OffscreenTarget.h"
#include "PluginLibrary.h"
#include "PluginPaths.h"
#include "PreloadedHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using headless::GLCallCounter;
using headless::Image;
using headless::Rgba8;
using testsupport::FrameworkTestPlugin;
using testsupport::MovingEdge;
using testsupport::ParameterIndex;

class UsedStorage {
public:
    UsedStorage() { GLCallCounter::HandOutUsedStorage(true); }
    ~UsedStorage() { GLCallCounter::HandOutUsedStorage(false); }
    UsedStorage(const UsedStorage&) = delete;
    UsedStorage& operator=(const UsedStorage&) = delete;
};

struct TargetFormat {
    const char* name;
    GLint internalFormat;
    // As the target's texture is made and read: its pixel format, type and channels.
    GLenum pixelFormat;
    GLenum pixelType;
    size_t channels;
};

// Every format the framework makes targets in.
const TargetFormat TargetFormats[] = {
    {"RGBA8", GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4},
    {"R16F", GL_R16F, GL_RED, GL_FLOAT, 1},
    {"RG16F", GL_RG16F, GL_RG, GL_FLOAT, 2},
    {"RGBA16F", GL_RGBA16F, GL_RGBA, GL_FLOAT, 4},
    {"RGBA32F", GL_RGBA32F, GL_RGBA, GL_FLOAT, 4},
    {"RGBA32UI", GL_RGBA32UI, GL_RGBA_INTEGER, GL_UNSIGNED_INT, 4},
};

// The texture's texels as 32-bit words: floats, or unsigned integers for an integer format.
std::vector<uint32_t> TextureWords(GLuint texture, const TargetFormat& format, int width,
                                   int height) {
    std::vector<uint32_t> words(static_cast<size_t>(width) * height * format.channels);
    const bool integers = format.pixelFormat == GL_RGBA_INTEGER;
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(GL_TEXTURE_2D, 0, format.pixelFormat, integers ? GL_UNSIGNED_INT : GL_FLOAT,
                  words.data());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    return words;
}

bool AllZero(const std::vector<uint32_t>& words) {
    return std::all_of(words.begin(), words.end(), [](uint32_t word) { return word == 0; });
}

class FreshStorageGLTest : public testsupport::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        ASSERT_TRUE(GLCallCounter::Available())
            << "run with LD_PRELOAD naming KorvoGLCallCounter.so";
    }
};

TEST_F(FreshStorageGLTest, EveryTargetFormatStartsTransparent) {
    constexpr int Width = 7;
    constexpr int Height = 3;
    for (const TargetFormat& format : TargetFormats) {
        SCOPED_TRACE(format.name);
        const UsedStorage used;
        // Without the target's clear, storage holds the grey: the check sees what a GPU shows.
        ffglex::GLTexture raw;
        ASSERT_TRUE(raw.Create());
        glBindTexture(GL_TEXTURE_2D, raw.Get());
        glTexImage2D(GL_TEXTURE_2D, 0, format.internalFormat, Width, Height, 0, format.pixelFormat,
                     format.pixelType, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        EXPECT_FALSE(AllZero(TextureWords(raw.Get(), format, Width, Height)));
        raw.Release();

        ffglex::OffscreenTarget target;
        ASSERT_TRUE(target.Create(Width, Height, format.internalFormat));
        EXPECT_TRUE(AllZero(TextureWords(target.ColourTexture(), format, Width, Height)));
        target.Release();
    }
}

struct FirstFramesCase {
    const char* name;
    std::string plugin;
    std::vector<std::pair<std::string, float>> settings;
};

void PrintTo(const FirstFramesCase& c, std::ostream* out) {
    *out << c.name;
}

// Grain follows the wall clock, which would tell two runs apart.
const std::vector<FirstFramesCase> FirstFramesCases = {
    {"Defaults", ShippedPluginPath, {{"Grain", 0.0f}}},
    {"EveryFeature",
     ShippedPluginPath,
     {{"Grain", 0.0f},
      {"Motion_Mode", 1.0f},
      {"Studio_3D", 0.5f},
      {"Volume_3D", 0.5f},
      {"Scope", 1.0f},
      {"Mask_Source", 1.0f},
      {"Material", 7.0f},
      {"Debris", 1.0f},
      {"Render_Scale", 3.0f}}},
    {"History", FrameworkTestPlugin(frameworktest::HistoryProbeName), {}},
    {"StateWithPrePass", FrameworkTestPlugin(frameworktest::StateProbeName), {}},
    {"BrandKit",
     FrameworkTestPlugin(frameworktest::BrandProbeName),
     {{"Placement", 2.0f}, {"Text_Line", 0.0f}}},
};

class FirstFramesGLTest : public FreshStorageGLTest,
                          public ::testing::WithParamInterface<FirstFramesCase> {
protected:
    static constexpr uint32_t Width = 64;
    static constexpr uint32_t Height = 36;
    static constexpr int Frames = 4;

    // The first frames of a fresh instance, with storage used or zeroed while the plugin runs.
    std::vector<Image> FirstFrames(bool usedStorage) {
        headless::PluginLibrary library = headless::PluginLibrary::Open(GetParam().plugin);
        EXPECT_EQ(library.Call(FF_INITIALISE_V2), FF_SUCCESS);
        headless::HostFramebuffer framebuffer = headless::HostFramebuffer::Create(Width, Height);
        headless::InputTexture input = headless::InputTexture::Create(MovingEdge(Width, Height, 0));
        std::vector<Image> frames;
        void* instance = library.Instantiate(framebuffer.Viewport());
        EXPECT_NE(instance, nullptr);
        for (const auto& [name, value] : GetParam().settings) {
            EXPECT_EQ(library.SetParameterValue(instance, ParameterIndex(library, name), value),
                      FF_SUCCESS);
        }
        for (int frame = 0; instance != nullptr && frame < Frames; ++frame) {
            input.Replace(MovingEdge(Width, Height, frame));
            framebuffer.Bind();
            glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            double time = frame / 60.0;
            library.Call(FF_SET_TIME, &time, instance);
            FFGLTextureStruct texture = input.Description();
            FFGLTextureStruct* inputs[] = {&texture};
            const ProcessOpenGLStruct request{1, inputs, framebuffer.Name()};
            GLCallCounter::HandOutUsedStorage(usedStorage);
            EXPECT_EQ(library.ProcessOpenGL(instance, request), FF_SUCCESS);
            GLCallCounter::HandOutUsedStorage(false);
            frames.push_back(framebuffer.ReadPixels());
        }
        if (instance != nullptr) {
            EXPECT_EQ(library.Deinstantiate(instance), FF_SUCCESS);
        }
        input.Release();
        framebuffer.Release();
        return frames;
    }
};

TEST_P(FirstFramesGLTest, DrawOnUsedStorageWhatTheyDrawOnZeroedStorage) {
    const std::vector<Image> zeroed = FirstFrames(false);
    const std::vector<Image> used = FirstFrames(true);
    ASSERT_EQ(used.size(), zeroed.size());
    for (size_t frame = 0; frame < used.size(); ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        ASSERT_EQ(used[frame].ByteSize(), zeroed[frame].ByteSize());
        EXPECT_TRUE(std::equal(used[frame].Data(), used[frame].Data() + used[frame].ByteSize(),
                               zeroed[frame].Data()));
    }
}

INSTANTIATE_TEST_SUITE_P(Plugins, FirstFramesGLTest, ::testing::ValuesIn(FirstFramesCases),
                         [](const ::testing::TestParamInfo<FirstFramesCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
