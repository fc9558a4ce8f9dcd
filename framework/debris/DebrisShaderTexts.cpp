/*
 * Puts together the GLSL of the debris programs from shared and own parts. The piece view comes
 * first in each text; the draw and the base then take the output part before their bodies. The
 * draw's body is preceded by shape constants generated from the C++ enum, so the numbers uploaded
 * as mShape and those the shader compares cannot drift apart.
 */
#include "DebrisShaderTexts.h"

#include "FrameworkShaders.h"
#include "passes/PinnedUniform.h"

#include <cstddef>
#include <string_view>

namespace fx {

namespace {

// GlslName indexes the table by enum value, so an entry out of place would give a shape another
// shape's constant.
constexpr bool EveryShapeNamedInEnumOrder() {
    for (std::size_t index = 0; index < DebrisShapeNames.size(); ++index)
        if (static_cast<std::size_t>(DebrisShapeNames[index].shape) != index)
            return false;
    // The loop alone would accept a table that ends early; with Pixel at 8, nine entries are
    // required.
    return DebrisShapeNames.size() == static_cast<std::size_t>(DebrisShape::Pixel) + 1;
}

static_assert(EveryShapeNamedInEnumOrder(), "a GLSL name for every debris shape");

std::string GlslName(DebrisShape shape) {
    return "shape" + std::string(DebrisShapeNames[static_cast<std::size_t>(shape)].name);
}

// "const int shapeChip = 0;" and on: the numbers the draw compares mShape with.
std::string ShapeConstants() {
    std::string constants;
    for (const DebrisShapeName& entry : DebrisShapeNames)
        constants += "const int " + GlslName(entry.shape) + " = " +
                     std::to_string(static_cast<int>(entry.shape)) + ";\n";
    return constants;
}

// The draw and its base write the same colour where no piece shows from the same definitions.
std::string AfterOutput(std::string_view body) {
    return std::string(shaders::debris_view) + std::string(shaders::debris_output) +
           std::string(body);
}

} // namespace

std::string Describe(DebrisShape variant) {
    return "debris shape " + std::to_string(static_cast<int>(variant));
}

std::string DebrisDrawShader() {
    return AfterOutput(ShapeConstants() + std::string(shaders::debris_draw));
}

std::string DebrisBaseShader() {
    return AfterOutput(shaders::debris_base);
}

std::string DebrisDrawShader(DebrisShape variant) {
    // The pinned value is a constant's name, such as shapeDrop for Drop, which ShapeConstants has
    // declared in the same text.
    return PinUniform(DebrisDrawShader(), "int", "mShape", GlslName(variant));
}

std::string DebrisBinsShader() {
    return std::string(shaders::debris_view) + std::string(shaders::debris_bins);
}

} // namespace fx
