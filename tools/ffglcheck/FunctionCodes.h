// The FFGL 2 function codes as a host sends them: what each reads from its input, what kind of
// answer it gives, and whether it needs an instance. Codes not listed are unknown to FFGL 2 and
// must answer FF_FAIL without reading their input.
#pragma once

#include <cstdint>
#include <string>

namespace ffglcheck {

enum class InputKind {
    None,
    Number,
    Viewport,
    ParameterValue,
    ProcessRequest,
    HostTime,
    BeatInfo,
    HostInfo,
    ElementAddress,
    ElementValue,
    Range,
    Thumbnail,
    EventList,
    TextRequest,
};

enum class AnswerKind {
    Result,    // FF_SUCCESS or FF_FAIL
    Number,    // a count, type, flag or index in the low 32 bits
    Float,     // float bits in the low 32 bits, or FF_FAIL
    Text,      // the address of a NUL-terminated text, or 0 / FF_FAIL
    Block,     // the address of the info or extended-info block
    Instance,  // a new instance's address, or FF_FAIL
    Parameter, // Text for text and file parameters, Float for the others
};

struct FunctionCode {
    uint32_t code;
    const char* name;
    InputKind input;
    AnswerKind answer;
    bool needsInstance;
};

// The known codes in ascending order; null for an unknown code.
const FunctionCode* FindFunctionCode(uint32_t code);
// "FF_PROCESS_OPENGL (17)", or "code 77".
std::string DescribeCode(uint32_t code);
// Whether the input is the address of a host structure.
bool TakesStructure(InputKind input);

} // namespace ffglcheck
