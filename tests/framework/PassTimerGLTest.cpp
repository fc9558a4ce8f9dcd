// The pass timer on a real context: one line every 30 frames with the eight stages in frame order,
// the stages that never started at exactly zero, and nothing at all while it is off. Its query
// objects belong to the context for good, as they do in a host.
#include "GLTest.h"
#include "OffscreenTarget.h"
#include "ScopedBindings.h"
#include "perf/PassTimer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

using fx::PassStage;

// Some GPU work for a stage.
void Clear(const ffglex::OffscreenTarget& target) {
    ffglex::ScopedFramebufferUse use(target.Framebuffer(),
                                     ffglex::ScopedFramebufferUse::RestorePrevious);
    const GLfloat colour[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    glClearBufferfv(GL_COLOR, 0, colour);
}

class PassTimerGLTest : public testsupport::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        ASSERT_NE(out, nullptr);
        ASSERT_TRUE(target.Create(32, 32, GL_RGBA8));
    }

    void TearDown() override {
        target.Release();
        std::fclose(out);
        GLTest::TearDown();
    }

    std::vector<std::string> WrittenLines() {
        std::fflush(out);
        std::rewind(out);
        std::string text;
        char buffer[512];
        while (const size_t read = std::fread(buffer, 1, sizeof buffer, out))
            text.append(buffer, read);
        std::vector<std::string> lines;
        std::istringstream stream(text);
        for (std::string line; std::getline(stream, line);)
            lines.push_back(line);
        return lines;
    }

    // A frame in which stab, fields and main do work and blit runs every other frame; hist,
    // pre, state and debris never start.
    void Frame(fx::PassTimer& timer, int number) {
        timer.Begin(PassStage::Stab);
        Clear(target);
        timer.Begin(PassStage::Fields);
        Clear(target);
        if (number % 2 == 0) {
            timer.Begin(PassStage::Blit);
            Clear(target);
        }
        timer.Begin(PassStage::Main);
        Clear(target);
        timer.FrameEnd();
    }

    std::FILE* out = std::tmpfile();
    ffglex::OffscreenTarget target;
};

TEST_F(PassTimerGLTest, WritesOneLineEvery30FramesWithTheStagesInFrameOrder) {
    fx::PassTimer timer(true, out);
    for (int frame = 0; frame < 29; ++frame)
        Frame(timer, frame);
    EXPECT_TRUE(WrittenLines().empty());
    for (int frame = 29; frame < 60; ++frame)
        Frame(timer, frame);

    const std::vector<std::string> lines = WrittenLines();
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        double ms[8] = {};
        char end = '\0';
        const int read = std::sscanf(
            line.c_str(),
            "passes ms: stab %lf fields %lf hist %lf pre %lf state %lf main %lf blit %lf debris "
            "%lf%c",
            &ms[0], &ms[1], &ms[2], &ms[3], &ms[4], &ms[5], &ms[6], &ms[7], &end);
        EXPECT_EQ(read, 8) << "eight values and nothing after them";
        for (double value : ms)
            EXPECT_GE(value, 0.0);
        // Stages that never started count as zero, to the printed digit.
        for (const char* idle : {"hist 0.000 ", "pre 0.000 ", "state 0.000 ", "debris 0.000"})
            EXPECT_NE(line.find(idle), std::string::npos) << idle;
    }
}

TEST_F(PassTimerGLTest, WritesNothingWhileOff) {
    fx::PassTimer timer(false, out);
    for (int frame = 0; frame < 60; ++frame)
        Frame(timer, frame);
    EXPECT_TRUE(WrittenLines().empty());
}

} // namespace
