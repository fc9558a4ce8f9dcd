// The physics pass computes the body's field and the spring's state in one draw into both
// targets. Drawn as two single-target draws of its two stages instead, it must give the same
// texels to the bit: the one-draw form only saves the second run of the flow estimate.
#include "GLTest.h"
#include "ScopedBindings.h"
#include "ScreenQuad.h"
#include "fields/PhysicsPasses.h"
#include "passes/PassDraw.h"
#include "passes/PassPrograms.h"
#include "targets/FieldTargets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

constexpr int Width = 48;
constexpr int Height = 32;
constexpr float Step = 1.0f / 50.0f;
constexpr float Inertia = 1.7f;

using TexelFunction = std::function<std::array<float, 4>(double u, double v)>;

void Fill(const ffglex::OffscreenTarget& target, const TexelFunction& at) {
    std::vector<float> texels;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            for (float channel : at((x + 0.5) / Width, (y + 0.5) / Height))
                texels.push_back(channel);
    ffglex::Scoped2DTextureBinding binding(target.ColourTexture());
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, Width, Height, GL_RGBA, GL_FLOAT, texels.data());
}

std::vector<float> Read(const ffglex::OffscreenTarget& target) {
    std::vector<float> texels(static_cast<size_t>(Width) * Height * 4);
    ffglex::ScopedFramebufferUse use(target.Framebuffer(),
                                     ffglex::ScopedFramebufferUse::RestorePrevious);
    glReadPixels(0, 0, Width, Height, GL_RGBA, GL_FLOAT, texels.data());
    return texels;
}

class PhysicsOneDrawGLTest : public testsupport::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        ASSERT_TRUE(programs.BuildForFrames(fx::FrameProgramChoice{}));
        ASSERT_TRUE(quad.Initialise(false));
        ASSERT_EQ(fields.Ensure(Width, Height, false, false), fx::FieldTargets::Outcome::Remade);
        // Past the warm-up, so that every term of the step counts.
        for (int frame = 0; frame < fx::PingPong::WarmupFrames; ++frame)
            fields.physics.cursor.CountDown();

        // A soft body with texture inside, its signal of the frame before shifted to the left,
        // and a spring already moving: flow, neighbours, drag and spring all have work.
        const auto blob = [](double u, double v, double shift) {
            const double d = std::hypot(u - 0.5 - shift, v - 0.5);
            return static_cast<float>(std::exp(-d * d * 40.0));
        };
        Fill(fields.maskField.Newest(), [&](double u, double v) {
            const float body = blob(u, v, 0.0);
            return std::array<float, 4>{body, body, body * 0.8f,
                                        0.3f + 0.2f * static_cast<float>(std::sin(u * 25.0))};
        });
        Fill(fields.physics.NewestField(), [](double u, double v) {
            return std::array<float, 4>{static_cast<float>(0.4 * u), static_cast<float>(-0.2 * v),
                                        static_cast<float>(0.01 * std::sin(v * 9.0)), -0.004f};
        });
        Fill(fields.maskField.Next(), [&](double u, double v) {
            const float before = blob(u, v, 0.04);
            return std::array<float, 4>{before, before, before * 0.8f,
                                        0.3f + 0.2f * static_cast<float>(std::sin(u * 25.0 + 0.3))};
        });
        Fill(fields.physics.NewestVelocity(), [&](double u, double) {
            return std::array<float, 4>{0.05f, static_cast<float>(-0.03 * u), 0.3f, -0.1f};
        });
    }

    void TearDown() override {
        programs.Release();
        quad.Release();
        fields.Release();
        GLTest::TearDown();
    }

    // One stage of the pass into a target of its own, as two draws would compute it.
    void DrawStage(const ffglex::OffscreenTarget& into, float stage) {
        const fx::PassContext context{quad, ffglex::FramebufferBindings::Current()};
        fx::MakeMaskFieldMipmaps(fields);
        const GLuint mipmaps = fields.mipmapSampler.SamplerId();
        fx::DrawPass(context, into, programs.physics,
                     {{{"fieldTex", 0}, fields.maskField.Newest().ColourTexture()},
                      {{"physTex", 1}, fields.physics.NewestField().ColourTexture()},
                      {{"physVTex", 2}, fields.physics.NewestVelocity().ColourTexture()},
                      {{"fieldBeforeTex", 3}, fields.maskField.Next().ColourTexture()},
                      {{"fieldLevels", 4}, fields.maskField.Newest().ColourTexture(), mipmaps},
                      {{"fieldBeforeLevels", 5}, fields.maskField.Next().ColourTexture(), mipmaps}},
                     [&](ffglex::GpuProgram& program) {
                         program.SetUniform2f("fieldTexel", 1.0f / Width, 1.0f / Height);
                         program.SetUniform1f("dt", Step);
                         program.SetUniform1f("warm", 1.0f);
                         program.SetUniform1f("inertia", Inertia);
                         program.SetUniform1f("stage", stage);
                     });
    }

    fx::PassPrograms programs;
    ffglex::ScreenQuad quad;
    fx::FieldTargets fields;
};

TEST_F(PhysicsOneDrawGLTest, OneDrawWritesWhatTheTwoStagesWrite) {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int next = fields.physics.cursor.Next();
    DrawStage(fields.physics.velocity[next], 0.0f);
    DrawStage(fields.physics.field[next], 1.0f);
    const std::vector<float> springByStage = Read(fields.physics.velocity[next]);
    const std::vector<float> bodyByStage = Read(fields.physics.field[next]);

    const fx::PassContext context{quad, ffglex::FramebufferBindings::Current()};
    fx::RunPhysics(context, programs, fields, Step, Inertia);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    ASSERT_EQ(fields.physics.cursor.Newest(), next);
    EXPECT_EQ(Read(fields.physics.NewestVelocity()), springByStage);
    EXPECT_EQ(Read(fields.physics.NewestField()), bodyByStage);

    // Not a trivial agreement: the step moved the body and the spring.
    size_t moving = 0;
    for (size_t i = 0; i < bodyByStage.size(); i += 4)
        moving += std::abs(bodyByStage[i]) > 0.01f && std::abs(bodyByStage[i + 2]) > 1e-4f;
    EXPECT_GT(moving, bodyByStage.size() / 16);
}

} // namespace
