/*
 * Decides which uniform starts at a position by looking ahead for a complete colour run, then at
 * the single parameter's type.
 */
#include "ParamUniformLayout.h"

#include "FFGLTypes.h"

#include <initializer_list>

namespace ffglqs {

namespace {

bool TypesFollow(const ParamList& params, size_t index, std::initializer_list<int32_t> types) {
    // The subtraction cannot wrap while index is inside the list. A red and a green at the very
    // end leave 2 parameters for 3 types and fail here.
    if (params.size() - index < types.size())
        return false;
    for (int32_t type : types) {
        if (params[index++]->TypeCode() != type)
            return false;
    }
    return true;
}

} // namespace

UniformSlot UniformSlotAt(const ParamList& params, size_t index) {
    // Runs are tried first; a red without its green and blue falls through to a plain Float.
    if (TypesFollow(params, index, {FF_TYPE_RED, FF_TYPE_GREEN, FF_TYPE_BLUE}))
        return {UniformShape::RgbColour, 3};
    if (TypesFollow(params, index,
                    {FF_TYPE_HUE, FF_TYPE_SATURATION, FF_TYPE_BRIGHTNESS, FF_TYPE_ALPHA}))
        return {UniformShape::HsbaColour, 4};
    switch (params[index]->TypeCode()) {
    case FF_TYPE_BOOLEAN:
    case FF_TYPE_EVENT:
        return {UniformShape::Bool, 1};
    case FF_TYPE_BUFFER:
        return {UniformShape::None, 1};
    default:
        return {UniformShape::Float, 1};
    }
}

} // namespace ffglqs
