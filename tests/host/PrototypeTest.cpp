/*
 * Checks the life and the answers of the plugin's prototype, the object that serves questions
 * asked without an instance. The tests send codes straight through PluginLibrary and read the call
 * log to see when the probe's constructor and destructor ran. Taking the log also empties it, so
 * each check sees just the lines since the previous one. Two parameterised suites then go through
 * the prototype's parameter table, one comparing exact integer answers and the other following the
 * answer as a pointer to text.
 */
#include "CallLog.h"
#include "PluginLibrary.h"
#include "PluginPaths.h"
#include "ScopedEnvironmentVariable.h"
#include "TestPluginProtocol.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace {

using headless::AnswerFromFloat;
using headless::PluginLibrary;
using headless::PointerFromAnswer;
using namespace testplugin;

using Lines = std::vector<std::string>;

// The probe loaded without a prototype, its call log empty.
class PrototypeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Removes a prototype that may already exist, and the log is emptied afterwards so that a
        // "Destroy" line from this step does not reach the test.
        ASSERT_EQ(library.Call(FF_DEINITIALISE), FF_SUCCESS);
        calls.Take();
    }

    // Declared before the library so that it exists when the module is opened and is destroyed
    // after it, because closing the library can still make the probe log "Destroy".
    CallLog calls;
    PluginLibrary library = PluginLibrary::Open(ProbePluginPath);
};

TEST_F(PrototypeTest, FirstQuestionMakesItDeinitialiseDestroysItAndTheNextMakesItAgain) {
    EXPECT_EQ(library.Call(FF_GET_NUM_PARAMETERS), ProbeParameterCount);
    EXPECT_EQ(calls.Take(), Lines{"Construct"});
    EXPECT_EQ(library.Call(FF_GET_NUM_PARAMETERS), ProbeParameterCount);
    // No second "Construct" appears, so the prototype made by the first question was kept and
    // reused.
    EXPECT_EQ(calls.Take(), Lines{});
    EXPECT_EQ(library.Call(FF_DEINITIALISE), FF_SUCCESS);
    EXPECT_EQ(calls.Take(), Lines{"Destroy"});
    // This is a different question from the first one, which shows that creation on demand is not
    // tied to the parameter count.
    EXPECT_EQ(library.Call(FF_GET_PARAMETER_TYPE, ProbeCaption), FF_TYPE_TEXT);
    EXPECT_EQ(calls.Take(), Lines{"Construct"});
}

TEST_F(PrototypeTest, ClosingTheLibraryDestroysThePrototypeAsAHostsUnloadDoes) {
    {
        // The inner scope closes this library before the log is read; the fixture's own library
        // has made no prototype at this point.
        const PluginLibrary closing = PluginLibrary::Open(ProbePluginPath);
        EXPECT_EQ(closing.Call(FF_GET_NUM_PARAMETERS), ProbeParameterCount);
    }
    // Without FF_DEINITIALISE first, the prototype would be lost with the unloaded module.
    EXPECT_EQ(calls.Take(), (Lines{"Construct", "Destroy"}));
}

TEST_F(PrototypeTest, InitialiseMakesItOnce) {
    EXPECT_EQ(library.Call(FF_INITIALISE_V2), FF_SUCCESS);
    // Repeating the call succeeds as well, but constructs nothing more.
    EXPECT_EQ(library.Call(FF_INITIALISE_V2), FF_SUCCESS);
    EXPECT_EQ(calls.Take(), Lines{"Construct"});
}

TEST_F(PrototypeTest, IdentityQuestionsNeverMakeIt) {
    // These answers come from the identity records, so a host can list the plugin without running
    // its constructor.
    EXPECT_NE(library.Call(FF_GET_INFO), FF_FAIL);
    EXPECT_NE(library.Call(FF_GET_EXTENDED_INFO), FF_FAIL);
    EXPECT_EQ(calls.Take(), Lines{});
}

TEST_F(PrototypeTest, FactoryThatThrowsAnswersNoPrototypeUntilItWorksAgain) {
    {
        // The probe reads this request in its constructor, so creating the prototype fails until
        // the variable is removed at the end of the scope.
        const ScopedEnvironmentVariable failing(ThrowInVariable, "Construct");
        EXPECT_EQ(library.Call(FF_GET_NUM_PARAMETERS), FF_FAIL);
        // The name is a pointer answer, so its failure is 0, while the other questions here answer
        // FF_FAIL.
        EXPECT_EQ(library.Call(FF_GET_PARAMETER_NAME, ProbeLevel), 0u);
        EXPECT_EQ(library.Call(FF_INITIALISE_V2), FF_FAIL);
        EXPECT_EQ(library.Call(FF_GET_PLUGIN_CAPS, FF_CAP_SET_TIME), FF_FAIL);
        // The value -7 lies outside the range declared for Count, so an unwanted write to the
        // structure would be noticed.
        RangeStruct range{ProbeCount, -7.0f, -7.0f};
        EXPECT_EQ(library.Call(FF_GET_RANGE, &range), FF_FAIL);
        EXPECT_EQ(range.low, -7.0f) << "nothing written without a prototype";
    }
    EXPECT_EQ(library.Call(FF_GET_NUM_PARAMETERS), ProbeParameterCount);
    // The probe throws before it logs, so the failed attempts left no lines and the single
    // "Construct" belongs to the attempt that worked.
    EXPECT_EQ(calls.Take(), Lines{"Construct"});
}

// A question about the prototype's table and its exact 64-bit answer.
struct TableQuestion {
    const char* name;
    uint32_t code;
    // A plain number is sent as the input value itself, while an element address is sent as a
    // pointer to the structure.
    std::variant<uint32_t, ElementAddressStruct> input;
    FFAnswer answer;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const TableQuestion& c, std::ostream* out) {
    *out << c.name;
}

class PrototypeQuestionTest : public PrototypeTest,
                              public ::testing::WithParamInterface<TableQuestion> {};

TEST_P(PrototypeQuestionTest, AnswersFromTheTable) {
    const TableQuestion& question = GetParam();
    // The alternative held by the variant selects the overload of Call; the address points into
    // the test parameter, which outlives the call.
    const FFAnswer answer =
        std::holds_alternative<uint32_t>(question.input)
            ? library.Call(question.code, std::get<uint32_t>(question.input))
            : library.Call(question.code, &std::get<ElementAddressStruct>(question.input));
    EXPECT_EQ(answer, question.answer);
}

// The cases pair valid indices with the first one past the end: Mode has elements 0 to 2, so
// element 2 answers 2.0 and element 3 is refused. The form of a refusal depends on the question.
// Most questions about entry 99 answer FF_FAIL, but the number of file extensions answers 0, as do
// pointer questions such as the name of an element past the count.
INSTANTIATE_TEST_SUITE_P(
    Questions, PrototypeQuestionTest,
    ::testing::Values(
        TableQuestion{"Count", FF_GET_NUM_PARAMETERS, 0u, ProbeParameterCount},
        TableQuestion{"TypeOfOption", FF_GET_PARAMETER_TYPE, ProbeMode, FF_TYPE_OPTION},
        TableQuestion{"TypeOfMissing", FF_GET_PARAMETER_TYPE, 99u, FF_FAIL},
        TableQuestion{"DefaultOfStandard", FF_GET_PARAMETER_DEFAULT, ProbeLevel,
                      AnswerFromFloat(0.25f)},
        TableQuestion{"DefaultOfInteger", FF_GET_PARAMETER_DEFAULT, ProbeCount,
                      AnswerFromFloat(7.0f)},
        TableQuestion{"DefaultOfSwitch", FF_GET_PARAMETER_DEFAULT, ProbeEnabled,
                      AnswerFromFloat(1.0f)},
        TableQuestion{"DefaultOfMissing", FF_GET_PARAMETER_DEFAULT, 99u, FF_FAIL},
        TableQuestion{"ElementsOfOption", FF_GET_NUM_PARAMETER_ELEMENTS, ProbeMode, 3},
        TableQuestion{"ElementsOfStandard", FF_GET_NUM_PARAMETER_ELEMENTS, ProbeLevel, 1},
        TableQuestion{"ElementsOfBuffer", FF_GET_NUM_PARAMETER_ELEMENTS, ProbeSpectrum, 4},
        TableQuestion{"ElementsOfMissing", FF_GET_NUM_PARAMETER_ELEMENTS, 99u, FF_FAIL},
        TableQuestion{"UsageOfBuffer", FF_GET_PARAMETER_USAGE, ProbeSpectrum, FF_USAGE_FFT},
        TableQuestion{"UsageOfStandard", FF_GET_PARAMETER_USAGE, ProbeLevel, FF_USAGE_STANDARD},
        TableQuestion{"UsageOfMissing", FF_GET_PARAMETER_USAGE, 99u, FF_FAIL},
        TableQuestion{"ShortName", FF_GET_PLUGIN_SHORT_NAME, 0u, 0},
        TableQuestion{"ElementValue", FF_GET_PARAMETER_ELEMENT_VALUE,
                      ElementAddressStruct{ProbeMode, 2}, AnswerFromFloat(2.0f)},
        TableQuestion{"ElementValuePastTheCount", FF_GET_PARAMETER_ELEMENT_VALUE,
                      ElementAddressStruct{ProbeMode, 3}, FF_FAIL},
        TableQuestion{"ElementNamePastTheCount", FF_GET_PARAMETER_ELEMENT_NAME,
                      ElementAddressStruct{ProbeMode, 3}, 0},
        TableQuestion{"FileExtensionCount", FF_GET_NUM_FILE_PARAMETER_EXTENSIONS, ProbePicture, 2},
        TableQuestion{"FileExtensionCountOfMissing", FF_GET_NUM_FILE_PARAMETER_EXTENSIONS, 99u, 0},
        TableQuestion{"FileExtensionPastTheCount", FF_GET_FILE_PARAMETER_EXTENSION,
                      ElementAddressStruct{ProbePicture, 2}, 0},
        TableQuestion{"VisibleByDefault", FF_GET_PARAMETER_VISIBILITY, ProbePicture, 1},
        TableQuestion{"VisibilityOfMissing", FF_GET_PARAMETER_VISIBILITY, 99u, FF_FAIL},
        TableQuestion{"NoSeparators", FF_GET_NUM_ELEMENT_SEPARATORS, ProbeMode, 0},
        TableQuestion{"SeparatorPastTheCount", FF_GET_SEPARATOR_ELEMENT_INDEX,
                      ElementAddressStruct{ProbeMode, 0}, FF_FAIL}),
    [](const ::testing::TestParamInfo<TableQuestion>& info) { return info.param.name; });

// A question answered with a pointer to a text the plugin owns.
struct TextQuestion {
    // Used as the suffix of the generated test name, so it has to be unique within the suite and
    // made of letters and digits.
    const char* name;
    uint32_t code;
    std::variant<uint32_t, ElementAddressStruct> input;
    const char* text;
};

void PrintTo(const TextQuestion& c, std::ostream* out) {
    *out << c.name;
}

class PrototypeTextTest : public PrototypeTest,
                          public ::testing::WithParamInterface<TextQuestion> {};

TEST_P(PrototypeTextTest, AnswersAPointerToTheText) {
    const TextQuestion& question = GetParam();
    const FFAnswer answer =
        std::holds_alternative<uint32_t>(question.input)
            ? library.Call(question.code, std::get<uint32_t>(question.input))
            : library.Call(question.code, &std::get<ElementAddressStruct>(question.input));
    // Both checks are fatal because the answer is dereferenced right after them.
    ASSERT_NE(answer, 0u);
    ASSERT_NE(answer, FF_FAIL);
    EXPECT_STREQ(PointerFromAnswer<const char>(answer), question.text);
}

// StandardElementLabel expects a valid pointer to an empty text, which is a different answer from
// the 0 given for an element past the count. FileExtension uses element 1 of {"png", "jpg"}, which
// shows that the element index is honoured.
INSTANTIATE_TEST_SUITE_P(
    Texts, PrototypeTextTest,
    ::testing::Values(
        TextQuestion{"Name", FF_GET_PARAMETER_NAME, ProbeLeakBlend, "Leak_Blend"},
        TextQuestion{"DefaultOfText", FF_GET_PARAMETER_DEFAULT, ProbeCaption, "hello"},
        TextQuestion{"DefaultOfFile", FF_GET_PARAMETER_DEFAULT, ProbePicture, "none.png"},
        TextQuestion{"OptionLabel", FF_GET_PARAMETER_ELEMENT_NAME,
                     ElementAddressStruct{ProbeMode, 2}, "Wild"},
        TextQuestion{"StandardElementLabel", FF_GET_PARAMETER_ELEMENT_NAME,
                     ElementAddressStruct{ProbeLevel, 0}, ""},
        TextQuestion{"FileExtension", FF_GET_FILE_PARAMETER_EXTENSION,
                     ElementAddressStruct{ProbePicture, 1}, "jpg"}),
    [](const ::testing::TestParamInfo<TextQuestion>& info) { return info.param.name; });

TEST_F(PrototypeTest, RangeOfAnEntryOrZeroToOneForNone) {
    // The bounds start at -1 so that both have to be written: Count is declared with 0 to 10.
    RangeStruct range{ProbeCount, -1.0f, -1.0f};
    EXPECT_EQ(library.Call(FF_GET_RANGE, &range), FF_SUCCESS);
    EXPECT_EQ(range.low, 0.0f);
    EXPECT_EQ(range.high, 10.0f);
    // Entry 99 does not exist, yet the call succeeds and writes the bounds 0 and 1, unlike the
    // same question without a prototype, which fails and writes nothing.
    RangeStruct missing{99, -1.0f, -1.0f};
    EXPECT_EQ(library.Call(FF_GET_RANGE, &missing), FF_SUCCESS);
    EXPECT_EQ(missing.low, 0.0f);
    EXPECT_EQ(missing.high, 1.0f);
}

} // namespace
