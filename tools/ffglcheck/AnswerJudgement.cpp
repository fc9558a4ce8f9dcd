/*
 * Decides whether a plugin's raw answer fits the function code that was called. Both public
 * functions first settle the answer's kind through EffectiveKind, then apply that kind's rules. An
 * empty string means that nothing was found wrong.
 */
#include "AnswerJudgement.h"

#include "ReadableMemory.h"

#include <cstdio>

namespace ffglcheck {
namespace {

std::string Hex(FFAnswer answer) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%016llX", static_cast<unsigned long long>(answer));
    return text;
}

// Codes marked Parameter have no fixed kind: the same code answers an address for a text parameter
// and float bits for the others.
AnswerKind EffectiveKind(const FunctionCode& code, bool textParameter) {
    if (code.answer != AnswerKind::Parameter)
        return code.answer;
    return textParameter ? AnswerKind::Text : AnswerKind::Float;
}

bool IsAddressKind(AnswerKind kind) {
    return kind == AnswerKind::Text || kind == AnswerKind::Block || kind == AnswerKind::Instance;
}

} // namespace

bool IsFailureAnswer(const FunctionCode& code, FFAnswer answer, bool textParameter) {
    // Zero is a failure only where an address is due; elsewhere it may be FF_SUCCESS, the number 0
    // or the float 0.0.
    return answer == FF_FAIL || (answer == 0 && IsAddressKind(EffectiveKind(code, textParameter)));
}

std::string JudgeAnswer(const FunctionCode& code, FFAnswer answer, bool failureOnly,
                        bool textParameter) {
    const AnswerKind kind = EffectiveKind(code, textParameter);
    if (failureOnly) {
        if (IsFailureAnswer(code, answer, textParameter))
            return {};
        return "answered " + Hex(answer) + " where a failure (" +
               (IsAddressKind(kind) ? "0 or FF_FAIL" : "FF_FAIL") + ") was due";
    }
    switch (kind) {
    case AnswerKind::Result:
        if (answer != FF_SUCCESS && answer != FF_FAIL)
            return "answered " + Hex(answer) + ", neither FF_SUCCESS nor FF_FAIL";
        return {};
    case AnswerKind::Number:
    case AnswerKind::Float:
    case AnswerKind::Parameter:
        // FF_FAIL passes here because it is 0xFFFFFFFF with a zero high half, whereas a -1
        // sign-extended to 64 bits is reported.
        if ((answer >> 32) != 0)
            return "answered " + Hex(answer) + ": a 32-bit answer must leave the high half 0";
        return {};
    case AnswerKind::Text:
        // A missing text is acceptable, so 0 and FF_FAIL pass before ReadText is asked to follow
        // the address.
        if (answer == 0 || answer == FF_FAIL || ReadText(answer))
            return {};
        return "answered " + Hex(answer) + ", which is not a readable NUL-terminated text";
    case AnswerKind::Block:
        // Unlike a text, a block has to be there, so both failure values are themselves reported.
        if (answer == 0 || answer == FF_FAIL)
            return "answered " + Hex(answer) + " instead of its block";
        if (!IsReadable(answer, sizeof(FFGLIdentityBlocks::info)))
            return "answered " + Hex(answer) + ", which cannot be read";
        return {};
    case AnswerKind::Instance:
        // Any answer passes here, even a refusal; a caller that needs to know whether it got an
        // instance has to ask IsFailureAnswer.
        return {};
    }
    return {};
}

} // namespace ffglcheck
