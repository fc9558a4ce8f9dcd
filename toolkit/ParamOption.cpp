/*
 * Keeps the host's number and the chosen element in step: the constructor and the host both go
 * through SetHostValue, and the Selected readers look the element up by position.
 */
#include "ParamOption.h"

#include "FFGLTypes.h"

#include <cmath>
#include <utility>

namespace ffglqs {

std::shared_ptr<ParamOption> ParamOption::Make(std::string name,
                                               std::vector<OptionElement> elements) {
    return Make(std::move(name), std::move(elements), 0);
}

std::shared_ptr<ParamOption>
ParamOption::Make(std::string name, std::vector<OptionElement> elements, int defaultIndex) {
    return std::make_shared<ParamOption>(std::move(name), std::move(elements), defaultIndex);
}

ParamOption::ParamOption(std::string name, std::vector<OptionElement> elements, int defaultIndex)
    : Param(std::move(name), FF_TYPE_OPTION, 0.0f), elements(std::move(elements)) {
    // A default outside the list falls back to element 0 by the same check as a host value.
    SetHostValue(static_cast<float>(defaultIndex));
}

void ParamOption::SetHostValue(float x) {
    // Compared as a float first: a NaN, an infinity or a huge number never becomes an index.
    const float number = std::trunc(x);
    // With three elements, 2.9 selects element 2 and keeps 2.9, while 3 falls back to 0; an empty
    // list accepts no number.
    if (number >= 0.0f && number < static_cast<float>(elements.size())) {
        value = x;
        selected = static_cast<size_t>(number);
        return;
    }
    value = 0.0f;
    selected = 0;
}

const std::string& ParamOption::SelectedLabel() const {
    static const std::string noLabel;
    // The bounds check fails only for an empty list, where selected stays 0.
    return selected < elements.size() ? elements[selected].label : noLabel;
}

float ParamOption::SelectedValue() const {
    return selected < elements.size() ? elements[selected].value : 0.0f;
}

} // namespace ffglqs
