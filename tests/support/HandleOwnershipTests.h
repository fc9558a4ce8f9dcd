// The ownership rule of every owner of GL objects (DroppedHandles.h) as one suite of cases, which
// each layer instantiates for its own types. A traits type gives:
//   using Handle = ...;
//   static Handle Make();                             // a handle holding GL objects
//   static HeldObjects Objects(const Handle& handle); // what it holds now
//   static void Release(Handle& handle);
#pragma once

#include "DroppedHandles.h"
#include "GLTest.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace testsupport {

enum class ObjectKind { Framebuffer, Renderbuffer, Texture, VertexArray, Buffer, Program, Sampler };

struct HeldObject {
    ObjectKind kind;
    GLuint name;
};
using HeldObjects = std::vector<HeldObject>;

inline bool IsLive(const HeldObject& object) {
    switch (object.kind) {
    case ObjectKind::Framebuffer:
        return glIsFramebuffer(object.name) == GL_TRUE;
    case ObjectKind::Renderbuffer:
        return glIsRenderbuffer(object.name) == GL_TRUE;
    case ObjectKind::Texture:
        return glIsTexture(object.name) == GL_TRUE;
    case ObjectKind::VertexArray:
        return glIsVertexArray(object.name) == GL_TRUE;
    case ObjectKind::Buffer:
        return glIsBuffer(object.name) == GL_TRUE;
    case ObjectKind::Program:
        return glIsProgram(object.name) == GL_TRUE;
    case ObjectKind::Sampler:
        return glIsSampler(object.name) == GL_TRUE;
    }
    return false;
}

inline bool AllLive(const HeldObjects& objects) {
    for (const HeldObject& object : objects)
        if (!IsLive(object))
            return false;
    return !objects.empty();
}

// Frees what a test leaked on purpose, so that the shared context stays clean.
inline void DeleteLeaked(const HeldObjects& objects) {
    for (const HeldObject& object : objects) {
        switch (object.kind) {
        case ObjectKind::Framebuffer:
            glDeleteFramebuffers(1, &object.name);
            break;
        case ObjectKind::Renderbuffer:
            glDeleteRenderbuffers(1, &object.name);
            break;
        case ObjectKind::Texture:
            glDeleteTextures(1, &object.name);
            break;
        case ObjectKind::VertexArray:
            glDeleteVertexArrays(1, &object.name);
            break;
        case ObjectKind::Buffer:
            glDeleteBuffers(1, &object.name);
            break;
        case ObjectKind::Program:
            glDeleteProgram(object.name);
            break;
        case ObjectKind::Sampler:
            glDeleteSamplers(1, &object.name);
            break;
        }
    }
}

template <typename Traits> class HandleOwnershipTest : public GLTest {
protected:
    using Handle = typename Traits::Handle;
};

TYPED_TEST_SUITE_P(HandleOwnershipTest);

TYPED_TEST_P(HandleOwnershipTest, MovingIntoANewOrEmptyHandleHandsTheObjectsOverQuietly) {
    typename TypeParam::Handle source = TypeParam::Make();
    const HeldObjects objects = TypeParam::Objects(source);
    ASSERT_TRUE(AllLive(objects));

    typename TypeParam::Handle constructed(std::move(source));
    EXPECT_TRUE(TypeParam::Objects(source).empty());
    typename TypeParam::Handle assigned;
    assigned = std::move(constructed);
    EXPECT_TRUE(TypeParam::Objects(constructed).empty());
    EXPECT_EQ(TypeParam::Objects(assigned).size(), objects.size());
    EXPECT_EQ(TakeDroppedHandleReports(), 0u);

    TypeParam::Release(assigned);
    for (const HeldObject& object : objects)
        EXPECT_FALSE(IsLive(object));
}

TYPED_TEST_P(HandleOwnershipTest, AssigningOverAHeldHandleReportsTheObjectsItLoses) {
    typename TypeParam::Handle held = TypeParam::Make();
    const HeldObjects lost = TypeParam::Objects(held);
    // The mistake this rule is about: the objects used to go to the temporary, which died quietly.
    held = typename TypeParam::Handle{};
    // One report for each object lost.
    EXPECT_EQ(TakeDroppedHandleReports(), lost.size());
    EXPECT_TRUE(TypeParam::Objects(held).empty());
    EXPECT_TRUE(AllLive(lost));
    DeleteLeaked(lost);
}

TYPED_TEST_P(HandleOwnershipTest, DestroyingAHeldHandleReportsIt) {
    HeldObjects lost;
    {
        typename TypeParam::Handle held = TypeParam::Make();
        lost = TypeParam::Objects(held);
    }
    EXPECT_EQ(TakeDroppedHandleReports(), lost.size());
    EXPECT_TRUE(AllLive(lost));
    DeleteLeaked(lost);
}

TYPED_TEST_P(HandleOwnershipTest, SwappingAndGrowingArraysOfHeldHandlesLoseNothing) {
    std::vector<typename TypeParam::Handle> handles;
    // Past the first capacities, so that the vector moves its elements more than once.
    for (int i = 0; i < 9; ++i)
        handles.push_back(TypeParam::Make());
    const HeldObjects first = TypeParam::Objects(handles.front());
    std::swap(handles.front(), handles.back());
    EXPECT_EQ(TypeParam::Objects(handles.back()).front().name, first.front().name);
    EXPECT_EQ(TakeDroppedHandleReports(), 0u);
    for (typename TypeParam::Handle& handle : handles) {
        EXPECT_TRUE(AllLive(TypeParam::Objects(handle)));
        TypeParam::Release(handle);
    }
}

REGISTER_TYPED_TEST_SUITE_P(HandleOwnershipTest,
                            MovingIntoANewOrEmptyHandleHandsTheObjectsOverQuietly,
                            AssigningOverAHeldHandleReportsTheObjectsItLoses,
                            DestroyingAHeldHandleReportsIt,
                            SwappingAndGrowingArraysOfHeldHandlesLoseNothing);

} // namespace testsupport
