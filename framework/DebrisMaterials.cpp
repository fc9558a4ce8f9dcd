/*
 * Turns the host's Material choice into a table row, or null for no debris, and uploads that row
 * as uniforms.
 */
#include "DebrisMaterials.h"

#include <algorithm>
#include <cmath>

namespace fx {

static_assert(static_cast<size_t>(MaterialRow::Digital) + 1 == DebrisMaterials.size(),
              "a name for every row");

const DebrisMaterial* DebrisMaterialFor(float materialChoice, MaterialRow autoRow) {
    // Checked first because lround has no defined result for NaN or infinity.
    if (!std::isfinite(materialChoice))
        return nullptr;
    const long choice = std::lround(materialChoice);
    if (choice <= 0)
        return nullptr;
    // Choice 1 takes autoRow; from 2 on the table is direct, so 2 gives row 0 and 5 gives row 3.
    const long row = choice > 1 ? choice - 2 : static_cast<long>(autoRow);
    return &DebrisMaterials[static_cast<size_t>(
        std::clamp<long>(row, 0, static_cast<long>(DebrisMaterials.size()) - 1))];
}

void SetMaterialUniforms(ffglex::GpuProgram& program, const DebrisMaterial& material) {
    for (const MaterialUniform& uniform : MaterialUniforms)
        program.SetUniform1f(uniform.name, material.*uniform.column);
    program.SetUniform1i("mShape", material.shape);
}

} // namespace fx
