/*
 * Builds and stores a single float value under a fixed name and type code. The shorter Make forms
 * fill in one default each and pass on to the longest, so Make() yields an empty name,
 * FF_TYPE_STANDARD and 0.
 */
#include "Param.h"

#include "FFGLTypes.h"

#include <utility>

namespace ffglqs {

std::shared_ptr<Param> Param::Make() {
    return Make(std::string());
}

std::shared_ptr<Param> Param::Make(std::string name) {
    return Make(std::move(name), 0.0f);
}

std::shared_ptr<Param> Param::Make(std::string name, float value) {
    return Make(std::move(name), FF_TYPE_STANDARD, value);
}

std::shared_ptr<Param> Param::Make(std::string name, int32_t typeCode, float value) {
    return std::make_shared<Param>(std::move(name), typeCode, value);
}

Param::Param(std::string name, int32_t typeCode, float value)
    : value(value), name(std::move(name)), typeCode(typeCode) {}

Param::~Param() = default;

void Param::SetHostValue(float newValue) {
    value = newValue;
}

float Param::HostValue() const {
    return value;
}

} // namespace ffglqs
