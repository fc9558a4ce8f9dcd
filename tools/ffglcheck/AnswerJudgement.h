// Judging a plugMain answer against the kind of answer its code gives.
#pragma once

#include "FFGLTypes.h"
#include "FunctionCodes.h"

#include <string>

namespace ffglcheck {

// Empty when the answer is one the code may give; otherwise what is wrong with it. failureOnly
// asks for a failure answer (FF_FAIL, or 0 where the answer is an address), as for a call
// without its instance or its input structure. textParameter tells how to read the answer of
// codes whose kind depends on the parameter's type.
std::string JudgeAnswer(const FunctionCode& code, FFAnswer answer, bool failureOnly,
                        bool textParameter = false);

// Whether the answer is a failure for its code's kind.
bool IsFailureAnswer(const FunctionCode& code, FFAnswer answer, bool textParameter = false);

} // namespace ffglcheck
