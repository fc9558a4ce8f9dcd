#include "SafeMathSubstitution.h"

#include <array>

namespace fx {
namespace {

struct SubstitutionRule {
    std::string_view name;
    std::string_view replacement;
};

// Applied one after the other. Every replacement starts with "fx" and a capital letter, so no
// later rule finds its own name inside an earlier replacement, and "log2" comes before "log".
// "inversesqrt" is listed to state that it stays the built-in; the letter in front of its "sqrt"
// is what keeps the sqrt rule away from it.
constexpr std::array<SubstitutionRule, 8> kRules{{
    {"smoothstep", "fxSmoothstep"},
    {"normalize", "fxNormalize"},
    {"inversesqrt", "inversesqrt"},
    {"sqrt", "fxSqrt"},
    {"pow", "fxPow"},
    {"atan", "fxAtan"},
    {"log2", "fxLog2"},
    {"log", "fxLog"},
}};

// Plain ASCII on purpose: the host process may have set a locale in which other bytes count as
// letters, and bytes above 127 must never count.
bool IsIdentifierCharOrDot(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.';
}

bool IsCallAt(const std::string& text, size_t position, size_t nameLength) {
    if (position > 0 && IsIdentifierCharOrDot(text[position - 1]))
        return false;
    size_t next = position + nameLength;
    while (next < text.size() && (text[next] == ' ' || text[next] == '\t'))
        ++next;
    return next < text.size() && text[next] == '(';
}

void ApplyRule(std::string& text, const SubstitutionRule& rule) {
    size_t position = text.find(rule.name);
    while (position != std::string::npos) {
        if (IsCallAt(text, position, rule.name.size())) {
            text.replace(position, rule.name.size(), rule.replacement);
            position = text.find(rule.name, position + rule.replacement.size());
        } else {
            position = text.find(rule.name, position + 1);
        }
    }
}

} // namespace

std::string SubstituteSafeMath(std::string_view text) {
    std::string result(text);
    for (const SubstitutionRule& rule : kRules)
        ApplyRule(result, rule);
    return result;
}

} // namespace fx
