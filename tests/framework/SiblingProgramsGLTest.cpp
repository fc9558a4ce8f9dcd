// The pre and state programs are compiled from the effect's own text when GL starts, so an effect
// that switches a pass on without defining its function fails to initialise, instead of failing
// frame after frame later.
#include "DebugMessageLog.h"
#include "FXBase.h"
#include "FrameworkParams.h"
#include "GLStateSnapshot.h"
#include "GLTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Sibling : public FXBase {
public:
    Sibling(bool pre, bool state, const std::string& body) {
        if (pre)
            EnablePre();
        if (state)
            EnableState();
        SetupEffect(body, fx::Relighting::None, fx::MaterialRow::Fragment,
                    fx::ScopePreset::FullFrameAlpha);
    }
};

constexpr const char* Main = "void main() { fragColor = texture(inputTexture, i_uv); }\n";
constexpr const char* PreFunction = "vec4 fxPre(vec2 p) { return vec4(p, 0.0, 1.0); }\n";
constexpr const char* StateFunction = "vec4 fxState(vec2 p) { return stateCell(p) + 0.1; }\n";

using SiblingProgramsGLTest = testsupport::GLTest;

TEST_F(SiblingProgramsGLTest, SwitchedOnPassWithoutItsFunctionFailsToInitialise) {
    struct Case {
        const char* name;
        bool pre;
        bool state;
        std::string body;
        FFResult expected;
    };
    const std::vector<Case> cases = {
        {"pre-pass without fxPre", true, false, Main, FF_FAIL},
        {"state without fxState", false, true, std::string(PreFunction) + Main, FF_FAIL},
        {"both defined", true, true, std::string(PreFunction) + StateFunction + Main, FF_SUCCESS},
        // Functions of passes that are off are compiled into the effect program alone.
        {"neither switched on", false, false, std::string(StateFunction) + Main, FF_SUCCESS},
    };
    const FFGLViewportStruct viewport{0, 0, 64, 36};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sibling effect(c.pre, c.state, c.body);
        const headless::GLStateSnapshot before = headless::GLStateSnapshot::Capture();
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(effect.InitialiseGL(&viewport), c.expected);
        const std::string output = ::testing::internal::GetCapturedStdout();
        // The compiler's complaint is the one line a failed program leaves.
        EXPECT_EQ(output.rfind("Fragment Shader error: ", 0) == 0, c.expected == FF_FAIL) << output;
        EXPECT_TRUE(
            headless::DescribeDifferences(before, headless::GLStateSnapshot::Capture()).empty());
        effect.ReleaseGL();
        AcceptShaderCompilerMessages();
    }
}

} // namespace
