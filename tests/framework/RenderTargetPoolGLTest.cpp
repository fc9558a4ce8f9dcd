// The process-wide pool of full-size scratch targets through the slots instances hold: shared by
// size within one GL context, freed with its last holder, never shared across contexts.
#include "GLContext.h"
#include "GLContextIdentity.h"
#include "GLInteger.h"
#include "StateKeepingGLTest.h"
#include "targets/RenderTargetPool.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>

namespace {

using fx::PooledTargetSlot;
using fx::RenderTargetPool;

class RenderTargetPoolGLTest : public testsupport::StateKeepingGLTest {
protected:
    void SetUp() override {
        StateKeepingGLTest::SetUp();
        entriesAtStart = RenderTargetPool::Instance().EntryCount();
    }

    void TearDown() override {
        first.Release();
        second.Release();
        EXPECT_EQ(RenderTargetPool::Instance().EntryCount(), entriesAtStart);
        StateKeepingGLTest::TearDown();
    }

    static GLuint Texture(const PooledTargetSlot& slot) {
        return slot.Target() != nullptr ? slot.Target()->ColourTexture() : 0;
    }

    size_t NewEntries() const { return RenderTargetPool::Instance().EntryCount() - entriesAtStart; }

    // Two instances' slots.
    PooledTargetSlot first;
    PooledTargetSlot second;

private:
    size_t entriesAtStart = 0;
};

// Two instances at 50 % on one 1920 x 1080 output.
TEST_F(RenderTargetPoolGLTest, TwoSlotsOfOneSizeShareAnEntryUntilTheLastLetsGo) {
    ASSERT_TRUE(first.Acquire(960, 540));
    ASSERT_TRUE(second.Acquire(960, 540));
    ASSERT_NE(first.Entry(), nullptr);
    EXPECT_EQ(first.Entry(), second.Entry());
    EXPECT_EQ(first.Entry()->refCount, 2);
    EXPECT_EQ(NewEntries(), 1u);
    const GLuint texture = Texture(first);
    EXPECT_EQ(first.Target()->Width(), 960);
    EXPECT_EQ(first.Target()->Height(), 540);
    EXPECT_EQ(first.Target()->InternalFormat(), GL_RGBA8);

    first.Release();
    EXPECT_EQ(first.Entry(), nullptr);
    ASSERT_NE(second.Entry(), nullptr);
    EXPECT_EQ(second.Entry()->refCount, 1);
    EXPECT_EQ(glIsTexture(texture), GL_TRUE);

    second.Release();
    EXPECT_EQ(NewEntries(), 0u);
    EXPECT_EQ(glIsTexture(texture), GL_FALSE);
}

TEST_F(RenderTargetPoolGLTest, SameSizeAgainKeepsTheEntryAsItIs) {
    ASSERT_TRUE(first.Acquire(960, 540));
    const fx::PooledTarget* entry = first.Entry();

    ASSERT_TRUE(first.Acquire(960, 540));

    EXPECT_EQ(first.Entry(), entry);
    EXPECT_EQ(entry->refCount, 1);
    EXPECT_EQ(NewEntries(), 1u);
}

struct SizeChange {
    const char* name;
    bool otherInstanceHoldsTheOldSize;
};

std::ostream& operator<<(std::ostream& out, const SizeChange& change) {
    return out << change.name;
}

class PooledSizeChangeGLTest : public RenderTargetPoolGLTest,
                               public ::testing::WithParamInterface<SizeChange> {};

// Render_Scale from 50 % to 75 % on 1920 x 1080: the slot gives the 960 x 540 entry back, which
// goes unless another instance still holds it.
TEST_P(PooledSizeChangeGLTest, SlotGivesTheOldSizeBack) {
    const bool shared = GetParam().otherInstanceHoldsTheOldSize;
    ASSERT_TRUE(first.Acquire(960, 540));
    if (shared) {
        ASSERT_TRUE(second.Acquire(960, 540));
    }
    const GLuint oldTexture = Texture(first);

    ASSERT_TRUE(first.Acquire(1440, 810));

    EXPECT_EQ(first.Target()->Width(), 1440);
    EXPECT_EQ(first.Target()->Height(), 810);
    EXPECT_EQ(first.Entry()->refCount, 1);
    EXPECT_EQ(glIsTexture(oldTexture), shared ? GL_TRUE : GL_FALSE);
    EXPECT_EQ(NewEntries(), shared ? 2u : 1u);
    if (shared) {
        EXPECT_EQ(Texture(second), oldTexture);
        EXPECT_EQ(second.Entry()->refCount, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Holders, PooledSizeChangeGLTest,
                         ::testing::Values(SizeChange{"Alone", false},
                                           SizeChange{"SharedWithAnotherInstance", true}),
                         [](const ::testing::TestParamInfo<SizeChange>& info) {
                             return std::string(info.param.name);
                         });

// A size GL refuses: the slot ends empty (its old entry given back) and nothing is listed.
TEST_F(RenderTargetPoolGLTest, RefusedSizeLeavesTheSlotEmpty) {
    ASSERT_TRUE(first.Acquire(960, 540));
    const GLuint oldTexture = Texture(first);

    EXPECT_FALSE(first.Acquire(headless::GLInteger(GL_MAX_TEXTURE_SIZE) + 1, 540));

    EXPECT_EQ(first.Entry(), nullptr);
    EXPECT_EQ(first.Target(), nullptr);
    EXPECT_EQ(NewEntries(), 0u);
    EXPECT_EQ(glIsTexture(oldTexture), GL_FALSE);
}

// A texture of one context cannot be drawn in another: an instance in a second context gets an
// entry of its own at the same size.
TEST_F(RenderTargetPoolGLTest, EntriesOfAnotherGLContextAreNeverShared) {
    ASSERT_TRUE(first.Acquire(960, 540));
    const GLContextId firstContext = CurrentGLContext();

    headless::GLContext other = headless::GLContext::Create();
    ASSERT_TRUE(second.Acquire(960, 540));
    EXPECT_NE(second.Entry(), first.Entry());
    EXPECT_EQ(second.Entry()->context, CurrentGLContext());
    EXPECT_NE(second.Entry()->context, firstContext);
    EXPECT_EQ(first.Entry()->refCount, 1);
    EXPECT_EQ(second.Entry()->refCount, 1);
    EXPECT_EQ(NewEntries(), 2u);
    second.Release();
    for (const headless::DebugMessage& message : other.DebugMessages().Errors())
        ADD_FAILURE() << "GL debug message in the other context: " << headless::Describe(message);
    other.Release();

    Context().MakeCurrent();
    EXPECT_EQ(first.Entry()->context, firstContext);
    EXPECT_EQ(NewEntries(), 1u);
}

} // namespace
