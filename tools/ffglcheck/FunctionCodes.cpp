/*
 * Describes how a host talks to a plugin, one row per function code, and answers lookups on that
 * table. FindFunctionCode is the base: DescribeCode uses it to put a name into messages, and the
 * function code sweep uses its row to choose an input and to judge the answer. TakesStructure
 * works on the input kind of such a row and tells the sweep when a zero input means a missing
 * structure. The table is constant, so lookups share no changing state and can come in any order.
 */
#include "FunctionCodes.h"

#include "FFGLTypes.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace ffglcheck {
namespace {

// clang-format off
constexpr std::array<FunctionCode, 41> Codes = {{
    {FF_GET_INFO, "FF_GET_INFO", InputKind::None, AnswerKind::Block, false},
    {FF_DEINITIALISE, "FF_DEINITIALISE", InputKind::None, AnswerKind::Result, false},
    {FF_GET_NUM_PARAMETERS, "FF_GET_NUM_PARAMETERS", InputKind::None, AnswerKind::Number, false},
    {FF_GET_PARAMETER_NAME, "FF_GET_PARAMETER_NAME", InputKind::Number, AnswerKind::Text, false},
    {FF_GET_PARAMETER_DEFAULT, "FF_GET_PARAMETER_DEFAULT", InputKind::Number, AnswerKind::Parameter, false},
    {FF_GET_PARAMETER_DISPLAY, "FF_GET_PARAMETER_DISPLAY", InputKind::Number, AnswerKind::Text, true},
    {FF_SET_PARAMETER, "FF_SET_PARAMETER", InputKind::ParameterValue, AnswerKind::Result, true},
    {FF_GET_PARAMETER, "FF_GET_PARAMETER", InputKind::Number, AnswerKind::Parameter, true},
    {FF_GET_PLUGIN_CAPS, "FF_GET_PLUGIN_CAPS", InputKind::Number, AnswerKind::Number, false},
    {FF_GET_EXTENDED_INFO, "FF_GET_EXTENDED_INFO", InputKind::None, AnswerKind::Block, false},
    {FF_GET_PARAMETER_TYPE, "FF_GET_PARAMETER_TYPE", InputKind::Number, AnswerKind::Number, false},
    {FF_GET_INPUT_STATUS, "FF_GET_INPUT_STATUS", InputKind::Number, AnswerKind::Number, true},
    {FF_PROCESS_OPENGL, "FF_PROCESS_OPENGL", InputKind::ProcessRequest, AnswerKind::Result, true},
    {FF_INSTANTIATE_GL, "FF_INSTANTIATE_GL", InputKind::Viewport, AnswerKind::Instance, false},
    {FF_DEINSTANTIATE_GL, "FF_DEINSTANTIATE_GL", InputKind::None, AnswerKind::Result, true},
    {FF_SET_TIME, "FF_SET_TIME", InputKind::HostTime, AnswerKind::Result, true},
    {FF_CONNECT, "FF_CONNECT", InputKind::None, AnswerKind::Result, true},
    {FF_DISCONNECT, "FF_DISCONNECT", InputKind::None, AnswerKind::Result, true},
    {FF_RESIZE, "FF_RESIZE", InputKind::Viewport, AnswerKind::Result, true},
    {FF_GET_NUM_PARAMETER_ELEMENTS, "FF_GET_NUM_PARAMETER_ELEMENTS", InputKind::Number, AnswerKind::Number, false},
    {FF_GET_PARAMETER_USAGE, "FF_GET_PARAMETER_USAGE", InputKind::Number, AnswerKind::Number, false},
    {FF_GET_PLUGIN_SHORT_NAME, "FF_GET_PLUGIN_SHORT_NAME", InputKind::None, AnswerKind::Text, false},
    {FF_INITIALISE_V2, "FF_INITIALISE_V2", InputKind::None, AnswerKind::Result, false},
    {FF_GET_PARAMETER_ELEMENT_NAME, "FF_GET_PARAMETER_ELEMENT_NAME", InputKind::ElementAddress, AnswerKind::Text, false},
    {FF_GET_PARAMETER_ELEMENT_VALUE, "FF_GET_PARAMETER_ELEMENT_VALUE", InputKind::ElementAddress, AnswerKind::Float, false},
    {FF_SET_PARAMETER_ELEMENT_VALUE, "FF_SET_PARAMETER_ELEMENT_VALUE", InputKind::ElementValue, AnswerKind::Result, true},
    {FF_SET_BEATINFO, "FF_SET_BEATINFO", InputKind::BeatInfo, AnswerKind::Result, true},
    {FF_SET_HOSTINFO, "FF_SET_HOSTINFO", InputKind::HostInfo, AnswerKind::Result, true},
    {FF_SET_SAMPLERATE, "FF_SET_SAMPLERATE", InputKind::Number, AnswerKind::Result, true},
    {FF_GET_RANGE, "FF_GET_RANGE", InputKind::Range, AnswerKind::Result, false},
    {FF_GET_THUMBNAIL, "FF_GET_THUMBNAIL", InputKind::Thumbnail, AnswerKind::Result, false},
    {FF_GET_NUM_FILE_PARAMETER_EXTENSIONS, "FF_GET_NUM_FILE_PARAMETER_EXTENSIONS", InputKind::Number, AnswerKind::Number, false},
    {FF_GET_FILE_PARAMETER_EXTENSION, "FF_GET_FILE_PARAMETER_EXTENSION", InputKind::ElementAddress, AnswerKind::Text, false},
    {FF_GET_PARAMETER_VISIBILITY, "FF_GET_PARAMETER_VISIBILITY", InputKind::Number, AnswerKind::Number, false},
    {FF_GET_PARAMETER_EVENTS, "FF_GET_PARAMETER_EVENTS", InputKind::EventList, AnswerKind::Result, true},
    {FF_GET_NUM_ELEMENT_SEPARATORS, "FF_GET_NUM_ELEMENT_SEPARATORS", InputKind::Number, AnswerKind::Number, false},
    {FF_GET_SEPARATOR_ELEMENT_INDEX, "FF_GET_SEPARATOR_ELEMENT_INDEX", InputKind::ElementAddress, AnswerKind::Number, false},
    {FF_ENABLE_PLUGIN_CAP, "FF_ENABLE_PLUGIN_CAP", InputKind::Number, AnswerKind::Result, true},
    {FF_GET_PARAMETER_GROUP, "FF_GET_PARAMETER_GROUP", InputKind::TextRequest, AnswerKind::Result, false},
    {FF_GET_PARAMETER_DISPLAY_NAME, "FF_GET_PARAMETER_DISPLAY_NAME", InputKind::TextRequest, AnswerKind::Result, true},
}};
// clang-format on

} // namespace

// Returns a pointer into the constant table, which the caller must not free and which stays valid
// for the whole program. Null carries meaning for SweepCall: it then puts UnknownCode in place of
// the row and accepts nothing but FF_FAIL. Removing a row therefore does not drop its code from
// the sweep, it turns the expected answer into a failure.
const FunctionCode* FindFunctionCode(uint32_t code) {
    const auto found = std::lower_bound(
        Codes.begin(), Codes.end(), code,
        [](const FunctionCode& entry, uint32_t wanted) { return entry.code < wanted; });
    // lower_bound yields a position, not a match: for a code that falls between two rows it stops
    // at the next higher one, so the codes must still be compared. The test against end comes
    // first because a code above them all leaves nothing to dereference.
    return found != Codes.end() && found->code == code ? &*found : nullptr;
}

// Gives a text for unknown codes too, so that the sweep can label a call before it knows whether
// the code has a row. The number is part of both forms.
std::string DescribeCode(uint32_t code) {
    if (const FunctionCode* known = FindFunctionCode(code))
        return std::string(known->name) + " (" + std::to_string(code) + ")";
    return "code " + std::to_string(code);
}

// Decides by exclusion: a new InputKind counts as a structure unless it is named here. SweepCall
// relies on this for its null inputs. With a structure kind, zero is a null address and is judged
// like a call that lacks its instance; with Number, zero is an ordinary value, such as the index
// of the first parameter, and is judged as a normal call.
bool TakesStructure(InputKind input) {
    return input != InputKind::None && input != InputKind::Number;
}

} // namespace ffglcheck
