// The Vura effect's program built on Mesa from the same sources the plugin builds, in this
// process: a compile or link failure shows here with the driver's log, apart from everything
// else an instantiation does.
#include "FragmentAssembly.h"
#include "GLTest.h"
#include "GpuProgram.h"
#include "VIZU_Rodo.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class VuraProgramGLTest : public testsupport::GLTest {};

TEST_F(VuraProgramGLTest, EffectProgramCompilesAndLinks) {
    const VIZU_Rodo effect;
    ffglex::GpuProgram program;
    EXPECT_TRUE(program.Build(effect.VertexSource(),
                              ffglqs::AssembleFragmentSource(effect, effect.FragmentBody())));
    EXPECT_NE(program.ProgramId(), 0u);
    program.Release();
}

} // namespace
