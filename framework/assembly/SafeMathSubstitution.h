// Puts the guarded fx versions in place of the GLSL built-ins whose results are undefined for some
// arguments (pow of a negative base, sqrt of a negative, normalize of a zero vector ...).
#pragma once

#include <string>
#include <string_view>

namespace fx {

// Replaces every call of smoothstep, normalize, sqrt, pow, atan, log2 and log in text by its fx
// counterpart. A call is the name not preceded by an identifier character or '.', followed by
// spaces or tabs only and then '('; the blanks and the parenthesis are kept.
std::string SubstituteSafeMath(std::string_view text);

} // namespace fx
