/*
 * Looks up a debris material by the user's choice and uploads its columns to a debris program,
 * with the table and the column-to-name list doing the work.
 */
#include "DebrisMaterials.h"

#include <algorithm>

namespace fx {

// Compares the count only: Digital has to be 9 for ten rows. The table's order must still follow
// the enum by hand.
static_assert(static_cast<size_t>(MaterialRow::Digital) + 1 == DebrisMaterials.size(),
              "a name for every row");

const DebrisMaterial* DebrisMaterialFor(MaterialChoice choice, MaterialRow autoRow) {
    if (choice.kind == MaterialChoice::Kind::None)
        return nullptr;
    const int row =
        static_cast<int>(choice.kind == MaterialChoice::Kind::Auto ? autoRow : choice.row);
    // Clamped while still signed, since -1 cast to size_t would become a huge index; -1 gives row
    // 0 and 12 gives row 9.
    return &DebrisMaterials[static_cast<size_t>(
        std::clamp(row, 0, static_cast<int>(DebrisMaterials.size()) - 1))];
}

void SetMaterialUniforms(ffglex::GpuProgram& program, const DebrisMaterial& material) {
    for (const MaterialUniform& uniform : MaterialUniforms)
        program.SetUniform1f(uniform.name, material.*uniform.column);
    program.SetUniform1i("mShape", static_cast<int>(material.shape));
}

} // namespace fx
