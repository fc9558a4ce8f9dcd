// The Vura effect's program as the plugin builds it, judged by the Khronos reference compiler as
// GLSL 4.10 core: drivers stricter than Mesa (which the GL tests use) must accept it too.
#include "ChildProcess.h"
#include "FragmentAssembly.h"
#include "ScratchFolder.h"
#include "VIZU_Rodo.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

class VuraShaderPortabilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        // glslangValidator takes the language version from the source.
        ASSERT_EQ(fragmentSource.rfind("#version 410 core\n", 0), 0u);
        ASSERT_EQ(vertexSource.rfind("#version 410 core\n", 0), 0u);
        // The stage of a file given without -S comes from its extension.
        fragmentPath = (directory.Path() / "vura.frag").string();
        vertexPath = (directory.Path() / "vura.vert").string();
        ASSERT_TRUE(Write(fragmentPath, fragmentSource));
        ASSERT_TRUE(Write(vertexPath, vertexSource));
    }

    static bool Write(const std::string& path, const std::string& text) {
        std::ofstream file(path, std::ios::binary);
        file << text;
        return static_cast<bool>(file);
    }

    // Whether glslangValidator accepts the files; its own words when it does not.
    static ::testing::AssertionResult Validates(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), KORVO_GLSLANG_VALIDATOR);
        const toolsupport::ChildRun result =
            toolsupport::RunChild(arguments, toolsupport::ChildProcess::Output::PipeWithErrors);
        if (result.exitStatus == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "glslangValidator exit " << result.exitStatus << ":\n"
               << result.output << result.errors;
    }

    // Construction touches no GL.
    const VIZU_Rodo effect;
    const std::string fragmentSource =
        ffglqs::AssembleFragmentSource(effect, effect.FragmentBody());
    const std::string vertexSource = effect.VertexSource();
    testsupport::ScratchFolder directory;
    std::string fragmentPath;
    std::string vertexPath;
};

TEST_F(VuraShaderPortabilityTest, FragmentStageCompiles) {
    EXPECT_TRUE(Validates({"-S", "frag", fragmentPath}));
}

TEST_F(VuraShaderPortabilityTest, VertexStageCompiles) {
    EXPECT_TRUE(Validates({"-S", "vert", vertexPath}));
}

// Linking checks what neither stage shows alone: the varyings and the uniforms both declare.
TEST_F(VuraShaderPortabilityTest, StagesLinkIntoOneProgram) {
    EXPECT_TRUE(Validates({"-l", vertexPath, fragmentPath}));
}

} // namespace
