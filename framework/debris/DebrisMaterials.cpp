#include "DebrisMaterials.h"

#include <algorithm>

namespace fx {

// One Material choice per row, after "None" and "Auto".
static_assert(static_cast<size_t>(MaterialChoice::Digital) -
                      static_cast<size_t>(MaterialChoice::Fragment) + 1 ==
                  DebrisMaterials.size(),
              "a Material choice for every row");
static_assert(static_cast<size_t>(MaterialRow::Digital) + 1 == DebrisMaterials.size(),
              "a name for every row");

const DebrisMaterial* DebrisMaterialFor(MaterialChoice choice, MaterialRow autoRow) {
    if (choice == MaterialChoice::None)
        return nullptr;
    const int row = choice == MaterialChoice::Auto
                        ? static_cast<int>(autoRow)
                        : static_cast<int>(choice) - static_cast<int>(MaterialChoice::Fragment);
    return &DebrisMaterials[static_cast<size_t>(
        std::clamp(row, 0, static_cast<int>(DebrisMaterials.size()) - 1))];
}

void SetMaterialUniforms(ffglex::GpuProgram& program, const DebrisMaterial& material) {
    for (const MaterialUniform& uniform : MaterialUniforms)
        program.SetUniform1f(uniform.name, material.*uniform.column);
    program.SetUniform1i("mShape", material.shape);
}

} // namespace fx
