/*
 * Decides whether a plugMain answer has a form its function code allows, and words the complaint
 * when it does not. Both public functions first settle the code's kind through EffectiveKind,
 * because the kind decides whether 0 is a value or a failure. Nothing is kept between calls.
 */
#include "AnswerJudgement.h"

#include "GuardedAnswers.h"

namespace ffglcheck {

using headless::HexAnswer;
using headless::IsReadable;
using headless::ReadText;

namespace {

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
    // FF_FAIL fails for every kind, but 0 only where an address is due: a parameter count of 0 is
    // a proper answer.
    return answer == FF_FAIL || (answer == 0 && IsAddressKind(EffectiveKind(code, textParameter)));
}

std::string JudgeAnswer(const FunctionCode& code, FFAnswer answer, bool failureOnly,
                        bool textParameter) {
    const AnswerKind kind = EffectiveKind(code, textParameter);
    if (failureOnly) {
        if (IsFailureAnswer(code, answer, textParameter))
            return {};
        return "answered " + HexAnswer(answer) + " where a failure (" +
               (IsAddressKind(kind) ? "0 or FF_FAIL" : "FF_FAIL") + ") was due";
    }
    switch (kind) {
    case AnswerKind::Result:
        if (answer != FF_SUCCESS && answer != FF_FAIL)
            return "answered " + HexAnswer(answer) + ", neither FF_SUCCESS nor FF_FAIL";
        return {};
    case AnswerKind::Number:
    case AnswerKind::Float:
    case AnswerKind::Parameter:
        // For example, 0x100000000 >> 32 is 1 and is reported.
        if ((answer >> 32) != 0)
            return "answered " + HexAnswer(answer) + ": a 32-bit answer must leave the high half 0";
        return {};
    case AnswerKind::Text:
        // Both failure values pass before ReadText is reached, so it is never asked to read at
        // either.
        if (answer == 0 || answer == FF_FAIL || ReadText(answer))
            return {};
        return "answered " + HexAnswer(answer) + ", which is not a readable NUL-terminated text";
    case AnswerKind::Block:
        if (answer == 0 || answer == FF_FAIL)
            return "answered " + HexAnswer(answer) + " instead of its block";
        // Only the info block's size is probed; its contents are not judged here.
        if (!IsReadable(answer, sizeof(FFGLIdentityBlocks::info)))
            return "answered " + HexAnswer(answer) + ", which cannot be read";
        return {};
    case AnswerKind::Instance:
        // The handle is opaque, so even 0 passes; the code sweep reports a refused instance
        // itself.
        return {};
    }
    return {};
}

} // namespace ffglcheck
