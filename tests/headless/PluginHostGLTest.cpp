#include "GLTest.h"
#include "PluginHost.h"
#include "PluginPaths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using headless::PluginHost;

// The context current each time the plugin is told to let an instance go.
class DeinstantiateWatcher : public headless::CallWatcher {
public:
    void Before(uint32_t code) override {
        if (code == FF_DEINSTANTIATE_GL)
            contexts.push_back(eglGetCurrentContext());
    }
    void After(uint32_t) override {}

    std::vector<EGLContext> contexts;
};

// A name glBindFramebuffer refuses: an API error, high severity.
void RaiseGLError() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0x7fffffff);
}

class PluginHostGLTest : public testsupport::GLTest {};

TEST_F(PluginHostGLTest, ClosingReleasesTheInstanceInTheHostsOwnContextWhateverIsCurrent) {
    PluginHost host(ProbePluginPath);
    host.CreateContext();
    const EGLContext own = eglGetCurrentContext();
    host.Instantiate({0, 0, 16, 16});
    host.AddTarget(16, 16);
    DeinstantiateWatcher watcher;
    host.Library().Watch(&watcher);
    // Another host context is current when the tool closes, as with ffglcheck's shared contexts.
    Context().MakeCurrent();
    EXPECT_EQ(host.Close(), std::vector<std::string>{});
    host.Library().Watch(nullptr);
    EXPECT_EQ(watcher.contexts, std::vector<EGLContext>{own});
    Context().MakeCurrent();
}

TEST_F(PluginHostGLTest, ClosingInTheCurrentContextReleasesItsObjectsAndGivesTheLogBack) {
    std::vector<GLuint> framebuffers;
    std::vector<GLuint> textures;
    {
        PluginHost host(ProbePluginPath);
        host.UseCurrentContext();
        host.Instantiate({0, 0, 16, 16});
        const headless::HostFramebuffer& target = host.AddTarget(16, 16);
        const headless::InputTexture& input = host.AddInput(headless::Image(16, 16));
        framebuffers.push_back(target.Name());
        textures = {target.ColourTexture(), input.Name()};
        EXPECT_EQ(host.Close(), std::vector<std::string>{});
    }
    for (GLuint framebuffer : framebuffers)
        EXPECT_EQ(glIsFramebuffer(framebuffer), GL_FALSE);
    for (GLuint texture : textures)
        EXPECT_EQ(glIsTexture(texture), GL_FALSE);
    // The context's own log hears of errors again, not the host's freed one.
    RaiseGLError();
    EXPECT_EQ(DebugMessages().Errors().size(), 1u);
    DebugMessages().Clear();
}

// ffglrender and ffglcheck host in a context of their own, ffglplay in its window's: a GL
// error reads the same in both, and taking it empties the log.
TEST_F(PluginHostGLTest, AGLErrorIsReportedAlikeInAnOwnAndInTheCurrentContext) {
    std::vector<std::string> reports;
    for (const bool own : {true, false}) {
        PluginHost host(ProbePluginPath);
        if (own)
            host.CreateContext();
        else
            host.UseCurrentContext();
        RaiseGLError();
        const std::vector<std::string> errors = host.DebugMessages().TakeErrors();
        ASSERT_EQ(errors.size(), 1u) << (own ? "own context" : "current context");
        reports.push_back(errors.front());
        EXPECT_TRUE(host.DebugMessages().Messages().empty());
        EXPECT_EQ(host.Close(), std::vector<std::string>{});
        Context().MakeCurrent();
    }
    EXPECT_EQ(reports[0], reports[1]);
    EXPECT_EQ(reports[0].rfind("API error, high, id ", 0), 0u) << reports[0];
}

} // namespace
