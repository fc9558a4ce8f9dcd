// A plugin's parameters as a host sees them, and finding one by the name a user typed.
#pragma once

#include "FFGLTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace toolsupport {

// One element of an option parameter: the label the host shows and the value it sends.
struct ParameterOption {
    std::string label;
    float value = 0.0f;
};

struct ParameterInfo {
    uint32_t index = 0;
    std::string name;
    // Empty when the plugin offers none.
    std::string displayName;
    uint32_t type = FF_TYPE_STANDARD;
    float low = 0.0f;
    float high = 1.0f;
    // Text and file parameters carry defaultText, every other type defaultValue.
    float defaultValue = 0.0f;
    std::string defaultText;
    // Option parameters only, in element order.
    std::vector<ParameterOption> options;
};

// A short lower-case word for a type code: "boolean", "standard", "option", "integer", "text"...
// Codes without a word are shown as "type N".
std::string ParameterTypeName(uint32_t type);

// The default as a user would type it: a number, "on"/"off", an option label or the text.
std::string DescribeDefault(const ParameterInfo& parameter);

class ParameterCatalogue {
public:
    ParameterCatalogue() = default;
    explicit ParameterCatalogue(std::vector<ParameterInfo> parameters);

    const std::vector<ParameterInfo>& Parameters() const { return parameters; }
    size_t Size() const { return parameters.size(); }

    // The parameter whose name or display name is exactly the text; failing that, the only one
    // that matches ignoring letter case and treating '_' and ' ' alike. Null when there is no
    // such parameter or the loose match is not unique.
    const ParameterInfo* Find(std::string_view text) const;

    // Names (or display names, whichever is nearer) that the text was probably meant to be,
    // nearest first, at most count of them; empty when nothing is close.
    std::vector<std::string> ClosestNames(std::string_view text, size_t count = 3) const;

private:
    std::vector<ParameterInfo> parameters;
};

} // namespace toolsupport
