// The framework's pass programs judged by the Khronos reference compiler as GLSL 4.10 core, each
// fragment stage linked with the pass vertex stage: drivers stricter than Mesa must accept them.
#include "ChildProcess.h"
#include "FrameworkShaders.h"
#include "ScratchFolder.h"
#include "fields/MaskPassVariant.h"
#include "passes/PinnedUniform.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Writes each pass's fragment text and the shared vertex text to files, has the validator named by
// KORVO_GLSLANG_VALIDATOR compile and link the pair in a child process, and passes when it exits
// with 0. A source with a compile-time switch is listed once per variant, since each variant is
// different text to a compiler. No GL context is involved.
struct PassShader {
    const char* name;
    std::string fragment;
};

// A new pass or switch is covered only once it has a row here. The names become test name
// suffixes, so they must be unique and made of letters and digits.
const std::vector<PassShader> PassShaders = {
    {"Mask", fx::MaskPassText(false)},
    {"MaskWithMotion", fx::MaskPassText(true)},
    {"Blur", std::string(fx::shaders::pass_blur)},
    {"BlurWithStabiliser", fx::DefineSwitch(std::string(fx::shaders::pass_blur), "FX_STABILISE")},
    {"InputStabiliser", std::string(fx::shaders::pass_input_stabiliser)},
    {"MotionReveal", std::string(fx::shaders::pass_motion_reveal)},
    {"Signal", std::string(fx::shaders::pass_signal)},
    {"Flow", std::string(fx::shaders::pass_flow)},
    {"FlowSums", fx::DefineSwitch(std::string(fx::shaders::pass_flow), "FX_BODY_TENSOR")},
    {"Physics", std::string(fx::shaders::pass_physics)},
    {"InertiaPrefilter", std::string(fx::shaders::pass_inertia_prefilter)},
    {"InertiaPrefilterFinish",
     fx::DefineSwitch(std::string(fx::shaders::pass_inertia_prefilter), "FX_FINISH")},
    {"Blit", std::string(fx::shaders::pass_blit)},
    {"Copy", std::string(fx::shaders::pass_copy)},
};

// Binary mode keeps the text byte for byte, without newline translation. The stream closes on
// return, so the file is complete on disk before the validator opens it.
bool Write(const std::string& path, std::string_view text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    return static_cast<bool>(file);
}

class PassShaderPortabilityTest : public ::testing::TestWithParam<PassShader> {};

TEST_P(PassShaderPortabilityTest, LinksWithThePassVertexStage) {
    const testsupport::ScratchFolder directory;
    // The stage of each file comes from its extension.
    const std::string vertexPath = (directory.Path() / "pass.vert").string();
    const std::string fragmentPath = (directory.Path() / "pass.frag").string();
    ASSERT_TRUE(Write(vertexPath, fx::shaders::pass_vertex));
    ASSERT_TRUE(Write(fragmentPath, GetParam().fragment));
    // With -l both files are linked as one program, so a mismatch between the vertex outputs and
    // the fragment inputs fails too, not just an error within one stage.
    const toolsupport::ChildRun result =
        toolsupport::RunChild({KORVO_GLSLANG_VALIDATOR, "-l", vertexPath, fragmentPath},
                              toolsupport::ChildProcess::Output::PipeWithErrors);
    // The captured output and errors go into the failure message, as the exit status alone would
    // not say which line was refused.
    EXPECT_EQ(result.exitStatus, 0) << result.output << result.errors;
}

INSTANTIATE_TEST_SUITE_P(Passes, PassShaderPortabilityTest, ::testing::ValuesIn(PassShaders),
                         [](const ::testing::TestParamInfo<PassShader>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
