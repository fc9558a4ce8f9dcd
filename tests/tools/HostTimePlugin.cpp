// An effect whose frame shows the host time it was given: the whole viewport in red
// fract(seconds), so a test can read back the time of every frame.
#include "PluginIdentity.h"
#include "PluginInstance.h"

#include <GL/glew.h>

#include <array>
#include <cmath>

namespace {

class HostTimePlugin : public CFFGLPlugin {
public:
    HostTimePlugin() : CFFGLPlugin(false) {
        minInputs = 1;
        maxInputs = 1;
    }

    FFResult ProcessOpenGL(ProcessOpenGLStruct*) override {
        // The host has bound its framebuffer and viewport; its clear colour is put back.
        std::array<GLfloat, 4> hostClearColour{};
        glGetFloatv(GL_COLOR_CLEAR_VALUE, hostClearColour.data());
        double whole = 0.0;
        glClearColor(static_cast<GLfloat>(std::modf(hostTime, &whole)), 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(hostClearColour[0], hostClearColour[1], hostClearColour[2],
                     hostClearColour[3]);
        return FF_SUCCESS;
    }
};

const PluginRegistration registration{PluginDescriptor{"KTHT", "Host Time Test", "", "", 1, 0},
                                      &CreateEffectInstance<HostTimePlugin>};

} // namespace
