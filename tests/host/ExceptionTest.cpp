/*
 * Makes single plugin operations throw and checks that the host sees FF_FAIL instead of an
 * exception. An environment variable, set only for the inner block of each test, names the
 * operation that throws. Calls on a live instance and frames must succeed again once the variable
 * is gone. A failed instantiation must instead clean up after itself and leave the GL state
 * unchanged.
 */
#include "CallLog.h"
#include "GLStateSnapshot.h"
#include "GLTest.h"
#include "HostFramebuffer.h"
#include "InputTexture.h"
#include "PluginLibrary.h"
#include "PluginPaths.h"
#include "ProbeInstanceTest.h"
#include "ScopedEnvironmentVariable.h"
#include "TestPluginProtocol.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using headless::AnswerFromFloat;
using headless::InputFromPointer;
using headless::PluginLibrary;
using namespace testplugin;

using Lines = std::vector<std::string>;

// An input valid for each code below, so that only the exception can make a call fail.
class ValidInputs {
public:
    ValidInputs() {
        text.index = ProbeCaption;
        text.value.text = "thrown away";
    }

    // The result carries the address of a member, so this object must outlive the call.
    // FF_SET_PARAMETER serves two operations, and only the name tells whether the text or the
    // number is wanted. Codes without a case, such as FF_CONNECT, get 0.
    uint64_t For(uint32_t code, const char* operation) const {
        switch (code) {
        case FF_SET_PARAMETER:
            return InputFromPointer(std::string(operation) == "SetParameterText" ? &text : &value);
        case FF_RESIZE:
            return InputFromPointer(&viewport);
        case FF_SET_TIME:
            return InputFromPointer(&seconds);
        case FF_GET_PARAMETER_EVENTS:
            return InputFromPointer(&events);
        default:
            return 0;
        }
    }

private:
    // Differs from the 0.25 the test reads back, so a value stored despite the exception would be
    // noticed.
    ParamValueStruct value{ProbeLevel, {0.9f}};
    ParamValueStruct text{};
    FFGLViewportStruct viewport{0, 0, 16, 16};
    double seconds = 2.0;
    EventListStruct events{0, nullptr};
};

// The code alone does not identify a case, since two cases share FF_SET_PARAMETER; the operation
// string picks both the throw and the input.
struct ThrowingOperation {
    const char* operation;
    uint32_t code;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const ThrowingOperation& c, std::ostream* out) {
    *out << c.operation;
}

class InstanceExceptionTest : public ProbeInstanceTest,
                              public ::testing::WithParamInterface<ThrowingOperation> {};

TEST_P(InstanceExceptionTest, AnswersFailAndTheInstanceLivesOn) {
    const ThrowingOperation& c = GetParam();
    const ValidInputs inputs;
    {
        const ScopedEnvironmentVariable failing(ThrowInVariable, c.operation);
        EXPECT_EQ(Call(c.code, inputs.For(c.code, c.operation)), FF_FAIL);
    }
    // Level still reads 0.25, which shows that the instance answers and that the failed call did
    // not store 0.9.
    EXPECT_EQ(Call(FF_GET_PARAMETER, ProbeLevel), AnswerFromFloat(0.25f));
    EXPECT_EQ(Call(c.code, inputs.For(c.code, c.operation)), FF_SUCCESS)
        << "the same call without the exception";
}

INSTANTIATE_TEST_SUITE_P(
    Operations, InstanceExceptionTest,
    ::testing::Values(ThrowingOperation{"SetParameterValue", FF_SET_PARAMETER},
                      ThrowingOperation{"SetParameterText", FF_SET_PARAMETER},
                      ThrowingOperation{"Resize", FF_RESIZE},
                      ThrowingOperation{"SetTime", FF_SET_TIME},
                      ThrowingOperation{"UpdateParameterEvents", FF_GET_PARAMETER_EVENTS},
                      ThrowingOperation{"Connect", FF_CONNECT}),
    [](const ::testing::TestParamInfo<ThrowingOperation>& info) { return info.param.operation; });

using ProbeFrameExceptionTest = ProbeInstanceTest;

TEST_F(ProbeFrameExceptionTest, ThrowingFrameFailsAndTheNextFrameRenders) {
    // Both frames use the same target and input, so the variable is the only difference between
    // the failing and the succeeding call.
    headless::HostFramebuffer target =
        headless::HostFramebuffer::Create(Viewport.width, Viewport.height);
    headless::InputTexture input =
        headless::InputTexture::Create(headless::Image(Viewport.width, Viewport.height));
    {
        const ScopedEnvironmentVariable failing(ThrowInVariable, "ProcessOpenGL");
        EXPECT_EQ(session->ProcessFrame({&input}, target), FF_FAIL);
    }
    EXPECT_EQ(session->ProcessFrame({&input}, target), FF_SUCCESS);
    input.Release();
    target.Release();
}

// Pairs the operation that throws with the complete log expected from the failed instantiation,
// clean-up included.
struct FailedInstantiation {
    const char* operation;
    Lines calls;
};

void PrintTo(const FailedInstantiation& c, std::ostream* out) {
    *out << c.operation;
}

// Built on GLTest because instantiation is itself the call under test and has to fail, so no ready
// instance can be used.
class InstantiationExceptionTest : public testsupport::GLTest,
                                   public ::testing::WithParamInterface<FailedInstantiation> {};

TEST_P(InstantiationExceptionTest, AnswersFailAndDestroysTheHalfMadeInstance) {
    CallLog calls;
    const PluginLibrary library = PluginLibrary::Open(ProbePluginPath);
    ASSERT_EQ(library.Call(FF_INITIALISE_V2), FF_SUCCESS);
    // Removes what loading and FF_INITIALISE_V2 logged; the expected lists start at instantiation.
    calls.Take();
    const FFGLViewportStruct viewport{0, 0, 8, 8};
    // Taken before the attempt, so anything a failed instantiation leaves changed in the host's
    // context appears as a difference.
    const headless::GLStateSnapshot before = headless::GLStateSnapshot::Capture();
    {
        const ScopedEnvironmentVariable failing(ThrowInVariable, GetParam().operation);
        EXPECT_EQ(library.Call(FF_INSTANTIATE_GL, &viewport), FF_FAIL);
    }
    EXPECT_EQ(calls.Take(), GetParam().calls);
    const std::vector<std::string> changes =
        headless::DescribeDifferences(before, headless::GLStateSnapshot::Capture());
    EXPECT_TRUE(changes.empty()) << ::testing::PrintToString(changes);
}

// The clean-up depends on how far instantiation got. A throw in Construct logs nothing, not even
// Destroy, as no instance exists yet. A throw at the first default, index 0, leads straight to
// Destroy. InitialiseGL comes after all eight defaults, and its failure is followed by ReleaseGL
// before Destroy.
INSTANTIATE_TEST_SUITE_P(
    Operations, InstantiationExceptionTest,
    ::testing::Values(
        FailedInstantiation{"Construct", {}},
        FailedInstantiation{"SetParameterValue", {"Construct", "SetParameterValue 0", "Destroy"}},
        FailedInstantiation{"InitialiseGL",
                            {"Construct", "SetParameterValue 0", "SetParameterValue 1",
                             "SetParameterValue 2", "SetParameterText 3", "SetParameterText 4",
                             "SetParameterValue 5", "SetParameterValue 6", "SetParameterValue 7",
                             "InitialiseGL", "ReleaseGL", "Destroy"}}),
    [](const ::testing::TestParamInfo<FailedInstantiation>& info) { return info.param.operation; });

} // namespace
