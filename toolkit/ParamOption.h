// A choice among labelled elements. The host numbers the elements 0, 1, 2 ... and sends a number;
// each element's own value is what the effect reads back through SelectedValue().
#pragma once

#include "Param.h"

#include <cstddef>
#include <string_view>

namespace ffglqs {

struct OptionElement {
    std::string label;
    float value = 0.0f;
};

class ParamOption : public Param {
public:
    static std::shared_ptr<ParamOption> Make(std::string name, std::vector<OptionElement> elements);
    static std::shared_ptr<ParamOption> Make(std::string name, std::vector<OptionElement> elements,
                                             int defaultIndex);

    ParamOption(std::string name, std::vector<OptionElement> elements, int defaultIndex);

    // Selects element trunc(x) and keeps x as the value; a number outside the list selects
    // element 0 with value 0.
    void SetHostValue(float x) override;

    const std::vector<OptionElement>& Elements() const { return elements; }
    size_t SelectedIndex() const { return selected; }
    const std::string& SelectedLabel() const;
    float SelectedValue() const;
    bool IsSelected(std::string_view label) const { return SelectedLabel() == label; }

private:
    std::vector<OptionElement> elements;
    // Held as a position so that a host changing the choice every frame copies no label.
    size_t selected = 0;
};

} // namespace ffglqs
