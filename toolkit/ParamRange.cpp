/*
 * Creates ranged parameters in a float and an integer form, and maps the stored value to a 0..1
 * position on request.
 */
#include "ParamRange.h"

#include "FFGLTypes.h"

#include <algorithm>
#include <utility>

namespace ffglqs {

std::shared_ptr<ParamRange> ParamRange::Make(std::string name, float value, ValueSpan span) {
    return std::make_shared<ParamRange>(std::move(name), FF_TYPE_STANDARD, value, span);
}

std::shared_ptr<ParamRange> ParamRange::Make(std::string name, int value, ValueSpan span) {
    return std::make_shared<ParamRange>(std::move(name), FF_TYPE_INTEGER, static_cast<float>(value),
                                        span);
}

ParamRange::ParamRange(std::string name, int32_t typeCode, float value, ValueSpan span)
    : Param(std::move(name), typeCode, value), span(span) {}

float ParamRange::NormalisedValue() const {
    const float width = span.high - span.low;
    // An empty span would divide by zero below.
    if (width == 0.0f)
        return 0.0f;
    // In a span of 10 to 20, 15 gives 0.5, 25 gives 1.5 and is cut to 1, and 5 gives -0.5 and
    // becomes 0.
    const float position = (value - span.low) / width;
    // A NaN value stays out of the shader's way as 0.
    return position >= 0.0f ? std::min(position, 1.0f) : 0.0f;
}

} // namespace ffglqs
