// Edits of a pass's text. A program variant's text is the full text with a uniform pinned to a
// constant, so that the compiler folds every test of it and leaves out the blocks it switches off;
// a switch defined after the version line selects the parts of a text that some programs use.
#pragma once

#include <string>
#include <string_view>

namespace fx {

// Puts "#define name value" right after the declaration "uniform type name;", which the define
// would otherwise rewrite. Without that declaration the text is left as it is: the full program.
std::string PinUniform(std::string text, std::string_view type, std::string_view name,
                       std::string_view value);

// Puts "#define name" after the text's first line, its #version.
std::string DefineSwitch(std::string text, std::string_view name);

} // namespace fx
