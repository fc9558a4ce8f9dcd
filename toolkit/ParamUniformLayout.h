// How the parameter list maps onto shader uniforms. The declarations written into the shader and
// the values uploaded every frame both walk the list with this, so the two always agree.
#pragma once

#include "Param.h"

#include <cstddef>

namespace ffglqs {

enum class UniformShape {
    RgbColour,  // three parameters of types 2, 3, 4 in a row: one vec3
    HsbaColour, // four parameters of types 200..203 in a row: one vec4
    Bool,       // boolean and event parameters
    Float,      // every other single parameter
    None,       // buffer parameters reach no uniform
};

struct UniformSlot {
    UniformShape shape;
    // Parameters the slot covers, starting at the one it was asked for; the uniform bears the
    // first one's name.
    size_t paramCount;
};

// The slot that starts at position index, which must be inside the list.
UniformSlot UniformSlotAt(const ParamList& params, size_t index);

} // namespace ffglqs
