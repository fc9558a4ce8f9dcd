// The toolkit's owners of GL objects keep the ownership rule of DroppedHandles.h.
#include "GpuProgram.h"
#include "HandleOwnershipTests.h"
#include "OffscreenTarget.h"
#include "ScreenQuad.h"
#include "ToolkitTestGlsl.h"

#include <string>

namespace toolkittest {

using testsupport::HeldObjects;
using testsupport::ObjectKind;

// Adds what is held, leaving out names that are 0.
void AddHeld(HeldObjects& objects, ObjectKind kind, GLuint name) {
    // GL never hands out 0 as an object name, so a 0 here means the owner holds nothing of that
    // kind. An emptied owner therefore yields an empty list.
    if (name != 0)
        objects.push_back({kind, name});
}

// The traits structs share the names Handle, Make, Objects and Release, so that one typed suite
// can drive owners whose creation calls and accessors differ.
struct OffscreenTargetTraits {
    using Handle = ffglex::OffscreenTarget;
    // Make returns the owner by value, so the type has to be movable. The checks are EXPECT_
    // rather than ASSERT_ because a fatal assertion does a bare return, which does not compile in
    // a function with a result.
    static Handle Make() {
        Handle target;
        EXPECT_TRUE(target.Create(4, 2, GL_RGBA8));
        // With the depth buffer added, Objects lists three kinds of object, so a depth
        // renderbuffer left behind is noticed too.
        EXPECT_TRUE(target.CreateDepthBuffer());
        return target;
    }
    static HeldObjects Objects(const Handle& target) {
        HeldObjects objects;
        AddHeld(objects, ObjectKind::Framebuffer, target.Framebuffer());
        AddHeld(objects, ObjectKind::Texture, target.ColourTexture());
        AddHeld(objects, ObjectKind::Renderbuffer, target.DepthRenderbuffer());
        return objects;
    }
    static void Release(Handle& target) { target.Release(); }
};

struct ScreenQuadTraits {
    using Handle = ffglex::ScreenQuad;
    static Handle Make() {
        Handle quad;
        EXPECT_TRUE(quad.Initialise(false));
        return quad;
    }
    static HeldObjects Objects(const Handle& quad) {
        HeldObjects objects;
        AddHeld(objects, ObjectKind::VertexArray, quad.VertexArray());
        AddHeld(objects, ObjectKind::Buffer, quad.VertexBuffer());
        return objects;
    }
    static void Release(Handle& quad) { quad.Release(); }
};

struct GpuProgramTraits {
    using Handle = ffglex::GpuProgram;
    static Handle Make() {
        // Each program its own source: a leaked one stays listed for sharing, and nothing later
        // may build the same text and be handed its deleted program.
        static int made = 0;
        // The counter ends up in a trailing GLSL comment, "// 1" for the first program and "// 2"
        // for the second, so the texts differ while the shader does the same.
        const std::string fragment =
            std::string(glsl::colour_fragment) + "// " + std::to_string(++made) + "\n";
        Handle program;
        EXPECT_TRUE(program.Build(glsl::plain_vertex, fragment));
        return program;
    }
    static HeldObjects Objects(const Handle& program) {
        HeldObjects objects;
        AddHeld(objects, ObjectKind::Program, program.ProgramId());
        return objects;
    }
    static void Release(Handle& program) { program.Release(); }
};

} // namespace toolkittest

namespace testsupport {

using ToolkitHandles =
    ::testing::Types<toolkittest::OffscreenTargetTraits, toolkittest::ScreenQuadTraits,
                     toolkittest::GpuProgramTraits>;
// The macro pastes the suite name into identifiers and so cannot take a qualified name; it has to
// stand inside the namespace of HandleOwnershipTest.
INSTANTIATE_TYPED_TEST_SUITE_P(Toolkit, HandleOwnershipTest, ToolkitHandles);

} // namespace testsupport
