// Fixture of the tests that drive the framework's test effects through plugMain, as a host does.
// Every call must leave the host's GL state as it was and raise no GL error message.
#pragma once

#include "GLTest.h"
#include "HostFramebuffer.h"
#include "Image.h"
#include "InputTexture.h"
#include "PluginLibrary.h"
#include "PluginSession.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace frameworktest {

class ServiceProbeGLTest : public testsupport::GLTest {
protected:
    void TearDown() override;

    // Loads the test effect of that name and initialises it.
    void Open(const std::string& pluginName);
    // The host's framebuffer, and the viewport it asks the effect to fill (by default all of
    // it). GL clips what falls outside the framebuffer, so a large viewport costs little.
    void Host(uint32_t width, uint32_t height);
    void SetViewport(uint32_t width, uint32_t height);
    // A new instance at the current viewport; it lives until the end of the test.
    headless::PluginSession& Instance();
    void Set(headless::PluginSession& session, const std::string& name, float value);

    // One frame of the picture at the host time; answers the framebuffer, cleared before.
    headless::Image Frame(headless::PluginSession& session, const headless::Image& picture,
                          double hostTime);
    headless::Image Frame(headless::PluginSession& session, headless::Rgba8 colour,
                          double hostTime);

    const headless::PluginLibrary& Library() const { return *library; }
    headless::HostFramebuffer& Framebuffer() { return framebuffer; }

    // The framebuffer's colour before every frame.
    static constexpr headless::Rgba8 Cleared{1, 2, 3, 4};

private:
    std::optional<headless::PluginLibrary> library;
    headless::HostFramebuffer framebuffer;
    headless::InputTexture input;
    // A deque: the references Instance hands out stay valid as sessions are added.
    std::deque<headless::PluginSession> sessions;
};

} // namespace frameworktest
