#include "ContextSetup.h"

#include "GLContextIdentity.h"
#include "GLLoader.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace headless {
namespace {

void GLAPIENTRY RecordDebugMessage(GLenum source, GLenum type, GLuint id, GLenum severity,
                                   GLsizei length, const GLchar* text, const void* log) {
    DebugMessage message{source, type, id, severity,
                         length >= 0 ? std::string(text, static_cast<size_t>(length))
                                     : std::string(text)};
    static_cast<DebugMessageLog*>(const_cast<void*>(log))->Record(std::move(message));
}

} // namespace

void LoadGLFunctionsOrThrow() {
    const GLenum result = glewInit();
    // The same judgement as the plugin's loader: GLEW built for GLX answers "no GLX display"
    // under an EGL context although it has loaded every GL entry point.
    if (!AcceptGLLoaderResult(result, CurrentGLContext() != 0, glCreateShader != nullptr))
        throw std::runtime_error(std::string("GLEW: ") +
                                 reinterpret_cast<const char*>(glewGetErrorString(result)));
}

void StartDebugOutput(DebugMessageLog& log) {
    if (glDebugMessageCallback == nullptr || glDebugMessageControl == nullptr)
        throw std::runtime_error("GL: debug output (KHR_debug) is not available");
    glEnable(GL_DEBUG_OUTPUT);
    glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    glDebugMessageCallback(&RecordDebugMessage, &log);
    // Low-severity messages start disabled; keep everything the driver has to say.
    glDebugMessageControl(GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE, 0, nullptr, GL_TRUE);
}

DebugOutputTarget CurrentDebugOutput() {
    void* callback = nullptr;
    void* userParameter = nullptr;
    glGetPointerv(GL_DEBUG_CALLBACK_FUNCTION, &callback);
    glGetPointerv(GL_DEBUG_CALLBACK_USER_PARAM, &userParameter);
    return {reinterpret_cast<GLDEBUGPROC>(callback), userParameter};
}

void RestoreDebugOutput(const DebugOutputTarget& target) {
    glDebugMessageCallback(target.callback, target.userParameter);
}

} // namespace headless
