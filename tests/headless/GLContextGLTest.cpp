/*
 * Checks that the fixture's context is a current core profile with debug output, and that messages
 * GL raises land in the log of the context they were raised in. The message tests provoke or
 * insert one message, read the log back and compare it. Those that write to the fixture's log
 * clear it before they end, and the test that creates a second context makes the fixture's current
 * again.
 */
#include "GLContext.h"
#include "GLTest.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using testsupport::GLTest;

using GLContextGLTest = GLTest;

TEST_F(GLContextGLTest, IsCoreProfileOfAtLeast41WithSynchronousDebugOutput) {
    GLint major = 0;
    GLint minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // Folds the version into one number, so 4.1 gives 41 and 3.3 gives 33.
    EXPECT_GE(major * 10 + minor, 41);
    GLint profile = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    EXPECT_TRUE(profile & GL_CONTEXT_CORE_PROFILE_BIT);
    GLint flags = 0;
    glGetIntegerv(GL_CONTEXT_FLAGS, &flags);
    EXPECT_TRUE(flags & GL_CONTEXT_FLAG_DEBUG_BIT);
    EXPECT_TRUE(glIsEnabled(GL_DEBUG_OUTPUT));
    EXPECT_TRUE(glIsEnabled(GL_DEBUG_OUTPUT_SYNCHRONOUS));
    EXPECT_TRUE(Context().IsCurrent());
}

TEST_F(GLContextGLTest, ProvokedErrorIsRecordedInsideTheCall) {
    glEnable(0xFFFF);
    // Copied before glGetError or any other GL call, so the message must have arrived while
    // glEnable was still running, as synchronous output promises.
    const std::vector<headless::DebugMessage> errors = DebugMessages().Errors();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
    // ASSERT, because the lines below index the first element.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].source, static_cast<GLenum>(GL_DEBUG_SOURCE_API));
    EXPECT_EQ(errors[0].type, static_cast<GLenum>(GL_DEBUG_TYPE_ERROR));
    EXPECT_FALSE(errors[0].text.empty());
    // Provoked on purpose: the fixture would fail the test on it.
    DebugMessages().Clear();
}

struct InsertedMessage {
    const char* name;
    GLenum type;
    GLenum severity;
    bool isError;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const InsertedMessage& c, std::ostream* out) {
    *out << c.name;
}

class DebugMessageGLTest : public GLTest, public ::testing::WithParamInterface<InsertedMessage> {};

// The length of -1 tells GL that the text ends at its terminator. Expecting exactly one message
// also requires the log to be empty when the test starts.
TEST_P(DebugMessageGLTest, KeepsEveryFieldAndRanksErrors) {
    const InsertedMessage& inserted = GetParam();
    glDebugMessageInsert(GL_DEBUG_SOURCE_APPLICATION, inserted.type, 42, inserted.severity, -1,
                         "inserted by the test");
    const std::vector<headless::DebugMessage> messages = DebugMessages().Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].source, static_cast<GLenum>(GL_DEBUG_SOURCE_APPLICATION));
    EXPECT_EQ(messages[0].type, inserted.type);
    EXPECT_EQ(messages[0].id, 42u);
    EXPECT_EQ(messages[0].severity, inserted.severity);
    EXPECT_EQ(messages[0].text, "inserted by the test");
    EXPECT_EQ(messages[0].IsError(), inserted.isError);
    EXPECT_EQ(DebugMessages().Errors().size(), inserted.isError ? 1u : 0u);
    DebugMessages().Clear();
}

// The last two cases separate the two ways to rank as an error: high severity with a harmless
// type, and the error type with low severity. Medium severity alone is not enough. The names
// become part of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Messages, DebugMessageGLTest,
    ::testing::Values(
        InsertedMessage{"Marker", GL_DEBUG_TYPE_MARKER, GL_DEBUG_SEVERITY_NOTIFICATION, false},
        InsertedMessage{"Performance", GL_DEBUG_TYPE_PERFORMANCE, GL_DEBUG_SEVERITY_MEDIUM, false},
        InsertedMessage{"HighSeverity", GL_DEBUG_TYPE_OTHER, GL_DEBUG_SEVERITY_HIGH, true},
        InsertedMessage{"LowSeverityError", GL_DEBUG_TYPE_ERROR, GL_DEBUG_SEVERITY_LOW, true}),
    [](const ::testing::TestParamInfo<InsertedMessage>& info) { return info.param.name; });

// Create leaves the new context current, so the inserted message belongs to it. Both logs are
// checked, since a shared one would show the message twice.
TEST_F(GLContextGLTest, SecondContextKeepsItsOwnLogAndReleases) {
    headless::GLContext second = headless::GLContext::Create();
    EXPECT_TRUE(second.IsCurrent());
    EXPECT_FALSE(Context().IsCurrent());
    glDebugMessageInsert(GL_DEBUG_SOURCE_APPLICATION, GL_DEBUG_TYPE_MARKER, 7,
                         GL_DEBUG_SEVERITY_NOTIFICATION, -1, "second");
    EXPECT_EQ(second.DebugMessages().Messages().size(), 1u);
    EXPECT_TRUE(DebugMessages().Messages().empty());

    second.Release();
    EXPECT_FALSE(second.IsCurrent());
    // Done explicitly so that GL calls after this point reach the fixture's context again.
    Context().MakeCurrent();
    EXPECT_TRUE(Context().IsCurrent());
}

} // namespace
