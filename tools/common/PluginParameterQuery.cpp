/*
 * Asks a plugin about its parameters one index at a time and gathers the answers into a
 * ParameterCatalogue. ReadParameterCatalogue takes the count, then ReadParameter fills one entry
 * per index, calling on DisplayName and, for option parameters, Options. CurrentValue and
 * CurrentText stand apart and read what an instance holds at the moment of the call.
 */
#include "PluginParameterQuery.h"

#include "CallEncoding.h"
#include "PluginLibrary.h"
#include "PluginSession.h"

#include <array>
#include <stdexcept>

namespace toolsupport {
namespace {

using headless::FloatFromAnswer;
using headless::PointerFromAnswer;

std::string DisplayName(headless::PluginSession& session, uint32_t index) {
    // The plugin copies at most the buffer's size and writes no terminator.
    std::array<char, 256> buffer{};
    // The plugin is told 255 of the 256 zeroed bytes, so the last one stays NUL and ends the
    // string even when a long name fills the rest.
    TextRequestStruct request{index, buffer.data(), static_cast<uint32_t>(buffer.size() - 1)};
    if (session.Call(FF_GET_PARAMETER_DISPLAY_NAME, &request) == FF_FAIL)
        return {};
    return std::string(buffer.data());
}

std::vector<ParameterOption> Options(headless::PluginSession& session, uint32_t index) {
    std::vector<ParameterOption> options;
    const FFAnswer count = session.Call(FF_GET_NUM_PARAMETER_ELEMENTS, index);
    // A refusal has to be caught before the loop, which would otherwise take FF_FAIL for a huge
    // element count.
    if (count == FF_FAIL)
        return options;
    for (uint32_t element = 0; element < count; ++element) {
        const ElementAddressStruct address{index, element};
        const auto* label =
            PointerFromAnswer<const char>(session.Call(FF_GET_PARAMETER_ELEMENT_NAME, &address));
        const FFAnswer value = session.Call(FF_GET_PARAMETER_ELEMENT_VALUE, &address);
        // Hosts that find no value number the elements themselves.
        options.push_back({label != nullptr ? label : "", value == FF_FAIL
                                                              ? static_cast<float>(element)
                                                              : FloatFromAnswer(value)});
    }
    return options;
}

ParameterInfo ReadParameter(const headless::PluginLibrary& library,
                            headless::PluginSession& session, uint32_t index) {
    ParameterInfo parameter;
    parameter.index = index;
    if (const char* name = library.ParameterName(index))
        parameter.name = name;
    // The type must be known before the default is read, because it decides whether that answer is
    // a text pointer or a float.
    if (const std::optional<uint32_t> type = library.ParameterType(index))
        parameter.type = *type;
    parameter.displayName = DisplayName(session, index);

    const FFAnswer defaultAnswer = library.Call(FF_GET_PARAMETER_DEFAULT, index);
    if (IsTextParamType(parameter.type)) {
        // The null test alone would not catch a refusal, since FF_FAIL is a nonzero answer.
        if (const auto* text = PointerFromAnswer<const char>(defaultAnswer);
            text != nullptr && defaultAnswer != FF_FAIL)
            parameter.defaultText = text;
    } else if (defaultAnswer != FF_FAIL) {
        parameter.defaultValue = FloatFromAnswer(defaultAnswer);
    }

    RangeStruct range{index, 0.0f, 1.0f};
    // The plugin writes its bounds into the struct; they count only with FF_SUCCESS, and otherwise
    // low and high keep the defaults of ParameterInfo.
    if (library.Call(FF_GET_RANGE, &range) == FF_SUCCESS) {
        parameter.low = range.low;
        parameter.high = range.high;
    }
    if (parameter.type == FF_TYPE_OPTION)
        parameter.options = Options(session, index);
    return parameter;
}

} // namespace

ParameterCatalogue ReadParameterCatalogue(const headless::PluginLibrary& library,
                                          headless::PluginSession& session) {
    const std::optional<uint32_t> count = library.ParameterCount();
    if (!count)
        throw std::runtime_error(library.Path() + ": the plugin refused FF_GET_NUM_PARAMETERS");
    std::vector<ParameterInfo> parameters;
    parameters.reserve(*count);
    // Entries are added in index order, so a parameter's place in the vector equals its plugin
    // index.
    for (uint32_t index = 0; index < *count; ++index)
        parameters.push_back(ReadParameter(library, session, index));
    return ParameterCatalogue(std::move(parameters));
}

float CurrentValue(headless::PluginSession& session, uint32_t index) {
    return FloatFromAnswer(session.Call(FF_GET_PARAMETER, index));
}

std::string CurrentText(headless::PluginSession& session, uint32_t index) {
    const FFAnswer answer = session.Call(FF_GET_PARAMETER, index);
    const char* text = PointerFromAnswer<const char>(answer);
    // The text is copied at once, so the caller's string does not change when the plugin's buffer
    // does.
    return answer == FF_FAIL || text == nullptr ? std::string() : std::string(text);
}

} // namespace toolsupport
