// The shapes debris pieces are drawn as. This enum is the one list of them: the debris draw's GLSL
// declares a constant for each, named from DebrisShapeNames and valued by the enum.
#pragma once

#include <array>
#include <string_view>

namespace fx {

// Pixel stays last: the name table is checked against it.
enum class DebrisShape { Chip, Shard, Leaf, Drop, Cloud, Light, Spark, Grain, Pixel };

struct DebrisShapeName {
    DebrisShape shape;
    // The GLSL constant is "shape" and this name.
    std::string_view name;
};

// In the enum's order, each shape once.
inline constexpr std::array<DebrisShapeName, 9> DebrisShapeNames = {{
    {DebrisShape::Chip, "Chip"},
    {DebrisShape::Shard, "Shard"},
    {DebrisShape::Leaf, "Leaf"},
    {DebrisShape::Drop, "Drop"},
    {DebrisShape::Cloud, "Cloud"},
    {DebrisShape::Light, "Light"},
    {DebrisShape::Spark, "Spark"},
    {DebrisShape::Grain, "Grain"},
    {DebrisShape::Pixel, "Pixel"},
}};

} // namespace fx
