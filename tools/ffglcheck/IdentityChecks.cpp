// Who the plugin says it is and what parameters it shows: everything a host reads before it
// makes an instance.
#include "Checks.h"
#include "FunctionCodes.h"
#include "GuardedStructure.h"
#include "NumberText.h"
#include "ParameterCatalogue.h"
#include "PluginInfo.h"
#include "ReadableMemory.h"
#include "TestHost.h"

#include <cmath>
#include <cstring>
#include <set>

namespace ffglcheck {

using headless::IsReadable;
using headless::ReadText;

namespace {

using headless::FloatFromAnswer;

// Bytes from 0x80 up pass, so UTF-8 text is accepted. Without the cast they would be negative
// where char is signed and would count as control characters. An empty text passes too, so callers
// test for that themselves.
bool Printable(const std::string& text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    return true;
}

// The texts of a fixed field: the bytes before the first NUL, or all of them.
std::string FieldText(const char* field, size_t size) {
    // strnlen stops at the field's size, because a completely filled field, such as a
    // four-character identifier, has no NUL inside it.
    return std::string(field, strnlen(field, size));
}

// Anything outside this list, including a type added later, is reported by CheckParameterInfo and
// its parameter is skipped.
bool KnownParameterType(uint32_t type) {
    switch (type) {
    case FF_TYPE_BOOLEAN:
    case FF_TYPE_EVENT:
    case FF_TYPE_RED:
    case FF_TYPE_GREEN:
    case FF_TYPE_BLUE:
    case FF_TYPE_STANDARD:
    case FF_TYPE_OPTION:
    case FF_TYPE_BUFFER:
    case FF_TYPE_INTEGER:
    case FF_TYPE_FILE:
    case FF_TYPE_TEXT:
    case FF_TYPE_HUE:
    case FF_TYPE_SATURATION:
    case FF_TYPE_BRIGHTNESS:
    case FF_TYPE_ALPHA:
        return true;
    default:
        return false;
    }
}

// Nothing is read through the answer until the failure values are ruled out and the whole block is
// known to be readable. A missing or unreadable block ends this check only; CheckIdentity carries
// on.
void CheckExtendedInfo(TestHost& host, CheckReport& report) {
    const FFAnswer answer = host.Global(FF_GET_EXTENDED_INFO);
    if (answer == FF_FAIL || answer == 0) {
        report.Fail("FF_GET_EXTENDED_INFO gives no block");
        return;
    }
    if (!IsReadable(answer, sizeof(FFGLExtendedInfoBlock))) {
        report.Fail("the extended-info block cannot be read");
        return;
    }
    const auto* extended = headless::PointerFromAnswer<const FFGLExtendedInfoBlock>(answer);
    // A null text is accepted as not given. Only a non-null address has to lead to a readable
    // text.
    for (const auto& [what, text] :
         {std::pair{"description", extended->description}, std::pair{"about", extended->about}}) {
        const auto address = reinterpret_cast<uintptr_t>(text);
        if (address != 0 && !ReadText(address))
            report.Fail(std::string("the extended info's ") + what +
                        " is not a readable NUL-terminated text");
    }
    // With a size of 0 the data pointer is not looked at, whatever it holds.
    if (extended->extraDataSize != 0 &&
        !IsReadable(reinterpret_cast<uintptr_t>(extended->extraData), extended->extraDataSize))
        report.Fail("the extended info's extra data (" + std::to_string(extended->extraDataSize) +
                    " bytes) cannot be read");
}

void CheckCapabilities(TestHost& host, CheckReport& report) {
    const FFAnswer fewest = host.Global(FF_GET_PLUGIN_CAPS, FF_CAP_MINIMUM_INPUT_FRAMES);
    const FFAnswer most = host.Global(FF_GET_PLUGIN_CAPS, FF_CAP_MAXIMUM_INPUT_FRAMES);
    // A maximum of 0 and a failed answer are both errors, and the failed one is printed as -1. A
    // failed minimum is tolerated, but a minimum of 2 with a maximum of 1 is reported.
    if (most == FF_FAIL || most == 0)
        report.Fail("an effect must take an input: maximum input frames is " +
                    std::to_string(static_cast<int64_t>(most == FF_FAIL ? -1 : most)));
    else if (fewest != FF_FAIL && fewest > most)
        report.Fail("minimum input frames " + std::to_string(fewest) + " above the maximum " +
                    std::to_string(most));
    // These two are yes-or-no flags, so FF_FAIL is reported here as well, unlike for the minimum
    // input frames above.
    for (const uint32_t flag : {FF_CAP_SET_TIME, FF_CAP_TOP_LEFT_TEXTURE_ORIENTATION}) {
        const FFAnswer answer = host.Global(FF_GET_PLUGIN_CAPS, flag);
        if (answer != 0 && answer != 1)
            report.Fail("FF_GET_PLUGIN_CAPS " + std::to_string(flag) + " answered " +
                        std::to_string(answer) + " instead of 0 or 1");
    }
}

} // namespace

// Asks the questions that need no instance, then takes the plugin through a deinitialise and
// initialise round and writes the summary. Only an unreadable info block aborts the check, since
// the identity is read from it; other findings are reported and the check goes on.
void CheckIdentity(CheckRun& run) {
    CheckReport& report = run.report;
    TestHost host(run.pluginPath, report);
    const FFAnswer infoAnswer = host.Global(FF_GET_INFO);
    // The tests run from left to right, so IsReadable is asked only about an answer that can be an
    // address.
    if (infoAnswer == FF_FAIL || infoAnswer == 0 || !IsReadable(infoAnswer, sizeof(FFGLInfoBlock)))
        throw CheckAborted("FF_GET_INFO gives no readable info block");
    // The block is expected to stay in one place, so a second call must give the same address.
    if (host.Global(FF_GET_INFO) != infoAnswer)
        report.Fail("FF_GET_INFO answers a different address each time");
    const auto* info = headless::PointerFromAnswer<const FFGLInfoBlock>(infoAnswer);
    const std::string identifier = FieldText(info->uniqueId, sizeof info->uniqueId);
    const std::string name = FieldText(info->name, sizeof info->name);
    if (info->apiMajorVersion != 2)
        report.Fail("API version " + std::to_string(info->apiMajorVersion) + "." +
                    std::to_string(info->apiMinorVersion) + " is not FFGL 2");
    // FieldText stops at the first NUL, so an identifier of "AB" padded with NULs has size 2 and
    // is reported.
    if (identifier.size() != 4 || !Printable(identifier))
        report.Fail("the identifier is not four printable characters: \"" + identifier + "\"");
    if (name.empty() || !Printable(name))
        report.Fail("the name is empty or has unprintable bytes: \"" + name + "\"");

    CheckExtendedInfo(host, report);
    CheckCapabilities(host, report);
    // The short name is optional: 0 and FF_FAIL both pass, and only an address that leads to no
    // readable text is an error.
    const FFAnswer shortName = host.Global(FF_GET_PLUGIN_SHORT_NAME);
    if (shortName != 0 && shortName != FF_FAIL && !ReadText(shortName))
        report.Fail("FF_GET_PLUGIN_SHORT_NAME answers an unreadable text");

    // A host may deinitialise and initialise again: the plugin must come back the same.
    const FFAnswer count = host.Global(FF_GET_NUM_PARAMETERS);
    // The count was taken before this round, so it can be compared with the one after it. The
    // order matters: deinitialise, initialise, then ask again.
    if (host.Global(FF_DEINITIALISE) != FF_SUCCESS)
        report.Fail("FF_DEINITIALISE failed");
    if (host.Global(FF_INITIALISE_V2) != FF_SUCCESS)
        report.Fail("FF_INITIALISE_V2 failed after FF_DEINITIALISE");
    if (host.Global(FF_GET_NUM_PARAMETERS) != count)
        report.Fail("the parameter count changed across FF_DEINITIALISE and FF_INITIALISE_V2");

    const toolsupport::PluginInfo described = toolsupport::ReadPluginInfo(host.Library());
    report.Summary(name + " (" + identifier + "), " +
                   toolsupport::PluginTypeName(info->pluginType) + ", FFGL " +
                   std::to_string(info->apiMajorVersion) + "." +
                   std::to_string(info->apiMinorVersion) + ", version " +
                   std::to_string(described.pluginMajorVersion) + "." +
                   std::to_string(described.pluginMinorVersion) + ", " +
                   std::to_string(count == FF_FAIL ? 0 : count) + " parameters");
    report.Measure("name", name);
    report.Measure("identifier", identifier);
    // A failed count is recorded as 0, as in the summary, so that the failure code does not show
    // up as a huge number of parameters.
    report.Measure("parameters", count == FF_FAIL ? 0 : count);
}

// Goes through the parameters by index, then asks about indices beyond the last one. A parameter
// without a usable name or type is reported and skipped, because the later questions depend on
// both. The other findings are reported without stopping, so one run can list several problems of
// the same parameter.
void CheckParameterInfo(CheckRun& run) {
    CheckReport& report = run.report;
    TestHost host(run.pluginPath, report);
    const FFAnswer countAnswer = host.Global(FF_GET_NUM_PARAMETERS);
    if (countAnswer == FF_FAIL)
        throw CheckAborted("FF_GET_NUM_PARAMETERS failed");
    const auto count = static_cast<uint32_t>(countAnswer);
    std::set<std::string> names;
    std::map<std::string, int> typeCounts;
    // Display name, display text and setting a value are asked of an instance, while the other
    // questions go through host.Global. One small instance serves the whole check.
    std::unique_ptr<Instance> instance = host.RequireInstance(16, 16);

    for (uint32_t index = 0; index < count; ++index) {
        const std::string label = "parameter " + std::to_string(index);
        // ReadText gives no value for an address it cannot read, so the name is dereferenced only
        // after the first test.
        const std::optional<std::string> name = ReadText(host.Global(FF_GET_PARAMETER_NAME, index));
        if (!name || name->empty() || !Printable(*name)) {
            report.Fail(label + ": no readable, printable name");
            continue;
        }
        const std::string named = label + " (" + *name + ")";
        // insert reports false in second when the name is already in the set. The later parameter
        // gets the failure and is still checked further.
        if (!names.insert(*name).second)
            report.Fail(named + ": the name is used twice");
        const FFAnswer typeAnswer = host.Global(FF_GET_PARAMETER_TYPE, index);
        const auto type = static_cast<uint32_t>(typeAnswer);
        // The full answer is compared with FF_FAIL, and the narrowed type is then looked up in the
        // list of known types.
        if (typeAnswer == FF_FAIL || !KnownParameterType(type)) {
            report.Fail(named + ": type " + std::to_string(typeAnswer) + " is not an FFGL type");
            continue;
        }
        ++typeCounts[toolsupport::ParameterTypeName(type)];

        const FFAnswer defaultAnswer = host.Global(FF_GET_PARAMETER_DEFAULT, index);
        // The bounds set here are only a starting value. They are used below only if the plugin
        // answers FF_SUCCESS, so a parameter without a range is not held to 0 .. 1.
        RangeStruct range{index, 0.0f, 1.0f};
        const bool hasRange = host.Global(FF_GET_RANGE, &range) == FF_SUCCESS;
        // The type decides how the default is read: as the address of a text for text parameters,
        // as float bits for the others.
        if (IsTextParamType(type)) {
            if (!ReadText(defaultAnswer))
                report.Fail(named + ": the default is not a readable text");
        } else {
            const float value = FloatFromAnswer(defaultAnswer);
            // The order of these tests matters. Comparisons with NaN are false, so a NaN default
            // or bound would slip through the later range tests if it were not caught first. A
            // default of 1.5 in a range of 0 .. 1 reaches the last branch. Options are exempt
            // there, because their default is compared with their elements below.
            if (defaultAnswer == FF_FAIL || !std::isfinite(value))
                report.Fail(named + ": no finite default");
            else if (hasRange && (!std::isfinite(range.low) || !std::isfinite(range.high) ||
                                  range.low > range.high))
                report.Fail(named + ": the range " + toolsupport::FormatNumber(range.low) + " .. " +
                            toolsupport::FormatNumber(range.high) + " is not one");
            else if (hasRange && type != FF_TYPE_OPTION &&
                     (value < range.low || value > range.high))
                report.Fail(named + ": the default " + toolsupport::FormatNumber(value) +
                            " is outside its range " + toolsupport::FormatNumber(range.low) +
                            " .. " + toolsupport::FormatNumber(range.high));
        }

        if (type == FF_TYPE_OPTION) {
            const FFAnswer elements = host.Global(FF_GET_NUM_PARAMETER_ELEMENTS, index);
            // An option needs at least one element. FF_FAIL is excluded here too, as it would
            // otherwise serve as the loop's limit.
            if (elements == FF_FAIL || elements == 0) {
                report.Fail(named + ": an option parameter without elements");
            } else {
                bool defaultIsElement = false;
                for (uint32_t element = 0; element < elements; ++element) {
                    const ElementAddressStruct address{index, element};
                    if (!ReadText(host.Global(FF_GET_PARAMETER_ELEMENT_NAME, &address)))
                        report.Fail(named + ": element " + std::to_string(element) +
                                    " has no readable label");
                    const FFAnswer value = host.Global(FF_GET_PARAMETER_ELEMENT_VALUE, &address);
                    // The raw answers are compared, so a match means identical float bits. If an
                    // element has no value of its own, its number counts instead: a default of 2.0
                    // then matches element 2.
                    if (value != FF_FAIL && value == defaultAnswer)
                        defaultIsElement = true;
                    // What the host sends for an element is either its value or its number.
                    if (value == FF_FAIL &&
                        FloatFromAnswer(defaultAnswer) == static_cast<float>(element))
                        defaultIsElement = true;
                }
                if (!defaultIsElement)
                    report.Fail(named + ": the default is none of its elements");
            }
        }
        // FF_FAIL is accepted, so a plugin need not support the visibility question.
        const FFAnswer visible = host.Global(FF_GET_PARAMETER_VISIBILITY, index);
        if (visible != 0 && visible != 1 && visible != FF_FAIL)
            report.Fail(named + ": visibility " + std::to_string(visible) + " is neither 0 nor 1");

        // Group and display name: the plugin copies at most the buffer's size.
        for (const uint32_t code : {FF_GET_PARAMETER_GROUP, FF_GET_PARAMETER_DISPLAY_NAME}) {
            // The buffer is deliberately tiny so that ordinary names do not fit. A plugin that
            // copies the six letters of "Colour" without regard to the size puts two bytes into
            // the guard behind it. The text itself is not examined, only the answer and the
            // guards.
            GuardedStructure<char> buffer(4);
            TextRequestStruct request{index, buffer.Data(), 4};
            // The group is asked of the plugin as a whole, the display name of the instance. Both
            // calls get the same request, which announces the buffer's 4 bytes.
            const FFAnswer answer = code == FF_GET_PARAMETER_GROUP ? host.Global(code, &request)
                                                                   : instance->Call(code, &request);
            if (answer != FF_SUCCESS && answer != FF_FAIL)
                report.Fail(named + ": " + DescribeCode(code) +
                            " answered neither FF_SUCCESS nor FF_FAIL");
            if (!buffer.GuardsIntact())
                report.Fail(named + ": " + DescribeCode(code) +
                            " wrote past the host's 4-byte buffer");
        }
        const std::optional<std::string> display =
            ReadText(instance->Call(FF_GET_PARAMETER_DISPLAY, index));
        // Text and file parameters may go without a display text; for the others it is required.
        if (!display && !IsTextParamType(type))
            report.Fail(named + ": FF_GET_PARAMETER_DISPLAY gives no readable text");
    }

    // Past the last parameter every question fails, and nothing is read from nowhere.
    for (const uint32_t index : {count, count + 1, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        // The first two indices catch limits that are off by one. 0x7FFFFFFF is the largest signed
        // 32-bit number, and 0xFFFFFFFF becomes -1 when read as signed, which would pass a check
        // that only compares a signed index with the count.
        const std::string label = "parameter " + std::to_string(index) + " (past the last)";
        const FFAnswer name = host.Global(FF_GET_PARAMETER_NAME, index);
        // A name may be refused with 0 or FF_FAIL. For type and default only FF_FAIL will do,
        // since 0 could be taken for a real type or for the value 0.0.
        if (name != 0 && name != FF_FAIL)
            report.Fail(label + ": FF_GET_PARAMETER_NAME answered a name");
        if (host.Global(FF_GET_PARAMETER_TYPE, index) != FF_FAIL)
            report.Fail(label + ": FF_GET_PARAMETER_TYPE did not fail");
        if (host.Global(FF_GET_PARAMETER_DEFAULT, index) != FF_FAIL)
            report.Fail(label + ": FF_GET_PARAMETER_DEFAULT did not fail");
        // Any answer but FF_SUCCESS counts as a refusal here.
        if (instance->SetValue(index, 0.5f) == FF_SUCCESS)
            report.Fail(label + ": FF_SET_PARAMETER succeeded");
    }
    // The instance is released only after the last question that needs it.
    instance->Deinstantiate();

    // The map is sorted, so the types appear in order of their names. The separator is added only
    // once types has content, and without any counted type the summary ends after the parameter
    // count, with no colon.
    std::string types;
    for (const auto& [type, number] : typeCounts)
        types += (types.empty() ? "" : ", ") + std::to_string(number) + " " + type;
    report.Summary(std::to_string(count) + " parameters" + (types.empty() ? "" : ": " + types));
}

} // namespace ffglcheck
