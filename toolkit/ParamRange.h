// A float (or integer) parameter with its own range. The host works in that range directly, so
// the value is stored unscaled and the host entry carries the range and the unclamped default.
#pragma once

#include "HostParamEntry.h"
#include "Param.h"

namespace ffglqs {

class ParamRange : public Param {
public:
    static std::shared_ptr<ParamRange> Make(std::string name, float value, ValueSpan span);
    // The integer form (host type 13).
    static std::shared_ptr<ParamRange> Make(std::string name, int value, ValueSpan span);

    ParamRange(std::string name, int32_t typeCode, float value, ValueSpan span);

    ValueSpan Span() const { return span; }
    // Position of the value within the span, 0..1; 0 for an empty span.
    float NormalisedValue() const;

private:
    ValueSpan span;
};

} // namespace ffglqs
