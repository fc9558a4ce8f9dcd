/*
 * Builds a catalogue of a plugin's parameters by asking for their count and then questioning each
 * index in turn. ReadParameter gathers one entry from two sources, the library and the session's
 * instance, and most refusals just leave a default in place. CurrentValue and CurrentText send the
 * same request to the instance and differ only in how they decode the answer, so the caller has to
 * choose by the parameter's type.
 */
#include "PluginParameterQuery.h"

#include "CallEncoding.h"
#include "GuardedAnswers.h"
#include "PluginLibrary.h"
#include "PluginSession.h"

#include <array>
#include <stdexcept>

namespace toolsupport {
namespace {

using headless::AnswerText;
using headless::FloatFromAnswer;

std::string DisplayName(headless::PluginSession& session, uint32_t index) {
    // The plugin copies at most the buffer's size and writes no terminator.
    std::array<char, 256> buffer{};
    // Offering 255 of the 256 bytes keeps the last one at its initial zero, so the text ends
    // inside the buffer even when the plugin fills everything it was offered.
    TextRequestStruct request{index, buffer.data(), static_cast<uint32_t>(buffer.size() - 1)};
    if (session.Call(FF_GET_PARAMETER_DISPLAY_NAME, &request) == FF_FAIL)
        return {};
    return std::string(buffer.data());
}

std::vector<ParameterOption> Options(const headless::PluginLibrary& library,
                                     headless::PluginSession& session, uint32_t index) {
    std::vector<ParameterOption> options;
    const FFAnswer count = session.Call(FF_GET_NUM_PARAMETER_ELEMENTS, index);
    if (count == FF_FAIL)
        return options;
    const std::string parameter = "parameter " + std::to_string(index);
    // The count comes from the plugin and drives two calls per element below, so it is bounded
    // before the loop starts. Too large a count ends the whole catalogue read with an exception,
    // while a refused count only means no options.
    if (count > headless::PluginLibrary::MaxParameterCount)
        throw std::runtime_error(library.Path() + ": " + parameter + " claims " +
                                 std::to_string(count) + " option elements; a host reads at most " +
                                 std::to_string(headless::PluginLibrary::MaxParameterCount));
    for (uint32_t element = 0; element < count; ++element) {
        const ElementAddressStruct address{index, element};
        const std::optional<std::string> label =
            AnswerText(session.Call(FF_GET_PARAMETER_ELEMENT_NAME, &address),
                       library.Path() + ": FF_GET_PARAMETER_ELEMENT_NAME of " + parameter +
                           ", element " + std::to_string(element));
        // A refused value falls back to the element's position: the third element, index 2, gets
        // 2.0. A refused label becomes empty, and the element still keeps its place in the list.
        const FFAnswer value = session.Call(FF_GET_PARAMETER_ELEMENT_VALUE, &address);
        // Hosts that find no value number the elements themselves.
        options.push_back({label.value_or(""), value == FF_FAIL ? static_cast<float>(element)
                                                                : FloatFromAnswer(value)});
    }
    return options;
}

ParameterInfo ReadParameter(const headless::PluginLibrary& library,
                            headless::PluginSession& session, uint32_t index) {
    ParameterInfo parameter;
    parameter.index = index;
    parameter.name = library.ParameterName(index).value_or("");
    // The type has to be known before the default and the options are read, since both steps below
    // branch on it.
    if (const std::optional<uint32_t> type = library.ParameterType(index))
        parameter.type = *type;
    parameter.displayName = DisplayName(session, index);

    const FFAnswer defaultAnswer = library.Call(FF_GET_PARAMETER_DEFAULT, index);
    // The same answer carries either a text or a float, and nothing in it tells which. The type
    // decides, so a text answer is never decoded as a number.
    if (IsTextParamType(parameter.type))
        parameter.defaultText = AnswerText(defaultAnswer, library.Path() +
                                                              ": FF_GET_PARAMETER_DEFAULT of "
                                                              "parameter " +
                                                              std::to_string(index))
                                    .value_or("");
    else if (defaultAnswer != FF_FAIL)
        parameter.defaultValue = FloatFromAnswer(defaultAnswer);

    // The request goes out already holding the range 0 to 1, and what comes back is copied only on
    // FF_SUCCESS, so a refusal leaves low and high at their ParameterInfo defaults.
    RangeStruct range{index, 0.0f, 1.0f};
    if (library.Call(FF_GET_RANGE, &range) == FF_SUCCESS) {
        parameter.low = range.low;
        parameter.high = range.high;
    }
    if (parameter.type == FF_TYPE_OPTION)
        parameter.options = Options(library, session, index);
    return parameter;
}

} // namespace

ParameterCatalogue ReadParameterCatalogue(const headless::PluginLibrary& library,
                                          headless::PluginSession& session) {
    const std::optional<uint32_t> count = library.ParameterCount();
    // A refused count is an error, whereas a count of zero gives an empty catalogue.
    if (!count)
        throw std::runtime_error(library.Path() + ": the plugin refused FF_GET_NUM_PARAMETERS");
    std::vector<ParameterInfo> parameters;
    parameters.reserve(*count);
    for (uint32_t index = 0; index < *count; ++index)
        parameters.push_back(ReadParameter(library, session, index));
    return ParameterCatalogue(std::move(parameters));
}

float CurrentValue(headless::PluginSession& session, uint32_t index) {
    return FloatFromAnswer(session.Call(FF_GET_PARAMETER, index));
}

std::string CurrentText(headless::PluginSession& session, uint32_t index) {
    return AnswerText(session.Call(FF_GET_PARAMETER, index),
                      session.Library().Path() + ": FF_GET_PARAMETER of parameter " +
                          std::to_string(index))
        .value_or("");
}

} // namespace toolsupport
