// FXBase's frame pipeline driven in-process the way a host drives an instance, with probe effects
// whose pixels report what the pipeline handed them: the size the effect pass renders at, what is
// bound on the field units. Every call must leave the host's GL state as it found it.
#include "FXBase.h"
#include "FrameworkParams.h"
#include "GLStateSnapshot.h"
#include "GLTest.h"
#include "HostFramebuffer.h"
#include "Image.h"
#include "InputTexture.h"
#include "targets/RenderTargetPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using headless::Image;
using headless::Rgba8;

// Writes resolution.x into red and green and resolution.y into blue and alpha, as two bytes
// each, so that a size reads back exactly through the 8-bit host framebuffer.
constexpr std::string_view SizeProbe = R"(
vec2 bytesOf(float v) { return vec2(mod(v, 256.0), floor(v / 256.0)) / 255.0; }
void main() {
    vec2 x = bytesOf(resolution.x);
    vec2 y = bytesOf(resolution.y);
    fragColor = vec4(x, y);
}
)";

// What sits on the field units: the picture's blue, the mask field's brightness, the motion
// field's brightness, and one minus the physics field's displacement (unbound units read alpha 1).
constexpr std::string_view FieldProbe = R"(
void main() {
    vec2 uv = i_uv / maxUV;
    fragColor = vec4(srcPM(uv).b, field(uv).a, motionAt(uv).b,
                     1.0 - texture(physField, uv).a);
}
)";

// This frame's raw motion, in every channel.
constexpr std::string_view MotionProbe = R"(
void main() { fragColor = vec4(motionAt(i_uv / maxUV).g); }
)";

class Probe : public FXBase {
public:
    explicit Probe(std::string_view body) {
        SetupEffect(body, fx::Relighting::None, fx::MaterialRow::Fragment,
                    fx::ScopePreset::FullFrameAlpha);
    }

    void Set(std::string_view name, float value) { FindParam(name)->SetHostValue(value); }
};

struct ReadSize {
    int width;
    int height;
};

ReadSize SizeOf(Rgba8 pixel) {
    return ReadSize{pixel.r + 256 * pixel.g, pixel.b + 256 * pixel.a};
}

class FramePipelineGLTest : public testsupport::GLTest {
protected:
    void TearDown() override {
        input.Release();
        framebuffer.Release();
        GLTest::TearDown();
    }

    // A host framebuffer far smaller than the viewport it asks for: the pipeline sizes its
    // passes from the viewport, and GL clips the drawing to the texture, so large outputs cost
    // little here.
    void Host(uint32_t viewportWidth, uint32_t viewportHeight) {
        framebuffer.Release();
        framebuffer = headless::HostFramebuffer::Create(16, 16);
        framebuffer.SetViewport(FFGLViewportStruct{0, 0, viewportWidth, viewportHeight});
    }

    void Show(const Image& picture) {
        if (input.Name() == 0)
            input = headless::InputTexture::Create(picture);
        else
            input.Replace(picture);
    }

    // A call into the instance with the host's framebuffer bound, held to the host's state.
    void Call(const std::function<void()>& call) {
        framebuffer.Bind();
        const headless::GLStateSnapshot before = headless::GLStateSnapshot::Capture();
        call();
        for (const std::string& change :
             headless::DescribeDifferences(before, headless::GLStateSnapshot::Capture()))
            ADD_FAILURE() << "host GL state changed: " << change;
    }

    void Initialise(Probe& probe) {
        Call([&] { ASSERT_EQ(probe.InitialiseGL(&framebuffer.Viewport()), FF_SUCCESS); });
    }

    void Release(Probe& probe) {
        Call([&] { probe.ReleaseGL(); });
    }

    Rgba8 Frame(Probe& probe) {
        framebuffer.Clear(Rgba8{1, 2, 3, 4});
        Call([&] {
            FFGLTextureStruct texture = input.Description();
            FFGLTextureStruct* inputs[] = {&texture};
            ProcessOpenGLStruct request{1, inputs, framebuffer.Name()};
            ASSERT_EQ(probe.ProcessOpenGL(&request), FF_SUCCESS);
        });
        return framebuffer.ReadPixels().Pixel(0, 0);
    }

    headless::HostFramebuffer framebuffer;
    headless::InputTexture input;
};

Image Solid(Rgba8 colour) {
    return Image(8, 8, colour);
}

struct SizeCase {
    const char* name;
    uint32_t viewportWidth;
    uint32_t viewportHeight;
    float renderScale; // the Render_Scale choice
    ReadSize expected;
};

const std::vector<SizeCase> SizeCases = {
    // Straight into the host's framebuffer: resolution stays the viewport given at start.
    {"FullHD", 1920, 1080, 1.0f, {1920, 1080}},
    {"HalfOfFullHD", 1920, 1080, 3.0f, {960, 540}},
    // 1024.5 rounds up.
    {"ThreeQuartersOf1366x768", 1366, 768, 2.0f, {1025, 576}},
    {"AutoKeepsFullHD", 1920, 1080, 0.0f, {1920, 1080}},
    {"LargeFullSize", 2800, 1500, 1.0f, {2800, 1500}},
    {"LargeAtHalfSize", 2800, 1500, 3.0f, {1400, 750}},
    // No side below 16.
    {"TinyAtHalf", 20, 12, 3.0f, {16, 16}},
};

TEST_F(FramePipelineGLTest, EffectPassRendersAtTheRenderSize) {
    for (const SizeCase& c : SizeCases) {
        SCOPED_TRACE(c.name);
        Probe probe(SizeProbe);
        Host(c.viewportWidth, c.viewportHeight);
        Show(Solid(Rgba8{128, 128, 128, 255}));
        Initialise(probe);
        probe.Set(fx::param::RenderScale, c.renderScale);
        const ReadSize read = SizeOf(Frame(probe));
        EXPECT_EQ(read.width, c.expected.width);
        EXPECT_EQ(read.height, c.expected.height);
        Release(probe);
    }
}

TEST_F(FramePipelineGLTest, InstancesAtOneSizeShareOnePooledTarget) {
    fx::RenderTargetPool& pool = fx::RenderTargetPool::Instance();
    const size_t entriesBefore = pool.EntryCount();
    Host(1920, 1080);
    Show(Solid(Rgba8{128, 128, 128, 255}));
    Probe first(SizeProbe);
    Probe second(SizeProbe);
    for (Probe* probe : {&first, &second}) {
        Initialise(*probe);
        probe->Set(fx::param::RenderScale, 3.0f);
        Frame(*probe);
    }
    EXPECT_EQ(pool.EntryCount(), entriesBefore + 1);

    // The second moves to 75%: its own entry, the first keeps the half-size one.
    second.Set(fx::param::RenderScale, 2.0f);
    EXPECT_EQ(SizeOf(Frame(second)).width, 1440);
    EXPECT_EQ(pool.EntryCount(), entriesBefore + 2);
    // Back at full size the pooled target stays held until release or another size.
    second.Set(fx::param::RenderScale, 1.0f);
    Frame(second);
    EXPECT_EQ(pool.EntryCount(), entriesBefore + 2);

    Release(first);
    EXPECT_EQ(pool.EntryCount(), entriesBefore + 1);
    Release(second);
    EXPECT_EQ(pool.EntryCount(), entriesBefore);
}

TEST_F(FramePipelineGLTest, FieldsAreOnTheUnitsTheLibraryReads) {
    Probe probe(FieldProbe);
    Host(64, 36);
    // Luma 0.2 x 0.299 + 0.6 x 0.587 + 0.9 x 0.114 = 0.5146.
    Show(Solid(Rgba8{51, 153, 230, 255}));
    Initialise(probe);
    Rgba8 pixel{};
    for (int frame = 0; frame < 3; ++frame)
        pixel = Frame(probe);
    EXPECT_EQ(pixel, (Rgba8{230, 131, 131, 255}));
    Release(probe);
}

TEST_F(FramePipelineGLTest, ReleaseAndInitialiseStartOverAsTheFirstFrame) {
    Probe probe(MotionProbe);
    Host(64, 36);
    Show(Solid(Rgba8{0, 0, 0, 255}));
    Initialise(probe);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first start" : "after ReleaseGL and InitialiseGL");
        // The picture flips between black and white every frame: full motion, except while the
        // motion field warms up over its first two frames.
        std::vector<uint8_t> motion;
        for (int frame = 0; frame < 4; ++frame) {
            Show(Solid(frame % 2 == 0 ? Rgba8{255, 255, 255, 255} : Rgba8{0, 0, 0, 255}));
            motion.push_back(Frame(probe).r);
        }
        EXPECT_EQ(motion, (std::vector<uint8_t>{0, 0, 255, 255}));
        Release(probe);
        Initialise(probe);
    }
    Release(probe);
}

TEST_F(FramePipelineGLTest, MissingInputFailsAndDrawsNothing) {
    Probe probe(SizeProbe);
    Host(64, 36);
    Initialise(probe);
    framebuffer.Clear(Rgba8{1, 2, 3, 4});
    Call([&] {
        ProcessOpenGLStruct request{0, nullptr, framebuffer.Name()};
        EXPECT_EQ(probe.ProcessOpenGL(&request), FF_FAIL);
    });
    EXPECT_EQ(framebuffer.ReadPixels().Pixel(0, 0), (Rgba8{1, 2, 3, 4}));
    Release(probe);
}

} // namespace
