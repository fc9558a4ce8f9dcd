/*
 * Opens the library before the session that depends on it, and closes the session before the base
 * fixture is torn down.
 */
#include "ProbeInstanceTest.h"

#include "PluginPaths.h"

void ProbeInstanceTest::SetUp() {
    GLTest::SetUp();
    // A fatal failure in the base only returns from its own SetUp.
    if (HasFatalFailure())
        return;
    library.emplace(headless::PluginLibrary::Open(ProbePluginPath));
    session.emplace(headless::PluginSession::Instantiate(*library, Viewport));
    calls.Take();
}

void ProbeInstanceTest::TearDown() {
    // TearDown also runs after a failed SetUp, when no session exists.
    if (session) {
        EXPECT_EQ(session->Deinstantiate(), FF_SUCCESS);
        EXPECT_TRUE(session->StateChanges().empty())
            << ::testing::PrintToString(session->StateChanges());
    }
    GLTest::TearDown();
}
