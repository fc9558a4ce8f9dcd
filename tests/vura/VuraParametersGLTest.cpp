// The parameters of the shipped plugin as a host discovers them through plugMain: the effect's
// seven followed by the framework's fifteen, each with its type, range, default, option labels
// and display name.
#include "CallEncoding.h"
#include "GLTest.h"
#include "HostFramebuffer.h"
#include "PluginLibrary.h"
#include "PluginPaths.h"
#include "PluginSession.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using headless::AnswerFromFloat;
using headless::PointerFromAnswer;

// Compares a table of expected parameter facts with a loaded plugin's answers. A row's position is
// the parameter index passed with each query, so the order of the rows is itself under test. Name,
// type, default, range and elements are asked of the library; the display name goes through a
// session, opened before the loop and ended after it. Texts are unpacked from the answer by
// TextAt, while an expected default is packed by AnswerFromFloat to meet the answer in its own
// form.
struct ParamRow {
    const char* name;
    const char* displayName;
    uint32_t type;
    float low;
    float high;
    // For an option this is an index into labels, not a fraction of the range: Material's 0
    // selects "None", though its range ends at 1 and it has twelve labels.
    float defaultValue;
    // Options: their labels. Any other parameter has one element without a label.
    std::vector<std::string> labels;
};

// Options, booleans and plain values keep the entry's range of 0 to 1.
const std::vector<ParamRow> VuraParams = {
    {"Lines", "Lines", FF_TYPE_STANDARD, 30.0f, 400.0f, 140.0f, {}},
    {"Angle", "Angle", FF_TYPE_STANDARD, 0.0f, 180.0f, 20.0f, {}},
    {"Contrast", "Contrast", FF_TYPE_STANDARD, 0.0f, 1.0f, 0.5f, {}},
    {"Grain", "Grain", FF_TYPE_STANDARD, 0.0f, 1.0f, 0.3f, {}},
    {"Invert", "Invert", FF_TYPE_BOOLEAN, 0.0f, 1.0f, 0.0f, {}},
    {"Volume_3D", "Volume 3D", FF_TYPE_STANDARD, 0.0f, 1.0f, 0.0f, {}},
    {"Mix", "Mix", FF_TYPE_STANDARD, 0.0f, 1.0f, 1.0f, {}},
    {"Motion_Mode", "Motion Mode", FF_TYPE_OPTION, 0.0f, 1.0f, 0.0f, {"No Motion", "Motion"}},
    {"Motion", "Motion", FF_TYPE_STANDARD, 0.0f, 1.0f, 1.0f, {}},
    {"Motion_Sens", "Motion Sens", FF_TYPE_STANDARD, 0.0f, 1.0f, 0.6f, {}},
    {"Motion_Decay", "Motion Decay", FF_TYPE_STANDARD, 0.0f, 0.99f, 0.92f, {}},
    {"Studio_3D", "Studio 3D", FF_TYPE_STANDARD, 0.0f, 1.0f, 0.0f, {}},
    {"Debris", "Debris", FF_TYPE_STANDARD, 0.0f, 1.0f, 0.35f, {}},
    {"Collide", "Collide", FF_TYPE_STANDARD, 0.0f, 1.0f, 1.0f, {}},
    {"Ground", "Ground", FF_TYPE_STANDARD, 0.0f, 1.0f, 1.0f, {}},
    {"Material",
     "Material",
     FF_TYPE_OPTION,
     0.0f,
     1.0f,
     0.0f,
     {"None", "Auto", "Fragment", "Solid", "Leaf Paper", "Water", "Viscous", "Gas Fire", "Light",
      "Sparks", "Sand Dust", "Digital"}},
    {"Edge_Smooth", "Edge Smooth", FF_TYPE_STANDARD, 0.0f, 1.0f, 0.8f, {}},
    {"Inertia", "Inertia", FF_TYPE_STANDARD, 0.0f, 2.0f, 1.0f, {}},
    // The engraving covers the whole picture: the whole frame is the body.
    {"Scope", "Scope", FF_TYPE_OPTION, 0.0f, 1.0f, 0.0f, {"Full Frame", "Person"}},
    {"Mask_Source",
     "Mask Source",
     FF_TYPE_OPTION,
     0.0f,
     1.0f,
     0.0f,
     {"Alpha (KorvoAlpha)", "Luma Key"}},
    {"Luma_Key", "Luma Key", FF_TYPE_STANDARD, 0.0f, 1.0f, 0.12f, {}},
    {"Render_Scale",
     "Render Scale",
     FF_TYPE_OPTION,
     0.0f,
     1.0f,
     0.0f,
     {"Auto", "Full", "75%", "50%"}},
};

// Tests for 0 and FF_FAIL before treating the answer as a pointer, since building a std::string
// from either would be undefined behaviour. The placeholder equals no name or label in the table,
// so a missing text fails the comparison readably instead of crashing.
std::string TextAt(FFAnswer answer) {
    if (answer == 0 || answer == FF_FAIL)
        return "<no text>";
    return PointerFromAnswer<const char>(answer);
}

class VuraParametersGLTest : public testsupport::GLTest {};

TEST_F(VuraParametersGLTest, HostSeesTheEffectsSevenThenTheFrameworksFifteen) {
    const headless::PluginLibrary library = headless::PluginLibrary::Open(ShippedPluginPath);
    // Stops the test on a mismatch, because the loop takes its indexes from the table and would
    // otherwise ask for parameters the plugin does not have.
    ASSERT_EQ(library.Call(FF_GET_NUM_PARAMETERS), VuraParams.size());

    // Display names are asked of an instance.
    headless::HostFramebuffer framebuffer = headless::HostFramebuffer::Create(8, 8);
    headless::PluginSession session =
        headless::PluginSession::Instantiate(library, framebuffer.Viewport());

    for (uint32_t index = 0; index < VuraParams.size(); ++index) {
        const ParamRow& row = VuraParams[index];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TextAt(library.Call(FF_GET_PARAMETER_NAME, index)), row.name);
        EXPECT_EQ(library.Call(FF_GET_PARAMETER_TYPE, index), row.type);
        // Both sides are packed answers, so the default must match exactly, with no float
        // tolerance.
        EXPECT_EQ(library.Call(FF_GET_PARAMETER_DEFAULT, index), AnswerFromFloat(row.defaultValue));

        // The bounds start at -1, below every low and high in the table, so a call that reports
        // success without filling them in still fails.
        RangeStruct range{index, -1.0f, -1.0f};
        EXPECT_EQ(library.Call(FF_GET_RANGE, &range), FF_SUCCESS);
        EXPECT_EQ(range.low, row.low);
        EXPECT_EQ(range.high, row.high);

        // An empty list becomes a list of one entry: Lines expects a count of 1 and one pass of
        // the loop below, while Scope keeps its 2.
        const std::vector<std::string> labels =
            row.labels.empty() ? std::vector<std::string>{""} : row.labels;
        ASSERT_EQ(library.Call(FF_GET_NUM_PARAMETER_ELEMENTS, index), labels.size());
        for (uint32_t element = 0; element < labels.size(); ++element) {
            const ElementAddressStruct address{index, element};
            EXPECT_EQ(TextAt(library.Call(FF_GET_PARAMETER_ELEMENT_NAME, &address)),
                      labels[element])
                << "element " << element;
        }

        // The caller owns the buffer and passes its size along. Zero filling keeps it a terminated
        // string for EXPECT_STREQ even if nothing is written.
        char shown[32] = {};
        TextRequestStruct request{index, shown, sizeof shown};
        EXPECT_EQ(session.Call(FF_GET_PARAMETER_DISPLAY_NAME, &request), FF_SUCCESS);
        EXPECT_STREQ(shown, row.displayName);
    }

    EXPECT_EQ(session.Deinstantiate(), FF_SUCCESS);
    // Read after the instance has ended, so that changes recorded up to that point count as well.
    EXPECT_TRUE(session.StateChanges().empty()) << ::testing::PrintToString(session.StateChanges());
    framebuffer.Release();
}

} // namespace
