/*
 * Looks for one exact declaration in the shader text and inserts a define after it; other spacing,
 * a precision qualifier or an initialiser means no match.
 */
#include "passes/PinnedUniform.h"

namespace fx {

std::string PinUniform(std::string text, std::string_view type, std::string_view name,
                       std::string_view value) {
    const std::string declaration =
        "uniform " + std::string(type) + ' ' + std::string(name) + ";\n";
    const size_t at = text.find(declaration);
    if (at != std::string::npos)
        text.insert(at + declaration.size(),
                    "#define " + std::string(name) + ' ' + std::string(value) + '\n');
    return text;
}

} // namespace fx
