// Program variants: built only for settled keys, within a budget that is never replaced, and a
// key whose build failed is never built again.
#include "StateKeepingGLTest.h"
#include "passes/ProgramVariants.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ShadeKey {
    int shade = 0;
    bool operator==(const ShadeKey& other) const { return shade == other.shade; }
};

std::string Describe(const ShadeKey& key) {
    return "shade " + std::to_string(key.shade);
}

constexpr const char* VertexSource = R"(#version 410 core
layout(location = 0) in vec2 position;
void main() { gl_Position = vec4(position, 0.0, 1.0); }
)";

// Makes Assemble return text that cannot compile. Negative, so it never meets the shades 1 to
// Capacity or 99 used elsewhere.
constexpr int BrokenShade = -1;

using Variants = fx::ProgramVariants<ShadeKey>;
using Clock = Variants::Clock;

class ProgramVariantsGLTest : public testsupport::StateKeepingGLTest {
protected:
    void SetUp() override {
        StateKeepingGLTest::SetUp();
        // The skip leaves out the test body, but googletest still runs TearDown.
        if (!fx::DriverCompilesInParallel())
            GTEST_SKIP() << "the driver cannot compile in the background";
    }

    void TearDown() override {
        // Before the base class's TearDown, so that the variants go while its set-up still stands.
        variants.Release();
        StateKeepingGLTest::TearDown();
    }

    // Each key its own text, so that no two variants share one program.
    std::string Assemble(const ShadeKey& key) {
        // Recorded before the text is chosen, so a build that will fail counts as well.
        assembled.push_back(key.shade);
        if (key.shade == BrokenShade)
            return "#version 410 core\nvoid main() { undeclared = 1.0; }\n";
        // Shade 3 writes vec4(3.0 / 16.0).
        return "#version 410 core\nout vec4 colour;\nvoid main() { colour = vec4(" +
               std::to_string(key.shade) + ".0 / 16.0); }\n";
    }

    // Holds the key from now on until its variant is ready or the frames run out; the variant
    // drawn by the last frame.
    ffglex::GpuProgram* Settle(ShadeKey key, int frames = 50) {
        ffglex::GpuProgram* drawn = nullptr;
        for (int frame = 0; frame < frames && drawn == nullptr; ++frame) {
            // Each frame moves the clock by a whole settle time, so a key held over two frames has
            // stood long enough; the remaining frames leave room for the build to finish.
            now += Variants::SettleTime;
            drawn = variants.ForFrame(key, now);
        }
        return drawn;
    }

    // Declared before variants, whose callback writes to it: members are destroyed in reverse
    // order, so the list outlives its user.
    std::vector<int> assembled;
    // Read from the real clock once; after that only the tests move it, so settling does not
    // depend on how fast they run.
    Clock::time_point now = Clock::now();
    Variants variants{fx::VariantMode::On, VertexSource, [this](const ShadeKey& key) {
                          return Assemble(key);
                      }};
};

TEST_F(ProgramVariantsGLTest, BuildsOnlyForAKeyThatHasStoodForTheSettleTime) {
    // Three keys a third of the settle time apart: a new key starts its own wait. Shade 3 arrives
    // at 3/3 and is asked for again half a settle time later, so it has stood for only 1/2
    // although 3/2 have passed in all.
    for (int shade = 1; shade <= 3; ++shade)
        EXPECT_EQ(variants.ForFrame({shade}, now += Variants::SettleTime / 3), nullptr);
    EXPECT_EQ(variants.ForFrame({3}, now += Variants::SettleTime / 2), nullptr);
    EXPECT_TRUE(assembled.empty());

    ffglex::GpuProgram* drawn = Settle({3});
    ASSERT_NE(drawn, nullptr);
    EXPECT_NE(drawn->ProgramId(), 0u);
    // Shades 1 and 2 were passed over, and shade 3 was assembled once however many frames it took.
    EXPECT_EQ(assembled, std::vector<int>{3});
}

TEST_F(ProgramVariantsGLTest, KeysBeyondTheBudgetDrawWithTheFullProgramAndNothingIsReplaced) {
    std::vector<GLuint> built;
    for (int shade = 1; shade <= static_cast<int>(Variants::Capacity); ++shade) {
        ffglex::GpuProgram* drawn = Settle({shade});
        ASSERT_NE(drawn, nullptr) << "shade " << shade;
        built.push_back(drawn->ProgramId());
    }

    // One key too many: it is held for all 50 frames and still gets nothing. The unchanged count
    // below shows that its text was not even assembled.
    EXPECT_EQ(Settle({99}), nullptr);
    EXPECT_EQ(assembled.size(), Variants::Capacity);
    // Every variant of the budget is still there, unrebuilt.
    for (int shade = 1; shade <= static_cast<int>(Variants::Capacity); ++shade) {
        ffglex::GpuProgram* drawn = Settle({shade});
        ASSERT_NE(drawn, nullptr) << "shade " << shade;
        // Shades start at 1, the vector at 0. The same program id means the same variant came
        // back.
        EXPECT_EQ(drawn->ProgramId(), built[shade - 1]);
    }
    EXPECT_EQ(assembled.size(), Variants::Capacity);
}

TEST_F(ProgramVariantsGLTest, AKeyWhoseBuildFailedIsNeverBuiltAgain) {
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(Settle({BrokenShade}), nullptr);
    ::testing::internal::GetCapturedStdout();
    AcceptShaderCompilerMessages();
    // A good key in between shows that the failure does not block others, and makes the broken key
    // come back as a changed one that settles anew.
    ASSERT_NE(Settle({1}), nullptr);
    EXPECT_EQ(Settle({BrokenShade}), nullptr);
    // One entry for the broken shade, although it was held for two full runs of frames.
    EXPECT_EQ(assembled, (std::vector<int>{BrokenShade, 1}));
}

// Needs no fixture, as nothing is compiled. Five frames a settle time apart would be enough to
// settle the key, so only the Off mode keeps the callback from running.
TEST(ProgramVariantsOff, NeverBuilds) {
    bool assembled = false;
    Variants variants{fx::VariantMode::Off, VertexSource, [&assembled](const ShadeKey&) {
                          assembled = true;
                          return std::string();
                      }};
    Clock::time_point now = Clock::now();
    for (int frame = 0; frame < 5; ++frame)
        EXPECT_EQ(variants.ForFrame({1}, now += Variants::SettleTime), nullptr);
    EXPECT_FALSE(assembled);
}

} // namespace
