// The frame cycle of toolkit plugins, driven through plugMain the way a host drives it: real
// shaders render into the host's framebuffer, every call is checked for GL errors and for GL
// state it failed to put back.
#include "GLStateSnapshot.h"
#include "GLTest.h"
#include "HostFramebuffer.h"
#include "ImageComparison.h"
#include "InputTexture.h"
#include "PluginLibrary.h"
#include "PluginSession.h"
#include "SharedGLContext.h"
#include "ToolkitGLTest.h"
#include "ToolkitTestPlugins.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace toolkittest {
namespace {

using headless::Image;
using headless::Rgba8;

// Holds the steps the plugin tests repeat: opening a library, running a frame on a cleared
// framebuffer and reporting the state changes a session recorded.
class ToolkitPluginGLTest : public testsupport::GLTest {
protected:
    // Uses EXPECT because the fatal ASSERT macros need a function that returns void. A failed
    // FF_INITIALISE_V2 is therefore recorded and the test carries on with the library.
    static headless::PluginLibrary Load(const char* name) {
        headless::PluginLibrary library =
            headless::PluginLibrary::Open(std::string(KORVO_TEST_PLUGIN_DIR) + "/" + name + ".so");
        EXPECT_EQ(library.Call(FF_INITIALISE_V2), FF_SUCCESS);
        return library;
    }

    static FFGLViewportStruct ViewportOf(const headless::HostFramebuffer& framebuffer) {
        return framebuffer.Viewport();
    }

    // The tests call this after Deinstantiate, so that the session's whole life is covered. Each
    // change becomes a failure of its own, which lists them all instead of stopping at the first.
    static void ExpectHostStateKept(const headless::PluginSession& session) {
        for (const std::string& change : session.StateChanges())
            ADD_FAILURE() << "host GL state changed by " << change;
    }

    // One frame into the host framebuffer, cleared to a colour no test plugin draws first.
    static Image Frame(headless::PluginSession& session,
                       const std::vector<const headless::InputTexture*>& inputs,
                       const headless::HostFramebuffer& framebuffer,
                       FFResult expected = FF_SUCCESS) {
        // Gives failing frames something to compare with: if the plugin draws nothing, the
        // returned image is still Unpainted throughout.
        framebuffer.Clear(Unpainted);
        EXPECT_EQ(session.ProcessFrame(inputs, framebuffer), expected);
        return framebuffer.ReadViewportPixels();
    }

    static constexpr Rgba8 Unpainted{1, 2, 3, 4};
};

// Each channel a different function of the position, so that a shifted or mirrored read shows.
Image Gradient(uint32_t width, uint32_t height) {
    return ImageOf(width, height, [](uint32_t x, uint32_t y) {
        // Values stay within a byte up to 18x9 pixels: at x = 17 red is 255 and at y = 8 green is
        // 240. Larger pictures would wrap around in the cast.
        return Rgba8{static_cast<uint8_t>(x * 15), static_cast<uint8_t>(y * 30),
                     static_cast<uint8_t>(255 - x * 7 - y * 5), 255};
    });
}

Image Solid(uint32_t width, uint32_t height, Rgba8 colour) {
    return ImageOf(width, height, [colour](uint32_t, uint32_t) { return colour; });
}

// Runs one session through several parameter settings, so a setting has to replace the one before
// it, and compares the frames with the effect's formula worked out on the CPU.
TEST_F(ToolkitPluginGLTest, EffectOutputIsItsFunctionOfInputAndParameters) {
    const headless::PluginLibrary library = Load(ScaleEffectName);
    const Image picture = Gradient(16, 8);
    headless::InputTexture input = headless::InputTexture::Create(picture);
    headless::HostFramebuffer framebuffer = headless::HostFramebuffer::Create(16, 8);
    headless::PluginSession session =
        headless::PluginSession::Instantiate(library, ViewportOf(framebuffer));

    struct Case {
        float gain;
        bool invert;
    };
    // Gain 1.5 also pushes channels past full scale: the reddest column has 225 / 255 * 1.5 =
    // 1.32, more than the framebuffer can store.
    for (const Case c : {Case{1.0f, false}, Case{1.5f, false}, Case{0.5f, true}}) {
        SCOPED_TRACE(c.gain);
        EXPECT_EQ(session.SetParameter(ScaleGain, c.gain), FF_SUCCESS);
        // Parameters travel as floats, so the boolean is sent as 1 or 0.
        EXPECT_EQ(session.SetParameter(ScaleInvert, c.invert ? 1.0f : 0.0f), FF_SUCCESS);
        const Image expected = ImageOf(16, 8, [&](uint32_t x, uint32_t y) {
            const Rgba8 in = picture.Pixel(x, y);
            const auto channel = [&](uint8_t value) {
                const double unit = value / 255.0;
                // Inversion comes before the gain, and the order matters: an input of 0 with
                // invert and gain 0.5 gives (1 - 0) * 0.5 = 0.5, whereas scaling first would give
                // 1.
                return ToChannel((c.invert ? 1.0 - unit : unit) * c.gain);
            };
            return Rgba8{channel(in.r), channel(in.g), channel(in.b), 255};
        });
        // Pixel centres sample texel centres; one step covers float rounding of the product.
        EXPECT_TRUE(testsupport::ImagesMatch(Frame(session, {&input}, framebuffer), expected,
                                             {1, 0.5}, "scaled"));
    }
    // The instance goes first, while its input and framebuffer still exist; then the recorded
    // changes are checked and the textures released.
    EXPECT_EQ(session.Deinstantiate(), FF_SUCCESS);
    ExpectHostStateKept(session);
    input.Release();
    framebuffer.Release();
}

TEST_F(ToolkitPluginGLTest, EffectWithoutInputFailsWithoutDrawing) {
    const headless::PluginLibrary library = Load(ScaleEffectName);
    headless::HostFramebuffer framebuffer = headless::HostFramebuffer::Create(4, 4);
    headless::PluginSession session =
        headless::PluginSession::Instantiate(library, ViewportOf(framebuffer));
    // An effect needs an input, so the empty list must make the call return FF_FAIL. Zero
    // tolerance on the clear colour shows that no pixel was touched before the failure.
    EXPECT_TRUE(testsupport::ImagesMatch(Frame(session, {}, framebuffer, FF_FAIL),
                                         Solid(4, 4, Unpainted), {0, 0.0}, "untouched"));
    session.Deinstantiate();
    ExpectHostStateKept(session);
    framebuffer.Release();
}

TEST_F(ToolkitPluginGLTest, MaxUVLimitsSamplingToTheUsedPartOfTheTexture) {
    const headless::PluginLibrary library = Load(UniformProbeName);
    // A 1280x720 picture in a 2048x1024 texture, shown in a small viewport.
    headless::InputTexture input =
        headless::InputTexture::Create(Solid(1280, 720, Rgba8{0, 0, 0, 255}), 2048, 1024);
    headless::HostFramebuffer framebuffer = headless::HostFramebuffer::Create(16, 9);
    headless::PluginSession session =
        headless::PluginSession::Instantiate(library, ViewportOf(framebuffer));
    session.SetParameter(ProbeView, ViewUV);

    // The picture fills 1280 / 2048 = 0.625 of the texture's width and 720 / 1024 = 0.703125 of
    // its height, so coordinates must stop there instead of at 1. The last column, for example,
    // expects 15.5 / 16 * 0.625 = 0.605.
    const Image expected = ImageOf(16, 9, [](uint32_t x, uint32_t y) {
        return Rgba8{ToChannel((x + 0.5) / 16 * 0.625), ToChannel((y + 0.5) / 9 * 0.703125), 0,
                     255};
    });
    EXPECT_TRUE(testsupport::ImagesMatch(Frame(session, {&input}, framebuffer), expected, {1, 0.5},
                                         "i_uv"));
    session.Deinstantiate();
    ExpectHostStateKept(session);
    input.Release();
    framebuffer.Release();
}

// Keeps one instance of the uniform probe alive for a test. Tests choose a view with ProbeView and
// read the uniforms as colours through Shown, which renders a new frame on each call and so
// advances the frame count and uses up a pending trigger.
class ProbeSession : public ToolkitPluginGLTest {
protected:
    void SetUp() override {
        ToolkitPluginGLTest::SetUp();
        input = headless::InputTexture::Create(Solid(4, 4, Rgba8{0, 0, 0, 255}));
        framebuffer = headless::HostFramebuffer::Create(4, 4);
        // The session needs the framebuffer's viewport, so it can be made only now; the optional
        // stays empty until then.
        session.emplace(headless::PluginSession::Instantiate(library, ViewportOf(framebuffer)));
    }

    void TearDown() override {
        // Empty if SetUp ended before the session was made, since TearDown runs in that case too.
        if (session) {
            session->Deinstantiate();
            // Makes the host state check part of each ProbeSession test without a call in the test
            // body.
            ExpectHostStateKept(*session);
        }
        input.Release();
        framebuffer.Release();
        ToolkitPluginGLTest::TearDown();
    }

    // The colour of one pixel: every pixel of the probe shows the same uniforms.
    Rgba8 Shown() { return Frame(*session, {&input}, framebuffer).Pixel(1, 1); }

    // Declared before the session so that it is destroyed after it, as members go in reverse
    // order. It is loaded while the fixture is constructed, before SetUp runs.
    const headless::PluginLibrary library = Load(UniformProbeName);
    headless::InputTexture input;
    headless::HostFramebuffer framebuffer;
    std::optional<headless::PluginSession> session;
};

// In the clock view red carries the frame count and green is 255 when deltaTime equals time. That
// holds on the first frame, where no earlier frame exists to measure from, and must no longer hold
// on the second.
TEST_F(ProbeSession, FirstFrameCountsOneWithTheWholeTimeAsItsStep) {
    session->SetParameter(ProbeView, ViewClock);
    const Rgba8 first = Shown();
    EXPECT_EQ(first.r, 1);
    EXPECT_EQ(first.g, 255) << "deltaTime equals time on the first frame";
    const Rgba8 second = Shown();
    EXPECT_EQ(second.r, 2);
    EXPECT_EQ(second.g, 0);
}

// Both parameters are set to 1 once, then two frames are drawn. Blue follows the trigger and falls
// back to 0 in the second frame; alpha follows the event and stays at 255.
TEST_F(ProbeSession, TriggerIsSeenInExactlyOneFrameAndAnEventStays) {
    session->SetParameter(ProbeView, ViewClock);
    session->SetParameter(ProbeFire, 1.0f);
    session->SetParameter(ProbeHeld, 1.0f);
    const Rgba8 fired = Shown();
    EXPECT_EQ(fired.b, 255);
    EXPECT_EQ(fired.a, 255);
    const Rgba8 after = Shown();
    EXPECT_EQ(after.b, 0);
    EXPECT_EQ(after.a, 255);
    // Sending 1 again fires the trigger a second time, with no 0 sent in between.
    session->SetParameter(ProbeFire, 1.0f);
    EXPECT_EQ(Shown().b, 255);
}

TEST_F(ProbeSession, HsbaGroupArrivesAsRedGreenBlueAndAlpha) {
    struct Case {
        const char* what;
        float hue, saturation, brightness, alpha;
        Rgba8 expected;
    };
    // Hue is a full turn from 0 to 1, so both ends give red and a third gives green. The grey row
    // has saturation 0, which must make its hue of 0.7 irrelevant: the three colours all equal the
    // brightness, 0.5.
    const Case cases[] = {
        {"hue one is red", 1.0f, 1.0f, 1.0f, 0.5f, {255, 0, 0, 128}},
        {"hue zero is red", 0.0f, 1.0f, 1.0f, 0.5f, {255, 0, 0, 128}},
        {"green", 1.0f / 3.0f, 1.0f, 1.0f, 1.0f, {0, 255, 0, 255}},
        {"grey", 0.7f, 0.0f, 0.5f, 1.0f, {128, 128, 128, 255}},
    };
    session->SetParameter(ProbeView, ViewTint);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session->SetParameter(ProbeTint, c.hue);
        // All four members are set in each case, because the session keeps its parameters from one
        // case to the next.
        session->SetParameter(ProbeTintSaturation, c.saturation);
        session->SetParameter(ProbeTintBrightness, c.brightness);
        session->SetParameter(ProbeTintAlpha, c.alpha);
        // 0.5 lands between two steps.
        EXPECT_TRUE(testsupport::ImagesMatch(Image(1, 1, Shown()), Image(1, 1, c.expected),
                                             {1, 1.0}, "tint"));
    }
}

// The host view puts width, height and the two beat values into red, green, blue and alpha: a 4x4
// viewport with beat 120 and 0.5 shows as 4, 4, 120, 128.
TEST_F(ProbeSession, ViewportAndBeatReachTheBuiltinUniforms) {
    session->SetParameter(ProbeView, ViewHost);
    const BeatInfoStruct beat{120.0f, 0.5f};
    EXPECT_EQ(session->Call(FF_SET_BEATINFO, &beat), FF_SUCCESS);
    EXPECT_TRUE(testsupport::ImagesMatch(Image(1, 1, Shown()), Image(1, 1, Rgba8{4, 4, 120, 128}),
                                         {1, 1.0}, "host values"));

    // Width and height differ here, so swapped uniforms would show, which the square 4x4
    // framebuffer cannot reveal.
    headless::HostFramebuffer wider = headless::HostFramebuffer::Create(12, 6);
    const FFGLViewportStruct resized = wider.Viewport();
    EXPECT_EQ(session->Call(FF_RESIZE, &resized), FF_SUCCESS);
    wider.Clear(Unpainted);
    EXPECT_EQ(session->ProcessFrame({&input}, wider), FF_SUCCESS);
    // Column 5 lies outside the old 4x4 area, so the pixel would still be Unpainted if drawing had
    // kept to that size. The beat is not sent again and must survive the resize.
    EXPECT_TRUE(testsupport::ImagesMatch(Image(1, 1, wider.ReadViewportPixels().Pixel(5, 3)),
                                         Image(1, 1, Rgba8{12, 6, 120, 128}), {1, 1.0}, "resized"));
    wider.Release();
}

// The exception must come back to the host as FF_FAIL. The check of the GL state is left to
// TearDown, which reports the changes recorded during the failed frame as well.
TEST_F(ProbeSession, ExceptionDuringAFrameFailsItAndLeavesTheHostStateAlone) {
    session->SetParameter(ProbeView, ViewClock);
    session->SetParameter(ProbeThrow, 1.0f);
    Frame(*session, {&input}, framebuffer, FF_FAIL);
    session->SetParameter(ProbeThrow, 0.0f);
    // The failed frame was number 1, so the next one shows 2.
    EXPECT_EQ(Shown().r, 2) << "the failed frame still counted";
}

// Two instances of one library live side by side. Drawing with the second after the first has gone
// shows that deleting one takes away nothing the other still needs.
TEST_F(ToolkitPluginGLTest, InstancesShareAProgramAndOutliveEachOther) {
    const headless::PluginLibrary library = Load(ScaleEffectName);
    const Image picture = Gradient(8, 4);
    headless::InputTexture input = headless::InputTexture::Create(picture);
    headless::HostFramebuffer framebuffer = headless::HostFramebuffer::Create(8, 4);
    headless::PluginSession first =
        headless::PluginSession::Instantiate(library, ViewportOf(framebuffer));
    headless::PluginSession second =
        headless::PluginSession::Instantiate(library, ViewportOf(framebuffer));

    // Gain 1: the output is the input.
    EXPECT_TRUE(
        testsupport::ImagesMatch(Frame(first, {&input}, framebuffer), picture, {1, 0.5}, "first"));
    EXPECT_TRUE(testsupport::ImagesMatch(Frame(second, {&input}, framebuffer), picture, {1, 0.5},
                                         "second"));
    EXPECT_EQ(first.Deinstantiate(), FF_SUCCESS);
    EXPECT_TRUE(testsupport::ImagesMatch(Frame(second, {&input}, framebuffer), picture, {1, 0.5},
                                         "second alone"));
    EXPECT_EQ(second.Deinstantiate(), FF_SUCCESS);
    ExpectHostStateKept(first);
    ExpectHostStateKept(second);
    input.Release();
    framebuffer.Release();
}

// GL object names mean something only in the context, or group of sharing contexts, that made
// them. An instance made in a second context must therefore get a program of its own, although the
// library, and any static data in it, is the same.
TEST_F(ToolkitPluginGLTest, InstanceInAnotherContextBuildsAndDrawsThere) {
    const headless::PluginLibrary library = Load(ScaleEffectName);
    const Image picture = Gradient(8, 4);
    headless::InputTexture input = headless::InputTexture::Create(picture);
    headless::HostFramebuffer framebuffer = headless::HostFramebuffer::Create(8, 4);
    headless::PluginSession here =
        headless::PluginSession::Instantiate(library, ViewportOf(framebuffer));
    EXPECT_TRUE(
        testsupport::ImagesMatch(Frame(here, {&input}, framebuffer), picture, {1, 0.5}, "here"));

    headless::GLContext other = headless::GLContext::Create();
    {
        headless::InputTexture otherInput = headless::InputTexture::Create(picture);
        headless::HostFramebuffer otherFramebuffer = headless::HostFramebuffer::Create(8, 4);
        headless::PluginSession there =
            headless::PluginSession::Instantiate(library, ViewportOf(otherFramebuffer));
        EXPECT_TRUE(testsupport::ImagesMatch(Frame(there, {&otherInput}, otherFramebuffer), picture,
                                             {1, 0.5}, "there"));
        // The instance and its GL objects go while the other context still exists; the context
        // itself is released after the block.
        EXPECT_EQ(there.Deinstantiate(), FF_SUCCESS);
        ExpectHostStateKept(there);
        otherInput.Release();
        otherFramebuffer.Release();
    }
    // These messages belong to the second context and have to be read before it is released.
    for (const headless::DebugMessage& message : other.DebugMessages().Errors())
        ADD_FAILURE() << "GL debug message in the other context: " << headless::Describe(message);
    other.Release();
    // The other context is gone, so the fixture's own must be current again before the first
    // instance draws or any object of this context is released.
    Context().MakeCurrent();

    // Shows that the first instance still has its program after the one in the other context was
    // deleted.
    EXPECT_TRUE(testsupport::ImagesMatch(Frame(here, {&input}, framebuffer), picture, {1, 0.5},
                                         "here again"));
    EXPECT_EQ(here.Deinstantiate(), FF_SUCCESS);
    ExpectHostStateKept(here);
    input.Release();
    framebuffer.Release();
}

TEST_F(ToolkitPluginGLTest, BodyThatDoesNotCompileFailsInstantiationCleanly) {
    const headless::PluginLibrary library = Load(BrokenEffectName);
    headless::HostFramebuffer framebuffer = headless::HostFramebuffer::Create(4, 4);
    // Binds a framebuffer other than 0 before the snapshot, so that an instantiation which reset
    // the binding would show up as a difference.
    framebuffer.Bind();
    const headless::GLStateSnapshot before = headless::GLStateSnapshot::Capture();

    ::testing::internal::CaptureStdout();
    // Calls the library directly, because the expected result is a null instance and there is no
    // session to run. Standard output is captured around this one call.
    void* instance = library.Instantiate(ViewportOf(framebuffer));
    const std::string output = ::testing::internal::GetCapturedStdout();

    EXPECT_EQ(instance, nullptr);
    // With a start position of 0, rfind can match only at the beginning, so this tests that the
    // output starts with the prefix.
    EXPECT_EQ(output.rfind("Fragment Shader error: ", 0), 0u) << output;
    EXPECT_NE(output.find("error"), std::string::npos);
    for (const std::string& difference :
         headless::DescribeDifferences(before, headless::GLStateSnapshot::Capture()))
        ADD_FAILURE() << "host GL state changed: " << difference;
    // The driver reports the syntax error through its shader compiler; nothing else may come.
    for (const headless::DebugMessage& message : DebugMessages().Errors())
        EXPECT_EQ(message.source, static_cast<GLenum>(GL_DEBUG_SOURCE_SHADER_COMPILER))
            << headless::Describe(message);
    // The compile errors were expected and checked above; left in place, they would count against
    // the test when the fixture looks for GL errors.
    DebugMessages().Clear();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    framebuffer.Release();
}

TEST_F(ToolkitPluginGLTest, SourceDrawsKnownSnippetValuesWithoutInputs) {
    const headless::PluginLibrary library = Load(SnippetSourceName);
    headless::HostFramebuffer framebuffer = headless::HostFramebuffer::Create(4, 4);
    headless::PluginSession session =
        headless::PluginSession::Instantiate(library, ViewportOf(framebuffer));

    // random(uvec2(3, 5)) and random3 of the right half's input, computed the way the snippet
    // does; the inputs are large enough for every shift to matter.
    const uint32_t k = 1103515245u;
    // Here (3 >> 1) ^ 5 = 1 ^ 5 = 4, and on the next line (5 >> 1) ^ 3 = 2 ^ 3 = 1, each times k.
    // Unsigned products wrap modulo 2^32 in C++ just as they do for GLSL uints.
    const uint32_t qx = k * ((3u >> 1) ^ 5u);
    const uint32_t qy = k * ((5u >> 1) ^ 3u);
    const uint32_t n = k * (qx ^ (qy >> 3));
    // The conversion to float comes first, to lose the same low bits a GLSL float would. Dividing
    // by the largest 32-bit value brings the result into 0 to 1.
    const double hashed = static_cast<float>(n) / 4294967295.0;
    uint32_t x[3] = {305419896u, 2596069104u, 19088743u};
    for (int round = 0; round < 3; ++round) {
        // Copied before the inner loop, so that all three values mix with their neighbours from
        // the start of the round. Without the copy, x[2] would use an x[0] that had already
        // changed.
        const uint32_t rotated[3] = {x[1], x[2], x[0]};
        for (int i = 0; i < 3; ++i)
            x[i] = ((x[i] >> 8) ^ rotated[i]) * k;
    }
    const auto unit = [](uint32_t value) {
        return static_cast<float>(value) / 4294967295.0;
    };
    // Left: map(0.25, 0, 0.5) = 0.5; map(3, 2, 4, 10, 20) / 20 = 0.75; map(vec2(5), 0, 4) clamps
    // to 1. Right: map(vec2(1, 3), 0, 4, 0, 1).y = 0.75.
    const Rgba8 left{ToChannel(hashed), ToChannel(0.5), ToChannel(0.75), 255};
    const Rgba8 right{ToChannel(unit(x[0])), ToChannel(unit(x[1])), ToChannel(unit(x[2])),
                      ToChannel(0.75)};
    const Image expected =
        ImageOf(4, 4, [&](uint32_t column, uint32_t) { return column < 2 ? left : right; });
    // The hashes go through a float conversion on the GPU; 0.5 lands between two steps.
    EXPECT_TRUE(
        testsupport::ImagesMatch(Frame(session, {}, framebuffer), expected, {1, 1.0}, "snippets"));
    session.Deinstantiate();
    ExpectHostStateKept(session);
    framebuffer.Release();
}

TEST_F(ToolkitPluginGLTest, MixerBlendsBothInputsAndNeedsTwo) {
    const headless::PluginLibrary library = Load(BlendMixerName);
    // Pictures smaller than their textures: the margins are transparent black and must not show.
    headless::InputTexture destination =
        headless::InputTexture::Create(Solid(8, 4, Rgba8{200, 40, 0, 255}), 16, 8);
    headless::InputTexture source =
        headless::InputTexture::Create(Solid(8, 4, Rgba8{0, 120, 240, 255}), 8, 16);
    headless::HostFramebuffer framebuffer = headless::HostFramebuffer::Create(8, 4);
    headless::PluginSession session =
        headless::PluginSession::Instantiate(library, ViewportOf(framebuffer));

    // A mixer with one of its two inputs must fail and leave the framebuffer as it was cleared.
    // The same session then has to draw properly once both are given.
    EXPECT_TRUE(testsupport::ImagesMatch(Frame(session, {&destination}, framebuffer, FF_FAIL),
                                         Solid(8, 4, Unpainted), {0, 0.0}, "one input"));
    session.SetParameter(BlendMix, 0.25f);
    // 0.75 * destination + 0.25 * source
    const Rgba8 expected{150, 60, 60, 255};
    EXPECT_TRUE(testsupport::ImagesMatch(Frame(session, {&destination, &source}, framebuffer),
                                         Solid(8, 4, expected), {1, 0.5}, "blend"));
    session.Deinstantiate();
    ExpectHostStateKept(session);
    destination.Release();
    source.Release();
    framebuffer.Release();
}

} // namespace
} // namespace toolkittest
