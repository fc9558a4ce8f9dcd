// The headless host's owners of GL objects keep the ownership rule of DroppedHandles.h.
#include "HandleOwnershipTests.h"
#include "HostFramebuffer.h"
#include "InputTexture.h"

namespace headlesstest {

using testsupport::HeldObjects;
using testsupport::ObjectKind;

// Tells the shared ownership tests how to make an input texture, list the GL objects it holds and
// release it.
struct InputTextureTraits {
    using Handle = headless::InputTexture;
    static Handle Make() { return Handle::Create(headless::Image(2, 2), 4, 4); }
    static HeldObjects Objects(const Handle& texture) {
        // A zero name means the handle holds nothing, so the list is empty.
        if (texture.Name() == 0)
            return {};
        return {{ObjectKind::Texture, texture.Name()}};
    }
    static void Release(Handle& texture) { texture.Release(); }
};

struct HostFramebufferTraits {
    using Handle = headless::HostFramebuffer;
    static Handle Make() { return Handle::Create(3, 2); }
    static HeldObjects Objects(const Handle& framebuffer) {
        if (framebuffer.Name() == 0)
            return {};
        // Both objects belong to the one handle, so both are listed.
        return {{ObjectKind::Framebuffer, framebuffer.Name()},
                {ObjectKind::Texture, framebuffer.ColourTexture()}};
    }
    static void Release(Handle& framebuffer) { framebuffer.Release(); }
};

} // namespace headlesstest

namespace testsupport {

using HeadlessHandles =
    ::testing::Types<headlesstest::InputTextureTraits, headlesstest::HostFramebufferTraits>;
// Stands in namespace testsupport because the macro needs the namespace in which the suite was
// defined.
INSTANTIATE_TYPED_TEST_SUITE_P(Headless, HandleOwnershipTest, HeadlessHandles);

} // namespace testsupport
