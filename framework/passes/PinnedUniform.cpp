/*
 * Edits shader source as plain text, before it is compiled.
 */
#include "passes/PinnedUniform.h"

namespace fx {

std::string PinUniform(std::string text, std::string_view type, std::string_view name,
                       std::string_view value) {
    // The match is exact, newline included: a second space or a comment after the semicolon leaves
    // the uniform unpinned.
    const std::string declaration =
        "uniform " + std::string(type) + ' ' + std::string(name) + ";\n";
    const size_t at = text.find(declaration);
    if (at != std::string::npos)
        text.insert(at + declaration.size(),
                    "#define " + std::string(name) + ' ' + std::string(value) + '\n');
    return text;
}

std::string DefineSwitch(std::string text, std::string_view name) {
    const std::string define = "#define " + std::string(name) + '\n';
    const size_t lineEnd = text.find('\n');
    // A single line without a newline gets one first, so the define starts its own line.
    if (lineEnd == std::string::npos)
        return text + '\n' + define;
    text.insert(lineEnd + 1, define);
    return text;
}

} // namespace fx
