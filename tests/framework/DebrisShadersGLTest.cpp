// The debris programs driven with hand-made state: one step of the simulation for chosen pieces
// in a chosen scene, and the draw pass over chosen pieces, read back as floats. The programs are
// built from the framework's own shader texts; material rows come from its table.
#include "FrameworkShaders.h"
#include "GLTest.h"
#include "GpuProgram.h"
#include "OffscreenTarget.h"
#include "ScopedBindings.h"
#include "ScreenQuad.h"
#include "TexelGrid.h"
#include "debris/Debris.h"
#include "debris/DebrisMaterials.h"
#include "debris/DebrisShaderTexts.h"
#include "passes/PassDraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using frameworktest::Texel;
using frameworktest::TexelGrid;

constexpr int Pieces = 96;
constexpr std::array<std::string_view, 4> StateSamplers = {"s0Tex", "s1Tex", "s2Tex", "s3Tex"};

// One piece's state, as the four state textures hold it.
struct Piece {
    Texel s0{}; // position, velocity
    Texel s1{}; // life, gravity, angle, spin
    Texel s2{}; // size, seed, spawned, life-span factor
    Texel s3{}; // depth, depth velocity, tilt, tilt speed
};

struct Scene {
    std::vector<Piece> pieces = std::vector<Piece>(Pieces);
    // The fields and the effect's output the pieces meet; uniform unless a test draws them.
    TexelGrid mask = TexelGrid::FromFunction(8, 8, [](double, double) { return Texel{}; });
    TexelGrid physics = TexelGrid::FromFunction(8, 8, [](double, double) { return Texel{}; });
    TexelGrid motion = TexelGrid::FromFunction(8, 8, [](double, double) {
        return Texel{1, 0, 0, 1};
    });
    TexelGrid effect = TexelGrid::FromFunction(8, 8, [](double, double) {
        return Texel{0.5f, 0.5f, 0.5f, 1.0f};
    });
    fx::DebrisMaterial material = fx::DebrisMaterials[0];
    float step = 1.0f / 60.0f;
    float amount = 0.0f;
    float seed = 1.0f;
    float aspect = 1.0f;
    float inertia = 1.0f;
    float floor = 1.0f;
};

float H21(float x, float y) {
    float px = x * 123.34f - std::floor(x * 123.34f);
    float py = y * 456.21f - std::floor(y * 456.21f);
    const float d = px * (px + 45.32f) + py * (py + 45.32f);
    px += d;
    py += d;
    const float product = px * py;
    return product - std::floor(product);
}

class DebrisShadersGLTest : public testsupport::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        ASSERT_TRUE(simulation.Build(fx::shaders::pass_vertex, fx::shaders::debris_simulation));
        ASSERT_TRUE(draw.Build(fx::shaders::debris_tiles, fx::DebrisDrawShader()));
        ASSERT_TRUE(base.Build(fx::shaders::pass_vertex, fx::DebrisBaseShader()));
        ASSERT_TRUE(binning.Build(fx::shaders::pass_vertex, fx::DebrisBinsShader()));
        ASSERT_TRUE(quad.Initialise(false));
        ASSERT_TRUE(tileGrid.Create());
    }

    void TearDown() override {
        simulation.Release();
        draw.Release();
        base.Release();
        binning.Release();
        quad.Release();
        tileGrid.Release();
        GLTest::TearDown();
    }

    static std::array<TexelGrid, 4> StateGrids(const std::vector<Piece>& pieces) {
        std::array<TexelGrid, 4> grids;
        for (TexelGrid& grid : grids)
            grid = TexelGrid{Pieces, 1, {}};
        for (const Piece& piece : pieces) {
            grids[0].texels.push_back(piece.s0);
            grids[1].texels.push_back(piece.s1);
            grids[2].texels.push_back(piece.s2);
            grids[3].texels.push_back(piece.s3);
        }
        return grids;
    }

    static std::vector<float> Read(const ffglex::OffscreenTarget& target) {
        std::vector<float> texels(static_cast<size_t>(target.Width()) * target.Height() * 4);
        ffglex::ScopedFramebufferUse use(target.Framebuffer(),
                                         ffglex::ScopedFramebufferUse::RestorePrevious);
        glReadPixels(0, 0, target.Width(), target.Height(), GL_RGBA, GL_FLOAT, texels.data());
        return texels;
    }

    // One simulation step of every piece: the four stages, each into a texture of its own.
    std::vector<Piece> Simulate(const Scene& scene) {
        std::array<TexelGrid, 4> grids = StateGrids(scene.pieces);
        std::array<ffglex::OffscreenTarget, 4> current;
        std::array<ffglex::OffscreenTarget, 4> next;
        for (int plane = 0; plane < 4; ++plane) {
            current[plane] = frameworktest::UploadTexelGrid(grids[plane]);
            EXPECT_TRUE(next[plane].Create(Pieces, 1, GL_RGBA32F));
        }
        ffglex::OffscreenTarget mask = frameworktest::UploadTexelGrid(scene.mask);
        ffglex::OffscreenTarget physics = frameworktest::UploadTexelGrid(scene.physics);
        ffglex::OffscreenTarget motion = frameworktest::UploadTexelGrid(scene.motion);
        ffglex::OffscreenTarget effect = frameworktest::UploadTexelGrid(scene.effect);

        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        const fx::PassContext context{quad, ffglex::FramebufferBindings::Current()};
        for (int stage = 0; stage < 4; ++stage) {
            fx::DrawPass(context, next[stage], simulation,
                         {{{"fxTex", 0}, effect.ColourTexture()},
                          {{"s0Tex", 1}, current[0].ColourTexture()},
                          {{"s1Tex", 2}, current[1].ColourTexture()},
                          {{"s2Tex", 3}, current[2].ColourTexture()},
                          {{"physTex", 4}, physics.ColourTexture()},
                          {{"fieldTex", 5}, mask.ColourTexture()},
                          {{"motionTex", 6}, motion.ColourTexture()},
                          {{"s3Tex", 7}, current[3].ColourTexture()}},
                         [&](ffglex::GpuProgram& program) {
                             fx::SetMaterialUniforms(program, scene.material);
                             program.SetUniform1f("useMotion", 1.0f);
                             program.SetUniform1f("dt", scene.step);
                             program.SetUniform1f("amount", scene.amount);
                             program.SetUniform1f("inertia", scene.inertia);
                             program.SetUniform1f("seed", scene.seed);
                             program.SetUniform1f("stage", static_cast<float>(stage));
                             program.SetUniform1f("aspect", scene.aspect);
                             program.SetUniform1f("mFloor", scene.floor);
                         });
        }
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);

        std::array<std::vector<float>, 4> planes;
        for (int plane = 0; plane < 4; ++plane)
            planes[plane] = Read(next[plane]);
        std::vector<Piece> result(Pieces);
        for (int i = 0; i < Pieces; ++i)
            for (int c = 0; c < 4; ++c) {
                result[i].s0[c] = planes[0][i * 4 + c];
                result[i].s1[c] = planes[1][i * 4 + c];
                result[i].s2[c] = planes[2][i * 4 + c];
                result[i].s3[c] = planes[3][i * 4 + c];
            }
        for (ffglex::OffscreenTarget* target :
             {&current[0], &current[1], &current[2], &current[3], &next[0], &next[1], &next[2],
              &next[3], &mask, &physics, &motion, &effect})
            target->Release();
        return result;
    }

    struct DrawScene {
        std::vector<Piece> pieces = std::vector<Piece>(Pieces);
        TexelGrid effect = TexelGrid::FromFunction(8, 8, [](double, double) { return Texel{}; });
        // Every tile the same colour.
        Texel tile{0.6f, 0.5f, 0.4f, 1.0f};
        fx::DebrisMaterial material = fx::DebrisMaterials[8];
        float time = 1.0f;
        int size = 64;
        float aspect = 1.0f;
        // The draw's full program when null.
        ffglex::GpuProgram* program = nullptr;
    };

    // The draw pass over a square output of scene.size pixels; RGBA floats, bottom row first.
    std::vector<float> Draw(const DrawScene& scene) {
        return DrawInViewport(scene, {0, 0, scene.size, scene.size}).pixels;
    }

    struct Drawn {
        // RGBA floats of the viewport, bottom row first.
        std::vector<float> pixels;
        // The pieces of each tile, four words a tile, bottom row first.
        std::vector<GLuint> bins;
    };

    // The pieces binned into tiles of the viewport (x, y, width, height) of a framebuffer that
    // reaches just past it, every bound widened by extraReach, and the draw over that viewport.
    Drawn DrawInViewport(const DrawScene& scene, const std::array<int, 4>& viewport,
                         float extraReach = 0.0f) {
        std::array<TexelGrid, 4> grids = StateGrids(scene.pieces);
        std::array<ffglex::OffscreenTarget, 4> state;
        for (int plane = 0; plane < 4; ++plane)
            state[plane] = frameworktest::UploadTexelGrid(grids[plane]);
        ffglex::OffscreenTarget atlas = frameworktest::UploadTexelGrid(
            TexelGrid::FromFunction(48, 32, [&](double, double) { return scene.tile; }));
        ffglex::OffscreenTarget effect = frameworktest::UploadTexelGrid(scene.effect);
        const int tile = fx::Debris::TileSize;
        ffglex::OffscreenTarget bins;
        EXPECT_TRUE(bins.Create((viewport[2] + tile - 1) / tile, (viewport[3] + tile - 1) / tile,
                                GL_RGBA32UI));
        ffglex::OffscreenTarget output;
        EXPECT_TRUE(
            output.Create(viewport[0] + viewport[2], viewport[1] + viewport[3], GL_RGBA32F));

        GLint previousViewport[4];
        glGetIntegerv(GL_VIEWPORT, previousViewport);
        const fx::PassContext context{quad, ffglex::FramebufferBindings::Current()};
        const auto setCommon = [&](ffglex::GpuProgram& program) {
            fx::SetMaterialUniforms(program, scene.material);
            program.SetUniform1f("aspect", scene.aspect);
            program.SetUniform1f("lastDt", 1.0f / 60.0f);
        };
        fx::DrawPass(context, bins, binning,
                     {{{"s0Tex", 0}, state[0].ColourTexture()},
                      {{"s1Tex", 1}, state[1].ColourTexture()},
                      {{"s2Tex", 2}, state[2].ColourTexture()},
                      {{"s3Tex", 3}, state[3].ColourTexture()}},
                     [&](ffglex::GpuProgram& program) {
                         setCommon(program);
                         program.SetUniform2f("viewSize", static_cast<float>(viewport[2]),
                                              static_cast<float>(viewport[3]));
                         program.SetUniform1f("extraReach", extraReach);
                     });
        {
            // As the debris draws into the host's framebuffer: only the viewport moves. The effect
            // alone everywhere, then the draw on the tiles that pieces reach.
            ffglex::ScopedFramebufferUse use(output.Framebuffer(), context.host);
            glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
            const auto setView = [&](ffglex::GpuProgram& program) {
                program.SetUniform2f("viewOrigin", static_cast<float>(viewport[0]),
                                     static_cast<float>(viewport[1]));
                program.SetUniform2f("viewSize", static_cast<float>(viewport[2]),
                                     static_cast<float>(viewport[3]));
            };
            {
                ffglex::ScopedProgramUse programUse(base.ProgramId());
                fx::ScopedSamplers samplers(base);
                samplers.Bind({"fxTex", 0}, effect.ColourTexture());
                setView(base);
                quad.Draw();
            }
            ffglex::GpuProgram& program = scene.program != nullptr ? *scene.program : draw;
            ffglex::ScopedProgramUse programUse(program.ProgramId());
            fx::ScopedSamplers samplers(program);
            samplers.Bind({"fxTex", 0}, effect.ColourTexture());
            samplers.Bind({"atlasTex", 1}, atlas.ColourTexture());
            for (int plane = 0; plane < 4; ++plane)
                samplers.Bind({StateSamplers[plane], static_cast<GLuint>(2 + plane)},
                              state[plane].ColourTexture());
            samplers.Bind({"binTex", 6}, bins.ColourTexture());
            setCommon(program);
            program.SetUniform1f("ptime", scene.time);
            program.SetUniform1i("tilePixels", tile);
            setView(program);
            ffglex::ScopedVertexArrayUse arrayUse(tileGrid.Get());
            glDrawArrays(GL_TRIANGLES, 0, 6 * bins.Width() * bins.Height());
        }
        glViewport(previousViewport[0], previousViewport[1], previousViewport[2],
                   previousViewport[3]);

        Drawn drawn;
        drawn.pixels.resize(static_cast<size_t>(viewport[2]) * viewport[3] * 4);
        drawn.bins.resize(static_cast<size_t>(bins.Width()) * bins.Height() * 4);
        {
            ffglex::ScopedFramebufferUse use(output.Framebuffer(),
                                             ffglex::ScopedFramebufferUse::RestorePrevious);
            glReadPixels(viewport[0], viewport[1], viewport[2], viewport[3], GL_RGBA, GL_FLOAT,
                         drawn.pixels.data());
        }
        {
            ffglex::ScopedFramebufferUse use(bins.Framebuffer(),
                                             ffglex::ScopedFramebufferUse::RestorePrevious);
            glReadPixels(0, 0, bins.Width(), bins.Height(), GL_RGBA_INTEGER, GL_UNSIGNED_INT,
                         drawn.bins.data());
        }
        for (ffglex::OffscreenTarget* target :
             {&state[0], &state[1], &state[2], &state[3], &atlas, &effect, &bins, &output})
            target->Release();
        return drawn;
    }

    ffglex::GpuProgram simulation;
    ffglex::GpuProgram draw;
    ffglex::GpuProgram base;
    ffglex::GpuProgram binning;
    ffglex::ScreenQuad quad;
    ffglex::GLVertexArray tileGrid;
};

// A living piece in the open air: no turbulence, no collision, its size at the material's middle
// so that its drag time is the material's own.
Piece Flying(float x, float y, float vx, float vy, const fx::DebrisMaterial& material) {
    Piece piece;
    piece.s0 = {x, y, vx, vy};
    piece.s1 = {1.0f, 2.0f, 0.0f, 0.0f};
    piece.s2 = {(material.sizeMin + material.sizeMax) * 0.5f, 10.0f, 0.0f, 1.0f};
    return piece;
}

fx::DebrisMaterial QuietAir(fx::DebrisMaterial material) {
    material.turbulence = 0.0f;
    material.collide = 0.0f;
    return material;
}

TEST_F(DebrisShadersGLTest, DragFollowsItsExactSolutionAtAnyFrameRate) {
    Scene scene;
    scene.material = QuietAir(fx::DebrisMaterials[1]);
    scene.pieces[7] = Flying(0.5f, 0.6f, 0.3f, 0.2f, scene.material);
    scene.step = 1.0f / 30.0f;
    const Piece once = Simulate(scene)[7];

    // velocity = gv + (w - gv) k and position += gv dt + (w - gv) tau (1 - k), with gv the
    // terminal velocity.
    const double tau = scene.material.dragTime;
    const double k = std::exp(-scene.step / tau);
    const double terminal = -2.0 * tau;
    // Single-precision arithmetic on the GPU: a few float steps of 1.
    constexpr double Float = 5e-6;
    EXPECT_NEAR(once.s0[2], 0.3 * k, Float);
    EXPECT_NEAR(once.s0[3], terminal + (0.2 - terminal) * k, Float);
    EXPECT_NEAR(once.s0[0], 0.5 + 0.3 * tau * (1.0 - k), Float);
    EXPECT_NEAR(once.s0[1], 0.6 + terminal * scene.step + (0.2 - terminal) * tau * (1.0 - k),
                Float);

    // Two steps of 1/60 land where one step of 1/30 does.
    scene.step = 1.0f / 60.0f;
    const Piece half = Simulate(scene)[7];
    scene.pieces[7] = half;
    const Piece twice = Simulate(scene)[7];
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(twice.s0[c], once.s0[c], 5e-6) << "channel " << c;
}

TEST_F(DebrisShadersGLTest, WallsAndFloorStopCollidingPiecesAndLetLightThrough) {
    const fx::DebrisMaterial solid = fx::DebrisMaterials[1];
    const fx::DebrisMaterial light = fx::DebrisMaterials[6];
    struct Case {
        const char* name;
        fx::DebrisMaterial material;
        Piece piece;
        std::function<void(const Piece& before, const Piece& after)> expect;
    };
    const auto atFloor = [](const fx::DebrisMaterial& material) {
        Piece piece = Flying(0.5f, 0.01f, 0.2f, -0.5f, material);
        piece.s1[1] = 4.9f;
        return piece;
    };
    const std::vector<Case> cases = {
        {"solid bounces off the left wall", solid, Flying(-0.01f, 0.5f, -0.6f, 0.0f, solid),
         [&](const Piece&, const Piece& after) {
             EXPECT_FLOAT_EQ(after.s0[0], 0.0f);
             EXPECT_GT(after.s0[2], 0.0f);
         }},
        {"light flies through the left wall", light, Flying(-0.01f, 0.5f, -0.6f, 0.0f, light),
         [&](const Piece&, const Piece& after) {
             EXPECT_LT(after.s0[0], -0.01f);
             EXPECT_LT(after.s0[2], 0.0f);
         }},
        {"solid lands on the floor above half its size", solid, atFloor(solid),
         [&](const Piece& before, const Piece& after) {
             EXPECT_FLOAT_EQ(after.s0[1], 0.03f + before.s2[0] * 0.5f);
             EXPECT_GE(after.s0[3], 0.0f);
         }},
        {"light falls through the floor", light, atFloor(light),
         [&](const Piece&, const Piece& after) {
             EXPECT_LT(after.s0[1], 0.01f);
         }},
        {"a piece leaving over the top dies", solid, Flying(0.5f, 1.34f, 0.0f, 3.0f, solid),
         [&](const Piece&, const Piece& after) {
             EXPECT_GT(after.s0[1], 1.35f);
             EXPECT_EQ(after.s1[0], 0.0f);
         }},
        {"light leaving sideways dies", light, Flying(1.19f, 0.5f, 3.0f, 0.0f, light),
         [&](const Piece&, const Piece& after) {
             EXPECT_GT(after.s0[0], 1.2f);
             EXPECT_EQ(after.s1[0], 0.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        scene.material = c.material;
        scene.material.turbulence = 0.0f;
        scene.pieces[3] = c.piece;
        c.expect(c.piece, Simulate(scene)[3]);
    }
}

TEST_F(DebrisShadersGLTest, TheBodyPushesCollidingPiecesOutAndLightThrough) {
    // A body filling the left half: coverage 1 there, its wide blur falling off to the right.
    Scene scene;
    scene.mask = TexelGrid::FromFunction(32, 32, [](double u, double) {
        const float inside = u < 0.5 ? 1.0f : 0.0f;
        const auto blur = static_cast<float>(std::clamp(1.0 - u, 0.0, 1.0));
        return Texel{inside, inside, blur, 0.5f};
    });
    for (int row : {1, 6}) {
        const fx::DebrisMaterial material = fx::DebrisMaterials[row];
        SCOPED_TRACE(std::string(material.name));
        scene.material = material;
        scene.material.turbulence = 0.0f;
        // Old enough to collide, inside the body and moving into it.
        Piece piece = Flying(0.45f, 0.5f, -0.5f, 0.0f, material);
        piece.s1[0] = 0.5f;
        scene.pieces[0] = piece;
        const Piece after = Simulate(scene)[0];
        if (material.collide > 0.0f) {
            EXPECT_GT(after.s0[2], 0.0f) << "bounced back out";
            EXPECT_GT(after.s0[0], 0.45f);
        } else {
            EXPECT_LT(after.s0[2], 0.0f) << "went on into the body";
            EXPECT_LT(after.s0[0], 0.45f);
        }
    }
}

// A scene where every candidate point qualifies: on the body's outline, moving fast, opaque.
Scene EverywhereAnEdge(float speed) {
    Scene scene;
    scene.mask = TexelGrid::FromFunction(8, 8, [](double, double) {
        return Texel{0.5f, 0.5f, 0.5f, 0.5f};
    });
    scene.physics = TexelGrid::FromFunction(8, 8, [speed](double, double) {
        return Texel{speed, 0.0f, 0.0f, 0.0f};
    });
    return scene;
}

size_t Spawned(const std::vector<Piece>& pieces) {
    return static_cast<size_t>(std::count_if(pieces.begin(), pieces.end(), [](const Piece& p) {
        return p.s2[2] > 0.5f && p.s1[0] == 1.0f;
    }));
}

TEST_F(DebrisShadersGLTest, DeadPiecesAreBornAtAMovingEdgeAtMostNineteenTimesInTwenty) {
    struct Case {
        int row;
        float amount;
        double expectedShare; // of dead pieces born per frame
    };
    // Sand Dust at full amount would try 1.8 times: held to 0.95.
    for (const Case& c : {Case{8, 1.0f, 0.95}, Case{0, 0.5f, 0.3}}) {
        SCOPED_TRACE(fx::DebrisMaterials[c.row].name);
        size_t born = 0;
        size_t chances = 0;
        for (int frame = 0; frame < 8; ++frame) {
            Scene scene = EverywhereAnEdge(1.0f);
            scene.material = fx::DebrisMaterials[c.row];
            scene.amount = c.amount;
            scene.seed = static_cast<float>(frame % 9973) * 0.61803f + 1.0f;
            born += Spawned(Simulate(scene));
            chances += Pieces;
        }
        // Born pieces are exactly those whose hash fell below the chance.
        EXPECT_NEAR(static_cast<double>(born) / chances, c.expectedShare, 0.05);
        EXPECT_LT(born, chances);
    }
}

TEST_F(DebrisShadersGLTest, AStillBodyOnlyDripsFromItsLowerEdges) {
    // Still; the body above, so its outline faces down everywhere.
    Scene scene = EverywhereAnEdge(0.0f);
    scene.mask = TexelGrid::FromFunction(8, 8, [](double, double v) {
        return Texel{0.5f, 0.5f, static_cast<float>(v), 0.5f};
    });
    scene.amount = 1.0f;
    for (int row : {0, 3, 4}) {
        const fx::DebrisMaterial& material = fx::DebrisMaterials[row];
        SCOPED_TRACE(std::string(material.name));
        scene.material = material;
        size_t born = 0;
        for (int frame = 0; frame < 6; ++frame) {
            scene.seed = static_cast<float>(frame) * 0.61803f + 1.0f;
            const std::vector<Piece> after = Simulate(scene);
            born += Spawned(after);
            for (const Piece& piece : after) {
                if (piece.s2[2] > 0.5f) {
                    // Hanging drops fall slowly, straight down.
                    EXPECT_FLOAT_EQ(piece.s0[2], 0.0f);
                    EXPECT_FLOAT_EQ(piece.s0[3], -0.05f);
                }
            }
        }
        if (material.drip > 0.0f)
            EXPECT_GT(born, 0u);
        else
            EXPECT_EQ(born, 0u);
    }
    // Facing up, nothing drips.
    scene.mask = TexelGrid::FromFunction(8, 8, [](double, double v) {
        return Texel{0.5f, 0.5f, static_cast<float>(1.0 - v), 0.5f};
    });
    scene.material = fx::DebrisMaterials[3];
    EXPECT_EQ(Spawned(Simulate(scene)), 0u);
}

// A living piece for the draw pass: at rest at (x, y), at depth z.
Piece Resting(float x, float y, float z, float size) {
    Piece piece;
    piece.s0 = {x, y, 0.0f, 0.0f};
    piece.s1 = {1.0f, 0.0f, 0.0f, 0.0f};
    piece.s2 = {size, 0.0f, 0.0f, 1.0f};
    piece.s3 = {z, 0.0f, 0.0f, 0.0f};
    return piece;
}

// Pixels of the row through the output's centre with alpha above half.
int CoveredAcrossTheMiddle(const std::vector<float>& pixels, int size) {
    int covered = 0;
    for (int x = 0; x < size; ++x)
        covered += pixels[(static_cast<size_t>(size / 2) * size + x) * 4 + 3] > 0.5f;
    return covered;
}

TEST_F(DebrisShadersGLTest, WithEveryPieceDeadTheEffectPassesValidated) {
    DrawScene scene;
    // Premultiplied, except one texel whose colour exceeds its alpha.
    scene.effect = TexelGrid::FromFunction(2, 1, [](double u, double) {
        return u < 0.5 ? Texel{0.2f, 0.3f, 0.1f, 0.5f} : Texel{0.9f, 0.2f, 0.7f, 0.4f};
    });
    scene.size = 2;
    const std::vector<float> pixels = Draw(scene);
    const std::vector<float> expected = {0.2f, 0.3f, 0.1f, 0.5f, 0.4f, 0.2f, 0.4f, 0.4f,
                                         0.2f, 0.3f, 0.1f, 0.5f, 0.4f, 0.2f, 0.4f, 0.4f};
    ASSERT_EQ(pixels.size(), expected.size());
    for (size_t i = 0; i < pixels.size(); ++i)
        EXPECT_NEAR(pixels[i], expected[i], 1e-6) << "channel " << i;
}

TEST_F(DebrisShadersGLTest, NearPiecesAreBiggerAndInFrontFarOnesSmallerAndBehind) {
    // Grains: a disc whose coverage passes one half at 0.85 of the piece's size.
    DrawScene scene;
    scene.material = fx::DebrisMaterials[8];
    scene.size = 128;
    const float size = 0.1f;
    const auto width = [&](float z) {
        scene.pieces[5] = Resting(0.5f, 0.5f, z, size);
        return CoveredAcrossTheMiddle(Draw(scene), scene.size);
    };
    const int level = width(0.0f);
    EXPECT_NEAR(level, 0.85 * 2 * size * scene.size, 2.0);
    // Twice the size at z = -1, 0.4 of it at z = 3.
    EXPECT_NEAR(width(-1.0f), 2.0 * level, 3.0);
    EXPECT_NEAR(width(3.0f), 0.4 * level, 2.0);

    // Behind an opaque effect only the piece in front shows.
    scene.effect = TexelGrid::FromFunction(8, 8, [](double, double) {
        return Texel{0.1f, 0.2f, 0.3f, 1.0f};
    });
    const auto centreRed = [&](float z) {
        scene.pieces[5] = Resting(0.5f, 0.5f, z, size);
        const std::vector<float> pixels = Draw(scene);
        return pixels[(static_cast<size_t>(scene.size / 2) * scene.size + scene.size / 2) * 4];
    };
    EXPECT_NEAR(centreRed(3.0f), 0.1f, 1e-6);
    EXPECT_GT(centreRed(-1.0f), 0.2f);
}

TEST_F(DebrisShadersGLTest, GlowAddsLightWhoseAlphaIsItsBrightestChannel) {
    DrawScene scene;
    scene.material = fx::DebrisMaterials[6];
    scene.pieces[0] = Resting(0.5f, 0.5f, 0.0f, 0.05f);
    const std::vector<float> pixels = Draw(scene);
    size_t glowing = 0;
    for (size_t p = 0; p < pixels.size(); p += 4) {
        const float brightest = std::max({pixels[p], pixels[p + 1], pixels[p + 2]});
        EXPECT_NEAR(pixels[p + 3], std::min(brightest, 1.0f), 1e-5) << "pixel " << p / 4;
        glowing += pixels[p + 3] > 0.01f;
    }
    EXPECT_GT(glowing, 20u);
}

TEST_F(DebrisShadersGLTest, PixelPiecesFlickerOutForWholeStepsAboutOneInSix) {
    DrawScene scene;
    scene.material = fx::DebrisMaterials[9];
    scene.size = 32;
    const int piece = 4;
    scene.pieces[piece] = Resting(0.5f, 0.5f, 0.0f, 0.2f);
    int hidden = 0;
    const int steps = 40;
    for (int step = 0; step < steps; ++step) {
        // Mid-way through each 1/15 s step.
        scene.time = (static_cast<float>(step) + 0.5f) / 15.0f;
        const std::vector<float> pixels = Draw(scene);
        const bool shown = pixels[(static_cast<size_t>(16) * 32 + 16) * 4 + 3] > 0.5f;
        EXPECT_EQ(shown, H21(static_cast<float>(piece), static_cast<float>(step)) >= 0.18f)
            << "step " << step;
        hidden += shown ? 0 : 1;
    }
    EXPECT_GT(hidden, 0);
    EXPECT_LT(hidden, steps / 2);
}

// Pieces of every kind the draw meets, fixed by seed: across the frame and past its edges, many
// low enough to shade the floor, slow and fast, near and far, newborn, melting, barely alive and
// dead.
std::vector<Piece> Scattered(const fx::DebrisMaterial& material, unsigned seed) {
    std::mt19937 random(seed);
    const auto between = [&](float low, float high) {
        return low + (high - low) * static_cast<float>(random() / 4294967296.0);
    };
    const float lives[] = {-0.2f, 0.0f, 0.0005f, 0.002f, 0.05f, 0.2f, 0.6f, 1.0f};
    std::vector<Piece> pieces(Pieces);
    for (Piece& piece : pieces) {
        const float y = random() % 3 == 0 ? between(0.0f, 0.25f) : between(-0.05f, 1.1f);
        piece.s0 = {between(-0.1f, 1.1f), y, between(-2.0f, 2.0f), between(-2.0f, 2.0f)};
        piece.s1 = {lives[random() % 8], 1.0f, between(0.0f, 6.3f), 0.0f};
        piece.s2 = {between(material.sizeMin * 0.4f, material.sizeMax * 2.0f), between(0.0f, 97.0f),
                    0.0f, 1.0f};
        piece.s3 = {between(-1.0f, 3.0f), 0.0f, between(0.0f, 6.3f), 0.0f};
    }
    return pieces;
}

// An effect that partly covers the frame's upper right half and leaves the rest clear.
TexelGrid HalfCoveringEffect() {
    return TexelGrid::FromFunction(8, 8, [](double u, double v) {
        return Texel{0.3f * static_cast<float>(u), 0.2f, 0.1f, u + v > 1.0 ? 0.8f : 0.0f};
    });
}

TEST_F(DebrisShadersGLTest, TilesHoldEveryPieceThatShowsThere) {
    // One low piece whose shadow darkens the next tile, 16 pixels being a sixth of the height,
    // from 1.8 to 3.3 of its sizes away: only the shadow brings it there.
    std::vector<Piece> besideATileEdge(Pieces);
    besideATileEdge[40] = Resting(0.28f, 0.04f, 0.0f, 0.03f);
    struct Case {
        int row;
        // The host's viewport, sizes that are not whole tiles among them.
        std::array<int, 4> viewport;
        // Scattered when empty.
        std::vector<Piece> pieces;
    };
    const Case cases[] = {{0, {0, 0, 64, 36}, {}},
                          {1, {3, 5, 70, 41}, {}},
                          {2, {0, 0, 70, 41}, {}},
                          {3, {0, 0, 64, 36}, {}},
                          {4, {17, 0, 70, 41}, {}},
                          {5, {0, 0, 48, 48}, {}},
                          {6, {0, 9, 70, 41}, {}},
                          {7, {0, 0, 64, 36}, {}},
                          {8, {5, 5, 33, 19}, {}},
                          {9, {0, 0, 70, 41}, {}},
                          {1, {0, 0, 96, 96}, besideATileEdge}};
    for (const Case& c : cases) {
        DrawScene scene;
        scene.material = fx::DebrisMaterials[c.row];
        SCOPED_TRACE(std::string(scene.material.name) + " at " + std::to_string(c.viewport[2]) +
                     " x " + std::to_string(c.viewport[3]));
        scene.pieces = c.pieces.empty()
                           ? Scattered(scene.material, 11u + static_cast<unsigned>(c.row))
                           : c.pieces;
        scene.effect = HalfCoveringEffect();
        scene.aspect = static_cast<float>(c.viewport[2]) / static_cast<float>(c.viewport[3]);
        const Drawn binned = DrawInViewport(scene, c.viewport);
        const Drawn everyPiece =
            DrawInViewport(scene, c.viewport, std::numeric_limits<float>::infinity());
        ASSERT_EQ(binned.pixels.size(), everyPiece.pixels.size());
        // Only a floor shadow under half an 8-bit step may be left out.
        float largest = 0.0f;
        for (size_t i = 0; i < binned.pixels.size(); ++i)
            largest = std::max(largest, std::abs(binned.pixels[i] - everyPiece.pixels[i]));
        EXPECT_LE(largest, 0.5f / 255.0f);

        // And the tiles are worth having: far fewer pieces in a tile than are alive.
        size_t living = 0;
        for (const Piece& piece : scene.pieces)
            living += piece.s1[0] > 0.0f;
        size_t binnedPieces = 0;
        for (const GLuint word : binned.bins)
            binnedPieces += std::bitset<32>(word).count();
        const size_t tiles = binned.bins.size() / 4;
        EXPECT_LT(binnedPieces, tiles * living / 2);
    }
}

TEST_F(DebrisShadersGLTest, EveryMaterialsVariantDrawsWhatTheFullProgramDrawsWithoutMShape) {
    // A variant whose text the pin missed would be the full program again: the same pictures at
    // the cost of every shape.
    EXPECT_NE(draw.UniformLocation("mShape"), -1);
    for (const fx::DebrisMaterial& material : fx::DebrisMaterials) {
        SCOPED_TRACE(std::string(material.name));
        ffglex::GpuProgram variant;
        ASSERT_TRUE(variant.Build(fx::shaders::debris_tiles, fx::DebrisDrawShader(material.shape)));
        EXPECT_EQ(variant.UniformLocation("mShape"), -1);
        DrawScene scene;
        scene.material = material;
        scene.pieces = Scattered(material, 29u);
        scene.effect = HalfCoveringEffect();
        const std::array<int, 4> viewport = {0, 0, 64, 36};
        scene.aspect = 64.0f / 36.0f;
        const Drawn full = DrawInViewport(scene, viewport);
        scene.program = &variant;
        const Drawn pinned = DrawInViewport(scene, viewport);
        ASSERT_EQ(pinned.pixels.size(), full.pixels.size());
        float largest = 0.0f;
        for (size_t i = 0; i < full.pixels.size(); ++i)
            largest = std::max(largest, std::abs(pinned.pixels[i] - full.pixels[i]));
        // Without the other shapes' blocks the compiler may round the same arithmetic apart.
        EXPECT_LE(largest, 1e-6f);
        variant.Release();
    }
}

TEST_F(DebrisShadersGLTest, ANewbornPieceFreezesTheEffectAroundItIntoItsTile) {
    ffglex::GpuProgram capture;
    ASSERT_TRUE(capture.Build(fx::shaders::pass_vertex, fx::shaders::debris_capture));
    // The effect: red grows to the right, green upwards.
    ffglex::OffscreenTarget effect =
        frameworktest::UploadTexelGrid(TexelGrid::FromFunction(64, 64, [](double u, double v) {
            return Texel{static_cast<float>(u), static_cast<float>(v), 0.0f, 1.0f};
        }));
    ffglex::OffscreenTarget previous =
        frameworktest::UploadTexelGrid(TexelGrid::FromFunction(48, 32, [](double, double) {
            return Texel{0.0f, 0.0f, 1.0f, 1.0f};
        }));
    std::vector<Piece> pieces(Pieces);
    // Piece 13 (tile 1, 1) was born this frame at (0.25, 0.75), a tenth of the frame wide.
    pieces[13].s0 = {0.25f, 0.75f, 0.0f, 0.0f};
    pieces[13].s2 = {0.1f, 0.0f, 1.0f, 1.0f};
    pieces[14].s0 = {0.8f, 0.2f, 0.0f, 0.0f};
    pieces[14].s2 = {0.1f, 0.0f, 0.0f, 1.0f};
    std::array<TexelGrid, 4> grids = StateGrids(pieces);
    ffglex::OffscreenTarget s0 = frameworktest::UploadTexelGrid(grids[0]);
    ffglex::OffscreenTarget s2 = frameworktest::UploadTexelGrid(grids[2]);
    ffglex::OffscreenTarget atlas;
    ASSERT_TRUE(atlas.Create(48, 32, GL_RGBA32F));

    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const fx::PassContext context{quad, ffglex::FramebufferBindings::Current()};
    fx::DrawPass(context, atlas, capture,
                 {{{"fxTex", 0}, effect.ColourTexture()},
                  {{"prevAtlas", 1}, previous.ColourTexture()},
                  {{"s0Tex", 2}, s0.ColourTexture()},
                  {{"s2Tex", 3}, s2.ColourTexture()}},
                 [](ffglex::GpuProgram& program) { program.SetUniform1f("aspect", 1.0f); });
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    const std::vector<float> texels = Read(atlas);

    // Tiles are 4 x 4 texels here; texel (x, y) of the atlas.
    const auto texel = [&](int x, int y) {
        const size_t at = (static_cast<size_t>(y) * 48 + x) * 4;
        return Texel{texels[at], texels[at + 1], texels[at + 2], texels[at + 3]};
    };
    // Texel (1, 1) of tile (1, 1) sits at local (-0.25, -0.25): one size to each side maps the
    // tile onto (0.15 .. 0.35, 0.65 .. 0.85).
    const Texel frozen = texel(5, 5);
    EXPECT_NEAR(frozen[0], 0.225f, 0.01f);
    EXPECT_NEAR(frozen[1], 0.725f, 0.01f);
    EXPECT_EQ(frozen[2], 0.0f);
    // Piece 14's tile, and any other, keeps its picture.
    EXPECT_EQ(texel(9, 5), (Texel{0.0f, 0.0f, 1.0f, 1.0f}));
    EXPECT_EQ(texel(40, 30), (Texel{0.0f, 0.0f, 1.0f, 1.0f}));
    for (ffglex::OffscreenTarget* target : {&effect, &previous, &s0, &s2, &atlas})
        target->Release();
    capture.Release();
}

} // namespace
