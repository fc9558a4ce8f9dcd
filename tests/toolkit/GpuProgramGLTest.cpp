// Building, sharing and releasing programs, their error log and their uniform setters.
#include "GpuProgram.h"

#include "SharedGLContext.h"
#include "ToolkitGLTest.h"
#include "ToolkitTestGlsl.h"

#include <string>
#include <vector>

namespace toolkittest {
namespace {

using ffglex::GpuProgram;

// Gives each test a 4 by 4 target and a quad to draw with, so that a program is judged by the
// pixels it produces and not only by its id.
class GpuProgramGLTest : public ToolkitGLTest {
protected:
    void SetUp() override {
        // The base comes first because creating GL objects needs the current context.
        ToolkitGLTest::SetUp();
        ASSERT_TRUE(target.Create(4, 4, GL_RGBA8));
        ASSERT_TRUE(quad.Initialise(false));
    }

    void TearDown() override {
        // The members outlive TearDown, and an owner destroyed while it still holds GL objects
        // counts as a failure. They are therefore released here, before the base class finishes.
        target.Release();
        quad.Release();
        ToolkitGLTest::TearDown();
    }

    // Whether the program draws the uv gradient over the target.
    ::testing::AssertionResult DrawsUV(GpuProgram& program) {
        // Pixel centres lie at (x + 0.5) / 4, that is 0.125, 0.375, 0.625 and 0.875, or 32, 96,
        // 159 and 223 as channel values.
        const headless::Image expected = ImageOf(4, 4, [](uint32_t x, uint32_t y) {
            return headless::Rgba8{ToChannel((x + 0.5) / 4), ToChannel((y + 0.5) / 4), 0, 255};
        });
        // Interpolated coordinates land within one step of the exact centres.
        return testsupport::ImagesMatch(DrawInto(target, program, quad), expected, {1, 0.5}, "uv");
    }

    ffglex::OffscreenTarget target;
    ffglex::ScreenQuad quad;
};

TEST_F(GpuProgramGLTest, IdenticalBuildsShareOneProgramUntilTheLastRelease) {
    GpuProgram first;
    GpuProgram second;
    ASSERT_TRUE(first.Build(glsl::plain_vertex, glsl::uv_fragment));
    ASSERT_TRUE(second.Build(glsl::plain_vertex, glsl::uv_fragment));
    // Kept aside because the objects report 0 once released, while glIsProgram needs the old name.
    const GLuint shared = first.ProgramId();
    EXPECT_NE(shared, 0u);
    EXPECT_EQ(second.ProgramId(), shared);

    first.Release();
    EXPECT_EQ(first.ProgramId(), 0u);
    // The first release gives back only its share; the object must survive and still draw for the
    // second owner.
    EXPECT_EQ(glIsProgram(shared), GL_TRUE);
    EXPECT_TRUE(DrawsUV(second));

    second.Release();
    // GL keeps a deleted program's name valid while that program is in use, so this also depends
    // on the draw above having left it unbound.
    EXPECT_EQ(glIsProgram(shared), GL_FALSE);
}

TEST_F(GpuProgramGLTest, DifferentSourcesBuildDifferentPrograms) {
    GpuProgram uv;
    GpuProgram colour;
    ASSERT_TRUE(uv.Build(glsl::plain_vertex, glsl::uv_fragment));
    ASSERT_TRUE(colour.Build(glsl::plain_vertex, glsl::colour_fragment));
    EXPECT_NE(uv.ProgramId(), colour.ProgramId());
    uv.Release();
    colour.Release();
}

TEST_F(GpuProgramGLTest, AnotherContextCompilesItsOwnProgram) {
    // This program stays held throughout, so its entry is still there to be found, wrongly, when
    // the other context builds the same sources.
    GpuProgram inShared;
    ASSERT_TRUE(inShared.Build(glsl::plain_vertex, glsl::uv_fragment));
    const GLuint sharedName = inShared.ProgramId();

    // The new context is current from here on, and every GL call goes to it until MakeCurrent
    // below.
    headless::GLContext other = headless::GLContext::Create();
    // Occupy the same name in the other context with an unrelated program, so that a lookup that
    // ignored the context would find a live program there and hand it out.
    std::vector<GLuint> fillers;
    // Program names count up separately in each context. If the shared one is 3, this creates 1, 2
    // and 3 here. The assertion after the loop stops the test if the driver skipped that name, as
    // the check would then prove nothing.
    while (fillers.empty() || fillers.back() < sharedName)
        fillers.push_back(glCreateProgram());
    ASSERT_EQ(fillers.back(), sharedName) << "names are not handed out in order";

    GpuProgram inOther;
    ffglex::OffscreenTarget otherTarget;
    ffglex::ScreenQuad otherQuad;
    ASSERT_TRUE(inOther.Build(glsl::plain_vertex, glsl::uv_fragment));
    // The name is taken by a filler here, so getting it back would mean the other context's
    // program was handed out.
    EXPECT_NE(inOther.ProgramId(), sharedName);
    ASSERT_TRUE(otherTarget.Create(4, 4, GL_RGBA8));
    ASSERT_TRUE(otherQuad.Initialise(false));
    const headless::Image drawn = DrawInto(otherTarget, inOther, otherQuad);
    // The top right centre is 3.5 / 4 = 0.875, so red and green are 223; this comparison is exact.
    EXPECT_EQ(drawn.Pixel(3, 3), (headless::Rgba8{ToChannel(3.5 / 4), ToChannel(3.5 / 4), 0, 255}));
    // Names mean something only in their own context, so everything made here is released while it
    // is still current.
    inOther.Release();
    otherTarget.Release();
    otherQuad.Release();
    for (GLuint filler : fillers)
        glDeleteProgram(filler);
    // The fixture looks only at the shared context's messages, so these are checked here, before
    // the context goes.
    for (const headless::DebugMessage& message : other.DebugMessages().Errors())
        ADD_FAILURE() << "GL debug message in the other context: " << headless::Describe(message);
    other.Release();

    Context().MakeCurrent();
    // The same number was in use in both contexts; the deletions over there must not have reached
    // this program.
    EXPECT_EQ(glIsProgram(sharedName), GL_TRUE);
    EXPECT_TRUE(DrawsUV(inShared));
    inShared.Release();
}

TEST_F(GpuProgramGLTest, RefusedSourcesKeepTheProgramInPlace) {
    GpuProgram program;
    ASSERT_TRUE(program.Build(glsl::plain_vertex, glsl::uv_fragment));
    const GLuint built = program.ProgramId();
    // A refused source is turned down before the old program is given up. A source that fails to
    // compile or link behaves differently and leaves the object with no program, as the next test
    // shows.
    EXPECT_FALSE(program.Build(glsl::plain_vertex, ""));
    EXPECT_FALSE(program.Build("", glsl::uv_fragment));
    EXPECT_EQ(program.ProgramId(), built);
    EXPECT_TRUE(DrawsUV(program));
    program.Release();
}

// One way for a build to fail. The prefix is the start of the line expected on standard output.
struct FailureCase {
    const char* what;
    std::string_view vertex;
    std::string_view geometry;
    std::string_view fragment;
    const char* prefix;
};

TEST_F(GpuProgramGLTest, FailuresAreLoggedWithTheirStageAndLeaveNoProgram) {
    // Link errors have no prefix of their own: they are logged under the fragment shader's.
    const FailureCase cases[] = {
        {"vertex", glsl::broken_vertex, "", glsl::uv_fragment, "Vertex Shader error: "},
        {"geometry", glsl::plain_vertex, glsl::broken_geometry, glsl::uv_fragment,
         "Geometry Shader error: "},
        {"fragment", glsl::plain_vertex, "", glsl::broken_body, "Fragment Shader error: "},
        {"link", glsl::plain_vertex, "", glsl::mismatched_fragment, "Fragment Shader error: "},
    };
    GpuProgram survivor;
    ASSERT_TRUE(survivor.Build(glsl::plain_vertex, glsl::uv_fragment));
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A program that shared the survivor's object gives its share back when rebuilt.
        GpuProgram program;
        // Built before the capture starts, so that the captured text comes from the failing build
        // alone.
        ASSERT_TRUE(program.Build(glsl::plain_vertex, glsl::uv_fragment));
        ::testing::internal::CaptureStdout();
        const bool built = program.Build(c.vertex, c.geometry, c.fragment);
        const std::string output = ::testing::internal::GetCapturedStdout();
        EXPECT_FALSE(built);
        // The failed rebuild drops the earlier program too, so nothing is held when the object is
        // destroyed at the end of the pass.
        EXPECT_EQ(program.ProgramId(), 0u);
        // rfind with position 0 can match only at the very start, which makes this a test for the
        // prefix.
        EXPECT_EQ(output.rfind(c.prefix, 0), 0u) << output;
        // The extra 1 is the line break, so at least one character of the driver's message must be
        // present.
        EXPECT_GT(output.size(), std::string(c.prefix).size() + 1) << "no compiler message";
        EXPECT_EQ(output.back(), '\n');
        // The expected compiler errors are cleared in each pass, or the fixture would fail the
        // test for them at the end.
        AcceptShaderCompilerMessages();
    }
    // Four failed rebuilds each gave back one share of this program; one too many would have
    // deleted it.
    EXPECT_TRUE(DrawsUV(survivor));
    survivor.Release();
}

// The build a driver may finish on its own threads: polled until it answers, it gives what Build
// gives, shares with identical programs, and fails with the same log.
TEST_F(GpuProgramGLTest, BackgroundBuildEndsLikeABuild) {
    const auto poll = [](GpuProgram& program) {
        ffglex::BuildProgress progress = program.PollBuild();
        // The limit keeps a driver that never finishes from hanging the run: the result is then
        // still Pending, and the caller's assertion fails.
        for (int polls = 0; progress == ffglex::BuildProgress::Pending && polls < 1000; ++polls)
            progress = program.PollBuild();
        return progress;
    };
    // Released while still building: nothing is left to poll.
    GpuProgram abandoned;
    abandoned.BeginBuild(glsl::plain_vertex, glsl::uv_fragment);
    abandoned.Release();
    EXPECT_EQ(abandoned.PollBuild(), ffglex::BuildProgress::Failed);

    GpuProgram built;
    ASSERT_TRUE(built.Build(glsl::plain_vertex, glsl::uv_fragment));
    GpuProgram background;
    background.BeginBuild(glsl::plain_vertex, glsl::uv_fragment);
    ASSERT_EQ(poll(background), ffglex::BuildProgress::Ready);
    // Sharing also works between the two ways of building.
    EXPECT_EQ(background.ProgramId(), built.ProgramId());
    built.Release();
    // The background build holds a full share, so the program outlives the owner that compiled it.
    EXPECT_TRUE(DrawsUV(background));
    // Alone now: a new background build links a program of its own.
    GpuProgram second;
    second.BeginBuild(glsl::plain_vertex, glsl::colour_fragment);
    // No id is given out before polling has answered Ready.
    EXPECT_EQ(second.ProgramId(), 0u);
    ASSERT_EQ(poll(second), ffglex::BuildProgress::Ready);
    EXPECT_NE(second.ProgramId(), 0u);
    EXPECT_NE(second.ProgramId(), background.ProgramId());

    ::testing::internal::CaptureStdout();
    // The capture covers both the start and the polling, so the log is caught whichever of them
    // writes it.
    GpuProgram broken;
    broken.BeginBuild(glsl::plain_vertex, glsl::broken_body);
    const ffglex::BuildProgress progress = poll(broken);
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(progress, ffglex::BuildProgress::Failed);
    EXPECT_EQ(broken.ProgramId(), 0u);
    EXPECT_EQ(output.rfind("Fragment Shader error: ", 0), 0u) << output;
    // Failure is a lasting answer, and asking again does not restart the build.
    EXPECT_EQ(broken.PollBuild(), ffglex::BuildProgress::Failed);
    AcceptShaderCompilerMessages();
    background.Release();
    second.Release();
}

TEST_F(GpuProgramGLTest, LongLinkLogIsCutToItsFirst1023Characters) {
    // The two stages declare one uniform with different types; the driver's message names it, so
    // a long name makes a log longer than the line keeps.
    const std::string name(2000, 'u');
    // Each stage is valid by itself, so both compile and the clash between float and vec2 shows up
    // only at the link.
    const std::string vertex = "#version 410 core\nuniform float " + name +
                               ";\nvoid main()\n{\n    gl_Position = vec4(" + name + ");\n}\n";
    const std::string fragment = "#version 410 core\nuniform vec2 " + name +
                                 ";\nout vec4 fragColor;\nvoid main()\n{\n    fragColor = vec4(" +
                                 name + ", 0.0, 1.0);\n}\n";
    GpuProgram program;
    ::testing::internal::CaptureStdout();
    const bool built = program.Build(vertex, fragment);
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(built);
    const std::string prefix = "Fragment Shader error: ";
    ASSERT_EQ(output.rfind(prefix, 0), 0u) << output;
    // The log may be cut in the middle of the name, so only its first 100 characters are looked
    // for.
    EXPECT_NE(output.find(name.substr(0, 100)), std::string::npos) << output;
    // The prefix has 23 characters, so the whole line is 23 + 1023 + 1 = 1047 long.
    EXPECT_EQ(output.size(), prefix.size() + 1023 + 1) << "prefix, 1023 characters, line break";
    AcceptShaderCompilerMessages();
}

TEST_F(GpuProgramGLTest, UniformSettersReachTheProgramInUse) {
    GpuProgram program;
    ASSERT_TRUE(program.Build(glsl::plain_vertex, glsl::colour_fragment));
    // The setters run as part of the draw; each value below adds its own share to the result, so a
    // setter that did nothing would change a channel.
    const headless::Image drawn = DrawInto(target, program, quad, [](GpuProgram& p) {
        p.SetUniform4f("colour", 0.2f, 0.4f, 0.1f, 0.5f);
        p.SetUniform1f("scale", 2.0f);
        p.SetUniform3f("tint", 0.1f, 0.0f, 0.25f);
        p.SetUniform1i("steps", 51);
        p.SetUniform2f("offset", 0.0f, 0.05f);
        // GL ignores a value sent to location -1, so an unknown name must pass without an error
        // message.
        p.SetUniform1f("notInTheProgram", 1.0f);
    });
    // colour * scale + (tint, steps / 255) + (offset, 0, 0)
    const headless::Rgba8 expected{ToChannel(0.5), ToChannel(0.85), ToChannel(0.45),
                                   ToChannel(1.0 + 51.0 / 255.0)};
    EXPECT_TRUE(testsupport::ImagesMatch(
        drawn, ImageOf(4, 4, [&](uint32_t, uint32_t) { return expected; }), {1, 1.0}, "uniforms"));
    EXPECT_EQ(program.UniformLocation("notInTheProgram"), -1);
    EXPECT_GE(program.UniformLocation("colour"), 0);
    program.Release();
    // Locations belong to a program, so none may be answered from memory after the release.
    EXPECT_EQ(program.UniformLocation("colour"), -1);
}

TEST_F(GpuProgramGLTest, MovingHandsTheProgramOver) {
    GpuProgram original;
    ASSERT_TRUE(original.Build(glsl::plain_vertex, glsl::uv_fragment));
    const GLuint built = original.ProgramId();
    GpuProgram moved(std::move(original));
    EXPECT_EQ(original.ProgramId(), 0u);
    EXPECT_EQ(moved.ProgramId(), built);
    EXPECT_TRUE(DrawsUV(moved));
    // Releasing the emptied source must not give back the share that the new owner now holds.
    original.Release();
    EXPECT_EQ(glIsProgram(built), GL_TRUE);
    moved.Release();
    EXPECT_EQ(glIsProgram(built), GL_FALSE);
}

} // namespace
} // namespace toolkittest
