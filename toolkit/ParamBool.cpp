/*
 * Creates on/off parameters, turning the bool default into the float that the base class stores, 1
 * or 0.
 */
#include "ParamBool.h"

#include "FFGLTypes.h"

#include <utility>

namespace ffglqs {

std::shared_ptr<ParamBool> ParamBool::Make(std::string name, bool defaultValue) {
    return std::make_shared<ParamBool>(std::move(name), defaultValue);
}

ParamBool::ParamBool(std::string name, bool defaultValue)
    : Param(std::move(name), FF_TYPE_BOOLEAN, defaultValue ? 1.0f : 0.0f) {}

} // namespace ffglqs
