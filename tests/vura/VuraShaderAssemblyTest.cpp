// What the framework's assembly makes of the Vura effect's shader: the wrapper's switches and the
// passes it leaves out.
#include "VIZU_Rodo.h"

#include "pipeline/EffectConfig.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(VuraShaderAssemblyTest, WrapperRidesTheBodyWithStudio3DAndMotionRevealButNoBrand) {
    // Construction touches no GL.
    const VIZU_Rodo effect;
    EXPECT_EQ(effect.FragmentBody().rfind("#define FX_GENERIC_INERTIA 1\n"
                                          "#define FX_MAKE_3D 1\n"
                                          "#define FX_MOTION_REVEAL 1\n"
                                          "#define FX_BRAND 0\n",
                                          0),
              0u);
    // SETUP's coordinate is redirected, so the engraving moves with the body.
    EXPECT_NE(effect.FragmentBody().find("vec2 uv = fxUV / maxUV;"), std::string::npos);
    EXPECT_TRUE(effect.Config().preSource.empty());
    EXPECT_TRUE(effect.Config().stateSource.empty());
}

} // namespace
