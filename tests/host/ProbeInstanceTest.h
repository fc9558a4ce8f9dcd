// A GL instance of the probe plugin for the length of a test, with its call log emptied after
// instantiation. TearDown deinstantiates it and fails the test when any call through the session
// left the host's GL state changed.
#pragma once

#include "CallLog.h"
#include "GLTest.h"
#include "PluginLibrary.h"
#include "PluginSession.h"

#include <optional>

class ProbeInstanceTest : public testsupport::GLTest {
protected:
    static constexpr FFGLViewportStruct Viewport{0, 0, 32, 24};

    void SetUp() override;
    void TearDown() override;

    // A code sent with the probe instance, the host state checked around it.
    FFAnswer Call(uint32_t code, uint64_t input = 0) { return session->Call(code, input); }
    template <typename T> FFAnswer Call(uint32_t code, const T* structure) {
        return session->Call(code, structure);
    }

    CallLog calls;
    std::optional<headless::PluginLibrary> library;
    std::optional<headless::PluginSession> session;
};
