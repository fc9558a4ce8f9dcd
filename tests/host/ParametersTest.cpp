/*
 * Checks how an instance of the probe plugin stores and reports its parameters: defaults applied
 * on instantiation, values and texts written through the session, single buffer elements, and the
 * answers for an index outside the table. A number comes back as the bits of a float and a text as
 * a pointer packed into the same integer type, so numbers are compared with AnswerFromFloat and
 * texts are read through TextAnswer. Each test gets a fresh instance from the fixture, whose
 * TearDown adds the check for changed GL state.
 */
#include "ProbeInstanceTest.h"
#include "TestPluginProtocol.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

namespace {

using headless::AnswerFromFloat;
using headless::PointerFromAnswer;
using namespace testplugin;

using ProbeParametersTest = ProbeInstanceTest;

std::string TextAnswer(FFAnswer answer) {
    // Neither value is a usable pointer, so both become a marker text that fails the comparison
    // instead of being dereferenced.
    if (answer == 0 || answer == FF_FAIL)
        return "<no text>";
    return PointerFromAnswer<const char>(answer);
}

TEST_F(ProbeParametersTest, InstantiationAppliedEveryDefault) {
    // The probe's constructor fills its values with -1, so 0.25 shows that instantiation really
    // set the declared default.
    EXPECT_EQ(Call(FF_GET_PARAMETER, ProbeLevel), AnswerFromFloat(0.25f));
    EXPECT_EQ(Call(FF_GET_PARAMETER, ProbeMode), AnswerFromFloat(1.0f));
    EXPECT_EQ(Call(FF_GET_PARAMETER, ProbeCount), AnswerFromFloat(7.0f));
    EXPECT_EQ(TextAnswer(Call(FF_GET_PARAMETER, ProbeCaption)), "hello");
    EXPECT_EQ(TextAnswer(Call(FF_GET_PARAMETER, ProbePicture)), "none.png");
    EXPECT_EQ(Call(FF_GET_PARAMETER, ProbeSpectrum), AnswerFromFloat(0.0f));
    EXPECT_EQ(Call(FF_GET_PARAMETER, ProbeEnabled), AnswerFromFloat(1.0f));
    EXPECT_EQ(Call(FF_GET_PARAMETER, ProbeLeakBlend), AnswerFromFloat(0.0f));
}

struct ValueCase {
    const char* name;
    uint32_t index;
    float value;
    FFAnswer answer;
    const char* display;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const ValueCase& c, std::ostream* out) {
    *out << c.name;
}

class ProbeValueTest : public ProbeInstanceTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ProbeValueTest, StoredValueReadsBackAsFloatBitsAndPercentFText) {
    const ValueCase& c = GetParam();
    EXPECT_EQ(session->SetParameter(c.index, c.value), FF_SUCCESS);
    // The float's bits sit in the low 32 bits and the upper half is zero: 0.5f gives 0x3F000000.
    EXPECT_EQ(Call(FF_GET_PARAMETER, c.index), c.answer);
    EXPECT_EQ(TextAnswer(Call(FF_GET_PARAMETER_DISPLAY, c.index)), c.display);
}

// HundredMillion pins the length limit of the display text: "%f" alone would give 16 characters,
// and the expected text stops after 15, dropping the last zero.
INSTANTIATE_TEST_SUITE_P(
    Values, ProbeValueTest,
    ::testing::Values(ValueCase{"Half", ProbeLevel, 0.5f, 0x000000003F000000ull, "0.500000"},
                      ValueCase{"Quarter", ProbeLevel, 0.25f, 0x000000003E800000ull, "0.250000"},
                      ValueCase{"Option", ProbeMode, 2.0f, 0x0000000040000000ull, "2.000000"},
                      ValueCase{"HundredMillion", ProbeCount, 100000000.0f, 0x000000004CBEBC20ull,
                                "100000000.00000"},
                      ValueCase{"SwitchOff", ProbeEnabled, 0.0f, 0, "0.000000"}),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return info.param.name; });

TEST_F(ProbeParametersTest, TextIsCopiedSoTheHostMayReuseItsBuffer) {
    char hostBuffer[16];
    std::strcpy(hostBuffer, "abc");
    ParamValueStruct request{};
    request.index = ProbeCaption;
    request.value.text = hostBuffer;
    EXPECT_EQ(Call(FF_SET_PARAMETER, &request), FF_SUCCESS);
    // Had the plugin kept the host's pointer, the two reads below would now give "xyz".
    std::strcpy(hostBuffer, "xyz");
    EXPECT_EQ(TextAnswer(Call(FF_GET_PARAMETER, ProbeCaption)), "abc");
    EXPECT_EQ(TextAnswer(Call(FF_GET_PARAMETER_DISPLAY, ProbeCaption)), "abc");

    EXPECT_EQ(session->SetParameterText(ProbePicture, "/tmp/picture.jpg"), FF_SUCCESS);
    EXPECT_EQ(TextAnswer(Call(FF_GET_PARAMETER, ProbePicture)), "/tmp/picture.jpg");
}

TEST_F(ProbeParametersTest, IndexWithoutEntryIsRefused) {
    EXPECT_EQ(session->SetParameter(99, 0.5f), FF_FAIL);
    // The display answer is a pointer, so its refusal is 0 rather than FF_FAIL.
    EXPECT_EQ(Call(FF_GET_PARAMETER_DISPLAY, 99), 0u);
}

TEST_F(ProbeParametersTest, ElementValueChangesOnlyTheInstancesTableAndRaisesNoFlag) {
    const ElementValueStruct request{ProbeSpectrum, 2, 0.75f};
    EXPECT_EQ(Call(FF_SET_PARAMETER_ELEMENT_VALUE, &request), FF_SUCCESS);
    const ElementAddressStruct address{ProbeSpectrum, 2};
    EXPECT_EQ(Call(FF_GET_PARAMETER_ELEMENT_VALUE, &address), AnswerFromFloat(0.75f));
    // A call through the library carries no instance, so it reads the prototype's table, which
    // still holds 0.
    EXPECT_EQ(library->Call(FF_GET_PARAMETER_ELEMENT_VALUE, &address), AnswerFromFloat(0.0f));
    EventListStruct events{0, nullptr};
    EXPECT_EQ(Call(FF_GET_PARAMETER_EVENTS, &events), FF_SUCCESS);
    EXPECT_EQ(events.count, 0u);

    // Spectrum has four elements, so 3 is the last valid element index.
    const ElementValueStruct pastTheCount{ProbeSpectrum, 4, 1.0f};
    EXPECT_EQ(Call(FF_SET_PARAMETER_ELEMENT_VALUE, &pastTheCount), FF_FAIL);
}

} // namespace
