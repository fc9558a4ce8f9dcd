// The Vura effect's program as the plugin builds it, judged by the Khronos reference compiler as
// GLSL 4.10 core: drivers stricter than Mesa (which the GL tests use) must accept it too.
#include "ChildProcess.h"
#include "FragmentAssembly.h"
#include "VIZU_Rodo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

// A fresh directory under the system's temporary folder, removed with everything in it.
class TemporaryDirectory {
public:
    TemporaryDirectory() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vura-glsl-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            path = pattern;
    }
    ~TemporaryDirectory() {
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    // Empty when the directory could not be made.
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

class VuraShaderPortabilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(directory.Path().empty()) << "no temporary directory";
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
        const ProcessResult result = RunProcess(arguments);
        if (result.exitCode == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "glslangValidator exit " << result.exitCode << ":\n"
                                             << result.output;
    }

    // Construction touches no GL.
    const VIZU_Rodo effect;
    const std::string fragmentSource =
        ffglqs::AssembleFragmentSource(effect, effect.FragmentBody());
    const std::string vertexSource = effect.VertexSource();
    TemporaryDirectory directory;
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
